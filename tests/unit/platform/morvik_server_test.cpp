// The demo server's answers, and the real morvik-server against our socket.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/tcp_client_socket.hpp"
#include "server_core.hpp"
#include "support/gbk.hpp"
#include "support/server_process.hpp"
#include "support/temp_folder.hpp"

namespace morvik::server {
namespace {

using morvik::testing::Gbk;

constexpr std::int64_t kHourMs = 3600 * 1000;
// 2011-01-01 06:00:00 UTC, 14:00 at the server.
constexpr std::int64_t kStartUtcMs = 1293840000LL * 1000 + 6 * kHourMs;

// Builds the body as code, user, password and "016"; Request("7301") gives "7301000001123456016",
// the same text the process tests send unframed.
std::string Request(const std::string& code, const std::string& user = "000001",
                    const std::string& pass = "123456") {
  return Service::Frame(code + user + pass + "016");
}

class ServiceTest : public ::testing::Test {
 protected:
  Service Make(std::vector<std::string> arguments) {
    // Arguments are parsed as the command line would be, and the clock lambda reads nowMs on each
    // call, so a test moves time by changing nowMs between Respond calls; the lambda captures
    // this, so the Service must not outlive the fixture.
    return Service(ParseOptions(arguments), [this] { return nowMs; });
  }
  // A feed as a person writes it, in UTF-8.
  std::string PicksFile() {
    // One pick due 30 seconds after start; its name is UTF-8 here but is expected back in GBK.
    folder_.Write("picks.txt", "# delay code name price\n30 600519 贵州茅台 1685.20\n");
    return folder_.PathOf("picks.txt");
  }
  std::int64_t nowMs = kStartUtcMs;

