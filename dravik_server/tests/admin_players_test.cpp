// The owner's player list and duplicate-account report over real HTTP with the
// admin token: who is listed and how, the free countries, and which pairs of
// leaders are reported, with their reasons, scores and groups.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "name_fold.h"
#include "owner_client.h"

namespace dravik::testing {
// Starts a fresh server per HTTP test, writes accounts and world state straight into it, and then
// compares the JSON reply with that state. State is touched through onStrand, so a change is
// complete before the next request is sent. Instants are offsets from fixtureNow(), which lets the
// tests compare times exactly. The first test calls the folding functions directly; the duplicate
// tests then meet the same folding through names that differ in spelling. The table of duplicate
// pairs shares one server and empties it between cases.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// A JSON object iterates its keys in insertion order, so comparing this list with a literal checks
// the order of the fields and catches a field that was added or dropped.
std::vector<std::string> keysOf(const json::object& o) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : o) keys.emplace_back(key);
  return keys;
}

// Returns the first entry of that name as a reference into the list, so the parsed reply has to
// outlive it. A missing name throws, which fails the test with the name in the message.
const json::object& entryOf(const json::array& list, const std::string& name) {
  for (const json::value& e : list)
    if (e.at("name") == json::value(name)) return e.as_object();
  throw std::runtime_error("no entry for " + name);
}

// The two keys differ in how much they drop: "  Abu-Ali  " folds to "abu-ali", keeping the hyphen,
// while its nickname key is "abuali". Names that differ in blanks or punctuation can therefore
// still share a nickname key.
TEST(NameFolding, FoldsCaseBlanksArabicVariantsAndKeepsOnlyLettersAndDigitsInNicknames) {
  struct Case {
    const char* text;
    const char* folded;
    const char* nickname;
  };
  const std::vector<Case> cases = {
      {"  Abu-Ali  ", "abu-ali", "abuali"},
      {"abu \t  ali", "abu ali", "abuali"},
      {"أحمد إبراهيم آدم", "احمد ابراهيم ادم", "احمدابراهيمادم"},
      {"فاطمة مصطفى", "فاطمه مصطفي", "فاطمهمصطفي"},
      {"مُحَمَّد", "مُحَمَّد", "محمد"},  // the vowel signs go from nicknames only
      {"ÇAĞRI", "çağri", "çağri"},
      {"Player_٣٤", "player_٣٤", "player٣٤"},  // Arabic-Indic digits are digits
      {"★★ !!", "★★ !!", ""},
      {"", "", ""},
      // Look-alikes: the stretch, zero-width characters, Persian letters, Cyrillic drawn as Latin.
      {"ســـارة", "ساره", "ساره"},
      {"سا\u200dرة\u200b", "ساره", "ساره"},
      {"علی کریم", "علي كريم", "عليكريم"},
      {"\u0430li", "ali", "ali"},
  };
  for (const Case& c : cases) {
    // The loop has the same two expectations for every row, so the trace tells which text failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(foldedText(c.text), c.folded);
    EXPECT_EQ(nicknameKey(c.text), c.nickname);
  }
}

