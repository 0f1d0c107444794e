#include "platform/private_profile.hpp"

#include <vector>

namespace morvik {

namespace {

constexpr std::string_view kLineBreaks("\r\n\0", 3);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A value in one pair of matching quotes stands for what is between them.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// One line of the text: its bytes without the line end, and the line end as
// it was ("\r\n", "\n", "\r", or nothing for a last line without one).
struct Line {
  std::string_view text;
  std::string_view ending;
};

std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const std::size_t end = content.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back({content, {}});
      break;
    }
    const std::size_t endingLength = content.substr(end, 2) == "\r\n" ? 2 : 1;
    lines.push_back({content.substr(0, end), content.substr(end, endingLength)});
    content.remove_prefix(end + endingLength);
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

// Where a section and a key sit in the text: the line of the section's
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

// Names (already trimmed) that cannot be held by one line of the text, or
// that would read back as something else.
bool StorableNames(std::string_view section, std::string_view key) {
  auto hasLineBreak = [](std::string_view text) {
    return text.find_first_of(kLineBreaks) != std::string_view::npos;
  };
  if (section.empty() || key.empty()) return false;
  if (hasLineBreak(section) || hasLineBreak(key)) return false;
  if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) return false;
  return key.front() != ';' && key.front() != '[';
}

}  // namespace

std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const Location found = Find(lines, TrimBlanks(section), TrimBlanks(key));
  if (!found.key) return {};
  return std::string(Unquoted(ParseKeyLine(lines[*found.key].text)->value));
}

std::optional<std::string> ProfileWithValue(std::string_view text, std::string_view section,
                                            std::string_view key, std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  if (!StorableNames(section, key)) return std::nullopt;
  // A value ends at its first line break: the rest could not be read back
  // as part of it and would turn into lines of their own.
  value = value.substr(0, value.find_first_of(kLineBreaks));

  const std::vector<Line> lines = SplitLines(text);
  const Location found = Find(lines, section, key);
  std::string updated;
  updated.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  auto appendLine = [&](const Line& line) {
    updated.append(line.text);
    updated.append(line.ending);
  };
  auto newKeyLine = [&] { return std::string(key) + "=" + std::string(value) + "\r\n"; };
  // What a line needs before a new line can follow it: a missing line end,
  // or the LF of a CR LF cut short.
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
      const std::string_view keyText = lines[i].text;
      updated.append(keyText.substr(0, keyText.find('=') + 1));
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
    updated = text;
    if (!lines.empty()) updated.append(completion(lines.back()));
    updated.append("[").append(section).append("]\r\n").append(newKeyLine());
  }
  return updated;
}

}  // namespace morvik
