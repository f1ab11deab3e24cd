// The HTTP front of the real program on a loopback port: the site, the
// body limits, downloads and the guard on failed credentials.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "security/secret_hash.h"
#include "test_server.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const std::string kFixtureAssets = DRAVIK_FIXTURES_DIR;

// The fixture world's assets with a small site beside them.
struct SiteAssets {
  TempFolder folder;
  std::filesystem::path assets = folder.path() / "assets";
  std::filesystem::path data = folder.path() / "data";

  SiteAssets() {
    std::filesystem::create_directories(assets / "site" / "img");
    std::filesystem::create_directory_symlink(kFixtureAssets + "/geo", assets / "geo");
    std::filesystem::create_directory_symlink(kFixtureAssets + "/data", assets / "data");
    std::ofstream(assets / "site" / "index.html") << "<p>home</p>";
    std::ofstream(assets / "site" / "404.html") << "<p>missing</p>";
    std::ofstream(assets / "site" / "img" / "logo.png", std::ios::binary) << std::string("\x89PNG\r\n", 6);
    std::ofstream(folder.path() / "outside.txt") << "outside";
    std::filesystem::create_symlink(folder.path() / "outside.txt", assets / "site" / "out.txt");
  }
};

TEST(HttpFront, SiteFilesAreServedAndEverythingElseIsTheJsonNotFound) {
  SiteAssets a;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  const int port = server.port();

  const HttpAnswer home = httpRequest(port, "GET", "/");
  EXPECT_EQ(home.status, 200);
  EXPECT_EQ(home.body, "<p>home</p>");
  EXPECT_EQ(home.header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(home.header("Cache-Control"), "public, max-age=60");
  EXPECT_EQ(home.header("Access-Control-Allow-Origin"), "*");

  const HttpAnswer logo = httpRequest(port, "GET", "/img/logo.png");
  EXPECT_EQ(logo.status, 200);
  EXPECT_EQ(logo.body.size(), 6u);
  EXPECT_EQ(logo.header("Content-Type"), "image/png");
  EXPECT_EQ(logo.header("Cache-Control"), "public, max-age=3600");

  // A HEAD gets the length and no body.
  const std::string head =
      rawExchange(port, "HEAD /img/logo.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 5s);
  EXPECT_NE(head.find("200 OK"), std::string::npos) << head;
  EXPECT_NE(head.find("Content-Length: 6"), std::string::npos) << head;
  EXPECT_EQ(head.substr(head.find("\r\n\r\n") + 4), "");

  const HttpAnswer ws = httpRequest(port, "GET", "/ws");
  EXPECT_EQ(ws.status, 404);
  EXPECT_EQ(ws.body, "<p>missing</p>");

  for (const char* path : {"/../outside.txt", "/%2e%2e/outside.txt", "/img%5c..%5clogo.png", "/img\\logo.png",
                           "/index.html%00.png", "/out.txt", "/nothing.png"}) {
    SCOPED_TRACE(path);
    const HttpAnswer refused = httpRequest(port, "GET", path);
    EXPECT_EQ(refused.status, 404);
    EXPECT_EQ(refused.body, R"({"error":"not found"})");
  }
  const HttpAnswer options = httpRequest(port, "OPTIONS", "/");
  EXPECT_EQ(options.status, 404);
  EXPECT_EQ(options.body, R"({"error":"not found"})");
  EXPECT_EQ(options.header("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(server.terminate(), 0);
}

TEST(HttpFront, BodiesAreReadUpToTheirLimitAndTypedFieldsAreChecked) {
  SiteAssets a;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  const int port = server.port();
  auto bodyOf = [](std::size_t size) { return "{\"k\":\"" + std::string(size - 8, 'x') + "\"}"; };

  // The registry question reads its body before it refuses a server that is no main server.
  EXPECT_EQ(httpRequest(port, "POST", "/api/registry/where", bodyOf(16384)).status, 403);
  const HttpAnswer large = httpRequest(port, "POST", "/api/registry/where", bodyOf(16385));
  EXPECT_EQ(large.status, 400);
  EXPECT_EQ(large.body, R"({"error":"bad request"})");
  EXPECT_TRUE(server.waitForLine("request error: too large", 5s));
  // A declared length over the limit is answered at once, without waiting for its bytes.
  const auto asked = std::chrono::steady_clock::now();
  const std::string early = rawExchange(
      port, "POST /api/registry/where HTTP/1.1\r\nHost: x\r\nContent-Length: 16385\r\n\r\n{", 10s);
  EXPECT_NE(early.find("400 Bad Request"), std::string::npos) << early;
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 8s);

  EXPECT_EQ(httpRequest(port, "POST", "/api/registry/where", "[1,2]").status, 403) << "a list reads as {}";
  const HttpAnswer typed = httpRequest(port, "POST", "/api/registry/where", R"({"key":5})");
  EXPECT_EQ(typed.status, 400);
  EXPECT_EQ(typed.body, R"({"error":"bad request"})");
  EXPECT_TRUE(server.waitForLine("request error: field \"key\" is not a text", 5s));
  EXPECT_EQ(httpRequest(port, "POST", "/api/registry/where", "{\"key\":\"\xff\"}").status, 400);

  // Headers over 8 KiB are refused.
  const HttpAnswer headers = httpRequest(port, "GET", "/health", "", {{"X-Long", std::string(9000, 'a')}});
  EXPECT_EQ(headers.status, 400);
  EXPECT_EQ(server.terminate(), 0);
}

TEST(HttpFront, DownloadsAreStreamedWithTheirNames) {
  SiteAssets a;
  std::filesystem::create_directories(a.data / "download");
  std::string installer(3 << 20, '\0');
  for (std::size_t i = 0; i < installer.size(); ++i) installer[i] = static_cast<char>(i * 7);
  std::ofstream(a.data / "download" / "dravik-pc.exe", std::ios::binary) << installer;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  const HttpAnswer pc = httpRequest(server.port(), "GET", "/download/dravik-pc.exe");
  EXPECT_EQ(pc.status, 200);
  EXPECT_TRUE(pc.body == installer);
  EXPECT_EQ(pc.header("Content-Disposition"), "attachment; filename=\"Dravik-Setup.exe\"");
  EXPECT_EQ(pc.header("Content-Length"), std::to_string(installer.size()));
  EXPECT_EQ(httpRequest(server.port(), "GET", "/download/dravik.apk").status, 404);
  EXPECT_EQ(server.terminate(), 0);
}

using Headers = std::vector<std::pair<std::string, std::string>>;

// Ten wrong tokens from one client lock it out, whatever headers it adds; a
// proxy the owner names tells its own peer's address.
TEST(HttpFront, FailedCredentialsAreCountedPerAddressTheNamedProxySaw) {
  struct Then {
    Headers headers;
    int status;
  };
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::function<Headers(int)> wrong;  // the headers of the i-th wrong token
    std::vector<Then> then;             // the right token afterwards
  };
  auto fresh = [](int i) { return "198.51.100." + std::to_string(i + 1); };
  const std::vector<Case> cases = {
      {"no proxy named: the headers are the client's own",
       {},
       [&](int i) {
         return Headers{{"X-Forwarded-For", fresh(i)}, {"CF-Connecting-IP", fresh(i + 50)}};
       },
       {{{{"X-Forwarded-For", "203.0.113.9"}}, 429},
        {{{"CF-Connecting-IP", "203.0.113.9"}}, 429},
        {{}, 429}}},
      {"a named proxy: the right-most forwarded element is the client",
       {"--trusted-proxy", "127.0.0.1"},
       [&](int i) {
         return Headers{{"X-Forwarded-For", fresh(i) + ", 203.0.113.5"}, {"CF-Connecting-IP", fresh(i)}};
       },
       {{{{"X-Forwarded-For", "203.0.113.5"}}, 429},
        {{{"X-Forwarded-For", "203.0.113.6"}, {"CF-Connecting-IP", "203.0.113.5"}}, 404},
        {{{"X-Forwarded-For", "203.0.113.5, 203.0.113.6"}}, 404},
        {{}, 404}}},
      {"a named proxy behind Cloudflare: its header is the client",
       {"--trusted-proxy=127.0.0.1", "--trusted-proxy-cloudflare"},
       [&](int i) {
         return Headers{{"X-Forwarded-For", fresh(i)}, {"CF-Connecting-IP", "203.0.113.5"}};
       },
       {{{{"CF-Connecting-IP", "203.0.113.5"}}, 429},
        {{{"CF-Connecting-IP", "203.0.113.7"}, {"X-Forwarded-For", "203.0.113.5"}}, 404},
        {{{"X-Forwarded-For", "203.0.113.5"}}, 429}}},
      {"a named proxy: IPv6 clients count by their /64",
       {"--trusted-proxy", "127.0.0.1"},
       [&](int i) {
         return Headers{{"X-Forwarded-For", "2001:db8:1:2::" + std::to_string(i + 1)}};
       },
       {{{{"X-Forwarded-For", "2001:db8:1:2:ffff::9"}}, 429},
        {{{"X-Forwarded-For", "2001:db8:1:3::1"}}, 404}}},
      {"another proxy named: this peer's headers are its own",
       {"--trusted-proxy", "10.9.9.9"},
       [&](int i) {
         return Headers{{"X-Forwarded-For", fresh(i)}};
       },
       {{{{"X-Forwarded-For", "203.0.113.9"}}, 429}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SiteAssets a;
    std::ofstream(a.folder.path() / "env") << "DRAVIK_ADMIN_TOKEN=admin-token-0123456789\n";
    auto args = serverArgs(a.data, a.assets.string());
    args.insert(args.end(), {"--env-file", (a.folder.path() / "env").string()});
    args.insert(args.end(), c.options.begin(), c.options.end());
    TestServer server(a.data, args);
    ASSERT_TRUE(server.started());
    const int port = server.port();
    auto call = [&](const std::string& token, Headers headers) {
      headers.emplace_back("Authorization", "Bearer " + token);
      return httpRequest(port, "GET", "/admin/node/none/overview", "", headers).status;
    };
    for (int i = 0; i < 10; ++i) EXPECT_EQ(call("wrong-token-0123456789", c.wrong(i)), 403) << i;
    for (const Then& t : c.then) {
      SCOPED_TRACE(t.headers.empty() ? std::string("no header") : t.headers.front().second);
      EXPECT_EQ(call("admin-token-0123456789", t.headers), t.status);
    }
    for (const auto& line : server.lines())
      EXPECT_EQ(line.find("admin-token-0123456789"), std::string::npos) << line;
    EXPECT_EQ(server.terminate(), 0);
  }
}

// Calls sent at once: a failed one is counted before its hash, so one
// address gets no more than the lockout's ten hashes, and many addresses
// together find the hashing queue full and are answered at once.
TEST(HttpFront, ManyWrongCredentialsAtOnceAreRefusedBeforeTheyAreHashed) {
  SiteAssets a;
  std::ofstream(a.folder.path() / "env") << "DRAVIK_ADMIN_TOKEN=admin-token-0123456789\n";
  auto args = serverArgs(a.data, a.assets.string());
  args.insert(args.end(), {"--env-file", (a.folder.path() / "env").string(), "--trusted-proxy", "127.0.0.1"});
  std::filesystem::create_directories(a.data);
  std::ofstream(a.data / "adminchat.json") << R"({"key":"owner-key-abcdefghij","admins":[]})";
  TestServer server(a.data, args);
  ASSERT_TRUE(server.started());
  const int port = server.port();
  struct Case {
    const char* name;
    int calls;
    std::function<std::string(int)> authorization;
    std::function<std::string(int)> from;
    int most403;                        // at most this many were hashed and refused
    std::vector<std::string> refusals;  // the others: 429 with one of these errors
    int right;                          // calls that passed (404: no such node)
  };
  auto wrong = [](int i) { return "Bearer wrong-token-" + std::to_string(1000000 + i); };
  const std::string lockedOut = "محاولات كثيرة، حاول بعد ربع ساعة";
  const std::vector<Case> cases = {
      {"one address", 30, wrong, [](int) { return std::string("203.0.113.1"); }, 10, {lockedOut, "busy"}, 0},
      {"many addresses",
       60,
       wrong,
       [](int i) { return "198.51.100." + std::to_string(i + 1); },
       59,
       {"busy"},
       0},
      {"the owner's page, many calls at its first sign-in",
       12,
       [](int) { return std::string("Bearer admin-token-0123456789"); },
       [](int) { return std::string("203.0.113.2"); },
       0,
       {},
       12},
      {"one address, wrong owner keys",
       30,
       [](int i) { return "Owner wrong-owner-key-" + std::to_string(1000000 + i); },
       [](int) { return std::string("203.0.113.3"); },
       10,
       {lockedOut, "busy"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<HttpAnswer> answers(static_cast<std::size_t>(c.calls));
    std::vector<std::thread> callers;
    const std::string path = std::string_view(c.authorization(0)).starts_with("Owner")
                                 ? "/admin/owner-log"
                                 : "/admin/node/none/overview";
    for (int i = 0; i < c.calls; ++i)
      callers.emplace_back([&, i] {
        answers[static_cast<std::size_t>(i)] =
            httpRequest(port, "GET", path, "",
                        {{"Authorization", c.authorization(i)}, {"X-Forwarded-For", c.from(i)}}, 60s);
      });
    for (auto& t : callers) t.join();
    int refused = 0;
    int limited = 0;
    int passed = 0;
    for (const HttpAnswer& answer : answers) {
      if (answer.status == 403) {
        ++refused;
      } else if (answer.status == 429) {
        ++limited;
        const json::value body = json::parse(answer.body);
        EXPECT_TRUE(std::any_of(c.refusals.begin(), c.refusals.end(), [&](const std::string& r) {
          return body == json::object{{"error", r}};
        })) << answer.body;
      } else if (answer.status == 404) {
        ++passed;
      } else {
        ADD_FAILURE() << answer.status << " " << answer.body;
      }
    }
    EXPECT_LE(refused, c.most403);
    EXPECT_EQ(passed, c.right);
    if (c.right == 0) {
      EXPECT_GT(limited, 0);
    }
  }
  // The queue is free again: the right token from a fresh address passes.
  EXPECT_EQ(
      httpRequest(port, "GET", "/admin/node/none/overview", "",
                  {{"Authorization", "Bearer admin-token-0123456789"}, {"X-Forwarded-For", "203.0.113.9"}})
          .status,
      404);
  EXPECT_EQ(server.terminate(), 0);
}

// Wrong Bearers from a new address each, as many as the hashing takes and
// more: the owner key, checked against a stored form of its own, and the
// administration token, known to this process from its start, still get in
// and are never answered busy.
TEST(HttpFront, RightKeysGetInThroughAFloodOfWrongOnesFromManyAddresses) {
  SiteAssets a;
  std::ofstream(a.folder.path() / "env") << "DRAVIK_ADMIN_TOKEN=admin-token-0123456789\n";
  auto args = serverArgs(a.data, a.assets.string());
  args.insert(args.end(), {"--env-file", (a.folder.path() / "env").string(), "--trusted-proxy", "127.0.0.1"});
  std::filesystem::create_directories(a.data);
  std::ofstream(a.data / "adminchat.json") << R"({"key":"owner-key-abcdefghij","admins":[]})";
  TestServer server(a.data, args);
  ASSERT_TRUE(server.started());
  const int port = server.port();
  std::atomic<bool> stop{false};
  std::atomic<int> flooded{0};
  std::atomic<int> busy{0};
  std::vector<std::thread> flood;
  for (int t = 0; t < 24; ++t)
    flood.emplace_back([&, t] {
      for (int i = 0; i < 2000 && !stop; ++i) {
        const std::string from = "198.51." + std::to_string(t) + "." + std::to_string(i % 250 + 1);
        const HttpAnswer answer =
            httpRequest(port, "GET", "/admin/node/none/overview", "",
                        {{"Authorization", "Bearer wrong-" + std::to_string(100000000 + t * 100000 + i) +
                                               std::string(21, 'x')},
                         {"X-Forwarded-For", from}},
                        30s);
        ++flooded;
        if (answer.status == 429 && answer.body == R"({"error":"busy"})") ++busy;
      }
    });
  // Until the flood fills the hashing.
  for (int i = 0; i < 600 && busy == 0; ++i) std::this_thread::sleep_for(50ms);
  EXPECT_GT(busy.load(), 0);
  struct Call {
    const char* what;
    std::string path;
    std::string authorization;
    int status;
  };
  const std::vector<Call> calls = {
      {"the owner key", "/admin/owner-log", "Owner owner-key-abcdefghij", 200},
      {"the owner key again, matched once", "/admin/owner-log", "Owner owner-key-abcdefghij", 200},
      {"the administration token", "/admin/node/none/overview", "Bearer admin-token-0123456789", 404},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 3; ++i) {
      const HttpAnswer answer =
          httpRequest(port, "GET", c.path, "",
                      {{"Authorization", c.authorization}, {"X-Forwarded-For", "203.0.113.77"}}, 30s);
      EXPECT_EQ(answer.status, c.status) << answer.body;
    }
  }
  stop = true;
  for (auto& t : flood) t.join();
  EXPECT_EQ(server.terminate(), 0);
}

// The owner key and two administrators' codes kept hashed on disk, none
// matched since the start, so each must be hashed: wrong owner keys and
// wrong forum keys from thousands of addresses, far more than the hashing
// can take, end in no stored tail and are refused without a hash, so each
// right key's first call gets in.
TEST(HttpFront, KeysKeptHashedGetInAtTheirFirstCallThroughAFloodOfWrongOnes) {
  SiteAssets a;
  auto args = serverArgs(a.data, a.assets.string());
  args.insert(args.end(), {"--trusted-proxy", "127.0.0.1"});
  std::filesystem::create_directories(a.data);
  const std::string ownerKey = "owner-key-abcdefghij";
  const std::string codeA = "code-of-salma-KLMNPQ";
  const std::string codeB = "code-of-hadi-RSTUVW";
  auto tail = [](const std::string& key) { return key.substr(key.size() - 4); };
  std::ofstream(a.data / "adminchat.json") << json::serialize(json::object{
      {"key", hashSecret(ownerKey)},
      {"tail", tail(ownerKey)},
      {"admins",
       json::array{json::object{{"name", "سلمى"}, {"key", hashSecret(codeA)}, {"tail", tail(codeA)}},
                   json::object{{"name", "هادي"}, {"key", hashSecret(codeB)}, {"tail", tail(codeB)}}}}});
  TestServer server(a.data, args);
  ASSERT_TRUE(server.started());
  const int port = server.port();
  std::atomic<bool> stop{false};
  std::atomic<int> flooded{0};
  std::vector<std::thread> flood;
  for (int t = 0; t < 24; ++t)
    flood.emplace_back([&, t] {
      for (int i = 0; i < 3000 && !stop; ++i) {
        // Eight tries an address, under the lockout's ten.
        const std::string from = "198.51." + std::to_string(t) + "." + std::to_string(i / 8 % 250 + 1);
        const std::string wrong = "wrong-key-" + std::to_string(100000000 + t * 100000 + i);
        if (t % 2 == 0) {
          httpRequest(port, "GET", "/admin/owner-log", "",
                      {{"Authorization", "Owner " + wrong}, {"X-Forwarded-For", from}}, 30s);
        } else {
          httpRequest(port, "POST", "/api/admin-chat", json::serialize(json::object{{"key", wrong}}),
                      {{"X-Forwarded-For", from}}, 30s);
        }
        ++flooded;
      }
    });
  for (int i = 0; i < 1200 && flooded < 400; ++i) std::this_thread::sleep_for(50ms);
  ASSERT_GE(flooded.load(), 400);
  struct Call {
    const char* what;
    bool ownerHeader;  // Owner header on an owner path, else the forum's key in the body
    std::string key;
  };
  const std::vector<Call> calls = {
      {"the owner key on the owner's page", true, ownerKey},
      {"an administrator's code", false, codeA},
      {"another administrator's code", false, codeB},
      {"the owner key in the forum, matched once", false, ownerKey},
  };
  int n = 0;
  for (const Call& c : calls) {
    SCOPED_TRACE(c.what);
    const std::string from = "203.0.113." + std::to_string(++n);
    const HttpAnswer answer =
        c.ownerHeader
            ? httpRequest(port, "GET", "/admin/owner-log", "",
                          {{"Authorization", "Owner " + c.key}, {"X-Forwarded-For", from}}, 30s)
            : httpRequest(port, "POST", "/api/admin-chat", json::serialize(json::object{{"key", c.key}}),
                          {{"X-Forwarded-For", from}}, 30s);
    EXPECT_EQ(answer.status, 200) << answer.body;
  }
  // The flood was still running when the last right key got in.
  EXPECT_FALSE(stop.load());
  stop = true;
  for (auto& t : flood) t.join();
  EXPECT_EQ(server.terminate(), 0);
}

// An administration token given in its stored form is checked as that hash:
// the stored form itself is no password.
TEST(HttpFront, TheStoredFormOfTheAdministrationTokenIsNoToken) {
  SiteAssets a;
  const std::string stored = hashSecret("admin-token-0123456789");
  std::ofstream(a.folder.path() / "env") << "DRAVIK_ADMIN_TOKEN=" << stored << "\n";
  auto args = serverArgs(a.data, a.assets.string());
  args.insert(args.end(), {"--env-file", (a.folder.path() / "env").string()});
  TestServer server(a.data, args);
  ASSERT_TRUE(server.started());
  const std::vector<std::pair<std::string, int>> cases = {{stored, 403}, {"admin-token-0123456789", 404}};
  for (const auto& [token, status] : cases) {
    SCOPED_TRACE(token);
    EXPECT_EQ(httpRequest(server.port(), "GET", "/admin/node/none/overview", "",
                          {{"Authorization", "Bearer " + token}})
                  .status,
              status);
  }
  EXPECT_EQ(server.terminate(), 0);
}

// Every request the reader refuses gets the JSON 400 before the close, and
// the connection is closed after it.
TEST(HttpFront, RefusedRequestsAreAnsweredBeforeTheClose) {
  SiteAssets a;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"garbage", "\x01\x02 garbage \xff\r\n\r\n"},
      {"bare line feeds", "GET /health HTTP/1.1\nHost: x\n\n"},
      {"NUL in the target", std::string("GET /he\0alth HTTP/1.1\r\nHost: x\r\n\r\n", 35)},
      {"unknown version", "GET /health HTTP/9.9\r\nHost: x\r\n\r\n"},
      {"two lengths", "POST /api/me HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}"},
      {"negative length", "POST /api/me HTTP/1.1\r\nHost: x\r\nContent-Length: -2\r\n\r\n{}"},
      {"23-digit length",
       "POST /api/me HTTP/1.1\r\nHost: x\r\nContent-Length: 12345678901234567890123\r\n\r\n{}"},
      {"bad chunk size",
       "POST /api/me HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n"},
      {"header without a name", "GET /health HTTP/1.1\r\nHost: x\r\n: value\r\n\r\n"},
      {"space before the colon", "GET /health HTTP/1.1\r\nHost : x\r\n\r\n"},
      {"headers over the limit",
       "GET /health HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(9000, 'a') + "\r\n\r\n"},
      {"a good request after a bad one",
       "GET /health HTTP/9.9\r\n\r\nGET /health HTTP/1.1\r\nHost: x\r\n\r\n"},
      // A body whose end two readers would find in two places: the request inside is never answered.
      {"a coding not ending in chunked",
       "POST /api/me HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: xchunked\r\n\r\nGET /health HTTP/1.1\r\nHost: "
       "x\r\n\r\n"},
      {"gzip alone",
       "POST /api/me HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\nGET /health HTTP/1.1\r\nHost: "
       "x\r\n\r\n"},
      {"chunked then identity",
       "POST /api/me HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked, identity\r\n\r\n"
       "GET /health HTTP/1.1\r\nHost: x\r\n\r\n"},
      {"a coding and a length",
       "POST /api/me HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: "
       "chunked\r\n\r\n0\r\n\r\n"},
      {"no Host", "GET /health HTTP/1.1\r\n\r\n"},
      {"two Hosts", "GET /health HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const std::string answer = rawExchange(server.port(), bytes, 10s);
    EXPECT_EQ(answer.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << answer.substr(0, 200);
    const auto end = answer.find("\r\n\r\n");
    if (end == std::string::npos) continue;
    EXPECT_NE(answer.find("Content-Type: application/json; charset=utf-8"), std::string::npos);
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    EXPECT_EQ(answer.substr(end + 4), R"({"error":"bad request"})");
  }
  // The server goes on answering; HTTP/1.0 has no Host to name, and a chunked body is read.
  EXPECT_EQ(httpRequest(server.port(), "GET", "/health").status, 200);
  EXPECT_EQ(rawExchange(server.port(), "GET /health HTTP/1.0\r\n\r\n", 10s).rfind("HTTP/1.0 200 OK\r\n", 0),
            0u);
  const std::string chunked = rawExchange(server.port(),
                                          "POST /api/registry/where HTTP/1.1\r\nHost: "
                                          "x\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                                          "2\r\n{}\r\n0\r\n\r\n",
                                          10s);
  EXPECT_EQ(chunked.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u) << chunked.substr(0, 200);
  EXPECT_EQ(server.terminate(), 0);
}

// A join with a device nobody has counts against its address: after ten, the
// address is held off, even for a device that would hand over an account.
TEST(HttpFront, JoinsWithUnknownDevicesAreCountedPerAddress) {
  SiteAssets a;
  auto args = serverArgs(a.data, a.assets.string());
  args.insert(args.end(), {"--trusted-proxy", "127.0.0.1"});
  TestServer server(a.data, args);
  ASSERT_TRUE(server.started());
  int joins = 0;
  auto join = [&](const std::string& device, const std::string& from) {
    const std::string name = numberedName("لاعب", ++joins);
    const HttpAnswer answer = httpRequest(server.port(), "POST", "/api/join",
                                          json::serialize(json::object{{"device", device}, {"name", name}}),
                                          {{"X-Forwarded-For", from}});
    const json::value body = answer.body.empty() ? json::value() : json::parse(answer.body);
    const json::value* token = body.is_object() ? body.as_object().if_contains("token") : nullptr;
    return std::pair{answer.status, token ? std::string(token->as_string()) : std::string()};
  };
  const auto [seated, victim] = join("victim-device-01", "203.0.113.1");
  ASSERT_EQ(seated, 200);
  struct Step {
    const char* what;
    std::string device;
    const char* from;
    int status;
    bool victims;  // the answer holds the victim's token
  };
  std::vector<Step> steps;
  // A returning player may join as often as he likes.
  for (int i = 0; i < 12; ++i)
    steps.push_back({"the victim again", "victim-device-01", "203.0.113.1", 200, true});
  // Ten guesses go through (new accounts, or the full round's refusal)...
  for (int i = 0; i < 10; ++i)
    steps.push_back({"a guess", "guess-device-" + std::to_string(10 + i), "203.0.113.2", 0, false});
  // ... then the guesser is held off, also when he names a real device.
  steps.push_back({"the guesser names the victim", "victim-device-01", "203.0.113.2", 429, false});
  steps.push_back({"another guess", "guess-device-99", "203.0.113.2", 429, false});
  // Others are not.
  steps.push_back({"the victim from elsewhere", "victim-device-01", "203.0.113.3", 200, true});
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.what) + " " + s.device + " from " + s.from);
    const auto [status, token] = join(s.device, s.from);
    if (s.status != 0) {
      EXPECT_EQ(status, s.status);
    } else {
      EXPECT_TRUE(status == 200 || status == 409) << status;
    }
    EXPECT_EQ(token == victim, s.victims);
  }
  EXPECT_EQ(server.terminate(), 0);
}

// A WebSocket client that writes its frames in one burst while a thread of
// its own reads everything the server sends: the frames' answers, and the
// close with its code and reason.
struct FloodResult {
  int frames = 0;
  std::optional<int> code;
  std::string reason;
};

// A loopback socket upgraded to a link, the bytes after the answer's head in `rest`; -1 when it could not.
int upgradedSocket(int port, std::string& rest) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<unsigned short>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::string upgrade =
      "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  std::string in;
  char chunk[4096];
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
      ::send(fd, upgrade.data(), upgrade.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(upgrade.size())) {
    ::close(fd);
    return -1;
  }
  for (int i = 0; i < 100 && in.find("\r\n\r\n") == std::string::npos; ++i) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    in.append(chunk, static_cast<std::size_t>(n));
  }
  const auto headEnd = in.find("\r\n\r\n");
  if (in.rfind("HTTP/1.1 101", 0) != 0 || headEnd == std::string::npos) {
    ::close(fd);
    return -1;
  }
  rest = in.substr(headEnd + 4);
  return fd;
}

bool sendAll(int fd, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// One client frame, masked with a key of zeros: the payload goes as it is.
std::string clientFrame(const std::string& payload, bool binary = false) {
  std::string one;
  one += static_cast<char>(binary ? 0x82 : 0x81);
  if (payload.size() < 126) {
    one += static_cast<char>(0x80 | payload.size());
  } else if (payload.size() < 65536) {
    one += static_cast<char>(0x80 | 126);
    one += static_cast<char>(payload.size() >> 8);
    one += static_cast<char>(payload.size() & 0xff);
  } else {
    one += static_cast<char>(0x80 | 127);
    for (int b = 7; b >= 0; --b) one += static_cast<char>((payload.size() >> (8 * b)) & 0xff);
  }
  return one + std::string(4, '\0') + payload;
}

// The server's frames in the bytes: how many texts and binaries, and the close.
FloodResult serverFrames(const std::string& in) {
  FloodResult out;
  for (std::size_t at = 0; at + 2 <= in.size();) {
    const auto op = static_cast<unsigned char>(in[at]) & 0x0f;
    std::size_t length = static_cast<unsigned char>(in[at + 1]) & 0x7f;
    std::size_t head = 2;
    if (length == 126) {
      if (at + 4 > in.size()) break;
      length = (static_cast<std::size_t>(static_cast<unsigned char>(in[at + 2])) << 8) |
               static_cast<unsigned char>(in[at + 3]);
      head = 4;
    } else if (length == 127) {
      if (at + 10 > in.size()) break;
      length = 0;
      for (int b = 0; b < 8; ++b) length = (length << 8) | static_cast<unsigned char>(in[at + 2 + b]);
      head = 10;
    }
    if (at + head + length > in.size()) break;
    const std::string payload = in.substr(at + head, length);
    if (op == 0x8 && payload.size() >= 2) {
      out.code = (static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]);
      out.reason = payload.substr(2);
    } else if (op == 0x1 || op == 0x2) {
      ++out.frames;
    }
    at += head + length;
  }
  return out;
}

// Reads what the server sends until it closes or falls silent for a few seconds.
std::string readToEnd(int fd, std::string in) {
  char chunk[65536];
  for (int i = 0; i < 1'000'000; ++i) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    in.append(chunk, static_cast<std::size_t>(n));
  }
  return in;
}

