// The records a fleet shares, over real HTTP on 127.0.0.1 with the further
// servers played by HTTPS stand-ins: device bans, the foul-word lists, the
// owner key and the administrators' codes, and the registry.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "live_server.h"
#include "model/json_util.h"
#include "rules/foul_words.h"
#include "tls_stub.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// Longer than the 16 characters a usable token needs. Fleet configures the server with it and
// call() sends it by default.
const char* const kAdminToken = "admin-token-of-the-shared-records-test";

// A reply without a body leaves body as JSON null, so a test that reads a field from it fails with
// an exception.
struct Reply {
  int status = 0;
  json::value body;
};

// Builds the JSON that a refusal is compared with as a whole, so an extra field in the reply would
// fail the test too.
json::value error(const std::string& text) {
  return json::object{{"error", text}};
}

/// The main server with further servers whose answers the test gives.
struct Fleet {
  using Handler = std::function<StubAnswer(const StubCall&)>;
  // Each handler becomes one further server, numbered from 2: handlers[0] is node n2 on host
  // s2.fleet.test with the token node-token-n2. Without handlers no nodes.json is written and the
  // main server stands alone. The steps keep their order because a stub's port is known only once
  // it exists, and nodes.json and the settings must be ready before live.start().
  explicit Fleet(std::vector<Handler> handlers = {}, std::function<void()> beforeStart = {}) : live(false) {
    const std::filesystem::path data = live.folder.path() / "data";
    std::filesystem::create_directories(data);
    std::vector<std::string> hosts;
    for (std::size_t i = 0; i < handlers.size(); ++i)
      hosts.push_back("s" + std::to_string(i + 2) + ".fleet.test");
    if (!handlers.empty()) {
      // One certificate names all the hosts, so the stubs share it and a single caFile covers
      // them.
      cert = makeTestCertificate(live.folder.path(), hosts);
      json::array list;
      for (std::size_t i = 0; i < handlers.size(); ++i) {
        stubs.push_back(std::make_unique<TlsStub>(cert, handlers[i]));
        const std::string id = "n" + std::to_string(i + 2);
        list.push_back(json::object{{"id", id},
                                    {"name", "السيرفر " + id},
                                    {"ip", "10.0.0." + std::to_string(i + 2)},
                                    {"domain", hosts[i] + ":" + std::to_string(stubs.back()->port())},
                                    {"at", "2026-01-01T00:00:00Z"},
                                    {"token", "node-token-" + id}});
      }
      writeAtomic(data / "nodes.json", writeJson(list));
      live.config.caFile = cert.cert.string();
      live.config.loopbackHosts = hosts;
    }
    live.config.adminToken = kAdminToken;
    // The calls tell their client's address as a proxy here would.
    live.config.trustedProxies = {"127.0.0.1"};
    // Runs last before the start, when the folder, nodes.json and the settings are already in
    // place.
    if (beforeStart) beforeStart();
    live.start();
  }
  // Leaving headers out sends the administration token. Passing {} sends none, which is how the
  // tests call as an ordinary client or with a key in the body.
  Reply call(const std::string& method, const std::string& path, const json::object& body = {},
             std::vector<std::pair<std::string, std::string>> headers = {
                 {"Authorization", std::string("Bearer ") + kAdminToken}}) {
    // A GET goes out with an empty body, so whatever is passed as body is ignored for it.
    const HttpAnswer a =
        httpRequest(live.port(), method, path, method == "GET" ? "" : writeJson(body), headers, 60s);
    return {a.status, a.body.empty() ? json::value() : json::parse(a.body)};
  }
  Reply post(const std::string& path, const json::object& body = {}) { return call("POST", path, body); }
  // Reads straight from the data folder, so tests can compare what was stored with what a reply
  // shows.
  std::string file(const std::string& name) { return readFileBytes(live.folder.path() / "data" / name); }
  /// The calls a stand-in had on the path.
  std::vector<StubCall> callsTo(std::size_t stub, const std::string& target) {
    std::vector<StubCall> out;
    for (const StubCall& c : stubs[stub]->calls())
      if (c.target == target) out.push_back(c);
    return out;
  }
  bool logged(std::string_view text) {
    for (const std::string& line : live.server().log().lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // Seats a player and gives the record a phone number just as written, spaces included, so that a
  // test can see how the server normalises it. The record is changed on the strand because the
  // running server works with it too.
  std::string leaderWithPhone(const std::string& device, const std::string& phone) {
    const std::string token = live.seat(device);
    live.onStrand([&] { live.server().players().byToken(token)->ph = phone; });
    return token;
  }
  LiveServer live;
  TestCertificate cert;
  std::vector<std::unique_ptr<TlsStub>> stubs;
};

StubAnswer okAnswer(const StubCall&) {
  return StubAnswer{200, R"({"ok":true})"};
}

// ---- device bans ---------------------------------------------------------------------------------

TEST(SharedRecords, BanningTakesASeatedPlayerOutAndRefusesTheSameDeviceTwice) {
  // The single node, n2, accepts everything, so its recorded calls show what the main server
  // copied.
  Fleet f({okAnswer});
  const std::string token = f.leaderWithPhone("device-of-the-banned", "+963 912 345 678");
  WsClient ws(f.live.port());
  ASSERT_TRUE(ws.send(
      writeJson(json::object{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 10}})));
  // The first frame back shows that the greeting was handled, so the player is connected when the
  // ban arrives.
  ASSERT_TRUE(ws.receive().has_value());

  const Reply banned = f.post("/admin/bans/add", {{"token", token}, {"reason", "  شتائم  "}});
  ASSERT_EQ(banned.status, 200) << banned.body;
  EXPECT_EQ(banned.body, json::parse(R"({"ok":true,"count":1})"));
  // Other frames may come before the close, so it reads on: at most 50 receives of up to 200 ms,
  // about ten seconds.
  for (int i = 0; i < 50 && !ws.closeCode(); ++i) ws.receive(200ms);
  EXPECT_EQ(ws.closeCode(), 4003);
  EXPECT_TRUE(f.logged("in every round"));
  // The record still exists after the ban, but it has given up its country.
  EXPECT_FALSE(
      f.live.onStrand([&] { return f.live.server().players().byToken(token)->country.has_value(); }));
  // The node got the whole list, device included.
  const std::vector<StubCall> copies = f.callsTo(0, "/admin/bans/set");
  ASSERT_EQ(copies.size(), 1u);
  const json::value copied = json::parse(copies[0].body).at("list").at(0);
  EXPECT_EQ(copied.at("device"), "device-of-the-banned");
  // The number was stored with spaces; the ban carries it without them, and the reason is trimmed
  // as well.
  EXPECT_EQ(copied.at("phone"), "+963912345678");
  EXPECT_EQ(copied.at("reason"), "شتائم");

  // The token still finds the record, so this second attempt is refused for its device and not as
  // an unknown player. The next two show the answers for an unknown token and an unknown node.
  EXPECT_EQ(f.post("/admin/bans/add", {{"token", token}}).body, error("هذا الجهاز محظور مسبقاً"));
  EXPECT_EQ(f.post("/admin/bans/add", {{"token", "nobody"}}).body, error("اللاعب غير موجود"));
  EXPECT_EQ(f.post("/admin/bans/add", {{"token", token}, {"node", "nowhere"}}).body,
            error("الجولة غير موجودة"));
  // The list the page reads shows no device.
  const Reply shown = f.call("GET", "/admin/bans");
  EXPECT_FALSE(shown.body.at("list").at(0).as_object().contains("device"));
  EXPECT_EQ(shown.body.at("list").at(0).at("name"), copied.at("name"));
  EXPECT_EQ(shown.body.at("hub"), true);
  // The device is kept in the file, although the list shown above leaves it out.
  EXPECT_EQ(json::parse(f.file("bans.json")).at("list").at(0).at("device"), "device-of-the-banned");
}

TEST(SharedRecords, ABanOnAnotherServerNeedsTheDeviceItKnows) {
  // The node's answer depends on the token in the request: "no-device" finds a player whose device
  // is empty, other tokens find nobody, and other paths get an empty object.
  Fleet f({[](const StubCall& call) {
    if (call.target == "/admin/players/identity" && call.body.find("no-device") != std::string::npos)
      return StubAnswer{200, R"({"device":"","phone":"","name":"x","realName":""})"};
    if (call.target == "/admin/players/identity") return StubAnswer{404, R"({"error":"اللاعب غير موجود"})"};
    return StubAnswer{200, "{}"};
  }});
  // A player who is found but has no device cannot be banned, and the message differs from the one
  // for a player the node does not return.
  EXPECT_EQ(f.post("/admin/bans/add", {{"node", "n2"}, {"token", "no-device"}}).body,
            error("لا يُعرف جهاز هذا اللاعب"));
  EXPECT_EQ(f.post("/admin/bans/add", {{"node", "n2"}, {"token", "unknown"}}).body,
            error("تعذر الوصول إلى اللاعب في السيرفر n2"));
  // The main server presents the node's own token from nodes.json, not the administration token it
  // was called with.
  EXPECT_EQ(f.callsTo(0, "/admin/players/identity").at(0).authorization, "Bearer node-token-n2");
}

TEST(SharedRecords, LiftingABanNeedsItsTimeAndLiftsEveryBanOfThatTime) {
  Fleet f;
  // Two of the three bans share a time, which is the only thing the remove call names.
  const json::array list{
      json::object{{"device", "device-one"}, {"phone", ""}, {"at", "2026-02-01T10:00:00Z"}},
      json::object{{"device", "device-two"}, {"phone", ""}, {"at", "2026-02-01T10:00:00Z"}},
      json::object{{"device", "device-three"}, {"phone", ""}, {"at", "2026-02-02T10:00:00Z"}}};
  EXPECT_EQ(f.post("/admin/bans/set", {{"list", list}}).body, json::parse(R"({"ok":true,"count":3})"));
  // A time that no ban carries changes nothing and gets 404.
  const Reply none = f.post("/admin/bans/remove", {{"at", "2026-03-01T10:00:00Z"}});
  EXPECT_EQ(none.status, 404);
  EXPECT_EQ(none.body, error("الحظر غير موجود"));
  // The count in the reply is what remains: three bans less the two of that time leave one.
  EXPECT_EQ(f.post("/admin/bans/remove", {{"at", "2026-02-01T10:00:00Z"}}).body,
            json::parse(R"({"ok":true,"count":1})"));
  EXPECT_EQ(json::parse(f.file("bans.json")).at("list").as_array().size(), 1u);
  EXPECT_TRUE(f.logged("owner lifted a device ban"));

  // A missing list, an object and a string are all refused with 400, since only an array is
  // accepted.
  for (const char* body : {R"({})", R"({"list":{"device":"x"}})", R"({"list":"x"})"}) {
    const HttpAnswer a = httpRequest(f.live.port(), "POST", "/admin/bans/set", body,
                                     {{"Authorization", std::string("Bearer ") + kAdminToken}});
    EXPECT_EQ(a.status, 400) << body;
    EXPECT_EQ(json::parse(a.body), error("قائمة غير صالحة")) << body;
  }
  // An array passes that check, but an entry that is not an object gets a different message.
  EXPECT_EQ(f.post("/admin/bans/set", {{"list", json::array{"not an object"}}}).body, error("bad request"));
  // The empty header list leaves out the administration token, hence 403.
  EXPECT_EQ(f.call("GET", "/admin/bans", {}, {}).status, 403);
}

TEST(SharedRecords, APhoneBanMatchesTheLastNineDigitsButNeverAShortNumber) {
  Fleet f;
  // The second entry has a number of only six digits, to show that even an exact match on it does
  // not ban.
  f.post("/admin/bans/set",
         {{"list", json::array{json::object{{"device", "banned-device-1"}, {"phone", "00963912345678"}},
                               json::object{{"device", "banned-device-2"}, {"phone", "345678"}}}}});
  struct Case {
    const char* phone;
    bool banned;
  };
  // "0912 345 678" and the listed "00963912345678" both end in the nine digits 912345678, so they
  // match whatever prefix comes before. "0912345679" differs in its last digit and does not.
  for (const Case c : {Case{"0912 345 678", true}, Case{"+963-912-345-678", true}, Case{"912345678", true},
                       Case{"345678", false}, Case{"0912345679", false}}) {
    SCOPED_TRACE(c.phone);
    // The device is on no list, so only the phone can cause a ban. The forwarded address ends in
    // the length of the phone text (12, 16, 9, 6 and 10), which gives each case its own client
    // address.
    const HttpAnswer a = httpRequest(
        f.live.port(), "POST", "/api/recover",
        writeJson(json::object{{"device", "some-new-device"}, {"phone", c.phone}, {"code", "ABCDEFGH"}}),
        {{"X-Forwarded-For", std::string("10.7.0.") + std::to_string(std::string(c.phone).size())}});
    // Status and message are compared together, so that a refusal for another reason is not taken
    // for a ban.
    EXPECT_EQ(a.status == 403 && json::parse(a.body) == error("هذا الجهاز محظور من اللعبة من قبل الإدارة"),
              c.banned)
        << a.body;
  }
}

TEST(SharedRecords, ANodeThatFailsTheCopyIsLoggedAndTheOthersStillGetIt) {
  // n2 answers with a failure and n3 accepts, so the failing node is also the first in the list.
  Fleet f({[](const StubCall&) { return StubAnswer{500, "oops", "text/plain"}; }, okAnswer});
  f.post("/admin/bans/set", {{"list", json::array{json::object{{"device", "d1"}, {"at", "t1"}}}}});
  // The removal succeeds for the caller even though one node did not take the copy.
  EXPECT_EQ(f.post("/admin/bans/remove", {{"at", "t1"}}).status, 200);
  EXPECT_TRUE(f.logged("could not copy the device bans to السيرفر n2"));
  // One copy for two changes: a list received through set is not passed on, while the removal is.
  // That copy is the whole list, now empty.
  ASSERT_EQ(f.callsTo(1, "/admin/bans/set").size(), 1u);
  EXPECT_EQ(json::parse(f.callsTo(1, "/admin/bans/set")[0].body), json::parse(R"({"list":[]})"));
}

// ---- foul words ----------------------------------------------------------------------------------

TEST(SharedRecords, FoulWordListsAreTrimmedAndCutAndTheTestShowsTheMask) {
  // The node is there to show which of the two ways of changing the lists is copied on.
  Fleet f({okAnswer});
  const std::string longest(40, 'q');
  const Reply set = f.post(
      "/admin/badwords",
      {{"added", json::array{"  ضفدع  ", longest, longest + "q", "   ", 7}}, {"allowed", json::array{}}});
  ASSERT_EQ(set.status, 200) << set.body;
  // Five entries come back as three, in sorted order: the number 7 becomes text, the blank one
  // disappears, and the word of 41 letters leaves nothing beside the one of 40.
  EXPECT_EQ(set.body.at("added"), (json::array{"7", json::string(longest), "ضفدع"}));
  EXPECT_EQ(set.body.at("defaults"), 112);
  EXPECT_TRUE(f.logged("owner set the foul-word lists (3 added, 0 allowed)"));
  EXPECT_EQ(json::parse(f.callsTo(0, "/admin/badwords/set").at(0).body).at("added").as_array().size(), 3u);
  EXPECT_EQ(json::parse(f.file("badwords.json")).at("added").as_array().size(), 3u);

  const Reply masked = f.post("/admin/badwords/test", {{"text", "أنت ضفدع"}});
  // One added word in the text gives one hit, and the text comes back changed.
  EXPECT_EQ(masked.body.at("hits"), 1);
  EXPECT_NE(masked.body.at("text"), "أنت ضفدع");
  EXPECT_EQ(f.post("/admin/badwords/test", {{"text", "صباح الخير"}}).body,
            json::parse(R"({"text":"صباح الخير","hits":0})"));
  // A text that is a number is tested as its digits instead of being refused.
  EXPECT_EQ(f.post("/admin/badwords/test", {{"text", 42}}).body.at("text"), "42");

  // A built-in word the owner allows stays as written.
  const std::string builtIn(kFoulWords.front());
  // Checked before the word is allowed, so that the zero hits afterwards can only come from the
  // allowed list.
  EXPECT_EQ(f.post("/admin/badwords/test", {{"text", builtIn}}).body.at("hits"), 1);
  // Each call replaces both lists. An "added" that is not a list counts as empty, so the word
  // added earlier is gone as well, as the GET further down confirms.
  f.post("/admin/badwords", {{"added", "not a list"}, {"allowed", json::array{builtIn}}});
  EXPECT_EQ(f.post("/admin/badwords/test", {{"text", builtIn}}).body,
            (json::object{{"text", builtIn}, {"hits", 0}}));
  EXPECT_EQ(f.call("GET", "/admin/badwords").body.at("added"), json::array());
  // A copy received is applied without copying it on.
  const std::size_t copies = f.callsTo(0, "/admin/badwords/set").size();
  // "allowed" is left out here and the call is still accepted.
  EXPECT_EQ(f.post("/admin/badwords/set", {{"added", json::array{"ضفدع"}}}).body,
            json::parse(R"({"ok":true})"));
  EXPECT_EQ(f.callsTo(0, "/admin/badwords/set").size(), copies);
  EXPECT_EQ(f.post("/admin/badwords/test", {{"text", "ضفدع"}}).body.at("hits"), 1);
}

// ---- the owner key and the administrators' codes ---------------------------------------------------

TEST(SharedRecords, ChatKeysAreStoredHashedShownByTheirEndAndCopiedHashed) {
  // The node's recorded calls are used below to see in what form the keys leave the main server.
  Fleet f({okAnswer});
  // Without an owner key every owner path is closed.
  const HttpAnswer closed = httpRequest(f.live.port(), "GET", "/admin/owner-summary", "",
                                        {{"authorization", "Owner ABCDEFGHJKLMNPQRSTUVWXYZ"}});
  EXPECT_EQ(closed.status, 403);

  const Reply made = f.post("/admin/adminchat/new");
  ASSERT_EQ(made.status, 200) << made.body;
  // This reply holds the key in clear; later replies and the file do not, so the test keeps it for
  // the checks that follow.
  const std::string key(made.body.at("key").as_string());
  ASSERT_EQ(key.size(), 24u);
  // The allowed characters leave out I, O, 0 and 1.
  EXPECT_EQ(key.find_first_not_of("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"), std::string::npos);
  EXPECT_EQ(httpRequest(f.live.port(), "GET", "/admin/owner-summary", "", {{"authorization", "Owner " + key}})
                .status,
            200);
  EXPECT_EQ(f.file("adminchat.json").find(key), std::string::npos);
  EXPECT_TRUE(f.logged("owner made a new admin chat key"));

  // The spaces around the name and the angle brackets are removed before it is stored.
  const Reply added = f.post("/admin/adminchat/add", {{"name", "  <مشرف>  "}});
  ASSERT_EQ(added.status, 200) << added.body;
  // Only the last four of the 24 characters are shown, after an ellipsis: substr(20) is that
  // ending.
  EXPECT_EQ(added.body.at("key"), json::value("…" + key.substr(20)));
  // The new administrator's code is given in clear in this reply, while the owner key beside it is
  // already shortened.
  const std::string code(added.body.at("admins").at(0).at("key").as_string());
  EXPECT_EQ(code.size(), 24u);
  EXPECT_EQ(added.body.at("admins").at(0).at("name"), "مشرف");
  EXPECT_EQ(f.file("adminchat.json").find(code), std::string::npos);
  EXPECT_EQ(f.post("/api/admin-chat", {{"key", code}}).status, 200);

  const Reply view = f.call("GET", "/admin/adminchat");
  EXPECT_EQ(view.body.at("key"), json::value("…" + key.substr(20)));
  // Asked for again, the same code appears only by its last four characters.
  EXPECT_EQ(view.body.at("admins").at(0).at("key"), json::value("…" + code.substr(20)));
  EXPECT_EQ(view.body.at("hub"), true);
  // The nodes get hashes, which open nothing when presented.
  const json::value copy = json::parse(f.callsTo(0, "/admin/adminchat/set").back().body);
  EXPECT_EQ(copy.at("key").as_string().find(key), std::string::npos);
  EXPECT_EQ(copy.at("admins").at(0).at("key").as_string().rfind("scrypt$", 0), 0u);

  struct Case {
    std::string name;
    int status;
    std::string stored;
  };
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz1234";
  // The first name is empty once brackets and spaces are gone, the second is taken, and the third
  // has 30 characters and is cut to 24. That third one becomes the second administrator, which the
  // removals below rely on.
  for (const Case& c :
       {Case{" <> < >  ", 400, ""}, Case{"مشرف", 409, ""}, Case{thirty, 200, thirty.substr(0, 24)}}) {
    SCOPED_TRACE(c.name);
    const Reply r = f.post("/admin/adminchat/add", {{"name", c.name}});
    EXPECT_EQ(r.status, c.status) << r.body;
    if (c.status == 400) {
      EXPECT_EQ(r.body, error("اكتب اسم الأدمن (حتى 24 حرفاً)"));
    } else if (c.status == 409) {
      EXPECT_EQ(r.body, error("هذا الاسم موجود: احذفه أولاً لتصنع له رمزاً جديداً"));
    } else {
      EXPECT_EQ(r.body.at("admins").at(1).at("name"), json::value(c.stored));
    }
  }

  // Removing a code nobody holds still saves and copies; the shown form removes, as the clear code does.
  const std::size_t copies = f.callsTo(0, "/admin/adminchat/set").size();
  // The code matches nobody, so both administrators stay.
  EXPECT_EQ(f.post("/admin/adminchat/remove", {{"key", "NOSUCHCODENOSUCHCODE2345"}})
                .body.at("admins")
                .as_array()
                .size(),
            2u);
  EXPECT_EQ(f.callsTo(0, "/admin/adminchat/set").size(), copies + 1);
  // The second administrator's clear code was not kept, so the shown form is read back from the
  // list.
  const std::string secondShown(
      f.call("GET", "/admin/adminchat").body.at("admins").at(1).at("key").as_string());
  EXPECT_EQ(f.post("/admin/adminchat/remove", {{"key", secondShown}}).body.at("admins").as_array().size(),
            1u);
  // Removes the last administrator by the clear code; the log line then names the holder.
  EXPECT_EQ(f.post("/admin/adminchat/remove", {{"key", code}}).body.at("admins"), json::array());
  EXPECT_TRUE(f.logged("owner removed the admin chat code of مشرف"));
  // The same code got 200 earlier, so the refusal comes from its removal.
  EXPECT_EQ(f.post("/api/admin-chat", {{"key", code}}).status, 403);
}

TEST(SharedRecords, AReceivedKeyCopyDropsShortCodesAndAnEmptyKeyClosesTheOwnerPaths) {
  Fleet f;
  const std::string ownerKey = "OWNERKEYOFTHEMAINSERVER2";
  // Of the four entries only one is usable: a code of 15 characters is too short, a blank name is
  // dropped however long its code, and "x" is not an object. The code of exactly 16 stays, with
  // its name trimmed.
  const Reply set =
      f.post("/admin/adminchat/set",
             {{"key", ownerKey},
              {"admins", json::array{json::object{{"name", "قصير"}, {"key", std::string(15, 'A')}},
                                     json::object{{"name", "  طويل "}, {"key", std::string(16, 'B')}},
                                     json::object{{"name", "  "}, {"key", std::string(20, 'C')}}, "x"}}});
  EXPECT_EQ(set.body, json::parse(R"({"ok":true})"));
  const Reply view = f.call("GET", "/admin/adminchat");
  ASSERT_EQ(view.body.at("admins").as_array().size(), 1u);
  EXPECT_EQ(view.body.at("admins").at(0).at("name"), "طويل");
  EXPECT_EQ(view.body.at("admins").at(0).at("key"), "…BBBB");
  // The received code opens the chat just as one made on this server would.
  EXPECT_EQ(f.post("/api/admin-chat", {{"key", std::string(16, 'B')}}).status, 200);
  // The key arrived in clear but is not written that way, while the clear form still opens the
  // owner path below.
  EXPECT_EQ(f.file("adminchat.json").find(ownerKey), std::string::npos);
  EXPECT_EQ(
      httpRequest(f.live.port(), "GET", "/admin/owner-summary", "", {{"authorization", "Owner " + ownerKey}})
          .status,
      200);

  // A copy without "key" clears the owner key, so the key that just worked is now refused on each
  // of these paths.
  f.post("/admin/adminchat/set", {{"admins", json::array()}});
  for (const char* path :
       {"/admin/owner-summary", "/admin/owner-inbox", "/admin/owner-log", "/admin/bloc-chats"})
    EXPECT_EQ(httpRequest(f.live.port(), "GET", path, "", {{"authorization", "Owner " + ownerKey}}).status,
              403)
        << path;
  // With no administrators left, an empty key must not count as a match for the absent one.
  EXPECT_EQ(f.post("/api/admin-chat", {{"key", ""}}).status, 403);
}

// ---- the registry ------------------------------------------------------------------------------------

TEST(SharedRecords, RegistrySettingsNeedAnHttpsAddressAndALongKey) {
  Fleet f;
  const std::string key24(24, 'K');
  struct Case {
    std::string url;
    std::string key;
    bool ok;
  };
  // The first two cases break one rule each: an http address with a key of 24 characters, and an
  // https address with a key of 23. The third shows that 24 is enough and that spaces around both
  // values are allowed.
  for (const Case& c :
       {Case{"http://main.example", key24, false}, Case{"https://main.example", std::string(23, 'K'), false},
        Case{"  https://main.example  ", "  " + key24 + "  ", true}}) {
    SCOPED_TRACE(c.url + " " + c.key);
    const Reply r = f.post("/admin/registry-config", {{"url", c.url}, {"key", c.key}});
    EXPECT_EQ(r.body, c.ok ? json::parse(R"({"ok":true})") : error("إعداد غير صالح"));
  }
  // The file holds the trimmed address and key, not the text as sent.
  EXPECT_EQ(json::parse(f.file("registry.json")),
            (json::object{{"url", "https://main.example"}, {"key", key24}}));
}

TEST(SharedRecords, RegistryStateCountsLivingPlayersOfThisRoundByPhoneOrDevice) {
  Fleet f;
  // The number is stored in international form, while the cases ask for it in the local form with
  // a leading 0.
  const std::string token = f.leaderWithPhone("device-of-the-player", "+963912345678");
  struct Case {
    const char* phone;
    const char* device;
    bool has;
  };
  // Spaces, hyphens and brackets in the number do not matter, and a device alone is enough. The
  // last case has neither and must not match a player.
  for (const Case c :
       {Case{"0912 345-678", "", true}, Case{"(0912) 345 678", "", true},
        Case{"", "device-of-the-player", true}, Case{"0999999999", "", false}, Case{"", "", false}}) {
    SCOPED_TRACE(std::string(c.phone) + "/" + c.device);
    const Reply r = f.post("/admin/registry/state", {{"phone", c.phone}, {"device", c.device}});
    EXPECT_EQ(r.body.at("has"), c.has);
  }
  // Besides "has", the reply tells whether the round is open and its mode, which a server asking
  // for a free place can compare.
  const Reply state = f.post("/admin/registry/state", {{"phone", "0912345678"}});
  EXPECT_EQ(state.body.at("open"), true);
  EXPECT_EQ(state.body.at("mode"), "sim");
  // A fallen country no longer counts.
  f.live.onStrand([&] {
    DravikServer& s = f.live.server();
    CountryState& c =
        s.round().state().countries[static_cast<std::size_t>(*s.players().byToken(token)->country)];
    // Both flags are cleared: the country is no longer alive and does not live on as a refugee
    // either. The record itself keeps its country.
    c.alive = false;
    c.refugee = false;
  });
  // Same question as before the change, now answered with false.
  EXPECT_EQ(f.post("/admin/registry/state", {{"phone", "0912345678"}}).body.at("has"), false);
}

TEST(SharedRecords, TheMainServerAsksItsNodesButNotTheOneAsking) {
  // Both nodes claim to have the player, so the name in the answer shows which one was asked first
  // or left out.
  auto registered = [](const StubCall& call) {
    if (call.target == "/admin/registry/state") return StubAnswer{200, R"({"has":true})"};
    return StubAnswer{200, "{}"};
  };
  const std::string key(40, 'R');
  Fleet f({registered, registered});
  // Puts the key straight into the running server on its strand, without going through the
  // settings call.
  f.live.onStrand([&] { f.live.server().registry = json::object{{"key", key}}; });
  // Sends no administration token: the key in the body is what admits the caller.
  auto where = [&](const std::string& from, const std::string& mode) {
    return f.call("POST", "/api/registry/where",
                  {{"key", key}, {"phone", "0912345678"}, {"from", from}, {"mode", mode}}, {});
  };
  // Written as n2's address in nodes.json with https in front, port included, so that the main
  // server can recognise the asker.
  const std::string first = "https://s2.fleet.test:" + std::to_string(f.stubs[0]->port());
  // n2 is the one asking, so it is skipped and n3 is named; the recorded calls confirm that n2 was
  // not contacted.
  EXPECT_EQ(where(first, "sim").body, json::parse(R"({"round":"السيرفر n3"})"));
  EXPECT_TRUE(f.callsTo(0, "/admin/registry/state").empty());
  EXPECT_EQ(f.callsTo(1, "/admin/registry/state").size(), 1u);
  // With no asker given, n2 comes first in the list and is the one named.
  EXPECT_EQ(where("", "sim").body, json::parse(R"({"round":"السيرفر n2"})"));
  // Only the mode differs from the call before, and the answer becomes null although both nodes
  // still report the player.
  EXPECT_EQ(where("", "each").body, json::parse(R"({"round":null})"));
  // A wrong key is refused even when it has the right length.
  EXPECT_EQ(f.call("POST", "/api/registry/where", {{"key", std::string(40, 'X')}}, {}).status, 403);

  // Sign-up on the main server names the node where the phone plays.
  const Reply signUp = f.call("POST", "/api/register", {{"phone", "0912345678"}}, {});
  // The refusal comes from n2's answer, since this server has no player with that number.
  EXPECT_EQ(signUp.status, 409);
  EXPECT_EQ(
      signUp.body,
      error("أنت مسجل في «السيرفر n2». يمكن لكل لاعب التسجيل في جولة واحدة فقط في الوقت نفسه: العب جولتك حتى "
            "نهايتها، أو حتى تسقط دولتك، ثم سجّل في غيرها"));
}

TEST(SharedRecords, AShortStoredRegistryKeyCountsAsNoneAndIsReplaced) {
  Fleet f;
  // Set directly in memory, so that the server starts from a key it would not make itself.
  const std::string shortKey(20, 'S');
  f.live.onStrand([&] { f.live.server().registry = json::object{{"key", shortKey}}; });
  // The caller sends exactly the stored key and is still refused, because one of 20 characters
  // does not count as a key.
  EXPECT_EQ(f.call("POST", "/api/registry/where", {{"key", shortKey}}, {}).status, 403);
  // Asking for the key makes one of 40 characters in place of the short one and writes it to
  // registry.json.
  const std::string key = f.live.onStrand([&] { return f.live.server().records().registryKey(); });
  EXPECT_EQ(key.size(), 40u);
  EXPECT_EQ(json::parse(f.file("registry.json")), (json::object{{"key", key}}));
  // A second call returns the same key, so it is made once and then kept.
  EXPECT_EQ(f.live.onStrand([&] { return f.live.server().records().registryKey(); }), key);
  // The new key admits the caller; with no nodes and no such player here, the round is null.
  EXPECT_EQ(f.call("POST", "/api/registry/where", {{"key", key}}, {}).body, json::parse(R"({"round":null})"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
