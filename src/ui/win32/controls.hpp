// The controls the two windows are built from. Labels, pictures, picture
// buttons and panels have no window of their own: the form paints them and
// hit-tests them, as graphic controls are. Edit boxes, the check box and the
// bulletin box are the system's own controls.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/win32/skin.hpp"
#include "ui/win32/wnd.hpp"

namespace morvik::ui {

// The face the windows ask for, at the character height of the layout.
inline constexpr const wchar_t* kWindowFace = L"宋体";
inline constexpr int kWindowFontHeight = 15;

// A label that shows its text as it is, on its own ground. With an auto
// width it is as wide as its text; lines are 15 pixels apart.
class TextLabel {
 public:
  static constexpr int kLineStep = 15;
  TextLabel(POINT at, int width, int height, COLORREF text, COLORREF ground, std::wstring caption,
            BYTE charset = DEFAULT_CHARSET);
  void SetCaption(std::wstring caption) { caption_ = std::move(caption); }
  const std::wstring& Caption() const { return caption_; }
  void Paint(HDC dc);
  // Where it is, in layout units, as last painted.
  RECT Bounds() const { return RECT{at_.x, at_.y, at_.x + width_, at_.y + height_}; }
  bool AutoWidth() const { return autoWidth_; }

 private:
  POINT at_;
  int width_;
  int height_;
  bool autoWidth_;
  COLORREF text_;
  COLORREF ground_;
  std::wstring caption_;
  Font font_;
};

// A button that is only a picture and never takes the keyboard focus. A
// glyph is centred and pressed down a pixel while held; a full picture
// fills the button as it is.
class PictureButton {
 public:
  enum class Kind { Glyph, FullPicture };
  PictureButton(RECT bounds, SIZE pictureSize, std::function<void(HDC)> draw, Kind kind);
  void Paint(HDC dc, Dpi dpi);
  const RECT& Bounds() const { return bounds_; }
  void SetDown(bool down) { down_ = down; }
  // Drop the picture, to be drawn again at another dots-per-inch setting.
  void ForgetPicture() { picture_ = skin::Picture(); }

 private:
  RECT bounds_;
  SIZE pictureSize_;
  std::function<void(HDC)> draw_;
  Kind kind_;
  skin::Picture picture_;
  bool down_ = false;
};

// A panel with a 1-pixel raised bevel around a plain ground.
struct BevelPanel {
  RECT bounds;
  COLORREF ground;
  void Paint(HDC dc) const;
};

// The form's mouse handling for its picture buttons: press, hold, release
// over the same button clicks it.
class ButtonPresses {
 public:
  void Add(PictureButton& button, std::function<void()> click);
  // True when the press is on a button (the form captures the mouse).
  bool Press(POINT at);
  void Move(POINT at);
  // The click to run, if the release completed one.
  std::function<void()> Release(POINT at);
  bool Pressing() const { return pressed_ != nullptr; }

 private:
  struct Entry {
    PictureButton* button;
    std::function<void()> click;
  };
  std::vector<Entry> buttons_;
  Entry* pressed_ = nullptr;
};

// A system control (EDIT, BUTTON) as a child of a form, placed in layout
// units, with the window font.
class ChildControl {
 public:
  ChildControl(HWND parent, const wchar_t* className, DWORD style, int id, RECT layoutRect, Dpi dpi,
               std::wstring_view text = L"");
  ~ChildControl();
  ChildControl(const ChildControl&) = delete;
  ChildControl& operator=(const ChildControl&) = delete;
  HWND Handle() const { return hwnd_; }
  void Place(Dpi dpi);
  std::wstring Text() const;
  void SetText(std::wstring_view text);

 private:
  HWND hwnd_;
  RECT layoutRect_;
  Font font_;
};

// A sign-in box: what typing or pasting puts in is cut by the sign-in's own
// limit (FitSignInBox), on GBK bytes as an ANSI edit box counts them. Text
// put in by the program is shown whole.
class SignInEditBox : public ChildControl {
 public:
  SignInEditBox(HWND parent, int id, DWORD extraStyle, RECT layoutRect, Dpi dpi);
  // The form passes every EN_UPDATE of this box here.
  void OnUpdate();
  void SetText(std::wstring_view text);

 private:
  bool settingText_ = false;
};

// Makes a multi-line edit box let Tab and Enter go to the form, so that the
// form moves the focus on instead of the box taking them.
void LeaveTabAndEnterToForm(HWND editBox);

}  // namespace morvik::ui
