/*
 * Builds the Win32 main window and the hidden application window that owns it, and turns their
 * messages into the core's Events. ApplicationWindow carries the taskbar entry and the icon.
 * TFrmTavrel is an owned, topmost, captionless popup whose labels, panels and buttons are painted
 * in one buffered pass from layout coordinates scaled by dpi_; the pick grid and the bulletin box
 * are real child windows. Mouse messages, converted to layout units, either press a painted button
 * or arm a drag of the window from its background. Minimising hides both windows, and the tray
 * icon reports presses through trayMouse.
 */
#include "ui/win32/UnTavrel.hpp"

#include <commctrl.h>

#include "ui/win32/gbk.hpp"

namespace morvik::ui {

namespace {

constexpr COLORREF kBlack = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kAccountGround = RGB(0x3A, 0x3A, 0x3A);
constexpr COLORREF kHeadingLabelGround = RGB(0xBA, 0x38, 0x31);
constexpr COLORREF kBulletinGround = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kNoticeRed = RGB(0xFF, 0x00, 0x00);

// Posted when the window has been shown or has received the focus, so that
// the core's activation runs after the showing has finished.
constexpr UINT kActivatedMessage = WM_APP + 1;
constexpr int kBulletinBoxId = 100;
constexpr UINT_PTR kMinimiseToolId = 1;
// WM_DPICHANGED, which older headers lack.
constexpr UINT kDpiChangedMessage = 0x02E0;

// SC_MOVE plus the caption's hit code: the system's moving loop, as if a
// caption bar were dragged.
constexpr WPARAM kDragMove = 0xF012;

RECT Rect(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

RECT InPanel(const RECT& panel, int left, int top, int width, int height) {
  return Rect(panel.left + left, panel.top + top, width, height);
}

POINT At(const RECT& rect) { return POINT{rect.left, rect.top}; }

}  // namespace

// This window exists for its taskbar entry and icon. It is created with zero size, centred, and
// nothing is drawn in it.
ApplicationWindow::ApplicationWindow() {
  const RECT nowhere = CentredOnScreen(SIZE{0, 0});
  Create(Class{L"MorvikApplication", skin::ProgramIcon(GetSystemMetrics(SM_CXICON))},
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, nullptr, L"Morvik选股器", nowhere);
}

LRESULT ApplicationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) {
    // The taskbar minimises and restores the program through the
    // application object's rules, like the window's own button.
    const WPARAM command = wParam & 0xFFF0;
    if (command == SC_MINIMIZE && events_.minimised) {
      events_.minimised();
      return 0;
    }
    if (command == SC_RESTORE && events_.restored) {
      events_.restored();
      return 0;
    }
  }
  // A close from the taskbar goes to closeRequested. Because 0 is returned without the default
  // handling, the window never closes itself here, even with no callback set.
  if (message == WM_CLOSE) {
    if (events_.closeRequested) events_.closeRequested();
    return 0;
  }
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && mainWindow_ != nullptr &&
      IsWindowVisible(mainWindow_)) {
    // The application window has no face of its own: its focus is the main
    // window's.
    SetActiveWindow(mainWindow_);
    return 0;
  }
  return Wnd::HandleMessage(message, wParam, lParam);
}