FloodResult floodLink(int port, const std::string& frame, int count) {
  std::string in;
  const int fd = upgradedSocket(port, in);
  if (fd < 0) return {};
  std::thread reader([&] { in = readToEnd(fd, std::move(in)); });
  std::string burst;
  const std::string one = clientFrame(frame);
  for (int i = 0; i < count; ++i) burst += one;
  sendAll(fd, burst);
  reader.join();
  ::close(fd);
  return serverFrames(in);
}

// A client that floods frames before its greeting is closed at the first, for
// what it sent, not as a reader that fell behind: it reads all the while.
TEST(HttpFront, AFloodOfFramesBeforeTheGreetingIsClosedAtItsFirst) {
  SiteAssets a;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not JSON", "{x"},
      {"not an object", "[1]"},
      {"a greeting whose token is a number", R"({"op":"hello","token":5})"},
  };
  for (const auto& [name, frame] : cases) {
    SCOPED_TRACE(name);
    const FloodResult flood = floodLink(server.port(), frame, 200000);
    // The flood never greets: its first frame closes it, never as a reader that stopped reading.
    EXPECT_EQ(flood.code, 1008);
    EXPECT_EQ(flood.reason, "hello required");
    EXPECT_LE(flood.frames, 1);
  }
  // A client at an ordinary pace is answered.
  WsClient calm(server.port());
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(calm.send(R"({"op":"ping"})"));
    ASSERT_EQ(calm.receive(), R"({"op":"pong"})");
  }
  EXPECT_EQ(httpRequest(server.port(), "GET", "/health").status, 200);
  EXPECT_EQ(server.terminate(), 0);
}

