// The date-time text of the client: "2011-01-01 23:59:59" (four-digit year,
// two-digit month, day, 24-hour, minute and second), whatever the locale.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvik {

struct DateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  auto operator<=>(const DateTime&) const = default;
};

// "YYYY-MM-DD HH:MM:SS"; milliseconds are not shown.
std::string FormatDateTime(const DateTime& value);

// The first 10 characters of FormatDateTime: "YYYY-MM-DD".
std::string FormatDate(const DateTime& value);

// Reads a date-time text. Texts in the form parse; a month, day, hour, minute
// or second of one digit is taken too, and so is a text without seconds. No
// blanks around it, no trailing bytes, and only real calendar dates (years
// 1 to 9999). Anything else gives nullopt.
std::optional<DateTime> ParseDateTime(std::string_view text);

// Whole milliseconds since 0001-01-01 00:00:00 on the same calendar, with no
// time zone: for ordering, adding and subtracting calendar times.
std::int64_t ToMilliseconds(const DateTime& value);
DateTime FromMilliseconds(std::int64_t milliseconds);

// 0 = Sunday ... 6 = Saturday.
int DayOfWeek(const DateTime& value);

bool IsValidDateTime(const DateTime& value);

}  // namespace morvik
