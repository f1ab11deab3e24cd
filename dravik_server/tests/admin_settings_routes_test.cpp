// The administration routes of the server's settings over real HTTP with the
// admin token: the push service against a local stand-in of its token and
// send endpoints, the copy to the fleet's HTTPS stand-ins, the round reset,
// the client builds, the Telegram link and the announcement.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/core/sim.h"
#include "owner_client.h"
#include "push_sender.h"
#include "service_account.h"
#include "tls_stub.h"

namespace dravik::testing {
// The namespace is inline, so the names below can be used as if they were declared directly in
// dravik::testing.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

/// A server whose push service and further servers are stand-ins on 127.0.0.1.
struct PushedServer {
  explicit PushedServer(std::vector<int> nodeStatuses = {}) {
    for (std::size_t i = 0; i < nodeStatuses.size(); ++i)
      hosts.push_back("s" + std::to_string(i + 2) + ".fleet.test");
    if (!hosts.empty()) {
      std::filesystem::create_directories(folder.path() / "nodes");
      nodeCert = makeTestCertificate(folder.path() / "nodes", hosts);
      // The lambda copies the status, because the loop variable is gone by the time a call
      // arrives.
      for (int status : nodeStatuses)
        nodes.push_back(std::make_unique<TlsStub>(nodeCert, [status](const StubCall&) {
          return StubAnswer{status, R"({"ok":true})"};
        }));
    }
    // The callback fills in the server's config and data folder. It captures this object by
    // reference, so everything it reads (push, hosts, nodeCert, nodes) must be built by now.
    admin = std::make_unique<OwnerClient>(false, [&](LiveServer& live) {
      // One bundle trusts both the push stand-in and the nodes.
      const std::filesystem::path bundle = folder.path() / "trusted.pem";
      std::string pem = readFileBytes(push.certificate().cert);
      if (!hosts.empty()) pem += readFileBytes(nodeCert.cert);
      writeAtomic(bundle, pem);
      live.config.caFile = bundle.string();
      // The made-up host names have no real address, so every push and node host must be listed
      // here to be reached on this machine.
      live.config.loopbackHosts = {PushStub::kTokenHost, PushStub::kSendHost};
      for (const std::string& h : hosts) live.config.loopbackHosts.push_back(h);
      live.config.pushTokenUrl = push.tokenUrl();
      live.config.pushSendHost = push.sendHost();
      json::array list;
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::string id = "n" + std::to_string(i + 2);
        list.push_back(json::object{{"id", id},
                                    {"name", "السيرفر " + id},
                                    {"ip", "10.0.0." + std::to_string(i + 2)},
                                    {"domain", hosts[i] + ":" + std::to_string(nodes[i]->port())},
                                    {"at", "2026-01-01T00:00:00Z"},
                                    {"token", "node-token-" + id}});
      }
      if (!list.empty())
        writeAtomic(std::filesystem::path(live.config.dataDir) / "nodes.json", writeJson(list));
    });
  }
  OwnerReply config(const std::string& text) { return admin->call("POST", "/admin/push-config", text); }
  // The pointer is read on the server's strand, because the server's own work may replace it. The
  // returned shared_ptr keeps that sender alive, so a test can later check whether the very same
  // object is still installed.
  std::shared_ptr<PushSender> sender() {
    return admin->onStrand([&] { return admin->server().alerts().sender; });
  }
  // The error_code overload turns a filesystem error into false instead of an exception.
  bool hasKeyFile() {
    std::error_code ec;
    return std::filesystem::exists(admin->live.folder.path() / "data" / "firebase.json", ec);
  }

  TempFolder folder;
  TestKey key;
  PushStub push{folder.path(), key};
  std::vector<std::string> hosts;
  TestCertificate nodeCert;
  std::vector<std::unique_ptr<TlsStub>> nodes;
  std::unique_ptr<OwnerClient> admin;
};

