#include "ui/qt/gbk.hpp"

#include <gtest/gtest.h>

#include "support/gbk.hpp"
#include "ui_support.hpp"

namespace morvik::ui {
namespace {

using morvik::testing::Gbk;

TEST(Gbk, RoundTripsChineseAndAscii) {
  const std::string bytes = Gbk("Morvik智能选股器 600519");
  EXPECT_EQ(FromGbk(bytes), QStringLiteral("Morvik智能选股器 600519"));
  EXPECT_EQ(ToGbk(QStringLiteral("Morvik智能选股器 600519")), bytes);
}

TEST(Gbk, CharacterOutsideGbkBecomesOneQuestionMark) {
  // An emoji is two UTF-16 units and has no GBK form.
  EXPECT_EQ(ToGbk(QStringLiteral("a\U0001F600b")), "a?b");
}

TEST(Gbk, BrokenBytesStillShow) {
  // A lead byte at the very end, and a byte that starts no GBK character:
  // shown as replacement characters, never dropped or crashing.
  EXPECT_EQ(FromGbk("ab\xD1"), QStringLiteral("ab\uFFFD"));
  EXPECT_FALSE(FromGbk("\xFF\xFF").isEmpty());
  EXPECT_EQ(FromGbk(std::string_view("a\0b", 3)), QString::fromUtf16(u"a\0b", 3));
}

}  // namespace
}  // namespace morvik::ui
