/*
 * Turns command-line options and account and pick files into an Options value, then answers the
 * client's 19-byte requests with reply texts that the caller pads into 300-byte frames.
 * ParseOptions gathers accounts, picks, the bulletin and fault settings and returns them. Service
 * takes those Options and a UTC clock, and fills in defaults once when it is built. Respond then
 * checks each request's code, length and credentials before handing pick and bulletin requests to
 * PickReply and BulletinReply. Those two share per-user delivery state under one mutex, so
 * concurrent connections each see a pick or a day's bulletin once.
 */
#include "server_core.hpp"

#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "base/datetime.hpp"
#include "base/text.hpp"

namespace morvik::server {

namespace {

constexpr std::int64_t kUtcPlus8Ms = 8LL * 3600 * 1000;
constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

const std::int64_t kEpochMs = ToMilliseconds(DateTime{1970, 1, 1, 0, 0, 0, 0});

// Cuts text to width bytes and fills the rest with blanks, so every reply field has a fixed size;
// for example "600519" at width 10 gains four trailing blanks.
std::string Padded(std::string_view text, std::size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

// Pure ASCII reads the same in UTF-8 and GBK, so ToGbk skips iconv for it.
bool IsAsciiOnly(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Texts typed on a UTF-8 terminal or kept in UTF-8 files are sent as GBK,
// as the client expects; a text that is no UTF-8 is taken as GBK already.
std::string ToGbk(std::string_view text) {
  if (IsAsciiOnly(text)) return std::string(text);
  iconv_t converter = iconv_open("GBK", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(text);
  // GBK uses at most two bytes per character and UTF-8 at least one, so twice the input length
  // plus a little always holds the result.
  std::string out(text.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  // On invalid or incomplete UTF-8, the input bytes are returned unchanged rather than partly
  // converted.
  if (result == static_cast<std::size_t>(-1)) return std::string(text);
  out.resize(out.size() - outLeft);
  return out;
}

// Reads the whole file as raw bytes, so GBK or UTF-8 content reaches the parsers untouched; an
// unreadable path becomes a UsageError.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Splits at '\n' only, so a '\r' stays on its line. A final newline adds no empty line, a last
// line without a newline is kept, and empty content yields no lines.
std::vector<std::string_view> Lines(std::string_view content) {
  std::vector<std::string_view> lines;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    lines.push_back(content.substr(0, end));
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

// Accepts only ASCII digits, at most 12 of them, so std::stoll cannot overflow; signs, blanks and
// empty text are rejected with what named in the message.
std::int64_t WholeNumber(std::string_view text, std::string_view what) {
  if (text.empty() || text.size() > 12 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw UsageError(std::string(what) + ": not a whole number: " + std::string(text));
  }
  return std::stoll(std::string(text));
}

// Keeps the first 40 bytes for console lines, turning blanks, control bytes and non-ASCII bytes
// into '.'.
std::string Printable(std::string_view text) {
  std::string result;
  for (char c : text.substr(0, 40)) {
    result += (c > 32 && c < 127) ? c : '.';
  }
  return result;
}

}  // namespace

// Only the first two colons split the spec, so an expiry time such as "2012-05-01 08:30:00" keeps
// its own colons. "000001:123456:2012-05-01:expired" gives user "000001", pass "123456", expired
// true and expiry "2012-05-01 23:59:59".
Account ParseAccount(std::string_view text) {
  const std::string spec(text);
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) throw UsageError("account " + spec + ": expected USER:PASS");
  const std::size_t second = text.find(':', first + 1);
  Account account;
  account.user = ToGbk(text.substr(0, first));
  // With no second colon the length is npos, so the password runs to the end of the text.
  account.pass =
      ToGbk(text.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
  // The length is checked after GBK conversion, because the request carries six raw bytes for each
  // field.
  if (account.user.size() != 6 || account.pass.size() != 6) {
    throw UsageError("account " + spec + ": user number and password must be 6 bytes each");
  }
  std::string_view rest = second == std::string_view::npos ? std::string_view() : text.substr(second + 1);
  constexpr std::string_view kMark = ":expired";
  // A bare "expired" after the password marks the account without giving an expiry.
  if (rest == kMark.substr(1)) {
    account.expired = true;
    rest = {};
  } else if (rest.size() > kMark.size() && rest.substr(rest.size() - kMark.size()) == kMark) {
    account.expired = true;
    rest.remove_suffix(kMark.size());
  }
  if (!rest.empty()) {
    std::string expiry(rest);
    // A date alone means the end of that day.
    if (expiry.size() == 10) expiry += " 23:59:59";
    if (expiry.size() != 19 || !ParseDateTime(expiry)) {
      throw UsageError("account " + spec + ": expiry must be YYYY-MM-DD or YYYY-MM-DD HH:MM:SS");
    }
    account.expiry = expiry;
  }
  return account;
}

std::vector<Account> ParseAccounts(std::string_view content, std::string_view fileName) {
  std::vector<Account> accounts;
  int number = 0;
  // Line numbers count blank and comment lines too, so error messages point at the real line in
  // the file.
  for (std::string_view line : Lines(content)) {
    ++number;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    try {
      accounts.push_back(ParseAccount(trimmed));
    } catch (const UsageError& error) {
      throw UsageError(std::string(fileName) + ":" + std::to_string(number) + ": " + error.what());
    }
  }
  return accounts;
}

std::vector<Pick> ParsePicks(std::string_view content, std::string_view fileName) {
  std::vector<Pick> picks;
  int number = 0;
  for (std::string_view line : Lines(content)) {
    ++number;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    const std::string where = std::string(fileName) + ":" + std::to_string(number);
    std::istringstream fields(trimmed);
    std::string delay, code, name, price, extra;
    // operator>> splits on any whitespace, so exactly four fields are required and a fifth is an
    // error.
    if (!(fields >> delay >> code >> name >> price) || (fields >> extra)) {
      throw UsageError(where + ": expected DELAY_SECONDS CODE NAME PRICE");
    }
    Pick pick{WholeNumber(delay, where), code, ToGbk(name), price};
    // Limits are checked on the name after GBK conversion, matching the field widths PickReply
    // pads to.
    if (pick.code.size() > 6 || pick.name.size() > 10 || pick.price.size() > 30) {
      throw UsageError(where + ": code up to 6, name up to 10 (GBK bytes), price up to 30 bytes");
    }
    picks.push_back(std::move(pick));
  }
  return picks;
}

std::vector<Pick> GeneratePicks(int count, int intervalSeconds, unsigned seed) {
  struct Share {
    const char* code;
    const char* name;  // GBK
    int price;
  };
  static const Share kShares[] = {
      {"600519", "\xB9\xF3\xD6\xDD\xC3\xA9\xCC\xA8", 1680},  // 贵州茅台
      {"000001", "\xC6\xBD\xB0\xB2\xD2\xF8\xD0\xD0", 11},    // 平安银行
      {"000858", "\xCE\xE5\xC1\xB8\xD2\xBA", 150},           // 五粮液
      {"000651", "\xB8\xF1\xC1\xA6\xB5\xE7\xC6\xF7", 38},    // 格力电器
      {"600036", "\xD5\xD0\xC9\xCC\xD2\xF8\xD0\xD0", 33},    // 招商银行
      {"300750", "\xC4\xFE\xB5\xC2\xCA\xB1\xB4\xFA", 190},   // 宁德时代
      {"601318", "\xD6\xD0\xB9\xFA\xC6\xBD\xB0\xB2", 45},    // 中国平安
      {"002594", "\xB1\xC8\xD1\xC7\xB5\xCF", 240},           // 比亚迪
      {"002415", "\xBA\xA3\xBF\xB5\xCD\xFE\xCA\xD3", 32},    // 海康威视
      {"601012", "\xC2\xA1\xBB\xF9\xC2\xCC\xC4\xDC", 22},    // 隆基绿能
      {"600887", "\xD2\xC1\xC0\xFB\xB9\xC9\xB7\xDD", 28},    // 伊利股份
      {"000333", "\xC3\xC0\xB5\xC4\xBC\xAF\xCD\xC5", 60},    // 美的集团
      {"600276", "\xBA\xE3\xC8\xF0\xD2\xBD\xD2\xA9", 45},    // 恒瑞医药
      {"300059", "\xB6\xAB\xB7\xBD\xB2\xC6\xB8\xBB", 15},    // 东方财富
      {"601899", "\xD7\xCF\xBD\xF0\xBF\xF3\xD2\xB5", 13},    // 紫金矿业
      {"000002", "\xCD\xF2\xBF\xC6\xA3\xC1", 9},             // 万科Ａ
  };
  constexpr std::size_t kShareCount = std::size(kShares);
  std::mt19937 random(seed);
  std::vector<std::size_t> order(kShareCount);
  for (std::size_t i = 0; i < kShareCount; ++i) order[i] = i;
  // The shares are shuffled once; picks then cycle through that order, so with more picks than
  // shares the same sequence repeats.
  std::shuffle(order.begin(), order.end(), random);
  std::uniform_int_distribution<int> percent(-500, 500);  // hundredths of a per cent
  std::vector<Pick> picks;
  for (int i = 0; i < count; ++i) {
    const Share& share = kShares[order[static_cast<std::size_t>(i) % kShareCount]];
    // The price moves by up to five per cent either way. For a price of 150 and a draw of 123,
    // 15000 × 1.0123 = 15184.5 rounds to 15185 cents, printed as "151.85".
    const long cents = std::lround(share.price * 100.0 * (1.0 + percent(random) / 10000.0));
    char price[32];
    std::snprintf(price, sizeof price, "%ld.%02ld", cents / 100, cents % 100);
    // Pick i comes i × intervalSeconds after the start, so the first is available at once.
    picks.push_back({static_cast<std::int64_t>(i) * intervalSeconds, share.code, share.name, price});
  }
  return picks;
}

// The text printed for --help; it describes the behaviour of ParseOptions and Service and must
// change with them.
std::string HelpText() {
  return R"(morvik-server: a demo and test server for the Morvik client.

Listens on 127.0.0.1 and answers one request frame per connection: 7301 sign-in,
7302 pick poll, 7303 daily bulletin, 7304 server time. Replies are 300-byte
frames padded with NUL bytes. Every request served prints one line on standard
output, for example "7301 000001 ok", "7302 000001 pick 600519",
"7302 000001 none", "7303 000001 bulletin", "7304 000001 time 2011-01-01 12:00:00".
The first line printed is "morvik-server listening on 127.0.0.1:PORT".

Usage: morvik-server [options]

  --port N              TCP port (default 1898; 0 picks a free one, see the first line)
  --account SPEC        an account: USER:PASS[:EXPIRY][:expired], repeatable.
                        USER and PASS are 6 bytes each; EXPIRY is YYYY-MM-DD or
                        "YYYY-MM-DD HH:MM:SS" (default: a year from today). An
                        account is expired when marked so or when its expiry has passed.
  --accounts FILE       accounts, one SPEC per line; '#' lines are comments.
                        Without --account or --accounts: the account 000001:123456.
  --picks FILE          the pick feed, one pick per line:
                          DELAY_SECONDS CODE NAME PRICE
                        e.g. "30 600519 贵州茅台 1685.20": the pick becomes available
                        30 s after the start and carries that moment as its time.
                        Fields are separated by blanks; NAME has no blanks.
  --generate-picks N    N picks of well-known shares, the first at once
  --pick-interval S     seconds between generated picks (default 60)
  --seed N              seed for the generated picks (default 1)
  --bulletin TEXT       the daily bulletin text (up to 200 GBK bytes)
  --bulletin-from HH:MM server time from which the bulletin is given (default 15:00)
  --bulletin-every-request
                        give the bulletin at every 7303 request from that time,
                        not once per user and day
  --time-offset SECONDS added to the server's clock (UTC+8), may be negative
  --fault MODE          misbehave on every connection: silent (accept, never answer),
                        close (close at once), reset (read the request, then reset),
                        split (answer in two pieces, the first 40 bytes),
                        nonul (300 bytes without NUL, blank padded),
                        wrongcode (answer under another code; nothing counts as delivered)
  --split-delay-ms MS   pause between the two pieces of split (default 200)
  --log FILE            also append every printed line to FILE
  --help                this text

Each pick goes to each user once, oldest first, one per 7302 request; without a
pick due the status is "1". The bulletin (status "0", the server date, the text)
goes to each user once per server day from the --bulletin-from time on;
otherwise status "1". A wrong user number or password, an expired account, or a
request that is not 19 bytes ending in "016" gets the code and status "1" (7304:
the code alone); a request without a known code is closed without an answer.
Texts given in UTF-8 (command line, files) are sent as GBK; other bytes are sent
as they are. SIGINT and SIGTERM stop the server.
)";
}

Options ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  int generateCount = 0;
  int pickInterval = 60;
  unsigned seed = 1;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    // Consumes the next argument by advancing i, so the loop does not read a flag's value as
    // another flag.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw UsageError(flag + " needs a value");
      return arguments[++i];
    };
    // WholeNumber takes digits only, so a leading '-' is stripped here and applied afterwards, and
    // the range check sees the signed value.
    auto number = [&](std::int64_t low, std::int64_t high) {
      const std::string& text = value();
      const bool negative = !text.empty() && text.front() == '-';
      std::int64_t result = WholeNumber(negative ? text.substr(1) : text, flag);
      if (negative) result = -result;
      if (result < low || result > high) throw UsageError(flag + ": out of range: " + text);
      return result;
    };
    if (flag == "--help" || flag == "-h") {
      options.help = true;
    } else if (flag == "--port") {
      options.port = static_cast<int>(number(0, 65535));
    } else if (flag == "--account") {
      options.accounts.push_back(ParseAccount(value()));
    } else if (flag == "--accounts") {
      const std::string& file = value();
      // Accounts from --account and --accounts accumulate in command-line order; scalar options
      // take their last value.
      for (Account& account : ParseAccounts(ReadFile(file), file))
        options.accounts.push_back(std::move(account));
    } else if (flag == "--picks") {
      const std::string& file = value();
      for (Pick& pick : ParsePicks(ReadFile(file), file)) options.picks.push_back(std::move(pick));
    } else if (flag == "--generate-picks") {
      generateCount = static_cast<int>(number(0, 100000));
    } else if (flag == "--pick-interval") {
      pickInterval = static_cast<int>(number(0, 86400 * 365));
    } else if (flag == "--seed") {
      seed = static_cast<unsigned>(number(0, 4294967295LL));
    } else if (flag == "--bulletin") {
      options.bulletinText = ToGbk(value());
      if (options.bulletinText.size() > 200) throw UsageError("--bulletin: more than 200 GBK bytes");
    } else if (flag == "--bulletin-from") {
      const std::string& text = value();
      // The time is checked by parsing it on a fixed date; the length test also rejects forms such
      // as "9:00". "15:30" gives minute 930.
      const auto time = ParseDateTime("2000-01-01 " + text);
      if (!time || text.size() != 5) throw UsageError("--bulletin-from: expected HH:MM, got " + text);
      options.bulletinFromMinute = time->hour * 60 + time->minute;
    } else if (flag == "--bulletin-every-request") {
      options.bulletinEveryRequest = true;
    } else if (flag == "--time-offset") {
      options.timeOffsetSeconds = number(-100LL * 365 * 86400, 100LL * 365 * 86400);
    } else if (flag == "--fault") {
      static const std::map<std::string, Fault> kFaults = {
          {"none", Fault::None},           {"silent", Fault::Silent}, {"close", Fault::Close},
          {"reset", Fault::Reset},         {"split", Fault::Split},   {"nonul", Fault::NoNul},
          {"wrongcode", Fault::WrongCode},
      };
      const std::string& mode = value();
      const auto found = kFaults.find(mode);
      if (found == kFaults.end()) throw UsageError("--fault: unknown mode " + mode);
      options.fault = found->second;
    } else if (flag == "--split-delay-ms") {
      options.splitDelayMs = static_cast<int>(number(0, 600000));
    } else if (flag == "--log") {
      options.logFile = value();
    } else {
      throw UsageError("unknown option " + flag + " (see --help)");
    }
  }
  // Generated picks are added after all arguments are read, so --pick-interval and --seed may come
  // in any order; Service sorts file and generated picks together.
  if (generateCount > 0) {
    for (Pick& pick : GeneratePicks(generateCount, pickInterval, seed))
      options.picks.push_back(std::move(pick));
  }
  // The default account is added only when no account was given at all.
  if (options.accounts.empty()) options.accounts.push_back(ParseAccount("000001:123456"));
  return options;
}

std::int64_t Service::SystemUtcMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Service::Service(Options options, UtcClock clock) : options_(std::move(options)), clock_(std::move(clock)) {
  // The start time is taken once; every pick's availability and reported time is measured from it.
  startServerMs_ = ServerMilliseconds();
  // PickReply walks the picks by a per-user index and looks only at the next one, so they must be
  // in ascending delay order; the stable sort keeps file order for equal delays.
  std::stable_sort(options_.picks.begin(), options_.picks.end(),
                   [](const Pick& a, const Pick& b) { return a.delaySeconds < b.delaySeconds; });
  if (options_.bulletinText.empty()) {
    // 明日仓位控制在三成以内，逢高减仓，不追高。
    options_.bulletinText =
        "\xC3\xF7\xC8\xD5\xB2\xD6\xCE\xBB\xBF\xD8\xD6\xC6\xD4\xDA\xC8\xFD\xB3\xC9\xD2\xD4\xC4\xDA\xA3\xAC\xB7"
        "\xEA"
        "\xB8\xDF\xBC\xF5\xB2\xD6\xA3\xAC\xB2\xBB\xD7\xB7\xB8\xDF\xA1\xA3";
  }
  DateTime today = FromMilliseconds(startServerMs_);
  for (Account& account : options_.accounts) {
    if (!account.expiry.empty()) continue;
    // A missing expiry becomes the end of today plus 365 days, or the end of yesterday for an
    // account marked expired, which is already past.
    const std::int64_t dayMs = account.expired ? -kDayMs : 365 * kDayMs;
    DateTime expiry =
        FromMilliseconds(ToMilliseconds({today.year, today.month, today.day, 23, 59, 59, 0}) + dayMs);
    account.expiry = FormatDateTime(expiry);
  }
}

std::int64_t Service::ServerMilliseconds() const {
  // kEpochMs converts Unix milliseconds into the millisecond scale of ToMilliseconds and
  // FromMilliseconds; the eight hours and the offset then give server local time.
  return kEpochMs + clock_() + kUtcPlus8Ms + options_.timeOffsetSeconds * 1000;
}

std::string Service::ServerTimeText() const { return FormatDateTime(FromMilliseconds(ServerMilliseconds())); }

// Longer texts are cut at kFrameSize and shorter ones are filled with NUL bytes.
std::string Service::Frame(std::string_view text) {
  std::string frame(text.substr(0, kFrameSize));
  frame.resize(kFrameSize, '\0');
  return frame;
}

// Searches linearly; when two accounts share a user number, the first one listed wins.
const Account* Service::FindAccount(std::string_view user) const {
  for (const Account& account : options_.accounts) {
    if (account.user == user) return &account;
  }
  return nullptr;
}

bool Service::IsExpired(const Account& account) const {
  // Both strings are fixed-width "YYYY-MM-DD HH:MM:SS", so string order is time order; an expiry
  // equal to the current second still counts as valid.
  return account.expired || account.expiry < ServerTimeText();
}

Service::Answer Service::Respond(std::string_view request, bool deliver) {
  // The request ends at the first NUL, so the padding of a 300-byte request frame is ignored.
  const std::string_view text = request.substr(0, request.find('\0'));
  const std::string_view code = text.substr(0, 4);
  if (code != "7301" && code != "7302" && code != "7303" && code != "7304") {
    // An empty reply makes the caller close the connection without answering.
    return {"", "bad request " + Printable(text)};
  }
  const std::string refusal = std::string(code) + (code == "7304" ? "" : "1");
  // A valid request is 19 bytes: a four-byte code, a six-byte user, a six-byte password and "016",
  // e.g. "7301000001123456016".
  if (text.size() != 19 || text.substr(16) != "016") {
    return {refusal, std::string(code) + " malformed " + Printable(text)};
  }
  const std::string user(text.substr(4, 6));
  const std::string label = std::string(code) + " " + Printable(user);
  const Account* account = FindAccount(user);
  if (account == nullptr || account->pass != text.substr(10, 6)) return {refusal, label + " refused"};

  if (code == "7301") {
    // Sign-in reports an expired account with status "2" and still returns its expiry, instead of
    // the plain refusal.
    if (IsExpired(*account)) return {"73012" + account->expiry, label + " expired"};
    return {"73010" + account->expiry, label + " ok"};
  }
  if (code == "7304") {
    const std::string now = ServerTimeText();
    return {"7304" + now + " ", label + " time " + now};
  }
  // Only pick and bulletin requests from expired accounts are refused; 7304 answers regardless of
  // expiry.
  if (IsExpired(*account)) return {refusal, label + " expired"};
  std::string line = label;
  std::string reply =
      code == "7302" ? PickReply(*account, deliver, line) : BulletinReply(*account, deliver, line);
  return {reply, line};
}

std::string Service::PickReply(const Account& account, bool deliver, std::string& line) {
  std::lock_guard lock(mutex_);
  // operator[] creates a zero index the first time a user polls, so every user starts at the
  // oldest pick.
  std::size_t& delivered = picksDelivered_[account.user];
  if (delivered >= options_.picks.size()) {
    line += " none";
    return "73021";
  }
  const Pick& pick = options_.picks[delivered];
  const std::int64_t pickedMs = startServerMs_ + pick.delaySeconds * 1000;
  // Since picks are sorted, a next pick that is not yet due means none of the later ones is due
  // either.
  if (pickedMs > ServerMilliseconds()) {
    line += " none";
    return "73021";
  }
  // With deliver false the same pick is sent again on the next poll.
  if (deliver) ++delivered;
  line += " pick " + pick.code;
  // The reply is 5 + 6 + 10 + 20 + 30 = 71 bytes; the 19-character time fills 20 bytes with one
  // trailing blank.
  return "73020" + Padded(pick.code, 6) + Padded(pick.name, 10) +
         Padded(FormatDateTime(FromMilliseconds(pickedMs)), 20) + Padded(pick.price, 30);
}

std::string Service::BulletinReply(const Account& account, bool deliver, std::string& line) {
  // The time is read before taking the lock, so the clock call stays outside the critical section.
  const DateTime now = FromMilliseconds(ServerMilliseconds());
  const std::string today = FormatDate(now);
  std::lock_guard lock(mutex_);
  std::string& lastDay = bulletinDelivered_[account.user];
  // Compares minutes of the day: with the default 900 (15:00), 14:59 gives 899 and is not yet due.
  const bool due = now.hour * 60 + now.minute >= options_.bulletinFromMinute;
  if (!due || (!options_.bulletinEveryRequest && lastDay == today)) {
    line += " none";
    return "73031";
  }
  // The date is recorded even with bulletinEveryRequest, but that mode ignores it when deciding.
  if (deliver) lastDay = today;
  line += " bulletin";
  return "73030" + Padded(today, 20) + Padded(options_.bulletinText, 200);
}

// Rotates the code's fourth digit, so a pick reply "73020…" is sent as "73030…"; replies shorter
// than four bytes are left unchanged.
std::string WrongCode(std::string_view reply) {
  std::string result(reply);
  if (result.size() >= 4) {
    // 7301 -> 7302 -> 7303 -> 7304 -> 7301
    result[3] = result[3] >= '4' ? '1' : static_cast<char>(result[3] + 1);
  }
  return result;
}

// Pads with blanks instead of NUL to exactly kFrameSize bytes, cutting longer replies.
std::string WithoutNul(std::string_view reply) { return Padded(reply, kFrameSize); }

}  // namespace morvik::server
