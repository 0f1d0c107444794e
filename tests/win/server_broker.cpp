// morvik-server-broker: starts morvik-server on behalf of the Windows test
// programs, which run under Wine and cannot start a Linux program. It
// listens on 127.0.0.1 and writes its port to a file; each connection sends
// the server's arguments, one per line, then an empty line. The broker then
// starts the server, relays everything the server prints, and stops it
// (SIGTERM) when the test closes its side; last comes the line
// "morvik-server-broker: status N" with the server's wait status.
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The arguments up to the empty line; false when the test went away first.
bool ReadArguments(int client, std::vector<std::string>& arguments) {
  std::string received;
  char buffer[512];
  while (received.find("\n\n") == std::string::npos && received != "\n") {
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  std::size_t start = 0;
  for (std::size_t end = received.find('\n'); end != start; end = received.find('\n', start)) {
    arguments.push_back(received.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

// Serves one test: one server, from its start to its stop.
int ServeOne(int client, const std::string& serverPath) {
  std::vector<std::string> arguments{serverPath};
  if (!ReadArguments(client, arguments)) return 1;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int output[2];
  if (::pipe(output) != 0) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, output[1]);
  pid_t server = -1;
  const int spawned = ::posix_spawn(&server, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  if (spawned != 0) {
    SendAll(client, "morvik-server-broker: cannot start " + serverPath + "\n");
    return 1;
  }

  bool stopSent = false;
  char buffer[4096];
  for (;;) {
    pollfd entries[2] = {{output[0], POLLIN, 0}, {client, static_cast<short>(stopSent ? 0 : POLLIN), 0}};
    if (::poll(entries, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (entries[1].revents != 0 && !stopSent) {
      // Anything from the test, its close included, asks for the stop.
      ::kill(server, SIGTERM);
      stopSent = true;
    }
    if (entries[0].revents != 0) {
      const ssize_t got = ::read(output[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      SendAll(client, std::string_view(buffer, static_cast<std::size_t>(got)));
    }
  }
  int status = 0;
  ::waitpid(server, &status, 0);
  SendAll(client, "morvik-server-broker: status " + std::to_string(status) + "\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: morvik-server-broker MORVIK_SERVER PORT_FILE\n");
    return 2;
  }
  const std::string serverPath = argv[1];
  ::signal(SIGCHLD, SIG_IGN);  // the servers of the tests are waited for by their handlers

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("morvik-server-broker");
    return 1;
  }
  {
    const std::string portFile = argv[2];
    std::ofstream(portFile + ".new") << ntohs(address.sin_port) << "\n";
    std::rename((portFile + ".new").c_str(), portFile.c_str());
  }
  for (;;) {
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    const pid_t handler = ::fork();
    if (handler == 0) {
      ::close(listener);
      ::signal(SIGCHLD, SIG_DFL);
      const int result = ServeOne(client, serverPath);
      ::close(client);
      ::_exit(result);
    }
    ::close(client);
  }
}
