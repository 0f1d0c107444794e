#include "platform/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/errors.hpp"

namespace morvik {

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

int Open(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Whether every byte was written; errno tells why not.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void WriteAllOrFail(int fd, std::string_view bytes, const std::string& path) {
  if (!WriteAll(fd, bytes)) Fail("write", path, errno);
}

// Everything from the descriptor's position to the end of the file.
std::string ReadRest(int fd, const std::string& path) {
  std::string content;
  struct stat info;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("read", path, errno);
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

// A file without any write bit is read-only for everybody, as on Windows;
// the system itself would let a privileged process write it.
void RefuseReadOnly(const std::string& path, const struct stat& info) {
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Fail("write", path, EACCES);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Where the file at the path really is, links followed; the path itself
// when that cannot be told.
std::string RealPathOf(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// Makes a rename durable. The file is whole either way, so a folder that
// cannot be synced is no error.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The last byte of the file, `length` bytes long; none for an empty file,
// nor for one that reads nothing there (a device).
std::optional<char> LastByte(int fd, off_t length, const std::string& path) {
  if (length == 0) return std::nullopt;
  char last = 0;
  ssize_t got;
  do {
    got = ::pread(fd, &last, 1, length - 1);
  } while (got < 0 && errno == EINTR);
  if (got < 0) Fail("read", path, errno);
  if (got == 0) return std::nullopt;
  return last;
}

// The rewrite for a file whose folder takes no new file: the same file
// overwritten, with its old bytes kept to put back when the new ones do not
// fit.
void RewriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = Open(path, O_RDWR);
  if (fd < 0) Fail("open", path, errno);
  FileDescriptor file(fd);
  struct stat info;
  if (::fstat(file.Get(), &info) != 0) Fail("open", path, errno);
  RefuseReadOnly(path, info);
  const std::string old = ReadRest(file.Get(), path);

  const auto writeFromStart = [&](std::string_view content) {
    return ::lseek(file.Get(), 0, SEEK_SET) == 0 && WriteAll(file.Get(), content) &&
           ::ftruncate(file.Get(), static_cast<off_t>(content.size())) == 0 && ::fsync(file.Get()) == 0;
  };
  if (!writeFromStart(bytes)) {
    const int error = errno;
    // The old bytes fitted before, so they fit again where the new ones
    // stopped; there is nothing more to do when even that fails.
    writeFromStart(old);
    Fail("write", path, error);
  }
  if (!file.Close()) Fail("write", path, errno);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = Open(path, O_RDONLY);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  if (fd < 0) Fail("open", path, errno);
  FileDescriptor file(fd);
  return ReadRest(file.Get(), path);
}

void AppendToFile(const std::string& path, std::string_view bytes) {
  // Read as well as write: the last byte tells whether a line is unfinished.
  const int fd = Open(path, O_RDWR | O_APPEND | O_CREAT);
  if (fd < 0) Fail("open", path, errno);
  FileDescriptor file(fd);
  struct stat info;
  if (::fstat(file.Get(), &info) != 0) Fail("open", path, errno);
  RefuseReadOnly(path, info);
  const off_t lengthBefore = info.st_size;

  const std::string_view lineStart =
      bytes.empty() ? std::string_view() : LineStartAfter(LastByte(file.Get(), lengthBefore, path));
  if (!WriteAll(file.Get(), lineStart) || !WriteAll(file.Get(), bytes)) {
    const int error = errno;
    // Part of a record would join the next one into a line nobody can read.
    [[maybe_unused]] const int ignored = ::ftruncate(file.Get(), lengthBefore);
    Fail("write", path, error);
  }
  if (!file.Close()) Fail("write", path, errno);
}

void ReplaceFileAtomically(const std::string& path, std::string_view bytes, const ReplaceOptions& options) {
  struct stat original;
  const bool existed = ::stat(path.c_str(), &original) == 0;
  if (!existed && (errno != ENOENT || !options.newFileMode)) Fail("open", path, errno);
  const std::string target = existed ? RealPathOf(path) : path;
  if (existed) {
    RefuseReadOnly(path, original);
    // Replacing a file by a new one would need no permission on the file.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) Fail("write", path, errno);
  }

  std::string temporary = target + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    if (!existed) Fail("create", temporary, errno);
    RewriteInPlace(path, bytes);
    return;
  }
  FileDescriptor file(fd);
  try {
    // The new content is the same file: same permission bits and, where the
    // system lets us, the same owner.
    const mode_t mode = existed ? (original.st_mode & 07777) : static_cast<mode_t>(*options.newFileMode);
    if (::fchmod(file.Get(), mode) != 0) Fail("write", temporary, errno);
    if (existed && (original.st_uid != ::geteuid() || original.st_gid != ::getegid())) {
      // Only a privileged process may hand a file to another owner; the
      // content is what matters.
      [[maybe_unused]] const int ignored = ::fchown(file.Get(), original.st_uid, original.st_gid);
    }
    WriteAllOrFail(file.Get(), bytes, temporary);
    if (::fsync(file.Get()) != 0) Fail("write", temporary, errno);
    if (!file.Close()) Fail("write", temporary, errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0) Fail("write", path, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  SyncFolder(FolderOf(target));
}

}  // namespace morvik
