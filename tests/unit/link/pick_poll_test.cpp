#include "link/pick_poll.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/texts.hpp"
#include "support/fakes.hpp"
#include "support/gbk.hpp"
#include "unit/store/journal_folder.hpp"

namespace morvik {
namespace {

using testing::FakeAlerts;
using testing::FakeClientSocket;
using testing::FakeClock;
using testing::FakeMainView;
using testing::FakeTimer;
using testing::Gbk;
using testing::JournalFolder;
using Row = FakeMainView::Row;

constexpr std::string_view kJournal = "123456StockInfo.txt";

std::string PickReply(std::string_view code, std::string_view name, std::string_view time,
                      std::string_view price, char status = '0') {
  return "7302" + std::string(1, status) + std::string(code) + std::string(name) + std::string(time) +
         std::string(price);
}

const std::string kName = Gbk("浦发银行  ");
const std::string kPrice = "10.25" + std::string(25, ' ');
const std::string kReply = PickReply("600000", kName, "2011-01-06 09:31:00 ", kPrice) + std::string(50, ' ');
const std::string kJournalLine = "600000*" + kName + "*2011-01-06 09:31:00 *" + kPrice + "\r\n";

class PickPollTest : public ::testing::Test {
 protected:
  // Each step notes how far the journal and the connection are when it runs.
  struct StepView : FakeMainView {
    explicit StepView(PickPollTest& test) : test_(test) {}
    void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                    std::string_view time) override {
      FakeMainView::AddPintRow(code, name, price, time);
      test_.Note("AddPintRow");
    }
    PickPollTest& test_;
  };
  struct StepAlerts : FakeAlerts {
    explicit StepAlerts(PickPollTest& test) : test_(test) {}
    void BeepWav() override { test_.Note("BeepWav"); }
    void EnableTimeShow() override { test_.Note("EnableTimeShow"); }
    PickPollTest& test_;
  };

  PickPollTest() {
    journals.SetFolder(folder.Path());
    session.useInfo = {"123456", "abcdef"};
    reInfo.enabled = true;
  }

  void Note(const std::string& step) {
    const std::string journal = Journal();
    steps.push_back(step + " journal=" + std::to_string(std::count(journal.begin(), journal.end(), '\n')) +
                    " open=" + std::to_string(socket.openConnections));
  }
  std::string Journal() const { return folder.Has(kJournal) ? folder.Read(kJournal) : ""; }
  void Tick() { TimReInfoTimer(session, socket, journals, view, alerts, reInfo); }

  JournalFolder folder;
  FakeClock clock;
  StepView view{*this};
  StepAlerts alerts{*this};
  Journals journals{clock, view};
  FakeClientSocket socket;
  FakeTimer reInfo;
  Session session;
  std::vector<std::string> steps;
};

TEST_F(PickPollTest, APickGoesToJournalTableChimeAndReshowWhileTheConnectionIsOpen) {
  session.pickJournalName = "stale";
  socket.script = {kReply};

  Tick();

  EXPECT_EQ(session.pickJournalName, kJournal);
  EXPECT_EQ(socket.requests, (std::vector<std::pair<std::string, int>>{{"7302123456abcdef016", 5000}}));
  EXPECT_EQ(folder.Read(kJournal), kJournalLine);
  EXPECT_EQ(view.rows, (std::vector<Row>{{"600000", Gbk("浦发银行"), "10.25", "2011-01-06 09:31:00"}}));
  EXPECT_EQ(steps, (std::vector<std::string>{"AddPintRow journal=1 open=1", "BeepWav journal=1 open=1",
                                             "EnableTimeShow journal=1 open=1"}));
  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(reInfo.enabled);
}

TEST_F(PickPollTest, TheReservedUserNeverAsks) {
  session.useInfo = {"000000", "abcdef"};
  socket.script = {kReply};

  Tick();

  EXPECT_EQ(session.pickJournalName, "000000StockInfo.txt");
  EXPECT_EQ(socket.opens, 0);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST_F(PickPollTest, AServerThatCannotBeReachedSwitchesThePollOffForGood) {
  socket.script = {FakeClientSocket::Refuse{}, kReply};

  Tick();

  EXPECT_EQ(view.LabelText(Label::Net), texts::kLinkLost);
  EXPECT_EQ(view.events, (std::vector<std::string>{"SetLabel"}));
  EXPECT_FALSE(reInfo.enabled);
  EXPECT_TRUE(socket.requests.empty());
  EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST_F(PickPollTest, RepliesWithoutAPickChangeNothing) {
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
  EXPECT_EQ(socket.requests.size(), 6u);
}

TEST_F(PickPollTest, AReplyEndingAfterTheTimeGivesAPickWithoutPrice) {
  socket.script = {PickReply("600000", kName, "2011-01-06 09:31:00 ", "")};

  Tick();

  EXPECT_EQ(folder.Read(kJournal), "600000*" + kName + "*2011-01-06 09:31:00 *\r\n");
  EXPECT_EQ(view.rows, (std::vector<Row>{{"600000", Gbk("浦发银行"), "", "2011-01-06 09:31:00"}}));
}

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

  EXPECT_THROW(Tick(), ESocketError);

  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(reInfo.enabled);
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(folder.Has(kJournal));
}

TEST_F(PickPollTest, APickTheJournalRefusesIsStillShownAndAnnouncedBeforeTheError) {
  journals.SetFolder(folder.PathOf("gone/"));
  socket.script = {kReply};

  EXPECT_THROW(Tick(), EInOutError);

  EXPECT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(steps, (std::vector<std::string>{"AddPintRow journal=0 open=1", "BeepWav journal=0 open=1",
                                             "EnableTimeShow journal=0 open=1"}));
  EXPECT_EQ(socket.openConnections, 0);
  EXPECT_TRUE(reInfo.enabled);
}

}  // namespace
}  // namespace morvik
