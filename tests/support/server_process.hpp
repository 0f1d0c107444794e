// morvik-server from this build, started for one test on the loopback
// address and stopped when the test is done. The test program's CMakeLists
// names the server in MORVIK_SERVER_PATH and makes the program depend on it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef MORVIK_SERVER_PATH
#error "MORVIK_SERVER_PATH must name the morvik-server of this build"
#endif

extern char** environ;

namespace morvik::testing {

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

}  // namespace morvik::testing