// Seven of the eight accounts must appear: three leaders, a helper, an applicant and two banned
// ones. Each is set up so that one rule decides a field, and the absent fields are checked as well
// as the present ones.
TEST(PlayerList, ListsTheRoundsAccountsAndTheBannedWithTheirStateHighestPointsFirst) {
  OwnerClient admin;
  const UtcTime now = fixtureNow();
  const std::string arv = admin.leader("ARV", "أمير", [&](PlayerRecord& a) {
    // The code is listed while tvU lies ahead. ARV has an hour left and shows it; BAL's ran out
    // one second ago, so its entry has no takeoverCode at all.
    a.tvC = "CODE22";
    a.tvU = now + 1h;
    a.seen = now - 3h;
    a.rn = "أمير سالم";
  });
  const std::string bal = admin.leader("BAL", "بدر", [&](PlayerRecord& a) {
    a.tvC = "OLD333";
    a.tvU = now - 1s;  // expired
  });
  const std::string kes = admin.leader("KES", "كامل");
  admin.onStrand([&] {
    GameState& w = admin.world();
    // Chosen to tell truncation from rounding: 0.456 must be listed as 45, where rounding would
    // give 46.
    w.countries[static_cast<std::size_t>(admin.index("ARV"))].nuclearProgress = 0.456;
    // Both ends of the scale leave the fields out: a complete programme here, and KES, which keeps
    // its initial progress, have no nuke entry.
    w.countries[static_cast<std::size_t>(admin.index("BAL"))].nuclearProgress = 1;  // complete
    DravikServer& s = admin.server();
    const std::int64_t id = s.round().id;
    PlayerRecord& helper = s.players().create("device-helper", "مساعد", now);
    // Helper and applicant have no country of their own. aOf and aPen give the teamAr text, and
    // aRnd ties them to the current round, so the helper counts as inRound although countryAr is
    // null.
    helper.aRnd = id;
    helper.aOf = admin.index("ARV");
    PlayerRecord& asking = s.players().create("device-asking", "طالب", now);
    asking.aRnd = id;
    asking.aPen = admin.index("BAL");
    PlayerRecord& gone = s.players().create("device-gone", "محظور", now);  // banned, left the round
    // The round id alone does not put an account in the round: this one carries the current id but
    // no country, and must be listed with inRound false and null points.
    gone.round = id;
    gone.ban = true;
    gone.banR = "غش";
    s.players().create("device-idle", "خامل", now);                     // neither in the round nor banned
    PlayerRecord& old = s.players().create("device-old", "قديم", now);  // banned in an earlier round
    // The country is kept from the round before. It must neither show as countryAr nor take SUN
    // off the free list checked at the end.
    old.round = id - 1;
    old.country = admin.index("SUN");
    old.ban = true;
  });

  const OwnerReply r = admin.get("/admin/players");
  ASSERT_EQ(r.status, 200) << r.body;
  const json::object& reply = r.body.as_object();
  EXPECT_EQ(keysOf(reply), (std::vector<std::string>{"list", "spare", "awayLimit", "free"}));
  const json::array& list = reply.at("list").as_array();
  // Three leaders, the helper, the applicant and the two banned accounts; device-idle is the one
  // left out.
  ASSERT_EQ(list.size(), 7u);

  const json::object& a = entryOf(list, "أمير");
  EXPECT_EQ(keysOf(a), (std::vector<std::string>{
                           "token",       "name",      "realName",     "phone",        "age",
                           "gender",      "residence", "registeredAt", "countryAr",    "points",
                           "rank",        "online",    "seen",         "gold",         "supporter",
                           "idleExempt",  "banned",    "suspended",    "banReason",    "inRound",
                           "canHandover", "nuke",      "nukeLeft",     "takeoverCode", "takeoverUntil"}));
  EXPECT_EQ(a.at("token"), json::value(arv));
  EXPECT_EQ(a.at("realName"), "أمير سالم");
  EXPECT_EQ(a.at("nuke"), 45);
  // The type alone is checked here, so the test does not depend on how the remaining time is
  // worked out.
  EXPECT_TRUE(a.at("nukeLeft").is_int64());
  EXPECT_EQ(a.at("takeoverCode"), "CODE22");
  EXPECT_EQ(a.at("takeoverUntil"), json::value(writeUtcTime(now + 1h)));
  EXPECT_EQ(a.at("canHandover"), true);  // away three hours, past the one-hour limit
  EXPECT_EQ(a.at("online"), false);
  EXPECT_EQ(a.at("seen"), json::value(writeUtcTime(now - 3h)));

  const json::object& b = entryOf(list, "بدر");
  EXPECT_FALSE(b.contains("nuke"));
  EXPECT_FALSE(b.contains("nukeLeft"));
  EXPECT_FALSE(b.contains("takeoverCode"));
  EXPECT_EQ(b.at("canHandover"), false);                 // seen just now
  EXPECT_FALSE(entryOf(list, "كامل").contains("nuke"));  // never started

  const json::object& helper = entryOf(list, "مساعد");
  // The expected names come from the running world, read on the strand, so the test holds whatever
  // the atlas calls these countries.
  const std::string arvAr = admin.onStrand([&] { return admin.world().nameOf(admin.index("ARV")); });
  const std::string balAr = admin.onStrand([&] { return admin.world().nameOf(admin.index("BAL")); });
  EXPECT_EQ(helper.at("teamAr"), json::value("مساعد في " + arvAr));
  EXPECT_TRUE(helper.at("countryAr").is_null());
  EXPECT_FALSE(helper.contains("canHandover"));
  EXPECT_EQ(helper.at("inRound"), true);
  EXPECT_EQ(entryOf(list, "طالب").at("teamAr"), json::value("ينتظر قبوله في " + balAr));

  const json::object& gone = entryOf(list, "محظور");
  EXPECT_EQ(gone.at("inRound"), false);
  EXPECT_EQ(gone.at("banned"), true);
  EXPECT_EQ(gone.at("banReason"), "غش");
  EXPECT_TRUE(gone.at("points").is_null());
  // An earlier round's country is not this round's.
  const json::object& old = entryOf(list, "قديم");
  EXPECT_TRUE(old.at("countryAr").is_null());
  EXPECT_EQ(old.at("inRound"), false);

  // Highest points first; an entry without points counts as -1 and comes after every leader.
  double last = 1e18;
  // Starting at 1e18 lets the first entry pass, and each later one must not exceed its
  // predecessor. Equal points are allowed in either order.
  for (const json::value& e : list) {
    const double p = e.at("points").is_null() ? -1 : static_cast<double>(e.at("points").as_int64());
    EXPECT_LE(p, last) << e;
    last = p;
  }
  // With three leaders, index 2 is the last entry that has points and index 3 the first without.
  EXPECT_FALSE(list.at(2).at("points").is_null());
  EXPECT_TRUE(list.at(3).at("points").is_null());

  // The free countries: living, with land, led by nobody.
  json::array ids;
  // The ids are collected in reply order, so the comparison fixes the order too. ARV, BAL and KES
  // have leaders and must be missing.
  for (const json::value& f : reply.at("free").as_array()) ids.push_back(f.at("id"));
  EXPECT_EQ(ids, (json::array{"SUN", "MIR"}));
  EXPECT_EQ(reply.at("awayLimit"), 1);
}

