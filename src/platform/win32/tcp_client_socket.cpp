#include "platform/tcp_client_socket.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <cstring>

#include "platform/win32/windows_text.hpp"

namespace morvik {

namespace {

// WinSock is started once for the whole run, on first use.
void StartWinSock() {
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) throw ConnectionFailure("Connect error: WinSock 2.2 cannot be started");
}

std::string SystemErrorText(const char* operation, int errorNumber) {
  return std::string(operation) + " error " + std::to_string(errorNumber) + ", " +
         win32::SystemErrorDescription(static_cast<DWORD>(errorNumber));
}

void SetTimeLimit(SOCKET socket, int option, int milliseconds) {
  // A zero limit would mean "no limit" to the system.
  const DWORD limit = static_cast<DWORD>(milliseconds < 1 ? 1 : milliseconds);
  ::setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&limit), sizeof limit);
}

using SteadyClock = std::chrono::steady_clock;

// Waits until the socket has data to read or has been closed by the peer,
// at the latest until the deadline. True when something is there.
bool WaitReadableUntil(SOCKET socket, SteadyClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::microseconds>(deadline - SteadyClock::now()).count();
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval limit{};
  if (left > 0) {
    limit.tv_sec = static_cast<long>(left / 1000000);
    limit.tv_usec = static_cast<long>(left % 1000000);
  }
  return ::select(0, &readable, nullptr, nullptr, &limit) > 0;
}

bool WaitReadable(SOCKET socket, int milliseconds) {
  return WaitReadableUntil(socket, SteadyClock::now() + std::chrono::milliseconds(milliseconds));
}

// The peer went away; for a receive that is an empty or partial reply.
bool IsPeerGone(int errorNumber) { return errorNumber == WSAECONNRESET || errorNumber == WSAECONNABORTED; }

class TcpConnection : public Connection {
 public:
  TcpConnection(SOCKET socket, TcpClientSocket::Limits limits) : socket_(socket), limits_(limits) {}
  ~TcpConnection() override { Close(); }
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  std::string Exchange(std::string_view requestText, int waitMs) override {
    if (socket_ == INVALID_SOCKET) throw ESocketError(SystemErrorText("Write", WSAENOTSOCK));
    Send(BuildRequestFrame(requestText));
    WaitReadable(socket_, waitMs);
    return Receive(waitMs);
  }

 private:
  void Close() {
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }

  [[noreturn]] void Fail(const char* operation, int errorNumber) {
    Close();
    throw ESocketError(SystemErrorText(operation, errorNumber));
  }

  // One write of the frame; a write that does not complete within the limit
  // is left as it is.
  void Send(std::string_view frame) {
    SetTimeLimit(socket_, SO_SNDTIMEO, limits_.writeMs);
    while (!frame.empty()) {
      const int sent = ::send(socket_, frame.data(), static_cast<int>(frame.size()), 0);
      if (sent == SOCKET_ERROR) {
        const int error = ::WSAGetLastError();
        if (error == WSAETIMEDOUT) return;
        Fail("Write", error);
      }
      frame.remove_prefix(static_cast<std::size_t>(sent));
    }
  }

  // The first piece of the reply within the receive limit. A reply that the
  // network splits is joined: while it has neither its NUL nor its 300
  // bytes, further pieces are taken until the caller's wait has run out once
  // more, counted from the first piece, whatever pace the server keeps.
  std::string Receive(int waitMs) {
    SetTimeLimit(socket_, SO_RCVTIMEO, limits_.receiveMs);
    char buffer[kFrameSize] = {};
    std::size_t filled = 0;
    SteadyClock::time_point joinDeadline{};
    for (;;) {
      const int got = ::recv(socket_, buffer + filled, static_cast<int>(kFrameSize - filled), 0);
      if (got == SOCKET_ERROR) {
        const int error = ::WSAGetLastError();
        if (error == WSAETIMEDOUT || IsPeerGone(error) || filled > 0) break;
        Fail("Read", error);
      }
      if (got == 0) break;
      if (filled == 0) joinDeadline = SteadyClock::now() + std::chrono::milliseconds(waitMs);
      filled += static_cast<std::size_t>(got);
      if (IsWholeReply({buffer, filled})) break;
      if (!WaitReadableUntil(socket_, joinDeadline)) break;
    }
    return ReplyText({buffer, filled});
  }

  SOCKET socket_;
  TcpClientSocket::Limits limits_;
};

}  // namespace

std::unique_ptr<Connection> TcpClientSocket::Open() {
  const std::string where = address_ + ":" + std::to_string(port_);
  StartWinSock();
  sockaddr_in server{};
  server.sin_family = AF_INET;
  if (::inet_pton(AF_INET, address_.c_str(), &server.sin_addr) != 1) {
    throw ConnectionFailure("Not an IPv4 address: " + where);
  }
  if (port_ < 1 || port_ > 65535) throw ConnectionFailure("Not a port: " + where);
  server.sin_port = ::htons(static_cast<u_short>(port_));

  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket == INVALID_SOCKET) throw ConnectionFailure(SystemErrorText("Connect", ::WSAGetLastError()));
  // Not inherited by programs this process starts.
  ::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&server), sizeof server) == SOCKET_ERROR) {
    const int error = ::WSAGetLastError();
    ::closesocket(socket);
    throw ConnectionFailure(SystemErrorText("Connect", error) + " (" + where + ")");
  }
  return std::make_unique<TcpConnection>(socket, limits_);
}

}  // namespace morvik
