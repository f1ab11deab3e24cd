// The built dravik-server program killed right after it answered a game
// command, or showed it to the other player: the restart replays the round's
// journal over the last save and has every such command, in a world the same
// byte for byte.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "data/gzip.h"
#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const char* const kOwner = "admin-token-0123456789";
constexpr int kArvand = 0;   // the fixture world's first country, "ARV"
constexpr int kBaltora = 1;  // "BAL"

struct DataFolder {
  DataFolder() { std::ofstream(folder.path() / "env") << "DRAVIK_ADMIN_TOKEN=" << kOwner << "\n"; }
  std::vector<std::string> args(std::initializer_list<std::string> more) const {
    auto a = serverArgs(data, DRAVIK_FIXTURES_DIR);
    a.back() = (folder.path() / "env").string();
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
};

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

json::object savedState(const std::filesystem::path& data) {
  return json::parse(gzipDecompress(readAll(data / "round.json.gz"))).at("state").as_object();
}

std::string join(int port, const std::string& device, const std::string& name, const std::string& country) {
  const HttpAnswer a =
      httpRequest(port, "POST", "/api/join",
                  json::serialize(json::object{{"device", device}, {"name", name}, {"country", country}}));
  if (a.status != 200) return {};
  return std::string(json::parse(a.body).at("token").as_string());
}

// Text frames until one passes the test (bounded); it, or none.
std::optional<json::object> awaitFrame(WsClient& ws, const std::function<bool(const json::object&)>& wanted) {
  for (int i = 0; i < 200; ++i) {
    const auto frame = ws.receiveFrame(10s);
    if (!frame) return std::nullopt;
    if (frame->binary) continue;
    json::value v = json::parse(frame->data);
    if (v.is_object() && wanted(v.as_object())) return v.as_object();
  }
  return std::nullopt;
}

bool isOp(const json::object& o, std::string_view op) {
  const json::value* v = o.if_contains("op");
  return v && v->is_string() && v->as_string() == op;
}

std::optional<json::object> resultOf(WsClient& ws, std::int64_t id) {
  return awaitFrame(
      ws, [&](const json::object& o) { return isOp(o, "result") && o.at("id") == json::value(id); });
}

// A player's link, greeted.
std::unique_ptr<WsClient> link(int port, const std::string& token) {
  auto ws = std::make_unique<WsClient>(port);
  ws->send(json::serialize(json::object{{"op", "hello"}, {"token", token}, {"v", 3}, {"b", 999}}));
  if (!awaitFrame(*ws, [](const json::object& o) { return isOp(o, "welcome"); })) return nullptr;
  return ws;
}

bool sendCmd(WsClient& ws, std::int64_t id, std::string_view t, json::object a) {
  return ws.send(json::serialize(
      json::object{{"op", "cmd"}, {"id", id}, {"cmd", json::object{{"t", t}, {"a", std::move(a)}}}}));
}

// The other player's mine once it shows what the test looks for.
std::optional<json::object> mineShowing(WsClient& ws,
                                        const std::function<bool(const json::object& mine)>& shows) {
  return awaitFrame(
      ws, [&](const json::object& o) { return isOp(o, "mine") && shows(o.at("mine").as_object()); });
}

struct Hash {
  std::string hash;
  std::string place;  // generation:position of the journal
};

Hash worldHash(int port) {
  const HttpAnswer a =
      httpRequest(port, "GET", "/admin/round/hash", {}, {{"Authorization", std::string("Bearer ") + kOwner}});
  if (a.status != 200) return {};
  const json::object o = json::parse(a.body).as_object();
  return {std::string(o.at("hash").as_string()),
          std::to_string(o.at("journal").at("generation").as_int64()) + ":" +
              std::to_string(o.at("journal").at("position").as_int64())};
}

// What the start logged of its replay.
Hash replayed(const TestServer& server) {
  for (const std::string& line : server.lines()) {
    constexpr std::string_view kMarker = "journal records over the save, up to ";
    const auto at = line.find(kMarker);
    if (at == std::string::npos) continue;
    const auto from = at + kMarker.size();
    const auto place = line.substr(from, line.find(';', from) - from);
    return {line.substr(line.rfind("world ") + 6), place};
  }
  return {};
}

bool hasLetter(const json::object& state, const std::string& text) {
  return json::serialize(state).find(json::serialize(json::value(text))) != std::string::npos;
}

// Two leaders, Arvand and Baltora, each on a link; the play the kinds below make.
struct Round {
  int port = 0;
  std::string a, b;
  std::unique_ptr<WsClient> wa, wb;
  std::int64_t nextId = 1;
  std::size_t construction0[2] = {};  // each side's projects when the round began
  int builds[2] = {};                 // builds taken since
  int lastSlot[2] = {-1, -1};         // where each side's last build was taken
  void connect(int p) {
    port = p;
    wa = link(port, a);
    wb = link(port, b);
    ASSERT_TRUE(wa && wb);
  }
  // Joins both sides, notes their projects as the round begins and links them.
  void seat(int p, const std::filesystem::path& data) {
    a = join(p, "device-arvand-01", "أرفاندي", "ARV");
    b = join(p, "device-baltora-01", "بلطوري", "BAL");
    ASSERT_FALSE(a.empty() || b.empty());
    for (int c : {kArvand, kBaltora})
      construction0[c] = savedState(data)
                             .at("countries")
                             .at(static_cast<std::size_t>(c))
                             .at("construction")
                             .as_array()
                             .size();
    connect(p);
  }
};

// One kind of command: plays it and says what the restarted world must hold.
struct Kind {
  const char* what;
  std::function<std::function<bool(const json::object& state)>(Round&, std::mt19937&, int trial)> play;
};

const std::vector<const char*> kTreatyTypes{
    "nonAggression", "freeTrade",      "intelSharing",     "techCooperation", "transitRights",
    "waterSharing",  "armsLimitation", "borderSettlement", "supplyContract",  "militaryAccess"};

std::vector<Kind> kinds() {
  return {
      {"a letter",
       [](Round& r, std::mt19937& random, int trial) -> std::function<bool(const json::object&)> {
         const std::string text = "رسالة " + std::to_string(trial) + " " + std::to_string(random());
         // From each side in turn: a country writes so many letters a day.
         const bool fromA = trial % 2 == 0;
         WsClient& sender = fromA ? *r.wa : *r.wb;
         const std::int64_t id = r.nextId++;
         EXPECT_TRUE(sendCmd(sender, id, "msg", {{"c", fromA ? kBaltora : kArvand}, {"x", text}}));
         const auto result = resultOf(sender, id);
         EXPECT_TRUE(result && result->at("ok") == true) << (result ? json::serialize(*result) : "no result");
         // The other player has seen it.
         EXPECT_TRUE(mineShowing(fromA ? *r.wb : *r.wa,
                                 [&](const json::object& mine) { return hasLetter(mine, text); }));
         return [text](const json::object& state) { return hasLetter(state, text); };
       }},
      {"a treaty answer",
       [](Round& r, std::mt19937& random, int trial) -> std::function<bool(const json::object&)> {
         // A proposal from Arvand of a kind the pair has not agreed yet, then Baltora's answer.
         std::int64_t proposal = -1;
         std::string type;
         for (std::size_t k = 0; k < kTreatyTypes.size() && proposal < 0; ++k) {
           type = kTreatyTypes[(k + static_cast<std::size_t>(trial)) % kTreatyTypes.size()];
           const std::int64_t id = r.nextId++;
           EXPECT_TRUE(sendCmd(*r.wa, id, "treaty",
                               {{"c", kBaltora}, {"type", type}, {"years", 5}, {"terms", json::object{}}}));
           const auto result = resultOf(*r.wa, id);
           if (!result || result->at("ok") != true) continue;
           const auto mine = mineShowing(
               *r.wb, [](const json::object& m) { return !m.at("proposals").as_array().empty(); });
           EXPECT_TRUE(mine);
           if (mine)
             for (const auto& p : mine->at("mine").at("proposals").as_array())
               if (p.at("f") == json::value(kArvand)) proposal = std::max(proposal, p.at("id").as_int64());
         }
         EXPECT_GE(proposal, 0) << "no treaty could be proposed";
         std::this_thread::sleep_for(std::chrono::milliseconds(random() % 50));
         const std::int64_t id = r.nextId++;
         EXPECT_TRUE(sendCmd(*r.wb, id, "respond", {{"id", proposal}, {"ok", true}}));
         const auto result = resultOf(*r.wb, id);
         EXPECT_TRUE(result && result->at("ok") == true) << (result ? json::serialize(*result) : "no result");
         // The proposal was made and answered, and the accepted treaty stands
         // between the two (while no day has run that may have ended it since).
         const HttpAnswer health = httpRequest(r.port, "GET", "/health");
         const std::int64_t treatyDay =
             health.status == 200 ? json::parse(health.body).at("day").as_int64() : 0;
         return [type, proposal, treatyDay](const json::object& state) {
           if (state.at("nextId").as_int64() <= proposal) return false;
           for (const auto& p : state.at("proposals").as_array())
             if (p.at("id") == json::value(proposal)) return false;
           if (state.at("day").as_int64() > treatyDay) return true;
           for (const auto& t : state.at("treaties").as_array()) {
             const std::set<std::int64_t> pair{t.at("a").as_int64(), t.at("b").as_int64()};
             if (t.at("t") == json::value(type) && pair == std::set<std::int64_t>{kArvand, kBaltora})
               return true;
           }
           return false;
         };
       }},
      {"a build",
       [](Round& r, std::mt19937& random, int trial) -> std::function<bool(const json::object&)> {
         // Each side in turn, in its own provinces (Arvand's are 0 to 6, Baltora's 12 to 21).
         const bool byA = trial % 2 == 0;
         const int country = byA ? kArvand : kBaltora;
         const char* types[] = {"highways", "oilField", "quarry", "solarFarm", "airport"};
         std::string last;
         const int provinces = byA ? 7 : 10;
         // From the place the last build of the side was taken (a link may send only so many commands).
         const unsigned start =
             r.lastSlot[country] >= 0 ? static_cast<unsigned>(r.lastSlot[country]) : random();
         for (int tries = 0; tries < provinces * 5; ++tries) {
           // Every province with every type once, from a seeded place.
           const int slot = static_cast<int>((start + static_cast<unsigned>(tries)) %
                                             static_cast<unsigned>(provinces * 5));
           const int province = (byA ? 0 : 12) + slot % provinces;
           const char* type = types[slot / provinces];
           const std::int64_t id = r.nextId++;
           EXPECT_TRUE(sendCmd(byA ? *r.wa : *r.wb, id, "build", {{"p", province}, {"b", type}}));
           const auto result = resultOf(byA ? *r.wa : *r.wb, id);
           if (result && last.find(json::serialize(result->at("msg"))) == std::string::npos)
             last += json::serialize(result->at("msg"));
           if (!result || result->at("ok") != true) continue;
           r.lastSlot[country] = slot;
           const std::size_t expected =
               r.construction0[country] + static_cast<std::size_t>(++r.builds[country]);
           return [expected, country](const json::object& state) {
             return state.at("countries")
                        .at(static_cast<std::size_t>(country))
                        .at("construction")
                        .as_array()
                        .size() >= expected;
           };
         }
         ADD_FAILURE() << "no build was taken: " << last;
         return [](const json::object&) { return false; };
       }},
  };
}

TEST(CommandJournal, ACommandAnsweredThenKilledAtOnceIsThereAfterTheRestart) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.what);
    DataFolder f;
    // Days and saves far apart: only the journal can hold the commands.
    const auto args = f.args({"--minutes-per-day", "600", "--save-every-ms", "600000"});
    std::mt19937 random(199);
    Round r;
    auto server = std::make_unique<TestServer>(f.data, args);
    ASSERT_TRUE(server->started());
    r.seat(server->port(), f.data);
    if (::testing::Test::HasFatalFailure()) return;
    int kept = 0;
    for (int trial = 0; trial < 10; ++trial) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 50));
      const auto holds = kind.play(r, random, trial);
      const Hash before = worldHash(server->port());
      ASSERT_FALSE(before.hash.empty());
      server->kill();
      r.wa.reset();
      r.wb.reset();
      // Once, a batch the kill cut short: never flushed, so never answered, and dropped.
      const bool cut = trial == 3;
      if (cut) {
        std::filesystem::path newest;
        long highest = -1;
        for (const auto& e : std::filesystem::directory_iterator(f.data)) {
          const std::string name = e.path().filename().string();
          if (!name.starts_with("journal-")) continue;
          const long g = std::stol(name.substr(8));
          if (g > highest) highest = g, newest = e.path();
        }
        ASSERT_FALSE(newest.empty());
        std::ofstream(newest, std::ios::app)
            << R"({"n":999,"d":0,"c":0,"cmd":{"t":"msg","a":{"c":1,"x":"لم تصل)";
      }
      server = std::make_unique<TestServer>(f.data, args);
      ASSERT_TRUE(server->started());
      if (cut) {
        bool logged = false;
        for (const std::string& line : server->lines())
          logged = logged || line.find("dropped the torn last record") != std::string::npos;
        EXPECT_TRUE(logged);
      }
      const Hash after = replayed(*server);
      EXPECT_EQ(after.hash, before.hash) << "the replayed world is not the one before the kill";
      EXPECT_EQ(after.place, before.place);
      if (holds(savedState(f.data))) ++kept;
      for (const std::string& line : server->lines()) {
        EXPECT_EQ(line.find("refused on replay"), std::string::npos) << line;
        EXPECT_EQ(line.find("replayed on day"), std::string::npos) << line;
      }
      r.connect(server->port());
    }
    EXPECT_EQ(kept, 10);
  }
}

