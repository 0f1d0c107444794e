/*
 * Implements the clock, sleeper and program-folder ports with Win32 calls. Local time is read
 * field by field into a DateTime, and a checked UTC DateTime is written back to the system clock.
 * The executable's full path is asked of the system, cut to its folder and returned as GBK text.
 */
#include "platform/system_clock.hpp"

#include <windows.h>

#include <string>

#include "base/errors.hpp"
#include "platform/win32/windows_text.hpp"

namespace morvik {

DateTime SystemClock::LocalNow() const {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return DateTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

void SystemClock::SetSystemTimeUtc(const DateTime& utc) {
  // An invalid date, or milliseconds outside 0 to 999, leaves the clock as it is and raises
  // nothing.
  if (!IsValidDateTime(utc) || utc.millisecond < 0 || utc.millisecond > 999) return;
  SYSTEMTIME fields{};
  fields.wYear = static_cast<WORD>(utc.year);
  fields.wMonth = static_cast<WORD>(utc.month);
  fields.wDay = static_cast<WORD>(utc.day);
  fields.wHour = static_cast<WORD>(utc.hour);
  fields.wMinute = static_cast<WORD>(utc.minute);
  fields.wSecond = static_cast<WORD>(utc.second);
  fields.wMilliseconds = static_cast<WORD>(utc.millisecond);
  // Without the right to set the clock the system refuses; that is no error.
  ::SetSystemTime(&fields);
}

void ThreadSleeper::Sleep(int milliseconds) {
  // Zero or negative waits return at once rather than being cast to a huge DWORD.
  if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
}

std::string ExecutableFolder(std::string_view /*startedAs*/) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      throw EInOutError("Cannot find the program's folder: " +
                        win32::SystemErrorDescription(::GetLastError()));
    }
    // A length equal to the buffer size, such as 260 of 260 characters, means the path was cut
    // short, so only a shorter length counts as whole.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: ask again with room for it
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  // Without a separator the folder is empty, and the result is a lone backslash.
  path.resize(separator == std::wstring::npos ? 0 : separator);
  std::string folder;
  if (!win32::GbkFromWide(path, folder)) {
    throw EInOutError("Cannot use the program's folder: its name has characters outside GBK");
  }
  return folder + "\\";
}

}  // namespace morvik
