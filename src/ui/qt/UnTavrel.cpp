#include "ui/qt/UnTavrel.hpp"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "ui/qt/gbk.hpp"
#include "ui/qt/skin.hpp"

namespace morvik::ui {

namespace {

const QColor kAccountGround{0x3A, 0x3A, 0x3A};
const QColor kHeadingLabelGround{0xBA, 0x38, 0x31};
const QColor kBulletinGround{0x80, 0x80, 0x80};

BevelPanel* HeadingBar(QWidget* parent, QRect geometry, Picture*& bar, TextLabel*& caption,
                       const QString& text) {
  auto* panel = new BevelPanel(parent, kHeadingLabelGround);
  panel->setGeometry(geometry);
  bar = new Picture(panel, LazyPixmap::Draw(skin::HeadingBar), Picture::Fit::Unscaled);
  bar->setGeometry(1, 1, 668, 25);
  bar->setAttribute(Qt::WA_NoMousePropagation);
  caption = new TextLabel(panel, text, Qt::white, kHeadingLabelGround, true);
  caption->move(8, 6);
  caption->resize(caption->width(), 15);
  return panel;
}

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

}  // namespace

TFrmTavrel::TFrmTavrel(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      trayPicture_(skin::TrayIcon()) {
  setWindowTitle(tavrel_texts::kTitle);
  setWindowIcon(trayPicture_);
  setFixedSize(kClientSize);
  setFont(WindowFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  setPalette(colours);
  setAutoFillBackground(true);
  BuildComponents();
  // Key preview: the window sees every key before the control with the focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TFrmTavrel::~TFrmTavrel() = default;

void TFrmTavrel::BuildComponents() {
  // The window is built at start but first shown after the sign-in: its
  // pictures are drawn when it is first painted.
  Image2 = new Picture(this, LazyPixmap::Draw(skin::MainBackground), Picture::Fit::Stretch);
  Image2->setGeometry(1, 1, 687, 620);

  SpeedButton1 = new PictureButton(this, LazyPixmap::Draw(skin::MinimiseGlyph), PictureButton::Kind::Glyph);
  SpeedButton1->setGeometry(651, 5, 26, 27);
  SpeedButton1->setToolTip(tavrel_texts::kMinimiseHint);
  connect(SpeedButton1, &QAbstractButton::clicked, this, &TFrmTavrel::minimiseClicked);

  LabUseId = new TextLabel(this, tavrel_texts::kUserIdInitial, Qt::white, kAccountGround, true);
  LabUseId->move(17, 67);
  LabUseId->resize(LabUseId->width(), 15);
  LabEnd = new TextLabel(this, tavrel_texts::kEndInitial, Qt::white, kAccountGround, true);
  LabEnd->move(179, 67);
  LabEnd->resize(LabEnd->width(), 15);

  Panel2 = HeadingBar(this, QRect(8, 98, 670, 27), Image4, Label2, tavrel_texts::kPicksHeading);

  sgPintList = new PickTable(this);
  sgPintList->setGeometry(7, 125, 672, 169);
  // Its frame and the square between its scroll bars take no press of their
  // own: without this they would hand it on to the window and start a drag.
  sgPintList->setAttribute(Qt::WA_NoMousePropagation);

  Panel3 = HeadingBar(this, QRect(8, 301, 670, 27), Image5, Label3, tavrel_texts::kBulletinHeading);

  MDateInfo = new QPlainTextEdit(this);
  MDateInfo->setGeometry(8, 329, 670, 200);
  MDateInfo->setReadOnly(true);
  MDateInfo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  MDateInfo->setFocusPolicy(Qt::StrongFocus);
  MDateInfo->setFrameStyle(QFrame::NoFrame);
  MDateInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MDateInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MDateInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  MDateInfo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  MDateInfo->setFont(WindowFont());
  MDateInfo->document()->setDocumentMargin(1);
  MDateInfo->setAttribute(Qt::WA_NoMousePropagation);
  QPalette bulletin = MDateInfo->palette();
  bulletin.setColor(QPalette::Base, kBulletinGround);
  bulletin.setColor(QPalette::Text, Qt::white);
  MDateInfo->setPalette(bulletin);

  Panel4 = new BevelPanel(this, Qt::black);
  Panel4->setGeometry(7, 537, 478, 51);
  Label4 = new TextLabel(Panel4, tavrel_texts::kNoticeTitle, QColor(0xFF, 0x00, 0x00), Qt::black, false);
  Label4->setGeometry(4, 21, 45, 15);
  Label5 = new TextLabel(Panel4, tavrel_texts::kNotice, Qt::white, Qt::black, false);
  Label5->setGeometry(49, 13, 428, 30);

  Image1 = new PictureButton(this, LazyPixmap::Draw([] { return skin::RedButton(tavrel_texts::kWebButton); }),
                             PictureButton::Kind::FullPicture);
  Image1->setGeometry(505, 545, 78, 36);
  connect(Image1, &QAbstractButton::clicked, this, &TFrmTavrel::Image1Click);
  Image3 =
      new PictureButton(this, LazyPixmap::Draw([] { return skin::RedButton(tavrel_texts::kExitButton); }),
                        PictureButton::Kind::FullPicture);
  Image3->setGeometry(600, 545, 78, 36);
  connect(Image3, &QAbstractButton::clicked, this, &TFrmTavrel::Image3Click);

  LabNet = new TextLabel(this, QString(), Qt::white, Qt::black, true);
  LabNet->move(7, 599);
  LabNet->resize(LabNet->width(), 15);

  // Of the visible controls only the table and the box take the focus.
  setTabOrder(sgPintList, MDateInfo);
}

void TFrmTavrel::ShowCentred() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  show();
}

void TFrmTavrel::InitPintList() { sgPintList->Reset(tavrel_texts::kHeadings); }

void TFrmTavrel::AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                            std::string_view time) {
  sgPintList->AppendRow({FromGbk(code), FromGbk(name), FromGbk(price), FromGbk(time)});
}

void TFrmTavrel::AddDateInfo(std::string_view date, std::string_view text) {
  MDateInfo->appendPlainText(FromGbk(date));
  MDateInfo->appendPlainText(FromGbk(text));
}

void TFrmTavrel::ClearDateInfo() { MDateInfo->clear(); }

void TFrmTavrel::SetLabel(Label label, std::string_view text) {
  TextLabel* target = label == Label::UseId ? LabUseId : label == Label::End ? LabEnd : LabNet;
  target->SetCaption(FromGbk(text));
}

void TFrmTavrel::MinimizeWindow() {
  changingState_ = true;
  showMinimized();
  changingState_ = false;
}

void TFrmTavrel::AddTrayIcon() {
  if (trayIcon_ == nullptr) {
    trayIcon_ = new QSystemTrayIcon(trayPicture_, this);
    trayIcon_->setToolTip(tavrel_texts::kTitle);
    // There is no menu: every activation goes to the core as it came.
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      emit trayMessage(reason == QSystemTrayIcon::Trigger ? TrayMouse::LeftButtonDown : TrayMouse::Other);
    });
  }
  trayIcon_->show();
}

