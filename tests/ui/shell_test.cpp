// The shell wired to the core, with fake sockets, clock and sound.
#include "ui/qt/shell.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "base/errors.hpp"
#include "support/fakes.hpp"
#include "support/gbk.hpp"
#include "ui/qt/error_report.hpp"
#include "ui_support.hpp"

namespace morvik::ui {
namespace {

namespace fs = std::filesystem;
using morvik::testing::FakeClientSocket;
using morvik::testing::Gbk;
using testing::BoxWatcher;
using testing::WhenModal;

const std::string kSignedInReply =
    "73010"
    "2027-12-31 23:59:59";

// Fixture: each test gets its own temporary program folder holding Stocksoft.ini, and a Shell
// built on a fake clock, socket, sleeper and sound player passed in through ShellPorts.
class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    // The folder name joins the process id and the test's name, so consecutive tests and parallel
    // runs never share a settings file.
    folder = fs::temp_directory_path() / ("morvik-shell-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing first clears whatever an earlier run with the same pid and test name may have left
    // behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~ShellTest() override {
    // The shell is destroyed before its folder is removed, since it was made with that folder's
    // path.
    shell.reset();
    fs::remove_all(folder);
  }
  // Binary mode keeps the CRLF line ends in the test strings exactly as written.
  void WriteSettings(const std::string& content) {
    std::ofstream(folder / "Stocksoft.ini", std::ios::binary) << content;
  }
  void Make() {
    // Create runs right after construction; ACreationErrorIsReportedAndTheSignInStillComes shows
    // that an error in it is reported in a box rather than thrown out of Make.
    shell = std::make_unique<Shell>(ShellPorts{clock, socket, sleeper, player}, folder.string());
    shell->Create();
  }
  // Types into the sign-in dialog once it is up and presses a button.
  void WhenSignInShows(const QString& name, const QString& pass, bool signIn) {
    // The typing is queued with WhenModal before ShowFirst is called, because ShowFirst stays in
    // the dialog's modal loop until a button closes it.
    WhenModal([this, name, pass, signIn] {
      TFrmSLogin& dialog = shell->LoginDialog();
      QTest::keyClicks(dialog.EdtName, name);
      QTest::keyClicks(dialog.EdtPass, pass);
      // signIn presses SpeedButton1; otherwise SpeedButton3 closes the dialog, which makes
      // ShowFirst return false (see CancelEndsWithoutShowingTheMainWindow).
      QTest::mouseClick(signIn ? dialog.SpeedButton1 : dialog.SpeedButton3, Qt::LeftButton);
    });
  }
  // Signs in as 000001 and lets the start-of-day sequence run.
  void SignedInAndStarted() {
    WriteSettings("[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=7000\r\n");
    Make();
    // The scripted reply is consumed by the request sent when SpeedButton1 is pressed.
    socket.script = {kSignedInReply};
    WhenSignInShows("000001", "123456", true);
    ASSERT_TRUE(shell->ShowFirst());
    // After the start-of-day sequence the window hides itself to the tray; waiting for that lets
    // every test begin from the tray state.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !shell->MainWindow().isVisible(); }, 2000));
  }

  fs::path folder;
  // The fixed time at which every shell test runs.
  morvik::testing::FakeClock clock{DateTime{2011, 1, 5, 9, 30, 0, 0}};
  morvik::testing::FakeClientSocket socket;
  morvik::testing::FakeSleeper sleeper;
  morvik::testing::FakeSoundPlayer player;
  std::unique_ptr<Shell> shell;
};

TEST_F(ShellTest, SignInShowsTheWindowWhichThenGoesToTheTray) {
  WriteSettings("[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=7000\r\n");
  Make();
  // Make alone has already set the socket's port from ServerPort and opened the chime by its bare
  // name, before any sign-in.
  EXPECT_EQ(socket.port, 7000);
  EXPECT_EQ(player.openedWith, "ding.wav");
  socket.script = {kSignedInReply};
  WhenSignInShows("000001", "123456", true);
  ASSERT_TRUE(shell->ShowFirst());
  TFrmTavrel& window = shell->MainWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.LabUseId->text(), QStringLiteral("用户名：000001"));
  EXPECT_EQ(window.LabEnd->text(), QStringLiteral("本帐号到期时间：2027-12-31 23:59:59"));
  // After sign-in the two periodic timers run, while TimeShow waits until a pick starts it.
  EXPECT_TRUE(shell->TimReInfo().Enabled());
  EXPECT_TRUE(shell->TimDate().Enabled());
  EXPECT_FALSE(shell->TimeShow().Enabled());
  // The intervals are part of the behaviour: exact, not Qt's default 5 % slack.
  for (auto [timer, interval] : {std::pair{&shell->TimReInfo(), 20000}, std::pair{&shell->TimDate(), 60000},
                                 std::pair{&shell->TimeShow(), 5000}}) {
    EXPECT_EQ(timer->Interval(), interval);
    // Streaming the interval into the failure tells which of the three timers was wrong.
    EXPECT_EQ(timer->timer().timerType(), Qt::PreciseTimer) << interval;
  }

