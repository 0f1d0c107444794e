// A one-thread TCP server on 127.0.0.1 for exchange tests and benchmarks.
// Each connection is served in turn: the request frame is read, then the
// server answers as its behaviour says and waits for the client to close.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace morvik::testing {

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
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0) {
      throw std::runtime_error("loopback server cannot listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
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
    ::close(listener_);
  }

  int Port() const { return port_; }

  // Waits until `count` connections have been served to their end.
  std::vector<Served> WaitServed(std::size_t count, int timeoutMs = 5000) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return served_.size() >= count; });
    return served_;
  }

 private:
  static bool Readable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
  }

  void Run() {
    while (!stop_) {
      if (!Readable(listener_, 20)) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Served served = Serve(fd);
      std::lock_guard lock(mutex_);
      served_.push_back(std::move(served));
      changed_.notify_all();
    }
  }

  Served Serve(int fd) {
    Served served;
    if (behaviour_.mode == Mode::Close) {
      ::close(fd);
      return served;
    }
    if (behaviour_.readRequest) {
      char buffer[300];
      while (served.request.size() < 300 && Readable(fd, 2000)) {
        const ssize_t got = ::recv(fd, buffer, 300 - served.request.size(), 0);
        if (got <= 0) break;
        served.request.append(buffer, static_cast<std::size_t>(got));
      }
    }
    if (behaviour_.mode == Mode::Reset) {
      linger hard{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      ::close(fd);
      return served;
    }
    if (behaviour_.mode == Mode::Reply) {
      for (std::size_t i = 0; i < behaviour_.pieces.size(); ++i) {
        if (i > 0 && behaviour_.pieceDelayMs > 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(behaviour_.pieceDelayMs));
        }
        const std::string& piece = behaviour_.pieces[i];
        ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
      }
    }
    // The client's close shows as the end of the stream.
    char rest[300];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
      if (!Readable(fd, 20)) continue;
      const ssize_t got = ::recv(fd, rest, sizeof rest, 0);
      if (got <= 0) {
        served.peerClosed = true;
        break;
      }
    }
    ::close(fd);
    return served;
  }

  Behaviour behaviour_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Served> served_;
};

}  // namespace morvik::testing
