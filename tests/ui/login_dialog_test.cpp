/*
 * Checks the login dialog as a user and the core meet it: its fixed frameless layout and colours,
 * a six-byte GBK cap on what is typed or pasted, and no cap on what the program sets. It also
 * checks that Enter only walks the boxes, that the picture buttons report clicks through signals
 * without taking the keyboard, that showing emits activated once and focuses the name box, and
 * that Close inside a handler ends ShowModal only after the handler returns. Each test builds a
 * fresh dialog from the fixture, and only the tests that need keyboard focus show it first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "support/gbk.hpp"
#include "ui/qt/UnSLogin.hpp"
#include "ui_support.hpp"

namespace morvik::ui {
namespace {

using morvik::testing::Gbk;

// Google Test constructs a new fixture for every test, so each test starts from a freshly built
// dialog with Tag 0 and nothing typed.
class LoginDialogTest : public ::testing::Test {
 protected:
  // Keyboard tests need this: focus and key clicks only land in the active window, so hasFocus
  // checks would fail on a dialog that is merely visible.
  void Show() {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.EdtName->setFocus();
  }
  TFrmSLogin dialog;
};

TEST_F(LoginDialogTest, LayoutAsDesigned) {
  EXPECT_EQ(dialog.size(), QSize(337, 230));
  // Equal minimum and maximum sizes mean the dialog cannot be resized.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("用户登陆"));
  const struct {
    const char* name;
    QWidget* widget;
    QRect geometry;
  } places[] = {
      {"background", dialog.Image1, {0, 0, 337, 230}},
      {"LabName", dialog.LabName, {50, 75, 45, 15}},
      {"EdtName", dialog.EdtName, {103, 73, 123, 23}},
      {"LabPass", dialog.LabPass, {50, 109, 38, 15}},
      {"EdtPass", dialog.EdtPass, {103, 107, 123, 23}},
      {"CbSavePass", dialog.CbSavePass, {50, 144, 97, 17}},
      {"sign in", dialog.SpeedButton1, {49, 179, 60, 22}},
      {"cancel", dialog.SpeedButton3, {166, 179, 60, 22}},
  };
  // The streamed name says which widget failed, since all eight share one assertion.
  for (const auto& place : places) EXPECT_EQ(place.widget->geometry(), place.geometry) << place.name;
  EXPECT_EQ(dialog.LabName->text(), QStringLiteral("户 名"));
  EXPECT_EQ(dialog.LabPass->text(), QStringLiteral("密 码"));
  EXPECT_EQ(dialog.CbSavePass->text(), QStringLiteral("保存密码"));
  EXPECT_FALSE(dialog.CbSavePass->isChecked());
  // The tag starts at zero; CloseEndsTheModalDisplayAfterTheHandler relies on seeing it change to
  // 888.
  EXPECT_EQ(dialog.Tag(), 0);
}

TEST_F(LoginDialogTest, ColoursBoxesAndButtons) {
  for (TextLabel* label : {dialog.LabName, dialog.LabPass}) {
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0x38, 0x38, 0x38));
  }
  // Samples the painted check box near its right edge, so the ground colour is checked as drawn
  // and not only as set in the palette.
  EXPECT_EQ(testing::PixelAt(testing::Paint(*dialog.CbSavePass), {95, 8}), QColor(0x23, 0x23, 0x23));
  EXPECT_EQ(dialog.CbSavePass->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_FALSE(dialog.EdtName->hasFrame());
  EXPECT_FALSE(dialog.EdtPass->hasFrame());
  EXPECT_EQ(dialog.EdtPass->echoMode(), QLineEdit::Password);
  // The style hint comes back as a character code, so it compares directly with '*'.
  EXPECT_EQ(
      dialog.EdtPass->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dialog.EdtPass),
      '*');
  // Neither picture button takes focus, so clicking them leaves the keyboard in the boxes, as
  // ButtonsReportTheirClicks checks.
  EXPECT_EQ(dialog.SpeedButton1->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(dialog.SpeedButton3->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(dialog.SpeedButton1->pixmap().size(), QSize(60, 22));
}

TEST_F(LoginDialogTest, BoxesHoldSixGbkBytes) {
  Show();
  const struct {
    QString typed;
    QString kept;
  } cases[] = {
      {"1234567", "123456"},
      {QStringLiteral("股票代码"), QStringLiteral("股票代")},  // three Chinese characters fill the box
      {QStringLiteral("a股票代"), QStringLiteral("a股票")},    // the third would make 7 bytes
      {QStringLiteral("a股票bc"), QStringLiteral("a股票b")},
  };
  // Both boxes share the same limit, so every case runs against each.
  for (QLineEdit* box : {dialog.EdtName, dialog.EdtPass}) {
    for (const auto& sample : cases) {
      // Each sample starts from an empty box, so the six bytes are counted from zero.
      box->clear();
      box->setFocus();
      // Typing goes through key events, the only path the cap applies to; SetNameText below is not
      // cut.
      testing::Type(box, sample.typed);
      EXPECT_EQ(box->text(), sample.kept) << sample.typed.toStdString();
    }
  }
}

TEST_F(LoginDialogTest, PastedTextIsCutWhereItWentIn) {
  Show();
  QApplication::clipboard()->setText(QStringLiteral("股票代码"));
  // Worked case: "12" already uses 2 of the 6 bytes, leaving 4, which is two Chinese characters at
  // 2 bytes each, so only the first two clipboard characters go in at the cursor.
  dialog.EdtName->setText("12");
  dialog.EdtName->setCursorPosition(1);
  dialog.EdtName->paste();
  EXPECT_EQ(dialog.EdtName->text(), QStringLiteral("1股票2"));
}

TEST_F(LoginDialogTest, BoxesTradeGbkBytesWithTheCore) {
  dialog.SetNameText(Gbk("股票代"));
  EXPECT_EQ(dialog.EdtName->text(), QStringLiteral("股票代"));
  EXPECT_EQ(dialog.NameText(), Gbk("股票代"));
  dialog.SetPassText("123456");
  EXPECT_EQ(dialog.PassText(), "123456");
  // What the program puts in is shown whole; the limit is the typist's.
  dialog.SetNameText("1234567");
  // The text comes back whole as 7 bytes, one byte over what typing allows.
  EXPECT_EQ(dialog.NameText(), "1234567");
  dialog.SetSavePassChecked(true);
  EXPECT_TRUE(dialog.SavePassChecked());
  EXPECT_TRUE(dialog.CbSavePass->isChecked());
}

TEST_F(LoginDialogTest, EnterWalksTheBoxesAndNeverSignsIn) {
  // The spy is attached before showing, so an emission during show would also be counted.
  QSignalSpy signIn(&dialog, &TFrmSLogin::signInClicked);
  Show();
  ASSERT_TRUE(dialog.EdtName->hasFocus());
  // Return and keypad Enter both advance focus, from name to password to the check box.
  QTest::keyClick(dialog.EdtName, Qt::Key_Return);
  EXPECT_TRUE(dialog.EdtPass->hasFocus());
  QTest::keyClick(dialog.EdtPass, Qt::Key_Enter);
  EXPECT_TRUE(dialog.CbSavePass->hasFocus());
  // On the check box Return neither toggles it nor signs in; focus wraps back to the name box.
  QTest::keyClick(dialog.CbSavePass, Qt::Key_Return);
  EXPECT_TRUE(dialog.EdtName->hasFocus());
  EXPECT_FALSE(dialog.CbSavePass->isChecked());
  EXPECT_EQ(signIn.count(), 0);
  EXPECT_TRUE(dialog.isVisible());
  // Escape does not close the dialog either.
  QTest::keyClick(dialog.EdtName, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LoginDialogTest, ButtonsReportTheirClicks) {
  QSignalSpy signIn(&dialog, &TFrmSLogin::signInClicked);
  QSignalSpy cancel(&dialog, &TFrmSLogin::cancelClicked);
  Show();
  // Both buttons are clicked in turn; each must emit its own signal exactly once.
  QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
  QTest::mouseClick(dialog.SpeedButton3, Qt::LeftButton);
  EXPECT_EQ(signIn.count(), 1);
  EXPECT_EQ(cancel.count(), 1);
  // The picture buttons leave the keyboard where it was.
  EXPECT_TRUE(dialog.EdtName->hasFocus());
}

TEST_F(LoginDialogTest, ShowingAsksToBeFilledOnceAndTakesTheKeyboard) {
  QSignalSpy activated(&dialog, &TFrmSLogin::activated);
  // Plain show rather than Show(), so any focus on the name box must come from the dialog itself.
  dialog.show();
  // activated arrives through the event loop after show returns, so the test waits up to one
  // second for it.
  EXPECT_TRUE(activated.wait(1000));
  EXPECT_EQ(activated.count(), 1);
  EXPECT_EQ(QApplication::focusWidget(), dialog.EdtName);
}

TEST_F(LoginDialogTest, CloseEndsTheModalDisplayAfterTheHandler) {
  bool afterClose = false;
  // The handler closes the dialog from inside the sign-in signal and then keeps working.
  QObject::connect(&dialog, &TFrmSLogin::signInClicked, [&] {
    dialog.SetTag(888);
    dialog.Close();
    afterClose = true;  // what follows the close request still runs
  });
  // ShowModal blocks until the dialog closes, so the click is arranged to happen once the modal
  // display is running.
  testing::WhenModal([&] { QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton); });
  // Returns only after the handler's Close; by then the whole handler has run and the tag is set.
  dialog.ShowModal();
  EXPECT_TRUE(afterClose);
  EXPECT_EQ(dialog.Tag(), 888);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace morvik::ui
