// The game client's HTTP routes over real HTTP on 127.0.0.1: joining, the
// refused pre-registration, the account view, leaving a team, push devices,
// alerts, missions, the store and the administrators' forum. The world is
// arranged on the server's strand.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/season/mission_system.h"
#include "engine/season/store_items.h"
#include "live_server.h"
#include "model/json_util.h"

namespace dravik::testing {
// The short names declared below, such as Reply, Player and error, sit in an inline namespace
// named by a macro. Where that macro differs per file, test files joined into one translation unit
// can declare the same names without clashing, and code here still uses them unqualified.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Written to adminchat.json as the top-level key. Posts sent with it appear under "Owner" with dev
// true.
const char* const kOwnerKey = "owner-key-of-the-player-routes-test";
// Listed under admins with a name, so posts sent with it are signed by that name and carry dev
// false.
const char* const kModeratorCode = "MODERATORCODEFORTHETEST7";

// One HTTP answer, already parsed. The body is JSON null when the server sent no text, and at() on
// it then throws, which fails the test.
struct Reply {
  int status = 0;
  json::value body;
};

// Builds the whole error body rather than just its text, so comparing with it also fails when an
// answer carries further keys.
json::value error(const std::string& text) {
  return json::object{{"error", text}};
}

// A running server together with the calls the tests make on it. A test builds its own, so
// accounts, files and settings start afresh.
struct Player {
  explicit Player(std::function<void(DravikServer&)> arrange = {}) : live(false) {
    // The key file must exist before live.start(), so the server has the owner's key and the
    // administrator's code from its first moment.
    writeAtomic(live.folder.path() / "data" / "adminchat.json",
                writeJson(json::object{
                    {"key", kOwnerKey},
                    {"admins", json::array{json::object{{"name", "سامي"}, {"key", kModeratorCode}}}}}));
    live.start();
    // Both build minimums start at 22 because administrators' posts are refused below that. The
    // forum test lowers one of them later to see the refusal.
    live.onStrand([&] {
      live.server().minBuild = 22;
      live.server().pcMinBuild = 22;
      if (arrange) arrange(live.server());
    });
  }
  Reply call(const std::string& method, const std::string& path, const json::object& body = {},
             const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    // A GET goes out with no body, whatever was passed in; other methods send the object as JSON
    // text, "{}" when it is empty.
    const HttpAnswer a =
        httpRequest(live.port(), method, path, method == "GET" ? "" : writeJson(body), headers);
    // An answer that is not JSON makes parse throw, so such a reply fails the test instead of
    // passing as an empty body.
    return {a.status, a.body.empty() ? json::value() : json::parse(a.body)};
  }
  Reply post(const std::string& path, const json::object& body) { return call("POST", path, body); }
  // Looks the account up without a check, so the token must belong to an existing one. Call it on
  // the strand and use the reference there, as the tests do, since the record belongs to the
  // server's own state.
  PlayerRecord& account(const std::string& token) { return *live.server().players().byToken(token); }
  int index(const std::string& id) { return *live.server().atlas().indexOf(std::string_view(id)); }
  // Goes to the strand itself, so tests can call it directly between two requests.
  std::size_t accounts() {
    return live.onStrand([&] { return live.server().players().all().size(); });
  }
  // Matches part of a line, so whatever the log puts before or after the text does not matter.
  bool logged(std::string_view text) {
    for (const std::string& line : live.server().log().lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  LiveServer live;
};

TEST(PlayerRoutes, JoinTakesDevicesOfEightToEightyCharactersOnly) {
  Player p;
  struct Case {
    std::size_t length;
    int status;
  };
  // One length on either side of the range and the two ends themselves: 7 and 81 are refused, 8
  // and 80 accepted.
  for (const Case c : {Case{7, 400}, Case{81, 400}, Case{8, 200}, Case{80, 200}}) {
    SCOPED_TRACE(c.length);
    const std::size_t before = p.accounts();
    const std::string name = numberedName("لاعب", static_cast<int>(c.length));
    // Two spaces are put on both sides, so the length must be counted after trimming: the
    // 80-character device is sent as 84 and still accepted, while the 7-character one is sent as
    // 11 and still refused. The letter depends on the length ('i' for 8, 'a' for 80), which keeps
    // the devices distinct.
    const Reply r = p.post(
        "/api/join", {{"device", "  " + std::string(c.length, 'a' + c.length % 20) + "  "}, {"name", name}});
    ASSERT_EQ(r.status, c.status) << r.body;
    if (c.status == 400) {
      EXPECT_EQ(r.body, error("معرّف الجهاز غير صالح"));
      // A refusal must leave no half-made account behind.
      EXPECT_EQ(p.accounts(), before);
      continue;
    }
    const json::object& o = r.body.as_object();
    EXPECT_EQ(p.accounts(), before + 1);
    EXPECT_TRUE(o.at("country").is_string());
    EXPECT_EQ(o.at("profile").at("name"), json::value(name));
    EXPECT_TRUE(o.at("round").as_object().contains("board"));
  }
  // The same device again is the same account.
  const Reply again = p.post("/api/join", {{"device", std::string(8, 'a' + 8)}, {"name", "لاعب"}});
  // 'a' + 8 is 'i', the letter the loop used for length 8. This second call leaves out the name
  // and must still get the same token, so the device alone identifies the account.
  const Reply first = p.post("/api/join", {{"device", std::string(8, 'a' + 8)}});
  EXPECT_EQ(again.body.at("token"), first.body.at("token"));
  // A number instead of a string gets the general "bad request", not the message about an invalid
  // device.
  EXPECT_EQ(p.post("/api/join", {{"device", 12345678}}).body, error("bad request"));
}

TEST(PlayerRoutes, RegisterIsRefusedAndMakesNoAccount) {
  Player p;
  const std::size_t before = p.accounts();
  // The body lacks gender, residence and consent, which an open sign-up insists on. Getting 409
  // rather than 400 shows that the closed sign-up is noticed before the details are looked at.
  const Reply r = p.post("/api/register", {{"device", "device-of-a-newcomer"},
                                           {"phone", "+963912345678"},
                                           {"realName", "سامر خالد"},
                                           {"age", 30}});
  EXPECT_EQ(r.status, 409);
  EXPECT_EQ(r.body, error("هذا الخادم لا يستخدم التسجيل المسبق"));
  EXPECT_EQ(p.accounts(), before);
}

/// The sign-up screen's body for the device, with one key changed or dropped (null).
/// The test world's residences are its countries: ARV is one of them.
json::object signUpBody(const std::string& device, const std::string& key = "", json::value value = nullptr) {
  // These values are valid together, so after changing one key a refusal can be blamed on that
  // key. The spaces in the phone are deliberate: the number is expected back without them.
  json::object body{
      {"device", device}, {"name", "الفائز"}, {"realName", "سامر خالد"}, {"phone", "+963 912 345 678"},
      {"age", 30},        {"gender", "male"}, {"residence", "ARV"},      {"consent", true}};
  if (!key.empty()) {
    // Because null means "drop", this helper cannot send a JSON null. The row {"consent", nullptr}
    // below therefore sends a body with no consent key at all.
    if (value.is_null())
      body.erase(key);
    else
      body[key] = value;
  }
  return body;
}

TEST(PlayerRoutes, AWinnerWithoutDetailsGivesThemAtTheNextRoundsSignUp) {
  Player p;
  const std::string device = "device-of-the-winner";
  const std::string token = p.live.seat(device);
  const std::filesystem::path data = p.live.folder.path() / "data";
  // He joined without details, so his prize record has none; the next round waits for sign-ups.
  p.live.onStrand([&] {
    // The order matters: finish() ends round 1 with its winner, resetRound() makes the next round,
    // and only then is registration opened on it. That is why the prize record later says round 1
    // while the account says round 2.
    DravikServer& s = p.live.server();
    s.roundEnd().finish();
    s.steps().resetRound();
    s.steps().openRegistration(s.now() + 5h);
    s.waitForSaves();  // the prize records are written behind the strand
  });
  // Reads the file anew at each call, so it shows what is on disk and not what the server holds in
  // memory. With no winners at(0) throws and the test fails.
  auto winner = [&] {
    return json::parse(readFileBytes(data / "winners.json")).as_array().at(0).as_object();
  };
  ASSERT_EQ(winner().at("phone"), "");
  // Kept as raw bytes, so the later comparison catches any change to the file, even one that
  // leaves the winner's fields alike.
  const std::string winnersBefore = readFileBytes(data / "winners.json");

  struct Refused {
    const char* key;
    json::value value;
    const char* text;
  };
  // Each row breaks one rule: a first name without a family name, a letter among the digits, ten
  // thousand digits, an age of 3, an age sent as text, a residence outside the test world. Consent
  // must be a real boolean, so the string "true" is refused just like a missing key.
  const Refused refused[] = {
      {"device", "short", "معرّف الجهاز غير صالح"},
      {"realName", "سامر", "اكتب اسمك الحقيقي الكامل (الاسم والكنية)"},
      {"phone", "+963 9x1 234 567", "رقم الجوال غير صحيح: اكتبه مع رمز الدولة مثل +963…"},
      {"phone", json::value(std::string(10000, '9')), "رقم الجوال غير صحيح: اكتبه مع رمز الدولة مثل +963…"},
      {"age", 3, "العمر غير صحيح"},
      {"age", "30", "العمر غير صحيح"},
      {"gender", "other", "حدد الجنس"},
      {"residence", "SYR", "اختر بلد الإقامة"},
      {"consent", "true", "يجب الإقرار بصحة المعلومات"},
      {"consent", nullptr, "يجب الإقرار بصحة المعلومات"},
  };
  for (const Refused& c : refused) {
    // The cut at 20 characters keeps the ten-thousand-digit phone out of the failure message.
    SCOPED_TRACE(std::string(c.key) + " " +
                 (c.value.is_string() ? std::string(c.value.get_string()).substr(0, 20) : ""));
    const Reply r = p.post("/api/register", signUpBody(device, c.key, c.value));
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body, error(c.text));
    // Checked after each refusal, so the row that let something through is the one reported.
    p.live.onStrand([&] {
      EXPECT_FALSE(p.account(token).reg);
      EXPECT_EQ(p.account(token).ph, "");
    });
  }
  EXPECT_EQ(readFileBytes(data / "winners.json"), winnersBefore);

  // Given in full, they sign him up under his own account and reach his prize record.
  const Reply r = p.post("/api/register", signUpBody(device));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body.at("token"), json::value(token));
  EXPECT_EQ(r.body.at("recovery").as_string().size(), 8u);
  // The file is read straight after the answer with no waitForSaves(), so the sign-up must have
  // been saved before the server replied.
  const json::object w = winner();
  EXPECT_EQ(w.at("round"), 1);
  EXPECT_EQ(w.at("realName"), "سامر خالد");
  EXPECT_EQ(w.at("phone"), "+963912345678");
  EXPECT_EQ(w.at("age"), 30);
  EXPECT_EQ(w.at("residence"), "ARV");
  EXPECT_NE(readFileBytes(data / "players.json").find("+963912345678"), std::string::npos);
  p.live.onStrand([&] {
    EXPECT_TRUE(p.account(token).reg);
    EXPECT_EQ(p.account(token).round, 2);
    // The search uses the digits without the country code, so the number is found in a log line
    // whether it was written with the code or without it.
    for (const std::string& line : p.live.server().log().lines()) {
      EXPECT_EQ(line.find("912345678"), std::string::npos) << line;
      EXPECT_EQ(line.find("سامر خالد"), std::string::npos) << line;
    }
  });
  // Details given later change the account, not the prize record that has them.
  ASSERT_EQ(p.post("/api/register", signUpBody(device, "phone", "+963 955 555 555")).status, 200);
  EXPECT_EQ(winner().at("phone"), "+963912345678");
  // The round running, the sign-up is refused as before.
  p.live.onStrand([&] { p.live.server().steps().startRound(); });
  // A complete body from an unused device: nothing in it can be at fault, so the 409 comes from
  // the running round.
  const Reply running = p.post("/api/register", signUpBody("device-of-a-newcomer"));
  EXPECT_EQ(running.status, 409);
  EXPECT_EQ(running.body, error("هذا الخادم لا يستخدم التسجيل المسبق"));
}

TEST(PlayerRoutes, AccountViewKeepsItsKeyOrderAndShowsInviteAndRecoveryOnlyWhenDue) {
  Player p;
  const std::string token = p.live.seat("device-of-the-leader");
  // Collects the keys in the order the object holds them. Comparing two JSON objects would ignore
  // order, so the view's order has to be checked on a list.
  auto keys = [](const json::value& v) {
    std::vector<std::string> out;
    for (const auto& [k, value] : v.as_object()) out.emplace_back(k);
    return out;
  };
  // Not signed up, no phone: neither invite nor recovery.
  Reply me = p.post("/api/me", {{"token", token}});
  ASSERT_EQ(me.status, 200) << me.body;
  EXPECT_EQ(keys(me.body),
            (std::vector<std::string>{"registered", "playing", "country", "countryAr", "name"}));
  EXPECT_EQ(me.body.at("registered"), false);
  EXPECT_EQ(me.body.at("playing"), true);

  const std::string code = p.live.onStrand([&] {
    // Both fields are set before the next view: the account counts as signed up and has a phone.
    // The recovery code is returned so the test can compare it with the one shown.
    PlayerRecord& a = p.account(token);
    a.reg = true;
    a.ph = "+963912345678";
    return a.rec;
  });
  me = p.post("/api/me", {{"token", token}});
  EXPECT_EQ(keys(me.body), (std::vector<std::string>{"registered", "playing", "country", "countryAr", "name",
                                                     "recovery", "invite"}));
  EXPECT_EQ(me.body.at("registered"), true);
  EXPECT_EQ(me.body.at("recovery"), json::value(code));
  EXPECT_EQ(me.body.at("invite").at("invited"), 0);
  EXPECT_EQ(me.body.at("invite").at("gold"), 100);

  // Without gold the invite goes; an unknown token is 404.
  p.live.onStrand([&] { p.live.server().settings().noTopups = true; });
  me = p.post("/api/me", {{"token", token}});
  EXPECT_FALSE(me.body.as_object().contains("invite"));
  const Reply unknown = p.post("/api/me", {{"token", "no-such-token"}});
  EXPECT_EQ(unknown.status, 404);
  // A request with no token at all gets the answer for an unknown account, not "bad request".
  EXPECT_EQ(p.post("/api/me", {}).body, error("غير معروف"));
}

TEST(PlayerRoutes, AnAssistantLeavingHisTeamIsToldHeLeft) {
  Player p;
  const std::string leader = p.live.seat("device-of-the-leader");
  // The helper is put in the team by filling in his record: the leader's country, the current
  // round and a team id. No invite code is involved.
  const std::string helper = p.live.onStrand([&] {
    DravikServer& s = p.live.server();
    PlayerRecord& a = s.players().create("device-of-the-helper", "مساعد", s.now());
    a.aOf = s.players().byToken(leader)->country;
    a.aRnd = s.round().id;
    a.tId = "HELPER01";
    return a.token;
  });
  // This proves the hand-made record really counts as membership; without it, the refusals after
  // leaving would prove nothing.
  EXPECT_EQ(p.post("/api/team", {{"token", helper}}).status, 200);
  const Reply left = p.post("/api/team/act", {{"token", helper}, {"action", "leave"}});
  EXPECT_EQ(left.status, 200) << left.body;
  EXPECT_EQ(left.body, json::parse(R"({"left":true})"));
  // After leaving, both the team view and a second leave are refused, each with its own text.
  EXPECT_EQ(p.post("/api/team", {{"token", helper}}).body, error("لست في فريق حكم في هذه الجولة"));
  EXPECT_EQ(p.post("/api/team/act", {{"token", helper}, {"action", "leave"}}).body, error("لست في فريق حكم"));
}

TEST(PlayerRoutes, PushKeepsTheNewestFourTokensAndIgnoresShortOnes) {
  Player p;
  const std::string token = p.live.seat("device-of-the-leader");
  // Gives 32 characters for a one-digit number, clear of the 20-character token that is ignored
  // further down.
  auto fcm = [](int n) { return "push-token-number-" + std::to_string(n) + "-of-the-phone"; };
  // Returns a copy of the list, so it can be compared after leaving the strand. The index operator
  // would create an empty list for an account that has none.
  auto kept = [&] { return p.live.onStrand([&] { return p.live.server().alerts().devices[token]; }); };
  for (int n = 1; n <= 4; ++n) p.post("/api/push", {{"token", token}, {"fcm", fcm(n)}});
  EXPECT_EQ(kept(), (std::vector<std::string>{fcm(1), fcm(2), fcm(3), fcm(4)}));
  // A kept token keeps its place.
  p.post("/api/push", {{"token", token}, {"fcm", fcm(2)}});
  // Had the repeated token been moved to the end, the order would be 1, 3, 4, 2, and the next new
  // token would still push out 1 but leave a different list.
  EXPECT_EQ(kept(), (std::vector<std::string>{fcm(1), fcm(2), fcm(3), fcm(4)}));
  // A fifth drops the oldest.
  p.post("/api/push", {{"token", token}, {"fcm", fcm(5)}});
  EXPECT_EQ(kept(), (std::vector<std::string>{fcm(2), fcm(3), fcm(4), fcm(5)}));
  // Twenty characters are ignored without an error; "old" still goes.
  const Reply shortOne =
      p.post("/api/push", {{"token", token}, {"fcm", std::string(20, 'x')}, {"old", fcm(3)}});
  EXPECT_EQ(shortOne.status, 200);
  EXPECT_EQ(shortOne.body, json::parse(R"({"ok":true,"push":false})"));
  // The short token was not added, yet "old" was still removed, so four tokens become three and
  // the rest keep their order.
  EXPECT_EQ(kept(), (std::vector<std::string>{fcm(2), fcm(4), fcm(5)}));
  EXPECT_EQ(p.post("/api/push", {{"token", "nobody"}, {"fcm", fcm(9)}}).status, 404);
}

TEST(PlayerRoutes, AlertsAfterTheNewestAreEmptyWithTheNewestAsLast) {
  Player p;
  const std::string token = p.live.seat("device-of-the-leader");
  const std::string other = p.live.seat("device-of-another");
  p.live.onStrand([&] {
    for (const char* text : {"أول", "ثان", "ثالث"}) p.live.server().alerts().add(token, text, std::nullopt);
  });
  const Reply all = p.post("/api/alerts", {{"token", token}});
  ASSERT_EQ(all.body.at("list").as_array().size(), 3u);
  const std::int64_t last = all.body.at("last").as_int64();
  EXPECT_EQ(all.body.at("list").at(2).at("id"), last);
  // A fractional "after" is accepted. If the ids were 1, 2 and 3, it would be 1.5, leaving 2 and
  // 3; rounding it up to 2 would lose the second alert.
  const Reply after = p.post("/api/alerts", {{"token", token}, {"after", last - 1.5}});
  ASSERT_EQ(after.body.at("list").as_array().size(), 2u);
  EXPECT_EQ(after.body.at("list").at(0).at("t"), "ثان");
  // With nothing newer, "last" repeats the newest id instead of falling to 0, so a client that
  // stores it does not go back and fetch old alerts again.
  EXPECT_EQ(p.post("/api/alerts", {{"token", token}, {"after", last}}).body,
            (json::object{{"list", json::array()}, {"last", last}}));
  // Another account sees none of these alerts, and its "last" is 0 because it has had none.
  EXPECT_EQ(p.post("/api/alerts", {{"token", other}}).body,
            (json::object{{"list", json::array()}, {"last", 0}}));
}

TEST(PlayerRoutes, MissionsRefuseOtherWeeksRepeatedClaimsAndRoundsWithoutGold) {
  Player p;
  const std::string token = p.live.seat("device-of-the-leader");
  // A weekly mission done: its baseline far below the country's measure.
  const std::string done = p.live.onStrand([&] {
    DravikServer& s = p.live.server();
    const int country = static_cast<int>(*p.account(token).country);
    MissionSystem& missions = s.round().sim->missions();
    for (const MissionDef& def : missions.current()) {
      // Tries the mission with a baseline of -1e12, so progress counted from the baseline comes
      // out enormous. A mission that still misses its target under it is passed over; the first
      // that reaches it gets the same baseline stored and can be claimed.
      if (missions.progress(country, def, -1e12) < def.target) continue;
      s.missions().base[s.missions().key(std::to_string(country), def.id)] = -1e12;
      return def.id;
    }
    // An empty id means no mission could be completed this way; the assertion below then stops the
    // test before it claims anything.
    return std::string();
  });
  ASSERT_FALSE(done.empty());
  // The balance before any claim, to show that the paid answer carries a higher one.
  const std::int64_t gold = p.live.onStrand([&] { return p.account(token).gold; });

  const Reply notThisWeek = p.post("/api/missions", {{"token", token}, {"claim", "not-a-mission"}});
  EXPECT_EQ(notThisWeek.status, 400);
  EXPECT_EQ(notThisWeek.body, error("هذه المهمة ليست من مهام هذا الأسبوع"));
  EXPECT_EQ(p.post("/api/missions", {{"token", token}, {"claim", "not-a-mission"}, {"daily", true}}).body,
            error("هذه المهمة ليست من مهام اليوم"));

  const Reply paid = p.post("/api/missions", {{"token", token}, {"claim", done}});
  ASSERT_EQ(paid.status, 200) << paid.body;
  EXPECT_GT(paid.body.at("gold").as_int64(), gold);
  // The answer came after the save: the paid claim is in the file.
  EXPECT_NE(readFileBytes(p.live.folder.path() / "data" / "missions.json").find(done), std::string::npos);
  // The baseline still makes the mission complete, so only the recorded claim can cause this
  // refusal.
  const Reply twice = p.post("/api/missions", {{"token", token}, {"claim", done}});
  EXPECT_EQ(twice.status, 409);
  EXPECT_EQ(twice.body, error("استلمت جائزة هذه المهمة"));

  EXPECT_EQ(p.post("/api/missions", {{"token", "nobody"}}).body, error("المهام لمن يلعب في الجولة الجارية"));
  // The expected text is taken from the server after the mode is changed, so the test does not
  // depend on its wording.
  const std::string noGold = p.live.onStrand([&] {
    p.live.server().settings().mode = "challenge";
    return p.live.server().commands().noGoldAr();
  });
  const Reply challenge = p.post("/api/missions", {{"token", token}});
  EXPECT_EQ(challenge.status, 403);
  EXPECT_EQ(challenge.body, error(noGold));
}

TEST(PlayerRoutes, StoreListsNothingWithoutGoldButTheWalletCountsEveryItem) {
  Player p;
  const std::string token = p.live.seat("device-of-the-leader");
  const Reply store = p.call("GET", "/api/store");
  ASSERT_EQ(store.body.at("items").as_array().size(), storeItems().size());
  EXPECT_FALSE(store.body.as_object().contains("noGold"));
  // A daily limit of the store settings replaces the catalogue's at the next call.
  const std::string item = storeItems().front().id;
  // Limits are keyed by item id. The file is replaced while the server runs, and the next listing
  // must already show 7.
  writeAtomic(p.live.folder.path() / "data" / "store.json", writeJson(json::object{{"limits", {{item, 7}}}}));
  EXPECT_EQ(p.call("GET", "/api/store").body.at("items").at(0).at("perDay"), 7);

  p.live.onStrand([&] { p.live.server().settings().noTopups = true; });
  EXPECT_EQ(p.call("GET", "/api/store").body, json::parse(R"({"items":[],"noGold":true})"));
  // The shop window is empty now, but the wallet must still answer with a "uses" entry for each
  // store item.
  const Reply wallet = p.post("/api/store/me", {{"token", token}});
  ASSERT_EQ(wallet.status, 200);
  EXPECT_EQ(wallet.body.at("uses").as_object().size(), storeItems().size());
  EXPECT_EQ(p.post("/api/store/me", {{"token", "nobody"}}).body, error("انضم إلى جولة أولاً"));
}

TEST(PlayerRoutes, AdministratorsPostSignedTheOwnerUnsignedAndOnlyAfterTheForcedUpdate) {
  Player p;
  auto send = [&](const std::string& key, const std::string& text) {
    return p.post("/api/admin-chat/send", {{"key", key}, {"text", text}});
  };
  // The code is a valid one, so the refusal concerns the text: three spaces count as empty after
  // trimming.
  EXPECT_EQ(send(kModeratorCode, "   ").body, error("اكتب نص الرسالة"));
  EXPECT_EQ(send(kModeratorCode, "   ").status, 400);
  // The wrong code has 24 characters like the real one, so its length cannot be what gives it
  // away.
  EXPECT_EQ(send("WRONGCODEWRONGCODEWRONG1", "مرحبا").body, error("رمز الإدارة غير صحيح"));
  EXPECT_EQ(p.post("/api/admin-chat", {{"key", ""}}).status, 403);

  Reply owner = send(kOwnerKey, "  أهلاً بالجميع  ");
  ASSERT_EQ(owner.status, 200) << owner.body;
  const std::string longText(300, 'x');
  const Reply moderator = send(kModeratorCode, longText);
  ASSERT_EQ(moderator.status, 200) << moderator.body;
  // The owner's line has no name between "admin" and "posted", so the administrator's line cannot
  // satisfy this check.
  EXPECT_TRUE(p.logged("admin posted in the world channel"));
  EXPECT_TRUE(p.logged("admin سامي posted in the world channel"));

  const Reply view = p.post("/api/admin-chat", {{"key", kModeratorCode}});
  json::array posts;
  // Keeps the posts that have an "admin" key, since other countries may have written in the same
  // channel. The two remaining are expected in the order they were sent.
  for (const json::value& post : view.body.at("posts").as_array())
    if (post.as_object().contains("admin")) posts.push_back(post);
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].at("name"), "Owner");
  EXPECT_EQ(posts[0].at("dev"), true);
  EXPECT_EQ(posts[0].at("title"), "🛠️ مطور اللعبة");
  EXPECT_EQ(posts[0].at("text"), "أهلاً بالجميع");
  EXPECT_EQ(posts[1].at("name"), "سامي");
  EXPECT_EQ(posts[1].at("dev"), false);
  EXPECT_EQ(posts[1].at("title"), "🛡️ مشرف زنتار");
  // 280 characters with the signature.
  const std::string signature = "Admin سامي: ";
  // Counted in characters: 6 + 4 + 2 = 12. signature.size() would give 16, because an Arabic
  // letter takes two bytes in UTF-8. With a limit of 280, 268 of the 300 letters survive.
  const std::size_t signatureUnits = 12;  // "Admin " + four Arabic letters + ": "
  EXPECT_EQ(posts[1].at("text"), json::value(longText.substr(0, 280 - signatureUnits)));
  // The view shows the text without the signature, while the stored message holds it, so both
  // forms are checked. The administrator's post was the last one sent, hence back().
  const std::string stored =
      p.live.onStrand([&] { return p.live.server().round().state().messages.back().text; });
  EXPECT_EQ(stored, signature + longText.substr(0, 280 - signatureUnits));

  // A phone minimum of 21 holds the posts back, whatever the desktop's.
  p.live.onStrand([&] {
    // One minimum under 22 is enough to hold the posts back: the desktop's 30 does not make up for
    // the phone's 21.
    p.live.server().minBuild = 21;
    p.live.server().pcMinBuild = 30;
  });
  // The owner's key and the text are both good, so the refusal can come only from the build
  // minimum.
  const Reply old = send(kOwnerKey, "نص");
  EXPECT_EQ(old.status, 409);
  EXPECT_EQ(old.body, error("الكتابة باسم Admin تحتاج أولاً تحديثاً إجبارياً لكل اللاعبين (جوال وكمبيوتر) إلى "
                            "الإصدار 22 أو أحدث"));
}

