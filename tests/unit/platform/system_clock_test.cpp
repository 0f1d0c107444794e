/*
 * Checks the POSIX time helpers and ExecutableFolder. UTC fields become a timespec, or nothing
 * when they name no real time; a timespec becomes local fields under a fixed UTC+8 zone; and the
 * folder of this program ends in exactly one slash.
 */
#include "platform/system_clock.hpp"
#include "platform/posix/posix_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace morvik {
namespace {

TEST(SystemClock, UtcFieldsBecomeSystemTime) {
  const auto time = UtcFieldsToTimespec({2011, 1, 1, 4, 10, 5, 250});
  ASSERT_TRUE(time);
  // 4:10:05 past midnight is 15005 s, added to the 1293840000 s of that midnight; 250 ms gives
  // 250000000 ns.
  EXPECT_EQ(time->tv_sec, 1293855005);
  EXPECT_EQ(time->tv_nsec, 250000000);
  EXPECT_FALSE(UtcFieldsToTimespec({2011, 2, 30, 0, 0, 0, 0}));
  EXPECT_FALSE(UtcFieldsToTimespec({2011, 1, 1, 24, 0, 0, 0}));
}

class LocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    // The caller's TZ is saved so TearDown can put it back, or remove it if there was none.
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
  // The same second is 12:10:05 at UTC+8, and 987654321 ns is cut to 987 ms, not rounded.
  EXPECT_EQ(LocalDateTimeOf(time), (DateTime{2011, 1, 1, 12, 10, 5, 987}));
}

TEST(ExecutableFolder, IsTheFolderOfThisProgramWithOneSlash) {
  // With no start name the folder comes from the running file itself.
  const std::string folder = ExecutableFolder("");
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_NE(folder.substr(folder.size() - 2), "//");
  EXPECT_EQ(std::filesystem::path(folder).parent_path(),
            std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace morvik