// With the argument true the world has enough leaderless countries to reach the cap, so the size
// is exactly 60. Turning the same round back to registration must empty the list, and the
// duplicates report must then say that neither play nor late entry is open.
TEST(PlayerList, FreeCountriesAreNoneInRegistrationAndAtMostSixtyOtherwise) {
  OwnerClient admin(true);
  OwnerReply r = admin.get("/admin/players");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body.at("free").as_array().size(), 60u);
  admin.onStrand([&] {
    admin.server().round().registration = true;
    admin.server().round().start = fixtureNow() + 5h;  // the clock does not start it meanwhile
  });
  r = admin.get("/admin/players");
  EXPECT_EQ(r.body.at("free"), json::array());
  const OwnerReply d = admin.get("/admin/dupes");
  EXPECT_EQ(d.body.at("started"), false);
  EXPECT_EQ(d.body.at("lateOpen"), false);
}

// ---- duplicate accounts --------------------------------------------------------------------------

struct Person {
  std::string name;
  std::string realName;
  std::string ip;
  // Zero never makes a match: the case of the same address alone leaves both ages at 0 and must
  // report nothing.
  std::int64_t age = 0;
  std::string gender;
  // An offset back from now, so a larger value is an earlier sign-up. The quick return is measured
  // from the first person's seen to the second's signedUp.
  std::chrono::seconds signedUp{0};  // before now
  std::chrono::seconds seen{0};      // before now
};

