// What morvik-server answers: accounts, the pick feed, the daily bulletin and
// the server's clock (UTC+8), and the 300-byte reply frames built from them.
// The sockets live in main.cpp; this part is plain and testable.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvik::server {

inline constexpr std::size_t kFrameSize = 300;

// A bad command line or input file; the text says what and where.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Account {
  std::string user;    // 6 bytes
  std::string pass;    // 6 bytes
  std::string expiry;  // "YYYY-MM-DD HH:MM:SS"; empty: chosen when the service starts
  bool expired = false;
};

struct Pick {
  std::int64_t delaySeconds = 0;  // after the server's start
  std::string code;               // up to 6 bytes
  std::string name;               // GBK, up to 10 bytes
  std::string price;              // up to 30 bytes
};

enum class Fault { None, Silent, Close, Reset, Split, NoNul, WrongCode };

struct Options {
  int port = 1898;
  std::vector<Account> accounts;
  std::vector<Pick> picks;
  std::string bulletinText;  // GBK; empty: the built-in text
  int bulletinFromMinute = 15 * 60;
  bool bulletinEveryRequest = false;
  std::int64_t timeOffsetSeconds = 0;
  Fault fault = Fault::None;
  int splitDelayMs = 200;
  std::string logFile;
  bool help = false;
};

// "USER:PASS[:EXPIRY][:expired]", EXPIRY as "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
Account ParseAccount(std::string_view text);
// One account per line in the form of ParseAccount; '#' lines and blank lines are skipped.
std::vector<Account> ParseAccounts(std::string_view content, std::string_view fileName);
// One pick per line: "DELAY_SECONDS CODE NAME PRICE", separated by blanks or tabs.
std::vector<Pick> ParsePicks(std::string_view content, std::string_view fileName);
// count picks of well-known shares, the first at once, then one every intervalSeconds.
std::vector<Pick> GeneratePicks(int count, int intervalSeconds, unsigned seed);

Options ParseOptions(const std::vector<std::string>& arguments);
std::string HelpText();

// The answers. Thread-safe: each connection calls Answer from its own thread.
class Service {
 public:
  // Milliseconds since 1970-01-01 00:00:00 UTC.
  using UtcClock = std::function<std::int64_t()>;
  static std::int64_t SystemUtcMilliseconds();

  explicit Service(Options options, UtcClock clock = SystemUtcMilliseconds);

  struct Answer {
    std::string reply;  // the reply text, before padding; empty: close without answering
    std::string line;   // what happened, for the console: "7302 000001 pick 600519"
  };
  // The reply to the bytes a client sent (its text runs to the first NUL).
  // With deliver false nothing is marked as delivered.
  Answer Respond(std::string_view request, bool deliver = true);

  // The text padded to a frame with NUL bytes (cut at 300).
  static std::string Frame(std::string_view text);

  // The server's date-time text at UTC+8 plus the offset.
  std::string ServerTimeText() const;
  const Options& Settings() const { return options_; }

 private:
  std::int64_t ServerMilliseconds() const;
  const Account* FindAccount(std::string_view user) const;
  bool IsExpired(const Account& account) const;
  std::string PickReply(const Account& account, bool deliver, std::string& line);
  std::string BulletinReply(const Account& account, bool deliver, std::string& line);

  Options options_;
  UtcClock clock_;
  std::int64_t startServerMs_;
  std::mutex mutex_;
  std::map<std::string, std::size_t> picksDelivered_;     // per user
  std::map<std::string, std::string> bulletinDelivered_;  // per user: the server date
};

// The reply text of a fault that still answers: cut in two, without NUL, or
// under another code.
std::string WrongCode(std::string_view reply);
std::string WithoutNul(std::string_view reply);

}  // namespace morvik::server
