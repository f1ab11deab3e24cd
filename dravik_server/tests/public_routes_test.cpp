// The public routes and the round description, in-process on the fixture world.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "online/protocol.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

HttpReply get(DravikServer& server, std::string path, std::string query = {},
              std::vector<std::pair<std::string, std::string>> headers = {}) {
  HttpRequest r;
  r.method = "GET";
  r.path = std::move(path);
  r.query = std::move(query);
  r.headers = std::move(headers);
  r.peer = "127.0.0.1";
  return server.handle(r);
}

HttpReply post(DravikServer& server, std::string path, std::string body) {
  HttpRequest r;
  r.method = "POST";
  r.path = std::move(path);
  r.body = std::move(body);
  r.peer = "127.0.0.1";
  return server.handle(r);
}

std::vector<std::string> keysOf(const json::object& o) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : o) keys.emplace_back(k);
  return keys;
}

TEST(PublicRoutes, RoundAnswersInMaintenanceButNotWhenClosed) {
  ServerFixture f;
  DravikServer& server = f.open();
  f.leader(1, "d1", "أحمد");
  f.leader(2, "d2", "منى");
  f.leader(3, "d3", "ليلى");
  server.maintenance = json::object{{"on", true}, {"until", "2026-03-01T13:00:00Z"}};
  EXPECT_EQ(get(server, "/health").status, 200);
  const HttpReply open = get(server, "/api/round");
  ASSERT_EQ(open.status, 200);
  EXPECT_EQ(parseJson(open.body).at("board").as_array().size(), 3u) << "the public board is not cut";
  EXPECT_EQ(server.roundStatus().roundInfo(2).board.size(), 2u);
  EXPECT_EQ(
      parseJson(get(server, "/api/status").body),
      parseJson(
          R"({"maintenance":{"on":true,"until":"2026-03-01T13:00:00Z","message":"اللعبة في صيانة حالياً، نعود قريباً"},"minBuild":0})"));

  server.maintenance = json::object{{"on", true}, {"closed", true}};
  const HttpReply closed = get(server, "/api/round");
  EXPECT_EQ(closed.status, 410);
  EXPECT_EQ(parseJson(closed.body).at("error"),
            "أُغلقت هذه الجولة مؤقتاً. تابع قناة زنتار على تلغرام للتفاصيل");
  EXPECT_EQ(parseJson(get(server, "/api/status").body).at("maintenance"), parseJson(R"({"on":false})"));
}

TEST(PublicRoutes, RoundInfoCountsLeadersAndPaceAsPlayersSeeThem) {
  ServerFixture f;
  f.config.minutesPerDay = 10;
  DravikServer& server = f.open();
  GameState& world = server.round().state();

  const json::object empty = server.roundStatus().roundInfo().toJson();
  EXPECT_EQ(empty.at("players"), 0);
  EXPECT_TRUE(empty.at("board").as_array().empty());
  EXPECT_FALSE(empty.contains("taken"));
  EXPECT_FALSE(empty.contains("nm"));

  struct Pace {
    double pace;
    double mpd;
  };
  for (const Pace p : {Pace{0.5, 10}, Pace{1, 10}, Pace{2, 5}}) {
    world.settings.pace = p.pace;
    const RoundInfo info = server.roundStatus().roundInfo();
    EXPECT_DOUBLE_EQ(info.mpd, p.mpd) << p.pace;
    EXPECT_EQ(info.next,
              server.round().start + std::chrono::microseconds(static_cast<std::int64_t>(p.mpd * 60e6)) *
                                         (world.day - server.round().startDay + 1));
  }
  world.settings.pace = 1;

  f.leader(1, "d1", "أحمد");
  PlayerRecord& fallen = f.leader(2, "d2", "منى");
  world.countries[2].alive = false;
  const RoundInfo info = server.roundStatus().roundInfo();
  EXPECT_EQ(info.players, 2);
  const std::vector<std::string> taken = {server.atlas().countries[1].id, server.atlas().countries[2].id};
  EXPECT_EQ(info.taken, taken);
  ASSERT_EQ(info.board.size(), 1u);
  EXPECT_EQ(info.board[0].name, "أحمد");
  EXPECT_EQ(info.board[0].countryAr, server.atlas().countries[1].nameAr);
  EXPECT_EQ(info.nm.at(server.atlas().countries[2].id), fallen.name);
  EXPECT_LE(info.max, 4) << "a fallen country leaves the capacity";
}

