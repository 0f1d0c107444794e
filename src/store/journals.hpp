// The per-user pick journal and bulletin journal in the application folder.
#pragma once

#include <string>
#include <string_view>

#include "ports/ports.hpp"
#include "store/main_window_content.hpp"

namespace morvik {

// Every operation raises EInOutError when its file cannot be created, opened,
// read or written, and when the file name would lead out of the application
// folder (empty, ".", "..", or holding '/' or a NUL byte).
class Journals {
 public:
  Journals(const Clock& clock, MainWindowContent& content);

  // The application folder, ending in '/'; every file name is taken in it.
  void SetFolder(std::string applicationFolder);
  const std::string& Folder() const { return folder_; }

  // Appends "code*name*time*price" and CR LF, creating the file when needed.
  void writeInfo(std::string_view code, std::string_view name, std::string_view time, std::string_view price,
                 std::string_view fileName);
  // Resets the pick table and fills it from the journal.
  void ReadInfo(std::string_view fileName);
  // Keeps the picks made today from 00:00:01 on; empties the reserved user's journal.
  void DeleteInfo(std::string_view fileName);

  // Appends "date*text" and CR LF, creating the file when needed.
  void writeDate(std::string_view date, std::string_view text, std::string_view fileName);
  // Adds the journal's bulletins below what the bulletin box shows.
  void ReadDate(std::string_view fileName);
  // Keeps a bulletin dated D until 15:00:01 of the day after D.
  void DeleteDate(std::string_view fileName);

 private:
  std::string PathOf(std::string_view fileName) const;

  const Clock& clock_;
  MainWindowContent& content_;
  std::string folder_;
};

}  // namespace morvik
