// A settings file read and written like a Windows private profile (the text
// rules are in private_profile.hpp). A file that starts with the UTF-16LE
// byte-order mark is read in the system's code page (GBK) and stays UTF-16LE
// when written; any other file is taken byte for byte.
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

  // The value, blanks and one pair of outer quotes around it dropped, at
  // most 2047 bytes; the empty text for a missing or unreadable file, a
  // missing section or key. Never creates anything.
  std::string ReadString(std::string_view section, std::string_view key) const;

  // Creates the file, section and key as needed, replaces the value
  // otherwise, and keeps every other line as it was. The file is replaced
  // as a whole (see ReplaceFileAtomically); a file created here is readable
  // and writable by its owner only. Throws EIniFileException when the file
  // cannot be read or written, is read-only, or cannot hold the names or
  // (a UTF-16LE file) the text without loss.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  std::string path_;
};

}  // namespace morvik
