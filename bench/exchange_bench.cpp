// What our exchange costs over the bare minimum of the same conversation:
// connect, write 300 bytes, read 300 bytes, close. Prints the ratio of the
// two mean times at the end.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/tcp_client_socket.hpp"
#include "support/loopback_server.hpp"

namespace {

using morvik::testing::LoopbackServer;

const std::string kReply = "730102030-01-01 23:59:59";

LoopbackServer& Server() {
  static LoopbackServer server(LoopbackServer::Replying({LoopbackServer::Frame(kReply)}));
  return server;
}

void BM_Exchange(benchmark::State& state) {
  morvik::TcpClientSocket socket;
  socket.SetPort(Server().Port());
  for (auto _ : state) {
    const std::string reply = socket.Open()->Exchange("7301000001123456016", 500);
    if (reply != kReply) state.SkipWithError("wrong reply");
    benchmark::DoNotOptimize(reply);
  }
}

void BM_BareRoundTrip(benchmark::State& state) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(Server().Port()));
  const std::string request = LoopbackServer::Frame("7301000001123456016");
  char reply[300];
  for (auto _ : state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != 300) {
      state.SkipWithError("connect or send failed");
    }
    std::size_t got = 0;
    while (got < sizeof reply) {
      const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(reply);
  }
}

// Loopback connections leave their ports waiting for a while after closing:
// a fixed, modest count keeps the run within what the system has.
BENCHMARK(BM_Exchange)->Iterations(3000)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRoundTrip)->Iterations(3000)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Keeps the mean of each benchmark's repetitions for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean") {
        means[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> means;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto exchange = reporter.means.find("BM_Exchange");
  const auto bare = reporter.means.find("BM_BareRoundTrip");
  if (exchange != reporter.means.end() && bare != reporter.means.end() && bare->second > 0) {
    std::printf("exchange/bare: %.2f (exchange %.1f us, bare %.1f us; target at most 2)\n",
                exchange->second / bare->second, exchange->second, bare->second);
  }
  return 0;
}
