/*
 * Converts between the DateTime record, its text form "YYYY-MM-DD hh:mm[:ss]" and a count of
 * milliseconds from 0001-01-01 00:00, using std::chrono's civil calendar. ParseDateTime reads the
 * fields with ReadNumber and Expect, then checks the whole value with IsValidDateTime.
 * ToMilliseconds and FromMilliseconds convert in both directions through kEpochOffsetDays.
 */
#include "base/datetime.hpp"

#include <chrono>
#include <cstdio>

namespace morvik {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Days from 0001-01-01 to 1970-01-01 on the proleptic Gregorian calendar.
constexpr std::int64_t kEpochOffsetDays = -sys_days{year{1} / January / 1}.time_since_epoch().count();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between minDigits and maxDigits digits at text[pos], advancing pos.
std::optional<int> ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits) {
  int value = 0;
  int count = 0;
  // Stops at maxDigits even if more digits follow. So "20111" read with 4..4 gives 2011 and leaves
  // pos on the fifth digit, which the next Expect then rejects.
  while (pos < text.size() && count < maxDigits && IsDigit(text[pos])) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++count;
  }
  if (count < minDigits) return std::nullopt;
  return value;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string FormatDateTime(const DateTime& v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day, v.hour,
                v.minute, v.second);
  return buffer;
}

// Takes the first ten characters, "YYYY-MM-DD", for years 1 to 9999.
std::string FormatDate(const DateTime& value) { return FormatDateTime(value).substr(0, 10); }

bool IsValidDateTime(const DateTime& v) {
  if (v.year < 1 || v.year > 9999) return false;
  const year_month_day date{year{v.year}, month{static_cast<unsigned>(v.month)},
                            day{static_cast<unsigned>(v.day)}};
  // The month range is tested before date.ok(), and && stops there. ok() rejects days past the
  // month's end, such as 2011-02-29.
  return v.month >= 1 && v.month <= 12 && v.day >= 1 && date.ok() && v.hour >= 0 && v.hour < 24 &&
         v.minute >= 0 && v.minute < 60 && v.second >= 0 && v.second < 60 && v.millisecond >= 0 &&
         v.millisecond < 1000;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  std::size_t pos = 0;
  DateTime v;
  auto yearValue = ReadNumber(text, pos, 4, 4);
  if (!yearValue || !Expect(text, pos, '-')) return std::nullopt;
  auto monthValue = ReadNumber(text, pos, 1, 2);
  if (!monthValue || !Expect(text, pos, '-')) return std::nullopt;
  auto dayValue = ReadNumber(text, pos, 1, 2);
  if (!dayValue || !Expect(text, pos, ' ')) return std::nullopt;
  auto hourValue = ReadNumber(text, pos, 1, 2);
  if (!hourValue || !Expect(text, pos, ':')) return std::nullopt;
  auto minuteValue = ReadNumber(text, pos, 1, 2);
  if (!minuteValue) return std::nullopt;
  int secondValue = 0;
  // Seconds are optional: "2011-01-06 09:05" parses with second 0, but a trailing ':' with no
  // digits fails.
  if (pos < text.size()) {
    if (!Expect(text, pos, ':')) return std::nullopt;
    auto seconds = ReadNumber(text, pos, 1, 2);
    if (!seconds) return std::nullopt;
    secondValue = *seconds;
  }
  // Anything left over, such as a trailing space after the seconds, rejects the whole text.
  if (pos != text.size()) return std::nullopt;
  v.year = *yearValue;
  v.month = *monthValue;
  v.day = *dayValue;
  v.hour = *hourValue;
  v.minute = *minuteValue;
  v.second = secondValue;
  if (!IsValidDateTime(v)) return std::nullopt;
  return v;
}

std::int64_t ToMilliseconds(const DateTime& v) {
  const sys_days date{year{v.year} / month{static_cast<unsigned>(v.month)} /
                      day{static_cast<unsigned>(v.day)}};
  // The chrono count is days since 1970-01-01; adding the offset counts from 0001-01-01 instead,
  // so 0001-01-01 00:00:00 gives 0.
  const std::int64_t days = date.time_since_epoch().count() + kEpochOffsetDays;
  return days * kMillisecondsPerDay + ((v.hour * 60LL + v.minute) * 60LL + v.second) * 1000LL + v.millisecond;
}

DateTime FromMilliseconds(std::int64_t milliseconds) {
  std::int64_t days = milliseconds / kMillisecondsPerDay;
  std::int64_t rest = milliseconds % kMillisecondsPerDay;
  // % truncates toward zero, so a negative remainder is moved into [0, one day) and the day count
  // is taken back by one. For example, -1 gives days -1 and rest 86 399 999, which is 23:59:59.999
  // of the day before 0001-01-01.
  if (rest < 0) {
    rest += kMillisecondsPerDay;
    --days;
  }
  const year_month_day date{sys_days{std::chrono::days{days - kEpochOffsetDays}}};
  DateTime v;
  v.year = static_cast<int>(date.year());
  v.month = static_cast<int>(static_cast<unsigned>(date.month()));
  v.day = static_cast<int>(static_cast<unsigned>(date.day()));
  // For example, 90 061 001 ms gives days 1 and rest 3 661 001, which is 0001-01-02 01:01:01.001.
  v.millisecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  v.second = static_cast<int>(rest % 60);
  rest /= 60;
  v.minute = static_cast<int>(rest % 60);
  v.hour = static_cast<int>(rest / 60);
  return v;
}

int DayOfWeek(const DateTime& v) {
  const sys_days date{year{v.year} / month{static_cast<unsigned>(v.month)} /
                      day{static_cast<unsigned>(v.day)}};
  // c_encoding numbers the days from Sunday 0 through Saturday 6.
  return static_cast<int>(weekday{date}.c_encoding());
}

}  // namespace morvik
