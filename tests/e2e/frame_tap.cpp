// frame-tap: a loopback relay between the client and morvik-server that
// writes, for every connection, the bytes the client sent, so that a test
// sees the request frames exactly as they went over the wire.
// Usage: frame-tap --target PORT --log FILE [--listen PORT]
// Prints "frame-tap listening on 127.0.0.1:PORT" first; one log line per
// connection: "<byte count> <hex of the bytes>". A target that refuses the
// connection gets the client's connection closed at once.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex logMutex;
std::ofstream logFile;

int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// Moves bytes both ways until both sides have finished sending.
void Relay(int client, int targetPort) {
  const int server = ConnectLoopback(targetPort);
  if (server < 0) {
    ::close(client);
    return;
  }
  std::string request;
  bool clientOpen = true;
  bool serverOpen = true;
  char buffer[4096];
  while (clientOpen || serverOpen) {
    pollfd entries[2] = {{client, static_cast<short>(clientOpen ? POLLIN : 0), 0},
                         {server, static_cast<short>(serverOpen ? POLLIN : 0), 0}};
    // Neither side of a request-reply exchange stays silent this long.
    if (::poll(entries, 2, 90000) <= 0) break;
    if (entries[0].revents != 0) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) {
        clientOpen = false;
        ::shutdown(server, SHUT_WR);
      } else {
        request.append(buffer, static_cast<std::size_t>(got));
        ::send(server, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
      }
    }
    if (entries[1].revents != 0) {
      const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
      if (got <= 0) {
        serverOpen = false;
        ::shutdown(client, SHUT_WR);
      } else {
        ::send(client, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
      }
    }
  }
  ::close(server);
  ::close(client);
  std::string line = std::to_string(request.size()) + ' ';
  static const char kDigits[] = "0123456789abcdef";
  for (unsigned char byte : request) {
    line += kDigits[byte >> 4];
    line += kDigits[byte & 15];
  }
  std::lock_guard lock(logMutex);
  logFile << line << '\n' << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
  int listenPort = 0;
  int targetPort = -1;
  std::string logPath;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--listen") listenPort = std::atoi(argv[i + 1]);
    if (flag == "--target") targetPort = std::atoi(argv[i + 1]);
    if (flag == "--log") logPath = argv[i + 1];
  }
  if (targetPort <= 0 || logPath.empty()) {
    std::fprintf(stderr, "usage: frame-tap --target PORT --log FILE [--listen PORT]\n");
    return 2;
  }
  logFile.open(logPath, std::ios::app | std::ios::binary);
  ::signal(SIGPIPE, SIG_IGN);

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(listenPort));
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0) {
    std::fprintf(stderr, "frame-tap: cannot listen on 127.0.0.1:%d: %s\n", listenPort, std::strerror(errno));
    return 1;
  }
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::printf("frame-tap listening on 127.0.0.1:%d\n", ntohs(address.sin_port));
  std::fflush(stdout);
  for (;;) {
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::thread(Relay, client, targetPort).detach();
  }
}