// The expected scores fit these weights: real name 3, address 2, quick return 2, nickname 1, age
// with gender 1. Address plus nickname makes 3 and is reported; the address alone stays at 2. Age
// with gender plus a quick return also reaches 3, yet is refused because neither is a strong
// reason.
TEST(DuplicateAccounts, ReportsOnlyPairsWithAStrongReasonAndAScoreOfThree) {
  const std::string quick = "توقف الأول ثم سجّل الثاني بعد ";
  struct Case {
    const char* what;
    Person a;
    Person b;
    int score;  // 0: not reported
    std::vector<std::string> why;
  };
  // The quick-return rows work in whole minutes. Last seen 7200 s ago and a sign-up 30 minutes ago
  // give 120 - 30 = 90, the last value accepted; 29 minutes ago gives 91. A sign-up 7230 s ago is
  // half a minute early and truncates to 0, while 121 minutes ago gives -1 and fails. An absence
  // of 3630 s is 60 whole minutes, which is not more than 60.
  const std::vector<Case> cases = {
      {"same real name, the surname not tested",
       {"n1", "Ali Hasan"},
       {"n2", "ali   hasan"},
       3,
       {"نفس الاسم الحقيقي"}},
      {"one-word real names match as real names", {"n1", "Ali"}, {"n2", "ali"}, 3, {"نفس الاسم الحقيقي"}},
      {"Arabic letter variants",
       {"n1", "أحمد إبراهيم آدم فاطمة مصطفى"},
       {"n2", "احمد ابراهيم ادم فاطمه مصطفي"},
       3,
       {"نفس الاسم الحقيقي"}},
      {"surname, age and gender and a quick return are no strong reason",
       {"n1", "Omar Hasan", "", 20, "m", 300min, 7200s},
       {"n2", "Said Hasan", "", 20, "m", 90min, 0s},
       0,
       {}},
      {"a one-word name is never a surname",
       {"n1", "Ali", "1.2.3.4", 30, "f"},
       {"n2", "Sami Ali", "1.2.3.4", 30, "f"},
       3,
       {"سجّلا من نفس الإنترنت", "نفس العمر والجنس"}},
      {"the same address alone", {"n1", "", "1.2.3.4"}, {"n2", "", "1.2.3.4"}, 0, {}},
      {"the same address and nickname",
       {"Abu-Ali", "", "1.2.3.4"},
       {"abu ali", "", "1.2.3.4"},
       3,
       {"سجّلا من نفس الإنترنت", "نفس اللقب"}},
      {"vowel signs do not tell nicknames apart",
       {"مُحَمَّد", "", "1.2.3.4"},
       {"محمد", "", "1.2.3.4"},
       3,
       {"سجّلا من نفس الإنترنت", "نفس اللقب"}},
      {"names of symbols only never match", {"★★", "", "1.2.3.4"}, {"★★", "", "1.2.3.4"}, 0, {}},
      {"a return 90 minutes after the first was last seen",
       {"n1", "", "1.2.3.4", 0, "", 300min, 7200s},
       {"n2", "", "1.2.3.4", 0, "", 30min, 0s},
       4,
       {"سجّلا من نفس الإنترنت", quick + "90 دقيقة"}},
      {"91 minutes is too late",
       {"n1", "", "1.2.3.4", 0, "", 300min, 7200s},
       {"n2", "", "1.2.3.4", 0, "", 29min, 0s},
       0,
       {}},
      {"signed up a whole minute before the first was last seen",
       {"n1", "", "1.2.3.4", 0, "", 300min, 7200s},
       {"n2", "", "1.2.3.4", 0, "", 121min, 0s},
       0,
       {}},
      {"signed up less than a minute before the first was last seen counts as 0",
       {"n1", "", "1.2.3.4", 0, "", 300min, 7200s},
       {"n2", "", "1.2.3.4", 0, "", 7230s, 0s},
       4,
       {"سجّلا من نفس الإنترنت", quick + "0 دقيقة"}},
      {"the first must have been away more than 60 whole minutes",
       {"n1", "", "1.2.3.4", 0, "", 300min, 3630s},
       {"n2", "", "1.2.3.4", 0, "", 30min, 0s},
       0,
       {}},
  };
  OwnerClient admin;
  const UtcTime now = fixtureNow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The server is shared by all rows, so accounts and the world's players are both cleared, or
    // leaders of the previous row would join the comparison. front() is asked for again after each
    // removal, so no iterator outlives a change.
    admin.onStrand([&] {
      PlayerRegistry& players = admin.server().players();
      while (!players.all().empty()) players.remove(*players.all().front());
      admin.world().players.clear();
    });
    for (const auto& [person, country] : {std::pair{&c.a, "ARV"}, std::pair{&c.b, "BAL"}}) {
      admin.leader(country, person->name, [&](PlayerRecord& r) {
        r.rn = person->realName;
        r.ip = person->ip;
        r.age = person->age;
        r.sex = person->gender;
        r.rat = now - person->signedUp;
        r.seen = now - person->seen;
      });
    }
    const OwnerReply r = admin.get("/admin/dupes");
    ASSERT_EQ(r.status, 200) << r.body;
    const json::array& groups = r.body.at("groups").as_array();
    // A pair below the bar must leave the whole report empty, not give a group with a low score.
    if (c.score == 0) {
      EXPECT_EQ(groups, json::array()) << r.body;
      continue;
    }
    ASSERT_EQ(groups.size(), 1u) << r.body;
    const json::array& pairs = groups[0].at("pairs").as_array();
    ASSERT_EQ(pairs.size(), 1u);
    // Rows that leave both sign-up times at zero tie, and the person created first must then come
    // first as well.
    EXPECT_EQ(pairs[0].at("a"), json::value(c.a.name));  // the earlier sign-up first
    EXPECT_EQ(pairs[0].at("score"), c.score);
    // Compared as an array, so the reasons must also come in the expected order.
    json::array why;
    for (const std::string& w : c.why) why.emplace_back(w);
    EXPECT_EQ(pairs[0].at("why"), why);
  }
}

