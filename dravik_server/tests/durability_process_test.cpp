// The built dravik-server program against its own players and a crash: a link
// that changes hands, kills right after an answer and at random moments.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <tuple>

#include "data/gzip.h"
#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const std::string kFixtureWorld = DRAVIK_FIXTURES_DIR;
const char* const kOwnerToken = "admin-token-0123456789";

// A data folder with an administration token beside it.
struct Folder {
  Folder() { std::ofstream(folder.path() / "env") << "DRAVIK_ADMIN_TOKEN=" << kOwnerToken << "\n"; }
  std::vector<std::string> args(std::initializer_list<std::string> more = {}) const {
    auto a = serverArgs(data, kFixtureWorld);
    a.back() = (folder.path() / "env").string();  // the env file
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
};

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

json::object savedRound(const std::filesystem::path& data) {
  return json::parse(gzipDecompress(fileText(data / "round.json.gz"))).as_object();
}

json::array savedPlayers(const std::filesystem::path& data) {
  return json::parse(fileText(data / "players.json")).as_array();
}

// The saved account of the token, or none.
std::optional<json::object> savedAccount(const std::filesystem::path& data, std::string_view token) {
  for (const auto& p : savedPlayers(data))
    if (p.as_object().at("token").as_string() == token) return p.as_object();
  return std::nullopt;
}

HttpAnswer owner(int port, std::string_view method, std::string_view path, const json::object& body = {}) {
  return httpRequest(port, method, path, method == "GET" ? std::string() : json::serialize(body),
                     {{"Authorization", std::string("Bearer ") + kOwnerToken}});
}

// A new player's token, or empty.
std::string joinAs(int port, const std::string& device, const std::string& name) {
  const HttpAnswer a = httpRequest(port, "POST", "/api/join",
                                   json::serialize(json::object{{"device", device}, {"name", name}}));
  if (a.status != 200) return {};
  const json::value body = json::parse(a.body);
  const json::value* token = body.as_object().if_contains("token");
  return token && token->is_string() ? std::string(token->as_string()) : std::string();
}

// Reads frames until one of the op comes (bounded); its object, or none.
std::optional<json::object> awaitOp(WsClient& ws, std::string_view op) {
  for (int i = 0; i < 50; ++i) {
    const auto frame = ws.receiveFrame(10s);
    if (!frame) return std::nullopt;
    if (frame->binary) continue;
    json::value v = json::parse(frame->data);
    if (v.is_object() && v.as_object().contains("op") && v.as_object().at("op").is_string() &&
        v.as_object().at("op").as_string() == op)
      return v.as_object();
  }
  return std::nullopt;
}

bool greet(WsClient& ws, const std::string& token) {
  return ws.send(json::serialize(json::object{{"op", "hello"}, {"token", token}, {"v", 3}, {"b", 999}})) &&
         awaitOp(ws, "welcome").has_value();
}

std::int64_t connections(int port) {
  const HttpAnswer status = owner(port, "GET", "/admin/status");
  return status.status == 200 ? json::parse(status.body).at("connections").as_int64() : -1;
}

// One link greets as two accounts and closes: the server keeps serving the
// first account's other link, pushes to it and stops in order with its save.
TEST(ServerDurability, ALinkGreetingAsTwoAccountsThenClosingLeavesTheServerWhole) {
  Folder f;
  TestServer server(f.data, f.args({"--minutes-per-day", "0.003"}));
  ASSERT_TRUE(server.started());
  const std::string a = joinAs(server.port(), "device-a-0001", "أمين");
  const std::string b = joinAs(server.port(), "device-b-0002", "بدر");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  {
    WsClient both(server.port());
    ASSERT_TRUE(greet(both, a));
    ASSERT_TRUE(greet(both, b));
    EXPECT_EQ(connections(server.port()), 1) << "the link is counted once, for its last account";
  }
  WsClient other(server.port());
  ASSERT_TRUE(greet(other, a));
  // Broadcasts of short days and gold pushes to the first account, for a few seconds.
  std::int64_t given = 0;
  for (int i = 0; i < 12; ++i) {
    const HttpAnswer gift = owner(server.port(), "POST", "/admin/gold", {{"name", "أمين"}, {"amount", 5}});
    ASSERT_EQ(gift.status, 200) << gift.body;
    given += 5;
    const auto wallet = awaitOp(other, "wallet");
    ASSERT_TRUE(wallet);
    std::this_thread::sleep_for(250ms);
  }
  EXPECT_EQ(connections(server.port()), 1);
  const HttpAnswer health = httpRequest(server.port(), "GET", "/health");
  ASSERT_EQ(health.status, 200);
  const std::int64_t day = json::parse(health.body).at("day").as_int64();
  const std::int64_t goldBefore = savedAccount(f.data, a)->at("gold").as_int64();
  EXPECT_EQ(server.terminate(), 0);
  for (const auto& line : server.lines()) EXPECT_EQ(line.find("save failed"), std::string::npos) << line;
  const std::optional<json::object> saved = savedAccount(f.data, a);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->at("gold").as_int64(), goldBefore);
  EXPECT_GE(goldBefore, given);
  EXPECT_GE(savedRound(f.data).at("state").at("day").as_int64(), day) << "the stop saved the round";
}

