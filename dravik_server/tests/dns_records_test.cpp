// The fleet's DNS link against a stand-in of the provider's v4 API: zones,
// replacing and deleting records, the main machine's address and linking.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data_files.h"
#include "fleet/dns_records.h"
#include "fleet/node_manager.h"
#include "fleet_fakes.h"
#include "net/http_client.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// The order of the members matters: the certificate is written into the folder, the stub serves
// with it, the client is set up with it, and the link holds a pointer to the client. Destruction
// runs the other way, so nothing outlives what it uses.
struct Dns {
  TempFolder folder;
  TestCertificate cert = makeTestCertificate(folder.path(), {"dns.test"});
  DnsStub stub{cert, "fleet.test"};
  HttpClient http{HttpClientSettings{cert.cert.string(), {"dns.test"}}, 1};
  Cloudflare link{"cf-token", "zone-1", "fleet.test", &http, stub.api()};

  // Method and target in the order of arrival, so a test can pin the exact sequence of requests
  // and notice an extra one.
  std::vector<std::string> asked() const {
    std::vector<std::string> out;
    for (const StubCall& c : stub.calls()) out.push_back(c.method + " " + c.target);
    return out;
  }
};

TEST(DnsRecords, ZoneOfFindsTheZoneOrSaysWhy) {
  Dns d;
  // The first value is the zone and the second the reason for having none; in these cases just one
  // of them is filled. Failures come back as text to show and are not thrown.
  const auto [zone, none] = Cloudflare::zoneOf(d.http, d.stub.api(), "cf-token", "fleet.test");
  EXPECT_EQ(zone, "zone-1");
  EXPECT_FALSE(none);
  EXPECT_EQ(d.stub.calls().back().authorization, "Bearer cf-token");
  EXPECT_EQ(d.stub.calls().back().target, "/client/v4/zones?name=fleet.test");

  // A token that works but sees no such zone gets its own message, different from the one for a
  // refused token.
  EXPECT_EQ(Cloudflare::zoneOf(d.http, d.stub.api(), "cf-token", "other.test").second,
            "النطاق other.test غير موجود في حساب Cloudflare هذا");
  d.stub.setFailing(true);
  EXPECT_EQ(
      Cloudflare::zoneOf(d.http, d.stub.api(), "bad", "fleet.test").second,
      R"(رفضت Cloudflare الرمز أو لا صلاحية له: Cloudflare: [{"code":9109,"message":"Invalid access token"}])");
  // Nothing answering is a failure of the same kind.
  const auto [nothing, unreachable] =
      Cloudflare::zoneOf(d.http, "https://dns.test:1", "cf-token", "fleet.test");
  EXPECT_FALSE(nothing);
  // Only the beginning is compared, because the rest describes a connection failure and depends on
  // the system.
  EXPECT_EQ(unreachable->rfind("رفضت Cloudflare الرمز أو لا صلاحية له: Cloudflare: ", 0), 0u) << *unreachable;
}

TEST(DnsRecords, PointToReplacesTheFirstRecordOfAnyType) {
  Dns d;
  d.link.pointTo("s2.fleet.test", "10.0.0.5");
  // The POST for s2 took the id r1, so the CNAME becomes r2 and the A record r3. The name then has
  // two records, and pointTo must overwrite r2, changing its type to A, and leave r3 with its old
  // address.
  d.stub.addRecord("CNAME", "s3.fleet.test", "elsewhere.test");
  d.stub.addRecord("A", "s3.fleet.test", "10.0.0.6");
  d.link.pointTo("s3.fleet.test", "10.0.0.7");
  EXPECT_EQ(d.asked(), (std::vector<std::string>{
                           "GET /client/v4/zones/zone-1/dns_records?name=s2.fleet.test",
                           "POST /client/v4/zones/zone-1/dns_records",
                           "GET /client/v4/zones/zone-1/dns_records?name=s3.fleet.test",
                           "PUT /client/v4/zones/zone-1/dns_records/r2",
                       }));
  // Call 1 is the POST. Parsed values are compared, so the order of the keys in the body does not
  // matter.
  EXPECT_EQ(
      json::parse(d.stub.calls()[1].body),
      json::parse(R"({"type":"A","name":"s2.fleet.test","content":"10.0.0.5","proxied":true,"ttl":1})"));
  const std::vector<json::object> records = d.stub.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].at("type"), "A");
  EXPECT_EQ(records[1].at("content"), "10.0.0.7");
  EXPECT_EQ(records[1].at("proxied"), true);
  EXPECT_EQ(records[2].at("content"), "10.0.0.6");

  d.stub.setFailing(true);
  // Unlike zoneOf, pointTo reports a provider error by throwing.
  EXPECT_THROW(d.link.pointTo("s4.fleet.test", "10.0.0.8"), DnsError);
}

