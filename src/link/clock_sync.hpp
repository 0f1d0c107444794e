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

// The 7304 exchange, then the system clock set in UTC from the server's date
// and hour with the local minutes and seconds. A server that cannot be
// reached gets a message; a foreign reply or a server text that gives no
// date-time changes nothing, silently. Transport errors propagate.
void SynchroniseClock(const TUseInfo& use, ClientSocket& socket, Clock& clock, MessageBoxes& messages);

// The UTC time the clock is set to for the server's trimmed text and the
// local time, or nullopt when the text gives no date-time.
std::optional<DateTime> ClockSettingFor(std::string_view serverText, const DateTime& localNow);

}  // namespace morvik
