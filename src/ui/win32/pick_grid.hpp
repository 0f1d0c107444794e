// The pick table sgPintList: a string grid whose code column stays in place
// when the table scrolls sideways, every cell painted by its region
// (sgPintListDrawCell). It holds the texts it shows and nothing else.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/win32/wnd.hpp"

namespace morvik::ui {

// Asked for under exactly this name for the name, price and time columns.
inline constexpr const wchar_t* kPickFaceName = L"Courier   New ";

inline constexpr COLORREF kHeadingGround = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kHeadingText = RGB(0x00, 0x00, 0x00);
inline constexpr COLORREF kPickGround = RGB(0xC5, 0x57, 0x52);
inline constexpr COLORREF kPickText = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kFixedText = RGB(0xFF, 0xFF, 0xFF);
inline constexpr COLORREF kCodeGridLine = RGB(0x00, 0x00, 0x00);
inline constexpr COLORREF kPickGridLine = RGB(0xC0, 0xC0, 0xC0);
inline constexpr COLORREF kNoCellGround = RGB(0xFF, 0xFF, 0xFF);

class PickGrid : public Wnd {
 public:
  static constexpr int kColumns = 4;
  using Row = std::array<std::wstring, kColumns>;
  static constexpr std::array<int, kColumns> kWidths{100, 100, 320, 160};
  static constexpr int kHeadingRowHeight = 19;
  static constexpr int kRowHeight = 20;

  // A child of parent in the rectangle given in layout units; the table
  // starts in its design state.
  PickGrid(HWND parent, RECT layoutRect, Dpi dpi);

  // InitPintList: the heading row alone, no fixed row from then on.
  void Reset(const Row& headings);
  // AddPintRow: one row after the last; the view does not move.
  void AppendRow(Row cells);
  void SetDpi(Dpi dpi);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  int FixedRows() const { return fixedRows_; }
  const std::wstring& CellText(int row, int column) const { return rows_.at(row).at(column); }
  int ColWidth(int column) const { return widths_.at(column); }
  int RowHeight(int row) const;
  int TopRow() const { return topRow_; }
  int LeftOffset() const { return leftOffset_; }
  // Paints what the table shows on dc, in layout units, for a client area
  // of the given size.
  void PaintTo(HDC dc, SIZE client);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  void PaintCell(HDC dc, int row, int column, const RECT& cell);
  // The client area in layout units.
  SIZE ClientSize() const;
  int ContentWidth() const;
  // How many rows fit below the fixed ones when the first shown is topRow.
  int RowsThatFit(int topRow) const;
  void UpdateScrollBars();
  void ScrollRowsTo(int topRow);
  void ScrollSidewaysTo(int offset);
  void OnScroll(int bar, WORD request);

  Dpi dpi_;
  Font tableFont_;
  Font pickFont_;
  std::vector<Row> rows_;
  std::array<int, kColumns> widths_{64, 64, 64, 64};
  int fixedRows_ = 1;
  bool designState_ = true;
  int topRow_ = 1;      // the first row shown below the fixed rows
  int leftOffset_ = 0;  // layout pixels the columns after the code column are scrolled by
};

}  // namespace morvik::ui
