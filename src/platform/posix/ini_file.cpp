#include "platform/ini_file.hpp"

#include <iconv.h>

#include <cerrno>
#include <optional>

#include "platform/file_io.hpp"
#include "platform/private_profile.hpp"

namespace morvik {

namespace {

// A file that starts with this mark is UTF-16LE text, read and written as
// such; any other file is taken byte for byte in the system's code page.
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// The text encodings of this system's files: the code page of every text the
// client handles, the Unicode form of a marked file, and the Unicode form
// the profile logic can work on without losing a character.
constexpr const char* kAnsi = "GBK";
constexpr const char* kUtf16Le = "UTF-16LE";
constexpr const char* kUtf8 = "UTF-8";

class TextConverter {
 public:
  TextConverter(const char* to, const char* from) : handle_(::iconv_open(to, from)) {
    if (handle_ == kNoHandle) throw EInOutError(std::string("No converter from ") + from + " to " + to);
  }
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;
  ~TextConverter() { ::iconv_close(handle_); }

  // Converts as much of the input as it can and advances it past that; the
  // result of iconv(), whose errno tells why it stopped.
  std::size_t ConvertInto(std::string_view& input, std::string& output) {
    const std::size_t start = output.size();
    const std::size_t room = input.size() * 2 + 16;
    output.resize(start + room);
    char* in = const_cast<char*>(input.data());  // iconv() only reads through it
    std::size_t inLeft = input.size();
    char* out = output.data() + start;
    std::size_t outLeft = room;
    const std::size_t result = ::iconv(handle_, &in, &inLeft, &out, &outLeft);
    output.resize(start + room - outLeft);
    input.remove_prefix(input.size() - inLeft);
    return result;
  }

 private:
  static inline const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_;
};

constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

// The text converted without loss; nullopt when a character cannot be
// converted or the input ends inside one.
std::optional<std::string> ConvertExactly(std::string_view text, const char* from, const char* to) {
  TextConverter converter(to, from);
  std::string converted;
  while (!text.empty()) {
    if (converter.ConvertInto(text, converted) == kFailed && errno != E2BIG) return std::nullopt;
  }
  return converted;
}

// Whether the UTF-16LE text starts with a high surrogate followed by a low
// one: a character of four bytes.
bool StartsWithSurrogatePair(std::string_view utf16) {
  if (utf16.size() < 4) return false;
  const auto unit = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(utf16[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(utf16[at + 1])) << 8;
  };
  return (unit(0) & 0xFC00) == 0xD800 && (unit(2) & 0xFC00) == 0xDC00;
}

// The UTF-16LE text in the system's code page, as Windows reads a Unicode
// profile for a caller of the code page: a character it cannot hold, or a
// broken one, reads as '?'.
std::string Utf16ToAnsi(std::string_view utf16) {
  TextConverter converter(kAnsi, kUtf16Le);
  std::string converted;
  while (!utf16.empty()) {
    if (converter.ConvertInto(utf16, converted) != kFailed || errno == E2BIG) continue;
    if (utf16.size() < 2) break;  // half a code unit at the end of the file
    converted += '?';
    utf16.remove_prefix(StartsWithSurrogatePair(utf16) ? 4 : 2);
  }
  return converted;
}

// A marked UTF-16LE file with the key set, every character of it kept: the
// change is made on its UTF-8 form, with the names and the value brought
// there from the code page. Nullopt when that cannot be done without loss.
std::optional<std::string> Utf16ProfileWithValue(std::string_view content, std::string_view section,
                                                 std::string_view key, std::string_view value) {
  const auto text = ConvertExactly(content.substr(kUtf16LeMark.size()), kUtf16Le, kUtf8);
  const auto sectionText = ConvertExactly(section, kAnsi, kUtf8);
  const auto keyText = ConvertExactly(key, kAnsi, kUtf8);
  const auto valueText = ConvertExactly(value, kAnsi, kUtf8);
  if (!text || !sectionText || !keyText || !valueText) return std::nullopt;
  const auto updatedText = ProfileWithValue(*text, *sectionText, *keyText, *valueText);
  if (!updatedText) return std::nullopt;
  const auto utf16 = ConvertExactly(*updatedText, kUtf8, kUtf16Le);
  if (!utf16) return std::nullopt;
  return std::string(kUtf16LeMark) + *utf16;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key) const {
  try {
    const std::optional<std::string> content = ReadWholeFile(path_);
    if (!content) return {};
    if (content->starts_with(kUtf16LeMark)) {
      return ProfileValue(Utf16ToAnsi(std::string_view(*content).substr(kUtf16LeMark.size())), section, key);
    }
    return ProfileValue(*content, section, key);
  } catch (const EInOutError&) {
    return {};  // a settings file that cannot be read holds no values
  }
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const EIniFileException failure("Unable to write to " + path_);
  std::optional<std::string> updated;
  try {
    const std::string content = ReadWholeFile(path_).value_or(std::string());
    updated = content.starts_with(kUtf16LeMark) ? Utf16ProfileWithValue(content, section, key, value)
                                                : ProfileWithValue(content, section, key, value);
  } catch (const EInOutError&) {
    throw failure;  // never replace a file we could not read
  }
  if (!updated) throw failure;

  try {
    ReplaceFileAtomically(path_, *updated, ReplaceOptions{.newFileMode = 0600});
  } catch (const EInOutError&) {
    throw failure;
  }
}

}  // namespace morvik
