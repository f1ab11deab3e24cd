// The campaign tool's administration routes over real HTTP on 127.0.0.1 with
// the administration token, on the game's own world: the tool's overview, one
// country's forces, gifts, and starting and stopping campaigns.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "live_server.h"
#include "model/json_util.h"

namespace dravik::testing {
// Drives the campaign routes of a live server from the client's side: a test builds a Tool, sends
// requests through call() and compares status, JSON body and server log lines. The token and an
// optional campaign file are put in place before the server starts, and direct changes to the
// round go through onStrand(). Requests within a test build on each other, since gifts stay in the
// world and a running campaign blocks a second one between the same countries, so their order
// matters.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

const char* const kToken = "admin-token-of-the-finish-routes-test";

struct Reply {
  int status = 0;
  json::value body;
};

struct Tool {
  // Token and campaign file go in before live.start(), so the server comes up with both. An empty
  // argument writes no file at all, which leaves the data folder as LiveServer made it.
  explicit Tool(std::string finishFile = {}) : live(true) {
    live.config.adminToken = kToken;
    if (!finishFile.empty()) writeAtomic(live.folder.path() / "data" / "finish.json", finishFile);
    live.start();
  }
  // A GET is sent without a body, whatever was passed. An empty answer becomes a null JSON value,
  // while an answer that is not JSON makes json::parse throw and fails the test.
  Reply call(const std::string& method, const std::string& path, const json::object& body = {}) {
    const HttpAnswer a = httpRequest(live.port(), method, path, method == "GET" ? "" : writeJson(body),
                                     {{"Authorization", std::string("Bearer ") + kToken}});
    return {a.status, a.body.empty() ? json::value() : json::parse(a.body)};
  }
  // Counts lines, not occurrences: a line holding the text twice adds one. Expecting 1 therefore
  // also proves that a repeated request logged nothing more.
  std::size_t logged(std::string_view text) {
    std::size_t n = 0;
    for (const std::string& line : live.server().log().lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  // Reads the total through the route, so no strand access is needed. An error answer has no
  // "soldiers" key and at() then throws.
  std::int64_t soldiers(const std::string& id) {
    return call("GET", "/admin/finish/country?c=" + id).body.at("soldiers").as_int64();
  }
  LiveServer live;
};

json::value error(const char* text) {
  return json::object{{"error", text}};
}

TEST(CampaignRoutes, TheToolNeedsTheTokenAndARunningRound) {
  Tool t;
  // Sent without the Authorization header, which call() would add.
  const HttpAnswer none = httpRequest(t.live.port(), "GET", "/admin/finish");
  EXPECT_EQ(none.status, 403);
  const Reply overview = t.call("GET", "/admin/finish");
  ASSERT_EQ(overview.status, 200);
  std::vector<std::string> keys;
  for (const auto& kv : overview.body.as_object()) keys.emplace_back(kv.key());
  // A JSON object iterates in insertion order, so this pins the order of the keys as well as their
  // names.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"round", "day", "medieval", "countries", "catalog", "campaigns"}));
  EXPECT_FALSE(overview.body.at("medieval").as_bool());
  EXPECT_GT(overview.body.at("countries").as_array().size(), 100u);

  // Registration until tomorrow, so the clock does not start the round meanwhile.
  t.live.onStrand([&] {
    GameRound& round = t.live.server().round();
    round.registration = true;
    round.start = t.live.server().now() + std::chrono::hours(24);
  });
  EXPECT_EQ(t.call("GET", "/admin/finish").status, 409);
  EXPECT_EQ(t.call("GET", "/admin/finish").body, error("الجولة لم تبدأ بعد"));
  // Before the round starts, even a country that exists is answered as unknown, and the attack
  // below as if no countries had been chosen.
  EXPECT_EQ(t.call("GET", "/admin/finish/country?c=SYR").body, error("الدولة غير موجودة"));
  EXPECT_EQ(t.call("POST", "/admin/finish/give", {{"country", "SYR"}, {"units", {{"infantry", 5}}}}).status,
            404);
  EXPECT_EQ(t.call("POST", "/admin/finish/attack", {{"by", "JOR"}, {"at", "SYR"}}).body,
            error("اختر الدولتين"));
}

TEST(CampaignRoutes, GiftsReadTheirCountsAndNameCountriesInAnyCase) {
  Tool t;
  EXPECT_EQ(t.call("GET", "/admin/finish/country?c=XXX").status, 404);
  EXPECT_EQ(t.call("GET", "/admin/finish/country?c=syr").body.at("id").as_string(), "SYR");
  // Neither entry counts as a gift: 0.5 infantry is not rounded up to one soldier, although 2.5
  // becomes 3 below.
  const Reply nothing = t.call("POST", "/admin/finish/give",
                               {{"country", "SYR"}, {"units", {{"infantry", 0.5}, {"laser", 9}}}});
  EXPECT_EQ(nothing.status, 400);
  EXPECT_EQ(nothing.body, error("اكتب عدداً لنوع واحد على الأقل"));
  EXPECT_EQ(t.call("POST", "/admin/finish/give", {{"country", "XXX"}, {"units", {{"infantry", 5}}}}).body,
            error("الدولة غير موجودة"));
  // A value of another type than the route reads is a bad request.
  EXPECT_EQ(t.call("POST", "/admin/finish/give", {{"country", "SYR"}, {"units", "infantry"}}).body,
            error("bad request"));

  struct Case {
    const char* country;
    double given;
    std::int64_t count;
  };
  // 2.5 is rounded to 3. 1e20 does not fit in 64 bits and is cut to 10^15 instead of overflowing.
  for (const Case& k : {Case{"syr", 2.5, 3}, Case{"SYR", 1e20, 1'000'000'000'000'000}}) {
    // Read anew for each case, because the first gift's 3 soldiers are still there when the second
    // one is given.
    const std::int64_t before = t.soldiers("SYR");
    const Reply r =
        t.call("POST", "/admin/finish/give", {{"country", k.country}, {"units", {{"infantry", k.given}}}});
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_TRUE(r.body.at("ok").as_bool());
    EXPECT_TRUE(r.body.at("msg").as_string().starts_with("جيش جديد في "));
    EXPECT_EQ(r.body.at("country").at("soldiers").as_int64(), before + k.count);
    // The log holds the upper-case id even when the request said "syr".
    EXPECT_EQ(t.logged("owner (finish) armed SYR: infantry=" + std::to_string(k.count)), 1u);
  }
}

TEST(CampaignRoutes, AttacksStartOnceStopOnceAndCountEveryRoundsIds) {
  // A campaign of an earlier round is still in the file: its id counts.
  Tool t(R"({"list": [{"id": 7, "round": 99, "by": 1, "at": 2, "t": [1], "start": "2026-03-01T12:00:00Z",
            "sd": 0, "ph": 1, "nd": 1, "st": "done"}]})");
  // No "supply" is sent here, and the campaign comes back supplied, so leaving it out means true.
  // The new id is the highest in the file plus one: 7 + 1 = 8.
  const Reply first = t.call("POST", "/admin/finish/attack", {{"by", "jor"}, {"at", "SYR"}});
  ASSERT_EQ(first.status, 200) << first.body;
  const json::value& campaign = first.body.at("campaign");
  EXPECT_EQ(campaign.at("id").as_int64(), 8);
  EXPECT_TRUE(campaign.at("supply").as_bool());
  EXPECT_EQ(campaign.at("status").as_string(), "running");
  EXPECT_EQ(campaign.at("phase").as_int64(), 1);
  EXPECT_EQ(t.logged("owner (finish) attack JOR → SYR: "), 1u);
  EXPECT_EQ(t.logged(" provinces, supply true"), 1u);

  // A different supply setting does not make it another campaign: the running one for the same
  // pair still blocks it.
  const Reply again =
      t.call("POST", "/admin/finish/attack", {{"by", "JOR"}, {"at", "SYR"}, {"supply", false}});
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.body, error("هذا الهجوم جارٍ بالفعل: أوقفه أولاً لتبدأ غيره"));
  EXPECT_EQ(t.call("POST", "/admin/finish/attack", {{"by", "SYR"}, {"at", "SYR"}}).body,
            error("اختر دولة أخرى للهجوم عليها"));