TEST(AdminPushConfig, InstallsAProvenKeyAndCopiesItToTheNodesThatTakeIt) {
  // The middle node fails, so the count of copies must be 2 of 3.
  PushedServer s({200, 500, 200});
  const std::string file = serviceAccountJson(s.key.pem(), "service_account", "dravik-push");
  const OwnerReply r = s.config(file);
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, (json::object{{"ok", true}, {"project", "dravik-push"}, {"copied", 2}}));
  // The key is stored exactly as it was uploaded, not parsed and written again.
  EXPECT_EQ(s.admin->file("firebase.json"), file);
  ASSERT_NE(s.sender(), nullptr);
  EXPECT_EQ(s.sender()->projectId(), "dravik-push");
  EXPECT_TRUE(s.admin->logged("Firebase push key set for project dravik-push"));
  // Every node gets exactly one call with the same text. The node that answers 500 is not tried
  // again and does not keep the third from getting its copy.
  for (const auto& node : s.nodes) {
    const std::vector<StubCall> calls = node->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, "/admin/push-config");
    EXPECT_EQ(calls[0].body, file);
  }
}

TEST(AdminPushConfig, AFileThatIsNoKeyOrAKeyTheServiceRefusesInstallsNothing) {
  PushedServer s;
  // Text that does not parse as JSON is refused before anything is stored, so there is neither a
  // sender nor a key file afterwards.
  EXPECT_EQ(s.config("not json at all").body, errorOf("الملف ليس JSON صالحاً"));
  EXPECT_EQ(s.config("not json at all").status, 400);
  EXPECT_EQ(s.sender(), nullptr);
  EXPECT_FALSE(s.hasKeyFile());

  // A working key goes in first, so that the refusal below has something it could wrongly replace.
  const std::string first = serviceAccountJson(s.key.pem(), "service_account", "first-project");
  ASSERT_EQ(s.config(first).status, 200);
  const std::shared_ptr<PushSender> kept = s.sender();
  // From here the token endpoint rejects requests, so the second file is well formed but cannot be
  // proven.
  s.push.refuseToken = true;
  const OwnerReply refused = s.config(serviceAccountJson(s.key.pem(), "service_account", "second-project"));
  EXPECT_EQ(refused.status, 400);
  const std::string text(refused.body.at("error").as_string());
  EXPECT_TRUE(text.starts_with("رفضت جوجل هذا المفتاح أو تعذر الاتصال بها: ")) << text;
  // The answer must be longer than its fixed opening, which means that a reason follows it.
  EXPECT_GT(text.size(), std::string("رفضت جوجل هذا المفتاح أو تعذر الاتصال بها: ").size());
  // This compares pointers: the same sender object is still in place, not an equal one built
  // again. The file on disk is also still the first project's.
  EXPECT_EQ(s.sender(), kept);
  EXPECT_EQ(s.admin->file("firebase.json"), first);
}

