#include "platform/tcp_client_socket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace morvik {

namespace {

std::string SystemErrorText(const char* operation, int errorNumber) {
  return std::string(operation) + " error " + std::to_string(errorNumber) + ", " + std::strerror(errorNumber);
}

void SetTimeLimit(int fd, int option, int milliseconds) {
  // A zero limit would mean "no limit" to the system.
  if (milliseconds < 1) milliseconds = 1;
  timeval limit{};
  limit.tv_sec = milliseconds / 1000;
  limit.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
  ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit);
}

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point After(int milliseconds) {
  return SteadyClock::now() + std::chrono::milliseconds(milliseconds);
}

// Waits until fd has data to read or has been closed by the peer, at most
// until the deadline. True when something is there.
bool WaitReadable(int fd, SteadyClock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

// The reply has its terminating NUL or all its 300 bytes.
bool IsTimeout(int errorNumber) { return errorNumber == EAGAIN || errorNumber == EWOULDBLOCK; }

// The peer went away; for a receive that is an empty or partial reply.
bool IsPeerGone(int errorNumber) { return errorNumber == ECONNRESET || errorNumber == ETIMEDOUT; }

class TcpConnection : public Connection {
 public:
  TcpConnection(int fd, TcpClientSocket::Limits limits) : fd_(fd), limits_(limits) {}
  ~TcpConnection() override { Close(); }
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  std::string Exchange(std::string_view requestText, int waitMs) override {
    if (fd_ < 0) throw ESocketError(SystemErrorText("Write", EBADF));
    Send(BuildRequestFrame(requestText));
    WaitReadable(fd_, After(waitMs));
    return Receive(waitMs);
  }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  [[noreturn]] void Fail(const char* operation, int errorNumber) {
    Close();
    throw ESocketError(SystemErrorText(operation, errorNumber));
  }

  // One write of the frame; a write that does not complete within the limit
  // is left as it is.
  void Send(std::string_view frame) {
    SetTimeLimit(fd_, SO_SNDTIMEO, limits_.writeMs);
    while (!frame.empty()) {
      const ssize_t sent = ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && IsTimeout(errno)) return;
      if (sent < 0) Fail("Write", errno);
      frame.remove_prefix(static_cast<std::size_t>(sent));
    }
  }

  // The first piece of the reply within the receive limit. A reply that the
  // network splits is joined: while it has neither its NUL nor its 300
  // bytes, further pieces are taken until the caller's wait has run out once
  // more, counted from the first piece. However the server trickles its
  // reply, the exchange never waits longer than that.
  std::string Receive(int waitMs) {
    SetTimeLimit(fd_, SO_RCVTIMEO, limits_.receiveMs);
    char buffer[kFrameSize] = {};
    ssize_t first = 0;
    do {
      first = ::recv(fd_, buffer, kFrameSize, 0);
    } while (first < 0 && errno == EINTR);
    if (first < 0 && !IsTimeout(errno) && !IsPeerGone(errno)) Fail("Read", errno);
    if (first <= 0) return {};
    std::size_t filled = static_cast<std::size_t>(first);
    const auto deadline = After(waitMs);
    while (!IsWholeReply({buffer, filled}) && WaitReadable(fd_, deadline)) {
      // Readable was said, so this does not block; should it find nothing
      // after all, the wait goes on until the deadline.
      const ssize_t got = ::recv(fd_, buffer + filled, kFrameSize - filled, MSG_DONTWAIT);
      if (got < 0 && (errno == EINTR || IsTimeout(errno))) continue;
      // The peer closed or broke the connection: what came so far is the reply.
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    return ReplyText({buffer, filled});
  }

  int fd_;
  TcpClientSocket::Limits limits_;
};

}  // namespace

std::unique_ptr<Connection> TcpClientSocket::Open() {
  const std::string where = address_ + ":" + std::to_string(port_);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  if (::inet_pton(AF_INET, address_.c_str(), &server.sin_addr) != 1) {
    throw ConnectionFailure("Not an IPv4 address: " + where);
  }
  if (port_ < 1 || port_ > 65535) throw ConnectionFailure("Not a port: " + where);
  server.sin_port = htons(static_cast<uint16_t>(port_));

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw ConnectionFailure(SystemErrorText("Connect", errno));
  int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&server), sizeof server);
  if (result < 0 && errno == EINTR) {
    // An interrupted connect goes on by itself; wait for its outcome.
    pollfd entry{fd, POLLOUT, 0};
    while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    errno = error;
    result = error == 0 ? 0 : -1;
  }
  if (result < 0) {
    const int error = errno;
    ::close(fd);
    throw ConnectionFailure(SystemErrorText("Connect", error) + " (" + where + ")");
  }
  return std::make_unique<TcpConnection>(fd, limits_);
}

}  // namespace morvik
