// The fleet's administration routes, the settings copy and the automatic
// rounds over real HTTP on 127.0.0.1: the further servers are HTTPS
// stand-ins, the DNS provider a stand-in of its API, the SSH tools scripted.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <future>

#include "data_files.h"
#include "fleet/node_manager.h"
#include "fleet_fakes.h"
#include "live_server.h"
#include "model/json_util.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const char* const kHubToken = "admin-token-of-the-fleet-routes-test";

struct HubReply {
  int status = 0;
  json::value body;
};

/// A further server of the test: its record's extra keys and its answers.
struct StandIn {
  std::string extra;  // more keys of its record, such as ",\"status\":\"installing\""
  std::function<StubAnswer(const StubCall&)> answer;
  std::string ip = {};  // default "10.0.0." + its number
};

struct Hub {
  // The order matters: the names go into the certificate, the certificate into the stubs, the
  // stubs' ports into the host list, and files and configuration are all in place before
  // live.start().
  explicit Hub(std::vector<StandIn> nodes, bool linked = true) : live(false) {
    data = live.folder.path() / "data";
    std::vector<std::string> hosts{"dns.test"};
    for (std::size_t i = 0; i < nodes.size(); ++i)
      hosts.push_back("s" + std::to_string(i + 2) + ".fleet.test");
    cert = makeTestCertificate(live.folder.path(), hosts);
    dns = std::make_unique<DnsStub>(cert, "fleet.test");
    dns->addRecord("A", "fleet.test", "10.0.0.1");
    std::string list = "[";
    std::vector<std::string> loopback{"dns.test"};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      stubs.push_back(std::make_unique<TlsStub>(cert, nodes[i].answer));
      const std::string n = std::to_string(i + 2);
      // hosts[0] is the DNS name, hence the i + 1. The port is known once the stub listens, so
      // this entry cannot be made in the loop that collects the names.
      loopback.push_back(hosts[i + 1] + ":" + std::to_string(stubs.back()->port()));
      list += std::string(i ? "," : "") + R"({"id":"n)" + n + R"(","name":"السيرفر n)" + n + R"(","ip":")" +
              (nodes[i].ip.empty() ? "10.0.0." + n : nodes[i].ip) + R"(","domain":")" + hosts[i + 1] +
              R"(","at":"2026-01-01T00:00:00Z","token":"node-token-n)" + n + "\"" + nodes[i].extra + "}";
    }
    writeAtomic(data / "nodes.json", list + "]");
    // Without this file the fleet starts with no DNS link, and the view then reports cloudflare as
    // null.
    if (linked)
      writeAtomic(data / "cloudflare.json", R"({"token":"cf-token","zone":"zone-1","domain":"fleet.test"})");
    live.config.caFile = cert.cert.string();
    live.config.loopbackHosts = loopback;
    live.config.dnsApiUrl = dns->api();
    live.config.publicUrl = "https://fleet.test";
    live.config.adminToken = kHubToken;
    live.start();
    // Every remote command fails at once: no installation goes past its first step.
    runner = std::make_shared<FakeRunner>([](const RunCall&) { return ProcessResult{255, "unreachable"}; });
    // The manager is reached through the running server, so the scripted runner goes in after
    // start(), on the strand, and before a test sends its first request.
    live.onStrand([&] {
      live.server().nodes->useRunner(runner);
      live.server().nodes->times = FleetTimes{1ms, 1};
    });
  }
  // Jobs may still be talking to the stubs, which are destroyed before live because they are
  // declared after it; waiting here keeps a job from reaching a stub that is gone.
  ~Hub() { live.server().nodes->waitForJobs(); }

  // With admin false the request carries no Authorization header, which is how a test checks that
  // a route refuses strangers. A GET drops the given body.
  HubReply call(const std::string& method, const std::string& path, const json::object& body = {},
                bool admin = true) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (admin) headers.emplace_back("Authorization", std::string("Bearer ") + kHubToken);
    const HttpAnswer a =
        httpRequest(live.port(), method, path, method == "GET" ? "" : writeJson(body), headers, 60s);
    // json::parse fails on empty text, so an empty answer becomes a JSON null.
    return {a.status, a.body.empty() ? json::value() : json::parse(a.body)};
  }
  HubReply post(const std::string& path, const json::object& body = {}) { return call("POST", path, body); }
  // Matches any part of a line, so a test can look for the fixed beginning of a message whose end
  // varies.
  bool logged(std::string_view text) {
    for (const std::string& line : live.server().log().lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> targets(std::size_t stub) const {
    std::vector<std::string> out;
    for (const StubCall& c : stubs[stub]->calls()) out.push_back(c.target);
    return out;
  }
  std::vector<std::string> notes(const std::string& id) {
    return live.onStrand([&] {
      std::vector<std::string> out;
      for (const std::string& line : live.server().nodes->byId(id)->log) out.push_back(line.substr(9));
      return out;
    });
  }
  /// One pass of the automatic rounds, waited for.
  void autoRound() {
    // A promise cannot be copied, so the callback shares it; the sharing also keeps it alive if
    // the wait below gives up before the pass ends. The wait itself happens off the strand, which
    // leaves the strand free to run the pass.
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    live.onStrand([&] { live.server().autoRounds().pass([ended] { ended->set_value(); }); });
    ASSERT_EQ(done.wait_for(30s), std::future_status::ready);
  }
  std::size_t records() {
    return live.onStrand([&] { return live.server().nodes->records().size(); });
  }

  LiveServer live;
  std::filesystem::path data;
  TestCertificate cert;
  std::unique_ptr<DnsStub> dns;
  std::vector<std::unique_ptr<TlsStub>> stubs;
  std::shared_ptr<FakeRunner> runner;
};

json::value hubError(const std::string& text) {
  return json::object{{"error", text}};
}

// The health answer carries the round and day that the view copies; other paths get a plain
// success, so the same stub serves for settings and removal too.
StubAnswer healthy(const StubCall& c) {
  if (c.target == "/health") return StubAnswer{200, R"({"ok":true,"round":7,"day":3})"};
  return StubAnswer{200, R"({"ok":true})"};
}

// ---- the fleet view ------------------------------------------------------------------------------

TEST(FleetRoutes, TheViewProbesTheReadyNodesAtOnce) {
  // One node that is ready and answers, one still installing, and one that is ready but answers
  // 503, with no DNS link.
  Hub f({{"", healthy},
         {R"(,"status":"installing")", healthy},
         {"",
          [](const StubCall&) {
            return StubAnswer{503, "{}"};
          }}},
        false);
  const HubReply view = f.call("GET", "/admin/nodes");
  ASSERT_EQ(view.status, 200) << view.body;
  EXPECT_EQ(view.body.at("cloudflare"), nullptr);
  // With no DNS link the list of machines stays empty, even though n2 is ready and gets a machine
  // name as its host below.
  EXPECT_EQ(view.body.at("machines"), json::array());
  EXPECT_EQ(view.body.at("bundle"), false);
  EXPECT_EQ(view.body.at("main"), json::parse(R"({"name":"جولة 1","address":"https://fleet.test"})"));
  const json::array& nodes = view.body.at("nodes").as_array();
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0].at("id"), "n2");
  EXPECT_EQ(nodes[0].at("online"), true);
  EXPECT_EQ(nodes[0].at("day"), 3);
  EXPECT_EQ(nodes[0].at("round"), 7);
  EXPECT_EQ(nodes[0].at("host"), "السيرفر الثاني");
  EXPECT_FALSE(nodes[0].as_object().contains("token"));
  // A node that failed its probe and one that was never asked look alike: offline, with the day
  // and round keys absent rather than null.
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(nodes[i].at("online"), false);
    EXPECT_FALSE(nodes[i].as_object().contains("day"));
    EXPECT_FALSE(nodes[i].as_object().contains("round"));
  }
  EXPECT_TRUE(f.stubs[1]->calls().empty());  // an installing node is not probed
  EXPECT_EQ(f.targets(0), std::vector<std::string>{"/health"});
  EXPECT_EQ(f.call("GET", "/admin/nodes", {}, false).status, 403);
}

