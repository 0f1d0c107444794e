/*
 * Pins down the date-time text and arithmetic helpers. Formatting pads every field with zeros and
 * drops the milliseconds. The parser is strict about layout but takes one-digit fields and a
 * missing seconds part. Millisecond conversion counts from 0001-01-01 00:00:00, and weekdays are
 * numbered from Sunday. Each test calls the free functions directly, so no test depends on
 * another.
 */
#include "base/datetime.hpp"

#include <gtest/gtest.h>

namespace morvik {
namespace {

TEST(DateTimeText, FormatsWithLeadingZeros) {
  // The 678 milliseconds never reach the text, and FormatDate ignores every time field.
  EXPECT_EQ(FormatDateTime({2011, 1, 2, 3, 4, 5, 678}), "2011-01-02 03:04:05");
  EXPECT_EQ(FormatDate({2011, 1, 2, 3, 4, 5, 0}), "2011-01-02");
}

TEST(DateTimeText, ParsesTheFormAndLenientDigits) {
  EXPECT_EQ(ParseDateTime("2011-01-01 23:59:59"), (DateTime{2011, 1, 1, 23, 59, 59, 0}));
  EXPECT_EQ(ParseDateTime("2011-1-5 7:05:09"), (DateTime{2011, 1, 5, 7, 5, 9, 0}));
  EXPECT_EQ(ParseDateTime("2011-01-01 23:59"), (DateTime{2011, 1, 1, 23, 59, 0, 0}));
  EXPECT_EQ(ParseDateTime("2012-02-29 00:00:00"), (DateTime{2012, 2, 29, 0, 0, 0, 0}));
}

TEST(DateTimeText, RejectsWhatIsNoDateTime) {
  for (const char* text :
       {"", "2011-01-01", "2011-01-01 ", " 2011-01-01 00:00:00", "2011-01-01 00:00:00 ",
        "2011-13-01 00:00:00", "2011-02-29 00:00:00", "2011-01-32 00:00:00", "2011-01-01 24:00:00",
        "2011-01-01 00:60:00", "2011-01-01 00:00:60", "0000-01-01 00:00:00", "11-01-01 00:00:00",
        "2011/01/01 00:00:00", "2011-01-01T00:00:00", "2011-01-01 00:00:00x", "abcd-ef-gh ij:kl:mn",
        "2011-001-01 00:00:00"}) {
    // Streaming the text names the case that failed; otherwise the loop would only report this
    // line.
    EXPECT_FALSE(ParseDateTime(text)) << text;
  }
}

TEST(DateTimeArithmetic, RoundTripsAndCrossesYears) {
  const DateTime newYear{2011, 1, 1, 5, 47, 13, 0};
  const auto eightHours = 8LL * 3600 * 1000;
  // 05:47:13 minus eight hours is 2:12:47 before midnight, so the result moves back a day and
  // across the year to 21:47:13 on 2010-12-31.
  EXPECT_EQ(FromMilliseconds(ToMilliseconds(newYear) - eightHours), (DateTime{2010, 12, 31, 21, 47, 13, 0}));
  for (const DateTime v : {DateTime{1, 1, 1, 0, 0, 0, 0}, DateTime{9999, 12, 31, 23, 59, 59, 999},
                           DateTime{2024, 2, 29, 12, 30, 15, 250}}) {
    EXPECT_EQ(FromMilliseconds(ToMilliseconds(v)), v);
  }
  // Midnight of 0001-01-01 is the zero point, which is also the low end of the round trips above.
  EXPECT_EQ(ToMilliseconds({1, 1, 1, 0, 0, 0, 0}), 0);
}

TEST(DateTimeArithmetic, DayOfWeekCountsFromSunday) {
  EXPECT_EQ(DayOfWeek({2011, 1, 1, 0, 0, 0, 0}), 6);  // a Saturday
  // Zero is Sunday, the start of the count.
  EXPECT_EQ(DayOfWeek({2026, 12, 13, 0, 0, 0, 0}), 0);
}

}  // namespace
}  // namespace morvik
