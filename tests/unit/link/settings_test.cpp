/*
 * Tests SetSocket, which reads the server address and port from the settings file into the socket
 * and then writes the start marks under TempUse. The address is read before the port, so a port
 * that is not a whole number leaves the new address set but the port and the marks untouched, and
 * it throws EConvertError. With the clock at 2011-01-01 09:08:07, TempDate becomes "2011-01-01
 * 23:59:59" and RevCount becomes "00".
 */
#include "link/settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "set_socket_fixture.hpp"

namespace morvik {
namespace {

using testing::SetSocketTest;
namespace keys = settings_keys;

TEST_F(SetSocketTest, TakesAddressAndPortAndMarksTheStart) {
  folder.Write("Stocksoft.ini",
               "[ServerIp]\r\nip_address = 127.0.0.2 \r\nServerPort=2011\r\n"
               "[TempUse]\r\nTempDate=2010-12-30 23:59:59\r\nRevCount=17\r\n");

  SetSocket(path, socket, clock);

  EXPECT_EQ(socket.address, "127.0.0.2");
  EXPECT_EQ(socket.port, 2011);
  EXPECT_EQ(Read(keys::kTempUse, keys::kTempDate), "2011-01-01 23:59:59");
  // The old RevCount of 17 is reset to "00".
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
    // Each case starts without a settings file, and the port is reset to 1898 so the test can show
    // that a failure leaves it untouched.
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
    // Empty marks show that SetSocket stopped before writing anything.
    EXPECT_EQ(Read(keys::kTempUse, keys::kTempDate), "");
    EXPECT_EQ(Read(keys::kTempUse, keys::kRevCount), "");
  }
  // The address was taken before the port failed.
  EXPECT_EQ(socket.address, "127.0.0.2");
}

}  // namespace
}  // namespace morvik
