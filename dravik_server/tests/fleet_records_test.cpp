// The fleet's records and files: reading and writing nodes, their logs and
// views, machine names and renaming.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <sys/stat.h>

#include "data_files.h"
#include "fleet/node_manager.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "server_fixture.h"

namespace dravik::testing {
// Runs a NodeManager on a temporary folder with a clock moved by hand, so loading, saving, naming
// and renaming are tried without a server. The tests that touch files write raw JSON first, call
// load, and then compare the records or what save and rename left on disk. A second manager opened
// on the same folder shows that the state lives in the files and not just in memory. Log trimming
// and relay error texts are tried directly, with no files.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// The manager is wired to the members above it, so it is declared last: they exist before it is
// built and outlive it. Its log callback holds this, so a Fleet must stay where it was created.
struct Fleet {
  TempFolder folder;
  ManualClock clock{fixtureNow()};
  HttpClient http{HttpClientSettings{}, 1};
  std::vector<std::string> logged;
  NodeManager nodes{NodeManager::Wiring{
      .dataDir = folder.path(),
      .log = [this](std::string_view line) { logged.emplace_back(line); },
      .clock = clock.clock(),
      .http = http,
  }};

  // The manager is already built by now, so a test calls nodes.load() afterwards to see the text.
  void write(const char* name, std::string_view text) { writeAtomic(folder.path() / name, text); }
};

std::string node(const std::string& id, const std::string& ip, const std::string& more = {}) {
  return R"({"id":")" + id + R"(","name":"n)" + id + R"(","ip":")" + ip +
         R"(","domain":"s.example","at":"2026-01-01T00:00:00Z")" + more + "}";
}

TEST(FleetRecords, RecordsReadWithDefaultsAndWriteOnlyWhatDiffers) {
  Fleet f;
  f.write("nodes.json",
          "[" + node("a1", "10.0.0.1", R"(,"ssh":2222.0,"log":["x",5])") + "," +
              node("a2", "10.0.0.2", R"(,"port":8081,"inst":"a2","mode":"blocs","status":"failed")") + "]");
  f.nodes.load();
  ASSERT_EQ(f.nodes.records().size(), 2u);
  const NodeRecord& first = f.nodes.records()[0];
  // A whole number written as a float, 2222.0, is accepted as a port, and below the number 5 in
  // the log is read as the text "5".
  EXPECT_EQ(first.ssh, 2222);
  EXPECT_EQ(first.status, "ready");
  EXPECT_EQ(first.port, 8080);
  EXPECT_EQ(first.mode, "sim");
  EXPECT_EQ(first.log, (std::vector<std::string>{"x", "5"}));
  EXPECT_TRUE(f.nodes.records()[1].extra());

  json::object written = first.toJson();
  std::vector<std::string> keys;
  for (const auto& [k, v] : written) keys.emplace_back(k);
  // Port and mode hold their defaults, 8080 and "sim", and are left out; token and status are
  // written although the input had neither. The order of the keys is checked too.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"id", "name", "ip", "ssh", "domain", "at", "token", "status", "log"}));
  const json::object extra = f.nodes.records()[1].toJson();
  EXPECT_EQ(extra.at("port"), 8081);
  EXPECT_EQ(extra.at("inst"), "a2");
  EXPECT_EQ(extra.at("mode"), "blocs");

  f.nodes.save();
  struct stat st {};
  ASSERT_EQ(::stat((f.folder.path() / "nodes.json").c_str(), &st), 0);
  // The records carry tokens, so the file must be readable and writable by its owner alone; the
  // mask drops the file type bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  NodeManager again(
      {.dataDir = f.folder.path(), .log = [](std::string_view) {}, .clock = f.clock.clock(), .http = f.http});
  again.load();
  ASSERT_EQ(again.records().size(), 2u);
  EXPECT_EQ(again.records()[1].toJson(), extra);
  EXPECT_EQ(again.byId("a2"), &again.records()[1]);
  EXPECT_EQ(again.byId("zz"), nullptr);
}

TEST(FleetRecords, BrokenFilesFailTheLoad) {
  // The cases in turn: a root that is no array, a port given as text, absent fields, an unreadable
  // time, a main.json that is no object, a link without its domain, and JSON cut short. A new
  // Fleet per case keeps one bad file from hiding another.
  for (const auto& [file, text] : std::vector<std::pair<const char*, std::string>>{
           {"nodes.json", "{}"},
           {"nodes.json", "[" + node("a1", "10.0.0.1", R"(,"ssh":"22")") + "]"},
           {"nodes.json", R"([{"id":"a1"}])"},
           {"nodes.json", "[" + node("a1", "10.0.0.1", R"(,"at":"yesterday")") + "]"},
           {"main.json", "[]"},
           {"cloudflare.json", R"({"token":"t","zone":"z"})"},
           {"cloudflare.json", "{"}}) {
    SCOPED_TRACE(std::string(file) + " " + text);
    Fleet f;
    f.write(file, text);
    EXPECT_THROW(f.nodes.load(), std::exception);
  }
  // The valid counterpart. No nodes.json is written here, so this also shows that load accepts a
  // folder without one.
  Fleet f;
  f.write("cloudflare.json", R"({"token":"t","zone":"z","domain":"fleet.example"})");
  f.write("main.json", R"({"name":"البداية"})");
  f.nodes.load();
  ASSERT_TRUE(f.nodes.cloudflare());
  EXPECT_EQ(f.nodes.cloudflare()->domain, "fleet.example");
  EXPECT_EQ(f.nodes.mainName(), "البداية");
}