  // Once on screen: journals loaded, hidden to the tray, clock asked for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
  // With no journal files in the folder the list still holds one row; a pick adds a second (see
  // APickChimesAndTimeShowBringsTheWindowBackOnce).
  EXPECT_EQ(window.sgPintList->rowCount(), 1);
  ASSERT_NE(window.TrayIcon(), nullptr);
  // Exactly two requests: the sign-in, which carries the name 000001 and the password 123456, and
  // one starting with "7304" for the clock step.
  ASSERT_EQ(socket.requests.size(), 2u);
  EXPECT_EQ(socket.requests[0].first, "7301000001123456016");
  EXPECT_EQ(socket.requests[1].first.substr(0, 4), "7304");
}

TEST_F(ShellTest, TrayPressAndMinimiseButtonMoveTheWindowWithoutStartingTheDayAgain) {
  SignedInAndStarted();
  TFrmTavrel& window = shell->MainWindow();
  const int opens = socket.opens;
  // A Context activation, the context-menu request, leaves the window in the tray; only Trigger
  // brings it back.
  emit window.TrayIcon()->activated(QSystemTrayIcon::Context);
  EXPECT_FALSE(window.isVisible());
  emit window.TrayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(window.isVisible());
  QTest::qWait(20);  // an activation would run now if it were to run again
  EXPECT_TRUE(window.isVisible());
  // The main window's SpeedButton1 sends it back to the tray.
  QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  // No new socket connection means that the start-of-day sequence, which asks the server for the
  // clock, did not run again on showing.
  EXPECT_EQ(socket.opens, opens);
  // Repeated hides and shows reuse a single tray icon.
  EXPECT_EQ(window.findChildren<QSystemTrayIcon*>().size(), 1);
}

TEST_F(ShellTest, MinimisedFromTheTaskbarTheWindowGoesToTheTrayAndComesBack) {
  SignedInAndStarted();
  TFrmTavrel& window = shell->MainWindow();
  emit window.TrayIcon()->activated(QSystemTrayIcon::Trigger);
  ASSERT_TRUE(window.isVisible());
  // A minimise from the window manager takes the same path as the button into the tray, and the
  // core's Application records the minimised state.
  window.setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(shell->Core().application().Minimized());
  emit window.TrayIcon()->activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(window.isVisible());
  // The restore clears the minimised state as well as showing the window.
  EXPECT_FALSE(window.isMinimized());
}

TEST_F(ShellTest, ExitEndsTheProgramAndTheTrayIconGoesWithTheWindow) {
  SignedInAndStarted();
  TFrmTavrel& window = shell->MainWindow();
  emit window.TrayIcon()->activated(QSystemTrayIcon::Trigger);
  ASSERT_TRUE(window.isVisible());
  // A QPointer turns null once the icon object is deleted, so it can tell afterwards whether the
  // icon went with the window.
  const QPointer<QSystemTrayIcon> icon = window.TrayIcon();
  // A zero-delay timer posts the click so that it runs only after the message loop below has
  // started.
  QTimer::singleShot(0, [&] { QTest::mouseClick(window.Image3, Qt::LeftButton); });
  QTimer stuck;  // ends a loop that "退出" did not end
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] {
    ADD_FAILURE() << "the program did not end";
    // Quitting lets exec return, so a hang becomes a reported failure.
    QCoreApplication::quit();
  });
  stuck.start(5000);

  QApplication::exec();  // the program's message loop, until "退出"
  stuck.stop();

  EXPECT_FALSE(window.isVisible());
  shell.reset();  // what ends with the program
  EXPECT_TRUE(icon.isNull());
}

