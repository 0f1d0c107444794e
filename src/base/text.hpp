// Byte-text helpers. Texts are GBK bytes held in std::string and cut by
// 1-based byte positions, never split at separators.
#pragma once

#include <string>
#include <string_view>

namespace morvik {

// Removes every byte of value 32 or less from both ends.
std::string Trim(std::string_view text);

// The bytes at 1-based positions first .. first+width-1, cut short (or empty)
// where the text ends before them.
std::string_view Field(std::string_view text, std::size_t first, std::size_t width);

// The bytes from 1-based position first to the end (empty beyond the end).
std::string_view FieldToEnd(std::string_view text, std::size_t first);

}  // namespace morvik
