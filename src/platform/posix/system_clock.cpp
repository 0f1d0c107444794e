#include "platform/system_clock.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/posix/posix_time.hpp"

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

namespace {

// The path up to its last separator (and any separators just before it);
// "/" for a file in the root folder.
std::string FolderPart(std::string_view path) {
  std::size_t end = path.rfind('/');
  while (end > 0 && path[end - 1] == '/') --end;
  return end == 0 ? "/" : std::string(path.substr(0, end));
}

std::string WithOneSeparator(std::string folder) {
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// The folder of the path the program was started by, when that path names
// this very program: through a link there, it is the link's folder. None
// for a bare name (found through PATH) or an argv[0] that a starter made up.
std::optional<std::string> FolderStartedFrom(std::string_view startedAs) {
  if (startedAs.find('/') == std::string_view::npos) return std::nullopt;
  const std::string path(startedAs);
  if (!IsSameFile(path, "/proc/self/exe")) return std::nullopt;
  // Only the folders on the way are resolved (and a relative start made
  // absolute against the working folder); the last component is kept.
  const std::unique_ptr<char, decltype(&std::free)> folder(::realpath(FolderPart(path).c_str(), nullptr),
                                                           &std::free);
  if (!folder) return std::nullopt;
  return WithOneSeparator(folder.get());
}

std::string FolderOfRunningFile() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
    throw EInOutError(std::string("Cannot find the program's folder: ") + std::strerror(errno));
  }
  path.resize(static_cast<std::size_t>(length));
  if (path.find('/') == std::string::npos) return "./";
  return WithOneSeparator(FolderPart(path));
}

}  // namespace

std::string ExecutableFolder(std::string_view startedAs) {
  if (std::optional<std::string> folder = FolderStartedFrom(startedAs)) return *std::move(folder);
  return FolderOfRunningFile();
}

}  // namespace morvik
