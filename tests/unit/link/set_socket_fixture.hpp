// A settings file in a fresh folder, and the socket and clock that SetSocket
// sets up from it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "link/settings_keys.hpp"
#include "platform/ini_file.hpp"
#include "support/fakes.hpp"
#include "support/temp_folder.hpp"

namespace morvik::testing {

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

}  // namespace morvik::testing
