/*
 * Tests Tavrel with every port replaced by a fake that records calls or follows a script. The
 * steps run in the form's order: FormCreate reads Stocksoft.ini, sets up the socket, installs the
 * minimise hook and opens the chime; FormShowBeforeSignIn and FormShowAfterSignIn surround the
 * sign-in; the first FormActivate after a successful sign-in runs the start-of-day sequence once.
 * Further tests cover the chime loop in BeepWav and the pick tick that starts TimeShow. TempFolder
 * is declared first, so its path exists when Tavrel is built from it.
 */
#include "app/tavrel.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/texts.hpp"
#include "support/fakes.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

namespace fs = std::filesystem;
using Events = std::vector<std::string>;

class TavrelTest : public ::testing::Test {
 protected:
  // Creates the window and signs in as 000001 without a dialog, as a
  // successful sign-in leaves it.
  void SignIn() {
    folder.Write("Stocksoft.ini", "[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=7000\r\n");
    tavrel.FormCreate();
    tavrel.FormShowBeforeSignIn();
    // The session is filled by hand as a successful sign-in dialog would leave it, and
    // kSignedInTag is the result that FormShowAfterSignIn accepts.
    tavrel.session().useInfo = {"000001", "secret"};
    tavrel.session().pickJournalName = "000001StockInfo.txt";
    tavrel.session().bulletinJournalName = "000001StockDate.txt";
    ASSERT_TRUE(tavrel.FormShowAfterSignIn(kSignedInTag));
  }

  testing::TempFolder folder;  // first: the core below is made in it
  const std::string programFolder = fs::path(folder.Path()).parent_path().string();  // no trailing slash
  testing::FakeMainView view;
  testing::FakeMessageBoxes messages;
  testing::FakeClock clock{DateTime{2011, 1, 5, 9, 30, 0, 0}};
  testing::FakeClientSocket socket;
  testing::FakeTimer reInfo, date, timeShow;
  testing::FakeDesktopWindow desktop;
  testing::FakeSoundPlayer player;
  testing::FakeSleeper sleeper;
  // Tavrel is declared after every fake, so it is destroyed before them.
  Tavrel tavrel{TavrelPorts{view, messages, clock, socket, reInfo, date, timeShow, desktop, player, sleeper},
                programFolder};
};

TEST_F(TavrelTest, CreationSetsTheSocketInstallsTheHookAndOpensTheChimeByItsBareName) {
  folder.Write("Stocksoft.ini", "[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=7000\r\n");
  tavrel.FormCreate();
  EXPECT_EQ(socket.address, "127.0.0.1");
  EXPECT_EQ(socket.port, 7000);
  EXPECT_EQ(player.openedWith, "ding.wav");
  // Creation writes TempDate into the settings: the fake clock's day at 23:59:59.
  EXPECT_NE(folder.Read("Stocksoft.ini").find("TempDate=2011-01-05 23:59:59"), std::string::npos);

  // The hook is in place: a minimise adds the tray icon and hides the taskbar entry.
  tavrel.application().Minimize();
  EXPECT_EQ(desktop.events, (Events{"MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry"}));
}

TEST_F(TavrelTest, AChimeThatCannotOpenDoesNotStopCreation) {
  folder.Write("Stocksoft.ini", "[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=7000\r\n");
  // A chime that fails to open does not stop creation.
  player.failOpen = true;
  EXPECT_NO_THROW(tavrel.FormCreate());
  EXPECT_FALSE(player.IsOpen());
}

TEST_F(TavrelTest, APortThatIsNoNumberSkipsTheRestOfCreation) {
  folder.Write("Stocksoft.ini", "[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=18a\r\n");
  try {
    tavrel.FormCreate();
    FAIL() << "no conversion error";
  } catch (const EConvertError& e) {
    // No trailing full stop here; the Qt report adds one when it shows the message.
    EXPECT_EQ(e.Message(), "'18a' is not a valid integer value");
  }
  // Nothing after the port conversion ran: the chime was never opened and no TempUse key was
  // written.
  EXPECT_EQ(player.openedWith, "");
  EXPECT_EQ(folder.Read("Stocksoft.ini").find("TempUse"), std::string::npos);
  tavrel.application().Minimize();
  EXPECT_EQ(desktop.events, (Events{"MinimizeWindow"}));  // no hook: no icon, taskbar entry stays
}

