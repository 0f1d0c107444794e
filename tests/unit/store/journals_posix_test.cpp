// Journal behaviour that rests on POSIX file details: permission bits,
// symbolic links, other users, a file-size limit and /dev/full.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "store/journals.hpp"
#include "store/main_window_content.hpp"
#include "support/fakes.hpp"
#include "support/restricted_process.hpp"
#include "unit/store/journal_lines.hpp"

namespace morvik {
namespace {

using testing::FakeMainView;
using testing::FileSizeLimit;
using testing::Outcome;
using testing::ReadOnlyFolder;
using testing::RunAsOrdinaryUser;
using Row = FakeMainView::Row;

// The fixture's clock reads 2011-01-06 08:30, so the purge drops the 2011-01-01 pick; the
// rewritten journal must keep mode 0640 and be the folder's only entry.
TEST_F(JournalsTest, PurgeKeepsTheFilesModeAndLeavesNoTemporaryFile) {
  folder.Write(kPicks, PickLine("2011-01-06 10:00:00") + PickLine("2011-01-01 10:00:00"));
  ASSERT_EQ(::chmod(folder.PathOf(kPicks).c_str(), 0640), 0);

  journals.DeleteInfo(kPicks);

  struct stat info;
  ASSERT_EQ(::stat(folder.PathOf(kPicks).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(folder.Read(kPicks), PickLine("2011-01-06 10:00:00"));
  EXPECT_EQ(folder.EntryCount(), 1u);
}

// The purge writes through the link: the link stays a link, and the file it points to loses the
// old pick.
TEST_F(JournalsTest, APurgeRewritesTheJournalALinkLeadsTo) {
  std::filesystem::create_directory(folder.PathOf("kept"));
  folder.Write("kept/journal", PickLine("2011-01-06 10:00:00") + PickLine("2011-01-01 10:00:00"));
  std::filesystem::create_symlink(folder.PathOf("kept/journal"), folder.PathOf(kPicks));

  journals.DeleteInfo(kPicks);

  EXPECT_TRUE(std::filesystem::is_symlink(folder.PathOf(kPicks)));
  EXPECT_EQ(folder.Read("kept/journal"), PickLine("2011-01-06 10:00:00"));
}

TEST_F(JournalsTest, APurgeThatCannotWriteLeavesTheOldJournalWhole) {
  std::string picks;
  for (int i = 0; i < 100; ++i) picks += PickLine("2011-01-06 10:00:00");
  std::string bulletins;
  for (int i = 0; i < 100; ++i) bulletins += BulletinLine("2011-01-06");
  folder.Write(kPicks, picks + PickLine("2011-01-01 10:00:00"));
  folder.Write(kBulletins, bulletins + BulletinLine("2011-01-01"));
  {
    FileSizeLimit limit(1000);
    EXPECT_THROW(journals.DeleteInfo(kPicks), EInOutError);
    EXPECT_THROW(journals.DeleteDate(kBulletins), EInOutError);
  }
  EXPECT_EQ(folder.Read(kPicks), picks + PickLine("2011-01-01 10:00:00"));
  EXPECT_EQ(folder.Read(kBulletins), bulletins + BulletinLine("2011-01-01"));
  EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST_F(JournalsTest, APickOrBulletinThatDoesNotFitLeavesNothingBehindAndTheNextOneSurvivesThePurge) {
  const std::string firstPick = PickLine("2011-01-06 09:31:00", "600001");
  const std::string firstBulletin = BulletinLine("2011-01-06", "first");
  folder.Write(kPicks, firstPick);
  folder.Write(kBulletins, firstBulletin);
  {
    // The disk fills up in the middle of the next records.
    FileSizeLimit limit(firstPick.size() + 30);
    // The limit is 76 bytes, the 46-byte first pick plus 30, so the next 46-byte pick and the
    // 123-byte bulletin both stop partway; each failed append must leave its journal as it was.
    EXPECT_THROW(journals.writeInfo("600002", "ABCDEFGH  ", "2011-01-06 09:32:00 ", "7.10", kPicks),
                 EInOutError);
    EXPECT_THROW(journals.writeDate("2011-01-06          ", std::string(100, 'x'), kBulletins), EInOutError);
  }
  EXPECT_EQ(folder.Read(kPicks), firstPick);
  EXPECT_EQ(folder.Read(kBulletins), firstBulletin);

  // Space again: the next records are whole lines, kept at the next start.
  journals.writeInfo("600003", "ABCDEFGH  ", "2011-01-06 09:33:00 ", "8.20", kPicks);
  // The limit's scope has ended, so these appends succeed; purging and then loading each journal
  // shows what a later start would see.
  journals.writeDate("2011-01-06 15:31:00 ", "third", kBulletins);
  journals.DeleteInfo(kPicks);
  journals.ReadInfo(kPicks);
  journals.DeleteDate(kBulletins);
  journals.ReadDate(kBulletins);

  // Only the first and third picks and bulletins load: nothing of the failed second records
  // remains.
  EXPECT_EQ(view.rows, (std::vector<Row>{{"600001", "ABCDEFGH", "12.50", "2011-01-06 09:31:00"},
                                         {"600003", "ABCDEFGH", "8.20", "2011-01-06 09:33:00"}}));
  EXPECT_EQ(view.lines,
            (std::vector<std::string>{"2011-01-06 15:30:00", "first", "2011-01-06 15:31:00", "third"}));
}

// Run through RunAsOrdinaryUser, the purge must finish, leave only today's pick, and add no entry
// to the folder.
TEST_F(JournalsTest, APurgeInAFolderThatTakesNoNewFileRewritesTheJournalInPlace) {
  const std::string today = PickLine("2011-01-06 10:00:00");
  const ReadOnlyFolder app(folder, kPicks, today + PickLine("2011-01-01 10:00:00"));
  journals.SetFolder(app.Path());

  EXPECT_EQ(RunAsOrdinaryUser([&] { journals.DeleteInfo(kPicks); }), Outcome::kDone);

  EXPECT_EQ(folder.Read("app/" + std::string(kPicks)), today);
  EXPECT_EQ(folder.EntryCount("app"), 1u);
}

// With mode 0444, both the append and the purge throw, and the bytes stay as stored.
TEST_F(JournalsTest, AReadOnlyJournalIsNeitherAppendedToNorPurged) {
  const std::string stored = PickLine("2011-01-06 10:00:00") + PickLine("2011-01-01 10:00:00");
  folder.Write(kPicks, stored);
  ASSERT_EQ(::chmod(folder.PathOf(kPicks).c_str(), 0444), 0);

  EXPECT_THROW(journals.writeInfo("600000", "A", "t", "1", kPicks), EInOutError);
  EXPECT_THROW(journals.DeleteInfo(kPicks), EInOutError);

  EXPECT_EQ(folder.Read(kPicks), stored);
}

TEST_F(JournalsTest, FilesThatCannotBeWrittenRaiseInOutError) {
  // A journal that leads to a full device.
  std::filesystem::create_symlink("/dev/full", folder.PathOf(kPicks));
  // A write to /dev/full fails for want of space, and the append must report it.
  EXPECT_THROW(journals.writeInfo("600000", "A", "t", "1", kPicks), EInOutError);

  // A folder that is not there.
  journals.SetFolder(folder.PathOf("gone/"));
  // The append does not create the missing folder; it throws instead.
  EXPECT_THROW(journals.writeDate("2011-01-06", "x", kBulletins), EInOutError);
}

}  // namespace
}  // namespace morvik
