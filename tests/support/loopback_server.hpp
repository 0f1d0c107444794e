// A one-thread TCP server on 127.0.0.1 for exchange tests and benchmarks.
// Each connection is served in turn: the request frame is read, then the
// server answers as its behaviour says and waits for the client to close.
// The same server runs on POSIX sockets and on WinSock.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace morvik::testing {

// The few socket calls the server makes, in the form each system gives them.
namespace loopback {
#ifdef _WIN32
using Socket = SOCKET;
inline constexpr Socket kNoSocket = INVALID_SOCKET;
inline void Close(Socket socket) { ::closesocket(socket); }
// No SO_REUSEADDR here: on Windows it would let another program take the port too.
inline Socket OpenListener() { return ::socket(AF_INET, SOCK_STREAM, 0); }
inline Socket Accept(Socket listener) { return ::accept(listener, nullptr, nullptr); }
inline bool Readable(Socket socket, int timeoutMs) {
  WSAPOLLFD entry{socket, POLLRDNORM, 0};
  return ::WSAPoll(&entry, 1, timeoutMs) > 0;
}
inline int Receive(Socket socket, char* buffer, std::size_t size) {
  return ::recv(socket, buffer, static_cast<int>(size), 0);
}
inline void Send(Socket socket, const std::string& bytes) {
  ::send(socket, bytes.data(), static_cast<int>(bytes.size()), 0);
}
// WinSock is started for each server and released with it; the system
// counts the starts.
struct Library {
  Library() {
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("no WinSock");
  }
  ~Library() { ::WSACleanup(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};
#else
using Socket = int;
inline constexpr Socket kNoSocket = -1;
inline void Close(Socket socket) { ::close(socket); }
inline Socket OpenListener() {
  const Socket listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  return listener;
}
inline Socket Accept(Socket listener) { return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC); }
inline bool Readable(Socket socket, int timeoutMs) {
  pollfd entry{socket, POLLIN, 0};
  return ::poll(&entry, 1, timeoutMs) > 0;
}
inline ssize_t Receive(Socket socket, char* buffer, std::size_t size) {
  return ::recv(socket, buffer, size, 0);
}
inline void Send(Socket socket, const std::string& bytes) {
  ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}
struct Library {};
#endif

// Sets an option whose value is a plain structure or number.
template <typename Value>
void SetOption(Socket socket, int option, const Value& value) {
  ::setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value);
}
}  // namespace loopback

class LoopbackServer {
 public:
  enum class Mode {
    Reply,   // send the pieces, pieceDelayMs apart
    Silent,  // read the request and never answer
    Close,   // close at once, before reading anything
    Reset,   // read the request, then reset the connection
  };
  struct Behaviour {
    Mode mode = Mode::Reply;
    std::vector<std::string> pieces;
    int pieceDelayMs = 0;
    bool readRequest = true;
  };
  static Behaviour Replying(std::vector<std::string> pieces, int pieceDelayMs = 0) {
    Behaviour behaviour;
    behaviour.pieces = std::move(pieces);
    behaviour.pieceDelayMs = pieceDelayMs;
    return behaviour;
  }
  // Silent, Close or Reset; without reading the request when readRequest is false.
  static Behaviour Failing(Mode mode, bool readRequest = true) {
    Behaviour behaviour;
    behaviour.mode = mode;
    behaviour.readRequest = readRequest;
    return behaviour;
  }
  // What the server saw on one connection.
  struct Served {
    std::string request;      // the bytes received before answering
    bool peerClosed = false;  // the client closed its end afterwards
  };

  explicit LoopbackServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {
    listener_ = loopback::OpenListener();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ == loopback::kNoSocket ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (listener_ != loopback::kNoSocket) loopback::Close(listener_);
      throw std::runtime_error("loopback server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }

  // A frame of 300 bytes: the text, then NUL bytes.
  static std::string Frame(std::string text) {
    text.resize(300, '\0');
    return text;
  }

  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    loopback::Close(listener_);
  }

  int Port() const { return port_; }

  // Waits until `count` connections have been served to their end.
  std::vector<Served> WaitServed(std::size_t count, int timeoutMs = 5000) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return served_.size() >= count; });
    return served_;
  }

 private:
  void Run() {
    while (!stop_) {
      if (!loopback::Readable(listener_, 20)) continue;
      const loopback::Socket connection = loopback::Accept(listener_);
      if (connection == loopback::kNoSocket) continue;
      Served served = Serve(connection);
      std::lock_guard lock(mutex_);
      served_.push_back(std::move(served));
      changed_.notify_all();
    }
  }

  Served Serve(loopback::Socket connection) {
    Served served;
    if (behaviour_.mode == Mode::Close) {
      loopback::Close(connection);
      return served;
    }
    if (behaviour_.readRequest) {
      char buffer[300];
      while (served.request.size() < 300 && loopback::Readable(connection, 2000)) {
        const auto got = loopback::Receive(connection, buffer, 300 - served.request.size());
        if (got <= 0) break;
        served.request.append(buffer, static_cast<std::size_t>(got));
      }
    }
    if (behaviour_.mode == Mode::Reset) {
      loopback::SetOption(connection, SO_LINGER, linger{1, 0});
      loopback::Close(connection);
      return served;
    }
    if (behaviour_.mode == Mode::Reply) {
      for (std::size_t i = 0; i < behaviour_.pieces.size(); ++i) {
        if (i > 0 && behaviour_.pieceDelayMs > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(behaviour_.pieceDelayMs));
        }
        loopback::Send(connection, behaviour_.pieces[i]);
      }
    }
    // The client's close shows as the end of the stream.
    char rest[300];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      if (!loopback::Readable(connection, 20)) continue;
      if (loopback::Receive(connection, rest, sizeof rest) <= 0) {
        served.peerClosed = true;
        break;
      }
    }
    loopback::Close(connection);
    return served;
  }

  loopback::Library library_;  // started before the first socket, released after the last
  Behaviour behaviour_;
  loopback::Socket listener_ = loopback::kNoSocket;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Served> served_;
};

}  // namespace morvik::testing