TEST(FleetRecords, LogKeepsEightyLinesAndTheViewShowsTwenty) {
  Fleet f;
  NodeRecord r = NodeRecord::fromJson(parseJson(node("a1", "10.0.0.7", R"(,"token":"secret-token")")));
  for (int i = 1; i <= 81; ++i) {
    r.note(f.clock.now(), "line " + std::to_string(i));
    f.clock.advance(std::chrono::seconds(1));
  }
  ASSERT_EQ(r.log.size(), 80u);
  EXPECT_EQ(r.log.front(), "12:00:01 line 2");
  EXPECT_EQ(r.log.back(), "12:01:20 line 81");
  const json::object view = r.publicJson();
  EXPECT_EQ(view.at("log").as_array().size(), 20u);
  EXPECT_EQ(view.at("log").as_array().front(), "12:01:01 line 62");
  EXPECT_EQ(view.at("ipEnd"), "7");
  EXPECT_EQ(view.at("extra"), false);
  EXPECT_FALSE(view.contains("token"));
}

TEST(FleetRecords, MachinesAreNamedInTheOrderTheyWereAdded) {
  Fleet f;
  std::string list = "[";
  for (int i = 0; i < 10; ++i) list += node("m" + std::to_string(i), "10.0.1." + std::to_string(i)) + ",";
  // A second round on the first machine, and an extra round elsewhere: neither makes a new machine.
  list += node("r0", "10.0.1.0") + "," + node("x1", "10.0.9.9", R"(,"inst":"x1","port":8082)") + "]";
  f.write("nodes.json", list);
  f.nodes.load();
  struct Case {
    const char* ip;
    const char* name;
  };
  // The main server counts as the first, so m0 is the second and m8 the tenth; from m9 on the name
  // uses digits. An address with just an extra round, or with no record, gets the bare word.
  for (const Case c : {Case{"10.0.1.0", "السيرفر الثاني"}, Case{"10.0.1.1", "السيرفر الثالث"},
                       Case{"10.0.1.8", "السيرفر العاشر"}, Case{"10.0.1.9", "السيرفر 11"},
                       Case{"10.0.9.9", "سيرفر"}, Case{"10.9.9.9", "سيرفر"}})
    EXPECT_EQ(f.nodes.machineName(c.ip), c.name) << c.ip;
  EXPECT_EQ(f.nodes.hostOf(*f.nodes.byId("r0")), "السيرفر الثاني");

  const json::array machines = f.nodes.machines();
  // Every ready full server is listed, two on one machine as well; the extra round is not.
  ASSERT_EQ(machines.size(), 12u);
  // The main server comes first, then the records in file order: 1 + 10 + r0 = 12. The count of
  // rounds belongs to the address, so m0 and r0 both show 2.
  EXPECT_EQ(machines[0], parseJson(R"({"id":"main","name":"السيرفر الرئيسي","rounds":1})"));
  EXPECT_EQ(machines[1], parseJson(R"({"id":"m0","name":"السيرفر الثاني","rounds":2})"));
  EXPECT_EQ(machines[11], parseJson(R"({"id":"r0","name":"السيرفر الثاني","rounds":2})"));
}

TEST(FleetRecords, RenameRefusesLongBlankAndUnknownNames) {
  Fleet f;
  f.write("nodes.json", "[" + node("a1", "10.0.0.1") + "]");
  f.nodes.load();
  struct Case {
    std::string id;
    std::string name;
    std::optional<std::string> error;
  };
  // Forty letters of two bytes each, 80 bytes in all: accepting this name shows that the limit
  // counts characters.
  const std::string forty = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "ب";
    return s;
  }();
  const std::vector<Case> cases = {
      {"a1", "   ", "اكتب اسماً قصيراً"},     {"a1", forty + "ب", "اكتب اسماً قصيراً"},
      {"zz", "جولة", "غير موجود"},          {"a1", "  " + forty + " ", std::nullopt},
      {"main", " الرئيسية ", std::nullopt},
  };
  // An empty optional means success. The padded forty letters pass because spaces are trimmed
  // before the length is measured.
  for (const Case& c : cases) EXPECT_EQ(f.nodes.rename(c.id, c.name), c.error) << c.id << " " << c.name;
  EXPECT_EQ(f.nodes.byId("a1")->name, forty);
  EXPECT_EQ(f.nodes.mainName(), "الرئيسية");
  // Nothing here calls save(), so rename itself must have written the file.
  EXPECT_EQ(parseJson(readFileBytes(f.folder.path() / "main.json")), parseJson(R"({"name":"الرئيسية"})"));
  NodeManager again(
      {.dataDir = f.folder.path(), .log = [](std::string_view) {}, .clock = f.clock.clock(), .http = f.http});
  again.load();
  EXPECT_EQ(again.byId("a1")->name, forty);
}

TEST(FleetRecords, RelayErrorTextComesFromTheAnswer) {
  // A 200 yields no error whatever its body holds. Otherwise a text under "error" is used, and a
  // body that is not JSON or an error that is not text falls back to the status code.
  EXPECT_EQ(relayError(200, "whatever"), std::nullopt);
  EXPECT_EQ(relayError(400, R"({"error":"لا"})"), "لا");
  EXPECT_EQ(relayError(500, "<html>"), "HTTP 500");
  EXPECT_EQ(relayError(502, R"({"error":5})"), "HTTP 502");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
