// A fresh folder for one test (or one fuzz input), removed with everything in
// it when it goes, and whole-file access to the files in it. Its path is the
// client's path text: GBK bytes (see support/gbk.hpp).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "support/gbk.hpp"

namespace morvik::testing {

class TempFolder {
 public:
  // A folder under the system's temporary folder, or under the one given
  // (a memory file system, for instance, where many files are synced).
  explicit TempFolder(const std::filesystem::path& under = std::filesystem::temp_directory_path()) {
    // A random name that nobody else holds: create_directory refuses a
    // folder that is already there.
    std::random_device entropy;
    std::uniform_int_distribution<unsigned> digit(0, 35);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = "morvik-";
      for (int i = 0; i < 8; ++i) name += "0123456789abcdefghijklmnopqrstuvwxyz"[digit(entropy)];
      std::error_code error;
      if (std::filesystem::create_directory(under / name, error)) {
        path_ = PathText(under / name) + static_cast<char>(std::filesystem::path::preferred_separator);
        return;
      }
      if (error) break;
    }
    throw std::runtime_error("no temporary folder under " + under.string());
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FileSystemPath(path_), ignored);
  }

  // The folder, ending in the system's separator ('/', or '\\' on Windows).
  const std::string& Path() const { return path_; }
  std::string PathOf(std::string_view name) const { return path_ + std::string(name); }

  // Writes the file afresh.
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream(FileSystemPath(PathOf(name)), std::ios::binary | std::ios::trunc) << bytes;
  }
  // The file's bytes; the empty text when it cannot be read.
  std::string Read(std::string_view name) const {
    std::ifstream file(FileSystemPath(PathOf(name)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  bool Has(std::string_view name) const { return std::filesystem::exists(FileSystemPath(PathOf(name))); }
  // How many files and folders the folder (or one inside it) holds.
  std::size_t EntryCount(std::string_view name = {}) const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(FileSystemPath(PathOf(name))), {}));
  }

 private:
  std::string path_;
};

}  // namespace morvik::testing
