// The per-user pick journal and bulletin journal in the application folder.
#pragma once

#include <string>
#include <string_view>

#include "ports/ports.hpp"

namespace morvik {

class Journals {
 public:
  Journals(const Clock& clock, MainView& view);

  // The application folder, ending in '/'; every file name is taken in it.
  void SetFolder(std::string applicationFolder);
  const std::string& Folder() const { return folder_; }

  void writeInfo(std::string_view code, std::string_view name, std::string_view time, std::string_view price,
                 std::string_view fileName);
  void ReadInfo(std::string_view fileName);
  void DeleteInfo(std::string_view fileName);

  void writeDate(std::string_view date, std::string_view text, std::string_view fileName);
  void ReadDate(std::string_view fileName);
  void DeleteDate(std::string_view fileName);

 private:
  const Clock& clock_;
  MainView& view_;
  std::string folder_;
};

}  // namespace morvik
