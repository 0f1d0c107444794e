#include "link/settings.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "link/settings_keys.hpp"
#include "platform/ini_file.hpp"
#include "support/fakes.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::FakeClientSocket;
using testing::FakeClock;
using testing::TempFolder;
namespace keys = settings_keys;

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

class SetSocketTest : public ::testing::Test {
 protected:
  SetSocketTest() {
    socket.address = "127.0.0.1";
    socket.port = 1898;
  }
  std::string Read(std::string_view section, std::string_view key) const {
    return IniFile(path).ReadString(section, key);
  }

  TempFolder folder;
  std::string path = folder.PathOf("Stocksoft.ini");
  FakeClientSocket socket;
  FakeClock clock{{2011, 1, 1, 9, 8, 7, 6}};
};

TEST_F(SetSocketTest, TakesAddressAndPortAndMarksTheStart) {
  folder.Write("Stocksoft.ini",
               "[ServerIp]\r\nip_address = 127.0.0.2 \r\nServerPort=2011\r\n"
               "[TempUse]\r\nTempDate=2010-12-30 23:59:59\r\nRevCount=17\r\n");

  SetSocket(path, socket, clock);

  EXPECT_EQ(socket.address, "127.0.0.2");
  EXPECT_EQ(socket.port, 2011);
  EXPECT_EQ(Read(keys::kTempUse, keys::kTempDate), "2011-01-01 23:59:59");
  EXPECT_EQ(Read(keys::kTempUse, keys::kRevCount), "00");
  EXPECT_EQ(Read(keys::kServerIp, keys::kIpAddress), "127.0.0.2");
}

TEST_F(SetSocketTest, PortThatIsNoWholeNumberStopsBeforeTheStartMarks) {
  struct Case {
    const char* what;
    std::string fileText;
    std::string message;
  };
  const Case cases[] = {
      {"no settings file", "", "'' is not a valid integer value"},
      {"no port key", "[ServerIp]\nip_address=127.0.0.2\n", "'' is not a valid integer value"},
      {"letters in the port", "[ServerIp]\nip_address=127.0.0.2\nServerPort=18x9\n",
       "'18x9' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path);
    if (!c.fileText.empty()) folder.Write("Stocksoft.ini", c.fileText);
    socket.port = 1898;
    try {
      SetSocket(path, socket, clock);
      FAIL() << "no error";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    EXPECT_EQ(socket.port, 1898);
    EXPECT_EQ(Read(keys::kTempUse, keys::kTempDate), "");
    EXPECT_EQ(Read(keys::kTempUse, keys::kRevCount), "");
  }
  // The address was taken before the port failed.
  EXPECT_EQ(socket.address, "127.0.0.2");
}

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