TEST_F(TavrelTest, ARefusedSignInEndsWithoutTimersAndWithoutTheStartOfDay) {
  tavrel.FormShowBeforeSignIn();
  // Any tag other than kSignedInTag refuses the sign-in; here 0.
  EXPECT_FALSE(tavrel.FormShowAfterSignIn(0));
  EXPECT_FALSE(reInfo.enabled);
  EXPECT_FALSE(date.enabled);
  // Activation after a refused sign-in does nothing.
  tavrel.FormActivate();
  EXPECT_TRUE(view.events.empty());
  EXPECT_EQ(socket.opens, 0);
}

TEST_F(TavrelTest, TheApplicationFolderIsTheProgramFolderWithOneTrailingSeparator) {
  tavrel.FormShowBeforeSignIn();
  // The folder gets one "/" appended, and the settings file sits directly in it.
  EXPECT_EQ(tavrel.ApplicationFolder(), programFolder + "/");
  EXPECT_EQ(tavrel.SettingsPath(), programFolder + "/Stocksoft.ini");

  // A Windows folder already ends in its backslash and gets no slash after it.
  Tavrel windows{TavrelPorts{view, messages, clock, socket, reInfo, date, timeShow, desktop, player, sleeper},
                 "C:\\Morvik\\"};
  windows.FormShowBeforeSignIn();
  EXPECT_EQ(windows.ApplicationFolder(), "C:\\Morvik\\");
  EXPECT_EQ(windows.SettingsPath(), "C:\\Morvik\\Stocksoft.ini");
}

TEST_F(TavrelTest, TheStartOfDayRunsOnceInItsOrder) {
  // Picks from the day before the fake clock's 2011-01-05 and from that day; fields are padded,
  // separated by '*' and lines end in CRLF.
  folder.Write("000001StockInfo.txt",
               "600519*Maotai    *2011-01-04 10:00:00 *1700.00\r\n"
               "000001*PingAn    *2011-01-05 09:10:00 *12.50\r\n");
  folder.Write("000001StockDate.txt", "2011-01-04          *hold half\r\n");
  SignIn();
  EXPECT_TRUE(reInfo.enabled);
  EXPECT_TRUE(date.enabled);
  // The clock reply carries a date far ahead; one clock set is still recorded.
  socket.script.push_back(std::string("7304") + "2099-01-05 17:45:00");

  tavrel.FormActivate();
  ASSERT_EQ(view.rows.size(), 1u);  // yesterday's pick was purged
  // A row comes out trimmed and ordered code, name, price, time.
  EXPECT_EQ(view.rows[0], (testing::FakeMainView::Row{"000001", "PingAn", "12.50", "2011-01-05 09:10:00"}));
  // The bulletin line is split at '*' and trimmed into two lines.
  EXPECT_EQ(view.lines, (std::vector<std::string>{"2011-01-04", "hold half"}));
  EXPECT_EQ(desktop.events, (Events{"MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry"}));
  ASSERT_EQ(socket.requests.size(), 1u);
  // The clock request carries the session's name and password.
  EXPECT_EQ(socket.requests[0].first, "7304000001secret016");
  EXPECT_EQ(clock.setTo.size(), 1u);

  tavrel.FormActivate();  // a later activation, e.g. a restore from the tray
  EXPECT_EQ(socket.requests.size(), 1u);
  // The table was reset once, so the loads did not repeat.
  EXPECT_EQ(view.resets, 1);
}

TEST_F(TavrelTest, TheWindowIsInTheTrayBeforeTheClockIsAskedFor) {
  SignIn();
  // The fake socket refuses the connection at the clock step.
  socket.script.push_back(testing::FakeClientSocket::Refuse{});
  Events desktopWhenTheClockStepSpoke;
  // Records the desktop calls made by the moment the message appears.
  messages.onShow = [&] { desktopWhenTheClockStepSpoke = desktop.events; };
  tavrel.FormActivate();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(desktopWhenTheClockStepSpoke, (Events{"MinimizeWindow", "AddTrayIcon", "HideTaskbarEntry"}));
}

