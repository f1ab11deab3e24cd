// The built dravik-server program through the end of a short round: its last
// day, a kill during its finish, and the owner's log across the restart.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <sstream>

#include "data/gzip.h"
#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

constexpr const char* kEndAdmin = "round-end-process-admin-token-0123";

json::value dataJson(const std::filesystem::path& data, const std::string& name) {
  std::ifstream in(data / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = name.ends_with(".gz") ? gzipDecompress(bytes.str()) : bytes.str();
  return json::parse(text);
}

std::vector<std::string> adminLog(int port) {
  const HttpAnswer answer =
      httpRequest(port, "GET", "/admin/log", "", {{"Authorization", std::string("Bearer ") + kEndAdmin}});
  std::vector<std::string> out;
  if (answer.status != 200) return out;
  const json::value body = json::parse(answer.body);
  for (const json::value& line : body.at("lines").as_array()) out.emplace_back(line.as_string());
  return out;
}

bool hasLine(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(RoundEndProcess, TheLastDayIsPlayedAndAKillDuringTheFinishFinishesFromTheWorldAtTheEnd) {
  TempFolder folder;
  const auto data = folder.path() / "data";
  std::ofstream(folder.path() / "env") << "DRAVIK_ADMIN_TOKEN=" << kEndAdmin << "\n";
  // Days of 0.3 s in a round of 3 s: ten days.
  std::vector<std::string> args = serverArgs(data, DRAVIK_FIXTURES_DIR);
  args[args.size() - 1] = (folder.path() / "env").string();
  args.insert(args.end(), {"--minutes-per-day", "0.005", "--round-minutes", "0.05", "--save-every-ms", "50"});
  {
    TestServer server(data, args);
    ASSERT_TRUE(server.started());
    const HttpAnswer joined = httpRequest(server.port(), "POST", "/api/join",
                                          R"({"device": "round-end-device-0001", "name": "الباقي"})");
    ASSERT_EQ(joined.status, 200) << joined.body;
    // Killed the moment the finish names its places: its last steps may not have reached the disk.
    ASSERT_TRUE(server.waitForLine("round 1 finished: الباقي", 30s));
    server.kill();
  }
  TestServer again(data, args);
  ASSERT_TRUE(again.started());
  ASSERT_TRUE(again.waitForLine("listening on", 10s));
  // Finished once, from the world at its end, whichever step the kill cut.
  for (int i = 0; i < 100 && !dataJson(data, "round.json.gz").at("meta").as_object().contains("fin"); ++i)
    std::this_thread::sleep_for(100ms);
  const json::object round = dataJson(data, "round.json.gz").as_object();
  ASSERT_TRUE(round.at("meta").as_object().contains("fin"));
  const std::int64_t played =
      round.at("state").at("day").as_int64() - round.at("meta").at("startDay").as_int64();
  EXPECT_EQ(played, 10);
  EXPECT_EQ(dataJson(data, "history.json").as_array().size(), 1u);
  EXPECT_EQ(dataJson(data, "winners.json").as_array().size(), 1u);
  for (const std::string& line : again.lines()) {
    if (line.find("round 1 finished: ") == std::string::npos) continue;
    EXPECT_NE(line.find("الباقي"), std::string::npos) << line;
  }

  // The owner's log goes on from the first run's lines.
  const std::vector<std::string> lines = adminLog(again.port());
  EXPECT_TRUE(hasLine(lines, "الباقي joined as"));
  EXPECT_TRUE(hasLine(lines, "round 1 started"));
  EXPECT_EQ(again.terminate(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