TEST(FleetRoutes, TheViewWithADnsLinkListsTheMachines) {
  // The second record shares the main server's address and has its own inst and port, so it is a
  // round on the main machine. That gives main two rounds, and n3 is no machine of its own.
  Hub f({{"", healthy}, {R"(,"inst":"m1","port":8081)", healthy, "10.0.0.1"}});
  // The content is no real archive: for the view's bundle flag it is enough that the file exists.
  writeAtomic(f.data / "releases" / "dravik-server.tar.gz", "bundle");
  const HubReply view = f.call("GET", "/admin/nodes");
  EXPECT_EQ(view.body.at("cloudflare"), json::parse(R"({"domain":"fleet.test"})"));
  EXPECT_EQ(view.body.at("bundle"), true);
  EXPECT_EQ(view.body.at("machines"), json::parse(R"([{"id":"main","name":"السيرفر الرئيسي","rounds":2},
                                                      {"id":"n2","name":"السيرفر الثاني","rounds":1}])"));
  EXPECT_EQ(view.body.at("nodes").at(1).at("host"), "السيرفر الرئيسي");
}

// ---- the routes' input ---------------------------------------------------------------------------

TEST(FleetRoutes, RoutesReadTheirInputAndPassTheFleetsRefusals) {
  Hub f({{"", healthy}});
  writeAtomic(f.data / "releases" / "dravik-server.tar.gz", "bundle");

  // An empty body takes the defaults: mode sim on the main machine, whose address ends in 1. Since
  // s2 is taken, the new round becomes s3.
  const HubReply round = f.post("/admin/nodes/round");
  ASSERT_EQ(round.status, 200) << round.body;
  EXPECT_EQ(round.body.at("mode"), "sim");
  EXPECT_EQ(round.body.at("extra"), true);
  EXPECT_EQ(round.body.at("ipEnd"), "1");
  EXPECT_EQ(round.body.at("status"), "installing");
  EXPECT_TRUE(f.logged("owner is adding round s3.fleet.test (sim) on السيرفر الرئيسي"));
  EXPECT_EQ(f.post("/admin/nodes/round", {{"mode", "grand"}}).body, hubError("مود غير معروف"));
  EXPECT_EQ(f.post("/admin/nodes/round", {{"machine", "zz"}}).body,
            hubError("السيرفر غير موجود أو غير جاهز"));
  const HubReply rapid =
      f.post("/admin/nodes/round", {{"machine", "n2"}, {"mode", "rapid"}, {"name", "  سريعة  "}});
  EXPECT_EQ(rapid.body.at("name"), "سريعة");
  EXPECT_EQ(rapid.body.at("ipEnd"), "2");

  struct Add {
    json::object body;
    int ssh;
  };
  // Spaces around the ip are trimmed, an absent port becomes 22, and a fraction is cut off, not
  // rounded: 2222.9 gives 2222.
  for (const Add& a : {Add{{{"ip", " 10.0.0.50 "}}, 22}, Add{{{"ip", "10.0.0.51"}, {"ssh", 2222.9}}, 2222}}) {
    const HubReply added = f.post("/admin/nodes/add", a.body);
    ASSERT_EQ(added.status, 200) << added.body;
    const std::string id(added.body.at("id").as_string());
    EXPECT_EQ(f.live.onStrand([&] { return f.live.server().nodes->byId(id)->ssh; }), a.ssh);
    EXPECT_TRUE(f.logged("owner is adding server " + std::string(added.body.at("domain").as_string())));
  }
  for (const auto& [body, text] : std::vector<std::pair<json::object, std::string>>{
           {{{"ip", "10.0.0"}}, "عنوان IP غير صحيح"},
           {{{"ip", "10.0.0.50"}}, "هذا السيرفر مضاف بالفعل"},
           {{{"ip", "10.0.0.60"}, {"ssh", 70000}}, "منفذ SSH غير صحيح"}}) {
    const HubReply refused = f.post("/admin/nodes/add", body);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body, hubError(text));
  }
  // A number is not turned into text: an ip of the wrong type is refused like a malformed one.
  EXPECT_EQ(f.post("/admin/nodes/add", {{"ip", 10}}).status, 400);

  for (const char* path : {"/admin/nodes/retry", "/admin/nodes/remove"}) {
    const HubReply unknown = f.post(path, {{"id", "nothere"}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body, hubError("السيرفر غير موجود"));
  }
  EXPECT_EQ(f.post("/admin/nodes/retry", {{"id", "n2"}}).body, json::parse(R"({"ok":true})"));
  EXPECT_EQ(f.post("/admin/nodes/rename", {{"id", "main"}, {"name", "الأم"}}).body,
            json::parse(R"({"ok":true})"));
  EXPECT_EQ(f.post("/admin/nodes/rename", {{"id", "zz"}, {"name", "x"}}).body, hubError("غير موجود"));
  // Adding and retrying started jobs in the background. Letting them end first means that the
  // difference in the count below comes from the removal alone.
  f.live.server().nodes->waitForJobs();
  const std::size_t before = f.records();
  EXPECT_EQ(f.post("/admin/nodes/remove", {{"id", "n2"}}).body, json::parse(R"({"ok":true})"));
  EXPECT_EQ(f.records(), before - 1);
  EXPECT_TRUE(f.logged("owner removed server s2.fleet.test"));
}

