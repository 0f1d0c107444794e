// Conversions between the system's time and calendar fields on POSIX.
#pragma once

#include <time.h>

#include <optional>

#include "base/datetime.hpp"

namespace morvik {

// Calendar fields, with milliseconds, of a system time in the local zone.
DateTime LocalDateTimeOf(const timespec& time);

// The system time of calendar fields taken as UTC; nullopt for fields that
// are no valid date-time.
std::optional<timespec> UtcFieldsToTimespec(const DateTime& utc);

}  // namespace morvik