std::int64_t savedDay(const std::filesystem::path& data) {
  return savedRound(data).at("state").at("day").as_int64();
}

// A start saves as soon as it has played the days due, however long its save
// period, and clears what killed writes left in its folder.
TEST(ServerDurability, AStartSavesAfterItsCatchUpAndRemovesStaleTemporaryFiles) {
  Folder f;
  const auto args = f.args({"--minutes-per-day", "0.002", "--save-every-ms", "600000"});
  {
    TestServer first(f.data, args);
    ASSERT_TRUE(first.started());
    std::this_thread::sleep_for(2500ms);
    first.kill();
  }
  const std::int64_t before = savedDay(f.data);
  std::ofstream(f.data / "players.json.tmp.999.1") << R"([{"token":"a whole copy"}])";
  TestServer again(f.data, args);
  ASSERT_TRUE(again.started());
  EXPECT_FALSE(std::filesystem::exists(f.data / "players.json.tmp.999.1"));
  // Some twenty days of 0.12 s were due at the restart; the save period alone would hold them ten minutes.
  std::int64_t saved = before;
  for (int i = 0; i < 600 && saved < before + 10; ++i) {
    std::this_thread::sleep_for(50ms);
    saved = savedDay(f.data);
  }
  EXPECT_GE(saved, before + 10);
  again.kill();
}

// The saved country's treasury of the token's account.
double savedTreasury(const std::filesystem::path& data, std::string_view token) {
  const std::int64_t country = savedAccount(data, token)->at("country").as_int64();
  const json::object round = savedRound(data);
  return round.at("state")
      .at("countries")
      .at(static_cast<std::size_t>(country))
      .at("treasury")
      .to_number<double>();
}

