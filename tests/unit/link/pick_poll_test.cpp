/*
 * Tests the pick poll TimReInfoTimer, which on each tick asks the server for a pick on the
 * session's account. On a reply that holds a pick it appends the pick to a journal named from the
 * account, adds a table row, beeps and turns the time display on. The unit tests use PollFixture,
 * which gives a scripted FakeClientSocket and records each view and alert step together with the
 * journal's line count and the number of open connections at that moment. The loopback tests run a
 * real server process behind a TcpClientSocket. A refused connection switches the reInfo timer
 * off, and a fired timer only polls while that timer is on.
 */
#include "link/pick_poll.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/texts.hpp"
#include "platform/tcp_client_socket.hpp"
#include "support/fakes.hpp"
#include "support/gbk.hpp"
#include "support/journals_fixture.hpp"
#include "support/server_process.hpp"
#include "unit/link/poll_fixture.hpp"

namespace morvik {
namespace {

using testing::FakeAlerts;
using testing::FakeClientSocket;
using testing::FakeMainView;
using testing::FakeTimer;
using testing::Gbk;
using Row = FakeMainView::Row;

// The journal name is the account id followed by StockInfo.txt. This is the name for useInfo id
// "123456", and the reserved-user test expects "000000StockInfo.txt".
constexpr std::string_view kJournal = "123456StockInfo.txt";

// A reply is "7302", one status byte, then code, name, time and price joined with no separators.
// Status '0' carries a pick; the tests show that '1' and ' ' do not.
std::string PickReply(std::string_view code, std::string_view name, std::string_view time,
                      std::string_view price, char status = '0') {
  return "7302" + std::string(1, status) + std::string(code) + std::string(name) + std::string(time) +
         std::string(price);
}

// The name field is ten bytes: eight GBK bytes and two blanks. The table shows it trimmed, while
// the journal keeps the blanks.
const std::string kName = Gbk("浦发银行  ");
// The price field is 30 bytes: "10.25" padded with blanks. The table row gets only "10.25".
const std::string kPrice = "10.25" + std::string(25, ' ');
// The 50 blanks after the price field do not reach the journal; kJournalLine ends right after the
// 30 price bytes.
const std::string kReply = PickReply("600000", kName, "2011-01-06 09:31:00 ", kPrice) + std::string(50, ' ');
// The journal joins the padded fields with '*' and ends each record with CR LF.
const std::string kJournalLine = "600000*" + kName + "*2011-01-06 09:31:00 *" + kPrice + "\r\n";

class PickPollTest : public testing::PollFixture {
 protected:
  // The fixture counts the lines of the file named by pickJournalName, so every noted step shows
  // whether the pick journal was written yet.
  PickPollTest() : PollFixture(&Session::pickJournalName) {
    session.useInfo = {"123456", "abcdef"};
    // The timer starts on so that a test can see the poll switch it off.
    reInfo.enabled = true;
  }

  // Calls the poll directly, whatever the timer state, unlike TimerFires in the loopback fixture.
  void Tick() { TimReInfoTimer(session, socket, journals, content, alerts, reInfo); }

