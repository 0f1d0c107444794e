#include "platform/ini_file.hpp"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/file_io.hpp"
#include "platform/private_profile.hpp"

namespace morvik {

namespace {

// A file that starts with this mark is UTF-16LE text, read and written as
// such; any other file is taken byte for byte in the system's code page.
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// The most a value reads as, in bytes of the code page.
constexpr std::size_t kMaxValueLength = 2047;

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

// How many bytes make the text's first character: what a character that
// cannot be converted is passed over by.
using CharacterLength = std::size_t (*)(std::string_view);

// A UTF-16 unit that cannot be converted is half of a broken pair.
std::size_t Utf16UnitLength(std::string_view) { return 2; }

std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The text converted as Windows converts a profile for a caller of another
// encoding: a character that the target cannot hold, or a broken one, is
// given as '?'.
std::string ConvertLossily(std::string_view text, const char* from, const char* to,
                           CharacterLength lengthOf) {
  TextConverter converter(to, from);
  std::string converted;
  while (!text.empty()) {
    if (converter.ConvertInto(text, converted) != kFailed || errno == E2BIG) continue;
    converted += '?';
    text.remove_prefix(std::min(lengthOf(text), text.size()));
  }
  return converted;
}

// The value of the key in a marked UTF-16LE file, in the code page. The
// search is made on the file's UTF-8 form, as the writes make theirs.
std::string Utf16ProfileValue(std::string_view content, std::string_view section, std::string_view key) {
  const auto sectionText = ConvertExactly(section, kAnsi, kUtf8);
  const auto keyText = ConvertExactly(key, kAnsi, kUtf8);
  if (!sectionText || !keyText) return {};  // names that no line of the file can hold
  const std::string text =
      ConvertLossily(content.substr(kUtf16LeMark.size()), kUtf16Le, kUtf8, Utf16UnitLength);
  return ConvertLossily(ProfileValue(text, *sectionText, *keyText), kUtf8, kAnsi, Utf8SequenceLength);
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
  std::string value;
  try {
    const std::optional<std::string> content = ReadWholeFile(path_);
    if (!content) return {};
    value = content->starts_with(kUtf16LeMark) ? Utf16ProfileValue(*content, section, key)
                                               : ProfileValue(*content, section, key);
  } catch (const EInOutError&) {
    return {};  // a settings file that cannot be read holds no values
  }
  value.resize(std::min(value.size(), kMaxValueLength));
  return value;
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
