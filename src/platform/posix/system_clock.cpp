#include "platform/system_clock.hpp"

#include "platform/posix/posix_time.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace morvik {

DateTime LocalDateTimeOf(const timespec& time) {
  tm fields{};
  const time_t seconds = time.tv_sec;
  localtime_r(&seconds, &fields);
  return DateTime{fields.tm_year + 1900,
                  fields.tm_mon + 1,
                  fields.tm_mday,
                  fields.tm_hour,
                  fields.tm_min,
                  fields.tm_sec,
                  static_cast<int>(time.tv_nsec / 1000000)};
}

DateTime SystemClock::LocalNow() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return LocalDateTimeOf(now);
}

std::optional<timespec> UtcFieldsToTimespec(const DateTime& utc) {
  if (!IsValidDateTime(utc) || utc.millisecond < 0 || utc.millisecond > 999) return std::nullopt;
  tm fields{};
  fields.tm_year = utc.year - 1900;
  fields.tm_mon = utc.month - 1;
  fields.tm_mday = utc.day;
  fields.tm_hour = utc.hour;
  fields.tm_min = utc.minute;
  fields.tm_sec = utc.second;
  timespec result{};
  result.tv_sec = timegm(&fields);
  result.tv_nsec = static_cast<long>(utc.millisecond) * 1000000L;
  return result;
}

void SystemClock::SetSystemTimeUtc(const DateTime& utc) {
  if (const std::optional<timespec> time = UtcFieldsToTimespec(utc)) {
    clock_settime(CLOCK_REALTIME, &*time);
  }
}

void ThreadSleeper::Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string ExecutableFolder(std::string_view /*startedAs*/) {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    throw EInOutError(std::string("Cannot find the program's folder: ") + std::strerror(errno));
  }
  path.resize(static_cast<std::size_t>(length));
  std::size_t end = path.rfind('/');
  if (end == std::string::npos) return "./";
  while (end > 0 && path[end - 1] == '/') --end;
  return path.substr(0, end) + "/";
}

}  // namespace morvik
