// The windows' pictures, drawn by the program itself with GDI to the look
// of the Linux client's (ui/qt/skin.cpp): drawn, not stored, they cost the
// program a few kilobytes instead of the two megabytes of the bitmaps, and
// they stay sharp at every dots-per-inch setting.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "ui/win32/wnd.hpp"

namespace morvik::ui::skin {

inline constexpr SIZE kBackgroundSize{694, 638};  // stretched over the main window
inline constexpr SIZE kHeadingBarSize{675, 27};
inline constexpr SIZE kButtonSize{78, 36};
inline constexpr SIZE kGlyphSize{24, 24};
inline constexpr SIZE kLoginSize{337, 230};
inline constexpr SIZE kLoginButtonSize{60, 22};

// A picture drawn once at the monitor's dots per inch and kept as a bitmap.
class Picture {
 public:
  Picture() = default;
  // draw paints on dc in layout units, the picture's top-left corner at 0, 0.
  Picture(SIZE designSize, Dpi dpi, const std::function<void(HDC dc)>& draw);
  bool Empty() const { return bitmap_.Get() == nullptr; }
  // Stretched over the rectangle (layout units of dc).
  void Stretch(HDC dc, const RECT& rect) const;
  // From its top-left corner, unscaled, cut to the rectangle.
  void Unscaled(HDC dc, const RECT& rect) const;

 private:
  void Blit(HDC dc, const RECT& rect, SIZE sourceDots) const;
  Bitmap bitmap_;
  SIZE design_{};
  Dpi dpi_;
};

// The program's icon (the mark of three red squares on a white curve) at
// the given size in dots, from the program's resources.
HICON ProgramIcon(int size);

// Black, a glossy dark-grey title band with the icon and the caption, and
// the dark-grey strip for the account labels, divided at x 173.
void DrawMainBackground(HDC dc, Dpi dpi);
// The red gloss heading bar.
void DrawHeadingBar(HDC dc);
// A red button with its white caption drawn in.
void DrawRedButton(HDC dc, std::wstring_view caption);
// A dark square with a white horizontal bar.
void DrawMinimiseGlyph(HDC dc);
// The sign-in dialog: title band, a #383838 field for the two boxes, a
// #232323 ground for the check box and the buttons.
void DrawLoginBackground(HDC dc, Dpi dpi);
void DrawLoginButton(HDC dc, std::wstring_view caption);

}  // namespace morvik::ui::skin
