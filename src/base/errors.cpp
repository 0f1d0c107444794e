/*
 * Implements the integer reader, the report text and the handler runner declared in errors.hpp;
 * StrToInt and HexToBytes word their errors with InvalidIntegerMessage.
 */
#include "base/errors.hpp"

#include <charconv>

namespace morvik {

std::string InvalidIntegerMessage(std::string_view value) {
  std::string message = "'";
  message += value;
  message += "' is not a valid integer value";
  return message;
}

// std::from_chars takes a leading '-' but not '+', so one '+' is stripped first; the error message
// still quotes the whole original text.
int StrToInt(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  const char* end = digits.data() + digits.size();
  auto [stop, error] = std::from_chars(digits.data(), end, value);
  // Catches "+-5": once the plus is stripped, from_chars would read -5.
  const bool signAfterPlus = digits.size() != text.size() && !digits.empty() && digits.front() == '-';
  // An empty text, a lone "+", a value past 32 bits, a leading blank and trailing bytes all end
  // here.
  if (digits.empty() || error != std::errc{} || stop != end || signAfterPlus)
    throw EConvertError(InvalidIntegerMessage(text));
  return value;
}

std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  // Bytes are compared unsigned, so a GBK ending gets a dot: "failed" becomes "failed.", while
  // "done." and "Error!" ('!' sorts before '.') stay as they are.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

bool RunReportingErrors(const std::function<void()>& handler,
                        const std::function<void(std::string_view message)>& report) {
  try {
    // Only std::exception and its descendants are caught; anything else thrown leaves this
    // function.
    handler();
    return true;
  } catch (const std::exception& error) {
    // Our own errors carry their message as what() too.
    report(error.what());
  }
  return false;
}

}  // namespace morvik
