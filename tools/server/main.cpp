// morvik-server: listens on 127.0.0.1, serves one request frame per
// connection on a thread of its own, and prints a line per request served.
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "server_core.hpp"

namespace {

using morvik::server::Fault;
using morvik::server::Service;

// Only the signal handler writes this, and a volatile sig_atomic_t is what a handler may write;
// every loop reads it through Stopping.
volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

bool Stopping() { return stopRequested != 0; }

// Lets the connection threads print whole lines one at a time under one mutex, each flushed at
// once so that a reader of a pipe gets every line as it happens, and each copied to the log file
// when one was given.
class Output {
 public:
  explicit Output(const std::string& logFile) {
    if (!logFile.empty()) {
      // Append mode keeps earlier runs' lines; a file that cannot be opened throws UsageError,
      // which main reports with exit status 2.
      log_.open(logFile, std::ios::app | std::ios::binary);
      if (!log_) throw morvik::server::UsageError("cannot write " + logFile);
    }
  }
  void Line(const std::string& text) {
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (log_.is_open()) log_ << text << '\n' << std::flush;
  }

 private:
  std::mutex mutex_;
  std::ofstream log_;
};

// Waits for data up to timeoutMs in short steps, so that a stop is seen.
bool WaitReadable(int fd, int timeoutMs) {
  // Polls in 100 ms steps until the deadline, so a timeout of 3000 makes up to 30 polls; a closed
  // peer also counts as readable, and the recv that follows then gets 0.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!Stopping() && std::chrono::steady_clock::now() < deadline) {
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, 100) > 0) return true;
  }
  return false;
}

// The request frame: up to 300 bytes, or what came before the client
// stopped sending for a few seconds or closed.
std::string ReadRequest(int fd) {
  std::string request;
  char buffer[morvik::server::kFrameSize];
  // Each recv asks only for the room still left in the buffer, so the request never grows past
  // kFrameSize bytes; a 3 s pause, a close, an error or a stop ends it shorter.
  while (request.size() < sizeof buffer && WaitReadable(fd, 3000)) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer - request.size(), 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  return request;
}

// Loops over partial sends and retries after EINTR; MSG_NOSIGNAL keeps a peer that has gone from
// raising SIGPIPE, and any other failure just drops the rest.
void SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// Lets the client close first, so that it reads the whole reply before the
// connection goes away.
void AwaitClientClose(int fd) {
  char rest[512];
  // Discards whatever the client still sends until it closes, fails, stays quiet for 5 s, or a
  // stop comes.
  while (WaitReadable(fd, 5000)) {
    if (::recv(fd, rest, sizeof rest, 0) <= 0) return;
  }
}

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::Silent:
      return "silent";
    case Fault::Close:
      return "close";
    case Fault::Reset:
      return "reset";
    case Fault::Split:
      return "split";
    case Fault::NoNul:
      return "nonul";
    case Fault::WrongCode:
      return "wrongcode";
    case Fault::None:
      break;
  }
  return "none";
}

std::string Label(std::string_view request) {
  std::string label;
  // Printable bytes 33 to 126 are kept and all others become '.', since char may be signed;
  // "7301000001123456016" gives "7301 000001".
  for (char c : request.substr(0, 4)) label += (c > 32 && c < 127) ? c : '.';
  label += ' ';
  for (char c : request.substr(4, 6)) label += (c > 32 && c < 127) ? c : '.';
  return label;
}

