/*
 * Paints the windows' backgrounds, bars and buttons with GDI, using a few helpers: Mix and Darker
 * work out colours, VerticalGradient fills one-unit rows, and GlossBand, Caption and GlossButton
 * build on them. Each public Draw function gets a DC already scaled to layout units, which
 * Picture's constructor provides through a Canvas sized in dots. Picture keeps the result as a
 * bitmap and copies it out with StretchBlt. The icon is the exception: it is placed in layout
 * units but drawn in dots.
 */
#include "ui/win32/skin.hpp"

#include <algorithm>

#include "ui/win32/resources.h"

namespace morvik::ui::skin {

namespace {

COLORREF Mix(COLORREF from, COLORREF to, int step, int steps) {
  // Integer interpolation per channel, truncated: from 0x6A to 0x40 at step 1 of 2 gives 106 + (64
  // - 106) * 1 / 2 = 85. std::max keeps steps of zero from dividing by zero.
  const auto channel = [step, steps](int a, int b) { return a + (b - a) * step / std::max(1, steps); };
  return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
             channel(GetBValue(from), GetBValue(to)));
}

COLORREF Darker(COLORREF colour, int percent) {
  // Each channel is scaled by 100 / percent, so Darker of 0x40 at 135 gives 64 * 100 / 135 = 47.
  return RGB(GetRValue(colour) * 100 / percent, GetGValue(colour) * 100 / percent,
             GetBValue(colour) * 100 / percent);
}

// Top to bottom, one colour per row of the layout.
void VerticalGradient(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
  const int rows = rect.bottom - rect.top;
  for (int row = 0; row < rows; ++row) {
    // The last row uses step rows - 1 of rows - 1, so it is exactly bottom. A one-row rectangle
    // gets top, and an empty or inverted one draws nothing.
    FillSolid(dc, RECT{rect.left, rect.top + row, rect.right, rect.top + row + 1},
              Mix(top, bottom, row, std::max(1, rows - 1)));
  }
}

// A dark band that is lighter in its upper half, like polished metal.
void GlossBand(HDC dc, const RECT& band, COLORREF top, COLORREF middle, COLORREF bottom) {
  const LONG half = band.top + (band.bottom - band.top) / 2;
  VerticalGradient(dc, RECT{band.left, band.top, band.right, half}, top, middle);
  // The lower half starts from a darker shade than the upper half ends on, so a visible step marks
  // the middle.
  VerticalGradient(dc, RECT{band.left, half, band.right, band.bottom}, Darker(middle, 135), bottom);
}

void Caption(HDC dc, std::wstring_view text, RECT rect, int pixelHeight, COLORREF shadow, UINT format) {
  const Font font = MakeFont(L"宋体", pixelHeight, DEFAULT_CHARSET, true);
  // Declared after font, selected is destroyed first, so the font leaves the DC before it is
  // deleted.
  const Selected selected(dc, font.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, shadow);
  // The shadow goes first, one unit right and down, so the white text drawn next covers all of it
  // but its lower-right edge. TRANSPARENT keeps the ground visible between the letters.
  DrawPlainText(dc, text, RECT{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1}, format);
  SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
  DrawPlainText(dc, text, rect, format);
}

// The glossy dark title band at the top of both windows, with the
// program's mark at its left end, centred in the band's height.
void DrawTitleBand(HDC dc, Dpi dpi, int width, int height) {
  GlossBand(dc, RECT{0, 0, width, height}, RGB(0x6A, 0x6A, 0x6A), RGB(0x40, 0x40, 0x40),
            RGB(0x1C, 0x1C, 0x1C));
  FillSolid(dc, RECT{0, 0, width, 1}, RGB(0x90, 0x90, 0x90));
  // Icons are drawn in dots: the mark's place is worked out in the layout.
  POINT corner{12, (height - 24) / 2};
  // LPtoDP applies the DC's world transform, turning the layout corner into dots for the unscaled
  // drawing below. With a band height of 55, the layout corner is 12, 15.
  LPtoDP(dc, &corner, 1);
  const int size = dpi(24);
  if (HICON icon = ProgramIcon(size)) {
    const int saved = SaveDC(dc);
    // The icon is drawn at its own size in dots. RestoreDC brings the scaling back for whatever is
    // painted afterwards.
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    DrawIconEx(dc, corner.x, corner.y, icon, size, size, 0, nullptr, DI_NORMAL);
    RestoreDC(dc, saved);
    // LoadImageW without LR_SHARED hands the icon over to the caller, so it is destroyed after
    // each draw.
    DestroyIcon(icon);
  }
}

void GlossButton(HDC dc, SIZE size, std::wstring_view caption, int pixelHeight, int radius, COLORREF ground) {
  // The ground shows in the corners outside the rounded shape, where the clip path keeps the
  // gradients out.
  FillSolid(dc, RECT{0, 0, size.cx, size.cy}, ground);
  const int saved = SaveDC(dc);
  BeginPath(dc);
  RoundRect(dc, 0, 0, size.cx, size.cy, radius * 2, radius * 2);
  EndPath(dc);
  SelectClipPath(dc, RGN_COPY);
  const LONG middle = size.cy / 2;
  VerticalGradient(dc, RECT{0, 0, size.cx, middle}, RGB(0xE8, 0x74, 0x6C), RGB(0xC8, 0x40, 0x38));
  VerticalGradient(dc, RECT{0, middle, size.cx, size.cy}, RGB(0xB0, 0x2C, 0x26), RGB(0x86, 0x1C, 0x18));
  // Removes the clip path, so the outlines and the caption below are not cut to it.
  RestoreDC(dc, saved);
  // With the null brush, RoundRect draws only its outline and leaves the gradient showing.
  const Selected noFill(dc, GetStockObject(NULL_BRUSH));
  {
    const GdiObject<HPEN> edge(CreatePen(PS_SOLID, 1, RGB(0x5A, 0x12, 0x10)));
    const Selected pen(dc, edge.Get());
    RoundRect(dc, 0, 0, size.cx, size.cy, radius * 2, radius * 2);
  }
  {
    const GdiObject<HPEN> shine(CreatePen(PS_SOLID, 1, RGB(0xD8, 0x7C, 0x76)));
    const Selected pen(dc, shine.Get());
    // A lighter line one unit inside the dark edge; its corner radius is one smaller so it follows
    // the same curve.
    RoundRect(dc, 1, 1, size.cx - 1, size.cy - 1, (radius - 1) * 2, (radius - 1) * 2);
  }
  Caption(dc, caption, RECT{0, 0, size.cx, size.cy}, pixelHeight, RGB(0x60, 0x10, 0x0C),
          DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

Picture::Picture(SIZE designSize, Dpi dpi, const std::function<void(HDC dc)>& draw)
    : design_(designSize), dpi_(dpi) {
  HDC screen = GetDC(nullptr);
  // The bitmap is sized in dots and the canvas is scaled, so draw works in layout units. The
  // screen DC is needed only to make the compatible canvas.
  Canvas canvas(screen, SIZE{dpi(designSize.cx), dpi(designSize.cy)}, dpi);
  ReleaseDC(nullptr, screen);
  draw(canvas.Dc());
  bitmap_ = canvas.TakeBitmap();
}

void Picture::Stretch(HDC dc, const RECT& rect) const {
  Blit(dc, rect, SIZE{dpi_(design_.cx), dpi_(design_.cy)});
}

void Picture::Unscaled(HDC dc, const RECT& rect) const {
  const LONG width = std::min(rect.right - rect.left, design_.cx);
  const LONG height = std::min(rect.bottom - rect.top, design_.cy);
  // Both sides are cut to the design size: a 800 by 700 rectangle over a 694 by 638 picture copies
  // 694 by 638 layout units, taken from dpi(694) by dpi(638) dots.
  Blit(dc, RECT{rect.left, rect.top, rect.left + width, rect.top + height}, SIZE{dpi_(width), dpi_(height)});
}

void Picture::Blit(HDC dc, const RECT& rect, SIZE sourceDots) const {
  if (Empty()) return;
  HDC source = CreateCompatibleDC(dc);
  const Selected picture(source, bitmap_.Get());
  const int previousMode = SetStretchBltMode(dc, HALFTONE);
  // HALFTONE stretching needs the brush origin set after the mode is chosen. The previous mode is
  // put back below.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0,
             sourceDots.cx, sourceDots.cy, SRCCOPY);
  SetStretchBltMode(dc, previousMode);
  DeleteDC(source);
}

HICON ProgramIcon(int size) {
  return static_cast<HICON>(LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON, size,
                                       size, LR_DEFAULTCOLOR));
}

void DrawMainBackground(HDC dc, Dpi dpi) {
  FillSolid(dc, RECT{0, 0, kBackgroundSize.cx, kBackgroundSize.cy}, RGB(0, 0, 0));
  DrawTitleBand(dc, dpi, kBackgroundSize.cx, 55);
  Caption(dc, L"Morvik智能选股器", RECT{44, 15, 444, 39}, 18, RGB(0x10, 0x10, 0x10),
          DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // The account strip; the labels on it paint #3A3A3A behind their text.
  FillSolid(dc, RECT{8, 56, 685, 85}, RGB(0x3A, 0x3A, 0x3A));
  FillSolid(dc, RECT{8, 56, 685, 57}, RGB(0x50, 0x50, 0x50));
  FillSolid(dc, RECT{173, 58, 174, 83}, RGB(0x7A, 0x7A, 0x7A));
}

void DrawHeadingBar(HDC dc) {
  const COLORREF ground = RGB(0xBA, 0x38, 0x31);
  FillSolid(dc, RECT{0, 0, kHeadingBarSize.cx, kHeadingBarSize.cy}, ground);
  // The middle rows stay the heading labels' own #BA3831, so that the labels
  // sit on the bar without a visible box.
  VerticalGradient(dc, RECT{0, 0, kHeadingBarSize.cx, 5}, RGB(0xF0, 0x8A, 0x82), ground);
  VerticalGradient(dc, RECT{0, 21, kHeadingBarSize.cx, 27}, ground, RGB(0x7A, 0x1E, 0x1A));
}

void DrawRedButton(HDC dc, std::wstring_view caption) {
  GlossButton(dc, kButtonSize, caption, 15, 5, RGB(0, 0, 0));
}

void DrawMinimiseGlyph(HDC dc) {
  FillSolid(dc, RECT{0, 0, kGlyphSize.cx, kGlyphSize.cy}, RGB(0x70, 0x70, 0x70));
  FillSolid(dc, RECT{1, 1, kGlyphSize.cx - 1, kGlyphSize.cy - 1}, RGB(0x30, 0x30, 0x30));
  FillSolid(dc, RECT{6, 15, 18, 18}, RGB(0xFF, 0xFF, 0xFF));
}

void DrawLoginBackground(HDC dc, Dpi dpi) {
  FillSolid(dc, RECT{0, 0, kLoginSize.cx, kLoginSize.cy}, RGB(0x23, 0x23, 0x23));
  DrawTitleBand(dc, dpi, kLoginSize.cx, 52);
  Caption(dc, L"Morvik智能选股器  用户登陆", RECT{44, 14, 324, 38}, 16, RGB(0x10, 0x10, 0x10),
          DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // The field behind the two boxes and their labels, with its edge.
  FillSolid(dc, RECT{36, 64, 301, 138}, RGB(0x55, 0x55, 0x55));
  FillSolid(dc, RECT{37, 65, 300, 137}, RGB(0x38, 0x38, 0x38));
  // A thin frame around the whole dialog, which has no frame of its own.
  const COLORREF frame = RGB(0x60, 0x60, 0x60);
  FillSolid(dc, RECT{0, 0, kLoginSize.cx, 1}, frame);
  FillSolid(dc, RECT{0, kLoginSize.cy - 1, kLoginSize.cx, kLoginSize.cy}, frame);
  FillSolid(dc, RECT{0, 0, 1, kLoginSize.cy}, frame);
  FillSolid(dc, RECT{kLoginSize.cx - 1, 0, kLoginSize.cx, kLoginSize.cy}, frame);
}

void DrawLoginButton(HDC dc, std::wstring_view caption) {
  GlossButton(dc, kLoginButtonSize, caption, 13, 3, RGB(0x23, 0x23, 0x23));
}

}  // namespace morvik::ui::skin
