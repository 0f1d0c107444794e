/*
 * Trims and cuts byte texts at fixed 1-based positions; Field and FieldToEnd return views into the
 * caller's text, which must outlive them.
 */
#include "base/text.hpp"

namespace morvik {

namespace {
// Compared unsigned, so GBK bytes above 127 are never trimmed.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string_view Field(std::string_view text, std::size_t first, std::size_t width) {
  // Position 0 or past the end gives empty, and substr cuts width short: Field("ABC", 3, 5) is
  // "C".
  if (first == 0 || first > text.size()) return {};
  return text.substr(first - 1, width);
}

std::string_view FieldToEnd(std::string_view text, std::size_t first) {
  if (first == 0 || first > text.size()) return {};
  return text.substr(first - 1);
}

}  // namespace morvik