// Apart from the connection this is the 90-minute pair that scores 4 in the table. While the first
// account is online only the address counts, and 2 points are not reported.
TEST(DuplicateAccounts, AnOnlineFirstAccountNeverGivesTheQuickReturn) {
  OwnerClient admin;
  const UtcTime now = fixtureNow();
  const std::string first = admin.leader("ARV", "n1", [&](PlayerRecord& r) {
    r.ip = "1.2.3.4";
    r.rat = now - 300min;
  });
  admin.leader("BAL", "n2", [&](PlayerRecord& r) {
    r.ip = "1.2.3.4";
    r.rat = now - 30min;
  });
  WsClient ws(admin.live.port());
  ASSERT_TRUE(ws.send(
      writeJson(json::object{{"op", "hello"}, {"token", first}, {"p", "android"}, {"v", 3}, {"b", 0}})));
  // Waiting for the answer means the hello has been handled before seen is set back, so the
  // greeting cannot overwrite the two hours. The socket stays open until the report is read.
  ASSERT_TRUE(ws.receive().has_value());
  // Online, though last seen two hours ago, 90 minutes before the second signed up.
  admin.onStrand([&] { admin.account(first).seen = now - 120min; });
  EXPECT_EQ(admin.get("/admin/dupes").body.at("groups"), json::array());
}

TEST(DuplicateAccounts, PairsSharingAnAccountMergeIntoOneGroupAndGroupsGoByScore) {
  OwnerClient admin;
  const UtcTime now = fixtureNow();
  // Charlie and Delta are created before Bravo, who signed up earlier, so the expected member
  // order can only come from the sign-up times.
  auto person = [&](const std::string& country, const std::string& name, const std::string& real,
                    const std::string& ip, int minutesAgo, int age = 0) {
    admin.leader(country, name, [&](PlayerRecord& r) {
      r.rn = real;
      r.ip = ip;
      r.age = age;
      r.sex = "m";
      r.rat = now - std::chrono::minutes(minutesAgo);
    });
  };
  // Found in the order (A, B), (C, D), then (B, C), which joins the first two groups.
  person("ARV", "Alpha", "Karim Saleh", "1.1.1.1", 40);
  person("BAL", "Charlie", "Nabil Fares", "9.9.9.9", 20, 25);
  person("KES", "Delta", "nabil fares", "4.4.4.4", 10);
  person("SUN", "Bravo", "karim saleh", "9.9.9.9", 30, 25);
  person("MIR", "Echo", "Zaid Omar", "5.5.5.5", 50);
  admin.leader("ARV", "Foxtrot", [&](PlayerRecord& r) {  // a second pair of higher score
    r.rn = "zaid omar";
    r.ip = "7.7.7.7";
    r.rat = now - 45min;
    // The account is created as Foxtrot and renamed, so it shares both real name and nickname with
    // Echo: 3 + 1 = 4.
    r.name = "echo";
  });
  // A banned account is never compared.
  admin.leader("BAL", "Banned", [&](PlayerRecord& r) {
    // The real name equals Alpha's, so without the ban this account would appear as a further
    // member and pair of the merged group.
    r.rn = "Karim Saleh";
    r.ban = true;
  });

  const OwnerReply r = admin.get("/admin/dupes");
  ASSERT_EQ(r.status, 200) << r.body;
  const json::object& reply = r.body.as_object();
  EXPECT_EQ(keysOf(reply), (std::vector<std::string>{"groups", "started", "lateOpen", "lateUntil", "seats"}));
  const json::array& groups = reply.at("groups").as_array();
  ASSERT_EQ(groups.size(), 2u) << r.body;
  EXPECT_EQ(groups[0].at("score"), 4);  // real name and nickname
  const json::object& merged = groups[1].as_object();
  // The score of a group is that of its best pair, not a sum: three pairs of 3 points still give
  // 3, so this group comes after the one with 4.
  EXPECT_EQ(merged.at("score"), 3);
  json::array members;
  for (const json::value& m : merged.at("members").as_array()) members.push_back(m.at("name"));
  EXPECT_EQ(members, (json::array{"Alpha", "Bravo", "Charlie", "Delta"}));  // by sign-up time
  json::array pairs;
  for (const json::value& p : merged.at("pairs").as_array())
    pairs.push_back(json::array{p.at("a"), p.at("b")});
  // All three pairs score 3, yet the two found by real name come before the one found by address,
  // age and gender.
  EXPECT_EQ(pairs, (json::array{json::array{"Alpha", "Bravo"}, json::array{"Charlie", "Delta"},
                                json::array{"Bravo", "Charlie"}}));
  const json::object& member = merged.at("members").at(0).as_object();
  EXPECT_EQ(keysOf(member),
            (std::vector<std::string>{"token", "name", "realName", "phone", "age", "gender", "residence",
                                      "registeredAt", "countryAr", "since", "seen", "online", "points"}));
  EXPECT_EQ(member.at("since"), json::value(writeUtcTime(now - 40min)));
  EXPECT_EQ(reply.at("started"), true);
  EXPECT_EQ(reply.at("lateOpen"), true);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
