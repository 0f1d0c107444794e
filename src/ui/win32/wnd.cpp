/*
 * Supplies the window layer. Dpi converts between layout units and dots. Canvas and BufferedPaint
 * draw through a scaled memory DC and copy the result out in dots. Wnd binds each window of the
 * program's classes to its object through the window's user data, and Procedure routes its
 * messages to HandleMessage until WM_NCDESTROY. Dispatch, called from RunMessageLoop, gives the
 * forms Enter-to-next-control and dialog keyboard handling.
 */
#include "ui/win32/wnd.hpp"

#include <windowsx.h>

#include <algorithm>

namespace morvik::ui {

namespace {

// Windows 10's per-window dots per inch, looked up at run time so that the
// program still starts on systems that do not have it.
UINT WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Looked up once, on the first call. 0 comes back when the function is missing or no window is
  // given, and Of then falls back to the screen.
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return getDpiForWindow != nullptr && window != nullptr ? getDpiForWindow(window) : 0;
}

}  // namespace

Dpi Dpi::Of(HWND window) {
  const UINT dpi = WindowDpi(window);
  return dpi != 0 ? Dpi(static_cast<int>(dpi)) : OfScreen();
}

Dpi Dpi::OfScreen() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return Dpi(dpi > 0 ? dpi : kDesign);
}

RECT Dpi::Rect(int left, int top, int width, int height) const {
  // The edges are scaled rather than the width, so two rectangles that share an edge in layout
  // units share it in dots too.
  return RECT{(*this)(left), (*this)(top), (*this)(left + width), (*this)(top + height)};
}

POINT Dpi::ToLayout(LPARAM lParam) const {
  // MulDiv inverts the scaling with rounding: with dpi_ twice kDesign, a click at 300 dots gives
  // 150.
  return POINT{MulDiv(GET_X_LPARAM(lParam), kDesign, dpi_), MulDiv(GET_Y_LPARAM(lParam), kDesign, dpi_)};
}

Font MakeFont(const wchar_t* face, int pixelHeight, BYTE charset, bool bold) {
  // A negative height asks for the character height in pixels rather than the cell height.
  return Font(CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, face));
}

Canvas::Canvas(HDC compatibleWith, SIZE deviceSize, Dpi dpi)
    : dc_(CreateCompatibleDC(compatibleWith)),
      bitmap_(
          CreateCompatibleBitmap(compatibleWith, std::max(1L, deviceSize.cx), std::max(1L, deviceSize.cy))),
      previous_(SelectObject(dc_, bitmap_)) {
  ScaleDrawing(dc_, dpi);
}

Canvas::~Canvas() {
  // A bitmap still selected into a DC cannot be deleted, so the previous object goes back first.
  SelectObject(dc_, previous_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  DeleteDC(dc_);
}

Bitmap Canvas::TakeBitmap() {
  SelectObject(dc_, previous_);
  // bitmap_ becomes null, so the destructor does not delete what the caller now owns.
  return Bitmap(std::exchange(bitmap_, nullptr));
}

void ScaleDrawing(HDC dc, Dpi dpi) {
  // SetWorldTransform works only in GM_ADVANCED mode. With a dpi 1.5 times kDesign, every
  // coordinate is multiplied by 1.5.
  SetGraphicsMode(dc, GM_ADVANCED);
  const float scale = static_cast<float>(dpi.Value()) / static_cast<float>(Dpi::kDesign);
  const XFORM transform{scale, 0, 0, scale, 0, 0};
  SetWorldTransform(dc, &transform);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  const COLORREF previous = SetBkColor(dc, colour);
  // An opaque ExtTextOutW with no text fills the rectangle with the background colour without
  // making a brush.
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
}

void DrawRaisedBevel(HDC dc, const RECT& rect) {
  const COLORREF light = RGB(0xFF, 0xFF, 0xFF);
  const COLORREF shadow = RGB(0x80, 0x80, 0x80);
  FillSolid(dc, RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, light);
  FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, light);
  // The light top and left edges stop one unit short, so the shadow owns the top-right and
  // bottom-left corners.
  FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, shadow);
  FillSolid(dc, RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, shadow);
}

