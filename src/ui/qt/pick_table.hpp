// The pick table sgPintList: a string grid whose code column stays in place
// when the table scrolls sideways, painted by region (sgPintListDrawCell).
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>

namespace morvik::ui {

// Asked for under exactly this name for the name, price and time columns.
inline const QString kPickFaceName = QStringLiteral("Courier   New ");

inline const QColor kHeadingGround{0xFF, 0xFF, 0xFF};
inline const QColor kHeadingText{0x00, 0x00, 0x00};
inline const QColor kPickGround{0xC5, 0x57, 0x52};
inline const QColor kPickText{0xFF, 0xFF, 0xFF};
// The fixed colour: the desktop's 3-D dark shadow.
inline const QColor kFixedGround{0x40, 0x40, 0x40};
inline const QColor kFixedText{0xFF, 0xFF, 0xFF};
inline const QColor kCodeGridLine{0x00, 0x00, 0x00};
inline const QColor kPickGridLine{0xC0, 0xC0, 0xC0};

// sgPintListDrawCell: background, text colour and face by the cell's row
// and column alone (never by selection); the text once, on one line,
// centred and cut at the cell's edges.
class PickCellPainter : public QStyledItemDelegate {
 public:
  PickCellPainter(QObject* parent, QFont tableFont);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  const QFont& PickFont() const { return pickFont_; }

 private:
  QFont tableFont_;
  QFont pickFont_;
};

class PickTable : public QTableWidget {
 public:
  static constexpr int kWidths[4] = {100, 100, 320, 160};
  static constexpr int kHeadingRowHeight = 19;
  static constexpr int kRowHeight = 20;

  explicit PickTable(QWidget* parent);

  // InitPintList: the heading row alone, no fixed row from then on.
  void Reset(const QStringList& headings);
  // AddPintRow: one row after the last; the view does not move.
  void AppendRow(const QStringList& cells);

  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return 1; }
  // Column width and row height as a string grid counts them: without the
  // grid line that follows.
  int ColWidth(int column) const { return columnWidth(column) - 1; }
  int RowHeight(int row) const { return rowHeight(row) - 1; }
  QString CellText(int row, int column) const;
  QTableView& CodeColumn() { return *codeColumn_; }
  const PickCellPainter& CellPainter() const { return *painter_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint) override;
  void updateGeometries() override;

 private:
  void SetWidths(const int (&widths)[4]);
  void FillRow(int row, const QStringList& cells);
  void PlaceCodeColumn();

  PickCellPainter* painter_ = nullptr;
  QTableView* codeColumn_ = nullptr;
  int fixedRows_ = 1;
};

}  // namespace morvik::ui
