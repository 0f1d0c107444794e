#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>

#include "support/gbk.hpp"
#include "ui/qt/UnTavrel.hpp"
#include "ui_support.hpp"

namespace morvik::ui {
namespace {

using morvik::testing::Gbk;
using testing::Paint;
using testing::PixelAt;

const QColor kWhite(0xFF, 0xFF, 0xFF);

class PickTableTest : public ::testing::Test {
 protected:
  PickTableTest() : table(*window.sgPintList) { window.show(); }

  // A point of a cell, in the table's own pixels, once the table is laid out.
  QPoint InCell(int row, int column, QPoint offset = {}) {
    QCoreApplication::processEvents();
    const QRect cell = table.visualRect(table.model()->index(row, column));
    return table.viewport()->mapTo(&table, cell.topLeft() + offset);
  }
  QRect CellRect(int row, int column) {
    QCoreApplication::processEvents();
    const QRect cell = table.visualRect(table.model()->index(row, column));
    return QRect(table.viewport()->mapTo(&table, cell.topLeft()), cell.size());
  }
  // Counts pixels of the colour in the rectangle of the image.
  static int Count(const QImage& image, QRect area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) count += QColor(image.pixel(x, y)) == colour;
    return count;
  }
  // Counts pixels of text drawn in the colour: glyph edges are smoothed, so
  // each channel only has to be near the colour's.
  static int CountText(const QImage& image, QRect area, QColor colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor pixel(image.pixel(x, y));
        count += std::abs(pixel.red() - colour.red()) < 48 && std::abs(pixel.green() - colour.green()) < 48 &&
                 std::abs(pixel.blue() - colour.blue()) < 48;
      }
    return count;
  }

  TFrmTavrel window;
  PickTable& table;
};

TEST_F(PickTableTest, DesignStateBeforeTheFirstReset) {
  EXPECT_EQ(table.columnCount(), 4);
  EXPECT_EQ(table.rowCount(), 5);
  EXPECT_EQ(table.FixedRows(), 1);
  EXPECT_EQ(table.FixedCols(), 1);
  for (int column = 0; column < 4; ++column) EXPECT_EQ(table.ColWidth(column), 64);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(table.CellText(row, 1), QString());
}

