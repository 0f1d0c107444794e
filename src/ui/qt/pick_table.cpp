#include "ui/qt/pick_table.hpp"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>

#include "ui/qt/widgets.hpp"

namespace morvik::ui {

namespace {

// The middle of a text far wider than its cell, still wider than the cell.
// Centred and cut at both edges it shows what the whole text would show
// there; the whole text of a huge field (a 10 MB price) would overflow the
// text layout, which then breaks it onto a second baseline, and lay out
// millions of glyphs at every repaint. No glyph is narrower than a pixel,
// so a slice of a character per pixel, and one more at each end, covers the
// cell.
QString MiddleThatCoversTheCell(const QString& text, int cellWidth) {
  const qsizetype keep = static_cast<qsizetype>(cellWidth) + 2;
  if (text.size() <= keep) return text;
  qsizetype first = (text.size() - keep) / 2;
  // Never half a character outside the basic plane.
  if (text[first].isLowSurrogate()) ++first;
  qsizetype count = keep;
  if (text[first + count - 1].isHighSurrogate()) --count;
  return text.mid(first, count);
}

}  // namespace

PickCellPainter::PickCellPainter(QObject* parent, QFont tableFont)
    : QStyledItemDelegate(parent), tableFont_(std::move(tableFont)), pickFont_(tableFont_) {
  pickFont_.setFamily(kPickFaceName);
}

void PickCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  QColor ground = kFixedGround;
  QColor text = kFixedText;
  const QFont* face = &tableFont_;
  if (index.column() > 0) {
    // Row 0 is the heading row whether or not it is fixed.
    ground = index.row() == 0 ? kHeadingGround : kPickGround;
    text = index.row() == 0 ? kHeadingText : kPickText;
    face = &pickFont_;
  }
  painter->save();
  painter->setClipRect(option.rect);
  painter->fillRect(option.rect, ground);
  painter->setFont(*face);
  painter->setPen(text);
  // No eliding: a text wider than the cell is centred and cut at both edges.
  painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine,
                    MiddleThatCoversTheCell(index.data(Qt::DisplayRole).toString(), option.rect.width()));
  painter->restore();
}

namespace {

// The application's style with the grid line colour of one view.
class GridLineStyle : public QProxyStyle {
 public:
  explicit GridLineStyle(QColor colour)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), colour_(colour) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_Table_GridLineColor) return static_cast<int>(colour_.rgba());
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }

 private:
  QColor colour_;
};

void SetGridLineColour(QTableView& view, QColor colour) {
  auto* style = new GridLineStyle(colour);
  style->setParent(&view);
  view.setStyle(style);
  QPalette colours = view.palette();
  colours.setColor(QPalette::Base, Qt::white);  // where no cell is
  view.setPalette(colours);
}

void SetUpAsGrid(QTableView& view) {
  view.horizontalHeader()->hide();
  view.verticalHeader()->hide();
  view.horizontalHeader()->setMinimumSectionSize(1);
  view.verticalHeader()->setMinimumSectionSize(1);
  view.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.setShowGrid(true);
  view.setGridStyle(Qt::SolidLine);
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setSelectionMode(QAbstractItemView::SingleSelection);
  view.setSelectionBehavior(QAbstractItemView::SelectItems);
  view.setWordWrap(false);
  view.setTextElideMode(Qt::ElideNone);
  view.setCornerButtonEnabled(false);
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

}  // namespace

PickTable::PickTable(QWidget* parent) : QTableWidget(parent) {
  setFont(WindowFont());
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  SetUpAsGrid(*this);
  SetGridLineColour(*this, kPickGridLine);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::black);  // the flat border
  setPalette(colours);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  painter_ = new PickCellPainter(this, font());
  setItemDelegate(painter_);

  // The frozen code column: a second view of the same cells laid over the
  // first column, scrolling up and down with the table but never sideways.
  codeColumn_ = new QTableView(this);
  SetUpAsGrid(*codeColumn_);
  SetGridLineColour(*codeColumn_, kCodeGridLine);
  codeColumn_->setFont(font());
  codeColumn_->setModel(model());
  codeColumn_->setSelectionModel(selectionModel());
  codeColumn_->setItemDelegate(painter_);
  codeColumn_->setFocusPolicy(Qt::NoFocus);
  codeColumn_->setFrameStyle(QFrame::NoFrame);
  codeColumn_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  codeColumn_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->stackUnder(codeColumn_);
  connect(codeColumn_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, codeColumn_->verticalScrollBar(),
          &QAbstractSlider::setValue);
  connect(verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int row, int, int size) { codeColumn_->setRowHeight(row, size); });
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (column == 0) {
      codeColumn_->setColumnWidth(0, size);
      PlaceCodeColumn();
    }
  });
  connect(model(), &QAbstractItemModel::columnsInserted, this, [this] {
    for (int column = 1; column < columnCount(); ++column) codeColumn_->setColumnHidden(column, true);
  });

  // The design state, until the first reset: 4 columns of 64, 5 empty rows
  // of the default height, the first row and column fixed.
  setColumnCount(4);
  verticalHeader()->setDefaultSectionSize(24 + 1);
  setRowCount(5);
  static constexpr int kDesignWidths[4] = {64, 64, 64, 64};
  SetWidths(kDesignWidths);
  for (int row = 0; row < 5; ++row) FillRow(row, {});
  codeColumn_->show();
  PlaceCodeColumn();
}

void PickTable::SetWidths(const int (&widths)[4]) {
  // A section holds the cell and the grid line after it.
  for (int column = 0; column < 4; ++column) setColumnWidth(column, widths[column] + 1);
}

void PickTable::FillRow(int row, const QStringList& cells) {
  for (int column = 0; column < columnCount(); ++column) {
    auto* item = new QTableWidgetItem(column < cells.size() ? cells[column] : QString());
    // Fixed cells are never selected; the rest can be selected, not edited.
    const bool fixed = column < FixedCols() || row < fixedRows_;
    item->setFlags(fixed ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, column, item);
  }
  codeColumn_->setRowHeight(row, rowHeight(row));
}

void PickTable::Reset(const QStringList& headings) {
  clearSelection();
  setRowCount(1);
  fixedRows_ = 0;
  SetWidths(kWidths);
  // The default first: changing it resizes the rows that have it.
  verticalHeader()->setDefaultSectionSize(kRowHeight + 1);
  setRowHeight(0, kHeadingRowHeight + 1);
  FillRow(0, headings);
  PlaceCodeColumn();
}

void PickTable::AppendRow(const QStringList& cells) {
  const int row = rowCount();
  setRowCount(row + 1);
  setRowHeight(row, kRowHeight + 1);
  FillRow(row, cells);
}

QString PickTable::CellText(int row, int column) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell != nullptr ? cell->text() : QString();
}

void PickTable::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  PlaceCodeColumn();
}

void PickTable::updateGeometries() {
  QTableWidget::updateGeometries();
  PlaceCodeColumn();
}

void PickTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // The code column is always in view; scrolling to it would only push the
  // other columns under it.
  if (index.column() > 0) QTableWidget::scrollTo(index, hint);
}

void PickTable::PlaceCodeColumn() {
  if (codeColumn_ == nullptr) return;
  codeColumn_->setGeometry(frameWidth(), frameWidth(), columnWidth(0), viewport()->height());
}

}  // namespace morvik::ui
