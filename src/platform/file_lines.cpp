// The line rule of an append, shared by the POSIX and the Windows file layer.
#include "platform/file_io.hpp"

namespace morvik {

std::string_view LineStartAfter(std::optional<char> lastByte) {
  if (!lastByte || *lastByte == '\n' || *lastByte == '\r') return {};
  return "\r\n";
}

}  // namespace morvik