TEST(DnsRecords, RemoveDeletesEveryRecordOfTheName) {
  Dns d;
  // Three types under one name, because the lookup for removal must not filter by type: an AAAA
  // record left behind would keep the name resolving.
  for (const char* type : {"A", "AAAA", "TXT"}) d.stub.addRecord(type, "s2.fleet.test", "x");
  d.stub.addRecord("A", "s3.fleet.test", "10.0.0.6");
  d.link.remove("s2.fleet.test");
  // Removing a name that has no records costs one lookup and is not an error.
  d.link.remove("s9.fleet.test");
  EXPECT_EQ(d.asked(), (std::vector<std::string>{
                           "GET /client/v4/zones/zone-1/dns_records?name=s2.fleet.test",
                           "DELETE /client/v4/zones/zone-1/dns_records/r1",
                           "DELETE /client/v4/zones/zone-1/dns_records/r2",
                           "DELETE /client/v4/zones/zone-1/dns_records/r3",
                           "GET /client/v4/zones/zone-1/dns_records?name=s9.fleet.test",
                       }));
  ASSERT_EQ(d.stub.records().size(), 1u);
  EXPECT_EQ(d.stub.records()[0].at("name"), "s3.fleet.test");
}

TEST(DnsRecords, QueryValuesAreEncodedAndNamesChecked) {
  Dns d;
  // Left unencoded, the ampersand would start a second type parameter and change the question. A
  // name without an A record gives no value and does not throw.
  EXPECT_EQ(d.link.ipOf("a b&type=TXT"), std::nullopt);
  EXPECT_EQ(d.stub.calls().back().target,
            "/client/v4/zones/zone-1/dns_records?name=a%20b%26type%3DTXT&type=A");
  // Labels between dots hold 1 to 63 letters, digits or hyphens, with no hyphen at either end;
  // upper case and a single label are accepted. The last two cases sit on both sides of the limit:
  // 64 letters fail, 63 pass.
  for (const auto& [name, valid] :
       std::vector<std::pair<std::string, bool>>{{"fleet.test", true},
                                                 {"A-1.Example.COM", true},
                                                 {"localhost", true},
                                                 {"", false},
                                                 {"a..b", false},
                                                 {"-a.test", false},
                                                 {"a-.test", false},
                                                 {"a_b.test", false},
                                                 {"a.test;id", false},
                                                 {"a.test ", false},
                                                 {std::string(64, 'a') + ".test", false},
                                                 {std::string(63, 'a') + ".test", true}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(validDomain(name), valid);
  }
}

TEST(DnsRecords, TheMainAddressIsAskedUntilFoundThenKept) {
  Dns d;
  // The link is on disk before load, so the manager starts out linked without a call to the
  // provider.
  writeAtomic(d.folder.path() / "data" / "cloudflare.json",
              R"({"token":"cf-token","zone":"zone-1","domain":"fleet.test"})");
  // Declared before the manager, whose log callback refers to this list and the mutex, so both
  // outlive it.
  std::vector<std::string> logged;
  std::mutex mutex;
  ManualClock clock{fixtureNow()};
  NodeManager nodes({
      .dataDir = d.folder.path() / "data",
      .log =
          [&](std::string_view line) {
            std::lock_guard lock(mutex);
            logged.emplace_back(line);
          },
      .clock = clock.clock(),
      .http = d.http,
  });
  // Set before the first lookup, so that the requests reach the stub.
  nodes.useDnsApi(d.stub.api());
  nodes.load();

  d.stub.setFailing(true);
  // A failed lookup gives no value and one log line. It is not remembered as an answer, which is
  // why the next call asks again.
  EXPECT_EQ(nodes.mainIp(), std::nullopt);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].rfind("could not find this machine's address: Cloudflare: ", 0), 0u) << logged[0];
  d.stub.setFailing(false);
  EXPECT_EQ(nodes.mainIp(), std::nullopt);  // no A record yet: asked again later
  d.stub.addRecord("A", "fleet.test", "10.0.0.1");
  EXPECT_EQ(nodes.mainIp(), "10.0.0.1");
  const std::size_t asked = d.stub.calls().size();
  // One request each for the failure, the empty answer and the address found.
  EXPECT_EQ(asked, 3u);
  EXPECT_EQ(d.stub.calls().back().target, "/client/v4/zones/zone-1/dns_records?name=fleet.test&type=A");

  // Once found it is kept, even across a new link.
  std::optional<std::string> refusal = "unset";
  nodes.saveCloudflare("cf-token", "fleet.test", [&](std::optional<std::string> r) { refusal = r; });
  // The callback writes to a local variable, so the job has to finish before that variable is read
  // or goes out of scope.
  nodes.waitForJobs();
  EXPECT_FALSE(refusal);
  EXPECT_EQ(nodes.mainIp(), "10.0.0.1");
  EXPECT_EQ(d.stub.calls().size(), asked + 1);  // the zone check alone
  EXPECT_EQ(nodes.knownMainIp(), "10.0.0.1");
}