  const Reply stopped = t.call("POST", "/admin/finish/stop", {{"id", 8}});
  ASSERT_EQ(stopped.status, 200);
  EXPECT_EQ(stopped.body.at("campaign").at("status").as_string(), "stopped");
  EXPECT_TRUE(stopped.body.at("campaign")
                  .at("log")
                  .as_array()[0]
                  .as_string()
                  .ends_with("أوقفه المالك (الحرب تبقى قائمة والقوات في أماكنها)"));
  // Stopping twice is harmless: the second call returns the same campaign with no further line in
  // its log or the server's.
  EXPECT_EQ(t.call("POST", "/admin/finish/stop", {{"id", 8}}).body, stopped.body);
  EXPECT_EQ(t.logged("owner (finish) stopped attack 8"), 1u);
  // Id 7 belongs to round 99, so this round cannot stop it. A request without an id gets 404 too.
  EXPECT_EQ(t.call("POST", "/admin/finish/stop", {{"id", 7}}).body, error("الهجوم غير موجود"));
  EXPECT_EQ(t.call("POST", "/admin/finish/stop", {}).status, 404);

  // The saves dropped the old round's campaign, so the next id follows this round's.
  const Reply next =
      t.call("POST", "/admin/finish/attack", {{"by", "JOR"}, {"at", "SYR"}, {"supply", false}});
  ASSERT_EQ(next.status, 200) << next.body;
  EXPECT_EQ(next.body.at("campaign").at("id").as_int64(), 9);
  EXPECT_FALSE(next.body.at("campaign").at("supply").as_bool());
  const Reply overview = t.call("GET", "/admin/finish");
  const json::array& listed = overview.body.at("campaigns").as_array();
  ASSERT_EQ(listed.size(), 2u);
  // The newest campaign is listed first: 9, then the stopped 8.
  EXPECT_EQ(listed[0].at("id").as_int64(), 9);
  // Saving finishes later than the answer, so the file is read only after the pending saves are
  // done.
  t.live.onStrand([&] { t.live.server().waitForSaves(); });
  const json::value file = json::parse(readFileBytes(t.live.folder.path() / "data" / "finish.json"));
  EXPECT_EQ(file.at("list").as_array().size(), 2u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
