#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/posix/posix_time.hpp"
#include "platform/system_clock.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

TEST(SystemClock, UtcFieldsBecomeSystemTime) {
  const auto time = UtcFieldsToTimespec({2011, 1, 1, 4, 10, 5, 250});
  ASSERT_TRUE(time);
  EXPECT_EQ(time->tv_sec, 1293855005);
  EXPECT_EQ(time->tv_nsec, 250000000);
  EXPECT_FALSE(UtcFieldsToTimespec({2011, 2, 30, 0, 0, 0, 0}));
  EXPECT_FALSE(UtcFieldsToTimespec({2011, 1, 1, 24, 0, 0, 0}));
}

class LocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    ::setenv("TZ", "CST-8", 1);  // UTC+8 without any zone files
    ::tzset();
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(LocalZone, SystemTimeBecomesLocalFieldsWithMilliseconds) {
  const timespec time{1293855005, 987654321};
  EXPECT_EQ(LocalDateTimeOf(time), (DateTime{2011, 1, 1, 12, 10, 5, 987}));
}

// The test program stands in for the client: a link named morvik to it in a
// folder of its own is what the launcher prepares for each user.
class ExecutableFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::symlink(RunningFile().c_str(), userFolder_.PathOf("morvik").c_str()), 0);
  }

  static std::filesystem::path RunningFile() { return std::filesystem::canonical("/proc/self/exe"); }
  static std::string RunningFilesFolder() { return RunningFile().parent_path().string() + "/"; }
  std::string UserFolder() const { return std::filesystem::canonical(userFolder_.Path()).string() + "/"; }

  testing::TempFolder userFolder_;
};

TEST_F(ExecutableFolderTest, StartThroughALinkIsTheLinksFolder) {
  EXPECT_EQ(ExecutableFolder(userFolder_.PathOf("morvik")), UserFolder());
  EXPECT_EQ(ExecutableFolder(userFolder_.Path() + "//morvik"), UserFolder());

  const std::filesystem::path workingFolder = std::filesystem::current_path();
  std::filesystem::current_path(userFolder_.Path());
  const std::string startedRelative = ExecutableFolder("./morvik");
  std::filesystem::current_path(workingFolder);
  EXPECT_EQ(startedRelative, UserFolder());
}

TEST_F(ExecutableFolderTest, EveryOtherStartIsTheRunningFilesFolder) {
  userFolder_.Write("other", "not this program");
  const std::string startedAs[] = {
      RunningFile().string(),                // the real file itself
      RunningFile().filename().string(),     // a bare name, found through PATH
      "",                                    // no name at all
      userFolder_.PathOf("other"),           // a name some starter made up ...
      userFolder_.PathOf("missing/morvik"),  // ... or one that is not there
      userFolder_.Path(),                    // a folder
  };
  for (const std::string& start : startedAs) {
    EXPECT_EQ(ExecutableFolder(start), RunningFilesFolder()) << "started as '" << start << "'";
  }
}

}  // namespace
}  // namespace morvik