// Each kind of answered change, then kill -9 at once: the restart has it.
TEST(ServerDurability, AChangeAnsweredThenKilledAtOnceIsThereAfterTheRestart) {
  struct Kind {
    const char* what;
    // Makes the change on a running server; the token it concerns and what the answer said.
    std::function<std::pair<std::string, json::value>(int port, const std::string& leader)> change;
    // Checks the restarted folder against the answer.
    std::function<void(const std::filesystem::path& data, const std::string& token, const json::value& said)>
        check;
  };
  const std::vector<Kind> kinds{
      {"a join",
       [](int port, const std::string&) {
         const std::string token = joinAs(port, "device-new-0009", "جديد");
         return std::pair{token, json::value(token)};
       },
       [](const std::filesystem::path& data, const std::string& token, const json::value&) {
         const auto saved = savedAccount(data, token);
         ASSERT_TRUE(saved) << "the answered account is missing";
         const std::int64_t country = saved->at("country").as_int64();
         const json::object round = savedRound(data);
         const json::array& players = round.at("state").at("players").as_array();
         EXPECT_NE(std::find(players.begin(), players.end(), json::value(country)), players.end());
       }},
      {"an invite code renewal",
       [](int port, const std::string& leader) {
         // A join just before queues a whole round's save, so a renewal written only after its answer is
         // still on its way.
         EXPECT_FALSE(joinAs(port, "device-other-0002", "آخر").empty());
         const HttpAnswer a =
             httpRequest(port, "POST", "/api/team/act",
                         json::serialize(json::object{{"token", leader}, {"action", "renew"}}));
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::parse(a.body).at("code")};
       },
       [](const std::filesystem::path& data, const std::string& token, const json::value& said) {
         const std::optional<json::object> saved = savedAccount(data, token);
         const json::value* code = saved->if_contains("tCode");
         ASSERT_TRUE(code) << "the renewed code is missing";
         EXPECT_EQ(*code, said);
       }},
      {"a gold item",
       [](int port, const std::string& leader) {
         WsClient ws(port);
         EXPECT_TRUE(greet(ws, leader));
         EXPECT_TRUE(ws.send(R"({"op":"use","id":7,"item":"cash"})"));
         const auto result = awaitOp(ws, "result");
         EXPECT_TRUE(result && result->at("ok") == true);
         return std::pair{leader, result ? result->at("gold") : json::value()};
       },
       [](const std::filesystem::path& data, const std::string& token, const json::value& said) {
         EXPECT_EQ(savedAccount(data, token)->at("gold"), said);
       }},
      {"an owner's gold",
       [](int port, const std::string& leader) {
         const HttpAnswer a = owner(port, "POST", "/admin/gold", {{"name", "قائد"}, {"amount", 77}});
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::parse(a.body).at("gold")};
       },
       [](const std::filesystem::path& data, const std::string& token, const json::value& said) {
         EXPECT_EQ(savedAccount(data, token)->at("gold"), said);
       }},
      {"an owner's action",
       [](int port, const std::string& leader) {
         const HttpAnswer a = owner(port, "POST", "/admin/players/action",
                                    {{"token", leader}, {"action", "rename"}, {"name", "اسم جديد"}});
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::value("اسم جديد")};
       },
       [](const std::filesystem::path& data, const std::string& token, const json::value& said) {
         EXPECT_EQ(savedAccount(data, token)->at("name"), said);
       }},
      {"the owner's round end",
       [](int port, const std::string& leader) {
         const HttpAnswer a = owner(port, "POST", "/admin/round/end");
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::parse(a.body).at("round").at("id")};
       },
       [](const std::filesystem::path& data, const std::string& token, const json::value& said) {
         EXPECT_EQ(savedRound(data).at("meta").at("fin"), true);
         const std::optional<json::object> saved = savedAccount(data, token);
         ASSERT_TRUE(saved);
         const json::value* country = saved->if_contains("country");
         EXPECT_TRUE(!country || country->is_null()) << "the leader is still seated";
         EXPECT_EQ(json::parse(fileText(data / "history.json")).at(0).at("round"), said);
         EXPECT_EQ(json::parse(fileText(data / "winners.json")).at(0).at("round"), said);
       }},
      {"the owner's round creation",
       [](int port, const std::string& leader) {
         const HttpAnswer a = owner(port, "POST", "/admin/round/create", {{"confirm", true}});
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::parse(a.body).at("round").at("id")};
       },
       [](const std::filesystem::path& data, const std::string&, const json::value& said) {
         const json::object meta = savedRound(data).at("meta").as_object();
         EXPECT_EQ(meta.at("id"), said);
         EXPECT_EQ(meta.at("reg"), true);
         bool copied = false;
         for (const auto& entry : std::filesystem::directory_iterator(data / "archive"))
           copied = copied || entry.path().filename().string().rfind("round-1-", 0) == 0;
         EXPECT_TRUE(copied) << "the finished round has no copy";
       }},
      {"a sign-up and the owner's round start",
       [](int port, const std::string& leader) {
         EXPECT_EQ(owner(port, "POST", "/admin/round/create", {{"confirm", true}}).status, 200);
         const HttpAnswer signUp = httpRequest(port, "POST", "/api/register",
                                               json::serialize(json::object{{"device", "device-lead-0001"},
                                                                            {"name", "قائد"},
                                                                            {"realName", "سامر خالد"},
                                                                            {"phone", "+963912345678"},
                                                                            {"age", 30},
                                                                            {"gender", "male"},
                                                                            {"residence", "ARV"},
                                                                            {"consent", true}}));
         EXPECT_EQ(signUp.status, 200) << signUp.body;
         const HttpAnswer a = owner(port, "POST", "/admin/round/start");
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::value("+963912345678")};
       },
       [](const std::filesystem::path& data, const std::string& token, const json::value& said) {
         EXPECT_EQ(savedRound(data).at("meta").at("reg"), false);
         const std::optional<json::object> saved = savedAccount(data, token);
         ASSERT_TRUE(saved && saved->if_contains("country")) << "the signed-up leader was not seated";
         EXPECT_TRUE(saved->at("country").is_int64());
         EXPECT_EQ(saved->at("ph"), said);
       }},
      {"the owner's round change",
       [](int port, const std::string& leader) {
         const HttpAnswer a = owner(port, "POST", "/admin/round/update", {{"maxPlayers", 77}});
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::value(77)};
       },
       [](const std::filesystem::path& data, const std::string&, const json::value& said) {
         EXPECT_EQ(savedRound(data).at("meta").at("max"), said);
       }},
      {"the owner's maintenance",
       [](int port, const std::string& leader) {
         const HttpAnswer a = owner(port, "POST", "/admin/maintenance",
                                    {{"on", true}, {"minutes", 30}, {"message", "صيانة قصيرة"}});
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::value("صيانة قصيرة")};
       },
       [](const std::filesystem::path& data, const std::string&, const json::value& said) {
         const json::value kept = json::parse(fileText(data / "maintenance.json"));
         EXPECT_EQ(kept.at("on"), true);
         EXPECT_EQ(kept.at("message"), said);
       }},
      {"the owner's settings",
       [](int port, const std::string& leader) {
         const HttpAnswer a = owner(port, "POST", "/admin/settings", {{"roundDays", 9}});
         EXPECT_EQ(a.status, 200) << a.body;
         return std::pair{leader, json::value(9)};
       },
       [](const std::filesystem::path& data, const std::string&, const json::value& said) {
         EXPECT_EQ(json::parse(fileText(data / "settings.json")).at("roundDays"), said);
       }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    Folder f;
    // Long days and saves: only the answer's own write can hold the change.
    const auto args = f.args({"--save-every-ms", "600000"});
    std::string token;
    json::value said;
    double treasury = 0;
    {
      TestServer server(f.data, args);
      ASSERT_TRUE(server.started());
      const std::string leader = joinAs(server.port(), "device-lead-0001", "قائد");
      ASSERT_FALSE(leader.empty());
      ASSERT_EQ(owner(server.port(), "POST", "/admin/gold", {{"name", "قائد"}, {"amount", 500}}).status, 200);
      treasury = savedTreasury(f.data, leader);
      std::tie(token, said) = k.change(server.port(), leader);
      server.kill();
    }
    TestServer again(f.data, args);
    ASSERT_TRUE(again.started());
    k.check(f.data, token, said);
    // What gold bought is in the round beside the gold it cost, and nothing else changed it.
    if (std::string_view(k.what) == "a gold item") {
      EXPECT_GT(savedTreasury(f.data, token), treasury);
    }
    again.kill();
  }
}