  FakeTimer reInfo;
};

TEST_F(PickPollTest, APickGoesToJournalTableChimeAndReshowWhileTheConnectionIsOpen) {
  // The stale name must be replaced, so the poll derives the journal name from the account on each
  // tick.
  session.pickJournalName = "stale";
  socket.script = {kReply};

  Tick();

  EXPECT_EQ(session.pickJournalName, kJournal);
  // The request is "7302" followed by the account id and password from useInfo, then "016".
  EXPECT_EQ(socket.requests, (std::vector<std::pair<std::string, int>>{{"7302123456abcdef016", 5000}}));
  EXPECT_EQ(folder.Read(kJournal), kJournalLine);
  EXPECT_EQ(view.rows, (std::vector<Row>{{"600000", Gbk("浦发银行"), "10.25", "2011-01-06 09:31:00"}}));
  // journal=1 at every step shows that the line is appended before the row is added. open=1 shows
  // that the connection stays open through all three steps.
  EXPECT_EQ(steps, (std::vector<std::string>{"AddPintRow journal=1 open=1", "BeepWav journal=1 open=1",
                                             "EnableTimeShow journal=1 open=1"}));
  // Once the tick returns, the connection has been closed.
  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(reInfo.enabled);
}

TEST_F(PickPollTest, TheReservedUserNeverAsks) {
  session.useInfo = {"000000", "abcdef"};
  socket.script = {kReply};

  Tick();

  // The reserved account "000000" still gets its journal name set, but no socket is opened and
  // nothing is shown or written.
  EXPECT_EQ(session.pickJournalName, "000000StockInfo.txt");
  EXPECT_EQ(socket.opens, 0);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST_F(PickPollTest, AServerThatCannotBeReachedSwitchesThePollOffForGood) {
  // Only the Refuse entry is used: after it no request is sent, so kReply stays unread.
  socket.script = {FakeClientSocket::Refuse{}, kReply};

  Tick();

  EXPECT_EQ(view.LabelText(Label::Net), texts::kLinkLost);
  EXPECT_EQ(view.events, (std::vector<std::string>{"SetLabel"}));
  // With the timer off, a timer-driven poll never runs again; the loopback test shows this holds
  // even when the server comes back.
  EXPECT_FALSE(reInfo.enabled);
  EXPECT_TRUE(socket.requests.empty());
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST_F(PickPollTest, RepliesWithoutAPickChangeNothing) {
  // Six replies that hold no pick: an empty reply, a bare "7302", status '1', status ' ', the
  // wrong code "7303", and a cut-off "730".
  for (const std::string& reply :
       {std::string(), std::string("7302"), PickReply("600000", kName, "t", "1", '1'),
        PickReply("600000", kName, "t", "1", ' '), "7303" + kReply.substr(4), std::string("730")}) {
    socket.script = {reply};
    Tick();
    EXPECT_TRUE(steps.empty()) << reply;
  }
  EXPECT_FALSE(folder.Has(kJournal));
  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(reInfo.enabled);
  // Each tick still sends its request, so six requests are made even though nothing is shown.
  EXPECT_EQ(socket.requests.size(), 6u);
}

TEST_F(PickPollTest, AReplyEndingAfterTheTimeGivesAPickWithoutPrice) {
  // The reply stops after the time field. The pick is still taken, and both the journal's price
  // field and the row's price are empty.
  socket.script = {PickReply("600000", kName, "2011-01-06 09:31:00 ", "")};

  Tick();

  EXPECT_EQ(folder.Read(kJournal), "600000*" + kName + "*2011-01-06 09:31:00 *\r\n");
  EXPECT_EQ(view.rows, (std::vector<Row>{{"600000", Gbk("浦发银行"), "", "2011-01-06 09:31:00"}}));
}

// Picks are not de-duplicated: an identical reply is journalled and shown again.
TEST_F(PickPollTest, TheSamePickTwiceIsRecordedAndShownTwice) {
  socket.script = {kReply, kReply};

  Tick();
  Tick();

  EXPECT_EQ(folder.Read(kJournal), kJournalLine + kJournalLine);
  EXPECT_EQ(view.rows.size(), 2u);
  EXPECT_EQ(view.rows[0], view.rows[1]);
}

TEST_F(PickPollTest, ATransportErrorLeavesTheTickWithTheConnectionClosed) {
  socket.script = {FakeClientSocket::TransportError{"Read error 104, Connection reset by peer"}};

  // A transport error reaches the caller as ESocketError, but the connection is closed first and
  // the timer stays on.
  EXPECT_THROW(Tick(), ESocketError);

  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(reInfo.enabled);
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(folder.Has(kJournal));
}

TEST_F(PickPollTest, APickTheJournalRefusesIsStillShownAndAnnouncedBeforeTheError) {
  // A journal folder that does not exist makes the append fail.
  journals.SetFolder(folder.PathOf("gone/"));
  socket.script = {kReply};

  EXPECT_THROW(Tick(), EInOutError);

  EXPECT_EQ(view.rows.size(), 1u);
  // journal=0 because nothing could be written. The row, beep and time display still run, and the
  // EInOutError surfaces only after them.
  EXPECT_EQ(steps, (std::vector<std::string>{"AddPintRow journal=0 open=1", "BeepWav journal=0 open=1",
                                             "EnableTimeShow journal=0 open=1"}));
  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(reInfo.enabled);
}

// Stops the server and tells how many pick requests it served.
std::ptrdiff_t PickRequests(testing::ServerProcess& server) {
  const std::vector<std::string> served = server.StopAndReadRest();
  // Counts the server's log lines that start with "7302 "; rfind at position 0 is a starts-with
  // test.
  return std::count_if(served.begin(), served.end(),
                       [](const std::string& line) { return line.rfind("7302 ", 0) == 0; });
}

class PickPollLoopbackTest : public testing::JournalsFixture<> {
 protected:
  PickPollLoopbackTest() {
    session.useInfo = {"000001", "123456"};
    reInfo.enabled = true;
    // The loopback fixture uses a real TCP socket to a server on this host, so replies and timings
    // come from the server process.
    socket.SetAddress("127.0.0.1");
  }

  // A tick as the timer gives it: only while the timer is on.
  void TimerFires() {
    // Only polls while the timer is on, as a real timer does, so a poll that disables reInfo stops
    // every later fire.
    if (reInfo.Enabled()) TimReInfoTimer(session, socket, journals, content, alerts, reInfo);
  }

  FakeAlerts alerts;
  TcpClientSocket socket{TcpClientSocket::Limits{5000, 5000}};
  FakeTimer reInfo;
  Session session;
};

TEST_F(PickPollLoopbackTest, APickFromTheServerLandsInTheJournalAndTheTable) {
  folder.Write("feed.txt",
               "0 600519 \xE8\xB4\xB5\xE5\xB7\x9E\xE8\x8C\x85\xE5\x8F\xB0 1685.20\n");  // 贵州茅台
  // Port "0" is passed, and the test takes the real port from server.Port() rather than fixing
  // one.
  testing::ServerProcess server(
      {"--port", "0", "--account", "000001:123456", "--picks", folder.PathOf("feed.txt")});
  socket.SetPort(server.Port());

  TimerFires();
  // The second tick gets no pick but still asks, which is why two pick requests are counted below.
  TimerFires();  // the feed has nothing more

  ASSERT_EQ(view.rows.size(), 1u);
  const Row& row = view.rows[0];
  EXPECT_EQ(row.code, "600519");
  EXPECT_EQ(row.name, Gbk("贵州茅台"));
  EXPECT_EQ(row.price, "1685.20");
  // The time does not come from the feed file, so it is only checked to parse.
  EXPECT_TRUE(ParseDateTime(row.time)) << row.time;
  EXPECT_EQ(alerts.events, (std::vector<std::string>{"BeepWav", "EnableTimeShow"}));

  // The journal holds the time before the price, and loads back into the
  // table's order.
  const std::string line = folder.Read("000001StockInfo.txt");
  // The 18 bytes are "600519*" (7), the eight GBK name bytes, then the two padding blanks and '*'
  // (3).
  EXPECT_EQ(line.substr(0, 18), "600519*" + Gbk("贵州茅台") + "  *");
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  // After ReadInfo the table holds exactly the polled row. So the journal's order, time before
  // price, maps back to the table's order, price before time.
  journals.ReadInfo("000001StockInfo.txt");
  EXPECT_EQ(view.rows, (std::vector<Row>{row}));

  EXPECT_EQ(PickRequests(server), 2);
}

TEST_F(PickPollLoopbackTest, AfterOneFailedConnectionNothingIsAskedEvenWhenTheServerIsBack) {
  int port = 0;
  {
    // This server is stopped at the end of the block, leaving a port where a connection is
    // refused.
    testing::ServerProcess server({"--port", "0"});
    port = server.Port();
  }
  socket.SetPort(port);

  TimerFires();

  EXPECT_EQ(view.LabelText(Label::Net), texts::kLinkLost);
  // One refused connection is enough to switch the timer off.
  EXPECT_FALSE(reInfo.Enabled());

  testing::ServerProcess back(
      {"--port", std::to_string(port), "--account", "000001:123456", "--generate-picks", "3"});
  // Three fires do nothing, because TimerFires checks Enabled() and the poll left the timer off.
  for (int tick = 0; tick < 3; ++tick) TimerFires();

  EXPECT_EQ(PickRequests(back), 0);
  EXPECT_TRUE(view.rows.empty());
  EXPECT_FALSE(folder.Has("000001StockInfo.txt"));
}

}  // namespace
}  // namespace morvik
