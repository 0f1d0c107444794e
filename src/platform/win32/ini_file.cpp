#include "platform/ini_file.hpp"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/win32/read_only.hpp"
#include "platform/win32/windows_text.hpp"

namespace morvik {

// The system's own private-profile functions read and write the file: their
// behaviour is what the format means on Windows (quotes, blanks, UTF-16
// files, line ends), and the values pass through as the bytes they are.

namespace {

constexpr DWORD kValueBufferSize = 2048;  // values of at most 2047 bytes

// The path in the system's ANSI code page, for the ...A functions. A path
// whose folder that code page cannot spell (Chinese on a Western Windows)
// goes through the folder's short name, which is plain ASCII.
std::optional<std::string> AnsiPathOf(const std::string& path) {
  const std::wstring wide = win32::WideFromGbk(path);
  std::string ansi;
  if (win32::NarrowFromWide(CP_ACP, wide, ansi)) return ansi;

  const std::size_t separator = wide.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return std::nullopt;
  const std::wstring folder = wide.substr(0, separator);
  std::wstring shortFolder(MAX_PATH, L'\0');
  const DWORD length =
      ::GetShortPathNameW(folder.c_str(), shortFolder.data(), static_cast<DWORD>(shortFolder.size()));
  if (length == 0 || length >= shortFolder.size()) return std::nullopt;
  shortFolder.resize(length);
  if (!win32::NarrowFromWide(CP_ACP, shortFolder + wide.substr(separator), ansi)) return std::nullopt;
  return ansi;
}

// Names that cannot be held by one line of the file, or that would read
// back as something else.
bool StorableNames(std::string_view section, std::string_view key) {
  auto hasLineBreak = [](std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key)) return false;
  return section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key) const {
  const std::optional<std::string> ansiPath = AnsiPathOf(path_);
  if (!ansiPath) return {};
  const std::string sectionName(section);
  const std::string keyName(key);
  std::string value(kValueBufferSize, '\0');
  const DWORD length = ::GetPrivateProfileStringA(sectionName.c_str(), keyName.c_str(), "", value.data(),
                                                  kValueBufferSize, ansiPath->c_str());
  value.resize(std::min<DWORD>(length, kValueBufferSize - 1));
  return value;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const EIniFileException failure("Unable to write to " + path_);
  if (!StorableNames(section, key)) throw failure;
  // A value ends at its first line break: the rest could not be read back
  // as part of it and would turn into lines of their own.
  value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));

  const std::optional<std::string> ansiPath = AnsiPathOf(path_);
  if (!ansiPath || win32::IsReadOnlyFile(win32::WideFromGbk(path_))) throw failure;
  const std::string sectionName(section);
  const std::string keyName(key);
  const std::string valueText(value);
  if (!::WritePrivateProfileStringA(sectionName.c_str(), keyName.c_str(), valueText.c_str(),
                                    ansiPath->c_str())) {
    throw failure;
  }
}

}  // namespace morvik
