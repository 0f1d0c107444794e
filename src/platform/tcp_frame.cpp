// The frame's rules, shared by the POSIX and the Windows client socket.
#include <algorithm>
#include <cstring>

#include "platform/tcp_client_socket.hpp"

namespace morvik {

std::string BuildRequestFrame(std::string_view requestText) {
  std::string frame(kFrameSize, '\0');
  const std::string_view text = requestText.substr(0, kFrameSize - 1);
  std::memcpy(frame.data(), text.data(), text.size());
  return frame;
}

bool IsWholeReply(std::string_view received) {
  return received.size() >= kFrameSize || received.find('\0') != std::string_view::npos;
}

std::string ReplyText(std::string_view received) {
  received = received.substr(0, kFrameSize);
  return std::string(received.substr(0, received.find('\0')));
}

}  // namespace morvik