void Serve(int fd, Service& service, Output& output) {
  const Fault fault = service.Settings().fault;
  const std::string suffix = std::string(" fault ") + FaultName(fault);
  // The connection is closed before anything is read, so the client gets no reply at all.
  if (fault == Fault::Close) {
    output.Line("- fault close");
    ::close(fd);
    return;
  }
  const std::string request = ReadRequest(fd);
  if (request.empty()) {
    output.Line("- no request");
  } else if (fault == Fault::Silent) {
    output.Line(Label(request) + suffix);
    AwaitClientClose(fd);
  } else if (fault == Fault::Reset) {
    output.Line(Label(request) + suffix);
    // Linger on with a zero time makes the close at the end abort the connection with a reset
    // instead of an orderly end.
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  } else {
    Service::Answer answer = service.Respond(request, fault != Fault::WrongCode);
    if (answer.reply.empty()) {
      output.Line(answer.line);  // nothing to answer: close
    } else {
      std::string frame;
      switch (fault) {
        case Fault::NoNul:
          frame = morvik::server::WithoutNul(answer.reply);
          break;
        case Fault::WrongCode:
          frame = Service::Frame(morvik::server::WrongCode(answer.reply));
          break;
        default:
          frame = Service::Frame(answer.reply);
          break;
      }
      // The frame goes out as its first 40 bytes, a pause of splitDelayMs, then the rest, so the
      // client sees it in two pieces.
      if (fault == Fault::Split) {
        SendAll(fd, std::string_view(frame).substr(0, 40));
        std::this_thread::sleep_for(std::chrono::milliseconds(service.Settings().splitDelayMs));
        SendAll(fd, std::string_view(frame).substr(40));
      } else {
        SendAll(fd, frame);
      }
      output.Line(answer.line + (fault == Fault::None ? "" : suffix));
      ::shutdown(fd, SHUT_WR);
      AwaitClientClose(fd);
    }
  }
  ::close(fd);
}

int Listen(int port, int& boundPort) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Only the loopback address is bound, and port 0 lets the system pick one; SO_REUSEADDR allows
  // binding a port whose earlier connections are still winding down.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 128) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  // getsockname gives the port actually bound, which is what the listening line prints when port 0
  // was asked for.
  boundPort = ntohs(address.sin_port);
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  morvik::server::Options options;
  try {
    options = morvik::server::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const morvik::server::UsageError& error) {
    std::cerr << "morvik-server: " << error.what() << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << morvik::server::HelpText();
    return 0;
  }

  // SIGINT and SIGTERM only set the flag, and the loops notice it within their 100 or 200 ms poll
  // steps; with SIGPIPE ignored, writing to a closed connection fails instead of ending the
  // process.
  struct sigaction stop {};
  stop.sa_handler = RequestStop;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  int port = 0;
  const int listener = Listen(options.port, port);
  if (listener < 0) {
    std::cerr << "morvik-server: cannot listen on 127.0.0.1:" << options.port << ": " << std::strerror(errno)
              << "\n";
    return 1;
  }
  std::unique_ptr<Output> output;
  try {
    output = std::make_unique<Output>(options.logFile);
  } catch (const morvik::server::UsageError& error) {
    std::cerr << "morvik-server: " << error.what() << "\n";
    return 2;
  }
  Service service(std::move(options));
  output->Line("morvik-server listening on 127.0.0.1:" + std::to_string(port));

  std::mutex mutex;
  std::condition_variable finished;
  // Counts connection threads not yet done, under the mutex; it goes up before a thread starts, so
  // the final wait cannot miss one.
  int running = 0;
  while (!Stopping()) {
    pollfd entry{listener, POLLIN, 0};
    // A 200 ms limit lets the loop check for a stop five times a second even with no connections;
    // a failed accept simply goes round again.
    if (::poll(&entry, 1, 200) <= 0) continue;
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    {
      std::lock_guard lock(mutex);
      ++running;
    }
    // The thread is detached, and it reports its end by lowering running and notifying under the
    // same mutex.
    std::thread([fd, &service, &output, &mutex, &finished, &running] {
      Serve(fd, service, *output);
      std::lock_guard lock(mutex);
      --running;
      finished.notify_all();
    }).detach();
  }
  ::close(listener);
  // Connections see the stop within a tenth of a second; a split pause may
  // take longer, so the wait is bounded.
  std::unique_lock lock(mutex);
  // The predicate also covers threads that finished before the wait began; any still running after
  // 3 s are left as the process ends.
  finished.wait_for(lock, std::chrono::seconds(3), [&] { return running == 0; });
  output->Line("morvik-server stopped");
  return 0;
}
