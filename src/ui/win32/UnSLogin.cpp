/*
 * Builds the Win32 sign-in dialog and runs it modally. The constructor creates the window, the two
 * edit boxes, the check box, and the painted labels and buttons. Presses on the painted buttons go
 * through presses_ to the Events callbacks, which the core sets. ShowModal runs a nested message
 * loop until Close sets closeRequested_, so the core's handlers can close the dialog from inside a
 * click. Text crosses LoginDialogView as GBK bytes and is held in the boxes as wide strings.
 */
#include "ui/win32/UnSLogin.hpp"

#include "ui/win32/gbk.hpp"

namespace morvik::ui {

namespace {

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlack = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kFieldGround = RGB(0x38, 0x38, 0x38);
constexpr COLORREF kCheckGround = RGB(0x23, 0x23, 0x23);
// A private message that ShowModal posts, so that activated runs once the window is shown and the
// loop is running.
constexpr UINT kActivatedMessage = WM_APP + 1;
// Not IDOK or IDCANCEL: the dialog manager's Enter and Escape mean nothing here.
constexpr int kNameId = 101;
constexpr int kPassId = 102;
constexpr int kSavePassId = 103;

RECT Rect(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

}  // namespace

// The first size uses the screen's DPI because the window does not exist yet. dpi_ is then read
// again from the window, whose monitor may differ, and ShowModal places the dialog using that
// value. The rectangles given to the controls are layout units that dpi_ scales.
TFrmSLogin::TFrmSLogin(HWND owner) : dpi_(Dpi::OfScreen()) {
  Create(Class{L"MorvikSLogin"}, WS_POPUP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, owner,
         slogin_texts::kCaption, CentredOnScreen(SIZE{dpi_(kClientSize.cx), dpi_(kClientSize.cy)}));
  dpi_ = Dpi::Of(Handle());

  LabName = std::make_unique<TextLabel>(POINT{50, 75}, 45, 15, kWhite, kFieldGround, slogin_texts::kName);
  EdtName = std::make_unique<SignInEditBox>(Handle(), kNameId, 0, Rect(103, 73, 123, 23), dpi_);
  LabPass = std::make_unique<TextLabel>(POINT{50, 109}, 38, 15, kWhite, kFieldGround, slogin_texts::kPass);
  EdtPass = std::make_unique<SignInEditBox>(Handle(), kPassId, ES_PASSWORD, Rect(103, 107, 123, 23), dpi_);
  // Shows each character of the password box as an asterisk.
  SendMessageW(EdtPass->Handle(), EM_SETPASSWORDCHAR, L'*', 0);
  CbSavePass = std::make_unique<ChildControl>(Handle(), L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, kSavePassId,
                                              Rect(50, 144, 97, 17), dpi_, slogin_texts::kSavePass);
  SpeedButton1 = std::make_unique<PictureButton>(
      Rect(49, 179, 60, 22), skin::kLoginButtonSize,
      [](HDC dc) { skin::DrawLoginButton(dc, slogin_texts::kSignIn); }, PictureButton::Kind::FullPicture);
  SpeedButton3 = std::make_unique<PictureButton>(
      Rect(166, 179, 60, 22), skin::kLoginButtonSize,
      [](HDC dc) { skin::DrawLoginButton(dc, slogin_texts::kCancel); }, PictureButton::Kind::FullPicture);
  // Events can be set after construction, so each handler looks for its callback when clicked, not
  // when it is added.
  presses_.Add(*SpeedButton1, [this] {
    if (events_.signInClicked) events_.signInClicked();
  });
  presses_.Add(*SpeedButton3, [this] {
    if (events_.cancelClicked) events_.cancelClicked();
  });
  // The brushes live as long as the dialog, because the WM_CTLCOLOR replies hand them to the
  // controls, which paint with them after the reply.
  nameGround_ = Brush(CreateSolidBrush(kWhite));
  passGround_ = Brush(CreateSolidBrush(GetSysColor(COLOR_MENU)));
  checkGround_ = Brush(CreateSolidBrush(kCheckGround));
}

// The boxes hold wide text. The getters convert it to GBK bytes for the core, and the setters
// convert it back.
std::string TFrmSLogin::NameText() const { return ToGbk(EdtName->Text()); }
std::string TFrmSLogin::PassText() const { return ToGbk(EdtPass->Text()); }
void TFrmSLogin::SetNameText(std::string_view text) { EdtName->SetText(FromGbk(text)); }
void TFrmSLogin::SetPassText(std::string_view text) { EdtPass->SetText(FromGbk(text)); }

bool TFrmSLogin::SavePassChecked() const {
  return SendMessageW(CbSavePass->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TFrmSLogin::SetSavePassChecked(bool checked) {
  SendMessageW(CbSavePass->Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TFrmSLogin::Close() {
  // Only sets the flag: the loop in ShowModal checks it and returns, so the caller of Close, such
  // as a click handler, finishes first.
  closeRequested_ = true;
  // Wakes the modal loop should the queue be empty.
  PostMessageW(Handle(), WM_NULL, 0, 0);
}

void TFrmSLogin::ShowModal() {
  // Cleared first, so that a Close left over from an earlier showing does not end this one at
  // once.
  closeRequested_ = false;
  const RECT placed = CentredOnScreen(SIZE{dpi_(kClientSize.cx), dpi_(kClientSize.cy)});
  SetWindowPos(Handle(), HWND_TOP, placed.left, placed.top, placed.right - placed.left,
               placed.bottom - placed.top, SWP_SHOWWINDOW);
  SetForegroundWindow(Handle());
  SetFocus(EdtName->Handle());
  // Posted rather than called, so that activated runs inside the loop after the window is on
  // screen. Afterwards the dialog is hidden, not destroyed, so it can be shown again.
  PostMessageW(Handle(), kActivatedMessage, 0, 0);
  RunMessageLoop([this] { return closeRequested_; });
  ShowWindow(Handle(), SW_HIDE);
}

void TFrmSLogin::Paint() {
  BufferedPaint paint(Handle(), dpi_);
  HDC dc = paint.Dc();
  // The background is drawn at the current DPI on the first paint and then kept; Stretch fills the
  // client area with it.
  if (Image1.Empty()) {
    Image1 = skin::Picture(skin::kLoginSize, dpi_,
                           [this](HDC picture) { skin::DrawLoginBackground(picture, dpi_); });
  }
  Image1.Stretch(dc, Rect(0, 0, kClientSize.cx, kClientSize.cy));
  LabName->Paint(dc);
  LabPass->Paint(dc);
  SpeedButton1->Paint(dc, dpi_);
  SpeedButton3->Paint(dc, dpi_);
}

LRESULT TFrmSLogin::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      // Mouse positions are converted to layout units to compare with the buttons' unscaled
      // rectangles. Only a press on a painted button captures the mouse, which keeps move and
      // release messages coming even outside the window.
      const POINT at = dpi_.ToLayout(lParam);
      if (presses_.Press(at)) {
        SetCapture(Handle());
        InvalidateRect(Handle(), nullptr, FALSE);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (presses_.Pressing()) {
        presses_.Move(dpi_.ToLayout(lParam));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!presses_.Pressing()) return 0;
      // The click is taken from presses_ and run last, after the capture is released and a repaint
      // is queued, so a handler that opens or closes windows finds the press already over.
      const std::function<void()> click = presses_.Release(dpi_.ToLayout(lParam));
      ReleaseCapture();
      InvalidateRect(Handle(), nullptr, FALSE);
      if (click) click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The press ends without a click, because the handler that Release returns is dropped.
      if (presses_.Pressing()) presses_.Release(POINT{-1, -1});
      return 0;
    case WM_COMMAND:
      // EN_UPDATE arrives after the box's text has changed but before the box redraws it; the
      // matching box's OnUpdate handles it.
      if (HIWORD(wParam) == EN_UPDATE) {
        if (LOWORD(wParam) == kNameId) EdtName->OnUpdate();
        if (LOWORD(wParam) == kPassId) EdtPass->OnUpdate();
      }
      return 0;
    case WM_CTLCOLOREDIT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The password box gets the system menu colour as its ground and the name box gets white.
      // The text background and the returned brush must be the same colour, or the box shows
      // patches.
      const bool password = reinterpret_cast<HWND>(lParam) == EdtPass->Handle();
      SetTextColor(dc, kBlack);
      SetBkColor(dc, password ? GetSysColor(COLOR_MENU) : kWhite);
      return reinterpret_cast<LRESULT>(password ? passGround_.Get() : nameGround_.Get());
    }
    case WM_CTLCOLORSTATIC:
    // The check box's label is painted white on the dark ground it sits on.
    case WM_CTLCOLORBTN: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kWhite);
      SetBkColor(dc, kCheckGround);
      return reinterpret_cast<LRESULT>(checkGround_.Get());
    }
    case kActivatedMessage:
      if (events_.activated) events_.activated();
      return 0;
    case WM_CLOSE:
      // Closed some other way (the system's close key): Tag stays as it is.
      Close();
      return 0;
    default:
      break;
  }
  return Wnd::HandleMessage(message, wParam, lParam);
}

}  // namespace morvik::ui
