// Journal behaviour that rests on POSIX file details: permission bits,
// symbolic links, a file-size limit and /dev/full.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "store/journals.hpp"
#include "unit/store/journal_lines.hpp"

namespace morvik {
namespace {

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

TEST_F(JournalsTest, APurgeRewritesTheJournalALinkLeadsTo) {
  std::filesystem::create_directory(folder.PathOf("kept"));
  folder.Write("kept/journal", PickLine("2011-01-06 10:00:00") + PickLine("2011-01-01 10:00:00"));
  std::filesystem::create_symlink(folder.PathOf("kept/journal"), folder.PathOf(kPicks));

  journals.DeleteInfo(kPicks);

  EXPECT_TRUE(std::filesystem::is_symlink(folder.PathOf(kPicks)));
  EXPECT_EQ(folder.Read("kept/journal"), PickLine("2011-01-06 10:00:00"));
}

// A file size limit makes the rewrite fail part-way, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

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

TEST_F(JournalsTest, FilesThatCannotBeWrittenRaiseInOutError) {
  // A journal that leads to a full device.
  std::filesystem::create_symlink("/dev/full", folder.PathOf(kPicks));
  EXPECT_THROW(journals.writeInfo("600000", "A", "t", "1", kPicks), EInOutError);

  // A folder that is not there.
  journals.SetFolder(folder.PathOf("gone/"));
  EXPECT_THROW(journals.writeDate("2011-01-06", "x", kBulletins), EInOutError);
}
}  // namespace
}  // namespace morvik
