// Setting the computer's clock from the server's time, once per run.
#pragma once

#include <optional>
#include <string_view>

#include "base/datetime.hpp"
#include "link/session.hpp"
#include "ports/ports.hpp"

namespace morvik {

// The server states its time at UTC+8.
inline constexpr int kServerUtcOffsetHours = 8;

// The day this program was built, taken from the compiler. No server time
// before it is believed, as system managers keep the clock from going back
// past the build of their own program.
DateTime BuildDate();

// The last server time believed: a date beyond it is a server fault, and a
// clock set to it would make every journal line look stale at the next start.
inline constexpr DateTime kLatestServerTime{2099, 12, 31, 23, 59, 59, 0};

// The 7304 exchange, then the system clock set in UTC from the server's date
// and hour with the local minutes and seconds. A server that cannot be
// reached gets a message; a foreign reply, a server text that gives no
// date-time, or one before `earliest` or after kLatestServerTime changes
// nothing, silently. Transport errors propagate.
void SynchroniseClock(const TUseInfo& use, ClientSocket& socket, Clock& clock, MessageBoxes& messages,
                      const DateTime& earliest = BuildDate());

// The UTC time the clock is set to for the server's trimmed text and the
// local time, or nullopt when the text gives no date-time or one outside
// `earliest` .. kLatestServerTime (in the server's zone).
std::optional<DateTime> ClockSettingFor(std::string_view serverText, const DateTime& localNow,
                                        const DateTime& earliest = BuildDate());

}  // namespace morvik