// RegisterWindowMessage gives the same number to every program that asks with the same name, which
// is how the window hears that the taskbar has started again.
TFrmTavrel::TFrmTavrel(ApplicationWindow& application)
    : application_(application),
      dpi_(Dpi::OfScreen()),
      taskbarCreatedMessage_(RegisterWindowMessageW(L"TaskbarCreated")) {
  const RECT placed = CentredOnScreen(SIZE{dpi_(kClientSize.cx), dpi_(kClientSize.cy)});
  Create(Class{L"MorvikTavrel", skin::ProgramIcon(GetSystemMetrics(SM_CXICON))}, WS_POPUP | WS_CLIPCHILDREN,
         WS_EX_TOPMOST | WS_EX_CONTROLPARENT, application.Handle(), tavrel_texts::kTitle, placed);
  // The application window needs this handle to pass its activation on to the main window.
  application.SetMainWindow(Handle());
  // The monitor the window was made on may differ from the primary one.
  const Dpi own = Dpi::Of(Handle());
  if (own.Value() != dpi_.Value()) {
    dpi_ = own;
    SetWindowPos(Handle(), nullptr, 0, 0, dpi_(kClientSize.cx), dpi_(kClientSize.cy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  BuildComponents();
}

TFrmTavrel::~TFrmTavrel() {
  // Clearing the events first means the WM_DESTROY that DestroyWindow sends below reaches no core
  // callback; FormDestroy still runs and removes the tray icon.
  events_ = Events{};
  if (Handle() != nullptr) DestroyWindow(Handle());
  if (TrayIcon != nullptr) DestroyIcon(TrayIcon);
}

void TFrmTavrel::BuildComponents() {
  // All the rectangles here are layout units. Painted parts keep them unscaled and are scaled when
  // painted and hit-tested, while the child windows are given dpi_ to scale their own.
  SpeedButton1 = std::make_unique<PictureButton>(Rect(651, 5, 26, 27), skin::kGlyphSize,
                                                 skin::DrawMinimiseGlyph, PictureButton::Kind::Glyph);
  LabUseId =
      std::make_unique<TextLabel>(POINT{17, 67}, 0, 15, kWhite, kAccountGround, tavrel_texts::kUserIdInitial);
  LabEnd =
      std::make_unique<TextLabel>(POINT{179, 67}, 0, 15, kWhite, kAccountGround, tavrel_texts::kEndInitial);

  Panel2 = BevelPanel{Rect(8, 98, 670, 27), kHeadingLabelGround};
  // Each heading label is placed 8 units across and 6 down inside its panel.
  Label2 = std::make_unique<TextLabel>(At(InPanel(Panel2.bounds, 8, 6, 0, 0)), 0, 15, kWhite,
                                       kHeadingLabelGround, tavrel_texts::kPicksHeading);
  sgPintList = std::make_unique<PickGrid>(Handle(), Rect(7, 125, 672, 169), dpi_);

  Panel3 = BevelPanel{Rect(8, 301, 670, 27), kHeadingLabelGround};
  Label3 = std::make_unique<TextLabel>(At(InPanel(Panel3.bounds, 8, 6, 0, 0)), 0, 15, kWhite,
                                       kHeadingLabelGround, tavrel_texts::kBulletinHeading);

  // Read-only, no border, no scroll bars: long lines wrap at the box's width.
  MDateInfo = std::make_unique<ChildControl>(Handle(), L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_READONLY,
                                             kBulletinBoxId, Rect(8, 329, 670, 200), dpi_);
  LeaveTabAndEnterToForm(MDateInfo->Handle());
  // A pixel of room at each side, as a text box has.
  SendMessageW(MDateInfo->Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELPARAM(dpi_(1), dpi_(1)));
  // Kept for the window's life: a read-only edit control asks for its colours with
  // WM_CTLCOLORSTATIC, and HandleMessage returns this brush there.
  bulletinGround_ = Brush(CreateSolidBrush(kBulletinGround));

  Panel4 = BevelPanel{Rect(7, 537, 478, 51), kBlack};
  Label4 = std::make_unique<TextLabel>(At(InPanel(Panel4.bounds, 4, 21, 45, 15)), 45, 15, kNoticeRed, kBlack,
                                       tavrel_texts::kNoticeTitle);
  Label5 = std::make_unique<TextLabel>(At(InPanel(Panel4.bounds, 49, 13, 428, 30)), 428, 30, kWhite, kBlack,
                                       tavrel_texts::kNotice, GB2312_CHARSET);

  Image1 = std::make_unique<PictureButton>(
      Rect(505, 545, 78, 36), skin::kButtonSize,
      [](HDC dc) { skin::DrawRedButton(dc, tavrel_texts::kWebButton); }, PictureButton::Kind::FullPicture);
  Image3 = std::make_unique<PictureButton>(
      Rect(600, 545, 78, 36), skin::kButtonSize,
      [](HDC dc) { skin::DrawRedButton(dc, tavrel_texts::kExitButton); }, PictureButton::Kind::FullPicture);
  LabNet = std::make_unique<TextLabel>(POINT{7, 599}, 0, 15, kWhite, kBlack, L"");

  presses_.Add(*SpeedButton1, [this] {
    if (events_.minimiseClicked) events_.minimiseClicked();
  });
  presses_.Add(*Image1, [this] { Image1Click(); });
  presses_.Add(*Image3, [this] { Image3Click(); });

  // The minimise glyph is painted on the window and is not a child window, so the tooltip tool is
  // an area of the main window with its own id, and HandleMessage relays the mouse messages to the
  // tooltip.
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                             ProgramInstance(), nullptr);
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.hwnd = Handle();
  tool.uId = kMinimiseToolId;
  // The tool's rectangle is in device pixels, so it is scaled here, and PlaceForDpi moves it when
  // the DPI changes.
  tool.rect = dpi_.Rect(651, 5, 26, 27);
  tool.lpszText = const_cast<wchar_t*>(tavrel_texts::kMinimiseHint);
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TFrmTavrel::PlaceForDpi(Dpi dpi) {
  dpi_ = dpi;
  // Dropping the cached pictures makes the next Paint draw them again at the new DPI.
  Image2 = skin::Picture();
  Image4 = skin::Picture();
  for (PictureButton* button : {SpeedButton1.get(), Image1.get(), Image3.get()}) button->ForgetPicture();
  sgPintList->SetDpi(dpi);
  // Each edge is scaled on its own, dpi(7 + 672) - dpi(7) rather than dpi(672), so the grid's
  // edges round the same way as the painted parts beside it.
  MoveWindow(sgPintList->Handle(), dpi(7), dpi(125), dpi(7 + 672) - dpi(7), dpi(125 + 169) - dpi(125), TRUE);
  MDateInfo->Place(dpi);
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.hwnd = Handle();
  tool.uId = kMinimiseToolId;
  tool.rect = dpi.Rect(651, 5, 26, 27);
  SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TFrmTavrel::ShowCentred() {
  const RECT placed = CentredOnScreen(SIZE{dpi_(kClientSize.cx), dpi_(kClientSize.cy)});
  // HWND_TOPMOST keeps the window in the topmost band and raises it to the top of that band as it
  // is shown.
  SetWindowPos(Handle(), HWND_TOPMOST, placed.left, placed.top, placed.right - placed.left,
               placed.bottom - placed.top, SWP_SHOWWINDOW);
  SetForegroundWindow(Handle());
}

void TFrmTavrel::InitPintList() {
  using tavrel_texts::kHeadings;
  // The heading texts are wide strings already; only the data rows in AddPintRow pass through
  // FromGbk.
  sgPintList->Reset(PickGrid::Row{kHeadings[0], kHeadings[1], kHeadings[2], kHeadings[3]});
}

void TFrmTavrel::AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                            std::string_view time) {
  sgPintList->AppendRow(PickGrid::Row{FromGbk(code), FromGbk(name), FromGbk(price), FromGbk(time)});
}

void TFrmTavrel::AddDateInfo(std::string_view date, std::string_view text) {
  // Each call adds the date and the text as two lines, joined by CRLF, which a multi-line edit
  // control needs to break lines. The whole text is kept in bulletinShown_ and set again each
  // time: after ("d1", "t1") and then ("d2", "t2") the box shows d1, t1, d2 and t2 on four lines.
  for (const std::string_view line : {date, text}) {
    if (!bulletinShown_.empty()) bulletinShown_ += L"\r\n";
    bulletinShown_ += FromGbk(line);
  }
  MDateInfo->SetText(bulletinShown_);
}

void TFrmTavrel::ClearDateInfo() {
  bulletinShown_.clear();
  MDateInfo->SetText(L"");
}

TextLabel& TFrmTavrel::Target(Label label) {
  // Any Label other than UseId and End selects LabNet.
  return label == Label::UseId ? *LabUseId : label == Label::End ? *LabEnd : *LabNet;
}

const TextLabel& TFrmTavrel::LabelOf(Label label) const {
  return label == Label::UseId ? *LabUseId : label == Label::End ? *LabEnd : *LabNet;
}

void TFrmTavrel::SetLabel(Label label, std::string_view text) {
  // The old text may have been wider: repaint where it was, too.
  TextLabel& target = Target(label);
  RECT old = target.Bounds();
  // The area is stretched to the window's right edge, and its scaled bottom is extended by one
  // device pixel, so the repaint covers text that was longer and any rounding at the bottom.
  old.right = kClientSize.cx;
  target.SetCaption(FromGbk(text));
  const RECT device{dpi_(old.left), dpi_(old.top), dpi_(old.right), dpi_(old.bottom) + 1};
  InvalidateRect(Handle(), &device, FALSE);
}

// The main window goes with the application window: the two leave and come
// back together, whatever the desktop does with owned windows.
void TFrmTavrel::MinimizeWindow() {
  // Minimising the application window takes the taskbar entry down; the main window is only
  // hidden, and ShowRestored brings it back.
  ShowWindow(application_.Handle(), SW_MINIMIZE);
  ShowWindow(Handle(), SW_HIDE);
}

void TFrmTavrel::AddTrayIcon() {
  // Added once; later minimises find it there and leave it as it is.
  if (trayIconAdded_) return;
  trayIconAdded_ = true;
  TrayIcon = skin::ProgramIcon(GetSystemMetrics(SM_CXSMICON));
  IconData = NOTIFYICONDATAW{};
  IconData.cbSize = sizeof IconData;
  IconData.hWnd = Handle();
  IconData.uID = kTrayIconId;
  IconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  IconData.uCallbackMessage = kTrayMessage;
  IconData.hIcon = TrayIcon;
  // lstrcpynW cuts the title to fit szTip and always ends it with a null.
  lstrcpynW(IconData.szTip, tavrel_texts::kTitle, ARRAYSIZE(IconData.szTip));
  AddTrayIconToArea();
}

void TFrmTavrel::AddTrayIconToArea() {
  // Without a notification area this fails, and the window comes back only
  // by its timed return, until a taskbar starts and says so.
  Shell_NotifyIconW(NIM_ADD, &IconData);
}

void TFrmTavrel::HideTaskbarEntry() { ShowWindow(application_.Handle(), SW_HIDE); }

void TFrmTavrel::ShowRestored() {
  // The application window is restored first so the taskbar entry comes back, then the main window
  // is shown topmost without being moved or resized.
  ShowWindow(application_.Handle(), SW_RESTORE);
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(Handle());
}

void TFrmTavrel::Image1Click() { ShellExecuteW(Handle(), L"open", kWebAddress, L"", L"", SW_SHOWDEFAULT); }

// Posted, so that WM_CLOSE is handled after the click handler and OnMouse have returned.
void TFrmTavrel::Image3Click() { PostMessageW(Handle(), WM_CLOSE, 0, 0); }

void TFrmTavrel::FormDestroy() {
  // Called from WM_DESTROY. The flag is cleared so that a later TaskbarCreated message does not
  // add the icon again.
  if (trayIconAdded_) Shell_NotifyIconW(NIM_DELETE, &IconData);
  trayIconAdded_ = false;
}

bool TFrmTavrel::OnBackground(POINT at) const {
  // A point on none of the painted controls counts as background, where a press may start a drag.
  // The pick grid and the bulletin box are child windows that receive their own clicks, so they
  // are not listed.
  for (const RECT& control :
       {SpeedButton1->Bounds(), LabUseId->Bounds(), LabEnd->Bounds(), Panel2.bounds, Panel3.bounds,
        Panel4.bounds, Image1->Bounds(), Image3->Bounds(), LabNet->Bounds()}) {
    if (Contains(control, at)) return false;
  }
  return true;
}

void TFrmTavrel::OnMouse(UINT message, WPARAM wParam, POINT at) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // at is in layout units. A press either starts a button press, with the mouse captured so
      // the release is seen outside too, or on the background arms a drag that begins only when
      // the mouse moves with the left button still down, so a plain click there does nothing.
      dragArmed_ = false;
      if (presses_.Press(at)) {
        SetCapture(Handle());
        InvalidateRect(Handle(), nullptr, FALSE);
      } else {
        dragArmed_ = OnBackground(at);
      }
      break;
    case WM_MOUSEMOVE:
      if (presses_.Pressing()) {
        presses_.Move(at);
        InvalidateRect(Handle(), nullptr, FALSE);
      } else if (dragArmed_ && (wParam & MK_LBUTTON) != 0) {
        // FormMouseMove / Image2MouseMove: the system's moving loop takes over.
        dragArmed_ = false;
        // The capture is released before the system's moving loop starts; that loop runs until the
        // button goes up.
        ReleaseCapture();
        SendMessageW(Handle(), WM_SYSCOMMAND, kDragMove, 0);
      }
      break;
    case WM_LBUTTONUP: {
      dragArmed_ = false;
      if (!presses_.Pressing()) break;
      const std::function<void()> click = presses_.Release(at);
      ReleaseCapture();
      InvalidateRect(Handle(), nullptr, FALSE);
      // As in the sign-in dialog, the click runs last, after the capture is released and the
      // repaint is queued.
      if (click) click();
      break;
    }
    default:
      break;
  }
}

void TFrmTavrel::Paint() {
  BufferedPaint paint(Handle(), dpi_);
  HDC dc = paint.Dc();
  const RECT client{0, 0, kClientSize.cx, kClientSize.cy};
  // Order matters: the black fill and bevel come first, then the background stretched inside the
  // one-pixel bevel, then the controls over it. Each panel is followed by the heading bar drawn
  // one unit inside it and then its caption, so the caption sits on the bar.
  FillSolid(dc, client, kBlack);
  DrawRaisedBevel(dc, client);
  // The pictures are drawn when first painted, not while the window is
  // built at start: it is first shown only after the sign-in.
  if (Image2.Empty()) {
    Image2 = skin::Picture(skin::kBackgroundSize, dpi_,
                           [this](HDC picture) { skin::DrawMainBackground(picture, dpi_); });
  }
  if (Image4.Empty()) Image4 = skin::Picture(skin::kHeadingBarSize, dpi_, skin::DrawHeadingBar);
  Image2.Stretch(dc, Rect(1, 1, 687, 620));
  SpeedButton1->Paint(dc, dpi_);
  LabUseId->Paint(dc);
  LabEnd->Paint(dc);
  for (auto [panel, caption] : {std::pair{&Panel2, Label2.get()}, std::pair{&Panel3, Label3.get()}}) {
    panel->Paint(dc);
    Image4.Unscaled(dc, InPanel(panel->bounds, 1, 1, 668, 25));
    caption->Paint(dc);
  }
  Panel4.Paint(dc);
  Label4->Paint(dc);
  Label5->Paint(dc);
  Image1->Paint(dc, dpi_);
  Image3->Paint(dc, dpi_);
  LabNet->Paint(dc);
}

LRESULT TFrmTavrel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // RegisterWindowMessage returns 0 when it fails; the second test keeps WM_NULL, message 0, from
  // being taken for this one.
  if (message == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
    // A restarted taskbar has forgotten the icon; without it the window
    // could not be brought back.
    if (trayIconAdded_) AddTrayIconToArea();
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      // The tooltip gets the message with the original lParam in client pixels, before it is
      // converted to layout units.
      MSG relayed{Handle(), message, wParam, lParam, 0, {}};
      SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
      OnMouse(message, wParam, dpi_.ToLayout(lParam));
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture, to the moving loop or to another window, cancels both a drag that has
      // not started and any button press, without a click.
      dragArmed_ = false;
      if (presses_.Pressing()) {
        presses_.Release(POINT{-1, -1});
        InvalidateRect(Handle(), nullptr, FALSE);
      }
      return 0;
    case kTrayMessage:
      // WMIconNotify: only a left-button press restores; there is no menu.
      if (events_.trayMouse) {
        // For this tray callback the mouse message that happened is in the low word of lParam.
        events_.trayMouse(LOWORD(lParam) == WM_LBUTTONDOWN ? TrayMouse::LeftButtonDown : TrayMouse::Other);
      }
      return 0;
    case WM_TIMER:
      // wParam is the timer's id; the core decides which timer fired.
      if (events_.timer) events_.timer(wParam);
      return 0;
    case WM_SHOWWINDOW:
      // Where nobody gives the window the focus, its first showing counts
      // as its first activation.
      if (wParam != FALSE && !shownOnce_) {
        shownOnce_ = true;
        PostMessageW(Handle(), kActivatedMessage, 0, 0);
      }
      break;
    case WM_ACTIVATE:
      // Posted rather than run now, so activated runs once activation has finished. A first
      // showing and a later activation each post one, so activated can run more than once.
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(Handle(), kActivatedMessage, 0, 0);
      break;
    case kActivatedMessage:
      if (events_.activated) events_.activated();
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == MDateInfo->Handle()) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kWhite);
        SetBkColor(dc, kBulletinGround);
        return reinterpret_cast<LRESULT>(bulletinGround_.Get());
      }
      break;
    case kDpiChangedMessage: {
      // WM_DPICHANGED carries the new DPI in the high word of wParam and a suggested rectangle in
      // lParam. Only the position of that rectangle is used; the size comes from the layout at the
      // new DPI.
      PlaceForDpi(Dpi(HIWORD(wParam)));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, dpi_(kClientSize.cx),
                   dpi_(kClientSize.cy), SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // Here WM_CLOSE always destroys the window without asking the core; the core learns of it
      // through closed in WM_DESTROY.
      DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      FormDestroy();
      if (events_.closed) events_.closed();
      return 0;
    default:
      break;
  }
  return Wnd::HandleMessage(message, wParam, lParam);
}

}  // namespace morvik::ui
