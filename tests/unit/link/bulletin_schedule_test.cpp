/*
 * Drives TimDateTimer, the timed bulletin poll, through the fakes of PollFixture. A tick before
 * 15:00 does nothing. Later ticks open a connection and send a 7303 request. A 7303 reply with
 * status '0' or '1' is written to the user's journal, added to the bulletin box, chimed and
 * followed by the timed return, and the connection is then closed. The reserved user "000000" asks
 * only while the box lacks a current date, and an unreachable server switches the timer off.
 */
#include "link/bulletin_schedule.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/texts.hpp"
#include "support/fakes.hpp"
#include "support/gbk.hpp"
#include "unit/link/poll_fixture.hpp"

namespace morvik {
namespace {

using testing::FakeClientSocket;
using testing::FakeTimer;
using testing::Gbk;

constexpr std::string_view kJournal = "123456StockDate.txt";
constexpr std::string_view kReservedJournal = "000000StockDate.txt";

// The reply is "7303", one status character, the 20-character date field and then the text field.
std::string BulletinReply(std::string_view date, std::string_view text, char status = '0') {
  return "7303" + std::string(1, status) + std::string(date) + std::string(text);
}

const std::string kDate = "2011-02-01          ";
const std::string kText = Gbk("半仓") + std::string(196, ' ');
// Trailing spaces extend the reply past the fields the tick reads.
const std::string kReply = BulletinReply(kDate, kText) + std::string(75, ' ');

class BulletinScheduleTest : public testing::PollFixture {
 protected:
  BulletinScheduleTest() : PollFixture(&Session::bulletinJournalName) {
    clock.now = {2011, 2, 1, 15, 0, 0, 0};
    SignIn("123456");
    date.enabled = true;
  }

  void SignIn(const std::string& userId) {
    session.useInfo = {userId, "abcdef"};
    // Both journal names are derived from the user id, as kJournal shows for "123456".
    session.pickJournalName = PickJournalName(userId);
    session.bulletinJournalName = BulletinJournalName(userId);
  }
  // The timer is passed in so a tick can disable it.
  void Tick() { TimDateTimer(session, socket, journals, content, alerts, date, clock); }

  FakeTimer date;
};

TEST_F(BulletinScheduleTest, NothingIsAskedBeforeThreeInTheAfternoon) {
  clock.now = {2011, 2, 1, 14, 59, 59, 999};
  Tick();
  EXPECT_EQ(socket.opens, 0);

  clock.now = {2011, 2, 1, 15, 0, 0, 0};
  Tick();
  // The request is "7303", then the user id, the password and "016", sent with 5000.
  EXPECT_EQ(socket.requests, (std::vector<std::pair<std::string, int>>{{"7303123456abcdef016", 5000}}));

  clock.now = {2011, 2, 1, 23, 59, 59, 0};
  Tick();
  // The last second of the day still asks, so the second asking tick brings opens to 2.
  EXPECT_EQ(socket.opens, 2);
}

TEST_F(BulletinScheduleTest, ABulletinGoesToJournalBoxChimeAndReshowWhileTheConnectionIsOpen) {
  // The stale name is replaced during the tick by the name derived from the user id.
  session.bulletinJournalName = "stale";
  socket.script = {kReply};

  Tick();

  EXPECT_EQ(session.bulletinJournalName, kJournal);
  // The journal line joins the raw date field, '*' and the text field, and ends in CR LF. The box
  // gets both fields trimmed.
  EXPECT_EQ(folder.Read(kJournal), kDate + "*" + kText + "\r\n");
  EXPECT_EQ(view.lines, (std::vector<std::string>{"2011-02-01", Gbk("半仓")}));
  // Each step notes whether the journal was written and whether the connection is open. Together
  // they show the journal comes first and the connection closes only after the alerts.
  EXPECT_EQ(steps, (std::vector<std::string>{"AddDateInfo journal=1 open=1", "BeepWav journal=1 open=1",
                                             "EnableTimeShow journal=1 open=1"}));
  EXPECT_EQ(socket.openConnections, 0);
}

TEST_F(BulletinScheduleTest, AnOrdinaryUserAsksAtEveryTickWhateverTheBoxShows) {
  socket.script = {kReply, kReply};

  Tick();
  Tick();

  EXPECT_EQ(socket.requests.size(), 2u);
  // Two ticks give four box lines, a date and a text per bulletin; repeats are not merged.
  EXPECT_EQ(view.lines.size(), 4u);
  EXPECT_EQ(folder.Read(kJournal), kDate + "*" + kText + "\r\n" + kDate + "*" + kText + "\r\n");
}

TEST_F(BulletinScheduleTest, TheReservedUserAsksOnlyWhileTheBoxIsNotCurrent) {
  struct Case {
    std::vector<std::string> box;
    bool asks;
    bool clears;
  };
  // Today is 2011-02-01.
  const Case cases[] = {
      {{}, true, false},
      {{"", " "}, true, false},
      {{"  2011-02-01 15:30:00", "text"}, false, false},
      {{"2011-02-02", "text"}, false, false},
      {{"2011-01-31", "text"}, true, true},  // the 31st is not the 1st's equal
      {{"2010-02-28", "text"}, true, true},
      {{"2011-02-01", "text", "2011-01-31", "text"}, false, false},
      {{Gbk("隔日"), "text"}, true, true},  // no date: only asking can put one there
      {{"", "2011-02-01"}, true, true},
  };
  for (const Case& c : cases) {
    socket.script.clear();
    socket.requests.clear();
    SignIn("000000");
    content.ClearDateInfo();
    // Box lines are added in date and text pairs, and an odd last line is dropped.
    for (std::size_t line = 0; line + 1 < c.box.size(); line += 2)
      content.AddDateInfo(c.box[line], c.box[line + 1]);
    view.events.clear();
    // When the box is cleared, the journal keeps only today's entries and loses the earlier ones.
    folder.Write(kReservedJournal, "2011-01-30 15:30:00 *old\r\n2011-02-01 15:30:00 *today\r\n");

    Tick();

    const std::string label = c.box.empty() ? "(empty)" : c.box.front();
    EXPECT_EQ(socket.requests.size(), c.asks ? 1u : 0u) << label;
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "ClearDateInfo"), c.clears ? 1 : 0) << label;
    EXPECT_EQ(folder.Read(kReservedJournal),
              c.clears ? "2011-02-01 15:30:00 *today\r\n"
                       : "2011-01-30 15:30:00 *old\r\n2011-02-01 15:30:00 *today\r\n")
        << label;
  }
}

