/*
 * Tests MainWindowContent, which hands pick rows and bulletin lines to a MainView after trimming
 * each field, and keeps the bulletin box's text itself; FakeMainView records what the view is
 * given.
 */
#include "store/main_window_content.hpp"

#include <gtest/gtest.h>

#include "support/fakes.hpp"
#include "support/gbk.hpp"

namespace morvik {
namespace {

using testing::FakeMainView;
using testing::Gbk;
using Row = FakeMainView::Row;

TEST(MainWindowContent, TheViewIsGivenEachPickFieldTrimmedOfBlanksAndControlBytes) {
  FakeMainView view;
  MainWindowContent content(view);
  const std::string name = Gbk("浦发 银行");

  content.InitPintList();
  // Blanks, tabs, CR, LF and the bytes 0x01 and 0x1F are trimmed from both ends; the blank inside
  // the name stays.
  content.AddPintRow(" 600000\t", "\r\n" + name + "  ",
                     "\x01"
                     "10.25\x1F",
                     "2011-01-06 09:31:00 ");
  // A field of only blanks, or only a NUL, trims to empty, but 0x7F is kept.
  content.AddPintRow("   ", "", "\x7F", std::string(1, '\0'));

  EXPECT_EQ(view.rows,
            (std::vector<Row>{{"600000", name, "10.25", "2011-01-06 09:31:00"}, {"", "", "\x7F", ""}}));
  EXPECT_EQ(view.events, (std::vector<std::string>{"InitPintList", "AddPintRow", "AddPintRow"}));
}

TEST(MainWindowContent, TheBulletinBoxIsKeptAsTheLinesTheViewWasGiven) {
  FakeMainView view;
  MainWindowContent content(view);
  EXPECT_EQ(content.DateInfoText(), "");

  content.AddDateInfo(" 2011-01-01          ", Gbk("  三成仓位\t"));
  content.AddDateInfo("2011-01-02", "\r\n");
  EXPECT_EQ(view.lines, (std::vector<std::string>{"2011-01-01", Gbk("三成仓位"), "2011-01-02", ""}));
  // DateInfoText ends every line, the empty one too, with CRLF.
  EXPECT_EQ(content.DateInfoText(), Gbk("2011-01-01\r\n三成仓位\r\n2011-01-02\r\n\r\n"));

  content.ClearDateInfo();
  EXPECT_TRUE(view.lines.empty());
  EXPECT_EQ(content.DateInfoText(), "");
  content.AddDateInfo("2011-01-03", "x");
  EXPECT_EQ(content.DateInfoText(), "2011-01-03\r\nx\r\n");
}

TEST(MainWindowContent, ALineTheViewRefusesIsNotKept) {
  struct RefusingView : FakeMainView {
    void AddDateInfo(std::string_view, std::string_view) override { throw Exception("out of memory"); }
  } view;
  MainWindowContent content(view);
  // The view throws, so the line is not added to the kept text.
  EXPECT_THROW(content.AddDateInfo("2011-01-01", "x"), Exception);
  EXPECT_EQ(content.DateInfoText(), "");
}

}  // namespace
}  // namespace morvik
