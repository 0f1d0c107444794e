// Test helpers that put a file operation under the limits an ordinary user
// meets: a file size limit that stops a write part-way, as a full disk
// would, and a run as an unprivileged user, whom the permissions of files
// and folders bind (the tests may run as root, whom they do not).
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/temp_folder.hpp"

namespace morvik::testing {

// While it lives, no file can grow beyond the limit; a write that would
// fails (EFBIG) instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

// The user an ordinary-user run runs as: "nobody" for a privileged test,
// the test's own user otherwise. Files it must own are handed to it.
struct OrdinaryUser {
  uid_t uid;
  gid_t gid;
};

inline OrdinaryUser TheOrdinaryUser() {
  if (::geteuid() == 0) return {65534, 65534};
  return {::geteuid(), ::getegid()};
}

// A folder "app/" in the test's folder where the ordinary user may write the
// one file put there but create nothing.
class ReadOnlyFolder {
 public:
  ReadOnlyFolder(const TempFolder& folder, std::string_view fileName, std::string_view content)
      : folder_(folder.PathOf("app/")), file_(folder_ + std::string(fileName)) {
    std::filesystem::create_directory(folder_);
    folder.Write("app/" + std::string(fileName), content);
    const auto user = TheOrdinaryUser();
    ::chmod(folder.Path().c_str(), 0755);
    [[maybe_unused]] const int ignored = ::chown(file_.c_str(), user.uid, user.gid);
    ::chmod(folder_.c_str(), 0555);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  ~ReadOnlyFolder() { ::chmod(folder_.c_str(), 0755); }  // so that the folder can go

  // The folder, ending in '/'.
  const std::string& Path() const { return folder_; }
  const std::string& FilePath() const { return file_; }

 private:
  std::string folder_;
  std::string file_;
};

enum class Outcome { kDone, kRaised, kNotRun };

// Runs the work in a child process as the ordinary user and tells whether it
// ran to its end or raised. The work must not use the test's assertions: it
// runs in another process; check its effects on the files afterwards.
template <typename Work>
Outcome RunAsOrdinaryUser(Work work) {
  enum : int { kDoneStatus, kRaisedStatus, kNotRunStatus };
  const pid_t child = ::fork();
  if (child < 0) return Outcome::kNotRun;
  if (child == 0) {
    if (::geteuid() == 0) {
      const OrdinaryUser user = TheOrdinaryUser();
      if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
        ::_exit(kNotRunStatus);
      }
    }
    int status = kDoneStatus;
    try {
      work();
    } catch (const std::exception&) {
      status = kRaisedStatus;
    }
    ::_exit(status);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return Outcome::kNotRun;
  switch (WEXITSTATUS(status)) {
    case kDoneStatus:
      return Outcome::kDone;
    case kRaisedStatus:
      return Outcome::kRaised;
    default:
      return Outcome::kNotRun;
  }
}

}  // namespace morvik::testing