// A team request answers with a new account's token and recovery code: killed
// right at that answer, the restart has the account, ten times of ten.
TEST(ServerDurability, ATeamRequestAnsweredThenKilledKeepsItsAccount) {
  Folder f;
  const auto args = f.args({"--save-every-ms", "600000"});
  auto server = std::make_unique<TestServer>(f.data, args);
  ASSERT_TRUE(server->started());
  const std::string leader = joinAs(server->port(), "device-lead-0001", "قائد");
  ASSERT_FALSE(leader.empty());
  const HttpAnswer team =
      httpRequest(server->port(), "POST", "/api/team", json::serialize(json::object{{"token", leader}}));
  ASSERT_EQ(team.status, 200) << team.body;
  const std::string code(json::parse(team.body).at("code").as_string());
  int kept = 0;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("request " + std::to_string(i));
    const HttpAnswer a =
        httpRequest(server->port(), "POST", "/api/assist",
                    json::serialize(json::object{{"code", code},
                                                 {"device", "device-helper-" + std::to_string(1000 + i)},
                                                 {"name", numberedName("مساعد", i)},
                                                 {"realName", "سامر خالد"},
                                                 {"phone", "+96391234" + std::to_string(5000 + i)},
                                                 {"age", 30},
                                                 {"gender", "male"},
                                                 {"residence", "ARV"},
                                                 {"consent", true}}));
    ASSERT_EQ(a.status, 200) << a.body;
    const json::object said = json::parse(a.body).as_object();
    server->kill();
    server = std::make_unique<TestServer>(f.data, args);
    ASSERT_TRUE(server->started());
    const std::optional<json::object> saved = savedAccount(f.data, said.at("token").as_string());
    if (saved && saved->at("rec") == said.at("recovery") && saved->contains("aPen")) ++kept;
  }
  EXPECT_EQ(kept, 10);
}