TEST_F(ShellTest, CancelEndsWithoutShowingTheMainWindow) {
  WriteSettings("[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=7000\r\n");
  Make();
  WhenSignInShows("000001", "123456", false);
  // Cancel makes ShowFirst false and nothing after the sign-in runs: no timers start and the
  // socket is never opened.
  EXPECT_FALSE(shell->ShowFirst());
  EXPECT_FALSE(shell->MainWindow().isVisible());
  EXPECT_FALSE(shell->TimReInfo().Enabled());
  EXPECT_FALSE(shell->TimDate().Enabled());
  EXPECT_EQ(socket.opens, 0);
}

TEST_F(ShellTest, ACreationErrorIsReportedAndTheSignInStillComes) {
  BoxWatcher boxes;
  Make();  // no settings file: the port is no number
  // The conversion error from creation is caught and shown in a single critical box titled with
  // the program name, instead of escaping Make.
  ASSERT_EQ(boxes.Seen().size(), 1u);
  const testing::SeenBox& report = boxes.Seen()[0];
  EXPECT_EQ(report.title, QStringLiteral("Morvik选股器"));
  // The core's message for this error has no full stop (see
  // APortThatIsNoNumberSkipsTheRestOfCreation); the report adds one.
  EXPECT_EQ(report.text, QStringLiteral("'' is not a valid integer value."));
  EXPECT_EQ(report.icon, QMessageBox::Critical);
  EXPECT_EQ(report.format, Qt::PlainText);
  EXPECT_EQ(report.buttons, QMessageBox::Ok);
  // The sign-in dialog still follows the failed creation, and cancelling it ends ShowFirst.
  WhenSignInShows("", "", false);
  EXPECT_FALSE(shell->ShowFirst());
}

TEST_F(ShellTest, SignInMessagesArePlainBoxesWithoutIconAndTheDialogStays) {
  WriteSettings("[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=7000\r\n");
  Make();
  BoxWatcher boxes;
  bool stillOpen = false;
  WhenModal([&] {
    TFrmSLogin& dialog = shell->LoginDialog();
    // A five-character name and no password, so the dialog refuses the input and shows its own
    // message.
    QTest::keyClicks(dialog.EdtName, "00001");
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    // The click returns only after the message box is closed with OK by the BoxWatcher; the dialog
    // is checked after that.
    stillOpen = dialog.isVisible();
    // Cancel then closes the dialog so that ShowFirst can return.
    QTest::mouseClick(dialog.SpeedButton3, Qt::LeftButton);
  });
  EXPECT_FALSE(shell->ShowFirst());
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].title, QStringLiteral("错误"));
  EXPECT_EQ(boxes.Seen()[0].text, QStringLiteral("请输入6位的用户名与密码!"));
  // Unlike the error report, the dialog's messages carry no icon.
  EXPECT_EQ(boxes.Seen()[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(boxes.Seen()[0].format, Qt::PlainText);
  EXPECT_EQ(boxes.Seen()[0].buttons, QMessageBox::Ok);
}

TEST_F(ShellTest, APickChimesAndTimeShowBringsTheWindowBackOnce) {
  SignedInAndStarted();
  TFrmTavrel& window = shell->MainWindow();
  shell->TimeShow().timer().setInterval(30);  // the 5000 ms, shortened for the test
  // The pick reply: a stock code, a GBK-encoded name padded with spaces, a time and a price.
  socket.script = {
      "73020"
      "600519" +
      Gbk("贵州茅台  ") + "2011-01-05 10:00:00 " + "1685.20"};
  // RunHandler runs the tick as the timer would, with any error going to the default report.
  RunHandler([this] { shell->Core().TimReInfoTimer(); });
  EXPECT_EQ(window.sgPintList->rowCount(), 2);
  // The name is decoded from GBK and its padding spaces are trimmed.
  EXPECT_EQ(window.sgPintList->CellText(1, 1), QStringLiteral("贵州茅台"));
  // The chime paused five times for 1000 ms each on the fake sleeper, so the test itself does not
  // wait.
  EXPECT_EQ(sleeper.sleeps, (std::vector<int>(5, 1000)));
  EXPECT_TRUE(shell->TimeShow().Enabled());
  // The pick does not show the window itself; TimeShow does that when it fires.
  EXPECT_FALSE(window.isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 2000));
  // TimeShow switches itself off after bringing the window back once.
  EXPECT_FALSE(shell->TimeShow().Enabled());
  EXPECT_FALSE(window.isMinimized());
}

