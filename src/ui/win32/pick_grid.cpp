/*
 * Draws a table of picks in layout units and scrolls it by whole rows downward and by layout units
 * sideways. Reset puts back only the heading row and leaves the design state; AppendRow adds a
 * row. Both, like every scroll, go through UpdateScrollBars and then repaint. topRow_ and
 * leftOffset_ are the scroll state that PaintTo reads and that ScrollRowsTo and UpdateScrollBars
 * keep in range; rows before fixedRows_ and the code column never move.
 */
#include "ui/win32/pick_grid.hpp"

#include <algorithm>
#include <numeric>

namespace morvik::ui {

namespace {
constexpr int kDesignRows = 5;
constexpr int kDesignRowHeight = 24;
constexpr int kGridLine = 1;
}  // namespace

// Starts with kDesignRows empty rows; the window itself is created in device pixels from the
// scaled layout rectangle.
PickGrid::PickGrid(HWND parent, RECT layoutRect, Dpi dpi) : dpi_(dpi), rows_(kDesignRows) {
  SetDpi(dpi);
  const RECT device{dpi(layoutRect.left), dpi(layoutRect.top), dpi(layoutRect.right), dpi(layoutRect.bottom)};
  Create(Class{L"MorvikPickGrid"}, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_HSCROLL | WS_VSCROLL,
         0, parent, L"", device);
  UpdateScrollBars();
}

void PickGrid::SetDpi(Dpi dpi) {
  dpi_ = dpi;
  tableFont_ = MakeFont(L"宋体", 15);
  pickFont_ = MakeFont(kPickFaceName, 15);
  if (Handle() != nullptr) {
    UpdateScrollBars();
    InvalidateRect(Handle(), nullptr, FALSE);
  }
}

int PickGrid::RowHeight(int row) const {
  // In the design state every row is 24 high; Reset ends that state.
  if (designState_) return kDesignRowHeight;
  return row == 0 ? kHeadingRowHeight : kRowHeight;
}

void PickGrid::Reset(const Row& headings) {
  designState_ = false;
  fixedRows_ = 0;
  rows_.assign(1, headings);
  widths_ = kWidths;
  topRow_ = 0;
  leftOffset_ = 0;
  UpdateScrollBars();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void PickGrid::AppendRow(Row cells) {
  rows_.push_back(std::move(cells));
  UpdateScrollBars();
  InvalidateRect(Handle(), nullptr, FALSE);
}

SIZE PickGrid::ClientSize() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  // Device pixels back to layout units: with the Dpi at twice kDesign, a 400-pixel client is 200
  // units.
  return SIZE{MulDiv(client.right, Dpi::kDesign, dpi_.Value()),
              MulDiv(client.bottom, Dpi::kDesign, dpi_.Value())};
}

int PickGrid::ContentWidth() const {
  // Plus one grid line after each column, as PaintTo draws them.
  return std::accumulate(widths_.begin(), widths_.end(), 0) + kColumns * kGridLine;
}

int PickGrid::RowsThatFit(int topRow) const {
  int height = 0;
  // Fixed rows take their space first, whatever topRow is.
  for (int row = 0; row < fixedRows_; ++row) height += RowHeight(row) + kGridLine;
  int fitting = 0;
  for (int row = topRow; row < RowCount(); ++row) {
    height += RowHeight(row) + kGridLine;
    // Only whole rows count: with 24-high rows, 1-pixel lines and a 100-unit client, rows end at
    // 25, 50, 75 and 100, so four fit.
    if (height > ClientSize().cy) break;
    ++fitting;
  }
  return fitting;
}

void PickGrid::UpdateScrollBars() {
  if (Handle() == nullptr) return;
  // The rows: shown only while they do not all fit.
  const int scrollable = RowCount() - fixedRows_;
  const bool allFit = RowsThatFit(fixedRows_) >= scrollable;
  ShowScrollBar(Handle(), SB_VERT, allFit ? FALSE : TRUE);
  if (allFit) {
    // With every row shown there is nothing to scroll, so the view goes back to the first
    // scrollable row.
    topRow_ = fixedRows_;
  } else {
    // Range and position count only the scrollable rows, so position 0 is the row just after
    // fixedRows_.
    SCROLLINFO rows{sizeof rows,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    scrollable - 1,
                    static_cast<UINT>(std::max(1, RowsThatFit(topRow_))),
                    topRow_ - fixedRows_,
                    0};
    SetScrollInfo(Handle(), SB_VERT, &rows, TRUE);
  }
  // The columns are wider than the table, so the sideways bar is always there.
  const int page = ClientSize().cx;
  // Keeps the offset between 0 and the overhang, which also brings SB_RIGHT's ContentWidth down to
  // the last position.
  leftOffset_ = std::clamp(leftOffset_, 0, std::max(0, ContentWidth() - page));
  // SIF_DISABLENOSCROLL keeps the bar on screen, disabled, when the columns do fit.
  SCROLLINFO columns{sizeof columns,
                     SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                     0,
                     ContentWidth() - 1,
                     static_cast<UINT>(std::max(1, page)),
                     leftOffset_,
                     0};
  SetScrollInfo(Handle(), SB_HORZ, &columns, TRUE);
}

void PickGrid::ScrollRowsTo(int topRow) {
  int lastTop = RowCount() - 1;
  // The highest first row that still fills the view to its bottom.
  while (lastTop > fixedRows_ && RowsThatFit(lastTop - 1) >= RowCount() - (lastTop - 1)) --lastTop;
  // Every top, from a key, the wheel or the thumb, is kept between fixedRows_ and the last top
  // found above.
  topRow_ = std::clamp(topRow, fixedRows_, std::max(fixedRows_, lastTop));
  UpdateScrollBars();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void PickGrid::ScrollSidewaysTo(int offset) {
  leftOffset_ = offset;
  UpdateScrollBars();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void PickGrid::OnScroll(int bar, WORD request) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(Handle(), bar, &info);
  if (bar == SB_VERT) {
    int top = topRow_;
    switch (request) {
      case SB_LINEUP:
        --top;
        break;
      case SB_LINEDOWN:
        ++top;
        break;
      case SB_PAGEUP:
        top -= std::max(1, RowsThatFit(topRow_));
        break;
      case SB_PAGEDOWN:
        top += std::max(1, RowsThatFit(topRow_));
        break;
      case SB_THUMBTRACK:
      case SB_THUMBPOSITION:
        // The thumb counts scrollable rows only, so the fixed rows are added back.
        top = info.nTrackPos + fixedRows_;
        break;
      case SB_TOP:
        top = fixedRows_;
        break;
      case SB_BOTTOM:
        // Beyond the last row; ScrollRowsTo brings it down to the last top.
        top = RowCount();
        break;
      default:
        return;
    }
    ScrollRowsTo(top);
    return;
  }
  int offset = leftOffset_;
  const int page = static_cast<int>(info.nPage);
  switch (request) {
    case SB_LINELEFT:
      // Arrow steps are 20 layout units; page steps are the bar's page, the visible width.
      offset -= 20;
      break;
    case SB_LINERIGHT:
      offset += 20;
      break;
    case SB_PAGELEFT:
      offset -= page;
      break;
    case SB_PAGERIGHT:
      offset += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      offset = info.nTrackPos;
      break;
    case SB_LEFT:
      offset = 0;
      break;
    case SB_RIGHT:
      offset = ContentWidth();
      break;
    default:
      return;
  }
  ScrollSidewaysTo(offset);
}

void PickGrid::PaintCell(HDC dc, int row, int column, const RECT& cell) {
  // Region alone decides, never selection: row 0 is the heading row whether
  // or not it is fixed; the code column has the fixed colour.
  COLORREF ground = GetSysColor(COLOR_3DDKSHADOW);
  COLORREF text = kFixedText;
  HFONT face = tableFont_.Get();
  if (column > 0) {
    ground = row == 0 ? kHeadingGround : kPickGround;
    text = row == 0 ? kHeadingText : kPickText;
    face = pickFont_.Get();
  }
  FillSolid(dc, cell, ground);
  const Selected font(dc, face);
  SetTextColor(dc, text);
  SetBkMode(dc, TRANSPARENT);
  // Clipped to the cell: a wider text is centred and cut at both edges.
  DrawPlainText(dc, rows_[row][column], cell, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void PickGrid::Paint() {
  BufferedPaint paint(Handle(), dpi_);
  PaintTo(paint.Dc(), ClientSize());
}

void PickGrid::PaintTo(HDC dc, SIZE client) {
  // One unit past the client, so any area below or right of the cells shows kNoCellGround.
  FillSolid(dc, RECT{0, 0, client.cx + 1, client.cy + 1}, kNoCellGround);

  const auto paintRow = [&](int row, int top) {
    const int bottom = top + RowHeight(row);
    // The code column first, in place; the other columns slide under it.
    const int codeRight = widths_[0];
    PaintCell(dc, row, 0, RECT{0, top, codeRight, bottom});
    FillSolid(dc, RECT{codeRight, top, codeRight + kGridLine, bottom + kGridLine}, kCodeGridLine);
    FillSolid(dc, RECT{0, bottom, codeRight, bottom + kGridLine}, kCodeGridLine);
    // The clip is saved and restored per row, so it never cuts the next row's code column.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, codeRight + kGridLine, top, client.cx + 1, bottom + kGridLine);
    // Sliding columns start after the code column's line, shifted left by leftOffset_.
    int left = codeRight + kGridLine - leftOffset_;
    for (int column = 1; column < kColumns; ++column) {
      const int right = left + widths_[column];
      PaintCell(dc, row, column, RECT{left, top, right, bottom});
      FillSolid(dc, RECT{right, top, right + kGridLine, bottom + kGridLine}, kPickGridLine);
      FillSolid(dc, RECT{left, bottom, right, bottom + kGridLine}, kPickGridLine);
      left = right + kGridLine;
    }
    RestoreDC(dc, saved);
    return bottom + kGridLine;
  };

  int top = 0;
  for (int row = 0; row < fixedRows_ && row < RowCount(); ++row) top = paintRow(row, top);
  // Scrolling rows from topRow_ until a row would start below the client; the last row drawn may
  // be cut off.
  for (int row = std::max(topRow_, fixedRows_); row < RowCount() && top < client.cy; ++row)
    top = paintRow(row, top);
}

LRESULT PickGrid::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // PaintTo fills the whole client, so erasing first is skipped.
      return 1;
    case WM_SIZE:
      UpdateScrollBars();
      return 0;
    case WM_VSCROLL:
      OnScroll(SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      OnScroll(SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      // One notch of WHEEL_DELTA moves one row, forward rotation toward the top; smaller deltas
      // divide to zero.
      ScrollRowsTo(topRow_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
      return 0;
    case WM_LBUTTONDOWN:
      // Takes the focus on a click so the arrow keys reach it.
      SetFocus(Handle());
      return 0;
    case WM_GETDLGCODE:
      // Keeps the arrow keys from the dialog manager so the grid can scroll with them.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_UP:
          OnScroll(SB_VERT, SB_LINEUP);
          return 0;
        case VK_DOWN:
          OnScroll(SB_VERT, SB_LINEDOWN);
          return 0;
        case VK_PRIOR:
          OnScroll(SB_VERT, SB_PAGEUP);
          return 0;
        case VK_NEXT:
          OnScroll(SB_VERT, SB_PAGEDOWN);
          return 0;
        case VK_HOME:
          OnScroll(SB_VERT, SB_TOP);
          return 0;
        case VK_END:
          OnScroll(SB_VERT, SB_BOTTOM);
          return 0;
        case VK_LEFT:
          OnScroll(SB_HORZ, SB_LINELEFT);
          return 0;
        case VK_RIGHT:
          OnScroll(SB_HORZ, SB_LINERIGHT);
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return Wnd::HandleMessage(message, wParam, lParam);
}

}  // namespace morvik::ui