 private:
  morvik::testing::TempFolder folder_;
};

// Reply digit 0 means signed in with the expiry, 1 refused, 2 expired; a date-only expiry is read
// as the end of that day, an expiry with its own time keeps it, and "expired" gives a day already
// past.
TEST_F(ServiceTest, SignInAnswers) {
  Service service = Make({"--account", "000001:123456:2012-06-30", "--account", "000002:222222:expired",
                          "--account", "000003:333333:2010-12-31 23:00:00"});
  const struct {
    std::string request, reply, line;
  } cases[] = {
      {Request("7301"), "730102012-06-30 23:59:59", "7301 000001 ok"},
      {Request("7301", "000002", "222222"), "730122010-12-31 23:59:59", "7301 000002 expired"},
      {Request("7301", "000003", "333333"), "730122010-12-31 23:00:00", "7301 000003 expired"},
      {Request("7301", "000001", "654321"), "73011", "7301 000001 refused"},
      {Request("7301", "999999", "123456"), "73011", "7301 999999 refused"},
      {Service::Frame("7301000001"), "73011", "7301 malformed 7301000001"},
      {Service::Frame("hello"), "", "bad request hello"},
      {"", "", "bad request "},
  };
  // SCOPED_TRACE labels each failure with the expected log line, so the failing row is named.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Service::Answer answer = service.Respond(c.request);
    EXPECT_EQ(answer.reply, c.reply);
    EXPECT_EQ(answer.line, c.line);
  }
}

TEST_F(ServiceTest, PicksComeWhenDueOncePerUser) {
  Service service =
      Make({"--account", "000001:123456", "--account", "000002:222222", "--picks", PicksFile()});
  // At 14:00:00 the pick is still 30 s from due, so the answer is "73021", nothing yet.
  EXPECT_EQ(service.Respond(Request("7302")).reply, "73021");
  nowMs += 30 * 1000;
  // Nothing is delivered under a wrong code, so the pick stays due.
  EXPECT_EQ(service.Respond(Request("7302"), false).line, "7302 000001 pick 600519");
  const Service::Answer pick = service.Respond(Request("7302"));
  EXPECT_EQ(pick.line, "7302 000001 pick 600519");
  // Layout: "73020" 5, code 6, GBK name 10 (four characters are 8 bytes plus 2 blanks), time 20,
  // price 30 (7 plus 23 blanks): 5+6+10+20+30 = 71.
  ASSERT_EQ(pick.reply.size(), 71u);
  EXPECT_EQ(pick.reply.substr(0, 11), "73020600519");
  EXPECT_EQ(pick.reply.substr(11, 10), Gbk("贵州茅台") + "  ");
  // The time field is the server clock 30 s after start, then one blank to fill 20 bytes.
  EXPECT_EQ(pick.reply.substr(21, 20), "2011-01-01 14:00:30 ");
  EXPECT_EQ(pick.reply.substr(41), "1685.20" + std::string(23, ' '));
  // Once delivered to a user, the same pick is not sent to that user again, while 000002 still
  // gets it and a wrong password gets "73021".
  EXPECT_EQ(service.Respond(Request("7302")).reply, "73021");
  EXPECT_EQ(service.Respond(Request("7302", "000002", "222222")).line, "7302 000002 pick 600519");
  EXPECT_EQ(service.Respond(Request("7302", "000001", "000000")).reply, "73021");
}

TEST_F(ServiceTest, BulletinFromTheHourOncePerDay) {
  Service service = Make({"--bulletin", "明日轻仓"});
  // No bulletin at 14:00; one hour later it comes, so the default start hour lies after 14:00 and
  // no later than 15:00.
  EXPECT_EQ(service.Respond(Request("7303")).reply, "73031");  // 14:00
  nowMs += kHourMs;
  const Service::Answer bulletin = service.Respond(Request("7303"));
  EXPECT_EQ(bulletin.line, "7303 000001 bulletin");
  // "73030", a 20-byte date field (10 characters plus 10 blanks) and a 200-byte text field (8 GBK
  // bytes plus 192 blanks): 225 bytes.
  EXPECT_EQ(bulletin.reply, "73030" + std::string("2011-01-01") + std::string(10, ' ') + Gbk("明日轻仓") +
                                std::string(192, ' '));
  EXPECT_EQ(service.Respond(Request("7303")).reply, "73031");
  // A day later the bulletin is due again, now with the next date.
  nowMs += 24 * kHourMs;
  EXPECT_EQ(service.Respond(Request("7303")).reply.substr(0, 15), "730302011-01-02");

  // From 13:30 the bulletin is already due at 14:00, and every request gets it rather than once
  // per day.
  Service everyTime = Make({"--bulletin-from", "13:30", "--bulletin-every-request"});
  EXPECT_EQ(everyTime.Respond(Request("7303")).reply.substr(0, 5), "73030");
  EXPECT_EQ(everyTime.Respond(Request("7303")).reply.substr(0, 5), "73030");
}

TEST_F(ServiceTest, TimeIsUtcPlusEightWithOffset) {
  // 7304 answers the server time, UTC plus 8 hours, in a 20-byte field; --time-offset -3600 shifts
  // it back one hour, and a wrong password gets only "7304".
  EXPECT_EQ(Make({}).Respond(Request("7304")).reply, "73042011-01-01 14:00:00 ");
  EXPECT_EQ(Make({"--time-offset", "-3600"}).Respond(Request("7304")).reply, "73042011-01-01 13:00:00 ");
  EXPECT_EQ(Make({}).Respond(Request("7304", "000001", "999999")).reply, "7304");
}

TEST(ServerOptions, BadInputIsRefusedWithItsReason) {
  // Refused in turn: a five-digit user, no password, an impossible calendar date, a port above
  // 65535, a port without its value, an unknown fault, hour 25, a picks file that does not exist,
  // an unknown option.
  const std::vector<std::vector<std::string>> bad = {
      {"--account", "00001:123456"},
      {"--account", "000001"},
      {"--account", "000001:123456:2011-02-30"},
      {"--port", "70000"},
      {"--port"},
      {"--fault", "sometimes"},
      {"--bulletin-from", "25:00"},
      {"--picks", "/nonexistent/file"},
      {"--frobnicate"},
  };
  for (const auto& arguments : bad) {
    SCOPED_TRACE(arguments[0]);
    EXPECT_THROW(ParseOptions(arguments), UsageError);
  }
  // Pick lines need four fields, a numeric delay and a six-digit code.
  EXPECT_THROW(ParsePicks("0 600519\n", "feed"), UsageError);
  EXPECT_THROW(ParsePicks("x 600519 name 1.00\n", "feed"), UsageError);
  EXPECT_THROW(ParsePicks("0 6005190 name 1.00\n", "feed"), UsageError);
}

TEST(ServerOptions, GeneratedPicksLookReal) {
  // Pick i is due i*45 seconds after start (0, 45, ... 855 for 20 picks), and each name fits the
  // 10-byte field of the pick reply.
  const std::vector<Pick> picks = GeneratePicks(20, 45, 7);
  ASSERT_EQ(picks.size(), 20u);
  for (std::size_t i = 0; i < picks.size(); ++i) {
    EXPECT_EQ(picks[i].delaySeconds, static_cast<std::int64_t>(i) * 45);
    EXPECT_EQ(picks[i].code.size(), 6u);
    EXPECT_LE(picks[i].name.size(), 10u);
    EXPECT_NE(picks[i].price.find('.'), std::string::npos);
  }
}

using morvik::testing::ServerProcess;

// One exchange of our socket with the running server.
std::string Exchange(const ServerProcess& server, const std::string& requestText, int waitMs = 2000) {
  TcpClientSocket socket({1000, 1000});
  socket.SetPort(server.Port());
  // Each exchange opens a new connection to the server's port, and an empty result stands for no
  // answer within waitMs.
  return socket.Open()->Exchange(requestText, waitMs);
}

TEST(MorvikServer, AnswersOurSocketAndTellsWhatItServed) {
  ServerProcess server({"--port", "0", "--account", "000001:123456:2030-01-01", "--generate-picks", "1"});
  // The server runs as a process, and each answer is matched with the line it logs for that
  // request, taken in order by NextLine.
  EXPECT_EQ(Exchange(server, "7301000001123456016"), "730102030-01-01 23:59:59");
  EXPECT_EQ(server.NextLine(), "7301 000001 ok");
  const std::string pick = Exchange(server, "7302000001123456016");
  EXPECT_EQ(pick.size(), 71u);
  // Bytes 5 to 10 of the pick reply are the code field, so the log names the same generated code.
  EXPECT_EQ(server.NextLine(), "7302 000001 pick " + pick.substr(5, 6));
  EXPECT_EQ(Exchange(server, "7302000001123456016"), "73021");
  EXPECT_EQ(server.NextLine(), "7302 000001 none");
  EXPECT_EQ(Exchange(server, "garbage"), "");
  EXPECT_EQ(server.NextLine(), "bad request garbage");
  // Stop gives the wait status; the server must exit normally with code 0.
  const int status = server.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(MorvikServer, FaultsAsOurSocketSeesThem) {
  const struct {
    const char* fault;
    std::string reply;
  } cases[] = {
      {"split", "730102030-01-01 23:59:59"},
      {"nonul", "730102030-01-01 23:59:59" + std::string(276, ' ')},
      {"wrongcode", "730202030-01-01 23:59:59"},
      {"close", ""},
      {"reset", ""},
      {"silent", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    ServerProcess server({"--port", "0", "--account", "000001:123456:2030-01-01", "--fault", c.fault,
                          "--split-delay-ms", "50"});
    // The 300 ms wait is longer than the 50 ms split delay, so split parts are joined; close,
    // reset and silent all come back empty.
    EXPECT_EQ(Exchange(server, "7301000001123456016", 300), c.reply);
  }
}

}  // namespace
}  // namespace morvik::server