TEST_F(BulletinScheduleTest, TheReservedUserStopsAskingOnceTodaysBulletinHasArrived) {
  SignIn("000000");
  socket.script = {BulletinReply("2011-02-01 15:30:00 ", kText, '1'), kReply};

  Tick();
  Tick();
  Tick();

  // Of three ticks only two send a request, and only the first reply ever reaches the box.
  EXPECT_EQ(socket.requests.size(), 2u);
  EXPECT_EQ(view.lines, (std::vector<std::string>{"2011-02-01", Gbk("半仓")}));
}

TEST_F(BulletinScheduleTest, AServerThatCannotBeReachedSwitchesTheScheduleOffForGood) {
  // Refuse makes opening the connection fail.
  socket.script = {FakeClientSocket::Refuse{}};

  Tick();

  // The net label shows the lost-link text, the timer is disabled, and nothing is requested or
  // written.
  EXPECT_EQ(view.LabelText(Label::Net), texts::kLinkLost);
  EXPECT_FALSE(date.enabled);
  EXPECT_TRUE(socket.requests.empty());
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST_F(BulletinScheduleTest, RepliesWithoutABulletinChangeNothing) {
  for (const std::string& reply :
       {std::string(), std::string("7303"), BulletinReply(kDate, kText, '2'), "7302" + kReply.substr(4)}) {
    socket.script = {reply};
    Tick();
  }
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(view.lines.empty());
  EXPECT_FALSE(folder.Has(kJournal));
  EXPECT_EQ(socket.requests.size(), 4u);
  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(date.enabled);
}

TEST_F(BulletinScheduleTest, ATransportErrorLeavesTheTickWithTheConnectionClosed) {
  socket.script = {FakeClientSocket::TransportError{"Write error 32, Broken pipe"}};

  // The transport error leaves the tick, yet the connection is closed and the timer stays on.
  EXPECT_THROW(Tick(), ESocketError);

  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(date.enabled);
  EXPECT_TRUE(steps.empty());
}

TEST_F(BulletinScheduleTest, ABulletinTheJournalRefusesIsStillShownAndAnnouncedBeforeTheError) {
  // Pointing the journals at a missing subfolder makes the journal write fail.
  journals.SetFolder(folder.PathOf("gone/"));
  socket.script = {kReply};

  EXPECT_THROW(Tick(), EInOutError);

  // journal=0 on every step shows the box, the chime and the timed return still happen before
  // EInOutError leaves the tick.
  EXPECT_EQ(steps, (std::vector<std::string>{"AddDateInfo journal=0 open=1", "BeepWav journal=0 open=1",
                                             "EnableTimeShow journal=0 open=1"}));
  EXPECT_EQ(socket.openConnections, 0);
}

}  // namespace
}  // namespace morvik
