// A settings file read and written like a private profile: sections in
// brackets, key=value lines, names matched without regard to case.
#pragma once

#include <string>
#include <string_view>

#include "base/errors.hpp"

namespace morvik {

// "Unable to write to <path>"
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

class IniFile {
 public:
  explicit IniFile(std::string path);
  const std::string& Path() const { return path_; }

  // The value, blanks around it dropped, at most 2047 bytes; the empty text
  // for a missing file, section or key. Never creates anything.
  std::string ReadString(std::string_view section, std::string_view key) const;

  // Creates the file, section and key as needed, replaces the value
  // otherwise, and keeps every other line as it was. The file is replaced
  // atomically; a file created here is readable and writable by its owner
  // only. Throws EIniFileException when the file cannot be written.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::string path_;
};

}  // namespace morvik
