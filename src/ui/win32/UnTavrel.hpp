// The main window FrmTavrel and the application window that owns it. The
// main window shows what the core tells it (MainView) and leaves and
// re-enters the screen as the core's application object says
// (DesktopWindow); its events go out through Events.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ports/ports.hpp"
#include "ui/win32/controls.hpp"
#include "ui/win32/pick_grid.hpp"
#include "ui/win32/wnd.hpp"

namespace morvik::ui {

// The application object's own hidden top-level window: it owns the main
// window and the sign-in dialog and carries the program's taskbar entry.
class ApplicationWindow : public Wnd {
 public:
  // The taskbar's minimise and restore of the program.
  struct Events {
    std::function<void()> minimised = nullptr;
    std::function<void()> restored = nullptr;
    std::function<void()> closeRequested = nullptr;  // the taskbar entry's close
  };
  ApplicationWindow();
  void SetEvents(Events events) { events_ = std::move(events); }
  // The window that the focus goes on to when the taskbar entry is clicked.
  void SetMainWindow(HWND window) { mainWindow_ = window; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Events events_;
  HWND mainWindow_ = nullptr;
};

class TFrmTavrel : public Wnd, public MainView, public DesktopWindow {
 public:
  static constexpr SIZE kClientSize{689, 622};
  static constexpr const wchar_t* kWebAddress = L"https://example.com/";
  // The notification-area icon's number and callback message.
  static constexpr UINT kTrayIconId = 200;
  static constexpr UINT kTrayMessage = WM_USER + 108;

  struct Events {
    std::function<void()> minimiseClicked = nullptr;     // SpeedButton1Click
    std::function<void(TrayMouse)> trayMouse = nullptr;  // WMIconNotify: a mouse message on the icon
    std::function<void()> activated = nullptr;           // on screen first, or the focus received
    std::function<void()> closed = nullptr;              // "退出" or any other closing
    std::function<void(UINT_PTR)> timer = nullptr;       // WM_TIMER of one of the window's timers
  };

  explicit TFrmTavrel(ApplicationWindow& application);
  ~TFrmTavrel() override;
  void SetEvents(Events events) { events_ = std::move(events); }

  // The first showing, after the sign-in: centred on the screen, on top.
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

  bool EnterMovesFocus() const override { return true; }
  bool TrayIconAdded() const { return trayIconAdded_; }
  const TextLabel& LabelOf(Label label) const;
  PickGrid& PickTable() { return *sgPintList; }
  HWND BulletinBox() const { return MDateInfo->Handle(); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void BuildComponents();
  void PlaceForDpi(Dpi dpi);
  void Paint();
  void OnMouse(UINT message, WPARAM wParam, POINT at);
  // Whether the point is on the window's own surface, where no control is.
  bool OnBackground(POINT at) const;
  void AddTrayIconToArea();
  void Image1Click();
  void Image3Click();
  void FormDestroy();
  TextLabel& Target(Label label);

  ApplicationWindow& application_;
  Events events_;
  Dpi dpi_;
  UINT taskbarCreatedMessage_;

  // The components, named as the window's designer named them.
  skin::Picture Image2;
  std::unique_ptr<PictureButton> SpeedButton1;
  std::unique_ptr<TextLabel> LabUseId;
  std::unique_ptr<TextLabel> LabEnd;
  BevelPanel Panel2;
  skin::Picture Image4;  // Image5 is the same picture
  std::unique_ptr<TextLabel> Label2;
  std::unique_ptr<PickGrid> sgPintList;
  BevelPanel Panel3;
  std::unique_ptr<TextLabel> Label3;
  std::unique_ptr<ChildControl> MDateInfo;
  BevelPanel Panel4;
  std::unique_ptr<TextLabel> Label4;
  std::unique_ptr<TextLabel> Label5;
  std::unique_ptr<PictureButton> Image1;
  std::unique_ptr<PictureButton> Image3;
  std::unique_ptr<TextLabel> LabNet;

  Brush bulletinGround_;
  HWND tooltip_ = nullptr;
  ButtonPresses presses_;
  bool dragArmed_ = false;
  std::wstring bulletinShown_;  // what MDateInfo shows
  NOTIFYICONDATAW IconData{};
  HICON TrayIcon = nullptr;
  bool trayIconAdded_ = false;
  bool shownOnce_ = false;
};

// The texts of the window as it is designed.
namespace tavrel_texts {
inline constexpr const wchar_t* kTitle = L"Morvik智能选股器";
inline constexpr const wchar_t* kMinimiseHint = L"最小化";
inline constexpr const wchar_t* kUserIdInitial = L"用户号";
inline constexpr const wchar_t* kEndInitial = L"本帐号到期时间：2011-01-01 23:59:59";
inline constexpr const wchar_t* kPicksHeading = L"系统实时选股";
inline constexpr const wchar_t* kBulletinHeading = L"隔日仓位控制";
inline constexpr const wchar_t* kNoticeTitle = L"敬告：";
inline constexpr const wchar_t* kNotice =
    L"股市有风险，入市须谨慎！本系统所选股票不构成买卖建议。\n"
    L"所选股票仅供学习与交流之用。客服联系电话：400-000-0000";
inline constexpr const wchar_t* kWebButton = L"官方网站";
inline constexpr const wchar_t* kExitButton = L"退出";
inline constexpr std::array<const wchar_t*, 4> kHeadings = {L"股票代码", L"股票名称", L"系统选出价位",
                                                            L"系统选出时间"};
}  // namespace tavrel_texts

}  // namespace morvik::ui
