/*
 * Portable tests of Journals, which appends pick and bulletin records to named journals in its
 * folder, loads them into a MainWindowContent whose FakeMainView records each call, and purges
 * records that are past keeping. The fixture's clock reads 2011-01-06 08:30 unless a test sets it.
 * Tests either write journal bytes directly and then load or purge them, or append through
 * writeInfo and writeDate and read the file back. Records are '*'-joined fields ending in CRLF;
 * purges judge each line by the time or date it holds.
 */
#include "store/journals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/fakes.hpp"
#include "support/gbk.hpp"
#include "support/journals_fixture.hpp"
#include "unit/store/journal_lines.hpp"

namespace morvik {
namespace {

using testing::FakeMainView;
using testing::Gbk;
using Row = FakeMainView::Row;

// Fields go in exactly as given, trailing blanks and a '*' inside the price included, and an empty
// price still gets its separator.
TEST_F(JournalsTest, AppendsCreateTheFileAndWriteUntrimmedFieldsEndingInCrLf) {
  const std::string name = Gbk("浦发银行  ");
  journals.writeInfo("600000", name, "2011-01-06 09:31:00 ", "10.2*3", kPicks);
  EXPECT_EQ(folder.Read(kPicks), "600000*" + name + "*2011-01-06 09:31:00 *10.2*3\r\n");
  journals.writeInfo("600001", " x", "t", "", kPicks);
  EXPECT_EQ(folder.Read(kPicks), "600000*" + name + "*2011-01-06 09:31:00 *10.2*3\r\n600001* x*t*\r\n");

  journals.writeDate("2011-01-06          ", " half ", kBulletins);
  EXPECT_EQ(folder.Read(kBulletins), "2011-01-06          * half \r\n");
}

TEST_F(JournalsTest, FieldBytesThatWouldEndARecordAreWrittenAsBlanks) {
  // CR, LF and 0x1A each become one blank, so the code 6000 followed by CR LF is written as 6000
  // and two blanks.
  journals.writeInfo("6000\r\n", "AB\x1A       ", "2011-01-06 09:31:00\n", "1\r2", kPicks);
  journals.writeDate("2011-01-06\r\n", "line1\r\nline2\x1A rest", kBulletins);
  EXPECT_EQ(folder.Read(kPicks), "6000  *AB        *2011-01-06 09:31:00 *1 2\r\n");
  EXPECT_EQ(folder.Read(kBulletins), "2011-01-06  *line1  line2  rest\r\n");

  // Each record stays one record, and a later one is not hidden behind it.
  journals.writeInfo("600002", "CD        ", "2011-01-06 09:32:00 ", "3", kPicks);
  // There are two rows both before and after the purge: the blanked bytes neither split the first
  // record nor join it to the second.
  journals.ReadInfo(kPicks);
  EXPECT_EQ(view.rows.size(), 2u);
  journals.DeleteInfo(kPicks);
  journals.ReadInfo(kPicks);
  EXPECT_EQ(view.rows.size(), 2u);
}

TEST_F(JournalsTest, PickLoadCutsFieldsByPositionWithThePriceRunningToTheLineEnd) {
  const std::string longPrice(45, '9');
  folder.Write(kPicks, PickLine("2011-01-06 09:31:00", "600000", "ABCDEFGH  ", longPrice) + "\r\n\r\n  \t" +
                           PickLine("2011-01-06 09:32:00", "600001", "X*Y       ", "7.1") +
                           "600002*short\r\n" + PickLine("2011-01-06 09:33:00") + "\x1A" +
                           PickLine("2011-01-06 09:34:00"));
  view.rows.push_back({"old", "", "", ""});

  journals.ReadInfo(kPicks);

  // One reset drops the old row. Leading blanks and the tab are trimmed before the cut, the '*' in
  // X*Y stays in the name, the short line gives an empty price and time, blank lines give no row,
  // and nothing after 0x1A is loaded.
  EXPECT_EQ(view.resets, 1);
  EXPECT_EQ(view.rows, (std::vector<Row>{
                           {"600000", "ABCDEFGH", longPrice, "2011-01-06 09:31:00"},
                           {"600001", "X*Y", "7.1", "2011-01-06 09:32:00"},
                           {"600002", "short", "", ""},
                           {"600001", "ABCDEFGH", "12.50", "2011-01-06 09:33:00"},
                       }));
}

TEST_F(JournalsTest, PickLoadGoesOnAfterARowThatFails) {
  struct FailingView : FakeMainView {
    void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                    std::string_view time) override {
      // The view refuses this row; the load must skip it and go on.
      if (code == "BAD") throw Exception("row refused");
      FakeMainView::AddPintRow(code, name, price, time);
    }
  } failing;
  MainWindowContent failingContent(failing);
  Journals withFailingView(clock, failingContent);
  withFailingView.SetFolder(folder.Path());
  folder.Write(kPicks, PickLine("t1", "111111") + PickLine("t2", "BAD   ") + PickLine("t3", "333333"));

