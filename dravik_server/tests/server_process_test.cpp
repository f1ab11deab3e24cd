// The built dravik-server program, run as a child on a loopback port.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "data/gzip.h"
#include "test_server.h"

namespace dravik::testing {
// Each test starts the real program on its own temporary data folder, then talks to it over HTTP
// or WebSocket and reads its exit code, printed lines and saved files. Tests that start it more
// than once reuse the same folder and arguments, so the files on disk are the only thing carried
// from one process to the next. A folder must have one server at a time, and a file is compared
// only once its process has ended.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const std::string kFixtures = DRAVIK_FIXTURES_DIR;
const std::string kAssets = DRAVIK_ASSETS_DIR;

std::vector<std::string> withArgs(std::vector<std::string> base, std::initializer_list<std::string> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Any status but 200 gives a JSON null, on which at() throws; a caller that wants a readable
// failure checks is_object() first.
json::value health(int port) {
  const HttpAnswer answer = httpRequest(port, "GET", "/health");
  if (answer.status != 200) return nullptr;
  return json::parse(answer.body);
}

// Throws when the content is not valid JSON or its top level is not an object, which is how the
// kill test detects a half-written round.
json::object roundFile(const std::filesystem::path& data) {
  std::ifstream in(data / "round.json.gz", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return json::parse(gzipDecompress(bytes.str())).as_object();
}

TEST(ServerProcess, FreshFolderAnswersHealthPingsAndUnknownPaths) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  TestServer server(data, serverArgs(data, kFixtures));
  ASSERT_TRUE(server.started());
  // An empty folder gets round 1 and its files at once.
  EXPECT_TRUE(std::filesystem::exists(data / "round.json.gz"));
  EXPECT_TRUE(std::filesystem::exists(data / "players.json"));

  const HttpAnswer ok = httpRequest(server.port(), "GET", "/health");
  ASSERT_EQ(ok.status, 200);
  const json::value body = json::parse(ok.body);
  EXPECT_EQ(body.at("ok"), true);
  EXPECT_EQ(body.at("round"), 1);
  EXPECT_TRUE(body.at("day").is_int64());
  EXPECT_EQ(ok.header("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(ok.header("Cache-Control"), "no-store");
  EXPECT_EQ(ok.header("Content-Type"), "application/json; charset=utf-8");

  struct Miss {
    const char* method;
    const char* path;
  };
  // Method and path must both match: a trailing slash, another method on a known path, or a plain
  // GET on /ws without an upgrade all get the same 404.
  for (const Miss& m : {Miss{"GET", "/nowhere"}, Miss{"OPTIONS", "/health"}, Miss{"POST", "/health"},
                        Miss{"GET", "/health/"}, Miss{"GET", "/ws"}}) {
    SCOPED_TRACE(std::string(m.method) + " " + m.path);
    const HttpAnswer miss = httpRequest(server.port(), m.method, m.path);
    EXPECT_EQ(miss.status, 404);
    EXPECT_EQ(miss.body, R"({"error":"not found"})");
    EXPECT_EQ(miss.header("Access-Control-Allow-Origin"), "*");
  }

  WsClient ws(server.port());
  ASSERT_TRUE(ws.connected());
  // The second round shows that a ping neither counts as the greeting nor uses up the link.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(ws.send(R"({"op":"ping"})"));
    EXPECT_EQ(ws.receive(), R"({"op":"pong"})");
  }
  // Before a greeting anything but a ping closes the link: a command unanswered, a malformed frame after its
  // error.
  ASSERT_TRUE(ws.send(R"({"op":"full"})"));
  EXPECT_FALSE(ws.receive(5s));
  EXPECT_EQ(ws.closeCode(), 1008);
  WsClient malformed(server.port());
  ASSERT_TRUE(malformed.send("not json"));
  const auto error = malformed.receive();
  ASSERT_TRUE(error);
  EXPECT_EQ(json::parse(*error).at("msg"), "رسالة غير صالحة");
  EXPECT_FALSE(malformed.receive(5s));
  EXPECT_EQ(malformed.closeCode(), 1008);

  // An unknown token is told to join again and closed.
  WsClient stranger(server.port());
  ASSERT_TRUE(stranger.send(R"({"op":"hello","token":"nobody","v":3})"));
  const auto rejoin = stranger.receive();
  ASSERT_TRUE(rejoin);
  EXPECT_EQ(json::parse(*rejoin).at("code"), "rejoin");
  EXPECT_FALSE(stranger.receive(5s));
  EXPECT_EQ(stranger.closeCode(), 4003);

  EXPECT_EQ(server.terminate(), 0);
}

TEST(ServerProcess, AStopWhileARequestIsHalfReadEndsCleanly) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  TestServer server(data, serverArgs(data, kFixtures));
  ASSERT_TRUE(server.started());
  // A request whose headers never end: the server still waits on it when it is told to stop.
  std::thread halfSent(
      [port = server.port()] { rawExchange(port, "GET /health HTTP/1.1\r\nHost: x\r\n", 5s); });
  // Gives the partial request time to arrive, so that the stop meets an open read and not an idle
  // server.
  std::this_thread::sleep_for(300ms);
  // EXPECT, not ASSERT: an early return here would destroy a joinable thread and abort the whole
  // test program.
  EXPECT_EQ(server.terminate(), 0);
  halfSent.join();
}

TEST(ServerProcess, SilentLinkIsClosedAfterTheHelloDeadline) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  TestServer server(data, serverArgs(data, kFixtures));
  ASSERT_TRUE(server.started());
  WsClient ws(server.port());
  ASSERT_TRUE(ws.connected());
  const auto opened = std::chrono::steady_clock::now();
  EXPECT_FALSE(ws.receive(30s));
  EXPECT_EQ(ws.closeCode(), 4001);
  // The lower bound rules out a link dropped at once. The clock starts only after the connection
  // is up, so the server's own count may have begun a little earlier.
  EXPECT_GE(std::chrono::steady_clock::now() - opened, 14s);
  EXPECT_EQ(server.terminate(), 0);
}

TEST(ServerProcess, RealWorldPlaysShortDaysAndGoesOnAfterARestart) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  const auto args = withArgs(serverArgs(data, kAssets), {"--minutes-per-day", "0.0166667"});
  std::int64_t dayAtStop = 0;
  {
    TestServer server(data, args);
    ASSERT_TRUE(server.started());
    // One-second days: a few have passed after some seconds (bounded wait).
    std::int64_t day = 0;
    // At most 200 pauses of 100 ms, about 20 seconds plus the requests themselves.
    for (int i = 0; i < 200 && day < 3; ++i) {
      std::this_thread::sleep_for(100ms);
      day = health(server.port()).at("day").as_int64();
    }
    ASSERT_GE(day, 3);
    ASSERT_EQ(server.terminate(), 0);
    const json::object saved = roundFile(data);
    dayAtStop = saved.at("state").at("day").as_int64();
    // Not an equality: another day may pass between the last poll and the stop.
    EXPECT_GE(dayAtStop, day);
    EXPECT_EQ(saved.at("meta").at("id"), 1);
  }
  TestServer again(data, args);
  ASSERT_TRUE(again.started());
  const json::value h = health(again.port());
  EXPECT_EQ(h.at("round"), 1);
  EXPECT_GE(h.at("day").as_int64(), dayAtStop);
  // The day may have moved on between the start line and the health answer. If the line says day 5
  // and health says 6, the first wait fails and the second, without a number, still matches.
  EXPECT_TRUE(again.waitForLine("round 1 day " + std::to_string(h.at("day").as_int64()), 1s) ||
              again.waitForLine("round 1 day", 1s));
  EXPECT_EQ(again.terminate(), 0);
}