void DrawPlainText(HDC dc, std::wstring_view text, RECT rect, UINT format) {
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

int TextWidth(HDC dc, std::wstring_view text) {
  int widest = 0;
  while (true) {
    const std::size_t end = text.find(L'\n');
    const std::wstring_view line = text.substr(0, end);
    SIZE size{};
    // Each line is measured alone and the widest kept: for "ab\ncdef" the result is the width of
    // "cdef", and an empty text gives 0.
    GetTextExtentPoint32W(dc, line.data(), static_cast<int>(line.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
    if (end == std::wstring_view::npos) return widest;
    text.remove_prefix(end + 1);
  }
}

bool Contains(const RECT& rect, POINT point) { return PtInRect(&rect, point) != FALSE; }

BufferedPaint::BufferedPaint(HWND window, Dpi dpi)
    : window_(window),
      target_(BeginPaint(window, &paint_)),
      client_([window] {
        RECT client{};
        GetClientRect(window, &client);
        return client;
      }()),
      canvas_(target_, SIZE{client_.right, client_.bottom}, dpi) {}

BufferedPaint::~BufferedPaint() {
  // The copy is in dots: a scaled source would be shrunk back.
  ModifyWorldTransform(canvas_.Dc(), nullptr, MWT_IDENTITY);
  BitBlt(target_, 0, 0, client_.right, client_.bottom, canvas_.Dc(), 0, 0, SRCCOPY);
  EndPaint(window_, &paint_);
}

Wnd::~Wnd() {
  // Procedure nulls hwnd_ at WM_NCDESTROY, so a window that is already destroyed is not destroyed
  // again.
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

Wnd* Wnd::FromHandle(HWND window) {
  if (window == nullptr) return nullptr;
  // Only our own classes keep a Wnd in their user data; message boxes and
  // the system's controls may keep anything there.
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (std::wstring_view(className).substr(0, kClassPrefix.size()) != kClassPrefix) return nullptr;
  return reinterpret_cast<Wnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Wnd::Create(const Class& windowClass, DWORD style, DWORD exStyle, HWND owner, std::wstring_view title,
                 RECT rect) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A class is registered on its first use only. Later windows of the same name reuse it, with its
  // first style, icon and cursor.
  if (!GetClassInfoExW(ProgramInstance(), windowClass.name, &existing)) {
    WNDCLASSEXW registration{};
    registration.cbSize = sizeof registration;
    registration.style = windowClass.style;
    registration.lpfnWndProc = &Wnd::Procedure;
    registration.hInstance = ProgramInstance();
    registration.hIcon = windowClass.icon;
    registration.hCursor =
        windowClass.cursor != nullptr ? windowClass.cursor : LoadCursorW(nullptr, IDC_ARROW);
    registration.lpszClassName = windowClass.name;
    RegisterClassExW(&registration);
  }
  const std::wstring caption(title);
  // this travels as the creation parameter. Messages that arrive before WM_NCCREATE reach
  // DefWindowProcW, since the user data is still empty.
  CreateWindowExW(exStyle, windowClass.name, caption.c_str(), style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, ProgramInstance(), this);
}

LRESULT Wnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NEXTDLGCTL && wParam == 0 && LOWORD(lParam) == 0) {
    // The dialog manager's "next control" for a window that is no dialog.
    HWND focus = GetFocus();
    // Focus outside this window counts as none, so GetNextDlgTabItem starts from the first tab
    // stop.
    if (focus != nullptr && !IsChild(hwnd_, focus)) focus = nullptr;
    if (HWND next = GetNextDlgTabItem(hwnd_, focus, FALSE)) SetFocus(next);
    return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Wnd::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Wnd::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Wnd*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Wnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = self->HandleMessage(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Cleared after the last message, so any message that still comes goes to DefWindowProcW and
    // the object may be destroyed.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return result;
}

void RunMessageLoop(const std::function<bool()>& done) {
  MSG message{};
  while (!done()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // WM_QUIT is posted again so that an outer loop ends too. On -1, an error, the loop just
      // returns.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Dispatch(message);
  }
}

void Dispatch(const MSG& message) {
  HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  const Wnd* form = Wnd::FromHandle(root);
  if (form != nullptr && message.message == WM_KEYDOWN && message.wParam == VK_RETURN &&
      form->EnterMovesFocus()) {
    // Swallowed before it is translated: no character reaches the control.
    SendMessageW(root, WM_NEXTDLGCTL, 0, 0);
    return;
  }
  // Only our forms get dialog keyboard handling such as Tab, and a message handled there is not
  // dispatched again.
  if (form != nullptr && IsDialogMessageW(root, const_cast<MSG*>(&message))) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

RECT CentredOnScreen(SIZE size) {
  const int left = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
  // Uses the primary screen's size. A window bigger than the screen gets a negative left or top.
  const int top = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
  return RECT{left, top, left + size.cx, top + size.cy};
}

HINSTANCE ProgramInstance() { return GetModuleHandleW(nullptr); }

}  // namespace morvik::ui
