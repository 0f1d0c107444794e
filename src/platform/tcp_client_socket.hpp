// The client socket CSocket: a blocking TCP connection to a dotted-decimal
// IPv4 address, opened for one exchange and closed after it (POSIX sockets on
// Linux, WinSock on Windows). The frame's own rules are shared by both.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ports/ports.hpp"

namespace morvik {

inline constexpr std::size_t kFrameSize = 300;

// The 300-byte request frame: the text, then NUL bytes. A text that would
// leave no room for its terminating NUL is cut at 299 bytes.
std::string BuildRequestFrame(std::string_view requestText);

// Whether the bytes received so far are the whole reply: its NUL is there,
// or all 300 bytes are.
bool IsWholeReply(std::string_view received);

// The reply text: what was received, up to its first NUL.
std::string ReplyText(std::string_view received);

class TcpClientSocket : public ClientSocket {
 public:
  // How long one write and one receive may take. The product keeps the
  // 60 000 ms of both; tests shorten them. Once connected, an exchange with
  // the caller's wait W lasts at most writeMs + W + receiveMs + W: the write,
  // the wait for the reply, its first piece, and the rest of a split reply.
  struct Limits {
    int writeMs = 60000;
    int receiveMs = 60000;
  };

  TcpClientSocket() = default;
  explicit TcpClientSocket(Limits limits) : limits_(limits) {}

  void SetAddress(std::string address) override { address_ = std::move(address); }
  void SetPort(int port) override { port_ = port; }
  const std::string& Address() const { return address_; }
  int Port() const { return port_; }

  // Connects without a time limit of its own; throws ConnectionFailure for
  // an empty or non-IPv4 address, a port outside 1..65535, or a refused or
  // failed connect.
  std::unique_ptr<Connection> Open() override;

 private:
  std::string address_ = "127.0.0.1";
  int port_ = 1898;
  Limits limits_;
};

}  // namespace morvik
