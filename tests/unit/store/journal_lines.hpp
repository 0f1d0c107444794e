// The journal lines and the fixture that the journal tests share: the
// portable ones and those about POSIX file details.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "support/journals_fixture.hpp"

namespace morvik {

constexpr std::string_view kPicks = "123456StockInfo.txt";
constexpr std::string_view kBulletins = "123456StockDate.txt";

// A pick line as the poll writes it from a reply whose fields are full width.
inline std::string PickLine(std::string_view time, std::string_view code = "600001",
                            std::string_view name = "ABCDEFGH  ", std::string_view price = "12.50") {
  std::string paddedTime(time);
  paddedTime.resize(std::max<std::size_t>(paddedTime.size(), 20), ' ');
  return std::string(code) + "*" + std::string(name) + "*" + paddedTime + "*" + std::string(price) + "\r\n";
}

inline std::string BulletinLine(std::string_view date, std::string_view text = "hold half") {
  return std::string(date) + " 15:30:00 *" + std::string(text) + "\r\n";
}

class JournalsTest : public testing::JournalsFixture<> {
 protected:
  JournalsTest() { clock.now = {2011, 1, 6, 8, 30, 0, 0}; }
};
}  // namespace morvik