void TFrmTavrel::HideTaskbarEntry() { hide(); }

void TFrmTavrel::ShowRestored() {
  changingState_ = true;
  showNormal();
  changingState_ = false;
  // A window manager may drop the "always on top" state of a window that was
  // withdrawn while another one took the focus (openbox does), and then map
  // it under that window: the state is asked for again at every restore.
  if (QWindow* handle = windowHandle()) {
    const Qt::WindowFlags flags = handle->flags();
    handle->setFlags(flags & ~Qt::WindowStaysOnTopHint);
    handle->setFlags(flags | Qt::WindowStaysOnTopHint);
  }
  raise();
  activateWindow();
}

void TFrmTavrel::Image1Click() { QDesktopServices::openUrl(QUrl(kWebAddress)); }

void TFrmTavrel::Image3Click() { close(); }

bool TFrmTavrel::FormKeyPress(QKeyEvent* event) {
  if (!IsEnter(event)) return false;
  focusNextChild();
  return true;
}

bool TFrmTavrel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(event))) return true;
  return QWidget::eventFilter(watched, event);
}

void TFrmTavrel::keyPressEvent(QKeyEvent* event) {
  if (!FormKeyPress(event)) QWidget::keyPressEvent(event);
}

// Dragging: the window has no caption bar, so the left button held on the
// background moves it. Controls keep their own presses (no propagation).
void TFrmTavrel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    systemMove_ = false;
    dragStartCursor_ = event->globalPosition().toPoint();
    dragStartWindow_ = pos();
  }
  event->accept();
}

void TFrmTavrel::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton) || systemMove_) return;
  // The window manager's own moving loop, where there is one.
  if (windowHandle() != nullptr && windowHandle()->startSystemMove()) {
    systemMove_ = true;
    return;
  }
  move(dragStartWindow_ + event->globalPosition().toPoint() - dragStartCursor_);
}

void TFrmTavrel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

void TFrmTavrel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  DrawRaisedBevel(painter, rect());
}

void TFrmTavrel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Without a window manager the window may never be told it is active:
  // its first showing counts as the first activation.
  if (!shownOnce_) {
    shownOnce_ = true;
    PostActivated();
  }
}

void TFrmTavrel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) PostActivated();
  if (event->type() == QEvent::WindowStateChange && !changingState_) {
    const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimised) emit minimisedByDesktop();
    if (!isMinimized() && wasMinimised) emit restoredByDesktop();
  }
}

void TFrmTavrel::PostActivated() {
  // Run after the event that showed or activated the window has finished.
  QTimer::singleShot(0, this, &TFrmTavrel::activated);
}

void TFrmTavrel::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace morvik::ui
