// The operating system's side of time, sleep and the program's own folder.
#pragma once

#include <time.h>

#include <optional>
#include <string>

#include "ports/ports.hpp"

namespace morvik {

class SystemClock : public Clock {
 public:
  DateTime LocalNow() const override;
  // Asks the system to set its clock; a refusal (no right to do so, a time
  // the system does not take) is ignored.
  void SetSystemTimeUtc(const DateTime& utc) override;
};

class ThreadSleeper : public Sleeper {
 public:
  void Sleep(int milliseconds) override;
};

// Calendar fields, with milliseconds, of a system time in the local zone.
DateTime LocalDateTimeOf(const timespec& time);

// The system time of calendar fields taken as UTC; nullopt for fields that
// are no valid date-time.
std::optional<timespec> UtcFieldsToTimespec(const DateTime& utc);

// The folder of the running executable, ending in exactly one '/'.
// Throws EInOutError when the system does not tell it.
std::string ExecutableFolder();

}  // namespace morvik
