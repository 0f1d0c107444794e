// The operating system's side of time, sleep and the program's own folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The folder of the running executable, ending in exactly one separator
// ('/' on POSIX, '\\' on Windows). On POSIX it is the folder of startedAs
// (argv[0]) when that names this program, a link in its last part not
// followed, so a start through a user's link uses the user's folder; Windows
// asks the system and ignores startedAs. Throws EInOutError when the folder
// cannot be told.
std::string ExecutableFolder(std::string_view startedAs);

}  // namespace morvik
