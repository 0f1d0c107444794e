/*
 * Paints and hit-tests the windowless labels, picture buttons and panels, and wraps the system's
 * child controls. ButtonPresses holds at most one pressed button from Press until Release, so a
 * click counts only when the release lands on that same button. ChildControl creates its window at
 * zero size and lets Place give it a font and rectangle for a Dpi, so a new DPI setting only needs
 * another Place call.
 */
#include "ui/win32/controls.hpp"

#include <commctrl.h>

#include <algorithm>

#include "link/login.hpp"
#include "ui/win32/gbk.hpp"

namespace morvik::ui {

TextLabel::TextLabel(POINT at, int width, int height, COLORREF text, COLORREF ground, std::wstring caption,
                     BYTE charset)
    : at_(at),
      width_(width),
      height_(height),
      autoWidth_(width == 0),
      text_(text),
      ground_(ground),
      caption_(std::move(caption)),
      font_(MakeFont(kWindowFace, kWindowFontHeight, charset)) {}

void TextLabel::Paint(HDC dc) {
  const Selected font(dc, font_.Get());
  // Measured in the label's own font, already selected, so Bounds matches what was drawn.
  if (autoWidth_) width_ = TextWidth(dc, caption_);
  FillSolid(dc, Bounds(), ground_);
  SetTextColor(dc, text_);
  SetBkMode(dc, TRANSPARENT);
  // Each line at its 15-pixel step; the taller faces that stand in for the
  // layout's may reach a pixel or two below the label, onto the same ground.
  std::wstring_view rest = caption_;
  // One pass per '\n'-separated line: for "A\nB" at y 10 the lines take 10–25 and 25–40; a caption
  // without '\n' draws once.
  for (int top = at_.y;; top += kLineStep) {
    const std::size_t end = rest.find(L'\n');
    DrawPlainText(dc, rest.substr(0, end), RECT{at_.x, top, at_.x + width_, top + kLineStep},
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    if (end == std::wstring_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

PictureButton::PictureButton(RECT bounds, SIZE pictureSize, std::function<void(HDC)> draw, Kind kind)
    : bounds_(bounds), pictureSize_(pictureSize), draw_(std::move(draw)), kind_(kind) {}

void PictureButton::Paint(HDC dc, Dpi dpi) {
  // Built at the first paint for the current Dpi; ForgetPicture empties it so the next paint
  // builds it again.
  if (picture_.Empty()) picture_ = skin::Picture(pictureSize_, dpi, draw_);
  if (kind_ == Kind::FullPicture) {
    picture_.Unscaled(dc, bounds_);
    return;
  }
  const LONG shift = down_ ? 1 : 0;
  // Centres the glyph: bounds 30 wide and a picture 16 wide give bounds.left + 7, plus 1 while
  // held down.
  const LONG left = bounds_.left + (bounds_.right - bounds_.left - pictureSize_.cx) / 2 + shift;
  const LONG top = bounds_.top + (bounds_.bottom - bounds_.top - pictureSize_.cy) / 2 + shift;
  picture_.Unscaled(dc, RECT{left, top, left + pictureSize_.cx, top + pictureSize_.cy});
}

void BevelPanel::Paint(HDC dc) const {
  FillSolid(dc, bounds, ground);
  DrawRaisedBevel(dc, bounds);
}

void ButtonPresses::Add(PictureButton& button, std::function<void()> click) {
  buttons_.push_back(Entry{&button, std::move(click)});
}

bool ButtonPresses::Press(POINT at) {
  // The first button added whose bounds hold the point wins.
  for (Entry& entry : buttons_) {
    if (Contains(entry.button->Bounds(), at)) {
      pressed_ = &entry;
      entry.button->SetDown(true);
      return true;
    }
  }
  return false;
}

void ButtonPresses::Move(POINT at) {
  // The held button shows down only while the pointer is over it.
  if (pressed_ != nullptr) pressed_->button->SetDown(Contains(pressed_->button->Bounds(), at));
}

std::function<void()> ButtonPresses::Release(POINT at) {
  if (pressed_ == nullptr) return nullptr;
  Entry* released = std::exchange(pressed_, nullptr);
  released->button->SetDown(false);
  // The press always ends here; the click is returned only when the pointer is still over the same
  // button.
  return Contains(released->button->Bounds(), at) ? released->click : nullptr;
}

ChildControl::ChildControl(HWND parent, const wchar_t* className, DWORD style, int id, RECT layoutRect,
                           Dpi dpi, std::wstring_view text)
    : hwnd_(CreateWindowExW(0, className, std::wstring(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                            0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(),
                            nullptr)),
      layoutRect_(layoutRect) {
  Place(dpi);
}

ChildControl::~ChildControl() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void ChildControl::Place(Dpi dpi) {
  font_ = MakeFont(kWindowFace, dpi(kWindowFontHeight));
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  // Each edge is scaled on its own and the size taken from the scaled edges, so controls that
  // share an edge still meet.
  MoveWindow(hwnd_, dpi(layoutRect_.left), dpi(layoutRect_.top),
             dpi(layoutRect_.right) - dpi(layoutRect_.left), dpi(layoutRect_.bottom) - dpi(layoutRect_.top),
             TRUE);
}

std::wstring ChildControl::Text() const {
  // One more than the length, for the terminator; then cut to the count actually copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void ChildControl::SetText(std::wstring_view text) { SetWindowTextW(hwnd_, std::wstring(text).c_str()); }

SignInEditBox::SignInEditBox(HWND parent, int id, DWORD extraStyle, RECT layoutRect, Dpi dpi)
    : ChildControl(parent, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | extraStyle, id, layoutRect, dpi) {}

void SignInEditBox::SetText(std::wstring_view text) {
  // The flag makes OnUpdate ignore the EN_UPDATE this causes, so text set by the program is never
  // cut.
  settingText_ = true;
  ChildControl::SetText(text);
  settingText_ = false;
}

void SignInEditBox::OnUpdate() {
  if (settingText_) return;
  const std::wstring text = Text();
  const std::string gbk = ToGbk(text);
  // The limit counts GBK bytes, so a Chinese character counts as two.
  if (gbk.size() <= kCredentialLength) return;
  DWORD caret = 0;
  // The selection start is a UTF-16 position; it is turned into a GBK byte offset for
  // FitSignInBox.
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  const BoxText fitted = FitSignInBox(
      gbk, ToGbk(std::wstring_view(text).substr(0, std::min<std::size_t>(caret, text.size()))).size());
  const auto fittedCaret =
      static_cast<WPARAM>(FromGbk(std::string_view(fitted.text).substr(0, fitted.caret)).size());
  SetText(FromGbk(fitted.text));
  SendMessageW(Handle(), EM_SETSEL, fittedCaret, static_cast<LPARAM>(fittedCaret));
  MessageBeep(MB_OK);
}

namespace {

LRESULT CALLBACK FormKeysProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR) {
  // Clearing these bits lets the dialog manager take Tab and Enter and move the focus.
  if (message == WM_GETDLGCODE) {
    return DefSubclassProc(window, message, wParam, lParam) &
           ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
  }
  // The subclass is removed under the same id 1 that LeaveTabAndEnterToForm set.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &FormKeysProcedure, 1);
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void LeaveTabAndEnterToForm(HWND editBox) { SetWindowSubclass(editBox, &FormKeysProcedure, 1, 0); }

}  // namespace morvik::ui
