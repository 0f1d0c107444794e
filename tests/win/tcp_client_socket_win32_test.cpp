// The WinSock client socket against the Linux morvik-server, under Wine.
#include <gtest/gtest.h>
#include <winsock2.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/tcp_client_socket.hpp"
#include "support/server_process.hpp"

namespace morvik {
namespace {

using testing::ServerProcess;

constexpr const char* kLogin = "7301000001123456016";
constexpr const char* kPoll = "7302000001123456016";
constexpr const char* kAccount = "000001:123456:2030-01-01";
const std::string kLoginReply = "730102030-01-01 23:59:59";

std::string Exchange(int port, const char* request, int waitMs,
                     TcpClientSocket::Limits limits = {1000, 1000}) {
  TcpClientSocket socket(limits);
  socket.SetPort(port);
  return socket.Open()->Exchange(request, waitMs);
}

TEST(TcpClientSocketWin32, ExchangesFramesWithTheServerAndToleratesItsFaults) {
  const struct {
    const char* fault;
    std::string reply;
  } cases[] = {
      {"none", kLoginReply},
      {"nonul", kLoginReply + std::string(276, ' ')},
      {"close", ""},
      {"reset", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ServerProcess server({"--port", "0", "--account", kAccount, "--fault", c.fault});
    EXPECT_EQ(Exchange(server.Port(), kLogin, 2000), c.reply);
  }
}

TEST(TcpClientSocketWin32, ASilentServerGivesAnEmptyReplyWithinTheReceiveLimit) {
  ServerProcess server({"--port", "0", "--account", kAccount, "--fault", "silent"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange(server.Port(), kLogin, 200, {1000, 300}), "");
  // A generous bound: the wait and the receive limit, not the server's pace.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A pick reply (71 bytes) comes in two pieces, the first of 40 bytes without
// the NUL: the second is joined when it arrives within the wait, counted from
// the first piece, and left out when it does not.
TEST(TcpClientSocketWin32, AReplyInPiecesIsJoinedWithinTheWait) {
  const struct {
    const char* delayMs;
    int waitMs;
    std::size_t replySize;
  } cases[] = {{"100", 2000, 71}, {"1500", 300, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delayMs);
    ServerProcess server({"--port", "0", "--account", kAccount, "--generate-picks", "1", "--fault", "split",
                          "--split-delay-ms", c.delayMs});
    Exchange(server.Port(), kLogin, 2000);
    const std::string reply = Exchange(server.Port(), kPoll, c.waitMs, {1000, 3000});
    EXPECT_EQ(reply.size(), c.replySize) << reply;
    EXPECT_EQ(reply.rfind("73020", 0), 0u) << reply;
  }
}

// A server that answers one byte every 100 ms and never ends its reply.
class TricklingServer {
 public:
  TricklingServer() {
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
    listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ::ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TricklingServer() {
    stop_ = true;
    ::closesocket(listener_);
    thread_.join();
    ::WSACleanup();
  }
  int Port() const { return port_; }

 private:
  void Serve() {
    const SOCKET client = ::accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    char request[kFrameSize];
    ::recv(client, request, sizeof request, 0);
    while (!stop_ && ::send(client, "7", 1, 0) == 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::closesocket(client);
  }

  SOCKET listener_;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Without a bound the 300 bytes would take 30 s; the pieces after the first
// are taken only until the wait has run out once more.
TEST(TcpClientSocketWin32, AServerThatTricklesItsReplyHoldsTheExchangeOnlyForTheWait) {
  TricklingServer server;
  const auto start = std::chrono::steady_clock::now();
  const std::string reply = Exchange(server.Port(), kLogin, 300, {1000, 1000});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_GE(reply.size(), 1u);
  EXPECT_LT(reply.size(), 30u) << reply;
}

TEST(TcpClientSocketWin32, ARefusedConnectionIsAConnectionFailureWithTheWinSockText) {
  int freePort = 0;
  {
    ServerProcess gone({"--port", "0"});
    freePort = gone.Port();
  }
  TcpClientSocket socket;
  socket.SetPort(freePort);
  try {
    socket.Open();
    FAIL() << "connected to a port nobody listens on";
  } catch (const ConnectionFailure& failure) {
    const std::string text = failure.Message();
    EXPECT_EQ(text.rfind("Connect error 10061, ", 0), 0u) << text;
    EXPECT_NE(text.find("(127.0.0.1:" + std::to_string(freePort) + ")"), std::string::npos) << text;
  }
}

TEST(TcpClientSocketWin32, AddressesAndPortsThatAreNoIpv4EndpointAreRefused) {
  const std::pair<std::string, int> cases[] = {
      {"", 1898}, {"localhost", 1898}, {"127.0.0.1.5", 1898}, {"127.0.0.1", 0}, {"127.0.0.1", 65536},
  };
  for (const auto& [address, port] : cases) {
    SCOPED_TRACE(address + ":" + std::to_string(port));
    TcpClientSocket socket;
    socket.SetAddress(address);
    socket.SetPort(port);
    EXPECT_THROW(socket.Open(), ConnectionFailure);
  }
}

}  // namespace
}  // namespace morvik
