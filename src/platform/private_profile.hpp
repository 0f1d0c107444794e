// The text of a settings file as Windows' private-profile functions see it:
// sections in brackets, key=value lines, names matched without regard to
// case. Only the text: reading and writing the file, and its encoding, are
// the IniFile's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvik {

// What reading the key gives: the value with the blanks around it dropped,
// then one pair of matching outer quotes (' or ") dropped; the empty text
// for a missing section or key. Blanks around the names
// asked for are ignored. Lines end at CR LF, LF or a lone CR.
std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key);

// The text with the key set to the value: the section and the key are added
// when missing (at the end of the section, or of the text), the value is
// replaced otherwise, and every other line is kept byte for byte. A value
// ends at its first line break. Nullopt when the names, blanks around them
// ignored, cannot be held by one line or would read back as something else.
std::optional<std::string> ProfileWithValue(std::string_view text, std::string_view section,
                                            std::string_view key, std::string_view value);

}  // namespace morvik