// A friends match's card shows who is in the game now by these marks.
TEST(PublicRoutes, TheBoardMarksALeaderOnlineWhileHisLinkIsOpen) {
  ServerFixture f;
  DravikServer& server = f.open();
  const PlayerRecord& host = f.leader(1, "d1", "أحمد");
  f.leader(2, "d2", "منى");
  auto marks = [&server] {
    std::vector<std::pair<std::string, bool>> out;
    const json::value round = parseJson(get(server, "/api/round").body);
    for (const json::value& e : round.at("board").as_array())
      out.emplace_back(std::string(e.at("n").as_string()), e.at("o").as_bool());
    std::sort(out.begin(), out.end());
    return out;
  };
  using Marks = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(marks(), (Marks{{"أحمد", false}, {"منى", false}}));
  {
    TestSession link(server);
    link.hello(host.token);
    link.take();
    EXPECT_EQ(marks(), (Marks{{"أحمد", true}, {"منى", false}}));
  }
  EXPECT_EQ(marks(), (Marks{{"أحمد", false}, {"منى", false}}));
}

TEST(PublicRoutes, VersionComesFromTheAppFileForEachClient) {
  ServerFixture f;
  f.config.port = 8088;
  f.writeData("app.json",
              R"({"build":41,"version":"1.4","notes":"جديد","minBuild":30.9,"telegram":"https://t.me/x",
                              "pc":{"build":7,"version":"0.7","minBuild":5,"url":"https://example.test/pc.exe"}})");
  DravikServer& server = f.open();
  const json::object phone = parseJson(get(server, "/api/version").body).as_object();
  EXPECT_EQ(keysOf(phone), (std::vector<std::string>{"build", "version", "notes", "minBuild", "telegram",
                                                     "url", "maintenance"}));
  EXPECT_EQ(phone.at("minBuild"), 30);
  EXPECT_EQ(phone.at("url"), "") << "no package, no link";
  EXPECT_EQ(server.minBuild, 30);

  const json::object pc = parseJson(get(server, "/api/version", "x=1&p=windows").body).as_object();
  EXPECT_EQ(pc.at("build"), 7);
  EXPECT_EQ(pc.at("notes"), "");
  EXPECT_EQ(pc.at("telegram"), "https://t.me/x");
  EXPECT_EQ(pc.at("url"), "https://example.test/pc.exe");
  EXPECT_EQ(server.pcMinBuild, 5);
  EXPECT_EQ(server.minBuild, 30) << "a desktop request leaves the phone minimum";

  f.writeData("download/dravik.apk", "apk");
  struct Link {
    std::vector<std::pair<std::string, std::string>> headers;
    const char* url;
  };
  for (const Link& l : {Link{{{"Host", "game.example:8080"}}, "http://game.example:8080/download/dravik.apk"},
                        Link{{{"Host", "game.example"}}, "http://game.example:80/download/dravik.apk"},
                        Link{{}, "http://127.0.0.1:8088/download/dravik.apk"},
                        Link{{{"Host", "bad host/"}}, "http://127.0.0.1:8088/download/dravik.apk"}})
    EXPECT_EQ(parseJson(get(server, "/api/version", "", l.headers).body).at("url"), l.url);

  ServerFixture g;
  g.config.publicUrl = "https://play.example";
  g.writeData("download/dravik.apk", "apk");
  EXPECT_EQ(parseJson(get(g.open(), "/api/version").body).at("url"),
            "https://play.example/download/dravik.apk");

  f.writeData("app.json", R"({"build":"41"})");
  EXPECT_EQ(get(server, "/api/version").status, 400);
  EXPECT_TRUE(f.logged("request error: "));
}

