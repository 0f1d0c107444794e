#include "link/clock_sync.hpp"

#include <cstdint>
#include <memory>
#include <string>

#include "base/text.hpp"
#include "link/connect.hpp"

namespace morvik {

namespace {

constexpr std::int64_t kHourMs = 3'600'000;

// Only the full form "2011-01-01 23:59:59" counts as a date-time text here.
std::optional<DateTime> ParseFullForm(std::string_view text) {
  const auto value = ParseDateTime(text);
  if (!value || FormatDateTime(*value) != text) return std::nullopt;
  return value;
}

// The server's own time, to the second when its text is whole, else to the
// minute when blanks in front pushed the seconds out of the field.
std::optional<DateTime> ServerTime(std::string_view serverText) {
  if (auto whole = ParseFullForm(serverText)) return whole;
  if (serverText.size() < 16) return std::nullopt;
  return ParseFullForm(std::string(Field(serverText, 1, 16)) + ":00");
}

std::int64_t Distance(std::int64_t a, std::int64_t b) { return a > b ? a - b : b - a; }

// __DATE__ reads "Dec 12 2026", the day padded with a blank.
constexpr DateTime ParseCompilerDate(std::string_view text) {
  constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const auto digit = [&](std::size_t at) { return text[at] == ' ' ? 0 : text[at] - '0'; };
  DateTime date;
  date.month = static_cast<int>(kMonths.find(text.substr(0, 3)) / 3 + 1);
  date.day = digit(4) * 10 + digit(5);
  date.year = digit(7) * 1000 + digit(8) * 100 + digit(9) * 10 + digit(10);
  return date;
}

constexpr DateTime kBuildDate = ParseCompilerDate(__DATE__);
static_assert(kBuildDate.month >= 1 && kBuildDate.month <= 12 && kBuildDate.day >= 1 &&
                  kBuildDate.day <= 31 && kBuildDate.year >= 1,
              "the compiler's date is not in the form \"Dec 12 2026\"");

}  // namespace

DateTime BuildDate() { return kBuildDate; }

std::optional<DateTime> ClockSettingFor(std::string_view serverText, const DateTime& localNow,
                                        const DateTime& earliest) {
  // The server's date and hour, the local minutes and seconds.
  std::int64_t serverZoneTime = 0;
  if (const auto server = ServerTime(serverText)) {
    // Under the server's own hour, local minutes just past an hour boundary
    // when the server is just before it (or the other way round) set the
    // clock nearly an hour off. Of the server's hour and its two neighbours,
    // the one that lands nearest the server's time is the right one.
    const std::int64_t serverMs = ToMilliseconds(*server);
    DateTime joined = *server;
    joined.minute = localNow.minute;
    joined.second = localNow.second;
    joined.millisecond = 0;
    serverZoneTime = ToMilliseconds(joined);
    for (const std::int64_t neighbour : {serverZoneTime - kHourMs, serverZoneTime + kHourMs}) {
      if (Distance(neighbour, serverMs) < Distance(serverZoneTime, serverMs)) serverZoneTime = neighbour;
    }
  } else {
    // Without usable minutes the server's hour is all there is to go by.
    if (serverText.size() < 13) return std::nullopt;
    const auto joined = ParseFullForm(std::string(Field(serverText, 1, 13)) +
                                      std::string(FieldToEnd(FormatDateTime(localNow), 14)));
    if (!joined) return std::nullopt;
    serverZoneTime = ToMilliseconds(*joined);
  }
  if (serverZoneTime < ToMilliseconds(earliest) || serverZoneTime > ToMilliseconds(kLatestServerTime)) {
    return std::nullopt;
  }
  const DateTime utc = FromMilliseconds(serverZoneTime - kServerUtcOffsetHours * kHourMs);
  if (!IsValidDateTime(utc)) return std::nullopt;
  return utc;
}

void SynchroniseClock(const TUseInfo& use, ClientSocket& socket, Clock& clock, MessageBoxes& messages,
                      const DateTime& earliest) {
  const std::unique_ptr<Connection> connection = OpenOrTellUnreachable(socket, messages);
  if (!connection) return;
  // The connection closes when this ends, on every path.
  const std::string reply = connection->Exchange(RequestText(kTimeCode, use), kClockWaitMs);
  if (!HasCode(reply, kTimeCode)) return;
  try {
    const auto utc = ClockSettingFor(Trim(Field(reply, 5, 20)), clock.LocalNow(), earliest);
    // Whether the system took the new time is not looked at.
    if (utc) clock.SetSystemTimeUtc(*utc);
  } catch (const std::exception&) {
    // The clock is a convenience: whatever goes wrong here leaves it alone.
  }
}

}  // namespace morvik