// The owner's post in the world channel changes the world as a letter does:
// killed right after its answer, the restart has it, ten times of ten.
TEST(CommandJournal, AnOwnersWorldPostAnsweredThenKilledIsThereAfterTheRestart) {
  DataFolder f;
  std::filesystem::create_directories(f.data);
  std::ofstream(f.data / "adminchat.json") << R"({"key":"owner-key-abcdefghij","admins":[]})";
  // Posts as Admin need every client on a build that shows them.
  std::ofstream(f.data / "app.json") << R"({"minBuild":30,"pc":{"minBuild":30}})";
  const auto args = f.args({"--minutes-per-day", "600", "--save-every-ms", "600000"});
  auto server = std::make_unique<TestServer>(f.data, args);
  ASSERT_TRUE(server->started());
  int kept = 0;
  for (int trial = 0; trial < 10; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::string text = "منشور الإدارة رقم " + std::to_string(trial);
    const HttpAnswer posted =
        httpRequest(server->port(), "POST", "/api/admin-chat/send",
                    json::serialize(json::object{{"key", "owner-key-abcdefghij"}, {"text", text}}));
    ASSERT_EQ(posted.status, 200) << posted.body;
    const Hash before = worldHash(server->port());
    ASSERT_FALSE(before.hash.empty());
    server->kill();
    server = std::make_unique<TestServer>(f.data, args);
    ASSERT_TRUE(server->started());
    EXPECT_EQ(replayed(*server).hash, before.hash) << "the replayed world is not the one before the kill";
    if (json::serialize(savedState(f.data)).find(text) != std::string::npos) ++kept;
  }
  EXPECT_EQ(kept, 10);
}