TEST(ServerProcess, KilledAtRandomMomentsEveryStartLoadsTheSameRound) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  // A day lasts 0.002 × 60 = 0.12 seconds and a save is due every 50 ms, so a pause of up to 300
  // ms can span several saves and day changes.
  const auto args =
      withArgs(serverArgs(data, kFixtures), {"--minutes-per-day", "0.002", "--save-every-ms", "50"});
  // The fixed seed repeats the same pauses on each run; where a kill lands in the server's work
  // still varies.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause(0, 300);
  std::int64_t lastDay = -1;
  // Thirty kills, unless a loaded machine makes them slower than the time set aside; ten at least.
  const auto until = std::chrono::steady_clock::now() + 120s;
  int kills = 0;
  for (int kill = 0; kill < 30 && (kill < 10 || std::chrono::steady_clock::now() < until); ++kill, ++kills) {
    SCOPED_TRACE("start " + std::to_string(kill));
    TestServer server(data, args);
    ASSERT_TRUE(server.started());
    // A fresh folder also starts at round 1, so the round number alone would not reveal a failed
    // load; this line and the day check below do.
    for (const auto& line : server.lines()) EXPECT_EQ(line.find("could not load"), std::string::npos) << line;
    const json::value h = health(server.port());
    ASSERT_TRUE(h.is_object());
    EXPECT_EQ(h.at("round"), 1);
    // The day the start loaded, from its start line: days played but not yet saved may be lost, loaded ones
    // never.
    std::int64_t day = -1;
    for (const auto& line : server.lines()) {
      // The searched text is 12 characters long, so "round 1 day 7" is read from the 7 on, and
      // stoll stops at the first non-digit. With several matches the last one counts; with none,
      // day stays -1 and the assertion fails.
      if (const auto at = line.find("round 1 day "); at != std::string::npos)
        day = std::stoll(line.substr(at + 12));
    }
    ASSERT_GE(day, 0);
    EXPECT_GE(day, lastDay) << "the saved day went back";
    lastDay = day;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    server.kill();
    // Whatever the moment, every file the server keeps reads whole.
    EXPECT_NO_THROW(roundFile(data));
    std::ifstream players(data / "players.json");
    std::ostringstream text;
    text << players.rdbuf();
    // A missing or empty file leaves an empty text, which does not parse either, so this also
    // proves that the file is there.
    EXPECT_NO_THROW(json::parse(text.str()));
  }
  EXPECT_GE(kills, 10);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
