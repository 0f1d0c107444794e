#include "link/session.hpp"

#include "base/text.hpp"

namespace morvik {

std::string RequestText(std::string_view code, std::string_view userId, std::string_view password) {
  std::string text(code);
  text += userId;
  text += password;
  text += "016";  // a fixed text: the length of what stands before it when both have six characters
  return text;
}

bool HasCode(std::string_view reply, std::string_view code) { return Field(reply, 1, 4) == code; }

std::string PickJournalName(std::string_view userId) { return std::string(userId) + "StockInfo.txt"; }

std::string BulletinJournalName(std::string_view userId) { return std::string(userId) + "StockDate.txt"; }

}  // namespace morvik