// A data folder on a small file system of its own, unmounted with the object;
// mounted() is false where the test may not mount one.
struct SmallDisk {
  explicit SmallDisk(const std::filesystem::path& at) : path(at) {
    std::filesystem::create_directories(at);
    ok = ::geteuid() == 0 && ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=4m") == 0;
  }
  ~SmallDisk() {
    if (ok) ::umount2(path.c_str(), MNT_DETACH);
  }
  std::int64_t free() const {
    struct statvfs fs {};
    ::statvfs(path.c_str(), &fs);
    return static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
  }
  std::filesystem::path path;
  bool ok = false;
};

std::string savingOf(int port) {
  const HttpAnswer health = httpRequest(port, "GET", "/health");
  return health.status == 200 ? std::string(json::parse(health.body).at("saving").as_string())
                              : std::string();
}

// The disk fills up with 20 KiB left: every change is refused up front with a
// clear text and none of them is applied, reads go on, /health and the owner's
// status say since when saving fails; once space is back, saving resumes and
// changes are taken again.
TEST(ServerDurability, AFullDiskRefusesChangesUpFrontSaysSoAndSavingResumes) {
  Folder f;
  SmallDisk disk(f.data);
  if (!disk.ok) GTEST_SKIP() << "no tmpfs can be mounted here";
  TestServer server(f.data, f.args({"--minutes-per-day", "600"}));
  ASSERT_TRUE(server.started());
  const std::string leader = joinAs(server.port(), "device-lead-0001", "قائد");
  ASSERT_FALSE(leader.empty());
  ASSERT_EQ(owner(server.port(), "POST", "/admin/gold", {{"token", leader}, {"amount", 500}}).status, 200);
  EXPECT_EQ(savingOf(server.port()), "ok");
  WsClient ws(server.port());
  ASSERT_TRUE(greet(ws, leader));
  const std::filesystem::path filler = f.data / "filler";
  {
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    for (std::int64_t left = disk.free() - 20 * 1024; left > 0; left -= 4096) out << block;
  }
  ASSERT_LT(disk.free(), 64 * 1024);
  const std::string refused = "الخادم لا يستطيع حفظ التغييرات الآن، فلم يُنفَّذ طلبك. حاول بعد قليل";
  const HttpAnswer join =
      httpRequest(server.port(), "POST", "/api/join",
                  json::serialize(json::object{{"device", "device-new-0009"}, {"name", "جديد"}}));
  EXPECT_EQ(join.status, 503);
  EXPECT_EQ(join.body, json::serialize(json::object{{"error", refused}}));
  const HttpAnswer gold = owner(server.port(), "POST", "/admin/gold", {{"token", leader}, {"amount", 7}});
  EXPECT_EQ(gold.status, 503) << gold.body;
  EXPECT_TRUE(ws.send(R"({"op":"use","id":7,"item":"cash"})"));
  const auto used = awaitOp(ws, "result");
  ASSERT_TRUE(used);
  EXPECT_EQ(used->at("ok"), false);
  EXPECT_EQ(used->at("msg"), json::value(refused));
  EXPECT_TRUE(ws.send(R"({"op":"cmd","id":8,"cmd":{"t":"build","a":{"p":1,"b":"highways"}}})"));
  const auto built = awaitOp(ws, "result");
  ASSERT_TRUE(built);
  EXPECT_EQ(built->at("ok"), false);
  EXPECT_EQ(built->at("msg"), json::value(refused));
  // Reads go on; saving is reported failing.
  EXPECT_EQ(httpRequest(server.port(), "GET", "/api/round").status, 200);
  std::string saving;
  for (int i = 0; i < 100 && (saving = savingOf(server.port())) == "ok"; ++i)
    std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(saving.starts_with("failing since ")) << saving;
  const HttpAnswer status = owner(server.port(), "GET", "/admin/status");
  ASSERT_EQ(status.status, 200);
  EXPECT_TRUE(std::string(json::parse(status.body).at("saving").as_string()).starts_with("failing since "));
  // Space comes back: saving resumes by itself and changes are taken again.
  std::filesystem::remove(filler);
  for (int i = 0; i < 600 && (saving = savingOf(server.port())) != "ok"; ++i)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(saving, "ok");
  for (const auto& p : savedPlayers(f.data)) EXPECT_NE(p.at("device"), json::value("device-new-0009"));
  const std::optional<json::object> kept = savedAccount(f.data, leader);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->at("gold"), used->at("gold")) << "a refused change was applied";
  EXPECT_FALSE(joinAs(server.port(), "device-new-0009", "جديد").empty());
  server.kill();
}

