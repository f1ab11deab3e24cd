// The router's helpers and access checks, in-process: addresses, bodies and
// their typed fields, site paths, stored secrets, the owner and
// administration checks and the route table's access classes.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <fstream>
#include <future>

#include "model/json_util.h"
#include "net/body_fields.h"
#include "net/site_files.h"
#include "security/credentials.h"
#include "security/secret_hash.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// Both are longer than the 16 characters a secret needs to be stored usable: 22 here and 20 for
// the owner key. Shortening either below that would make the tests that expect a match fail.
const std::string kToken = "admin-token-0123456789";
const std::string kOwnerKey = "owner-key-abcdefghij";

// The peer defaults to loopback, the address the tests name as their trusted proxy, so a forwarded
// header added later decides the client's address. An empty authorization adds no header at all,
// which differs from sending an empty one.
HttpRequest requestTo(std::string method, std::string path, std::string authorization = {},
                      std::string peer = "127.0.0.1") {
  HttpRequest r;
  r.method = std::move(method);
  r.path = std::move(path);
  r.peer = std::move(peer);
  if (!authorization.empty()) r.headers.emplace_back("Authorization", std::move(authorization));
  return r;
}

TEST(FrontHelpers, ClientAddressBelievesOnlyWhatANamedProxySaw) {
  // One call of clientIp: the socket's peer, the proxies it may believe, whether Cloudflare stands
  // in front, the headers in order of arrival, and the address expected.
  struct Case {
    const char* peer;
    std::vector<std::string> proxies;
    bool cloudflare;
    std::vector<std::pair<std::string, std::string>> headers;
    const char* address;
  };
  const std::vector<std::string> local = {"127.0.0.1"};
  const std::vector<Case> cases = {
      // No proxy named: the headers are anyone's.
      {"127.0.0.1",
       {},
       false,
       {{"X-Forwarded-For", "203.0.113.7"}, {"CF-Connecting-IP", "198.51.100.2"}},
       "127.0.0.1"},
      {"::1", {}, true, {{"x-forwarded-for", "203.0.113.8"}}, "::1"},
      {"198.51.100.9", local, false, {{"x-forwarded-for", "203.0.113.7"}}, "198.51.100.9"},
      // The proxy appends the peer it saw: what the client wrote before it counts for nothing.
      {"127.0.0.1", local, false, {{"X-Forwarded-For", " 10.0.0.1 , 203.0.113.7 "}}, "203.0.113.7"},
      {"127.0.0.1",
       local,
       false,
       {{"X-Forwarded-For", "10.0.0.1"}, {"x-forwarded-for", "10.0.0.2, 203.0.113.6"}},
       "203.0.113.6"},
      {"::ffff:127.0.0.1", local, false, {{"X-Forwarded-For", "203.0.113.7"}}, "203.0.113.7"},
      {"127.0.0.1", local, false, {{"CF-Connecting-IP", "198.51.100.2"}}, "127.0.0.1"},
      {"127.0.0.1", local, false, {{"X-Forwarded-For", "203.0.113.7, not-an-address"}}, "127.0.0.1"},
      {"127.0.0.1", local, false, {{"X-Forwarded-For", "203.0.113.7,"}}, "127.0.0.1"},
      {"127.0.0.1", local, false, {}, "127.0.0.1"},
      // Behind Cloudflare its header names the client; without it the proxy's own peer does.
      {"127.0.0.1",
       local,
       true,
       {{"x-forwarded-for", "10.0.0.1, 172.64.0.1"}, {"CF-Connecting-IP", " 198.51.100.2 "}},
       "198.51.100.2"},
      {"127.0.0.1", local, true, {{"x-forwarded-for", "10.0.0.1, 203.0.113.7"}}, "203.0.113.7"},
      {"127.0.0.1", local, true, {{"CF-Connecting-IP", "2001:DB8::1"}}, "2001:db8::1"},
      {"", local, false, {{"X-Forwarded-For", "203.0.113.7"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.peer) + " -> " + c.address);
    HttpRequest r;
    r.peer = c.peer;
    r.headers = c.headers;
    // The check is static and takes the proxies and the flag as arguments, so no server has to be
    // opened for it.
    EXPECT_EQ(DravikServer::clientIp(r, c.proxies, c.cloudflare), c.address);
  }
}

// Splits bad input in two: valid JSON of another kind becomes an empty map, while text that is no
// JSON, is too long or has broken UTF-8 throws.
TEST(FrontHelpers, BodiesReadAsMapsAndFieldsKeepTheirDeclaredType) {
  EXPECT_EQ(readBodyMap(R"({"a":1})").at("a"), 1);
  // Any JSON value that is no object reads as {}.
  for (const char* other : {"[1,2]", "7", "\"x\"", "null"}) EXPECT_TRUE(readBodyMap(other).empty()) << other;
  // The wrapping {"k":"..."} takes 8 characters, 6 before the value and 2 after, so a value of
  // kBodyLimit - 8 lands exactly on the limit. The limit itself is allowed.
  const std::string atLimit = "{\"k\":\"" + std::string(kBodyLimit - 8, 'x') + "\"}";
  ASSERT_EQ(atLimit.size(), kBodyLimit);
  EXPECT_NO_THROW(readBodyMap(atLimit));
  // One more character than above: kBodyLimit - 7 + 8 is the limit plus one, the smallest body
  // that must be refused.
  const std::string overLimit = "{\"k\":\"" + std::string(kBodyLimit - 7, 'x') + "\"}";
  for (const std::string& bad : {overLimit, std::string(), std::string("{"), std::string("{\"a\":\"\xff\"}")})
    EXPECT_THROW(readBodyMap(bad), std::runtime_error) << bad.substr(0, 20);

  // Fractions are cut toward zero, so 2.9 reads as 2 and -2.9 as -2, where rounding down would
  // give -3. Null counts as absent and yields the default.
  const json::object body = readBodyMap(R"({"t":"x","n":2.9,"m":-2.9,"b":true,"z":null})");
  EXPECT_EQ(bodyText(body, "t"), "x");
  EXPECT_EQ(bodyText(body, "z", "d"), "d");
  EXPECT_EQ(bodyText(body, "absent", "d"), "d");
  EXPECT_EQ(bodyInt(body, "n"), 2);
  EXPECT_EQ(bodyInt(body, "m"), -2);
  EXPECT_TRUE(bodyBool(body, "b"));
  // A value of the wrong type throws instead of giving the default, so a caller's mistake is not
  // taken for a field left out. The number 2.9 is neither text nor a boolean.
  EXPECT_THROW(bodyText(body, "n"), std::runtime_error);
  EXPECT_THROW(bodyInt(body, "t"), std::runtime_error);
  EXPECT_THROW(bodyBool(body, "n"), std::runtime_error);
}

TEST(FrontHelpers, SitePathsStayInsideTheSiteFolder) {
  TempFolder folder;
  const auto site = folder.path() / "site";
  std::filesystem::create_directories(site / "img");
  for (const char* name : {"index.html", "rules.html", "404.html", "img/logo.png", "app.JS"})
    std::ofstream(site / name) << name;
  // The file really exists one level above the site, so the "../" cases below fail because the
  // path is refused and not because nothing is there.
  std::ofstream(folder.path() / "secret.txt") << "secret";
  // The two links tell the rule apart: one leads out of the site folder and must be refused, the
  // other stays inside and is served.
  std::filesystem::create_symlink(folder.path() / "secret.txt", site / "leak.txt");
  std::filesystem::create_symlink(site / "rules.html", site / "alias.html");

  // For an empty file the status is not compared, so those rows carry 0.
  struct Case {
    const char* path;
    const char* file;  // empty: the caller's JSON 404
    int status;
  };
  // A path without an extension is tried as a page: /rules finds rules.html, and /ws, which has
  // none, gets the 404 page. A missing .html gets that page too, while a missing .png finds
  // nothing. Escapes are decoded before the path is judged: %2F works as a slash, and %2e%2e is
  // refused like a plain "..". A backslash, a zero byte or a broken escape is refused in either
  // spelling shown.
  const std::vector<Case> cases = {
      {"/", "index.html", 200},
      {"/rules", "rules.html", 200},
      {"/img/logo.png", "img/logo.png", 200},
      {"/img%2Flogo.png", "img/logo.png", 200},
      {"/alias.html", "rules.html", 200},
      {"/ws", "404.html", 404},
      {"/missing.html", "404.html", 404},
      {"/missing.png", "", 0},
      {"/../secret.txt", "", 0},
      {"/%2e%2e/secret.txt", "", 0},
      {"/img/%2E%2E/%2E%2E/secret.txt", "", 0},
      {"/img\\logo.png", "", 0},
      {"/img%5clogo.png", "", 0},
      {"/index.html%00.png", "", 0},
      {"/bad%zz", "", 0},
      {"/leak.txt", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto found = siteFileFor(site, c.path);
    if (!*c.file) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    // Both sides are resolved because /alias.html is a link: either name must end at rules.html.
    // The temporary folder's own path may hold links as well.
    EXPECT_EQ(std::filesystem::canonical(found->file), std::filesystem::canonical(site / c.file));
    EXPECT_EQ(found->status, c.status);
  }
  // Without a site folder there is no 404 page to fall back on, so even "/" finds nothing.
  EXPECT_FALSE(siteFileFor(folder.path() / "none", "/"));

  struct Type {
    const char* file;
    const char* type;
    const char* cache;
  };
  // The extension is matched without regard to case, as a.PNG and app.JS show. Pages are cached
  // for 60 seconds and the other files for 3600; an unknown extension is sent as plain bytes.
  for (const Type& t : {Type{"a.html", "text/html; charset=utf-8", "public, max-age=60"},
                        Type{"a.PNG", "image/png", "public, max-age=3600"},
                        Type{"app.JS", "application/javascript; charset=utf-8", "public, max-age=3600"},
                        Type{"a.svg", "image/svg+xml", "public, max-age=3600"},
                        Type{"a.bin", "application/octet-stream", "public, max-age=3600"}}) {
    EXPECT_EQ(siteContentType(t.file), t.type) << t.file;
    EXPECT_EQ(siteCacheControl(t.file), t.cache) << t.file;
  }
}

TEST(FrontSecrets, StoredFormsMatchOnlyTheirSecret) {
  // The salt makes two hashes of one token differ, so a stored form can be checked with
  // matchesSecret and not by hashing again and comparing.
  const std::string stored = hashSecret(kToken);
  EXPECT_TRUE(isSecretHash(stored));
  EXPECT_EQ(stored.find(kToken), std::string::npos);
  EXPECT_NE(stored, hashSecret(kToken)) << "each hash has its own salt";
  EXPECT_TRUE(matchesSecret(kToken, stored));
  // A text already in stored form passes through unchanged; hashing it once more would lock out
  // the real secret.
  EXPECT_EQ(storedSecret(stored), stored);
  // A longer, a shorter and an empty secret, then one of the right length that differs in its last
  // character alone.
  for (const std::string& wrong :
       {kToken + "x", kToken.substr(1), std::string(), std::string("admin-token-012345678X")})
    EXPECT_FALSE(matchesSecret(wrong, stored)) << wrong;
  // A secret under 16 characters is stored unusable.
  EXPECT_EQ(hashSecret("fifteen-chars!!"), "");
  EXPECT_FALSE(matchesSecret("fifteen-chars!!", storedSecret("fifteen-chars!!")));
  // Damaged stored forms must answer false without throwing. The last one has no scrypt prefix and
  // must not be compared as clear text either.
  for (const char* broken : {"scrypt$", "scrypt$abc", "scrypt$!!$??", "plain-text-secret-value"})
    EXPECT_FALSE(matchesSecret(kToken, broken)) << broken;
  EXPECT_TRUE(sameText("abc", "abc"));
  EXPECT_FALSE(sameText("abc", "abd"));
  EXPECT_FALSE(sameText("abc", "abcd"));
}

// Follows clear secrets from the config and adminchat.json through open(), which replaces them
// with their stored forms in memory and on disk. Both sources must be filled before open() is
// called.
TEST(FrontSecrets, ClearSecretsAreHashedAtStartAndNeverKept) {
  ServerFixture f;
  f.config.adminToken = kToken;
  f.writeData(
      "adminchat.json",
      json::serialize(json::object{
          {"key", kOwnerKey},
          {"admins", json::array{json::object{{"name", "سامي"}, {"key", "admin-code-0123456789"}}}}}));
  DravikServer& server = f.open();
  EXPECT_EQ(server.config().adminToken, "");
  EXPECT_TRUE(matchesSecret(kToken, server.keys().tokenHash()));
  EXPECT_TRUE(matchesSecret(kOwnerKey, server.keys().adminChatKey));
  // The file holds the stored forms alone from now on.
  const std::string file = f.readData("adminchat.json");
  EXPECT_EQ(file.find(kOwnerKey), std::string::npos);
  EXPECT_EQ(file.find("admin-code-0123456789"), std::string::npos);
  // A missing clear code alone could mean that the entry was lost; this shows that the same
  // admin's key is still there and still matches.
  EXPECT_TRUE(matchesSecret("admin-code-0123456789",
                            std::string(parseJson(file).at("admins").at(0).at("key").as_string())));
  for (const auto& line : server.log().lines()) {
    EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    EXPECT_EQ(line.find(kOwnerKey), std::string::npos) << line;
  }
  // A token given in stored form is used as it is.
  ServerFixture g;
  // Since each hash has its own salt, equal hashes prove that the given form was kept and not
  // hashed again. The first server must still be open here, as its hash is read twice.
  g.config.adminToken = server.keys().tokenHash();
  EXPECT_EQ(g.open().keys().tokenHash(), server.keys().tokenHash());
}

struct Checked {
  bool owner;
  bool admin;
};

// The checks answer on a hashing worker when the network is not running: wait for them.
bool answered(const std::function<void(std::function<void(bool)>)>& ask) {
  // std::function needs a callable that can be copied and a promise can only be moved, so the
  // callback holds it through a shared pointer. That also keeps it alive until a worker answers.
  // The callback must come exactly once: a second set_value throws, and a missing answer leaves
  // get() waiting while the callback is held.
  auto answer = std::make_shared<std::promise<bool>>();
  auto future = answer->get_future();
  ask([answer](bool ok) { answer->set_value(ok); });
  return future.get();
}

// Asks both checks about the same request, one after the other, each waited for before the next
// begins.
Checked check(DravikServer& server, const HttpRequest& r) {
  // Folds the outcome into a yes or no: anything but Matched counts as refused, whatever the
  // reason.
  auto matched = [](std::function<void(bool)> done) {
    return [done = std::move(done)](KeyCheck outcome) { done(outcome == KeyCheck::Matched); };
  };
  return Checked{answered([&](auto done) { server.keys().ownerApp(r, matched(done)); }),
                 answered([&](auto done) { server.keys().admin(r, matched(done)); })};
}

TEST(FrontAccess, OwnerKeyPassesOnlyOwnerPathsAndTheTokenPassesAll) {
  ServerFixture f;
  f.config.adminToken = kToken;
  DravikServer& server = f.open();
  // Takes the key in clear despite its name; the cases below then match it with the clear key.
  server.keys().setOwnerKeyHash(kOwnerKey);
  struct Case {
    const char* path;
    std::string authorization;
    bool owner;
    bool admin;
  };
  // The two columns are not symmetrical. The owner key passes both checks on an owner path and
  // neither on /admin/players. The token passes the administration check on both paths, but never
  // the owner's. The scheme word is case-sensitive and followed by exactly one space, so "bearer"
  // or a second space refuses the right token.
  const std::vector<Case> cases = {
      {"/admin/owner-log", "Owner " + kOwnerKey, true, true},
      {"/admin/owner-summary", "Owner " + kOwnerKey, true, true},
      {"/admin/players", "Owner " + kOwnerKey, false, false},
      {"/admin/owner-log", "owner " + kOwnerKey, false, false},
      {"/admin/owner-log", "Owner " + kOwnerKey + "x", false, false},
      {"/admin/owner-log", "Bearer " + kToken, false, true},
      {"/admin/players", "Bearer " + kToken, false, true},
      {"/admin/players", "Bearer  " + kToken, false, false},
      {"/admin/players", "bearer " + kToken, false, false},
      {"/admin/players", "Bearer " + kOwnerKey, false, false},
      {"/admin/players", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.authorization);
    const Checked got = check(server, requestTo("GET", c.path, c.authorization));
    EXPECT_EQ(got.owner, c.owner);
    EXPECT_EQ(got.admin, c.admin);
  }
}

// Both secrets have 15 characters, one below the minimum. The stored form is then empty, and an
// empty form must match nothing: presenting the very secret that was configured still fails.
TEST(FrontAccess, ShortSecretsRefuseEveryCallThatNeedsThem) {
  ServerFixture f;
  f.config.adminToken = "fifteen-chars!!";
  DravikServer& server = f.open();
  server.keys().setOwnerKeyHash("owner-key-15chr");
  EXPECT_EQ(server.keys().adminChatKey, "");
  for (const std::string& authorization :
       {std::string("Owner owner-key-15chr"), std::string("Bearer fifteen-chars!!")}) {
    const Checked got = check(server, requestTo("GET", "/admin/owner-log", authorization));
    EXPECT_FALSE(got.owner) << authorization;
    EXPECT_FALSE(got.admin) << authorization;
  }
}

TEST(FrontAccess, TenFailedCredentialsFromOneAddressAreRefusedForAQuarterHour) {
  ServerFixture f;
  f.config.adminToken = kToken;
  f.config.trustedProxies = {"127.0.0.1"};
  DravikServer& server = f.open();
  // The node "x" does not exist, so the status tells how far a call came: 403 for a failed
  // credential, 429 for a blocked address, 404 once the token was accepted.
  auto tryWith = [&](const std::string& token, const std::string& from) {
    HttpRequest r = requestTo("GET", "/admin/node/x/overview", "Bearer " + token, "127.0.0.1");
    r.headers.emplace_back("x-forwarded-for", from);
    return server.handle(r);
  };
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tryWith("wrong-token-0123456789", "203.0.113.1").status, 403);
  // The eleventh call carries the right token and is still refused: the block is decided before
  // the credential can help.
  const HttpReply blocked = tryWith(kToken, "203.0.113.1");
  EXPECT_EQ(blocked.status, 429);
  EXPECT_EQ(parseJson(blocked.body).at("error"), "محاولات كثيرة، حاول بعد ربع ساعة");
  // Another address goes on; the right token passes the check and meets the unknown node.
  EXPECT_EQ(tryWith(kToken, "203.0.113.2").status, 404);
  // The fixture's clock is moved, so nothing sleeps. Exactly 15 minutes are enough to lift the
  // block.
  f.clock.advance(std::chrono::minutes(15));
  EXPECT_EQ(tryWith(kToken, "203.0.113.1").status, 404);
}

// The access class of every route, as the owner's app, the page and the players rely on.
Access expectedAccess(const std::string& method, const std::string& path) {
  // Written out by hand, apart from the server's route table, so a route whose class changes there
  // fails the test until it is changed here too.
  static const std::set<std::string> publicRoutes = {"GET /health",
                                                     "GET /api/round",
                                                     "GET /api/history",
                                                     "GET /api/hall",
                                                     "GET /api/status",
                                                     "GET /api/servers",
                                                     "GET /api/announce",
                                                     "GET /api/version",
                                                     "GET /download/dravik.apk",
                                                     "GET /download/dravik-pc.exe",
                                                     "POST /api/registry/where"};
  static const std::set<std::string> playerRoutes = {
      "POST /api/join",   "POST /api/register", "POST /api/admin-chat",    "POST /api/admin-chat/send",
      "POST /api/assist", "POST /api/team",     "POST /api/team/act",      "POST /api/push",
      "POST /api/alerts", "POST /api/me",       "POST /api/store/me",      "POST /api/missions",
      "GET /api/store",   "POST /api/recover",  "POST /api/signout-others"};
  static const std::set<std::string> pages = {"GET /admin", "GET /admin/store"};
  const std::string key = method + " " + path;
  if (publicRoutes.contains(key)) return Access::Public;
  if (playerRoutes.contains(key)) return Access::Player;
  if (pages.contains(key)) return Access::Page;
  // Owner paths come from AdminKeys itself and not from a list here. What is left counts as Admin,
  // so a new open route must be added to a set above.
  if (AdminKeys::isOwnerPath(path)) return Access::OwnerPath;
  return Access::Admin;
}

// Walks the real route table with four credentials per route and compares both the declared class
// and the answers that handle() gives.
TEST(FrontAccess, EveryRouteAnswersEachCredentialAsItsClassSays) {
  ServerFixture f;
  f.config.adminToken = kToken;
  f.config.trustedProxies = {"127.0.0.1"};
  DravikServer& server = f.open();
  server.keys().setOwnerKeyHash(kOwnerKey);
  // An empty table would let the loops below pass without checking anything.
  ASSERT_FALSE(server.routes().all().empty());
  // The order matters for open routes: the first entry, without a credential, gives the answer
  // that the other three are compared with.
  const std::vector<std::pair<const char*, std::string>> credentials = {
      {"none", ""},
      {"wrong", "Bearer wrong-token-0123456789"},
      {"owner", "Owner " + kOwnerKey},
      {"admin", "Bearer " + kToken}};
  // Counts across all routes and is not reset for each one, so an address returns only after 250
  // calls.
  int serial = 0;
  for (const Route& route : server.routes().all()) {
    SCOPED_TRACE(route.method + " " + route.path);
    EXPECT_EQ(accessName(route.access), accessName(expectedAccess(route.method, route.path)));
    const bool open =
        route.access == Access::Public || route.access == Access::Player || route.access == Access::Page;
    std::optional<HttpReply> plain;
    for (const auto& [who, authorization] : credentials) {
      SCOPED_TRACE(who);
      HttpRequest r = requestTo(route.method, route.path, authorization);
      // A distinct address for each call keeps the failure guard out of the walk.
      r.headers.emplace_back("x-forwarded-for", "198.51.100." + std::to_string(++serial % 250));
      // An empty object is the smallest body that reads as a map, so the calls can be the same for
      // each route.
      r.body = "{}";
      const HttpReply reply = server.handle(r);
      if (open) {
        // Whatever credential comes along, an open route answers as without one.
        if (!plain) plain = reply;
        // Status and body must both be equal, so an open route's answer to this request may not
        // change from one call to the next.
        EXPECT_EQ(reply.status, plain->status);
        EXPECT_EQ(reply.body, plain->body);
        continue;
      }
      // The names are char pointers; the string_view makes == compare their text and not their
      // addresses.
      const bool passes = std::string_view(who) == "admin" ||
                          (std::string_view(who) == "owner" && route.access == Access::OwnerPath);
      if (passes) {
        // An accepted call may still fail for its own reasons, such as the empty body or an
        // unknown node, so the one answer ruled out is the refusal.
        EXPECT_NE(reply.body, R"({"error":"forbidden"})");
      } else {
        EXPECT_EQ(reply.status, 403);
        EXPECT_EQ(reply.body, R"({"error":"forbidden"})");
      }
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
