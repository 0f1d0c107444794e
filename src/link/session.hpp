// What a successful sign-in leaves behind for every later exchange.
#pragma once

#include <string>
#include <string_view>

namespace morvik {

// The sign-in record: the signed-in user number and password, GBK bytes.
struct TUseInfo {
  std::string UseId;
  std::string UsePass;
};

// The sign-in record and the two journal file names (bare names; the
// journals put the application folder in front).
struct Session {
  TUseInfo useInfo;
  std::string pickJournalName;
  std::string bulletinJournalName;
};

// The reserved user number: never polls, its pick journal is emptied at each
// start, and it asks for the bulletin only while the box is not current.
inline constexpr std::string_view kReservedUserId = "000000";

inline constexpr std::string_view kLoginCode = "7301";
inline constexpr std::string_view kPickCode = "7302";
inline constexpr std::string_view kBulletinCode = "7303";
inline constexpr std::string_view kTimeCode = "7304";

inline constexpr int kLoginWaitMs = 500;
inline constexpr int kClockWaitMs = 500;
inline constexpr int kPollWaitMs = 5000;
inline constexpr int kScheduleWaitMs = 5000;

// code + user number + password + "016", the user number and password taken
// as held, without padding or cutting.
std::string RequestText(std::string_view code, std::string_view userId, std::string_view password);
inline std::string RequestText(std::string_view code, const TUseInfo& use) {
  return RequestText(code, use.UseId, use.UsePass);
}

// Whether positions 1-4 of a reply are the request's own code.
bool HasCode(std::string_view reply, std::string_view code);

std::string PickJournalName(std::string_view userId);      // user number + "StockInfo.txt"
std::string BulletinJournalName(std::string_view userId);  // user number + "StockDate.txt"

}  // namespace morvik