// While the data folder cannot be written (a plain file stands in its place),
// a change is answered as failed, never as done; once the folder is back the
// same requests succeed and are kept.
TEST(ServerDurability, AChangeWhoseWriteFailsIsAnsweredAsFailed) {
  Folder f;
  TestServer server(f.data, f.args({"--save-every-ms", "600000"}));
  ASSERT_TRUE(server.started());
  const std::string leader = joinAs(server.port(), "device-lead-0001", "قائد");
  ASSERT_FALSE(leader.empty());
  ASSERT_EQ(owner(server.port(), "POST", "/admin/gold", {{"name", "قائد"}, {"amount", 500}}).status, 200);
  WsClient ws(server.port());
  ASSERT_TRUE(greet(ws, leader));
  const std::filesystem::path aside = f.folder.path() / "data-aside";
  std::filesystem::rename(f.data, aside);
  std::ofstream(f.data) << "not a folder";
  const std::string failed = "تعذر تنفيذ الطلب";
  const HttpAnswer join =
      httpRequest(server.port(), "POST", "/api/join",
                  json::serialize(json::object{{"device", "device-new-0009"}, {"name", "جديد"}}));
  EXPECT_EQ(join.status, 503) << join.body;
  EXPECT_EQ(join.body, json::serialize(json::object{{"error", failed}}));
  const HttpAnswer gold = owner(server.port(), "POST", "/admin/gold", {{"name", "قائد"}, {"amount", 7}});
  EXPECT_EQ(gold.status, 503) << gold.body;
  const HttpAnswer renew = httpRequest(server.port(), "POST", "/api/team/act",
                                       json::serialize(json::object{{"token", leader}, {"action", "renew"}}));
  EXPECT_EQ(renew.status, 503) << renew.body;
  EXPECT_TRUE(ws.send(R"({"op":"use","id":7,"item":"cash"})"));
  const auto used = awaitOp(ws, "result");
  ASSERT_TRUE(used);
  EXPECT_EQ(used->at("ok"), json::value(false));
  // Saving failed at the join: the item is refused before any gold is taken.
  EXPECT_EQ(used->at("msg"), json::value("الخادم لا يستطيع حفظ التغييرات الآن، فلم يُنفَّذ طلبك. حاول بعد قليل"))
      << "the gold item was answered as done";
  bool logged = false;
  for (const auto& line : server.lines()) logged = logged || line.find("saving fails") != std::string::npos;
  EXPECT_TRUE(logged);
  // The folder back: saving resumes by itself, then the next change and its answer go through.
  std::filesystem::remove(f.data);
  std::filesystem::rename(aside, f.data);
  std::string saving;
  for (int i = 0; i < 600 && (saving = savingOf(server.port())) != "ok"; ++i)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(saving, "ok");
  const HttpAnswer again = owner(server.port(), "POST", "/admin/gold", {{"name", "قائد"}, {"amount", 7}});
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_EQ(savedAccount(f.data, leader)->at("gold"), json::parse(again.body).at("gold"));
  server.kill();
}

