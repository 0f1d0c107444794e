/*
 * Runs both tables straight on text through ProfileValue and ProfileWithValue, with no files. Each
 * write must give the exact after text, and reading the key back from that text must give the
 * value written, so the write and read rules must agree.
 */
#include "platform/private_profile.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "private_profile_cases.hpp"

namespace morvik {
namespace {

using testing::kCaseName;
using testing::ProfileReadCase;
using testing::ProfileWriteCase;

class ProfileReadTest : public ::testing::TestWithParam<ProfileReadCase> {};

TEST_P(ProfileReadTest, ReadsValue) {
  EXPECT_EQ(ProfileValue(GetParam().content, GetParam().section, GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileReadTest, ::testing::ValuesIn(testing::ProfileReadCases()), kCaseName);

class ProfileWriteTest : public ::testing::TestWithParam<ProfileWriteCase> {};

TEST_P(ProfileWriteTest, KeepsEveryOtherLine) {
  const ProfileWriteCase& c = GetParam();
  const std::optional<std::string> after = ProfileWithValue(c.before, c.section, c.key, c.value);
  // An empty optional means the write was refused; asserting stops the case before it is
  // dereferenced.
  ASSERT_TRUE(after);
  EXPECT_EQ(*after, c.after);
  EXPECT_EQ(ProfileValue(*after, c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileWriteTest, ::testing::ValuesIn(testing::ProfileWriteCases()),
                         kCaseName);

}  // namespace
}  // namespace morvik
