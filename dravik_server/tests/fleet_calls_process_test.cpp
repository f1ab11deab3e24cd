// The real program talking to further servers played by HTTPS stand-ins on
// loopback: the merged hall of fame and the relay of administration calls.

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/json.hpp>

#include <atomic>
#include <fstream>

#include "test_server.h"
#include "tls_stub.h"

namespace dravik::testing {
// Tests here write a node list, an administration token and optional history into a temporary
// folder, start the program on it, and compare its HTTP answers with what the TLS stubs recorded.
// The stubs come first because their ports go into the node list, and the argument builder writes
// the configuration files as a side effect, so the program starts after both. The hall test
// follows records from several histories into one sorted, shortened list; the relay test follows
// calls out to a node and the answers back.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

const std::string kFleetFixtures = DRAVIK_FIXTURES_DIR;
// Written to the env file by FleetWorld::args and sent as the bearer credential by the relay test,
// so both sides agree.
const std::string kAdmin = "admin-token-0123456789";

// Binding to port 0 lets the system pick a free port. The acceptor closes on return, so a later
// connection to that number finds no listener.
int closedPort() {
  boost::asio::io_context ioc;
  boost::asio::ip::tcp::acceptor a(ioc, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

// The address is derived from the length of the id: "n2" has two characters and gives 10.0.0.2.
// The token "node-token-n2" is what the relay must present to that node.
std::string nodeJson(const std::string& id, const std::string& name, const std::string& domain) {
  return json::serialize(json::object{{"id", id},
                                      {"name", name},
                                      {"ip", "10.0.0." + std::to_string(id.size())},
                                      {"domain", domain},
                                      {"at", "2026-01-01T00:00:00Z"},
                                      {"token", "node-token-" + id}});
}

// The folder is declared first because the data path and the certificate are built from it; it is
// also destroyed last.
struct FleetWorld {
  TempFolder folder;
  std::filesystem::path data = folder.path() / "data";
  TestCertificate cert = makeTestCertificate(
      folder.path(), {"s2.fleet.test", "s3.fleet.test", "s4.fleet.test", "s5.fleet.test"});

  // Call this before the program starts, since it writes nodes.json and the env file. Each node is
  // already JSON text; a comma goes in once the list is longer than its opening bracket, so a and
  // b give [a,b] and no nodes give [].
  std::vector<std::string> args(const std::vector<std::string>& nodes) {
    std::filesystem::create_directories(data);
    std::string list = "[";
    for (const std::string& n : nodes) list += (list.size() > 1 ? "," : "") + n;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(data / "nodes.json") << list << "]";
    std::ofstream(folder.path() / "env") << "DRAVIK_ADMIN_TOKEN=" << kAdmin << "\n";
    auto out = serverArgs(data, kFleetFixtures);
    // The stubs' own certificate is passed as the authority, so their TLS names can be verified.
    out.insert(out.end(), {"--env-file", (folder.path() / "env").string(), "--ca-file", cert.cert.string()});
    for (const char* host : {"s2.fleet.test", "s3.fleet.test", "s4.fleet.test", "s5.fleet.test"})
      out.insert(out.end(), {"--loopback-host", host});
    return out;
  }
};

// Four results with scores 100 to 97 and an additional field let the hall test see both the cut to
// three and the dropped field.
json::object historyRecord(int day, const std::string& name) {
  char ended[32];
  // The zero-padded day keeps text order equal to date order: 02 sorts before 10.
  std::snprintf(ended, sizeof ended, "2026-01-%02dT10:00:00Z", day);
  json::array results;
  for (int i = 0; i < 4; ++i)
    results.push_back(json::object{
        {"name", "p" + std::to_string(i)}, {"countryAr", "بلد"}, {"score", 100 - i}, {"extra", 1}});
  return json::object{{"name", name}, {"ended", ended}, {"results", results}};
}

TEST(FleetCalls, HallOfFameMergesTheFleetsHistoriesAndKeepsThemTenMinutes) {
  FleetWorld w;
  // The folder must exist here already, because args() creates it only later, after history.json
  // is written.
  std::filesystem::create_directories(w.data);
  json::array own{historyRecord(31, "هنا")};
  own[0].as_object()["topBloc"] = json::object{{"name", "الحلف"}, {"score", 5}};
  std::ofstream(w.data / "history.json") << json::serialize(own);

  json::array second;
  for (int day = 1; day <= 28; ++day) second.push_back(historyRecord(day, "ignored"));
  // Here topBloc is text, not an object, so the first entry of blocs is expected instead, without
  // its field n. The late hour puts this record ahead of the third node's record of the same day.
  second.push_back(
      json::object{{"ended", "2026-01-30T23:00:00Z"},
                   {"topBloc", "old"},
                   {"blocs", json::array{json::object{{"name", "الكتلة"}, {"score", 77}, {"n", 3}}}}});
  // An element that is not an object adds no record: 1 + 29 + 32 makes 62, not 63.
  second.push_back("not a record");
  json::array third;
  for (int day = 1; day <= 30; ++day) third.push_back(historyRecord(day, "ignored"));
  for (int i = 0; i < 2; ++i) third.push_back(json::object{{"name", "no end"}});

  TlsStub two(w.cert, [&](const StubCall&) { return StubAnswer{200, json::serialize(second)}; });
  TlsStub three(w.cert, [&](const StubCall&) { return StubAnswer{200, json::serialize(third)}; });
  // An object where a list is expected makes this node count as unreachable, which the log line
  // checked below reports.
  TlsStub four(w.cert, [](const StubCall&) { return StubAnswer{200, R"({"rounds":[]})"}; });
  TestServer server(w.data,
                    w.args({nodeJson("n2", "الثانية", "s2.fleet.test:" + std::to_string(two.port())),
                            nodeJson("n3", "الثالثة", "s3.fleet.test:" + std::to_string(three.port())),
                            nodeJson("n4", "الرابعة", "s4.fleet.test:" + std::to_string(four.port())),
                            nodeJson("n5", "بلا اسم", "")}));
  ASSERT_TRUE(server.started());
  const HttpAnswer hall = httpRequest(server.port(), "GET", "/api/hall", "", {}, 40s);
  ASSERT_EQ(hall.status, 200) << hall.body;
  const json::array rounds = json::parse(hall.body).at("rounds").as_array();
  // 62 records: the two without "ended" sort as the text "null", before every date; the two oldest drop.
  ASSERT_EQ(rounds.size(), 60u);
  // The record's own name, "no end", gives way to the node's name from nodes.json.
  for (int i : {0, 1}) {
    EXPECT_EQ(rounds[i].at("name"), "الثالثة");
    EXPECT_EQ(rounds[i].at("ended"), nullptr);
  }
  const json::value& own0 = rounds[2];
  EXPECT_EQ(own0.at("name"), "هنا");
  EXPECT_EQ(own0.at("bloc"), json::parse(R"({"name":"الحلف","score":5})"));
  // Four results went in; the hall keeps the best three.
  EXPECT_EQ(own0.at("top").as_array().size(), 3u);
  EXPECT_EQ(own0.at("top").at(0), json::parse(R"({"name":"p0","countryAr":"بلد","score":100})"));
  // A record without battles still gets an empty array, so the field is present for readers.
  EXPECT_EQ(own0.at("battles"), json::array());
  EXPECT_EQ(rounds[3].at("name"), "الثانية");
  EXPECT_EQ(rounds[3].at("bloc"), json::parse(R"({"name":"الكتلة","score":77})"));
  EXPECT_EQ(rounds[3].at("top"), json::array());
  // Starting at 3 compares records 2 and 3 first, so both sides are dates and the leading nulls
  // stay out of it.
  for (std::size_t i = 3; i < rounds.size(); ++i)
    EXPECT_GE(json::serialize(rounds[i - 1].at("ended")), json::serialize(rounds[i].at("ended"))) << i;
  // Both records of 1 January fell off the end, one from each node, which leaves 2 January as the
  // oldest.
  EXPECT_EQ(rounds.back().at("ended"), "2026-01-02T10:00:00Z");
  EXPECT_TRUE(server.waitForLine("hall of fame: n4 unreachable: not a JSON list", 5s));

  // Within ten minutes the cached list answers; the stand-ins are not asked again.
  const std::size_t asked = two.calls().size();
  EXPECT_EQ(asked, 1u);
  EXPECT_EQ(two.calls()[0].target, "/api/history");
  EXPECT_EQ(httpRequest(server.port(), "GET", "/api/hall").body, hall.body);
  EXPECT_EQ(two.calls().size(), asked);
  EXPECT_EQ(server.terminate(), 0);
}

TEST(FleetCalls, RelayPassesMethodQueryBodyAndStatusBothWays) {
  FleetWorld w;
  // The stub echoes what reached it, so the relayed answer itself shows the method, target and
  // body the node saw. POST gets 201 so that a passed-on status differs from a plain 200.
  TlsStub two(w.cert, [](const StubCall& call) {
    if (call.target.rfind("/admin/broken", 0) == 0) return StubAnswer{500, "oops", "text/plain"};
    return StubAnswer{
        call.method == "POST" ? 201 : 200,
        json::serialize(json::object{{"method", call.method}, {"target", call.target}, {"body", call.body}})};
  });
  const int refused = closedPort();
  TestServer server(w.data, w.args({nodeJson("n2", "الثانية", "s2.fleet.test:" + std::to_string(two.port())),
                                    nodeJson("n5", "الخامسة", "s5.fleet.test:" + std::to_string(refused))}));
  ASSERT_TRUE(server.started());
  const int port = server.port();
  const std::vector<std::pair<std::string, std::string>> admin = {{"Authorization", "Bearer " + kAdmin}};

  const HttpAnswer get = httpRequest(port, "GET", "/admin/node/n2/players?x=1&y=2", "", admin);
  EXPECT_EQ(get.status, 200);
  EXPECT_EQ(json::parse(get.body),
            json::parse(R"({"method":"GET","target":"/admin/players?x=1&y=2","body":""})"));
  EXPECT_EQ(get.header("Content-Type"), "application/json; charset=utf-8");
  // The administrator's credential stops at the main server; the node receives its own token.
  EXPECT_EQ(two.calls().back().authorization, "Bearer node-token-n2");

  const HttpAnswer plain = httpRequest(port, "GET", "/admin/node/n2/overview", "", admin);
  EXPECT_EQ(json::parse(plain.body).at("target"), "/admin/overview");

  const HttpAnswer sent = httpRequest(port, "POST", "/admin/node/n2/round/end", R"({"confirm":true})", admin);
  EXPECT_EQ(sent.status, 201);
  EXPECT_EQ(json::parse(sent.body).at("body"), R"({"confirm":true})");

  const HttpAnswer broken = httpRequest(port, "GET", "/admin/node/n2/broken", "", admin);
  EXPECT_EQ(broken.status, 500);
  EXPECT_EQ(broken.body, "oops");

  struct Refusal {
    const char* path;
    bool credential;
    int status;
    const char* body;
  };
  // Without the credential, a path that otherwise gives 404 gives 403, so authorization is decided
  // before the node is looked up.
  for (const Refusal r : {Refusal{"/admin/node/n2", true, 404, R"({"error":"السيرفر غير موجود"})"},
                          Refusal{"/admin/node/zz/players", true, 404, R"({"error":"السيرفر غير موجود"})"},
                          Refusal{"/admin/node/n2", false, 403, R"({"error":"forbidden"})"},
                          Refusal{"/admin/node/n2/players", false, 403, R"({"error":"forbidden"})"}}) {
    SCOPED_TRACE(r.path);
    const HttpAnswer answer = httpRequest(port, "GET", r.path, "", r.credential ? admin : decltype(admin){});
    EXPECT_EQ(answer.status, r.status);
    EXPECT_EQ(answer.body, r.body);
  }

  // A relayed body may be up to 1 MiB.
  const std::string big = "\"" + std::string((1 << 20) - 2, 'x') + "\"";
  // Two quotes and 1,048,574 letters make exactly 1,048,576 bytes. The added space goes one byte
  // over and is refused.
  EXPECT_EQ(httpRequest(port, "POST", "/admin/node/n2/settings", big, admin).status, 201);
  EXPECT_EQ(httpRequest(port, "POST", "/admin/node/n2/settings", big + " ", admin).status, 400);

  // The client would wait 30 seconds, so this bound shows that the server itself gives up on the
  // node in time.
  const auto asked = std::chrono::steady_clock::now();
  const HttpAnswer down = httpRequest(port, "GET", "/admin/node/n5/overview", "", admin, 30s);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 15s);
  EXPECT_EQ(down.status, 502);
  const std::string error(json::parse(down.body).at("error").as_string());
  // The reason after the prefix comes from the failed connection, so just the part with the node's
  // name is compared.
  EXPECT_EQ(error.rfind("السيرفر الخامسة لا يجيب: ", 0), 0u) << error;
  EXPECT_EQ(server.terminate(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
