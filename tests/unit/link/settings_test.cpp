#include "link/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "link/settings_keys.hpp"
#include "platform/ini_file.hpp"
#include "support/fakes.hpp"
#include "unit/link/temp_folder.hpp"

namespace morvik {
namespace {

using testing::FakeClientSocket;
using testing::FakeClock;
using testing::TempFolder;
namespace keys = settings_keys;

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
  std::string path = folder.Path("Stocksoft.ini");
  FakeClientSocket socket;
  FakeClock clock{{2011, 1, 1, 9, 8, 7, 6}};
};

TEST_F(SetSocketTest, TakesAddressAndPortAndMarksTheStart) {
  testing::WriteFile(path,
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
    if (!c.fileText.empty()) testing::WriteFile(path, c.fileText);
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
  testing::WriteFile(path, text);
  testing::ImmutableGuard guard({path, folder.Root().string()});
  if (!guard.Supported()) GTEST_SKIP() << "this file system cannot make a file immutable";

  EXPECT_NO_THROW(SetSocket(path, socket, clock));

  EXPECT_EQ(socket.address, "127.0.0.2");
  EXPECT_EQ(socket.port, 2011);
  EXPECT_EQ(testing::ReadFile(path), text);
}

}  // namespace
}  // namespace morvik