TEST_F(ShellTest, SwitchingOnARunningTimerDoesNotRestartItsCount) {
  // QtTimer is tested on its own here; the fixture creates its folder, but no shell is made.
  QtTimer timer(5000, [] {});
  timer.SetEnabled(true);
  const int running = timer.timer().timerId();
  timer.SetEnabled(true);
  // An unchanged timer id shows that the second SetEnabled(true) did not stop and restart the Qt
  // timer.
  EXPECT_EQ(timer.timer().timerId(), running);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(ShellTest, ATimerTickThatFailsIsReportedAndTheTimerGoesOn) {
  BoxWatcher boxes;
  int ticks = 0;
  // A 5 ms timer whose handler always throws.
  QtTimer timer(5, [&ticks] {
    ++ticks;
    throw Exception("Read error 104, Connection reset by peer");
  });
  timer.SetEnabled(true);
  // A second tick after the first throw shows the exception did not stop the timer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
  timer.SetEnabled(false);
  ASSERT_FALSE(boxes.Seen().empty());
  // The report added a full stop to the message.
  EXPECT_EQ(boxes.Seen()[0].text, QStringLiteral("Read error 104, Connection reset by peer."));
}

TEST_F(ShellTest, ATickErrorBelongsToTheMainWindowWhileItIsOnScreen) {
  SignedInAndStarted();
  TFrmTavrel& window = shell->MainWindow();
  BoxWatcher boxes;
  shell->TimReInfo().timer().setInterval(5);  // the 20 000 ms, shortened for the test
  // The next socket use fails with a transport error, which the tick turns into a box.
  socket.script = {FakeClientSocket::TransportError{"Read error 104, Connection reset by peer"}};
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Seen().empty(); }, 2000));
  EXPECT_EQ(boxes.Seen()[0].owner, nullptr);  // in the tray: the window cannot hold a box

  emit window.TrayIcon()->activated(QSystemTrayIcon::Trigger);
  ASSERT_TRUE(window.isVisible());
  socket.script = {FakeClientSocket::TransportError{"Read error 104, Connection reset by peer"}};
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.Seen().size() >= 2; }, 2000));
  shell->TimReInfo().SetEnabled(false);
  // With the window on screen, the box is parented to it.
  EXPECT_EQ(boxes.Seen()[1].owner, &window);
  EXPECT_EQ(boxes.Seen()[1].text, QStringLiteral("Read error 104, Connection reset by peer."));
}

TEST(DefaultErrorReport, ShowsTheMessageWithTheTitleAndGoesOn) {
  BoxWatcher boxes;
  // RunHandler returns false when the handler threw and true when it finished; both the program's
  // Exception and std::exception are reported.
  EXPECT_FALSE(RunHandler([] { throw Exception("<b>x</b>"); }));
  EXPECT_FALSE(RunHandler([] { throw std::runtime_error("done."); }));
  EXPECT_TRUE(RunHandler([] {}));
  ASSERT_EQ(boxes.Seen().size(), 2u);
  // Plain-text format shows markup literally; a full stop is added only when the message lacks
  // one, so the second box keeps "done." unchanged.
  EXPECT_EQ(boxes.Seen()[0].text, QStringLiteral("<b>x</b>."));
  EXPECT_EQ(boxes.Seen()[0].format, Qt::PlainText);
  EXPECT_EQ(boxes.Seen()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.Seen()[0].title, QStringLiteral("Morvik选股器"));
  EXPECT_EQ(boxes.Seen()[1].text, QStringLiteral("done."));
}

TEST(QtMessageBoxesTest, OkOnlyNoIconPlainText) {
  BoxWatcher boxes;
  QtMessageBoxes messages;
  // ShowMessage takes GBK bytes, and the box shows them decoded.
  messages.ShowMessage(Gbk("用户名或密码错"), Gbk("错误"));
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].title, QStringLiteral("错误"));
  EXPECT_EQ(boxes.Seen()[0].text, QStringLiteral("用户名或密码错"));
  EXPECT_EQ(boxes.Seen()[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(boxes.Seen()[0].format, Qt::PlainText);
  EXPECT_EQ(boxes.Seen()[0].buttons, QMessageBox::Ok);
}

}  // namespace
}  // namespace morvik::ui
