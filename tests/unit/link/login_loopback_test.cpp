// The sign-in and the clock setting over a real TCP connection to a server
// on the loopback address.
#include <gtest/gtest.h>

#include <string>

#include "base/texts.hpp"
#include "link/clock_sync.hpp"
#include "link/credentials.hpp"
#include "link/login.hpp"
#include "link/settings.hpp"
#include "link/settings_keys.hpp"
#include "platform/ini_file.hpp"
#include "platform/tcp_client_socket.hpp"
#include "support/fakes.hpp"
#include "support/loopback_server.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::FakeClock;
using testing::FakeLoginDialog;
using testing::FakeMainView;
using testing::FakeMessageBoxes;
using testing::LoopbackServer;
using testing::TempFolder;

constexpr int kGiveUpMs = 5000;  // only reached when the client never comes

// Answers each connection with the reply text in a 300-byte frame.
LoopbackServer::Behaviour Answering(const std::string& replyText) {
  return LoopbackServer::Replying({LoopbackServer::Frame(replyText)});
}

// The request frame the server received on its one connection.
std::string RequestReceived(LoopbackServer& server) {
  // Waits until one connection is served or kGiveUpMs passes. An empty text stands for no request,
  // so a missing request fails the comparison instead of hanging the test.
  const auto served = server.WaitServed(1, kGiveUpMs);
  return served.empty() ? std::string() : served[0].request;
}

class LoopbackSignIn : public ::testing::Test {
 protected:
  void PointSettingsAt(int port) {
    folder.Write("Stocksoft.ini",
                 "[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=" + std::to_string(port) + "\r\n");
    SetSocket(settingsPath, socket, clock);
  }

  TempFolder folder;
  std::string settingsPath = folder.PathOf("Stocksoft.ini");
  // Both limits are kGiveUpMs, so a run that goes wrong fails after seconds instead of blocking.
  TcpClientSocket socket{TcpClientSocket::Limits{kGiveUpMs, kGiveUpMs}};
  FakeClock clock{{2011, 1, 1, 20, 10, 5, 0}};
  FakeLoginDialog dialog;
  FakeMessageBoxes messages;
  FakeMainView view;
  MainWindowContent window{view};
  Session session;
  LoginExchange login{dialog, messages, socket, window, session, settingsPath};
};

TEST_F(LoopbackSignIn, SignsInThenSetsTheClockFromTheServer) {
  {
    // The block destroys the server once its request is checked, so the sign-in's results are read
    // with no server left.
    LoopbackServer server(
        Answering("73010"
                  "2011-12-31 23:59:59"));
    PointSettingsAt(server.Port());
    dialog.name = "123456";
    dialog.pass = "abcdef";

    login.SpeedButton1Click();

    // The 19-character request plus 281 NULs fills the 300-byte frame.
    EXPECT_EQ(RequestReceived(server), "7301123456abcdef016" + std::string(281, '\0'));
  }
  EXPECT_EQ(dialog.tag, kSignedInTag);
  EXPECT_EQ(view.LabelText(Label::End), std::string(texts::kExpiryPrefix) + "2011-12-31 23:59:59");
  EXPECT_EQ(IniFile(settingsPath).ReadString(settings_keys::kOperatorInfo, settings_keys::kOperId),
            EncodeOper("123456"));
  // The date part is the fake clock's day, not the expiry's.
  EXPECT_EQ(IniFile(settingsPath).ReadString(settings_keys::kTempUse, settings_keys::kTempDate),
            "2011-01-01 23:59:59");
  EXPECT_TRUE(messages.shown.empty());

  LoopbackServer timeServer(
      Answering("7304"
                "2099-01-01 12:34:56"));
  // The same socket, pointed at a second server, sends the time request with the user number and
  // password that the sign-in left in the session.
  socket.SetPort(timeServer.Port());
  SynchroniseClock(session.useInfo, socket, clock, messages);
  EXPECT_EQ(RequestReceived(timeServer).substr(0, 20), std::string("7304123456abcdef016") + '\0');
  ASSERT_EQ(clock.setTo.size(), 1u);
  // Server 12:34:56 with the local minutes and seconds 10:05 gives 12:10:05, and eight hours back
  // is 04:10:05 on the server's date.
  EXPECT_EQ(FormatDateTime(clock.setTo[0]), "2099-01-01 04:10:05");
}

TEST_F(LoopbackSignIn, NobodyListeningIsTheUnreachableMessage) {
  int port = 0;
  {
    // A server opened and destroyed at once leaves a port with nobody listening, so the connection
    // is refused.
    LoopbackServer gone(LoopbackServer::Failing(LoopbackServer::Mode::Close));
    port = gone.Port();  // a port that was free a moment ago
  }
  PointSettingsAt(port);
  dialog.name = "123456";
  dialog.pass = "abcdef";

  login.SpeedButton1Click();

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts::kServerUnreachable);
  EXPECT_EQ(messages.shown[0].caption, texts::kCaptionNotice);
  // Tag 0 means the dialog was never marked as signed in.
  EXPECT_EQ(dialog.tag, 0);
}

}  // namespace
}  // namespace morvik