TEST(PublicRoutes, ServerListJoinsOwnEntryTheFileAndReadyNodes) {
  ServerFixture f;
  f.config.publicUrl = "https://main.example";
  f.writeData("servers.json", R"([{"name":"قديم","address":"https://s2.example"},"odd"])");
  f.writeData("main.json", R"({"name":"الرئيسية"})");
  f.writeData("nodes.json", R"([
    {"id":"aaaaaa","name":"ثانية","ip":"10.0.0.2","domain":"s2.example","at":"2026-01-01T00:00:00Z"},
    {"id":"bbbbbb","name":"ثالثة","ip":"10.0.0.3","domain":"s3.example","at":"2026-01-01T00:00:00Z"},
    {"id":"cccccc","name":"رابعة","ip":"10.0.0.4","domain":"s4.example","at":"2026-01-01T00:00:00Z","status":"installing"}])");
  DravikServer& server = f.open();
  EXPECT_EQ(parseJson(get(server, "/api/servers").body), parseJson(R"([
    {"name":"الرئيسية","address":"https://main.example"},
    {"name":"قديم","address":"https://s2.example"},"odd",
    {"name":"ثالثة","address":"https://s3.example"}])"));
  f.writeData("servers.json", "not json");
  EXPECT_EQ(parseJson(get(server, "/api/servers").body).as_array().size(), 3u);
}

TEST(PublicRoutes, AnnouncementOfAChallengeRoundCarriesNoPrizes) {
  ServerFixture f;
  f.writeData("announce.json", R"({"text":"أهلاً","prizes":["x"],"blocPrize":"y"})");
  DravikServer& server = f.open();
  EXPECT_EQ(parseJson(get(server, "/api/announce").body).as_object().size(), 3u);
  server.settings().mode = "challenge";
  EXPECT_EQ(parseJson(get(server, "/api/announce").body), parseJson(R"({"text":"أهلاً"})"));
}

TEST(PublicRoutes, DownloadsAreTypedNamedAndStreamedFromTheDataFolder) {
  ServerFixture f;
  DravikServer& server = f.open();
  EXPECT_EQ(get(server, "/download/dravik-pc.exe").status, 404);
  f.writeData("download/dravik-pc.exe", "MZ");
  f.writeData("download/dravik.apk", "PK");
  const HttpReply pc = get(server, "/download/dravik-pc.exe");
  EXPECT_EQ(pc.status, 200);
  EXPECT_EQ(pc.header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(pc.header("Content-Disposition"), "attachment; filename=\"Dravik-Setup.exe\"");
  EXPECT_EQ(pc.header("Cache-Control"), "no-store");
  EXPECT_EQ(pc.file, std::filesystem::path(f.config.dataDir) / "download/dravik-pc.exe");
  const HttpReply apk = get(server, "/download/dravik.apk");
  EXPECT_EQ(apk.header("Content-Type"), "application/vnd.android.package-archive");
  EXPECT_EQ(apk.header("Content-Disposition"), "attachment; filename=\"dravik.apk\"");
}

TEST(PublicRoutes, RegistryQuestionNeedsTheMainServerAndItsKey) {
  const std::string key = "KEY0123456789ABCDEFGHJKLMNPQRSTUVWXYZ2345";
  struct Case {
    const char* registry;
    std::string body;
    int status;
  };
  const std::vector<Case> cases = {
      {"{}", R"({"key":"x"})", 403},
      {R"({"url":"https://main.example","key":"KEY0123456789ABCDEFGHJKLMNPQRSTUVWXYZ2345"})",
       R"({"key":")" + key + "\"}", 403},
      {R"({"key":"KEY0123456789ABCDEFGHJKLMNPQRSTUVWXYZ2345"})",
       R"({"key":"KEY0123456789ABCDEFGHJKLMNPQRSTUVWXYZ2344"})", 403},
      {R"({"key":"KEY0123456789ABCDEFGHJKLMNPQRSTUVWXYZ2345"})", "[1]", 403},
      {R"({"key":"KEY0123456789ABCDEFGHJKLMNPQRSTUVWXYZ2345"})", R"({"key":")" + key + R"(","phone":"0555"})",
       200},
      {R"({"key":"KEY0123456789ABCDEFGHJKLMNPQRSTUVWXYZ2345"})", R"({"key":")" + key + R"(","mode":7})", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registry + std::string(" ") + c.body);
    ServerFixture f;
    f.writeData("registry.json", c.registry);
    DravikServer& server = f.open();
    const HttpReply reply = post(server, "/api/registry/where", c.body);
    EXPECT_EQ(reply.status, c.status);
    if (c.status == 200) {
      EXPECT_EQ(reply.body, R"({"round":null})");
    } else if (c.status == 403) {
      EXPECT_EQ(reply.body, R"({"error":"forbidden"})");
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
