// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace morvik::testing {

class TempFolder {
 public:
  // mkdtemp fills in the XXXXXX in place and creates the folder, which is why the pattern is a
  // mutable string; a failure throws rather than leaving path_ empty.
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvik-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  // Removes the folder and everything under it, ignoring errors; copying is deleted so that only
  // one object removes it.
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

  static void Write(const std::string& path, const std::string& content) {
    // Binary mode keeps line ends as given, and an existing file is truncated.
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace morvik::testing