TEST(DnsRecords, LinkingKeepsTheOldLinkWhenRefused) {
  Dns d;
  // The data folder does not exist yet: load must accept that, and the first successful link
  // creates it.
  const std::filesystem::path data = d.folder.path() / "data";
  ManualClock clock{fixtureNow()};
  NodeManager nodes(
      {.dataDir = data, .log = [](std::string_view) {}, .clock = clock.clock(), .http = d.http});
  nodes.useDnsApi(d.stub.api());
  nodes.load();
  // Turns the callback into a return value by waiting for the job: no value means linked, a text
  // is the refusal, and "unset" would mean that no answer came.
  auto link = [&](const std::string& token, const std::string& domain) {
    std::optional<std::string> refusal = "unset";
    nodes.saveCloudflare(token, domain, [&](std::optional<std::string> r) { refusal = r; });
    nodes.waitForJobs();
    return refusal;
  };
  EXPECT_EQ(link("cf-token", "fleet.test"), std::nullopt);
  ASSERT_TRUE(nodes.cloudflare());
  EXPECT_EQ(nodes.cloudflare()->zone, "zone-1");
  // Kept to compare byte for byte after the three refusals below, which must leave the file
  // untouched.
  const std::string file = readFileBytes(data / "cloudflare.json");
  EXPECT_EQ(json::parse(file), json::parse(R"({"token":"cf-token","zone":"zone-1","domain":"fleet.test"})"));

  d.stub.setFailing(true);
  EXPECT_EQ(link("bad", "fleet.test")->rfind("رفضت Cloudflare الرمز أو لا صلاحية له: ", 0), 0u);
  d.stub.setFailing(false);
  EXPECT_EQ(link("cf-token", "other.test"), "النطاق other.test غير موجود في حساب Cloudflare هذا");
  // A name no DNS holds never reaches the provider or a remote command.
  const std::size_t asked = d.stub.calls().size();
  // The name is checked before anything is sent, so the refusal is about its form and the count of
  // calls stays the same.
  EXPECT_EQ(link("cf-token", "x.test; reboot"), "اكتب اسم نطاق صحيحاً، مثل example.com");
  EXPECT_EQ(d.stub.calls().size(), asked);
  EXPECT_EQ(readFileBytes(data / "cloudflare.json"), file);
  // The link in memory must survive the refusals too, not only the one on disk.
  EXPECT_EQ(nodes.cloudflare()->token, "cf-token");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
