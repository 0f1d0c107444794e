#include "platform/ini_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

namespace morvik {

namespace {

constexpr std::size_t kMaxValueLength = 2047;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// One line of the file: its text without the line end, and the line end as
// it was ("\r\n", "\n", or nothing for a last line without one).
struct Line {
  std::string_view text;
  std::string_view ending;
};

std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const std::size_t newline = content.find('\n');
    if (newline == std::string_view::npos) {
      // A CR that ends the file is a line end whose LF never got written.
      std::string_view text = content;
      std::string_view ending;
      if (text.back() == '\r') {
        ending = text.substr(text.size() - 1);
        text.remove_suffix(1);
      }
      lines.push_back({text, ending});
      break;
    }
    std::size_t textEnd = newline;
    if (textEnd > 0 && content[textEnd - 1] == '\r') --textEnd;
    lines.push_back({content.substr(0, textEnd), content.substr(textEnd, newline + 1 - textEnd)});
    content.remove_prefix(newline + 1);
  }
  return lines;
}

// The name of a "[name]" line, blanks inside the brackets dropped.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(line.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

// Where a section and a key sit in the file: the line of the section's
// heading, the line holding the key, and the last non-blank line of the
// section (where a new key goes after).
struct Location {
  std::optional<std::size_t> section;
  std::optional<std::size_t> key;
  std::size_t lastContent = 0;
};

Location Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Location found;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionName(lines[i].text)) {
      if (inSection) break;  // the first section of that name is the one used
      if (SameName(*name, section)) {
        inSection = true;
        found.section = i;
        found.lastContent = i;
      }
      continue;
    }
    if (!inSection) continue;
    if (!TrimBlanks(lines[i].text).empty()) found.lastContent = i;
    if (auto parsed = ParseKeyLine(lines[i].text); parsed && SameName(parsed->key, key)) {
      found.key = i;
      return found;
    }
  }
  return found;
}

// The whole file; nullopt when it does not exist. Other failures to read
// are reported through errorNumber.
std::optional<std::string> ReadWholeFile(const std::string& path, int& errorNumber) {
  errorNumber = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    errorNumber = errno;
    return std::nullopt;
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      errorNumber = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return content;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Names that cannot be held by one line of the file, or that would read
// back as something else.
bool StorableNames(std::string_view section, std::string_view key) {
  auto hasLineBreak = [](std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  if (section.empty() || key.empty()) return false;
  if (hasLineBreak(section) || hasLineBreak(key)) return false;
  if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) return false;
  if (TrimBlanks(section) != section || TrimBlanks(key) != key) return false;
  return key.front() != ';' && key.front() != '[';
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key) const {
  int errorNumber = 0;
  const std::optional<std::string> content = ReadWholeFile(path_, errorNumber);
  if (!content) return {};
  const std::vector<Line> lines = SplitLines(*content);
  const Location found = Find(lines, section, key);
  if (!found.key) return {};
  const std::string_view value = ParseKeyLine(lines[*found.key].text)->value;
  return std::string(value.substr(0, kMaxValueLength));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const EIniFileException failure("Unable to write to " + path_);
  if (!StorableNames(section, key)) throw failure;
  // A value ends at its first line break: the rest could not be read back
  // as part of it and would turn into lines of their own.
  value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));

  int errorNumber = 0;
  const std::optional<std::string> old = ReadWholeFile(path_, errorNumber);
  if (!old && errorNumber != ENOENT) throw failure;  // never replace a file we could not read
  const std::string content = old.value_or(std::string());

  const std::vector<Line> lines = SplitLines(content);
  const Location found = Find(lines, section, key);
  std::string updated;
  updated.reserve(content.size() + section.size() + key.size() + value.size() + 8);
  auto appendLine = [&](const Line& line) {
    updated.append(line.text);
    updated.append(line.ending);
  };
  auto newKeyLine = [&] { return std::string(key) + "=" + std::string(value) + "\r\n"; };
  // What a last line needs before a new line can follow it.
  auto completion = [](const Line& line) -> std::string_view {
    if (line.ending.empty()) return "\r\n";
    if (line.ending == "\r") return "\n";
    return {};
  };

  if (found.key) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i != *found.key) {
        appendLine(lines[i]);
        continue;
      }
      const std::string_view text = lines[i].text;
      updated.append(text.substr(0, text.find('=') + 1));
      updated.append(value);
      updated.append(lines[i].ending);
    }
  } else if (found.section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      appendLine(lines[i]);
      if (i == found.lastContent) {
        updated.append(completion(lines[i]));
        updated.append(newKeyLine());
      }
    }
  } else {
    updated = content;
    if (!lines.empty()) updated.append(completion(lines.back()));
    updated.append("[").append(section).append("]\r\n").append(newKeyLine());
  }

  struct stat oldStat {};
  const bool existed = old && ::stat(path_.c_str(), &oldStat) == 0;
  // A settings file reached through a link is replaced where it really is,
  // so the link stays a link.
  std::string target = path_;
  if (existed) {
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }

  std::string temp = FolderOf(target) + "/.ini-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw failure;
  bool ok = WriteAll(fd, updated);
  if (ok) {
    if (existed) {
      ok = ::fchmod(fd, oldStat.st_mode & 07777) == 0;
      // Keeping the owner only matters when we may change it; a refusal is fine.
      if (ok && (oldStat.st_uid != ::geteuid() || oldStat.st_gid != ::getegid())) {
        [[maybe_unused]] const int ignored = ::fchown(fd, oldStat.st_uid, oldStat.st_gid);
      }
    } else {
      ok = ::fchmod(fd, 0600) == 0;
    }
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    throw failure;
  }
  // The rename itself is made durable by syncing the folder; a folder that
  // cannot be opened for that still holds the new file.
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace morvik