TEST(AdminPushTest, CountsTheDevicesReachedAndSaysWhyNoneWas) {
  struct Case {
    std::vector<std::string> devices;
    int status;
    json::value reply;
  };
  const std::vector<Case> cases = {
      {{"phone-a", "s404-b"}, 200, json::object{{"ok", true}, {"sent", 1}}},
      {{"s404-a", "s404-b"}, 502, errorOf("لم يصل لأي جهاز")},
  };
  for (const Case& c : cases) {
    PushedServer s;
    const std::string token = s.admin->leader("ARV", "مجرب");
    // The refusals are walked through in order: first there is no key, then there is a key but the
    // player has no device, then the name belongs to nobody.
    ASSERT_EQ(s.admin->post("/admin/push-test", {{"name", "مجرب"}}).body,
              errorOf("ارفع مفتاح Firebase أولاً"));
    ASSERT_EQ(s.config(serviceAccountJson(s.key.pem())).status, 200);
    EXPECT_EQ(s.admin->post("/admin/push-test", {{"name", "مجرب"}}).body,
              errorOf("هذا اللاعب لم يفتح نسخة تدعم الإشعارات الفورية بعد"));
    EXPECT_EQ(s.admin->post("/admin/push-test", {{"name", "غيره"}}).body, errorOf("لا يوجد لاعب بهذا الاسم"));
    // The devices are put straight into the server's table, on its strand, instead of being
    // registered by a client.
    s.admin->onStrand([&] { s.admin->server().alerts().devices[token] = c.devices; });
    // The spaces around the name are trimmed before the lookup, so this finds the same player.
    const OwnerReply r = s.admin->post("/admin/push-test", {{"name", " مجرب "}});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.reply);
    // A gone device is kept by the test push.
    EXPECT_EQ(s.admin->onStrand([&] { return s.admin->server().alerts().devices[token]; }), c.devices);
    const std::vector<json::object> sent = s.push.sends();
    // One send per device, including those that fail: a 404 does not end the round of sends.
    ASSERT_EQ(sent.size(), c.devices.size());
    EXPECT_EQ(sent[0].at("message").at("notification").at("title"), "زنتار: تجربة الإشعارات");
  }
  // A failing device's own text is the answer when nothing arrived.
  PushedServer s;
  const std::string token = s.admin->leader("ARV", "مجرب");
  ASSERT_EQ(s.config(serviceAccountJson(s.key.pem())).status, 200);
  s.admin->onStrand([&] { s.admin->server().alerts().devices[token] = {"s500-a"}; });
  const OwnerReply failed = s.admin->post("/admin/push-test", {{"name", "مجرب"}});
  EXPECT_EQ(failed.status, 502);
  // The 500 comes with a text of its own, so the general answer used for the 404 devices must not
  // appear.
  EXPECT_NE(failed.body.at("error"), "لم يصل لأي جهاز");
}

TEST(AdminRoundReset, NeedsConfirmationAndAFutureStartAndThenBeginsAFreshRoundAtOnce) {
  OwnerClient admin;
  const std::string token = admin.leader("ARV", "لاعب");
  // Confirmation must be the boolean true; the string "true" counts as none. The start must lie
  // strictly after the current time, so one equal to the server's clock is refused just like one a
  // minute earlier.
  const struct {
    json::object body;
    const char* error;
  } refusals[] = {
      {{{"confirm", "true"}}, "أكّد العملية"},
      {{}, "أكّد العملية"},
      {{{"confirm", true}, {"start", writeUtcTime(fixtureNow() - 1min)}}, "اختر موعداً في المستقبل"},
      {{{"confirm", true}, {"start", writeUtcTime(fixtureNow())}}, "اختر موعداً في المستقبل"},
  };
  for (const auto& r : refusals) {
    const OwnerReply reply = admin.post("/admin/round/reset", r.body);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, errorOf(r.error));
  }
  // None of the refusals may have moved the round on from its first id.
  EXPECT_EQ(admin.onStrand([&] { return admin.server().round().id; }), 1);

  WsClient ws(admin.live.port());
  ASSERT_TRUE(ws.send(
      writeJson(json::object{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 0}})));
  // The first answer to hello is awaited before the reset, so that the socket belongs to a joined
  // player when the round ends.
  ASSERT_TRUE(ws.receive().has_value());
  const OwnerReply tomorrow =
      admin.post("/admin/round/reset", {{"confirm", true}, {"start", writeUtcTime(fixtureNow() + 24h)}});
  ASSERT_EQ(tomorrow.status, 200) << tomorrow.body;
  json::value told;
  // Frames already on their way may come before the notice, so all are read until 200 ms pass in
  // silence, or 100 have come. Only the last text frame is kept, and binary ones are skipped.
  for (int i = 0; i < 100; ++i) {
    const auto f = ws.receiveFrame(200ms);
    if (!f) break;
    if (!f->binary) told = json::parse(f->data);
  }
  EXPECT_EQ(told.at("code"), "rejoin");
  // The requested start of tomorrow passes the check but is not used: the new round starts at the
  // current clock time with registration closed, and the account has lost its country.
  admin.onStrand([&] {
    EXPECT_EQ(admin.server().round().id, 2);
    EXPECT_FALSE(admin.server().round().registration);
    EXPECT_EQ(admin.server().round().start, fixtureNow());  // at once, not tomorrow
    EXPECT_FALSE(admin.account(token).country.has_value());
  });
  // One reset leaves exactly one entry in the archive folder. The count is taken before the second
  // reset below.
  std::size_t archived = 0;
  for ([[maybe_unused]] const auto& e :
       std::filesystem::directory_iterator(admin.live.folder.path() / "data" / "archive"))
    ++archived;
  EXPECT_EQ(archived, 1u);
  // A start that cannot be read as a time does not block the reset, unlike a readable one in the
  // past. The round id goes from 2 to 3.
  ASSERT_EQ(admin.post("/admin/round/reset", {{"confirm", true}, {"start", "soon"}}).status, 200);
  EXPECT_EQ(admin.onStrand([&] { return admin.server().round().id; }), 3);
}

