/*
 * Checks what a server shows at start: the port it binds, the routing of plain and upgrade
 * requests, the leaders and players found when it is opened again, and the warning about an
 * unusable administration token. The port test builds DravikServer itself, so that it can look
 * between construction and start(); the others go through the fixture's open(). Router cases are
 * passed straight to handle(), so no socket is involved there.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <boost/system/system_error.hpp>

#include "server_fixture.h"
#include "session.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

TEST(ServerStart, PortZeroBindsAFreePortAndATakenPortFailsTheStart) {
  ServerFixture f;
  f.server = std::make_unique<DravikServer>(f.config, fixtureServerAtlas(), fixtureServerEvents(),
                                            f.clock.clock(), false);
  EXPECT_EQ(f.server->port(), 0);  // before binding: the configured port
  f.server->start();
  const int port = f.server->port();
  EXPECT_GT(port, 0);
  EXPECT_TRUE(f.logged("round 1 day 0, 0 players, listening on 127.0.0.1:" + std::to_string(port)));
  EXPECT_EQ(httpRequest(port, "GET", "/health").status, 200);

  ServerFixture other;
  // The first server must still be running here: its hold on this port is what makes the second
  // start fail.
  other.config.port = port;
  DravikServer second(other.config, fixtureServerAtlas(), fixtureServerEvents(), other.clock.clock(), false);
  EXPECT_THROW(second.start(), boost::system::system_error);
  // Every file was read before the bind: the folder holds its first round.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(other.config.dataDir) / "round.json.gz"));

  f.server->stop();
  // Status 0 is what httpRequest gives when no HTTP reply arrives, so the stopped server no longer
  // answers.
  EXPECT_EQ(httpRequest(port, "GET", "/health", {}, std::chrono::milliseconds(500)).status, 0);
}

TEST(ServerStart, RouterAnswersHealthUpgradesAndUnknownPathsWithTheCommonHeaders) {
  ServerFixture f;
  DravikServer& server = f.open();
  struct Case {
    const char* method;
    const char* path;
    bool upgrade;
    int status;
    const char* body;
  };
  // For upgrade rows the status and body are fillers, because the loop compares them only when
  // upgrade is false. HEAD on /health gets 404, so that route depends on the method as well as the
  // path.
  const std::vector<Case> cases = {
      {"GET", "/health", false, 200, R"({"ok":true,"round":1,"day":0,"saving":"ok"})"},
      {"HEAD", "/health", false, 404, R"({"error":"not found"})"},
      {"GET", "/ws", true, 200, ""},
      {"GET", "/ws", false, 404, R"({"error":"not found"})"},
      {"POST", "/ws", true, 200, ""},
      {"OPTIONS", "/anything", false, 404, R"({"error":"not found"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    HttpRequest request;
    request.method = c.method;
    request.path = c.path;
    request.webSocketUpgrade = c.upgrade;
    const HttpReply reply = server.handle(request);
    EXPECT_EQ(reply.upgrade, c.upgrade);
    EXPECT_EQ(reply.header("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(reply.header("Cache-Control"), "no-store");
    if (!c.upgrade) {
      EXPECT_EQ(reply.status, c.status);
      EXPECT_EQ(reply.body, c.body);
      EXPECT_EQ(reply.header("Content-Type"), "application/json; charset=utf-8");
    }
  }
}

TEST(ServerStart, LeadersAreNamedAndTheirCountriesArePlayersAtStart) {
  ServerFixture f;
  DravikServer& server = f.open();
  PlayerRecord& a = f.leader(1, "dev-leader", "  سلمى ");
  server.players().create("dev-nobody", "بلا دولة", f.clock.now());
  // Waits until both records are saved, because the reopened server has to find them.
  server.players().save().wait();
  DravikServer& again = f.reopen();
  EXPECT_EQ(again.round().state().countries[1].leader, "سلمى");
  // dev-nobody has a record but no country, so only country 1 is listed.
  EXPECT_EQ(again.round().state().players, std::vector<int>{1});
  (void)a;
}

TEST(ServerStart, AServerWithoutAUsableAdministrationTokenSaysSoOnce) {
  const std::string said = "no administration token (DRAVIK_ADMIN_TOKEN of at least 16 characters";
  struct Case {
    const char* what;
    std::string token;
    bool friends;
    bool warned;
  };
  // "short-token" has 11 characters and falls under the limit of 16; the accepted one has 23.
  const Case cases[] = {
      {"none", "", false, true},
      {"too short", "short-token", false, true},
      {"long enough", "a-token-of-twenty-chars", false, false},
      {"a friends match has no administration", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ServerFixture f;
    f.config.adminToken = c.token;
    f.config.friends = c.friends;
    f.open();
    EXPECT_EQ(f.logged(said), c.warned);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
