#include "store/journals.hpp"

#include <cstdint>
#include <exception>
#include <optional>

#include "base/datetime.hpp"
#include "base/errors.hpp"
#include "base/text.hpp"
#include "platform/file_io.hpp"

namespace morvik {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndOfFile = '\x1A';  // Ctrl-Z: the loads read no further
constexpr std::string_view kReservedPickJournal = "000000stockinfo.txt";
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// A byte that would end a record (or, for the loads, the whole file) is
// stored as a blank, so a field from the server can never split a line.
void AppendField(std::string& line, std::string_view field) {
  for (const char c : field) line += (c == '\r' || c == '\n' || c == kEndOfFile) ? ' ' : c;
}

// The lines the loads see: everything after a Ctrl-Z is ignored, and before
// each line every blank or control byte is passed over, so empty lines and
// leading blanks do not count.
template <typename Visit>
void ForEachLoadedLine(std::string_view content, Visit visit) {
  content = content.substr(0, content.find(kEndOfFile));
  std::size_t pos = 0;
  for (;;) {
    while (pos < content.size() && IsBlankOrControl(content[pos])) ++pos;
    if (pos == content.size()) return;
    std::size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = content.size();
    visit(content.substr(pos, end - pos));
    pos = end;
  }
}

// The lines the purges see: the whole file, cut at CR LF, a lone CR or a lone
// LF; an empty line in the middle is a line, a final line end adds none.
template <typename Visit>
void ForEachStoredLine(std::string_view content, Visit visit) {
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = content.size();
    visit(content.substr(pos, end - pos));
    pos = end;
    if (pos < content.size() && content[pos] == '\r') ++pos;
    if (pos < content.size() && content[pos] == '\n') ++pos;
  }
}

// Rewrites the journal with the lines that keep() accepts, in their order.
template <typename Keep>
void Purge(const std::string& path, Keep keep) {
  const std::optional<std::string> content = ReadWholeFile(path);
  if (!content) return;
  std::string kept;
  kept.reserve(content->size() + kLineEnd.size());
  ForEachStoredLine(*content, [&](std::string_view line) {
    if (!keep(line)) return;
    kept += line;
    kept += kLineEnd;
  });
  ReplaceFileAtomically(path, kept);
}

bool IsReservedPickJournal(std::string_view fileName) {
  if (fileName.size() != kReservedPickJournal.size()) return false;
  for (std::size_t i = 0; i < fileName.size(); ++i) {
    char c = fileName[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kReservedPickJournal[i]) return false;
  }
  return true;
}

// A file name that stays inside the application folder. A bad name is
// refused rather than repaired: a repaired name could be another user's
// journal, and nothing outside the folder is ever touched. A backslash is an
// ordinary byte here (and the trail byte of some GBK characters).
bool IsPlainFileName(std::string_view fileName) {
  if (fileName.empty() || fileName == "." || fileName == "..") return false;
  return fileName.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

Journals::Journals(const Clock& clock, MainWindowContent& content) : clock_(clock), content_(content) {}

void Journals::SetFolder(std::string applicationFolder) { folder_ = std::move(applicationFolder); }

std::string Journals::PathOf(std::string_view fileName) const {
  if (!IsPlainFileName(fileName)) {
    throw EInOutError("Invalid journal file name '" + std::string(fileName) + "'");
  }
  return folder_ + std::string(fileName);
}

void Journals::writeInfo(std::string_view code, std::string_view name, std::string_view time,
                         std::string_view price, std::string_view fileName) {
  const std::string path = PathOf(fileName);
  std::string line;
  line.reserve(code.size() + name.size() + time.size() + price.size() + 5);
  AppendField(line, code);
  line += '*';
  AppendField(line, name);
  line += '*';
  AppendField(line, time);
  line += '*';
  AppendField(line, price);
  line += kLineEnd;
  AppendToFile(path, line);
}

void Journals::writeDate(std::string_view date, std::string_view text, std::string_view fileName) {
  const std::string path = PathOf(fileName);
  std::string line;
  line.reserve(date.size() + text.size() + 3);
  AppendField(line, date);
  line += '*';
  AppendField(line, text);
  line += kLineEnd;
  AppendToFile(path, line);
}

void Journals::ReadInfo(std::string_view fileName) {
  content_.InitPintList();
  const std::string path = PathOf(fileName);
  if (!FileExists(path)) return;
  const std::optional<std::string> content = ReadWholeFile(path);
  if (!content) return;
  ForEachLoadedLine(*content, [&](std::string_view line) {
    try {
      content_.AddPintRow(Field(line, 1, 6), Field(line, 8, 10), FieldToEnd(line, 40), Field(line, 19, 20));
    } catch (const std::exception&) {
      // One row that cannot be shown does not keep the others from the table.
    }
  });
}

void Journals::ReadDate(std::string_view fileName) {
  const std::string path = PathOf(fileName);
  if (!FileExists(path)) return;
  const std::optional<std::string> content = ReadWholeFile(path);
  if (!content) return;
  ForEachLoadedLine(*content, [&](std::string_view line) {
    content_.AddDateInfo(Field(line, 1, 20), Field(line, 22, 200));
  });
}

void Journals::DeleteInfo(std::string_view fileName) {
  const std::string path = PathOf(fileName);
  if (!FileExists(path)) return;
  if (IsReservedPickJournal(fileName)) {
    ReplaceFileAtomically(path, {});
    return;
  }
  const DateTime today = clock_.LocalNow();
  const DateTime cutOff{today.year, today.month, today.day, 0, 0, 1, 0};
  Purge(path, [&](std::string_view line) {
    const auto pickTime = ParseDateTime(Trim(Field(line, 19, 20)));
    return pickTime && *pickTime >= cutOff;
  });
}

void Journals::DeleteDate(std::string_view fileName) {
  const std::string path = PathOf(fileName);
  if (!FileExists(path)) return;
  const std::int64_t now = ToMilliseconds(clock_.LocalNow());
  std::string dateTime;  // reused, so a long journal costs no allocation per line
  Purge(path, [&](std::string_view line) {
    dateTime.assign(Field(line, 1, 10));
    dateTime += " 15:00:01";
    const auto date = ParseDateTime(dateTime);
    return date && now <= ToMilliseconds(*date) + kMillisecondsPerDay;
  });
}

}  // namespace morvik
