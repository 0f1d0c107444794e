/*
 * Checks SynchroniseClock, which sends a 7304 request with the session's user number and password,
 * combines the date and hour from the reply with the local clock's minutes and seconds, and sets
 * the system clock to that time less eight hours. A parameterised table covers the hour choice
 * near hour boundaries, malformed replies and the range of believed server times. Other tests
 * cover the request text, the failure paths and the bound taken from BuildDate(). Each test then
 * reads what the fakes recorded: times set, messages shown and connections left open.
 */
#include "link/clock_sync.hpp"

#include <gtest/gtest.h>

#include <cctype>

#include "base/texts.hpp"
#include "support/fakes.hpp"

namespace morvik {
namespace {

using testing::FakeClientSocket;
using testing::FakeClock;
using testing::FakeMessageBoxes;

DateTime At(int year, int month, int day, int hour, int minute, int second) {
  return {year, month, day, hour, minute, second, 0};
}

// The build date the table's program pretends to have.
const DateTime kBuilt = At(2010, 6, 1, 0, 0, 0);

// One table row: the socket's only reply, the local time the fake clock reports, and the UTC time
// that must be set. The what text becomes the test's name.
struct ClockCase {
  const char* what;
  std::string reply;
  DateTime local;
  std::optional<DateTime> utc;  // nullopt: the clock is left alone
};

// gtest names allow only letters, digits and underscores, so every other character becomes '_';
// "no such day" turns into no_such_day.
std::string CaseName(const ::testing::TestParamInfo<ClockCase>& param) {
  std::string name;
  for (const char ch : std::string(param.param.what))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

class ClockCases : public ::testing::TestWithParam<ClockCase> {};

// Passing kBuilt as the earliest believable time keeps the table independent of when the program
// was really built. No reply may show a message or leave a connection open.
TEST_P(ClockCases, SetsTheSystemClockInUtcOrLeavesIt) {
  const ClockCase& c = GetParam();
  FakeClientSocket socket;
  socket.script.push_back(c.reply);
  FakeClock clock(c.local);
  FakeMessageBoxes messages;

  SynchroniseClock({"123456", "abcdef"}, socket, clock, messages, kBuilt);

  if (c.utc) {
    ASSERT_EQ(clock.setTo.size(), 1u);
    // The formatted comparison gives a readable failure, and the DateTime comparison also checks
    // the field the format leaves out.
    EXPECT_EQ(FormatDateTime(clock.setTo[0]), FormatDateTime(*c.utc));
    EXPECT_EQ(clock.setTo[0], *c.utc);
  } else {
    EXPECT_TRUE(clock.setTo.empty());
  }
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(socket.openConnections, 0);
}

// First row: server 12:34:56 and local 20:10:05 give 12:10:05, the server's hour with the local
// minutes and seconds, and eight hours back is 04:10:05. When the two sit on opposite sides of an
// hour, the neighbouring hour wins: server 10:59:59 with local 11:00:01 gives 11:00:01, then
// 03:00:01. Exactly half an hour off keeps the server's hour. These replies leave the clock alone:
// a date and hour under 13 characters, one-digit fields, an impossible date, another code, or a
// time outside the believed range.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClockCases,
    ::testing::Values(
        ClockCase{"server hour with local minutes", "73042011-01-01 12:34:56", At(2011, 1, 1, 20, 10, 5),
                  At(2011, 1, 1, 4, 10, 5)},
        ClockCase{"eight hours back across midnight and the year", "73042011-01-01 05:20:00",
                  At(2011, 1, 1, 5, 47, 13), At(2010, 12, 31, 21, 47, 13)},
        // The server's hour alone would give 10:00:01, almost an hour early.
        ClockCase{"local clock just past the hour the server is just before", "73042011-01-01 10:59:59",
                  At(2011, 1, 1, 11, 0, 1), At(2011, 1, 1, 3, 0, 1)},
        ClockCase{"local clock just before the hour the server is just past", "73042011-01-01 11:00:01",
                  At(2011, 1, 1, 10, 59, 59), At(2011, 1, 1, 2, 59, 59)},
        ClockCase{"neighbouring hour on the day before", "73042011-01-01 00:00:02",
                  At(2010, 12, 31, 23, 59, 58), At(2010, 12, 31, 15, 59, 58)},
        ClockCase{"neighbouring hour on the day after", "73042010-12-31 23:59:58", At(2011, 1, 1, 0, 0, 2),
                  At(2010, 12, 31, 16, 0, 2)},
        ClockCase{"half an hour off keeps the server's hour", "73042011-01-01 12:00:00",
                  At(2011, 1, 1, 9, 30, 0), At(2011, 1, 1, 4, 30, 0)},
        ClockCase{"control characters after the text", "73042011-01-01 12:34:56\r\n",
                  At(2011, 1, 1, 20, 10, 5), At(2011, 1, 1, 4, 10, 5)},
        // Three blanks push the seconds out of the 20-byte field: the minutes
        // still tell which hour is meant.
        ClockCase{"blanks in front", "7304   2011-01-01 12:34:56", At(2011, 1, 1, 20, 10, 5),
                  At(2011, 1, 1, 4, 10, 5)},
        ClockCase{"blanks in front near the hour", "7304   2011-01-01 10:59:59", At(2011, 1, 1, 11, 0, 1),
                  At(2011, 1, 1, 3, 0, 1)},
        ClockCase{"date and hour only", "73042011-01-01 12", At(2011, 1, 1, 20, 10, 5),
                  At(2011, 1, 1, 4, 10, 5)},
        ClockCase{"fewer than 13 characters", "73042011-01-01 1", At(2011, 1, 1, 20, 10, 5), std::nullopt},
        ClockCase{"no date", "7304abcdefghijklmnopqrst", At(2011, 1, 1, 20, 10, 5), std::nullopt},
        ClockCase{"no such day", "73042011-02-30 12:34:56", At(2011, 1, 1, 20, 10, 5), std::nullopt},
        ClockCase{"one-digit fields are not the form", "73042011-1-1 12:34:56", At(2011, 1, 1, 20, 10, 5),
                  std::nullopt},
        ClockCase{"before the first representable UTC time", "73040001-01-01 05:00:00",
                  At(2011, 1, 1, 5, 0, 0), std::nullopt},
        ClockCase{"the build date's first second", "73042010-06-01 00:00:00", At(2011, 1, 1, 0, 0, 0),
                  At(2010, 5, 31, 16, 0, 0)},
        ClockCase{"the last second before the build date", "73042010-05-31 23:59:59",
                  At(2011, 1, 1, 0, 59, 59), std::nullopt},
        ClockCase{"a server clock never set", "73041900-01-01 08:00:00", At(2011, 1, 1, 0, 0, 0),
                  std::nullopt},
        ClockCase{"the last second believed", "73042099-12-31 23:59:59", At(2011, 1, 1, 0, 59, 59),
                  At(2099, 12, 31, 15, 59, 59)},
        ClockCase{"the next century", "73042100-01-01 00:00:00", At(2011, 1, 1, 0, 0, 0), std::nullopt},
        ClockCase{"last day of the calendar", "73049999-12-31 23:59:59", At(2011, 1, 1, 0, 0, 30),
                  std::nullopt},
        ClockCase{"another code", "73012011-01-01 12:34:56", At(2011, 1, 1, 20, 10, 5), std::nullopt},
        ClockCase{"empty reply", "", At(2011, 1, 1, 20, 10, 5), std::nullopt}),
    CaseName);

// The four-argument call uses SynchroniseClock's own lower bound, which this test expects to be
// BuildDate(). A server time one day before it is ignored, while the build instant itself is set.
// The fake clock reads the server's own time, so the hour chosen is the server's and only the
// range check decides.
TEST(SynchroniseClock, BelievesNoServerTimeBeforeTheProgramWasBuilt) {
  const DateTime built = BuildDate();
  ASSERT_TRUE(IsValidDateTime(built));
  // Written in December 2026: no build of this program is older.
  EXPECT_GE(built, At(2026, 12, 1, 0, 0, 0));

  // 86,400,000 milliseconds is one day.
  const DateTime dayBefore = FromMilliseconds(ToMilliseconds(built) - 86'400'000);
  for (const auto& [server, set] : {std::pair{dayBefore, false}, std::pair{built, true}}) {
    SCOPED_TRACE(FormatDateTime(server));
    FakeClientSocket socket;
    socket.script.push_back("7304" + FormatDateTime(server));
    FakeClock clock(server);
    FakeMessageBoxes messages;
    SynchroniseClock({"123456", "abcdef"}, socket, clock, messages);
    EXPECT_EQ(clock.setTo.size(), set ? 1u : 0u);
  }
}

// The request is the 7304 code, the user number, the password and 016, passed with a wait value of
// 500. The loopback test shows the same text padded with NULs to a full frame.
TEST(SynchroniseClock, AsksWithTheTimeRequestAndAShortWait) {
  FakeClientSocket socket;
  socket.script.push_back(std::string("73042011-01-01 12:34:56"));
  FakeClock clock;
  FakeMessageBoxes messages;

  SynchroniseClock({"123456", "abcdef"}, socket, clock, messages);

  ASSERT_EQ(socket.requests.size(), 1u);
  EXPECT_EQ(socket.requests[0].first, "7304123456abcdef016");
  EXPECT_EQ(socket.requests[0].second, 500);
}

// The unreachable notice appears only after the connection is closed. onShow samples
// openConnections at the moment the box is shown.
TEST(SynchroniseClock, UnreachableServerIsReportedWithTheConnectionClosed) {
  FakeClientSocket socket;
  socket.script.push_back(FakeClientSocket::Refuse{});
  FakeClock clock;
  FakeMessageBoxes messages;
  int openWhileShown = -1;
  messages.onShow = [&] { openWhileShown = socket.openConnections; };

  SynchroniseClock({"123456", "abcdef"}, socket, clock, messages);

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts::kServerUnreachable);
  EXPECT_EQ(messages.shown[0].caption, texts::kCaptionNotice);
  EXPECT_EQ(openWhileShown, 0);
  EXPECT_TRUE(clock.setTo.empty());
}

// A transport failure is not caught: ESocketError reaches the caller, yet the connection is closed
// and no message is shown.
TEST(SynchroniseClock, TransportErrorPropagatesWithTheConnectionClosed) {
  FakeClientSocket socket;
  socket.script.push_back(FakeClientSocket::TransportError{"Read error 104, Connection reset by peer"});
  FakeClock clock;
  FakeMessageBoxes messages;

  EXPECT_THROW(SynchroniseClock({"123456", "abcdef"}, socket, clock, messages), ESocketError);
  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(clock.setTo.empty());
  EXPECT_TRUE(messages.shown.empty());
}

// A failed clock setting is swallowed after exactly one attempt, and nothing is shown.
TEST(SynchroniseClock, AClockThatCannotBeSetIsLeftSilently) {
  class RefusingClock : public FakeClock {
   public:
    void SetSystemTimeUtc(const DateTime&) override {
      ++attempts;
      throw Exception("Operation not permitted");
    }
    int attempts = 0;
  };
  FakeClientSocket socket;
  socket.script.push_back(std::string("73042011-01-01 12:34:56"));
  RefusingClock clock;
  FakeMessageBoxes messages;

  EXPECT_NO_THROW(SynchroniseClock({"123456", "abcdef"}, socket, clock, messages, kBuilt));
  EXPECT_EQ(clock.attempts, 1);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace morvik