TEST(FleetRoutes, UpdateAnswersWhileItRuns) {
  Hub f({{"", healthy}});
  writeAtomic(f.data / "releases" / "dravik-server.tar.gz", "bundle");
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  // Holds each remote command until the test releases it, so the update stays in progress while
  // the test looks. The future is shared because the script can be called many times, and the cap
  // of 20 seconds lets the jobs end even if the test never gets to the release.
  f.runner->setScript([released](const RunCall&) {
    released.wait_for(20s);
    return ProcessResult{0, ""};
  });
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(f.post("/admin/nodes/update").body, json::parse(R"({"ok":true})"));
  // Ten seconds is half the time a held command would take, so a route that waited for the update
  // would miss this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 10s);
  EXPECT_TRUE(f.logged("owner is updating every server"));
  // The job sets the status after the route has answered, so it is polled, for up to 500 times 20
  // ms, about ten seconds; the check after the loop reports a timeout.
  for (int i = 0;
       i < 500 && f.live.onStrand([&] { return f.live.server().nodes->byId("n2")->status; }) != "updating";
       ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(f.live.onStrand([&] { return f.live.server().nodes->byId("n2")->status; }), "updating");
  // Must come before waitForJobs, which would otherwise sit out the held command's full 20
  // seconds.
  release->set_value();
  f.live.server().nodes->waitForJobs();
  EXPECT_EQ(f.notes("n2").back(), "تم التحديث");
}

TEST(FleetRoutes, LinkingTheDnsAccountTrimsAndLowersTheDomain) {
  Hub f({}, false);
  const HubReply linked = f.post("/admin/cloudflare", {{"token", " cf-token "}, {"domain", "  FLEET.Test "}});
  EXPECT_EQ(linked.body, json::parse(R"({"ok":true})"));
  EXPECT_EQ(json::parse(readFileBytes(f.data / "cloudflare.json")),
            json::parse(R"({"token":"cf-token","zone":"zone-1","domain":"fleet.test"})"));
  EXPECT_TRUE(f.logged("owner linked Cloudflare for fleet.test"));
  // The account does not hold this domain. The view read afterwards still shows fleet.test, so a
  // refused link leaves the earlier one in place.
  const HubReply refused = f.post("/admin/cloudflare", {{"token", "cf-token"}, {"domain", "other.test"}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.body, hubError("النطاق other.test غير موجود في حساب Cloudflare هذا"));
  EXPECT_EQ(f.call("GET", "/admin/nodes").body.at("cloudflare"), json::parse(R"({"domain":"fleet.test"})"));
}

// ---- the settings copy ---------------------------------------------------------------------------

TEST(FleetRoutes, TheSettingsCopyStopsAtAFailedRegistryLink) {
  // One node that accepts everything, one that refuses the registry link, and one whose status is
  // failed and which must therefore not be contacted.
  Hub f({{"", healthy},
         {"",
          [](const StubCall& c) {
            if (c.target == "/admin/registry-config") return StubAnswer{403, R"({"error":"forbidden"})"};
            return StubAnswer{200, "{}"};
          }},
         {R"(,"status":"failed")", healthy}});
  writeAtomic(f.data / "firebase.json", R"({"type":"service_account"})");
  const HubReply copied = f.post("/admin/nodes/sync-store");
  ASSERT_EQ(copied.status, 200) << copied.body;
  // Results go by the node's name, with null for success and the node's own error text otherwise.
  // One failure makes ok false, yet the other node still gets its full copy.
  EXPECT_EQ(copied.body,
            json::parse(R"({"ok":false,"results":{"السيرفر n2":null,"السيرفر n3":"forbidden"}})"));
  // No bans and no key: the words, the registry link and the push key only.
  EXPECT_EQ(f.targets(0), (std::vector<std::string>{"/admin/badwords/set", "/admin/registry-config",
                                                    "/admin/push-config"}));
  // The refusal ends the copy for this node before the push key; the words sent earlier are not
  // taken back.
  EXPECT_EQ(f.targets(1), (std::vector<std::string>{"/admin/badwords/set", "/admin/registry-config"}));
  EXPECT_TRUE(f.stubs[2]->calls().empty());
  // Index 1 is the registry link and index 2 the push key, following the order of targets checked
  // above.
  const json::value link = json::parse(f.stubs[0]->calls()[1].body);
  EXPECT_EQ(link.at("url"), "https://fleet.test");
  EXPECT_EQ(link.at("key").as_string().size(), 40u);
  EXPECT_EQ(f.stubs[0]->calls()[2].body, R"({"type":"service_account"})");
  // The node is addressed with the token from its own record, not with the main server's
  // administration token.
  EXPECT_EQ(f.stubs[0]->calls()[2].authorization, "Bearer node-token-n2");
  EXPECT_EQ(f.notes("n3").back(), "تعذر ربط قاعدة التسجيل الموحدة: forbidden");
  EXPECT_EQ(f.notes("n2").back(), "تم نسخ الإعدادات المشتركة");

  // With bans and an owner key they go first.
  f.live.onStrand([&] {
    f.live.server().bans.push_back(json::object{{"device", "d"}, {"at", "x"}});
    f.live.server().keys().adminChatKey = "stored-form";
  });
  f.post("/admin/nodes/sync-store");
  // The stub keeps the calls of both copies, so the first three, from the copy without bans and
  // key, are skipped.
  const std::vector<std::string> second = f.targets(0);
  EXPECT_EQ(std::vector<std::string>(second.begin() + 3, second.end()),
            (std::vector<std::string>{"/admin/bans/set", "/admin/adminchat/set", "/admin/badwords/set",
                                      "/admin/registry-config", "/admin/push-config"}));
}

TEST(FleetRoutes, TheSettingsCopyWithNoReadyNodeCopiesNothing) {
  Hub f({{R"(,"status":"installing")", healthy}});
  // With no node to copy to there is no failure either, so the answer is ok with empty results.
  EXPECT_EQ(f.post("/admin/nodes/sync-store").body, json::parse(R"({"ok":true,"results":{}})"));
  EXPECT_TRUE(f.stubs[0]->calls().empty());
}

// ---- automatic rounds ----------------------------------------------------------------------------

StubAnswer registryState(bool open, bool full, const char* mode = "sim") {
  json::object state{{"has", false}, {"open", open}, {"full", full}, {"registered", 0}, {"capacity", 8}};
  // A null mode leaves the key out altogether, for a node that does not report one.
  if (mode) state["mode"] = mode;
  return StubAnswer{200, writeJson(state)};
}

TEST(FleetRoutes, AutomaticRoundsOpenOneWhenEveryOpenPlainRoundIsFull) {
  struct Case {
    const char* what;
    std::vector<StandIn> nodes;
    bool opens;
  };
  auto full = [](const StubCall&) { return registryState(true, true); };
  auto fullNoMode = [](const StubCall&) { return registryState(true, true, nullptr); };
  auto notFull = [](const StubCall&) { return registryState(true, false); };
  auto closed = [](const StubCall&) { return registryState(false, false); };
  auto otherMode = [](const StubCall&) { return registryState(true, false, "rapid"); };
  auto broken = [](const StubCall&) { return StubAnswer{500, "{}"}; };
  const std::string onMain = R"(,"inst":"m1","port":8081)";
  // A single open round with room, or a node whose state cannot be read, keeps a new round from
  // opening, and so does having no open round at all. In the last case n5 has room but plays
  // rapid, so it does not count against the full plain rounds.
  for (const Case& c :
       std::vector<Case>{{"one full, one not", {{"", full}, {"", notFull}}, false},
                         {"every one closed", {{"", closed}, {"", closed}}, false},
                         {"a node that fails", {{"", full}, {"", broken}}, false},
                         {"all full, 2 1 1",
                          {{onMain, full, "10.0.0.1"}, {"", fullNoMode}, {"", full}, {"", otherMode}},
                          true}}) {
    SCOPED_TRACE(c.what);
    Hub f(c.nodes);
    // The main server's own round plays another mode, so only the nodes decide.
    f.live.onStrand([&] {
      f.live.server().settings().autoRounds = true;
      f.live.server().settings().mode = "challenge";
    });
    const std::size_t before = f.records();
    f.autoRound();
    for (std::size_t i = 0; i < f.stubs.size(); ++i) {
      // A pass may stop asking before it has reached all nodes, so a stub without calls is
      // accepted; one that was called must have been asked for the registry state first.
      if (!f.stubs[i]->calls().empty()) {
        EXPECT_EQ(f.targets(i).at(0), "/admin/registry/state");
      }
    }
    EXPECT_EQ(f.records(), before + (c.opens ? 1 : 0));
    // The pass has reported its end by now, so the flag must be clear whether or not a round was
    // opened.
    EXPECT_FALSE(f.live.onStrand([&] { return f.live.server().autoRounds().busy; }));
    if (!c.opens) continue;
    // The main machine runs two rounds, s3 and s4 one each: the first of those takes it.
    const NodeRecord opened = f.live.onStrand([&] { return f.live.server().nodes->records().back(); });
    // The chosen machine is n3's. Its first round holds the default port 8080, so the second gets
    // 8081; servers 1 to 5 exist, so the new one is number 6.
    EXPECT_EQ(opened.ip, "10.0.0.3");
    EXPECT_EQ(opened.port, 8081);
    EXPECT_EQ(opened.mode, "sim");
    EXPECT_EQ(opened.name, "جولة 6");
    EXPECT_TRUE(f.logged("all open rounds are full: opening جولة 6 (s6.fleet.test) on السيرفر الثاني"));
  }
}

TEST(FleetRoutes, AutomaticRoundsWaitForInstallationsAndSurviveAFailure) {
  // The one ready node is full, which would open a round by itself; the second record, still
  // installing, is what holds the pass back before it asks anything.
  Hub f({{"", [](const StubCall&) { return registryState(true, true); }},
         {R"(,"status":"installing")", healthy}});
  f.live.onStrand([&] {
    f.live.server().settings().autoRounds = true;
    f.live.server().settings().mode = "challenge";
  });
  f.autoRound();
  EXPECT_TRUE(f.stubs[0]->calls().empty());

  // A pass that fails midway still clears its flag: the next one runs.
  f.live.onStrand([&] { f.live.server().nodes->byId("n3")->status = "failed"; });
  // A folder in the file's place makes writing the records fail, and it fails after the node was
  // asked, so the pass breaks off midway.
  std::filesystem::remove(f.data / "nodes.json");
  std::filesystem::create_directories(f.data / "nodes.json");
  f.autoRound();
  EXPECT_TRUE(f.logged("automatic rounds failed: "));
  EXPECT_FALSE(f.live.onStrand([&] { return f.live.server().autoRounds().busy; }));
  const std::size_t asked = f.stubs[0]->calls().size();
  EXPECT_EQ(asked, 1u);
  f.autoRound();
  // One more request proves that the pass really ran again; a flag left set would have kept the
  // count at one.
  EXPECT_EQ(f.stubs[0]->calls().size(), asked + 1);

  // Switched off, nothing is asked.
  f.live.onStrand([&] { f.live.server().settings().autoRounds = false; });
  f.autoRound();
  EXPECT_EQ(f.stubs[0]->calls().size(), asked + 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
