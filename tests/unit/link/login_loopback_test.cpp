// The sign-in and the clock setting over a real TCP connection to a server
// on the loopback address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "base/texts.hpp"
#include "link/clock_sync.hpp"
#include "link/credentials.hpp"
#include "link/login.hpp"
#include "link/settings.hpp"
#include "link/settings_keys.hpp"
#include "platform/ini_file.hpp"
#include "platform/tcp_client_socket.hpp"
#include "support/fakes.hpp"
#include "support/temp_folder.hpp"

namespace morvik {
namespace {

using testing::FakeClock;
using testing::FakeLoginDialog;
using testing::FakeMainView;
using testing::FakeMessageBoxes;
using testing::TempFolder;

constexpr int kGiveUpMs = 5000;  // only reached when the client never comes

int LoopbackListener(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 4) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no loopback listener");
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Answers one connection: reads the 300-byte request frame, sends the reply
// text in a 300-byte frame and closes.
class OneShotServer {
 public:
  explicit OneShotServer(std::string replyText) : listener_(LoopbackListener(port_)) {
    thread_ = std::thread([this, reply = std::move(replyText)] { Serve(reply); });
  }
  ~OneShotServer() {
    Finish();
    ::close(listener_);
  }
  int Port() const { return port_; }
  // The request frame as received, once the exchange is over.
  const std::string& Request() {
    Finish();
    return request_;
  }

 private:
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }
  void Serve(const std::string& reply) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, kGiveUpMs) != 1) return;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    char buffer[kFrameSize];
    while (request_.size() < kFrameSize) {
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, kGiveUpMs) != 1) break;
      const ssize_t got = ::recv(connection, buffer, kFrameSize - request_.size(), 0);
      if (got <= 0) break;
      request_.append(buffer, static_cast<std::size_t>(got));
    }
    std::string frame(kFrameSize, '\0');
    frame.replace(0, reply.size(), reply);
    (void)!::send(connection, frame.data(), frame.size(), MSG_NOSIGNAL);
    ::close(connection);
  }

  int port_ = 0;
  int listener_;
  std::string request_;
  std::thread thread_;
};

class LoopbackSignIn : public ::testing::Test {
 protected:
  void PointSettingsAt(int port) {
    folder.Write("Stocksoft.ini",
                 "[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=" + std::to_string(port) + "\r\n");
    SetSocket(settingsPath, socket, clock);
  }

  TempFolder folder;
  std::string settingsPath = folder.PathOf("Stocksoft.ini");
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
    OneShotServer server(
        "73010"
        "2011-12-31 23:59:59");
    PointSettingsAt(server.Port());
    dialog.name = "123456";
    dialog.pass = "abcdef";

    login.SpeedButton1Click();

    EXPECT_EQ(server.Request(), "7301123456abcdef016" + std::string(281, '\0'));
  }
  EXPECT_EQ(dialog.tag, kSignedInTag);
  EXPECT_EQ(view.LabelText(Label::End), std::string(texts::kExpiryPrefix) + "2011-12-31 23:59:59");
  EXPECT_EQ(IniFile(settingsPath).ReadString(settings_keys::kOperatorInfo, settings_keys::kOperId),
            EncodeOper("123456"));
  EXPECT_EQ(IniFile(settingsPath).ReadString(settings_keys::kTempUse, settings_keys::kTempDate),
            "2011-01-01 23:59:59");
  EXPECT_TRUE(messages.shown.empty());

  OneShotServer timeServer(
      "7304"
      "2099-01-01 12:34:56");
  socket.SetPort(timeServer.Port());
  SynchroniseClock(session.useInfo, socket, clock, messages);
  EXPECT_EQ(timeServer.Request().substr(0, 20), std::string("7304123456abcdef016") + '\0');
  ASSERT_EQ(clock.setTo.size(), 1u);
  EXPECT_EQ(FormatDateTime(clock.setTo[0]), "2099-01-01 04:10:05");
}

TEST_F(LoopbackSignIn, NobodyListeningIsTheUnreachableMessage) {
  int port = 0;
  ::close(LoopbackListener(port));  // a port that was free a moment ago
  PointSettingsAt(port);
  dialog.name = "123456";
  dialog.pass = "abcdef";

  login.SpeedButton1Click();

  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, texts::kServerUnreachable);
  EXPECT_EQ(messages.shown[0].caption, texts::kCaptionNotice);
  EXPECT_EQ(dialog.tag, 0);
}

}  // namespace
}  // namespace morvik
