#include "platform/tcp_client_socket.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "support/loopback_server.hpp"

namespace morvik {
namespace {

using testing::LoopbackServer;
using Mode = LoopbackServer::Mode;
using namespace std::chrono_literals;

// Nineteen characters, so the request frame below is 19 bytes of text and 281 NULs, 300 bytes in
// all.
const std::string kLogin = "7301000001123456016";

// Small limits so that a silent server costs a fraction of a second.
TcpClientSocket SocketFor(const LoopbackServer& server, TcpClientSocket::Limits limits = {200, 200}) {
  TcpClientSocket socket(limits);
  socket.SetAddress("127.0.0.1");
  socket.SetPort(server.Port());
  return socket;
}

// The connection that Open returns is a temporary that ends with this statement, and the socket
// ends on return, which is how every test using this helper sees the client close.
std::string ExchangeOnce(LoopbackServer& server, int waitMs = 500) {
  TcpClientSocket socket = SocketFor(server);
  return socket.Open()->Exchange(kLogin, waitMs);
}

TEST(TcpClientSocket, StartsWithLoopbackAndDefaultPort) {
  TcpClientSocket socket;
  EXPECT_EQ(socket.Address(), "127.0.0.1");
  EXPECT_EQ(socket.Port(), 1898);
}

TEST(TcpClientSocket, RequestFrameIsTextThenNuls) {
  LoopbackServer server(LoopbackServer::Replying({LoopbackServer::Frame("73010")}));
  EXPECT_EQ(ExchangeOnce(server), "73010");
  const auto served = server.WaitServed(1);
  ASSERT_EQ(served.size(), 1u);
  EXPECT_EQ(served[0].request, kLogin + std::string(281, '\0'));
  EXPECT_TRUE(served[0].peerClosed);
}

// The text is cut to 299 bytes so that the 300-byte frame still ends in a NUL.
TEST(TcpClientSocket, OverlongRequestTextKeepsItsTerminatingNul) {
  const std::string frame = BuildRequestFrame(std::string(400, 'x'));
  EXPECT_EQ(frame, std::string(299, 'x') + '\0');
}

TEST(TcpClientSocket, ReplyWithoutNulIsAllThreeHundredBytes) {
  const std::string full(300, '7');
  LoopbackServer server(LoopbackServer::Replying({full}));
  EXPECT_EQ(ExchangeOnce(server), full);
}

TEST(TcpClientSocket, ReplyInTwoPiecesIsJoined) {
  const std::string frame = LoopbackServer::Frame("73020600519" + std::string(60, 'p'));
  // The frame is split after byte 40, with the two pieces sent 100 ms apart; the 2000 ms wait
  // covers both.
  LoopbackServer server(LoopbackServer::Replying({frame.substr(0, 40), frame.substr(40)}, 100));
  EXPECT_EQ(ExchangeOnce(server, 2000), "73020600519" + std::string(60, 'p'));
}

TEST(TcpClientSocket, PieceLaterThanTheWaitIsLeftOut) {
  // The second piece comes 600 ms after the first, long past the 100 ms wait, so only the first
  // ten bytes are returned and the client still closes.
  LoopbackServer server(LoopbackServer::Replying({"7302012345", LoopbackServer::Frame("6789")}, 600));
  EXPECT_EQ(ExchangeOnce(server, 100), "7302012345");
  EXPECT_TRUE(server.WaitServed(1)[0].peerClosed);
}

TEST(TcpClientSocket, TrickledReplyIsCutOneWaitAfterItsFirstPiece) {
  // One byte every 40 ms, each well within the wait: taken piece by piece
  // without an overall limit, this reply would hold the exchange 2.4 s.
  const std::string text = "7302" + std::string(56, 'p');
  std::vector<std::string> bytes;
  // Each of the 60 bytes becomes its own piece.
  for (const char byte : text) bytes.emplace_back(1, byte);
  LoopbackServer server(LoopbackServer::Replying(bytes, 40));

  const auto start = std::chrono::steady_clock::now();
  const std::string reply = ExchangeOnce(server, 200);
  const auto took = std::chrono::steady_clock::now() - start;

  // About 200 ms; the limit leaves room for a busy machine.
  EXPECT_LT(took, 1200ms);
  // Whatever arrived before the cut is returned as a proper prefix: at least two bytes, fewer than
  // all 60.
  EXPECT_GE(reply.size(), 2u);
  EXPECT_LT(reply.size(), text.size());
  EXPECT_EQ(reply, text.substr(0, reply.size()));
  EXPECT_TRUE(server.WaitServed(1)[0].peerClosed);
}

TEST(TcpClientSocket, PeerThatGivesNoReplyGivesEmptyReplyAndIsClosed) {
  // Each failure mode must give an empty reply within 5 s; the client's close is checked only for
  // Silent.
  for (const Mode mode : {Mode::Silent, Mode::Close, Mode::Reset}) {
    SCOPED_TRACE(static_cast<int>(mode));
    LoopbackServer server(LoopbackServer::Failing(mode));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ExchangeOnce(server, 100), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    const auto served = server.WaitServed(1);
    ASSERT_EQ(served.size(), 1u);
    if (mode == Mode::Silent) {
      EXPECT_TRUE(served[0].peerClosed);
    }
  }
}

TEST(TcpClientSocket, WriteOnResetConnectionRaisesSocketErrorAndCloses) {
  LoopbackServer server(LoopbackServer::Failing(Mode::Reset, false));
  TcpClientSocket socket = SocketFor(server);
  auto connection = socket.Open();
  server.WaitServed(1);
  std::this_thread::sleep_for(50ms);  // let the reset arrive
  try {
    connection->Exchange(kLogin, 100);
    FAIL() << "no error";
  } catch (const ESocketError& error) {
    const std::string text = error.Message();
    // The accepted messages carry ECONNRESET (104) or EPIPE (32) on POSIX, or WSAECONNRESET
    // (10054) or WSAECONNABORTED (10053) on Windows.
    const bool posixReset =
        text == "Write error 104, Connection reset by peer" || text == "Write error 32, Broken pipe";
    // WinSock's description is in the system's language.
    const bool winsockReset =
        text.starts_with("Write error 10054, ") || text.starts_with("Write error 10053, ");
    EXPECT_TRUE(posixReset || winsockReset) << text;
  }
  // The connection is closed already; another exchange on it fails the same way.
  EXPECT_THROW(connection->Exchange(kLogin, 100), ESocketError);
}

TEST(TcpClientSocket, ConnectionFailures) {
  // A port nobody listens on: take a free one and let it go.
  int freePort = 0;
  {
    // The probe's port is free again once the probe leaves this scope.
    LoopbackServer probe(LoopbackServer::Failing(Mode::Close));
    freePort = probe.Port();
  }
  // Each case must make Open throw ConnectionFailure: a closed port, an empty address, a host name
  // rather than a dotted address, a malformed address, and the ports 0, 65536 and -1.
  const std::pair<std::string, int> cases[] = {
      {"127.0.0.1", freePort}, {"", 1898},           {"localhost", 1898}, {"127.0.0.1.5", 1898},
      {"127.0.0.1", 0},        {"127.0.0.1", 65536}, {"127.0.0.1", -1},
  };
  for (const auto& [address, port] : cases) {
    SCOPED_TRACE(address + ":" + std::to_string(port));
    TcpClientSocket socket;
    socket.SetAddress(address);
    socket.SetPort(port);
    EXPECT_THROW(socket.Open(), ConnectionFailure);
  }
}

TEST(TcpClientSocket, ClosesWhenDroppedWithoutExchange) {
  LoopbackServer server(LoopbackServer::Failing(Mode::Silent, false));
  // The connection that Open returns is dropped at once; the server must still see the close.
  SocketFor(server).Open();
  const auto served = server.WaitServed(1);
  ASSERT_EQ(served.size(), 1u);
  EXPECT_TRUE(served[0].peerClosed);
}

}  // namespace
}  // namespace morvik