// Kill -9 at seeded random moments of play: every file reads whole, no answered
// account is missing, and the round is never more than the unsaved span behind.
TEST(ServerDurability, KilledAtRandomMomentsOfPlayKeepsEveryAnsweredAccount) {
  Folder f;
  const auto args = f.args({"--minutes-per-day", "0.005", "--save-every-ms", "500"});
  std::mt19937 random(2027);
  std::uniform_int_distribution<int> pause(0, 400);
  std::vector<std::string> answered;
  std::int64_t lastDay = 0;
  int kills = 0;
  const auto until = std::chrono::steady_clock::now() + 90s;
  for (int i = 0; i < 24 && (i < 20 || std::chrono::steady_clock::now() < until); ++i, ++kills) {
    SCOPED_TRACE("start " + std::to_string(i));
    TestServer server(f.data, args);
    ASSERT_TRUE(server.started());
    for (const auto& line : server.lines()) EXPECT_EQ(line.find("could not load"), std::string::npos) << line;
    std::int64_t day = -1;
    for (const auto& line : server.lines()) {
      if (const auto at = line.find("round 1 day "); at != std::string::npos)
        day = std::stoll(line.substr(at + 12));
    }
    // Days played are lost only back to the last save: a start never loads an older day than one saved
    // before.
    EXPECT_GE(day, lastDay);
    for (const std::string& token : answered) EXPECT_TRUE(savedAccount(f.data, token)) << "lost " << token;
    // Play: a join now and then, gold bought, a wait of a random length, then the kill.
    bool joined = false;
    if (i % 3 == 0 && answered.size() < 7) {
      const std::string token =
          joinAs(server.port(), "device-random-" + std::to_string(1000 + i), "لاعب " + std::to_string(i));
      joined = !token.empty();
      if (joined) answered.push_back(token);
    }
    // Half the kills after a join come right at its answer, where a write behind the answer is lost.
    const int wait = pause(random);
    if (!joined || wait % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    server.kill();
    lastDay = savedDay(f.data);
    EXPECT_NO_THROW(savedPlayers(f.data));
    for (const char* file : {"round.json.gz", "players.json"})
      EXPECT_TRUE(std::filesystem::exists(f.data / file));
  }
  EXPECT_GE(kills, 20);
  EXPECT_GE(answered.size(), 3u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
