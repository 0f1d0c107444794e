// Arbitrary settings-file text: reading must not fail, and a write must read
// back as written while every other section reads as before. The text rules
// are fuzzed without files; a text that starts with the UTF-16LE byte-order
// mark also goes through a settings file, for the conversions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_file.hpp"
#include "platform/private_profile.hpp"
#include "support/temp_folder.hpp"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "ini_file_fuzzer: %s\n", what);
    std::abort();
  }
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// What a written value reads back as: up to its first line break, without
// the blanks and one pair of matching quotes around it.
std::string ReadBackOf(std::string_view value) {
  value = TrimBlanks(value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3))));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

bool IsOperatorInfo(std::string_view section) {
  section = TrimBlanks(section);
  constexpr std::string_view kName = "operatorinfo";
  if (section.size() != kName.size()) return false;
  for (std::size_t i = 0; i < kName.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(section[i])) != kName[i]) return false;
  }
  return true;
}

struct Request {
  std::string section;
  std::string key;
  std::string value;
};

// Names and value come from the content, so that they meet its lines.
Request RequestFrom(const std::string& content) {
  return {content.size() > 2 ? content.substr(1, content[0] % 8) : "ServerIp",
          content.size() > 12 ? content.substr(10, content[9] % 6) : "ip_address",
          content.size() > 24 ? content.substr(20, content[19] % 40) : "127.0.0.1"};
}

void FuzzText(const std::string& content, const Request& request) {
  using morvik::ProfileValue;
  const std::string otherBefore = ProfileValue(content, "OperatorInfo", "OperId");
  ProfileValue(content, request.section, request.key);

  const std::optional<std::string> updated =
      morvik::ProfileWithValue(content, request.section, request.key, request.value);
  if (!updated) return;  // only names that no line can hold are refused
  Check(ProfileValue(*updated, request.section, request.key) == ReadBackOf(request.value),
        "written value does not read back");
  if (!IsOperatorInfo(request.section)) {
    Check(ProfileValue(*updated, "OperatorInfo", "OperId") == otherBefore, "other section changed");
  }
}

void FuzzUtf16File(const std::string& content, const Request& request) {
  const morvik::testing::TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  folder.Write("Stocksoft.ini", content);
  morvik::IniFile file(path);
  const std::string otherBefore = file.ReadString("OperatorInfo", "OperId");
  file.ReadString(request.section, request.key);
  try {
    file.WriteString(request.section, request.key, request.value);
  } catch (const morvik::EIniFileException&) {
    // Names no line can hold, or a text that cannot be kept whole: the file
    // stays as it was.
    Check(folder.Read("Stocksoft.ini") == content, "refused write changed the file");
    return;
  }
  Check(folder.Read("Stocksoft.ini").starts_with("\xFF\xFE"), "UTF-16 file written as something else");
  const std::string expected = ReadBackOf(request.value);
  Check(file.ReadString(request.section, request.key) == expected.substr(0, 2047),
        "written value does not read back");
  if (!IsOperatorInfo(request.section)) {
    Check(file.ReadString("OperatorInfo", "OperId") == otherBefore, "other section changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const Request request = RequestFrom(content);
  FuzzText(content, request);
  if (content.starts_with("\xFF\xFE")) FuzzUtf16File(content, RequestFrom(content.substr(2)));
  return 0;
}
