// The main window FrmTavrel: the skinned, frameless, always-on-top window
// with the pick table, the bulletin box and the labels. It shows what the
// core tells it (MainView) and leaves and re-enters the screen as the core's
// application object says (DesktopWindow); its events go out as signals.
#pragma once

#include <QIcon>
#include <QPlainTextEdit>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QWidget>

#include "ports/ports.hpp"
#include "ui/qt/pick_table.hpp"
#include "ui/qt/widgets.hpp"

namespace morvik::ui {

class TFrmTavrel : public QWidget, public MainView, public DesktopWindow {
  Q_OBJECT

 public:
  static constexpr QSize kClientSize{689, 622};
  static inline const QString kWebAddress = QStringLiteral("https://example.com/");

  explicit TFrmTavrel(QWidget* parent = nullptr);
  ~TFrmTavrel() override;

  // The first showing: centred on the screen.
  void ShowCentred();

  // MainView
  void InitPintList() override;
  void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                  std::string_view time) override;
  void AddDateInfo(std::string_view date, std::string_view text) override;
  void ClearDateInfo() override;
  void SetLabel(Label label, std::string_view text) override;

  // DesktopWindow
  void MinimizeWindow() override;
  void AddTrayIcon() override;
  void HideTaskbarEntry() override;
  void ShowRestored() override;

  // The notification-area icon, once the first minimise has added it.
  QSystemTrayIcon* TrayIcon() const { return trayIcon_; }

  // The components, named as the window's designer named them.
  Picture* Image2;
  PictureButton* SpeedButton1;
  TextLabel* LabUseId;
  TextLabel* LabEnd;
  BevelPanel* Panel2;
  Picture* Image4;
  TextLabel* Label2;
  PickTable* sgPintList;
  BevelPanel* Panel3;
  Picture* Image5;
  TextLabel* Label3;
  QPlainTextEdit* MDateInfo;
  BevelPanel* Panel4;
  TextLabel* Label4;
  TextLabel* Label5;
  PictureButton* Image1;
  PictureButton* Image3;
  TextLabel* LabNet;

 signals:
  // SpeedButton1Click: the minimise button.
  void minimiseClicked();
  // WMIconNotify: a mouse message from the notification-area icon.
  void trayMessage(morvik::TrayMouse message);
  // The window is on screen for the first time, or has received the focus.
  void activated();
  // The window has been closed ("退出" or otherwise): the program ends.
  void closed();
  // The desktop itself (a window manager, a taskbar button) minimised or
  // restored the window: the application object's minimise or restore.
  void minimisedByDesktop();
  void restoredByDesktop();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildComponents();
  void Image1Click();
  void Image3Click();
  // FormKeyPress: Enter moves the focus on and never reaches the control.
  bool FormKeyPress(QKeyEvent* event);
  void PostActivated();

  QIcon trayPicture_;  // ImgNode
  QSystemTrayIcon* trayIcon_ = nullptr;
  bool shownOnce_ = false;
  bool changingState_ = false;  // the state change is our own
  bool dragging_ = false;
  bool systemMove_ = false;
  QPoint dragStartCursor_;
  QPoint dragStartWindow_;
};

// The texts of the window as it is designed.
namespace tavrel_texts {
inline const QString kTitle = QStringLiteral("Morvik智能选股器");
inline const QString kMinimiseHint = QStringLiteral("最小化");
inline const QString kUserIdInitial = QStringLiteral("用户号");
inline const QString kEndInitial = QStringLiteral("本帐号到期时间：2011-01-01 23:59:59");
inline const QString kPicksHeading = QStringLiteral("系统实时选股");
inline const QString kBulletinHeading = QStringLiteral("隔日仓位控制");
inline const QString kNoticeTitle = QStringLiteral("敬告：");
inline const QString kNotice = QStringLiteral(
    "股市有风险，入市须谨慎！本系统所选股票不构成买卖建议。\n"
    "所选股票仅供学习与交流之用。客服联系电话：400-000-0000");
inline const QString kWebButton = QStringLiteral("官方网站");
inline const QString kExitButton = QStringLiteral("退出");
inline const QStringList kHeadings = {QStringLiteral("股票代码"), QStringLiteral("股票名称"),
                                      QStringLiteral("系统选出价位"), QStringLiteral("系统选出时间")};
}  // namespace tavrel_texts

}  // namespace morvik::ui