// Twenty kills at seeded random moments of play with short days: letters,
// treaties and builds in turn, the kill at a random point after the last one
// the other player saw. Every one seen is there after the restart, every file
// reads, and where the kill came right after the hash was taken, the replayed
// world is that world.
TEST(CommandJournal, KilledAtRandomMomentsOfPlayLosesNothingTheOtherPlayerSaw) {
  DataFolder f;
  const auto args = f.args({"--minutes-per-day", "0.02", "--save-every-ms", "2000"});
  std::mt19937 random(2199);
  Round r;
  auto server = std::make_unique<TestServer>(f.data, args);
  ASSERT_TRUE(server->started());
  r.seat(server->port(), f.data);
  if (::testing::Test::HasFatalFailure()) return;
  const std::vector<Kind> all = kinds();
  std::vector<std::function<bool(const json::object&)>> seen;
  int kills = 0;
  int sameWorld = 0;
  for (int i = 0; i < 20; ++i, ++kills) {
    SCOPED_TRACE("kill " + std::to_string(i));
    const Kind& kind = all[static_cast<std::size_t>(i) % all.size()];
    seen.push_back(kind.play(r, random, i));
    const bool hashed = random() % 2 == 0;
    const Hash before = hashed ? worldHash(server->port()) : Hash{};
    if (!hashed) std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1500));
    server->kill();
    r.wa.reset();
    r.wb.reset();
    server = std::make_unique<TestServer>(f.data, args);
    ASSERT_TRUE(server->started());
    for (const std::string& line : server->lines()) {
      EXPECT_EQ(line.find("could not load"), std::string::npos) << line;
      EXPECT_EQ(line.find("refused on replay"), std::string::npos) << line;
      EXPECT_EQ(line.find("not replayed"), std::string::npos) << line;
    }
    const json::object state = savedState(f.data);
    EXPECT_NO_THROW(json::parse(readAll(f.data / "players.json")));
    for (std::size_t k = 0; k < seen.size(); ++k)
      EXPECT_TRUE(seen[k](state)) << "lost what was seen at kill " << k << " "
                                  << json::serialize(state.at("treaties"));
    const Hash after = replayed(*server);
    if (hashed && after.place == before.place) {
      EXPECT_EQ(after.hash, before.hash);
      ++sameWorld;
    }
    r.connect(server->port());
  }
  EXPECT_GE(kills, 20);
  EXPECT_GT(sameWorld, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
