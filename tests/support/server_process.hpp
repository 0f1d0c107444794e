// morvik-server from this build, started for one test on the loopback
// address and stopped when the test is done. The test program's CMakeLists
// names the server in MORVIK_SERVER_PATH and makes the program depend on it.
//
// On Windows (the tests run under Wine, which cannot start the Linux server)
// the same class asks the morvik-server broker to start it:
// MORVIK_SERVER_BROKER_PORT_FILE names the file that holds the broker's
// port, and a CTest fixture runs the broker.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

#include <fstream>

#include "support/gbk.hpp"

#ifndef MORVIK_SERVER_BROKER_PORT_FILE
#error "MORVIK_SERVER_BROKER_PORT_FILE must name the port file of the morvik-server broker"
#endif
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef MORVIK_SERVER_PATH
#error "MORVIK_SERVER_PATH must name the morvik-server of this build"
#endif

extern char** environ;
#endif

namespace morvik::testing {

#ifdef _WIN32

class ServerProcess {
 public:
  // Has the broker start the server with the arguments (which give the
  // port: "--port 0" for a free one) and waits for the server's first line,
  // which names the port it listens on.
  explicit ServerProcess(const std::vector<std::string>& arguments) {
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("no WinSock");
    try {
      Start(arguments);
    } catch (...) {
      Release();
      throw;
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() {
    Stop();
    Release();
  }

  int Port() const { return port_; }

  // The next line the server printed (one for each request it served); the
  // empty text once it has stopped and every line has been read.
  std::string NextLine() {
    if (!stopped_.empty()) {
      std::string line = stopped_.front();
      stopped_.erase(stopped_.begin());
      return line;
    }
    return ReadLine();
  }

  // Has the broker end the server (SIGTERM) and returns its wait status.
  int Stop() {
    if (!running_) return status_;
    ::shutdown(broker_, SD_SEND);
    for (std::string line = ReadLine(); !line.empty(); line = ReadLine()) stopped_.push_back(line);
    return status_;
  }

  // Stops the server and returns the lines it printed that were not read yet.
  std::vector<std::string> StopAndReadRest() {
    Stop();
    std::vector<std::string> lines;
    lines.swap(stopped_);
    return lines;
  }

 private:
  void Start(const std::vector<std::string>& arguments) {
    int brokerPort = 0;
    std::ifstream(MORVIK_SERVER_BROKER_PORT_FILE) >> brokerPort;
    if (brokerPort <= 0)
      throw std::runtime_error("no morvik-server broker (" MORVIK_SERVER_BROKER_PORT_FILE ")");
    broker_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = ::htons(static_cast<u_short>(brokerPort));
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    if (broker_ == INVALID_SOCKET ||
        ::connect(broker_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR) {
      throw std::runtime_error("the morvik-server broker does not answer");
    }
    std::string request;
    for (const std::string& argument : arguments) request += LinuxFileName(argument) + "\n";
    request += "\n";
    ::send(broker_, request.data(), static_cast<int>(request.size()), 0);
    const std::string first = NextLine();
    const std::string prefix = "morvik-server listening on 127.0.0.1:";
    if (first.rfind(prefix, 0) != 0) {
      Stop();
      throw std::runtime_error("the server did not start: " + first);
    }
    port_ = std::stoi(first.substr(prefix.size()));
  }

  void Release() {
    if (broker_ != INVALID_SOCKET) ::closesocket(broker_);
    broker_ = INVALID_SOCKET;
    ::WSACleanup();
  }

  // The server reads files the test made: a Windows path ("C:\\...") is
  // given to it as the Linux file Wine keeps behind it.
  static std::string LinuxFileName(const std::string& argument) {
    if (argument.size() < 3 || argument[1] != ':' || (argument[2] != '\\' && argument[2] != '/'))
      return argument;
    using UnixFileName = char* (*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (unixFileName == nullptr) return argument;  // not under Wine
    char* unix = unixFileName(FileSystemPath(argument).c_str());
    if (unix == nullptr) return argument;
    std::string result = unix;
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return result;
  }

  // A line from the broker; the broker's closing line gives the status.
  std::string ReadLine() {
    if (!running_) return {};
    std::string line;
    char c = 0;
    while (::recv(broker_, &c, 1, 0) == 1 && c != '\n') line += c;
    const std::string statusPrefix = "morvik-server-broker: status ";
    if (line.rfind(statusPrefix, 0) == 0 || (line.empty() && c != '\n')) {
      if (!line.empty()) status_ = std::stoi(line.substr(statusPrefix.size()));
      running_ = false;
      return {};
    }
    return line;
  }

  SOCKET broker_ = INVALID_SOCKET;
  bool running_ = true;
  int status_ = 0;
  int port_ = 0;
  std::vector<std::string> stopped_;
};

#else

class ServerProcess {
 public:
  // Starts the server with the arguments (which give the port: "--port 0"
  // for a free one) and waits for its first line, which names the port it
  // listens on.
  explicit ServerProcess(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), MORVIK_SERVER_PATH);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int output[2];
    if (::pipe(output) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
      ::close(output[0]);
      pid_ = -1;
      throw std::runtime_error(std::string("cannot start ") + argv[0]);
    }
    output_ = ::fdopen(output[0], "r");
    const std::string first = NextLine();
    const std::string prefix = "morvik-server listening on 127.0.0.1:";
    if (first.rfind(prefix, 0) != 0) {
      Stop();
      throw std::runtime_error("the server did not start: " + first);
    }
    port_ = std::stoi(first.substr(prefix.size()));
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() {
    Stop();
    if (output_ != nullptr) std::fclose(output_);
  }

  int Port() const { return port_; }

  // The next line the server printed (one for each request it served); the
  // empty text once it has stopped and every line has been read.
  std::string NextLine() {
    std::string line;
    for (int c = std::fgetc(output_); c != EOF && c != '\n'; c = std::fgetc(output_))
      line += static_cast<char>(c);
    return line;
  }

  // Ends the one process this started (SIGTERM) and returns its wait status.
  int Stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, &status_, 0);
      pid_ = -1;
    }
    return status_;
  }

  // Stops the server and returns the lines it printed that were not read yet.
  std::vector<std::string> StopAndReadRest() {
    Stop();
    std::vector<std::string> lines;
    for (std::string line = NextLine(); !line.empty(); line = NextLine()) lines.push_back(line);
    return lines;
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  FILE* output_ = nullptr;
  int port_ = 0;
};

#endif

}  // namespace morvik::testing
