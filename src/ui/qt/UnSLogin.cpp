/*
 * Builds the frameless sign-in dialog and handles its keys and showing; the buttons and the first
 * showing only emit signals for the core to act on. SignInBoxLimit keeps each box within the
 * core's GBK byte limit, while SetBoxText takes that limit off while the program fills a box.
 * ShowModal centres the dialog and runs it until Close ends it with Rejected. Enter moves the
 * focus through the boxes, and Escape is swallowed, so only the two buttons end the dialog.
 */
#include "ui/qt/UnSLogin.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>

#include "link/login.hpp"
#include "ui/qt/gbk.hpp"
#include "ui/qt/skin.hpp"

namespace morvik::ui {

namespace {

// The password box shows every character as '*'.
class StarEchoStyle : public QProxyStyle {
 public:
  // Only the password-character hint is changed; every other hint keeps the base style's answer.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

const QColor kFieldGround{0x38, 0x38, 0x38};
const QColor kCheckGround{0x23, 0x23, 0x23};
const QColor kMenuColour{0xF0, 0xF0, 0xF0};

// The validator is parented to the box, so each box has its own limit and it is deleted with the
// box.
QLineEdit* Box(QWidget* parent, QRect geometry, QColor ground) {
  auto* box = new QLineEdit(parent);
  box->setGeometry(geometry);
  box->setFrame(false);
  box->setFont(WindowFont());
  box->setValidator(new SignInBoxLimit(box));
  QPalette colours = box->palette();
  colours.setColor(QPalette::Base, ground);
  colours.setColor(QPalette::Text, Qt::black);
  box->setPalette(colours);
  return box;
}

}  // namespace

// The length is counted in GBK bytes, not characters: "ab中" is four bytes, because 中 takes two.
QValidator::State SignInBoxLimit::validate(QString& input, int& position) const {
  const std::string text = ToGbk(input);
  if (text.size() <= kCredentialLength) return Acceptable;
  // The caret is handed over as a byte offset: the GBK length of the text before the cursor, so
  // position 3 in "ab中" becomes 4.
  const BoxText fitted = FitSignInBox(text, ToGbk(input.left(position)).size());
  input = FromGbk(fitted.text);
  // The returned byte caret goes back to a character position by decoding that many fitted bytes
  // and counting the result.
  position = static_cast<int>(FromGbk(std::string_view(fitted.text).substr(0, fitted.caret)).size());
  // If the fitted text is still over the limit, the edit is refused.
  return fitted.text.size() <= kCredentialLength ? Acceptable : Invalid;
}

TFrmSLogin::TFrmSLogin(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setWindowTitle(slogin_texts::kCaption);
  setWindowIcon(skin::TrayIcon());
  setFixedSize(kClientSize);
  setFont(WindowFont());
  setModal(true);

  // The picture covers the whole client area, kClientSize.
  Image1 = new Picture(this, skin::LoginBackground(), Picture::Fit::Stretch);
  Image1->setGeometry(0, 0, 337, 230);

  LabName = new TextLabel(this, slogin_texts::kName, Qt::white, kFieldGround, false);
  LabName->setGeometry(50, 75, 45, 15);
  EdtName = Box(this, QRect(103, 73, 123, 23), Qt::white);

  LabPass = new TextLabel(this, slogin_texts::kPass, Qt::white, kFieldGround, false);
  LabPass->setGeometry(50, 109, 38, 15);
  EdtPass = Box(this, QRect(103, 107, 123, 23), kMenuColour);
  EdtPass->setEchoMode(QLineEdit::Password);
  // Parented to the password box so the style lives as long as the box that uses it.
  auto* starEcho = new StarEchoStyle;
  starEcho->setParent(EdtPass);
  EdtPass->setStyle(starEcho);

  CbSavePass = new QCheckBox(slogin_texts::kSavePass, this);
  CbSavePass->setGeometry(50, 144, 97, 17);
  CbSavePass->setFont(WindowFont());
  CbSavePass->setAutoFillBackground(true);
  CbSavePass->setBackgroundRole(QPalette::Window);
  QPalette check = CbSavePass->palette();
  check.setColor(QPalette::Window, kCheckGround);
  check.setColor(QPalette::WindowText, Qt::white);
  CbSavePass->setPalette(check);
  CbSavePass->setChecked(false);

  SpeedButton1 =
      new PictureButton(this, skin::LoginButton(slogin_texts::kSignIn), PictureButton::Kind::FullPicture);
  SpeedButton1->setGeometry(49, 179, 60, 22);
  connect(SpeedButton1, &QAbstractButton::clicked, this, &TFrmSLogin::signInClicked);
  SpeedButton3 =
      new PictureButton(this, skin::LoginButton(slogin_texts::kCancel), PictureButton::Kind::FullPicture);
  SpeedButton3->setGeometry(166, 179, 60, 22);
  connect(SpeedButton3, &QAbstractButton::clicked, this, &TFrmSLogin::cancelClicked);

  // This is the same chain that Enter follows through focusNextChild in eventFilter.
  setTabOrder(EdtName, EdtPass);
  setTabOrder(EdtPass, CbSavePass);
  // Key preview: the dialog sees every key before the control with the focus.
  for (QWidget* control :
       {static_cast<QWidget*>(EdtName), static_cast<QWidget*>(EdtPass), static_cast<QWidget*>(CbSavePass)})
    control->installEventFilter(this);
}

std::string TFrmSLogin::NameText() const { return ToGbk(EdtName->text()); }
std::string TFrmSLogin::PassText() const { return ToGbk(EdtPass->text()); }
void TFrmSLogin::SetNameText(std::string_view text) { SetBoxText(EdtName, text); }
void TFrmSLogin::SetPassText(std::string_view text) { SetBoxText(EdtPass, text); }
bool TFrmSLogin::SavePassChecked() const { return CbSavePass->isChecked(); }
void TFrmSLogin::SetSavePassChecked(bool checked) { CbSavePass->setChecked(checked); }

void TFrmSLogin::SetBoxText(QLineEdit* box, std::string_view text) {
  // The length limit is the typist's: text put in by the program is shown
  // whole, as an edit box's limit does.
  const QValidator* limit = box->validator();
  // The limit is detached for this one setText and then restored, so later typing is limited
  // again.
  box->setValidator(nullptr);
  box->setText(FromGbk(text));
  box->setValidator(limit);
}

// This makes exec in ShowModal return QDialog::Rejected.
void TFrmSLogin::Close() { done(QDialog::Rejected); }

int TFrmSLogin::ShowModal() {
  // If there is no primary screen, the dialog keeps its position. On a 1920x1080 screen at 0,0 it
  // moves to (791, 425).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  return exec();
}

bool TFrmSLogin::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter moves on (name, password, check box, name again); it never signs in.
      focusNextChild();
      // Returning true consumes the key, so the focused control never sees Enter.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmSLogin::keyPressEvent(QKeyEvent* event) {
  // Neither Enter nor Escape closes the dialog: only its two buttons do.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFrmSLogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without a window manager nobody else gives the dialog the keyboard.
  activateWindow();
  EdtName->setFocus();
  // Posted with a zero delay, so the signal comes only after the show event has finished and the
  // dialog is on screen.
  QTimer::singleShot(0, this, &TFrmSLogin::activated);
}

}  // namespace morvik::ui