TEST_F(PickTableTest, ResetLeavesTheHeadingRowAsAnOrdinaryRow) {
  window.InitPintList();
  EXPECT_EQ(table.rowCount(), 1);
  EXPECT_EQ(table.FixedRows(), 0);
  const int widths[] = {100, 100, 320, 160};
  const QString headings[] = {QStringLiteral("股票代码"), QStringLiteral("股票名称"),
                              QStringLiteral("系统选出价位"), QStringLiteral("系统选出时间")};
  for (int column = 0; column < 4; ++column) {
    EXPECT_EQ(table.ColWidth(column), widths[column]);
    EXPECT_EQ(table.CellText(0, column), headings[column]);
  }
  EXPECT_EQ(table.RowHeight(0), 19);
  // The heading cells can be selected like any other; the code column never.
  EXPECT_TRUE(table.item(0, 1)->flags() & Qt::ItemIsSelectable);
  EXPECT_FALSE(table.item(0, 0)->flags() & Qt::ItemIsSelectable);
  EXPECT_FALSE(table.item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(PickTableTest, RowsAreAppendedAsGivenInCallOrder) {
  window.InitPintList();
  window.AddPintRow("600519", Gbk("贵州茅台"), "1685.20", Gbk("2011-01-01 09:35:12"));
  window.AddPintRow("", "", "", "");
  ASSERT_EQ(table.rowCount(), 3);
  EXPECT_EQ(table.CellText(1, 0), QStringLiteral("600519"));
  EXPECT_EQ(table.CellText(1, 1), QStringLiteral("贵州茅台"));
  // Columns: code, name, price, time.
  EXPECT_EQ(table.CellText(1, 2), QStringLiteral("1685.20"));
  EXPECT_EQ(table.CellText(1, 3), QStringLiteral("2011-01-01 09:35:12"));
  EXPECT_EQ(table.RowHeight(1), 20);
  EXPECT_EQ(table.CellText(2, 1), QString());
  window.InitPintList();
  EXPECT_EQ(table.rowCount(), 1);
}

TEST_F(PickTableTest, CellsArePaintedByRegion) {
  window.InitPintList();
  window.AddPintRow("600519", Gbk("贵州茅台"), "1685.20", "2011-01-01 09:35:12");
  const QImage image = Paint(table);
  // The corner of each cell, away from its centred text.
  EXPECT_EQ(PixelAt(image, InCell(0, 2, {2, 2})), kHeadingGround);
  EXPECT_EQ(PixelAt(image, InCell(1, 2, {2, 2})), kPickGround);
  EXPECT_EQ(PixelAt(image, InCell(0, 0, {2, 2})), kFixedGround);
  EXPECT_EQ(PixelAt(image, InCell(1, 0, {2, 2})), kFixedGround);
  // Text colours: black headings, white picks and codes.
  EXPECT_GT(CountText(image, CellRect(0, 2), kHeadingText), 5);
  EXPECT_GT(CountText(image, CellRect(1, 2), kPickText), 5);
  EXPECT_GT(CountText(image, CellRect(1, 0), kFixedText), 5);
  // Grid: black after the code column, silver between the others.
  const QRect code = CellRect(1, 0);
  EXPECT_EQ(PixelAt(image, {code.right() + 1, code.center().y()}), kCodeGridLine);
  EXPECT_EQ(PixelAt(image, {code.center().x(), code.bottom() + 1}), kCodeGridLine);
  const QRect name = CellRect(1, 1);
  EXPECT_EQ(PixelAt(image, {name.right() + 1, name.top() + 2}), kPickGridLine);
  EXPECT_EQ(PixelAt(image, {name.left() + 2, name.bottom() + 1}), kPickGridLine);
  // White where no cell is.
  EXPECT_EQ(PixelAt(image, InCell(1, 2, {2, 60})), kWhite);
  // Cells are 100 and 20 pixels: their colour fills exactly that.
  // (x near the left edge, away from the centred text; the lines around
  // the cell are included and are not its colour.)
  EXPECT_EQ(Count(image, QRect(name.left() - 1, name.top() + 1, 102, 1), kPickGround), 100);
  EXPECT_EQ(Count(image, QRect(name.left() + 1, name.top() - 1, 1, 22), kPickGround), 20);
}

TEST_F(PickTableTest, SelectionDoesNotChangeTheColours) {
  window.InitPintList();
  window.AddPintRow("600519", "x", "1.00", "t");
  table.setCurrentCell(1, 2);
  table.item(1, 2)->setSelected(true);
  table.item(0, 1)->setSelected(true);
  const QImage image = Paint(table);
  EXPECT_EQ(PixelAt(image, InCell(1, 2, {2, 2})), kPickGround);
  EXPECT_EQ(PixelAt(image, InCell(0, 1, {2, 2})), kHeadingGround);
}

TEST_F(PickTableTest, TheHeadingRowKeepsItsColoursInTheDesignState) {
  const QImage image = Paint(table);
  EXPECT_EQ(PixelAt(image, InCell(0, 1, {2, 2})), kHeadingGround);
  EXPECT_EQ(PixelAt(image, InCell(1, 1, {2, 2})), kPickGround);
  EXPECT_EQ(PixelAt(image, InCell(3, 0, {2, 2})), kFixedGround);
}

TEST_F(PickTableTest, TooWideTextIsCentredAndCutAtBothEdges) {
  window.InitPintList();
  window.AddPintRow("600519", "WWWWWWWWWWWWWWWWWWWWWWWWWWWW", "1.00", "t");
  window.AddPintRow("", "", "", "");
  const QImage image = Paint(table);
  const QRect name = CellRect(1, 1);
  // Text reaches both edges of its cell (cut, not shortened with "...")...
  EXPECT_GT(CountText(image, QRect(name.left(), name.top(), 3, name.height()), kPickText), 0);
  EXPECT_GT(CountText(image, QRect(name.right() - 2, name.top(), 3, name.height()), kPickText), 0);
  // ...and never spills into the next cell or onto a second line.
  const QRect price = CellRect(1, 2);
  EXPECT_EQ(CountText(image, QRect(price.left(), price.top(), 40, price.height()), kPickText), 0);
  EXPECT_EQ(CountText(image, CellRect(2, 1), kPickText), 0);
}

TEST_F(PickTableTest, AHugeFieldIsDrawnOnOneCentredLine) {
  window.InitPintList();
  window.AddPintRow("600519", "x", std::string(10'000'000, '9'), "t");  // a 10 MB price from the journal
  const QImage image = Paint(table);
  const QRect price = CellRect(1, 2);
  // The rows of the cell where anything but the background shows, as bands
  // of adjacent rows.
  std::vector<std::pair<int, int>> bands;
  for (int y = price.top(); y <= price.bottom(); ++y) {
    if (Count(image, QRect(price.left(), y, price.width(), 1), kPickGround) == price.width()) continue;
    if (bands.empty() || bands.back().second != y - 1) bands.emplace_back(y, y);
    bands.back().second = y;
  }
  ASSERT_EQ(bands.size(), 1u) << "text on " << bands.size() << " baselines";
  EXPECT_NEAR((bands[0].first + bands[0].second) / 2.0, price.center().y(), 3.0);
  // The line runs across the whole cell, cut at both edges.
  const int height = bands[0].second - bands[0].first + 1;
  EXPECT_GT(CountText(image, QRect(price.left(), bands[0].first, 3, height), kPickText), 0);
  EXPECT_GT(CountText(image, QRect(price.right() - 2, bands[0].first, 3, height), kPickText), 0);
}

TEST_F(PickTableTest, SidewaysTheCodeColumnStaysAndTheRestScrolls) {
  window.InitPintList();
  window.AddPintRow("600519", "x", "1.00", "t");
  EXPECT_EQ(table.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCoreApplication::processEvents();
  QScrollBar& sideways = *table.horizontalScrollBar();
  ASSERT_GT(sideways.maximum(), 0);  // 684 pixels of columns in 670
  const QPoint nameBefore = InCell(1, 1);
  sideways.setValue(sideways.maximum());
  EXPECT_LT(InCell(1, 1).x(), nameBefore.x());
  const QImage image = Paint(table);
  // The code column is still painted at the left edge, over the rest.
  EXPECT_EQ(PixelAt(image, {3, InCell(1, 1, {0, 2}).y()}), kFixedGround);
  EXPECT_EQ(PixelAt(image, {101, InCell(1, 1, {0, 2}).y()}), kCodeGridLine);
}

TEST_F(PickTableTest, NewRowsBelowTheViewDoNotMoveItAndTheHeadingScrollsAway) {
  window.InitPintList();
  for (int pick = 0; pick < 12; ++pick) window.AddPintRow(std::to_string(600000 + pick), "n", "1", "t");
  QCoreApplication::processEvents();
  QScrollBar& down = *table.verticalScrollBar();
  EXPECT_EQ(down.value(), 0);
  ASSERT_GT(down.maximum(), 0);
  window.AddPintRow("600099", "n", "1", "t");
  QCoreApplication::processEvents();
  EXPECT_EQ(down.value(), 0);
  down.setValue(3);
  EXPECT_EQ(table.rowAt(0), 3);
  // The code column scrolls down with the table.
  EXPECT_EQ(table.CodeColumn().rowAt(0), 3);
  EXPECT_EQ(table.CodeColumn().verticalScrollBar()->value(), 3);
}

TEST_F(PickTableTest, CellsCannotBeEdited) {
  window.InitPintList();
  window.AddPintRow("600519", "x", "1.00", "t");
  EXPECT_EQ(table.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(table.item(1, 2)->flags() & Qt::ItemIsEditable);
}

}  // namespace
}  // namespace morvik::ui
