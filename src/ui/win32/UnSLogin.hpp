// The sign-in dialog FrmSLogin: two boxes limited to six GBK bytes, the
// "保存密码" check box and two picture buttons. The core's LoginExchange
// decides what the buttons and the first showing do; the dialog reports
// them through Events and lends it its boxes through LoginDialogView.
#pragma once

#include <functional>
#include <memory>

#include "ports/ports.hpp"
#include "ui/win32/controls.hpp"
#include "ui/win32/wnd.hpp"

namespace morvik::ui {

class TFrmSLogin : public Wnd, public LoginDialogView {
 public:
  static constexpr SIZE kClientSize{337, 230};

  struct Events {
    std::function<void()> signInClicked = nullptr;  // SpeedButton1Click
    std::function<void()> cancelClicked = nullptr;  // SpeedButton3Click
    std::function<void()> activated = nullptr;      // on screen: fill from what is remembered
  };

  explicit TFrmSLogin(HWND owner);
  void SetEvents(Events events) { events_ = std::move(events); }

  // The modal display, centred on the screen; returns once the dialog has
  // been closed, by its buttons or otherwise.
  void ShowModal();

  // LoginDialogView
  std::string NameText() const override;
  void SetNameText(std::string_view text) override;
  std::string PassText() const override;
  void SetPassText(std::string_view text) override;
  bool SavePassChecked() const override;
  void SetSavePassChecked(bool checked) override;
  int Tag() const override { return tag_; }
  void SetTag(int tag) override { tag_ = tag; }
  // Ends the modal display once the running handler has returned.
  void Close() override;

  bool EnterMovesFocus() const override { return true; }
  HWND NameBox() const { return EdtName->Handle(); }
  HWND PassBox() const { return EdtPass->Handle(); }
  HWND SavePassBox() const { return CbSavePass->Handle(); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();

  Events events_;
  Dpi dpi_;
  int tag_ = 0;
  bool closeRequested_ = false;

  skin::Picture Image1;  // the background picture
  std::unique_ptr<TextLabel> LabName;
  std::unique_ptr<SignInEditBox> EdtName;
  std::unique_ptr<TextLabel> LabPass;
  std::unique_ptr<SignInEditBox> EdtPass;
  std::unique_ptr<ChildControl> CbSavePass;
  std::unique_ptr<PictureButton> SpeedButton1;  // sign in
  std::unique_ptr<PictureButton> SpeedButton3;  // cancel
  ButtonPresses presses_;
  Brush nameGround_;
  Brush passGround_;
  Brush checkGround_;
};

namespace slogin_texts {
inline constexpr const wchar_t* kCaption = L"用户登陆";
inline constexpr const wchar_t* kName = L"户 名";
inline constexpr const wchar_t* kPass = L"密 码";
inline constexpr const wchar_t* kSavePass = L"保存密码";
inline constexpr const wchar_t* kSignIn = L"登 录";
inline constexpr const wchar_t* kCancel = L"取 消";
}  // namespace slogin_texts

}  // namespace morvik::ui