TEST(PlayerRoutes, TheForumViewNamesPlayerCountriesWithTheirTitles) {
  Player p;
  const std::string token = p.live.seat("device-of-the-leader");
  const int country = p.live.onStrand([&] {
    const int c = static_cast<int>(*p.account(token).country);
    // An empty result is expected here, meaning sendWorld() had no objection to the message.
    EXPECT_FALSE(
        p.live.server().round().sim->messages().sendWorld(c, "سلام عليكم", std::nullopt).has_value());
    return c;
  });
  const Reply view = p.post("/api/admin-chat", {{"key", kOwnerKey}});
  EXPECT_EQ(view.body.at("phase"), "running");
  const std::string id = p.live.onStrand(
      [&] { return p.live.server().atlas().countries[static_cast<std::size_t>(country)].id; });
  json::array posts;
  // Picks out this country's posts by its flag, which is the country's id, so messages from others
  // do not disturb the count.
  for (const json::value& post : view.body.at("posts").as_array())
    if (post.at("flag") == json::value(id)) posts.push_back(post);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].at("flag"), json::value(id));
  EXPECT_EQ(posts[0].at("player"), true);
  EXPECT_EQ(posts[0].at("text"), "سلام عليكم");
  // The "admin" key is what sets administrators' posts apart, so a player's post must not have it.
  EXPECT_FALSE(posts[0].as_object().contains("admin"));
}