TEST_F(TavrelTest, AJournalErrorEndsTheStartOfDayBeforeTheTrayAndTheClock) {
  struct Case {
    const char* pickJournal;
    const char* bulletinJournal;
    int tableResets;  // how far the loads got
  };
  // A name that would leave the application folder is refused by the journals.
  for (const Case& c : {Case{"../000001StockInfo.txt", "000001StockDate.txt", 0},
                        Case{"000001StockInfo.txt", "../000001StockDate.txt", 1}}) {
    SCOPED_TRACE(std::string(c.pickJournal) + " " + c.bulletinJournal);
    // A fresh Tavrel for each case, without FormCreate, since the sequence runs at most once per
    // instance; the shared fakes carry over, so view.resets is zeroed.
    Tavrel fresh{TavrelPorts{view, messages, clock, socket, reInfo, date, timeShow, desktop, player, sleeper},
                 programFolder};
    fresh.FormShowBeforeSignIn();
    fresh.session().useInfo = {"000001", "secret"};
    fresh.session().pickJournalName = c.pickJournal;
    fresh.session().bulletinJournalName = c.bulletinJournal;
    ASSERT_TRUE(fresh.FormShowAfterSignIn(kSignedInTag));
    view.resets = 0;
    socket.script = {std::string("7304") + "2011-01-05 17:45:00"};

    EXPECT_THROW(fresh.FormActivate(), EInOutError);  // for the default error report
    EXPECT_EQ(view.resets, c.tableResets);
    // Nothing after the failing load ran: no tray, no socket, no clock change.
    EXPECT_TRUE(desktop.events.empty());
    EXPECT_EQ(socket.opens, 0);
    EXPECT_TRUE(clock.setTo.empty());

    fresh.FormActivate();  // the sequence is over for this run, even half done
    EXPECT_EQ(socket.opens, 0);
  }
}

TEST_F(TavrelTest, AnUnreachableServerAtTheClockStepIsReportedByAMessage) {
  SignIn();
  socket.script.push_back(testing::FakeClientSocket::Refuse{});
  tavrel.FormActivate();
  ASSERT_EQ(messages.shown.size(), 1u);
  // A refused connection shows kServerUnreachable under kCaptionNotice, and the clock is left as
  // it was.
  EXPECT_EQ(messages.shown[0].text, texts::kServerUnreachable);
  EXPECT_EQ(messages.shown[0].caption, texts::kCaptionNotice);
  EXPECT_TRUE(clock.setTo.empty());
}

TEST_F(TavrelTest, TheChimeStartsFiveTimesAtOneSecondStepsRewindingOnlyAFinishedSound) {
  player.open = true;
  player.position = 10;  // the last playing ran to its end
  int plays = 0;
  player.onPlay = [&](testing::FakeSoundPlayer& p) {
    // The first two starts play a short sound to its end; later ones are cut short.
    p.position = ++plays <= 2 ? p.length : 3;
  };
  // Trace: starts one to three find the sound at its end and are rewound (Seek, Play), the third
  // stopping at position 3; starts four and five find it mid-way and only Play; each start is
  // followed by a 1000 ms sleep.
  tavrel.BeepWav();
  EXPECT_EQ(sleeper.sleeps, (std::vector<int>{1000, 1000, 1000, 1000, 1000}));
  EXPECT_EQ(player.events,
            (Events{"SeekToStart", "Play", "SeekToStart", "Play", "SeekToStart", "Play", "Play", "Play"}));
}

TEST_F(TavrelTest, AChimeThatIsNotOpenWaitsOneSecondAndEndsSilently) {
  // With no sound open, BeepWav makes a single 1000 ms sleep and calls nothing on the player.
  EXPECT_NO_THROW(tavrel.BeepWav());
  EXPECT_EQ(sleeper.sleeps, (std::vector<int>{1000}));
  EXPECT_TRUE(player.events.empty());
}

TEST_F(TavrelTest, APickChimesThenStartsTimeShowOnceWhichBringsTheWindowBack) {
  SignIn();
  player.open = true;
  player.position = player.length;
  // Every start ends at the sound's end, so each of the five is preceded by a rewind: 10 events.
  player.onPlay = [](testing::FakeSoundPlayer& p) { p.position = p.length; };  // a short sound
  const std::string pick =
      std::string("73020") + "600519" + "Maotai    " + "2011-01-05 10:00:00 " + "1700.00";
  // One pick for each tick.
  socket.script = {pick, pick};
  tavrel.TimReInfoTimer();
  EXPECT_TRUE(timeShow.enabled);
  EXPECT_EQ(player.events.size(), 5u + 5u);  // a finished sound is rewound before each start

  tavrel.TimReInfoTimer();  // a second pick while TimeShow counts does not restart it
  // starts stays 1: SetEnabled(true) on a running timer does not restart it.
  EXPECT_EQ(timeShow.starts, 1);
  tavrel.TimeShowTimer();
  EXPECT_FALSE(timeShow.enabled);
  // TimeShowTimer switches TimeShow off and shows the window restored.
  EXPECT_EQ(desktop.events, (Events{"ShowRestored"}));
  // Each pick added one row.
  EXPECT_EQ(view.rows.size(), 2u);
}

}  // namespace
}  // namespace morvik