  withFailingView.ReadInfo(kPicks);

  ASSERT_EQ(failing.rows.size(), 2u);
  EXPECT_EQ(failing.rows[0].code, "111111");
  EXPECT_EQ(failing.rows[1].code, "333333");
}

TEST_F(JournalsTest, BulletinLoadAddsBelowWhatTheBoxShows) {
  content.AddDateInfo("2011-01-05", "shown already");
  folder.Write(kBulletins, "  " + BulletinLine("2011-01-06", "  buy *less  ") + "\r\n" +
                               std::string(20, 'D') + "*" + std::string(210, 'T') + "\r\n");

  journals.ReadDate(kBulletins);

  // The pair already in the box stays on top. Leading blanks and the blank line are dropped, only
  // the first '*' parts the date from the text, and the 210-byte text is cut to 200.
  EXPECT_EQ(view.lines, (std::vector<std::string>{"2011-01-05", "shown already", "2011-01-06 15:30:00",
                                                  "buy *less", std::string(20, 'D'), std::string(200, 'T')}));
}

TEST_F(JournalsTest, MissingJournalsAreNeitherReadNorCreatedExceptByTheAppends) {
  journals.ReadInfo(kPicks);
  journals.DeleteInfo(kPicks);
  journals.ReadDate(kBulletins);
  journals.DeleteDate(kBulletins);
  journals.DeleteInfo("000000StockInfo.txt");

  // A missing pick journal still resets the list once, and neither the loads nor the purges create
  // any file.
  EXPECT_EQ(view.resets, 1);
  EXPECT_TRUE(view.rows.empty());
  EXPECT_TRUE(view.lines.empty());
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST_F(JournalsTest, PickPurgeKeepsTodaysPicksFromOneSecondAfterMidnight) {
  // At 08:30 on 2011-01-06 the purge keeps picks timed from 00:00:01 that day onward, a later day
  // included; midnight itself, the day before, a non-time, a line with no time and blank lines all
  // go.
  clock.now = {2011, 1, 6, 8, 30, 0, 0};
  const std::string kept1 = PickLine("2011-01-06 00:00:01");
  const std::string kept2 = PickLine("2011-01-07 10:00:00");  // a clock behind the server's
  const std::string kept3 = PickLine("2011-01-06 23:59:59", "600003", "A=B       ");
  folder.Write(kPicks, PickLine("2011-01-06 00:00:00") + kept1 + "\r\n" + PickLine("2011-01-05 23:59:59") +
                           kept2 + PickLine("not a time") + "600009*short\r\n" + kept3 +
                           PickLine("2011-01-06 9:5") + "\r\n\r\n");

  journals.DeleteInfo(kPicks);

  // A pick whose name holds "=" is judged by its time like any other; the
  // lenient form of a time ("9:5") is a time.
  EXPECT_EQ(folder.Read(kPicks), kept1 + kept2 + kept3 + PickLine("2011-01-06 9:5"));
}

TEST_F(JournalsTest, PickPurgeRewritesWithCrLfEvenWhenNothingGoes) {
  // Lone LFs and a last line with no line end both come back as CRLF lines.
  folder.Write(kPicks, "600000*A         *2011-01-06 10:00:00 *1\n600001*B         *2011-01-06 11:00:00 *2");
  journals.DeleteInfo(kPicks);
  EXPECT_EQ(folder.Read(kPicks),
            "600000*A         *2011-01-06 10:00:00 *1\r\n600001*B         *2011-01-06 11:00:00 *2\r\n");
}

TEST_F(JournalsTest, TheReservedUsersPickJournalIsEmptiedWhateverItHolds) {
  // The 000000 journal is emptied in either letter case but stays in place.
  for (const std::string_view name : {"000000StockInfo.txt", "000000STOCKINFO.TXT"}) {
    folder.Write(name, PickLine("2011-01-06 10:00:00"));
    journals.DeleteInfo(name);
    EXPECT_TRUE(folder.Has(name));
    EXPECT_EQ(folder.Read(name), "") << name;
  }
  // Only that name: another user's journal keeps today's lines.
  folder.Write("0000000StockInfo.txt", PickLine("2011-01-06 10:00:00"));
  // Seven zeros make another user's journal, purged by time as usual, so today's pick stays.
  journals.DeleteInfo("0000000StockInfo.txt");
  EXPECT_EQ(folder.Read("0000000StockInfo.txt"), PickLine("2011-01-06 10:00:00"));
}

TEST_F(JournalsTest, BulletinPurgeKeepsABulletinUntilThreePmAndOneSecondTheNextDay) {
  struct Case {
    DateTime now;
    bool kept;
  };
  // A bulletin dated 2011-01-05 is kept at 15:00:01 on 2011-01-06 and on earlier days, but dropped
  // at the two later instants tried.
  for (const Case& c : {Case{{2011, 1, 6, 15, 0, 1, 0}, true}, Case{{2011, 1, 6, 15, 0, 1, 1}, false},
                        Case{{2011, 1, 6, 15, 0, 2, 0}, false}, Case{{2011, 1, 5, 9, 0, 0, 0}, true},
                        Case{{2011, 1, 4, 9, 0, 0, 0}, true}}) {
    clock.now = c.now;
    folder.Write(kBulletins, BulletinLine("2011-01-05"));
    journals.DeleteDate(kBulletins);
    EXPECT_EQ(folder.Read(kBulletins), c.kept ? BulletinLine("2011-01-05") : "") << FormatDateTime(c.now);
  }
}

TEST_F(JournalsTest, BulletinPurgeReadsTheLinesOwnDateAndDropsWhatIsNoDate) {
  clock.now = {2011, 1, 6, 9, 0, 0, 0};
  const std::string kept = BulletinLine("2011-01-06", "a=b");
  // At 09:00 on 2011-01-06, an old year, month 13, a line that does not start with a date, the
  // unpadded form 2011-1-6 and the blank line all go; a bulletin whose text holds '=' is kept.
  folder.Write(kBulletins, BulletinLine("1999-12-31") + kept + "\r\n" + BulletinLine("2011-13-01") +
                               "x011-01-06 rest\r\n" + BulletinLine("2011-1-6  "));

  journals.DeleteDate(kBulletins);

  // 1999-12-31 is that date, not 2999-12-31, so it goes.
  EXPECT_EQ(folder.Read(kBulletins), kept);
}

TEST_F(JournalsTest, ATornLastLineNeverSwallowsTheNextPick) {
  // What a crash or an older client left: a pick line cut short, no line end.
  const std::string torn = PickLine("2011-01-06 09:31:00").substr(0, 30);
  // The torn 30-byte line ends inside its time and has no CRLF.
  folder.Write(kPicks, PickLine("2011-01-06 09:30:00", "600000") + torn);

  // The append must start a new line, so the purge drops only the torn line and the new pick loads
  // as its own row.
  journals.writeInfo("600003", "ABCDEFGH  ", "2011-01-06 09:33:00 ", "8.20", kPicks);
  journals.DeleteInfo(kPicks);
  journals.ReadInfo(kPicks);

  EXPECT_EQ(view.rows, (std::vector<Row>{{"600000", "ABCDEFGH", "12.50", "2011-01-06 09:30:00"},
                                         {"600003", "ABCDEFGH", "8.20", "2011-01-06 09:33:00"}}));
}

TEST_F(JournalsTest, NamesThatLeadOutOfTheFolderAreRefused) {
  std::filesystem::create_directory(folder.PathOf("app"));
  journals.SetFolder(folder.PathOf("app/"));
  folder.Write("StockInfo.txt", PickLine("2011-01-01 10:00:00"));
  // Each name leads out of the folder, names a folder, is empty or holds a NUL, and all six calls
  // must refuse it.
  for (const std::string_view name :
       {std::string_view("../StockInfo.txt"), std::string_view("a/b"), std::string_view(".."),
        std::string_view("."), std::string_view(""), std::string_view("x\0y", 3)}) {
    EXPECT_THROW(journals.writeInfo("600000", "A", "t", "1", name), EInOutError);
    EXPECT_THROW(journals.writeDate("d", "t", name), EInOutError);
    EXPECT_THROW(journals.ReadInfo(name), EInOutError);
    EXPECT_THROW(journals.ReadDate(name), EInOutError);
    EXPECT_THROW(journals.DeleteInfo(name), EInOutError);
    EXPECT_THROW(journals.DeleteDate(name), EInOutError);
  }
  // The outside file is untouched, the outer folder holds only app and that file, and app stays
  // empty.
  EXPECT_EQ(folder.Read("StockInfo.txt"), PickLine("2011-01-01 10:00:00"));
  EXPECT_EQ(folder.EntryCount(), 2u);
  EXPECT_EQ(folder.EntryCount("app"), 0u);

  // A backslash is no separator here, and GBK text may hold one as a trail byte.
  const std::string gbkName = Gbk("乗") + "StockInfo.txt";
  ASSERT_NE(gbkName.find('\\'), std::string::npos);
  journals.writeInfo("600000", "A", "t", "1", gbkName);
  EXPECT_TRUE(folder.Has("app/" + gbkName));
}

}  // namespace
}  // namespace morvik
