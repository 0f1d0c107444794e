/*
 * Checks the main picker window: its fixed frameless always-on-top frame, where each child sits,
 * auto-width labels, texts, fonts, colours and pictures, and a read-only bulletin box that shows
 * server text literally. It also checks that Enter cycles focus between the pick table and the
 * bulletin box, that left-drags on the background move the window while other controls and the
 * right button do not, and that minimising, hiding, restoring and centring work. Further tests
 * cover desktop-driven state changes being signalled, a tray icon added once that maps only
 * Trigger to a left press, and the buttons' signals and web request. SendMouse and Drag feed
 * synthetic mouse events straight to a chosen widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "support/gbk.hpp"
#include "ui/qt/UnTavrel.hpp"
#include "ui/qt/gbk.hpp"
#include "ui_support.hpp"

namespace morvik::ui {
namespace {

using morvik::testing::Gbk;
using testing::Paint;
using testing::PixelAt;

// A new, unshown window per test; tests that need mapping, focus or the event loop show it
// themselves.
class MainWindowTest : public ::testing::Test {
 protected:
  TFrmTavrel window;
};

TEST_F(MainWindowTest, WindowIsFramelessFixedAndOnTop) {
  EXPECT_EQ(window.size(), QSize(689, 622));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Morvik智能选股器"));
}

TEST_F(MainWindowTest, EveryComponentAtItsPlace) {
  struct Place {
    const char* name;
    QWidget* widget;
    QRect geometry;
  };
  const Place places[] = {
      {"Image2", window.Image2, {1, 1, 687, 620}},
      {"SpeedButton1", window.SpeedButton1, {651, 5, 26, 27}},
      {"Panel2", window.Panel2, {8, 98, 670, 27}},
      {"Image4", window.Image4, {1, 1, 668, 25}},
      {"sgPintList", window.sgPintList, {7, 125, 672, 169}},
      {"Panel3", window.Panel3, {8, 301, 670, 27}},
      {"Image5", window.Image5, {1, 1, 668, 25}},
      {"MDateInfo", window.MDateInfo, {8, 329, 670, 200}},
      {"Panel4", window.Panel4, {7, 537, 478, 51}},
      {"Label4", window.Label4, {4, 21, 45, 15}},
      {"Label5", window.Label5, {49, 13, 428, 30}},
      {"Image1", window.Image1, {505, 545, 78, 36}},
      {"Image3", window.Image3, {600, 545, 78, 36}},
  };
  // Places are relative to each widget's parent, so Image4 at (1, 1) lies inside Panel2, not the
  // window.
  for (const Place& place : places) EXPECT_EQ(place.widget->geometry(), place.geometry) << place.name;

  // Labels of automatic width: their place, their height, as wide as their text.
  const struct {
    const char* name;
    TextLabel* label;
    QPoint at;
  } labels[] = {{"LabUseId", window.LabUseId, {17, 67}},
                {"LabEnd", window.LabEnd, {179, 67}},
                {"Label2", window.Label2, {8, 6}},
                {"Label3", window.Label3, {8, 6}},
                {"LabNet", window.LabNet, {7, 599}}};
  // Auto-width labels are resized to their text, so width must equal the font's horizontal advance
  // for the current text.
  for (const auto& label : labels) {
    EXPECT_EQ(label.label->pos(), label.at) << label.name;
    EXPECT_EQ(label.label->height(), 15) << label.name;
    EXPECT_EQ(label.label->width(), label.label->fontMetrics().horizontalAdvance(label.label->text()))
        << label.name;
  }
  // These parents explain why Label2, Label3 and Label4 have small coordinates such as (8, 6).
  EXPECT_EQ(window.Label2->parentWidget(), window.Panel2);
  EXPECT_EQ(window.Label3->parentWidget(), window.Panel3);
  EXPECT_EQ(window.Label4->parentWidget(), window.Panel4);
}

TEST_F(MainWindowTest, TextsAsDesigned) {
  EXPECT_EQ(window.SpeedButton1->toolTip(), QStringLiteral("最小化"));
  EXPECT_EQ(window.LabUseId->text(), QStringLiteral("用户号"));
  EXPECT_EQ(window.LabEnd->text(), QStringLiteral("本帐号到期时间：2011-01-01 23:59:59"));
  EXPECT_EQ(window.Label2->text(), QStringLiteral("系统实时选股"));
  EXPECT_EQ(window.Label3->text(), QStringLiteral("隔日仓位控制"));
  EXPECT_EQ(window.Label4->text(), QStringLiteral("敬告："));
  // The notice is two lines split on a newline; the first opens with the risk warning and the
  // second holds the phone line.
  const QStringList notice = window.Label5->text().split('\n');
  ASSERT_EQ(notice.size(), 2);
  EXPECT_TRUE(notice[0].startsWith(QStringLiteral("股市有风险，入市须谨慎！")));
  EXPECT_TRUE(notice[1].contains(QStringLiteral("电话")));
  // Each line must fit the 428-pixel width of Label5 set in EveryComponentAtItsPlace.
  for (const QString& line : notice)
    EXPECT_LE(window.Label5->fontMetrics().horizontalAdvance(line), 428) << line;
  // LabNet starts empty and therefore, as an auto-width label, zero pixels wide.
  EXPECT_EQ(window.LabNet->text(), QString());
  EXPECT_TRUE(window.MDateInfo->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, FontsAskForTheDesignedFaces) {
  // family() reports the requested face, so these checks hold even where the system substitutes
  // another font.
  EXPECT_EQ(window.font().family(), QStringLiteral("宋体"));
  EXPECT_EQ(window.font().pixelSize(), 15);
  EXPECT_EQ(window.LabEnd->font().family(), QStringLiteral("宋体"));
  // The family is compared exactly as the cell painter stores it, spaces included.
  EXPECT_EQ(window.sgPintList->CellPainter().PickFont().family(), QStringLiteral("Courier   New "));
  EXPECT_EQ(window.sgPintList->CellPainter().PickFont().pixelSize(), 15);
}

TEST_F(MainWindowTest, LabelColours) {
  const struct {
    const char* name;
    QWidget* label;
    QColor text, ground;
  } labels[] = {
      {"LabUseId", window.LabUseId, Qt::white, QColor(0x3A, 0x3A, 0x3A)},
      {"LabEnd", window.LabEnd, Qt::white, QColor(0x3A, 0x3A, 0x3A)},
      {"Label2", window.Label2, Qt::white, QColor(0xBA, 0x38, 0x31)},
      {"Label3", window.Label3, Qt::white, QColor(0xBA, 0x38, 0x31)},
      {"Label4", window.Label4, QColor(0xFF, 0, 0), Qt::black},
      {"Label5", window.Label5, Qt::white, Qt::black},
      {"LabNet", window.LabNet, Qt::white, Qt::black},
  };
  for (const auto& label : labels) {
    EXPECT_EQ(label.label->palette().color(QPalette::WindowText), label.text) << label.name;
    EXPECT_EQ(label.label->palette().color(QPalette::Window), label.ground) << label.name;
    // An empty auto-width label such as LabNet paints no pixels, so its ground is checked only
    // through the palette.
    if (label.label->width() > 0) {
      EXPECT_EQ(PixelAt(Paint(*label.label), {0, 0}), label.ground) << label.name;
    }
  }
  EXPECT_EQ(window.MDateInfo->palette().color(QPalette::Base), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(window.MDateInfo->palette().color(QPalette::Text), QColor(Qt::white));
}

TEST_F(MainWindowTest, PicturesHaveTheirSizes) {
  // Pictures keep their own sizes, which can exceed their widgets: 694 by 638 here against the 687
  // by 620 place of Image2.
  EXPECT_EQ(window.Image2->pixmap().size(), QSize(694, 638));
  EXPECT_EQ(window.Image4->pixmap().size(), QSize(675, 27));
  EXPECT_EQ(window.Image1->pixmap().size(), QSize(78, 36));
  EXPECT_EQ(window.Image3->pixmap().size(), QSize(78, 36));
  EXPECT_EQ(window.SpeedButton1->pixmap().size(), QSize(24, 24));
  // The heading label sits on the bar's own red: no box shows around it.
  const QImage bar = Paint(*window.Panel2);
  // A point of the painted bar must show the same red that Label2 uses as its ground.
  EXPECT_EQ(PixelAt(bar, {4, 12}), QColor(0xBA, 0x38, 0x31));
}

TEST_F(MainWindowTest, BulletinBoxIsPlainReadOnlyWrappingAndBare) {
  QPlainTextEdit& box = *window.MDateInfo;
  EXPECT_TRUE(box.isReadOnly());
  EXPECT_EQ(box.frameShape(), QFrame::NoFrame);
  // With both scroll bars off and wrapping at the widget width, long bulletin lines wrap instead
  // of scrolling sideways.
  EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box.lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(MainWindowTest, BulletinLinesAreDrawnAsGivenAndCleared) {
  window.AddDateInfo(Gbk("2011-01-01"), Gbk("三成仓位"));
  window.AddDateInfo("2011-01-02", "");
  // Each call adds the date, a newline and the text, so the second call's empty text leaves a
  // trailing newline: four lines, the last one empty.
  EXPECT_EQ(window.MDateInfo->toPlainText(), QStringLiteral("2011-01-01\n三成仓位\n2011-01-02\n"));
  window.ClearDateInfo();
  EXPECT_TRUE(window.MDateInfo->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, MarkupFromTheServerShowsAsText) {
  window.AddDateInfo("2011-01-01", "<b>bold</b>");
  // A single call leaves no trailing newline, and the tags stay as literal characters.
  EXPECT_EQ(window.MDateInfo->toPlainText(), QStringLiteral("2011-01-01\n<b>bold</b>"));
  window.SetLabel(Label::End, "<i>x</i>");
  EXPECT_EQ(window.LabEnd->text(), QStringLiteral("<i>x</i>"));
  // Plain format stops the label from rendering tags it would otherwise detect as rich text.
  EXPECT_EQ(window.LabEnd->textFormat(), Qt::PlainText);
}

TEST_F(MainWindowTest, LabelsTakeNewTextsAndWidths) {
  window.SetLabel(Label::UseId, Gbk("用户名：000001"));
  window.SetLabel(Label::End, Gbk("本帐号到期时间：2027-12-31 23:59:59"));
  window.SetLabel(Label::Net, Gbk("与服务器通讯失败,系统重启!"));
  EXPECT_EQ(window.LabUseId->text(), QStringLiteral("用户名：000001"));
  EXPECT_EQ(window.LabEnd->text(), QStringLiteral("本帐号到期时间：2027-12-31 23:59:59"));
  EXPECT_EQ(window.LabNet->text(), QStringLiteral("与服务器通讯失败,系统重启!"));
  // SetLabel also resizes the label to its new text, so the long network message makes LabNet more
  // than 100 pixels wide.
  EXPECT_EQ(window.LabNet->width(), window.LabNet->fontMetrics().horizontalAdvance(window.LabNet->text()));
  EXPECT_GT(window.LabNet->width(), 100);
}

TEST_F(MainWindowTest, OnlyTheTableAndTheBoxTakeTheFocus) {
  // findChildren searches recursively, so nested children such as the table's own parts are
  // checked too.
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // Only widgets reachable by Tab matter; the rest cannot take focus from the keyboard.
    if (!(control->focusPolicy() & Qt::TabFocus)) continue;
    // The frozen code column and the scroll bars belong to the table.
    EXPECT_TRUE(control == window.sgPintList || control == window.MDateInfo)
        << control->metaObject()->className();
  }
}

TEST_F(MainWindowTest, EnterMovesTheFocusOnAndNeverReachesTheControl) {
  window.show();
  QApplication::setActiveWindow(&window);
  window.sgPintList->setFocus();
  ASSERT_TRUE(window.sgPintList->hasFocus());
  // Focus cycles between just two controls: Return on the table moves to the box, and Enter on the
  // box moves back.
  QTest::keyClick(window.sgPintList, Qt::Key_Return);
  EXPECT_TRUE(window.MDateInfo->hasFocus());
  QTest::keyClick(window.MDateInfo, Qt::Key_Enter);
  EXPECT_TRUE(window.sgPintList->hasFocus());
  // In the bulletin box Enter adds no line, even were the box writable.
  window.MDateInfo->setReadOnly(false);
  window.MDateInfo->setFocus();
  QTest::keyClick(window.MDateInfo, Qt::Key_Return);
  // Even writable, the box gets no new line, because Enter is consumed before the control sees it.
  EXPECT_TRUE(window.MDateInfo->toPlainText().isEmpty());
  EXPECT_TRUE(window.sgPintList->hasFocus());
  // Other keys reach the control as usual.
  window.MDateInfo->setFocus();
  QTest::keyClicks(window.MDateInfo, "ab");
  EXPECT_EQ(window.MDateInfo->toPlainText(), QStringLiteral("ab"));
}

// Builds one mouse event with the local position derived from the global one and delivers it
// synchronously to target, bypassing hit-testing, so no real cursor or visible pointer is needed.
void SendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Presses at `local` of `target`, moves the cursor by `delta` with the
// button held, releases. The events go to the control that was pressed, as
// under the mouse grab.
void Drag(QWidget* target, QPoint local, QPoint delta, Qt::MouseButton button) {
  const QPoint start = target->mapToGlobal(local);
  SendMouse(target, QEvent::MouseButtonPress, start, button, button);
  for (int step = 1; step <= 4; ++step)
    SendMouse(target, QEvent::MouseMove, start + delta * step / 4, Qt::NoButton, button);
  SendMouse(target, QEvent::MouseButtonRelease, start + delta, button, Qt::NoButton);
}

TEST_F(MainWindowTest, DraggingTheBackgroundWithTheLeftButtonMovesTheWindow) {
  window.move(100, 100);
  window.show();
  const QPoint start = window.pos();
  Drag(window.Image2, {300, 20}, {40, 30}, Qt::LeftButton);
  // The window follows the drag one for one: a drag of (40, 30) moves it by (40, 30).
  EXPECT_EQ(window.pos(), start + QPoint(40, 30));
  // The window's own surface outside the background picture moves it too.
  Drag(&window, {0, 300}, {-10, 5}, Qt::LeftButton);
  // The drags add up: (40, 30) plus (-10, 5) gives (30, 35) from the start.
  EXPECT_EQ(window.pos(), start + QPoint(30, 35));
}

TEST_F(MainWindowTest, RightButtonAndControlsDoNotMoveTheWindow) {
  window.move(100, 100);
  window.show();
  const QPoint start = window.pos();
  // A right-button drag, and left drags on labels, the notice panel, the box and the table, must
  // all leave the window where it was.
  Drag(window.Image2, {300, 20}, {40, 30}, Qt::RightButton);
  Drag(window.LabEnd, {5, 5}, {40, 30}, Qt::LeftButton);
  Drag(window.Label2, {5, 5}, {40, 30}, Qt::LeftButton);
  Drag(window.Panel4, {2, 2}, {40, 30}, Qt::LeftButton);
  Drag(window.MDateInfo->viewport(), {5, 5}, {40, 30}, Qt::LeftButton);
  Drag(window.sgPintList->viewport(), {200, 5}, {40, 30}, Qt::LeftButton);
  EXPECT_EQ(window.pos(), start);
}

TEST_F(MainWindowTest, NoPressOverThePickTableMovesTheWindowNotEvenOnItsFrameOrCorner) {
  window.move(100, 100);
  window.show();
  window.InitPintList();
  for (int pick = 0; pick < 12; ++pick) window.AddPintRow("600000", "n", "1", "t");  // both scroll bars
  // Lets the table lay out so scroll bar visibility reflects the twelve new rows.
  QCoreApplication::processEvents();
  PickTable& table = *window.sgPintList;
  ASSERT_TRUE(table.verticalScrollBar()->isVisible());
  const QPoint start = window.pos();

  Drag(&table, {0, 60}, {40, 30}, Qt::LeftButton);                    // the left border
  Drag(&table, {300, table.height() - 1}, {40, 30}, Qt::LeftButton);  // the bottom border
  // The square between the two scroll bars belongs to the table itself.
  const int inset = table.frameWidth() + 2;
  const QPoint corner(table.width() - inset, table.height() - inset);
  ASSERT_EQ(table.childAt(corner), nullptr);
  Drag(&table, corner, {40, 30}, Qt::LeftButton);
  EXPECT_EQ(window.pos(), start);
}

TEST_F(MainWindowTest, MinimiseHideAndRestoreOnScreen) {
  window.ShowCentred();
  ASSERT_TRUE(window.isVisible());
  // The window is first minimised, then HideTaskbarEntry hides it, and ShowRestored must bring it
  // back visible and not minimised.
  window.MinimizeWindow();
  EXPECT_TRUE(window.isMinimized());
  window.HideTaskbarEntry();
  EXPECT_FALSE(window.isVisible());
  window.ShowRestored();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isMinimized());
}

TEST_F(MainWindowTest, MinimisingOrRestoringByTheDesktopIsReportedButNotOurOwn) {
  // Only state changes made from outside are signalled; the window's own MinimizeWindow and
  // ShowRestored must emit neither signal.
  QSignalSpy minimised(&window, &TFrmTavrel::minimisedByDesktop);
  QSignalSpy restored(&window, &TFrmTavrel::restoredByDesktop);
  window.show();
  window.MinimizeWindow();
  window.ShowRestored();
  EXPECT_EQ(minimised.count(), 0);
  EXPECT_EQ(restored.count(), 0);
  // Setting the state directly stands for the desktop acting on the window.
  window.setWindowState(Qt::WindowMinimized);  // as a taskbar button would
  EXPECT_EQ(minimised.count(), 1);
  window.setWindowState(Qt::WindowNoState);
  EXPECT_EQ(restored.count(), 1);
}

TEST_F(MainWindowTest, FirstShowingIsCentred) {
  window.ShowCentred();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // A one-pixel tolerance absorbs the integer halving of odd sizes such as the 689-pixel width.
  EXPECT_LE(std::abs(window.geometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(window.geometry().center().y() - screen.center().y()), 1);
}

TEST_F(MainWindowTest, TrayIconIsAddedOnceWithItsTipAndReportsALeftPressAsSuch) {
  // No tray icon exists until AddTrayIcon is called.
  EXPECT_EQ(window.TrayIcon(), nullptr);
  window.AddTrayIcon();
  QSystemTrayIcon* icon = window.TrayIcon();
  ASSERT_NE(icon, nullptr);
  // A second call reuses the first icon rather than creating another.
  window.AddTrayIcon();
  EXPECT_EQ(window.TrayIcon(), icon);
  EXPECT_EQ(window.findChildren<QSystemTrayIcon*>().size(), 1);
  EXPECT_EQ(icon->toolTip(), QStringLiteral("Morvik智能选股器"));
  EXPECT_FALSE(icon->icon().isNull());
  EXPECT_EQ(icon->contextMenu(), nullptr);

  std::vector<TrayMouse> messages;
  QObject::connect(&window, &TFrmTavrel::trayMessage,
                   [&](TrayMouse message) { messages.push_back(message); });
  // Emitting activated directly stands for the tray; only Trigger counts as a left press, and
  // every other reason reports Other.
  for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::DoubleClick,
                      QSystemTrayIcon::Unknown, QSystemTrayIcon::Trigger})
    emit icon->activated(reason);
  EXPECT_EQ(messages, (std::vector<TrayMouse>{TrayMouse::Other, TrayMouse::Other, TrayMouse::Other,
                                              TrayMouse::Other, TrayMouse::LeftButtonDown}));
}

TEST_F(MainWindowTest, ButtonsSayWhatWasClicked) {
  window.show();
  QSignalSpy minimise(&window, &TFrmTavrel::minimiseClicked);
  QSignalSpy closed(&window, &TFrmTavrel::closed);
  // The minimise button only reports its click; the window stays open and closed is not emitted.
  QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
  EXPECT_EQ(minimise.count(), 1);
  EXPECT_EQ(closed.count(), 0);
  // The Image3 button hides the window and emits closed.
  QTest::mouseClick(window.Image3, Qt::LeftButton);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(window.isVisible());
}

// Takes the web page requests instead of a browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Every URL handed to Open, in arrival order.
  QList<QUrl> opened;
 public slots:
  void Open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(MainWindowTest, TheWebButtonOpensTheMakersPage) {
  UrlCatcher catcher;
  // setUrlHandler calls the slot named Open with the QUrl, so no browser starts.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
  window.show();
  QTest::mouseClick(window.Image1, Qt::LeftButton);
  // The handler is removed before any ASSERT can return early, so it never outlives the local
  // catcher.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(catcher.opened.size(), 1);
  // The page must be exactly kWebAddress, and the window stays visible afterwards.
  EXPECT_EQ(catcher.opened[0], QUrl(TFrmTavrel::kWebAddress));
  EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, FirstShowingCountsAsActivation) {
  QSignalSpy activated(&window, &TFrmTavrel::activated);
  window.show();
  // activated comes through the event loop after show, hence the one-second wait.
  EXPECT_TRUE(activated.wait(1000));
}

}  // namespace
}  // namespace morvik::ui

#include "main_window_test.moc"