// The hello of a player just seated by a join on the given device; empty when the join is refused.
std::string seatedHello(int port) {
  const HttpAnswer joined =
      httpRequest(port, "POST", "/api/join",
                  json::serialize(json::object{{"device", "seated-device-01"}, {"name", "لاعب"}}));
  EXPECT_EQ(joined.status, 200) << joined.body;
  if (joined.status != 200) return {};
  return json::serialize(json::object{{"op", "hello"},
                                      {"token", json::parse(joined.body).at("token")},
                                      {"p", "android"},
                                      {"v", 3},
                                      {"b", 10}});
}

// How many lines of the server's log so far hold `text`.
int loggedLines(const TestServer& server, std::string_view text) {
  int n = 0;
  for (const auto& line : server.lines()) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// A link that writes invalid frames as fast as it can and reads nothing: the
// round takes them one at a time beside everything else, the first closes the
// link, and the log has one line of it, not one a frame.
TEST(HttpFront, InvalidFramesFromALinkThatNeverReadsNeitherHoldTheServerNorFillItsLog) {
  SiteAssets a;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  std::string in;
  const int fd = upgradedSocket(server.port(), in);
  ASSERT_GE(fd, 0);
  std::string burst;
  const std::string one = clientFrame("{bad");
  for (int i = 0; i < 100000; ++i) burst += one;
  sendAll(fd, burst);  // may stop short once the server has closed the link
  EXPECT_EQ(httpRequest(server.port(), "GET", "/health", "", 5s).status, 200);
  const FloodResult told = serverFrames(readToEnd(fd, std::move(in)));
  ::close(fd);
  EXPECT_EQ(told.code, 1008);
  EXPECT_EQ(told.reason, "hello required");
  EXPECT_LE(loggedLines(server, "bad message"), 1);
  EXPECT_EQ(server.terminate(), 0);
}

// What a seated player's link sends wrong closes it with the code that says
// why; its account is still welcome on a new link, and the server answers on.
TEST(HttpFront, WrongFramesOfAPlayerCloseItsLinkWithTheirCodes) {
  SiteAssets a;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  const std::string hello = seatedHello(server.port());
  ASSERT_FALSE(hello.empty());
  struct Case {
    const char* what;
    std::function<void(WsClient&)> send;
    int code;
  };
  const std::vector<Case> cases = {
      {"a binary frame", [](WsClient& ws) { ws.sendBinary(R"({"op":"ping"})"); }, 1003},
      {"65,537 characters", [](WsClient& ws) { ws.send(std::string(65537, ' ')); }, 1009},
      {"a burst of malformed frames",
       [](WsClient& ws) {
         for (int i = 0; i < 40; ++i) ws.send("{bad");
       },
       1008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WsClient ws(server.port());
    ASSERT_TRUE(ws.send(hello));
    const auto welcome = ws.receive();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(json::parse(*welcome).at("op"), "welcome");
    c.send(ws);
    for (int i = 0; i < 100 && ws.receiveFrame(5s);) ++i;
    EXPECT_EQ(ws.closeCode(), c.code);
    EXPECT_EQ(httpRequest(server.port(), "GET", "/health").status, 200);
  }
  EXPECT_TRUE(server.waitForLine("after 17 bad messages", 5s));
  EXPECT_EQ(loggedLines(server, "bad message: "), 1);
  EXPECT_EQ(server.terminate(), 0);
}

// One account on many links has one command budget: forty in ten seconds
// over all of them.
TEST(HttpFront, AnAccountsLinksShareOneCommandBudget) {
  SiteAssets a;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  const std::string hello = seatedHello(server.port());
  ASSERT_FALSE(hello.empty());
  int run = 0;
  int refused = 0;
  std::vector<std::unique_ptr<WsClient>> links;
  for (int l = 0; l < 4; ++l) {
    auto& ws = *links.emplace_back(std::make_unique<WsClient>(server.port()));
    ASSERT_TRUE(ws.send(hello));
    for (int i = 1; i <= 20; ++i)
      ASSERT_TRUE(ws.send(
          json::serialize(json::object{{"op", "cmd"}, {"id", i}, {"cmd", {{"t", "no-such-command"}}}})));
    ASSERT_TRUE(ws.send(R"({"op":"ping"})"));
    for (int i = 0; i < 100; ++i) {
      const auto frame = ws.receiveFrame();
      ASSERT_TRUE(frame);
      if (frame->binary) continue;
      const json::object m = json::parse(frame->data).as_object();
      if (m.at("op") == "pong") break;
      if (m.at("op") != "result") continue;
      (m.at("msg") == "أوامر كثيرة جداً، تمهّل قليلاً" ? refused : run) += 1;
    }
  }
  EXPECT_EQ(run, 40);
  EXPECT_EQ(refused, 40);
  EXPECT_EQ(server.terminate(), 0);
}

// A loopback socket that wrote the bytes and, when asked, read one answer; -1 when it could not.
int stalledSocket(int port, const std::string& bytes, bool readAnswer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<unsigned short>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  char chunk[4096];
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
      ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()) ||
      (readAnswer && ::recv(fd, chunk, sizeof chunk, 0) <= 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sockets that hold a connection and say nothing more, as many as an address
// may hold open at once, leave room for a health check and a seated player.
TEST(HttpFront, StalledSocketsOfAnAddressLeaveRoomForHealthAndPlayers) {
  SiteAssets a;
  TestServer server(a.data, serverArgs(a.data, a.assets.string()));
  ASSERT_TRUE(server.started());
  const HttpAnswer joined =
      httpRequest(server.port(), "POST", "/api/join",
                  json::serialize(json::object{{"device", "seated-device-01"}, {"name", "لاعب"}}));
  ASSERT_EQ(joined.status, 200) << joined.body;
  const std::string token(json::parse(joined.body).at("token").as_string());

  struct Stall {
    const char* what;
    int count;
  };
  // Together the cap of 64 connections per address.
  const Stall stalls[] = {
      {"a half-sent request line", 22}, {"idle after an answer", 21}, {"a silent upgrade", 21}};
  std::vector<int> sockets;
  std::vector<std::unique_ptr<WsClient>> links;
  for (const Stall& s : stalls) {
    SCOPED_TRACE(s.what);
    for (int i = 0; i < s.count; ++i) {
      if (std::string_view(s.what) == "a silent upgrade") {
        links.push_back(std::make_unique<WsClient>(server.port()));
        ASSERT_TRUE(links.back()->connected());
        continue;
      }
      const bool idle = std::string_view(s.what) == "idle after an answer";
      const int fd = stalledSocket(
          server.port(),
          idle ? "GET /health HTTP/1.1\r\nHost: x\r\n\r\n" : "GET /health HTTP/1.1\r\nHost: x\r\n", idle);
      ASSERT_GE(fd, 0);
      sockets.push_back(fd);
    }
  }
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(httpRequest(server.port(), "GET", "/health", "", 3s).status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
  WsClient player(server.port(), 3s);
  ASSERT_TRUE(player.connected());
  ASSERT_TRUE(player.send(json::serialize(
      json::object{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 10}})));
  const auto welcome = player.receive(3s);
  ASSERT_TRUE(welcome);
  EXPECT_EQ(json::parse(*welcome).at("op"), "welcome");
  // A greeted link is not crowded out by newer stalled ones.
  for (int i = 0; i < 20; ++i) {
    links.push_back(std::make_unique<WsClient>(server.port()));
    ASSERT_TRUE(links.back()->connected());
  }
  ASSERT_TRUE(player.send(R"({"op":"ping"})"));
  bool ponged = false;
  for (int i = 0; i < 20 && !ponged; ++i) {
    const auto frame = player.receiveFrame(3s);
    if (!frame) break;
    ponged = !frame->binary && frame->data == R"({"op":"pong"})";
  }
  EXPECT_TRUE(ponged);
  // A half-sent request is given up after a few seconds.
  const int late = stalledSocket(server.port(), "GET /health HTTP/1.1\r\nHost: x\r\n", false);
  ASSERT_GE(late, 0);
  const auto sent = std::chrono::steady_clock::now();
  char chunk[4096];
  for (int i = 0; i < 3 && ::recv(late, chunk, sizeof chunk, 0) != 0; ++i) {
  }
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 8s);
  ::close(late);
  for (const int fd : sockets) ::close(fd);
  links.clear();
  EXPECT_EQ(server.terminate(), 0);
}

// A proxy the owner named carries every player through one address: its
// kept-alive connections are neither crowded out nor capped, while the same
// number from a plain address keeps only the newest few.
TEST(HttpFront, AProxyTheOwnerNamedKeepsAllItsConnections) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int most;   // kept-alive connections still answered at most
    int least;  // and at least
  };
  const int opened = 80;
  const Case cases[] = {
      {"no proxy named", {}, 16, 0},
      {"the loopback proxy named", {"--trusted-proxy", "127.0.0.1"}, opened, opened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SiteAssets a;
    auto args = serverArgs(a.data, a.assets.string());
    args.insert(args.end(), c.options.begin(), c.options.end());
    TestServer server(a.data, args);
    ASSERT_TRUE(server.started());
    const std::string request = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<int> sockets;
    for (int i = 0; i < opened; ++i) {
      const int fd = stalledSocket(server.port(), request, true);
      if (fd >= 0) sockets.push_back(fd);
    }
    int answered = 0;
    char chunk[4096];
    for (const int fd : sockets)
      if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()) &&
          ::recv(fd, chunk, sizeof chunk, 0) > 0)
        ++answered;
    EXPECT_LE(answered, c.most);
    EXPECT_GE(answered, c.least);
    for (const int fd : sockets) ::close(fd);
    EXPECT_EQ(server.terminate(), 0);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