TEST(AdminMinBuild, SetsTheDesktopOrThePhoneMinimumWithinItsRange) {
  struct Case {
    json::object body;
    const char* file;
    std::int64_t phone;
    std::int64_t desktop;
  };
  // Values are clamped rather than refused: -3 becomes 0 and 2000000 becomes 1048576. Only a
  // boolean true in pc selects the desktop minimum, so the string "true" changes the phone's. An
  // empty body leaves the 12 from the file as it was.
  const std::vector<Case> cases = {
      {{{"pc", true}, {"minBuild", -3}}, R"({"minBuild":12,"build":40,"pc":{"minBuild":0}})", 12, 0},
      {{{"minBuild", 2000000}}, R"({"minBuild":1048576,"build":40})", 1048576, 0},
      {{{"pc", "true"}, {"minBuild", 20}}, R"({"minBuild":20,"build":40})", 20, 0},
      {{}, R"({"minBuild":12,"build":40})", 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(writeJson(c.body));
    OwnerClient admin(false, [](LiveServer& live) {
      writeAtomic(std::filesystem::path(live.config.dataDir) / "app.json", R"({"minBuild":12,"build":40})");
    });
    const OwnerReply r = admin.post("/admin/min-build", c.body);
    ASSERT_EQ(r.status, 200) << r.body;
    // The reply reports the phone minimum even when the desktop one was changed, so the first case
    // still shows 12.
    EXPECT_EQ(
        r.body,
        (json::object{{"maintenance", json::object{{"on", false}}}, {"minBuild", c.phone}, {"build", 40}}));
    // Both sides are parsed, so key order and spacing in the file do not matter.
    EXPECT_EQ(json::parse(admin.file("app.json")), json::parse(c.file));
    admin.onStrand([&] {
      EXPECT_EQ(admin.server().minBuild, c.phone);
      EXPECT_EQ(admin.server().pcMinBuild, c.desktop);
    });
  }
}

TEST(AdminMarket, KeepsOnlyValidKeysAndAddsOnlyUnits) {
  OwnerClient admin;
  // Of the bans, "oil" has no prefix, the second "g:oil" is a duplicate and 7 is no string, so two
  // remain in the order given. Of the adds, "g:gold" is a good rather than a unit, and
  // "u:starship" is dropped too.
  const OwnerReply r =
      admin.post("/admin/market", {{"bans", json::array{"g:oil", "oil", "g:oil", "u:tankGen4", 7}},
                                   {"adds", json::array{"g:gold", "u:corvette", "u:starship"}}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body.at("bans"), (json::array{"g:oil", "u:tankGen4"}));
  EXPECT_EQ(r.body.at("adds"), (json::array{"u:corvette"}));
  EXPECT_EQ(admin.get("/admin/market").body, r.body);
  admin.onStrand([&] {
    EXPECT_EQ(admin.world().marketBans, (std::vector<std::string>{"g:oil", "u:tankGen4"}));
    EXPECT_EQ(admin.world().marketAdds, (std::vector<std::string>{"u:corvette"}));
  });
  EXPECT_TRUE(admin.logged("owner set the round market: banned g:oil, u:tankGen4; added u:corvette"));
  // Nothing given clears both lists.
  EXPECT_EQ(admin.post("/admin/market").body.at("bans"), json::array());
  // Single bad entries are dropped silently, but a list that is not an array fails the whole
  // request.
  EXPECT_EQ(admin.post("/admin/market", {{"bans", "g:oil"}}).body, errorOf("bad request"));
}

TEST(AdminTelegram, TakesOnlyAWholeChannelLinkAndAnEmptyOneRemovesIt) {
  OwnerClient admin(false, [](LiveServer& live) {
    writeAtomic(std::filesystem::path(live.config.dataDir) / "app.json", R"({"build":40})");
  });
  // Both Telegram hosts are accepted, and the second link is trimmed. Its path shows that plus,
  // slash, hyphen and underscore are allowed.
  for (const char* url : {"https://t.me/zentar_news", " https://telegram.me/a+b/c-d_E9 "}) {
    const OwnerReply r = admin.post("/admin/telegram", {{"url", url}});
    ASSERT_EQ(r.status, 200) << url;
    EXPECT_EQ(json::parse(admin.file("app.json")).at("telegram"), r.body.at("telegram"));
  }
  // Each link breaks one rule: plain http, an empty path, a space inside, a host that merely
  // begins with t.me, t.me only in the path of another host, a query, and no scheme.
  for (const char* url :
       {"http://t.me/zentar", "https://t.me/", "https://t.me/zen tar", "https://t.me.evil.test/x",
        "https://evil.test/t.me/x", "https://t.me/x?start=1", "t.me/zentar"}) {
    const OwnerReply r = admin.post("/admin/telegram", {{"url", url}});
    EXPECT_EQ(r.status, 400) << url;
    EXPECT_EQ(r.body, errorOf("اكتب رابط القناة كاملاً مثل https://t.me/zentar")) << url;
  }
  const OwnerReply cleared = admin.post("/admin/telegram", {{"url", "  "}});
  EXPECT_EQ(cleared.body, (json::object{{"ok", true}, {"telegram", ""}}));
  // Removing the link deletes its key instead of storing an empty string, and the build beside it
  // survives.
  EXPECT_EQ(json::parse(admin.file("app.json")), (json::object{{"build", 40}}));
  EXPECT_TRUE(admin.logged("owner set the Telegram channel: "));
}

TEST(AdminAnnounce, StoresTheTrimmedAnnouncementWithoutBlankPrizes) {
  OwnerClient admin;
  // The blank prize is dropped and the other is trimmed to "ذهب 500", whereas an empty blocPrize
  // stays in the record as an empty string.
  const OwnerReply r = admin.post(
      "/admin/announce",
      {{"title", " الموسم "}, {"body", "نص"}, {"prizes", json::array{"  ", " ذهب 500 "}}, {"blocPrize", ""}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, (json::object{{"ok", true}}));
  const json::value stored = json::object{{"title", "الموسم"},
                                          {"body", "نص"},
                                          {"prizes", json::array{"ذهب 500"}},
                                          {"blocPrize", ""},
                                          {"updated", writeUtcTime(fixtureNow())}};
  EXPECT_EQ(json::parse(admin.file("announce.json")), stored);
  EXPECT_EQ(admin.get("/api/announce").body, stored);
  // A prize that is not a string rejects the request, and the stored announcement stays as it was.
  EXPECT_EQ(admin.post("/admin/announce", {{"prizes", json::array{5}}}).body, errorOf("bad request"));
  EXPECT_EQ(json::parse(admin.file("announce.json")), stored);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
