/*
 * Covers Trim and the one-based Field cutters. Trim strips bytes of value 32 or below from both
 * ends only. The cutters pick fixed positions out of a reply string.
 */
#include "base/text.hpp"

#include <gtest/gtest.h>

namespace morvik {
namespace {

TEST(Trim, RemovesBlanksAndControlBytesAtBothEndsOnly) {
  EXPECT_EQ(Trim("  \t\r\n abc d \x01\x1F "), "abc d");
  // The explicit length keeps the embedded zero bytes, which Trim treats as blanks.
  EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
  // GBK lead and trail bytes are above 32 and stay.
  EXPECT_EQ(Trim(" \xD3\xC3 "), "\xD3\xC3");
}

TEST(Field, CutsByOneBasedPositionAndShortensAtTheEnd) {
  const std::string reply = "73020600001ABC";
  EXPECT_EQ(Field(reply, 1, 4), "7302");
  EXPECT_EQ(Field(reply, 5, 1), "0");
  // Position 12 with length 10 runs past the 14-byte string, so only the last three bytes come
  // back. Position 0 lies outside the one-based range and yields empty.
  EXPECT_EQ(Field(reply, 12, 10), "ABC");
  EXPECT_EQ(Field(reply, 15, 3), "");
  EXPECT_EQ(Field(reply, 0, 3), "");
  EXPECT_EQ(FieldToEnd(reply, 12), "ABC");
  EXPECT_EQ(FieldToEnd(reply, 15), "");
}

}  // namespace
}  // namespace morvik