TEST(PlayerRoutes, AnAddressGuessingInviteCodesIsHeldOffAfterTenMisses) {
  Player p;
  const json::object guess{{"code", "ZZZZZZ"}, {"device", "device-of-a-guesser"}};
  // Ten wrong codes are each answered as an ordinary miss; the eleventh request is the first to be
  // held off.
  for (int i = 0; i < 10; ++i) {
    const Reply r = p.post("/api/assist", guess);
    ASSERT_EQ(r.status, 409) << i << r.body;
  }
  EXPECT_EQ(p.post("/api/assist", guess).body, error("محاولات كثيرة، حاول بعد ربع ساعة"));
  // Moves the server's clock one second past the quarter of an hour, so the test does not have to
  // wait. The next guess is then an ordinary miss again.
  p.live.advance(15min + 1s);
  EXPECT_EQ(p.post("/api/assist", guess).status, 409);
}

// An IPv6 guesser changes the host half of its address at will: its /64 is held off as one.
TEST(PlayerRoutes, InviteGuessesCountPerIpv6Slash64) {
  // Built without Player, whose constructor already starts the server: the proxy list has to be
  // set before start().
  LiveServer live(false);
  live.config.trustedProxies = {"127.0.0.1"};
  live.start();
  auto ask = [&](const std::string& from) {
    return httpRequest(live.port(), "POST", "/api/assist",
                       writeJson(json::object{{"code", "ZZZZZZ"}, {"device", "device-of-a-guesser"}}),
                       {{"X-Forwarded-For", from}})
        .status;
  };
  // Ten guesses from ten different host halves under one prefix, each still an ordinary miss.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(ask("2001:db8:5:6::" + std::to_string(i + 1)), 409) << i;
  // A host half not used before, but the same first four groups, so this counts as the eleventh
  // guess and gets 429.
  EXPECT_EQ(ask("2001:db8:5:6:ffff::1"), 429);
  // The fourth group is 7 instead of 6, which makes it another /64 with its own count. The device
  // is the same in all requests, so it is not the device that is held off.
  EXPECT_EQ(ask("2001:db8:5:7::1"), 409);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
