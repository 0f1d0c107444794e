#include "store/journal_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/errors.hpp"

namespace morvik::journal_file {

namespace {

[[noreturn]] void Fail(std::string_view action, const std::string& path, int error) {
  throw EInOutError("Cannot " + std::string(action) + " file " + path + ": " + std::strerror(error));
}

// Closes the descriptor on every path; Close() reports the result once.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Whether the close succeeded; a failed close may mean lost data.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

int OpenOrFail(const std::string& path, int flags, std::string_view action) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail(action, path, errno);
  return fd;
}

void WriteAllOrFail(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("write", path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Makes the rename itself durable. The journal is whole either way, so a
// folder that cannot be synced is no error.
void SyncFolder(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ReadAll(const std::string& path) {
  FileDescriptor file(OpenOrFail(path, O_RDONLY, "open"));
  std::string content;
  struct stat info;
  if (::fstat(file.Get(), &info) == 0 && info.st_size > 0)
    content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("read", path, errno);
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

void Append(const std::string& path, std::string_view bytes) {
  FileDescriptor file(OpenOrFail(path, O_WRONLY | O_APPEND | O_CREAT, "open"));
  WriteAllOrFail(file.Get(), bytes, path);
  if (!file.Close()) Fail("write", path, errno);
}

void ReplaceAtomically(const std::string& path, std::string_view bytes) {
  struct stat original;
  if (::stat(path.c_str(), &original) != 0) Fail("open", path, errno);

  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) Fail("create", temporary, errno);
  FileDescriptor file(fd);
  try {
    // The rewritten journal is the same journal: same permission bits and,
    // where the system lets us, the same owner.
    if (::fchmod(file.Get(), original.st_mode & 07777) != 0) Fail("write", temporary, errno);
    if (::fchown(file.Get(), original.st_uid, original.st_gid) != 0) {
      // Only a privileged process may hand a file to another owner; the
      // content is what matters.
    }
    WriteAllOrFail(file.Get(), bytes, temporary);
    if (::fsync(file.Get()) != 0) Fail("write", temporary, errno);
    if (!file.Close()) Fail("write", temporary, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) Fail("write", path, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  SyncFolder(path);
}

}  // namespace morvik::journal_file
