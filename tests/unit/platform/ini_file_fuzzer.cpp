// Arbitrary settings-file content: reads must not fail, and a write must
// read back as written while every other section reads as before.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini_file.hpp"
#include "support/temp_folder.hpp"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "ini_file_fuzzer: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A folder of its own for each input, removed afterwards.
  const morvik::testing::TempFolder folder;
  const std::string path = folder.PathOf("Stocksoft.ini");
  const std::string content(reinterpret_cast<const char*>(data), size);
  folder.Write("Stocksoft.ini", content);

  using morvik::IniFile;
  IniFile file(path);
  // Names and value come from the content, so that they meet its lines.
  const std::string section = content.size() > 2 ? content.substr(1, content[0] % 8) : "ServerIp";
  const std::string key = content.size() > 12 ? content.substr(10, content[9] % 6) : "ip_address";
  const std::string value = content.size() > 24 ? content.substr(20, content[19] % 40) : "127.0.0.1";

  const std::string otherBefore = file.ReadString("OperatorInfo", "OperId");
  file.ReadString(section, key);
  file.ReadString("ServerIp", "ServerPort");

  bool written = true;
  try {
    file.WriteString(section, key, value);
  } catch (const morvik::EIniFileException&) {
    written = false;
  }
  if (!written) return 0;  // only names that no line can hold are refused

  std::string expected = value.substr(0, value.find_first_of(std::string("\r\n\0", 3)));
  while (!expected.empty() && (expected.front() == ' ' || expected.front() == '\t')) expected.erase(0, 1);
  while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t')) expected.pop_back();
  Check(file.ReadString(section, key) == expected, "written value does not read back");
  bool sameSection = section.size() == 12;
  for (std::size_t i = 0; sameSection && i < 12; ++i) {
    sameSection =
        std::tolower(static_cast<unsigned char>(section[i])) == static_cast<unsigned char>("operatorinfo"[i]);
  }
  if (!sameSection) Check(file.ReadString("OperatorInfo", "OperId") == otherBefore, "other section changed");
  return 0;
}
