// The settings file's start marks when the file cannot be written: a Linux
// file attribute makes it so even for root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "link/settings.hpp"
#include "set_socket_fixture.hpp"

namespace morvik {
namespace {

using testing::SetSocketTest;

// Marks files and folders immutable for its lifetime. Tests run as root, for
// whom permission bits do not stop a write; the immutable flag does.
// Supported() is false where the file system or the rights do not allow it.
class ImmutableGuard {
 public:
  explicit ImmutableGuard(std::vector<std::string> paths) {
    for (auto& path : paths) {
      if (!SetImmutable(path, true)) {
        supported_ = false;
        break;
      }
      marked_.push_back(std::move(path));
    }
  }
  ~ImmutableGuard() {
    for (const auto& path : marked_) SetImmutable(path, false);
  }
  ImmutableGuard(const ImmutableGuard&) = delete;
  ImmutableGuard& operator=(const ImmutableGuard&) = delete;

  bool Supported() const { return supported_; }

 private:
  static bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }

  std::vector<std::string> marked_;
  bool supported_ = true;
};

TEST_F(SetSocketTest, SettingsFileThatCannotBeWrittenIsNoError) {
  const std::string text = "[ServerIp]\nip_address=127.0.0.2\nServerPort=2011\n";
  folder.Write("Stocksoft.ini", text);
  ImmutableGuard guard({path, folder.Path()});
  if (!guard.Supported()) GTEST_SKIP() << "this file system cannot make a file immutable";

  EXPECT_NO_THROW(SetSocket(path, socket, clock));

  EXPECT_EQ(socket.address, "127.0.0.2");
  EXPECT_EQ(socket.port, 2011);
  EXPECT_EQ(folder.Read("Stocksoft.ini"), text);
}

}  // namespace
}  // namespace morvik
