// The owner's actions on one account, run on the round's strand of a server on
// the fixture world: what each one changes, refuses and tells, and the owner
// log that records them.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>

#include "data/world_atlas.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "owner_words.h"
#include "server_fixture.h"

namespace dravik::testing {
// Sends owner actions to the server as JSON bodies and checks the answer together with what
// changed. An empty answer means the action was done; otherwise it is the Arabic refusal shown to
// the owner. Effects are read from wherever they land: the account, the world's countries, frames
// and close codes on a test session, the account's notice queue, the server log, and files once
// their saves have finished. Tests that need a server build their own Owner, so no balance, ban or
// seat carries over from one to the next.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// The configuration is set before open() so that the server starts with room for ten players.
// Several tests seat two leaders and still need free countries left over.
struct Owner {
  Owner() {
    fx.config.maxPlayers = 10;
    fx.open();
  }
  DravikServer& server() { return *fx.server; }
  GameState& world() { return server().round().state(); }
  // Seats a player through the real join, so the account, the world's player list and the season
  // record agree as they would in play. Without a name the device id goes into it, which keeps
  // default names distinct. The reference belongs to the server's players and must not be used
  // after an erase.
  PlayerRecord& seat(const std::string& device, const std::string& country, const std::string& name = "") {
    auto [account, refusal] =
        server().seating().join(device, name.empty() ? "قائد " + device : name, country);
    EXPECT_EQ(refusal, "");
    return *account;
  }
  // Makes a team member by writing the fields directly, without any invitation step. The leader
  // must already be seated, because his country is dereferenced. The current round's id is stored
  // beside the country, tying the membership to this round.
  PlayerRecord& assistant(PlayerRecord& leader, const std::string& name) {
    PlayerRecord& a = server().players().create("device-help-" + name, name, fx.clock.now());
    a.aOf = *leader.country;
    a.aRnd = server().round().id;
    a.tRoles = {"economy"};
    return a;
  }
  // The body is taken by value, so token and action are written into a copy and one literal can
  // serve several calls. Returns nullopt when the action went through and the refusal text when it
  // did not.
  std::optional<std::string> act(const PlayerRecord& account, const std::string& action,
                                 json::object more = {}) {
    more["token"] = account.token;
    more["action"] = action;
    return server().ownerActions().playerAction(more);
  }
  // The id must exist in the atlas, as the lookup is dereferenced unchecked; unknown ids are
  // tested only through act().
  int index(const std::string& id) { return *server().atlas().indexOf(std::string_view(id)); }
  // Log lines are written by queued saves, so the file is read only after those finish; an earlier
  // read could miss the newest line.
  json::array ownerLog() {
    server().waitForSaves();
    return json::parse(fx.readData("owner-actions.json")).as_array();
  }
  ServerFixture fx;
};

/// The "msg" of every wallet frame, then forgets the frames.
std::vector<std::string> wallets(TestSession& s) {
  std::vector<std::string> out;
  for (const json::object& f : s.take())
    if (f.at("op") == "wallet") out.emplace_back(f.at("msg").as_string());
  return out;
}

TEST(OwnerActions, UnknownTokensAndActionsAreRefused) {
  Owner o;
  PlayerRecord& a = o.seat("device-owner-1", "ARV");
  // Calls playerAction directly because act() needs an account to take the token from. The amount
  // is valid, so only the token can cause the refusal.
  EXPECT_EQ(o.server().ownerActions().playerAction(
                json::object{{"token", "nobody"}, {"action", "gold"}, {"amount", 5}}),
            "اللاعب غير موجود");
  EXPECT_EQ(o.act(a, "promote"), "إجراء غير معروف");
  // With no account to name there is no log line either.
  EXPECT_EQ(o.server().ownerActions().actionAr(json::object{{"token", "nobody"}, {"action", "gold"}}),
            std::nullopt);
}

// All cases share one account and one session, so each sets the balance first and drains the
// frames afterwards.
TEST(OwnerActions, GoldStaysWithinZeroAndTheCeiling) {
  Owner o;
  PlayerRecord& a = o.seat("device-owner-1", "ARV");
  a.freeDay = PlayerRecord::today(o.fx.clock.now());  // no daily gift in the way
  TestSession s(o.server());
  s.hello(a.token);
  // Drops the frames sent on hello, so that wallets() later sees only what the action caused.
  s.take();
  struct Case {
    const char* name;
    json::value amount;  // null: left out
    std::int64_t before;
    std::optional<std::string> refusal;
    std::int64_t after;
    const char* told;
  };
  // The amount is cut to a whole number before the zero check, so 0.7 is refused like a missing
  // one. 20 - 50 would be -30 and stops at 0. 4294967296 is 2^32, which would become 0 if squeezed
  // into 32 bits; here it is accepted and the balance stops at 1073741824. The player is told the
  // amount given, not the part that fitted.
  const std::vector<Case> cases = {
      {"missing", nullptr, 10, "اكتب الكمية", 10, nullptr},
      {"zero", 0, 10, "اكتب الكمية", 10, nullptr},
      {"a fraction cut to zero", 0.7, 10, "اكتب الكمية", 10, nullptr},
      {"a gift", 25, 10, std::nullopt, 35, "هدية: 25 ذهب من إدارة اللعبة"},
      {"taken below zero", -50, 20, std::nullopt, 0, "عدّلت الإدارة رصيدك من الذهب"},
      {"past the ceiling", 4294967296.0, 5, std::nullopt, 1073741824, "هدية: 4294967296 ذهب من إدارة اللعبة"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.gold = c.before;
    json::object body;
    // A null amount leaves the key out of the body altogether, which is the missing case.
    if (!c.amount.is_null()) body["amount"] = c.amount;
    EXPECT_EQ(o.act(a, "gold", body), c.refusal);
    EXPECT_EQ(a.gold, c.after);
    const std::vector<std::string> told = wallets(s);
    // A refused action must send no wallet frame at all, not merely a different one.
    if (c.told)
      EXPECT_EQ(told, std::vector<std::string>{c.told});
    else
      EXPECT_TRUE(told.empty());
  }
  EXPECT_TRUE(o.fx.logged("owner gave " + a.name + " 25 gold"));
  // The mode is checked even for a valid amount, so 5 gold is refused in a round that has no use
  // for it.
  o.server().settings().mode = "challenge";
  EXPECT_EQ(o.act(a, "gold", {{"amount", 5}}), "هذه الجولة بلا ذهب: لا فائدة من إعطاء الذهب فيها");
}

// Amounts are in millions of dollars, and the limit of 1e12 is inclusive in both directions.
TEST(OwnerActions, MoneyReachesTheTreasuryUpToATrillionMillionsAndIsToldInWords) {
  Owner o;
  PlayerRecord& a = o.seat("device-owner-1", "ARV");
  PlayerRecord& helper = o.assistant(a, "عون");
  const int c = static_cast<int>(*a.country);
  // A reference into the world, so each later read shows the treasury after the action.
  double& treasury = o.world().countries[static_cast<std::size_t>(c)].treasury;
  const std::string countryAr = o.world().nameOf(c);

  // An assistant belongs to a country but does not lead it, so money cannot be sent through him.
  EXPECT_EQ(o.act(helper, "money", {{"amount", 5}}), "هذا اللاعب لا يقود دولة في الجولة الحالية");
  // Zero, one million past either limit and an explicit null get the same refusal. Doubles still
  // hold 1e12 + 1 exactly, so the boundary really is crossed.
  for (const json::value& amount :
       {json::value(0), json::value(1e12 + 1), json::value(-1e12 - 1), json::value(nullptr)}) {
    SCOPED_TRACE(writeJson(amount));
    const double before = treasury;
    EXPECT_EQ(o.act(a, "money", {{"amount", amount}}), "اكتب المبلغ");
    EXPECT_EQ(treasury, before);
  }
  const double before = treasury;
  EXPECT_EQ(o.act(a, "money", {{"amount", 1e12}}), std::nullopt);
  // The expected values repeat the same additions in the same order, so any rounding at this size
  // is identical and exact comparison holds.
  EXPECT_EQ(treasury, before + 1e12);
  EXPECT_EQ(o.act(a, "money", {{"amount", -1500}}), std::nullopt);
  EXPECT_EQ(treasury, before + 1e12 - 1500);
  const auto& queue = o.server().ledger().noticeQueues[a.token];
  // Guards the two reads from the end of the queue that follow.
  ASSERT_GE(queue.size(), 2u);
  // 1e12 million dollars is 1e18 dollars, which is 1000000 trillion. No unit above the trillion is
  // used, so the count grows instead.
  EXPECT_EQ(queue[queue.size() - 2].at("t"),
            json::value("أضافت إدارة اللعبة 1000000 تريليون دولار إلى خزينة " + countryAr));
  EXPECT_EQ(queue.back().at("k"), "warning");
  // The sign moves into the verb: -1500 million is told as 1.50 billion taken, under the "warning"
  // kind. The server log keeps the signed figure.
  EXPECT_EQ(queue.back().at("t"), json::value("خصمت إدارة اللعبة 1.50 مليار دولار من خزينة " + countryAr));
  EXPECT_EQ(queue.back().at("a"), true);
  EXPECT_TRUE(o.fx.logged("owner took -1500M from " + countryAr + " (" + a.name + ")"));
  // Wording an action does not need it to have been applied; this is the text for the owner log.
  EXPECT_EQ(o.server().ownerActions().actionAr(
                json::object{{"token", a.token}, {"action", "money"}, {"amount", 20}}),
            "أموال لخزينة " + a.name + " (" + countryAr + "): 20 مليون دولار");
}

// Money moves up a unit at 1000 and at 1'000'000 million. Whole results carry no decimals and
// others carry two, so 1500 reads 1.50 billion but 1000 reads 1 billion. One and two hours have
// words of their own without a digit; other fractions of an hour keep one decimal, so 1.25 reads
// 1.2.
TEST(OwnerActions, AmountsAndHoursInWords) {
  struct Money {
    double millions;
    const char* words;
  };
  for (const Money m : {Money{20, "20 مليون دولار"}, Money{2.5, "2.50 مليون دولار"},
                        Money{1500, "1.50 مليار دولار"}, Money{1000, "1 مليار دولار"},
                        Money{1'000'000, "1 تريليون دولار"}, Money{2'250'000, "2.25 تريليون دولار"}})
    EXPECT_EQ(moneyAr(m.millions), m.words) << m.millions;
  struct Hours {
    double hours;
    const char* words;
  };
  for (const Hours h : {Hours{1, "ساعة"}, Hours{2, "ساعتين"}, Hours{720, "720 ساعة"}, Hours{1.25, "1.2 ساعة"},
                        Hours{0.5, "0.5 ساعة"}})
    EXPECT_EQ(hoursAr(h.hours), h.words) << h.hours;
}

// Suspending a leader cuts off his team as well: both sessions close with the same code and
// reason, although only the leader's account is acted on.
TEST(OwnerActions, SuspensionClosesTheLeadersAndTheTeamsLinks) {
  Owner o;
  PlayerRecord& leader = o.seat("device-owner-1", "ARV");
  PlayerRecord& helper = o.assistant(leader, "عون");
  PlayerRecord& idle = o.server().players().create("device-idle-1", "بلا دولة", o.fx.clock.now());
  // Suspending needs a country, while lifting a suspension does not, so an account without a seat
  // can still be released.
  EXPECT_EQ(o.act(idle, "suspend", {{"on", true}}), "هذا اللاعب لا يقود دولة في هذه الجولة");
  EXPECT_FALSE(idle.susp);
  EXPECT_EQ(o.act(idle, "suspend", {{"on", false}}), std::nullopt);

  TestSession ls(o.server());
  ls.hello(leader.token);
  TestSession hs(o.server());
  hs.hello(helper.token);
  ls.take();
  hs.take();
  EXPECT_EQ(o.act(leader, "suspend"), std::nullopt);  // "on" left out counts as on
  EXPECT_TRUE(leader.susp);
  for (TestSession* s : {&ls, &hs}) {
    ASSERT_TRUE(s->link->closed.has_value());
    EXPECT_EQ(s->link->closed->first, 4003);
    EXPECT_EQ(s->link->closed->second, "suspended");
    // The explanation is the last frame sent, so the player learns why the link closed.
    EXPECT_EQ(s->take().back().at("msg"), "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة");
  }
  EXPECT_FALSE(o.server().members().online(leader.token));
  EXPECT_TRUE(o.server().seating().held(helper));
  EXPECT_EQ(o.act(leader, "suspend", {{"on", false}}), std::nullopt);
  EXPECT_FALSE(leader.susp);
}

// Follows one account through ban, refused erase, unban and erase; each step relies on the state
// left by the one before.
TEST(OwnerActions, BanRemovesEraseNeedsTheBanLiftedAndRemovalLeavesTheCountryToTheComputer) {
  Owner o;
  PlayerRecord& leader = o.seat("device-owner-1", "ARV", "صاحب");
  PlayerRecord& helper = o.assistant(leader, "عون");
  const int country = static_cast<int>(*leader.country);
  TestSession s(o.server());
  s.hello(leader.token);
  s.take();
  // The reason is stored without its surrounding spaces.
  EXPECT_EQ(o.act(leader, "ban", {{"reason", "  شتائم  "}}), std::nullopt);
  EXPECT_TRUE(leader.ban);
  EXPECT_EQ(leader.banR, "شتائم");
  ASSERT_TRUE(s.link->closed.has_value());
  EXPECT_EQ(*s.link->closed, (std::pair<std::optional<int>, std::string>{4003, "removed"}));
  EXPECT_EQ(s.take().back().at("msg"), "أخرجتك إدارة اللعبة من الجولة");
  EXPECT_FALSE(leader.country.has_value());
  EXPECT_FALSE(helper.aOf.has_value());
  // The country must leave both lists; left in either, it would still count as led by a person.
  EXPECT_EQ(std::count(o.world().players.begin(), o.world().players.end(), country), 0);
  EXPECT_EQ(std::count(o.world().humans.begin(), o.world().humans.end(), country), 0);
  // The computer's leader gets a name of its own, so the banned player's name no longer shows on
  // the country.
  const std::string& computer = o.world().countries[static_cast<std::size_t>(country)].leader;
  EXPECT_FALSE(computer.empty());
  EXPECT_NE(computer, "صاحب");

  EXPECT_EQ(o.act(leader, "erase"), "هذا الحساب محظور: مسحه يلغي حظره. احظر جهازه أولاً ثم امسحه");
  EXPECT_EQ(o.act(leader, "unban"), std::nullopt);
  EXPECT_FALSE(leader.ban);
  EXPECT_EQ(leader.banR, "");
  // Copied because erasing destroys the account, and leader.token must not be read afterwards.
  const std::string token = leader.token;
  // Plants a waiting notice, so the later check proves that erase removes the queue and not that
  // there never was one.
  o.server().ledger().noticeQueues[token].push_back(json::object{{"k", "info"}, {"t", "x"}});
  EXPECT_EQ(o.act(leader, "erase"), std::nullopt);
  EXPECT_EQ(o.server().players().byToken(token), nullptr);
  EXPECT_FALSE(o.server().ledger().noticeQueues.contains(token));
  o.server().waitForSaves();  // the action queues its commit; the route answers after it
  // Searches the raw text, so the token would be found wherever in the saved file it remained.
  EXPECT_EQ(o.fx.readData("players.json").find(token), std::string::npos);
}

// Names are compared after trimming, so spaces around another player's name do not get it past the
// check.
TEST(OwnerActions, RenameRefusesAnotherPlayersNameButKeepsOnesOwn) {
  Owner o;
  PlayerRecord& a = o.seat("device-owner-1", "ARV", "سالم");
  o.seat("device-owner-2", "BAL", "كريم");
  TestSession s(o.server());
  s.hello(a.token);
  s.take();
  EXPECT_EQ(o.act(a, "rename", {{"name", "   "}}), "اكتب الاسم الجديد");
  EXPECT_EQ(o.act(a, "rename", {{"name", "  كريم  "}}), "هذا الاسم لاعب آخر في الجولة");
  EXPECT_EQ(a.name, "سالم");
  // The player's own name is left out of the comparison; otherwise saving it unchanged would be
  // refused as taken.
  EXPECT_EQ(o.act(a, "rename", {{"name", "سالم"}}), std::nullopt);
  // Angle brackets and outer spaces are stripped before the name is stored, in the account and on
  // the country alike.
  EXPECT_EQ(o.act(a, "rename", {{"name", " <نادر> "}}), std::nullopt);
  EXPECT_EQ(a.name, "نادر");
  EXPECT_EQ(o.world().countries[static_cast<std::size_t>(*a.country)].leader, "نادر");
  EXPECT_EQ(wallets(s).back(), "غيّرت إدارة اللعبة اسمك إلى «نادر»");
  EXPECT_TRUE(o.fx.logged("owner renamed سالم to نادر"));
}

// Progress is a fraction from 0 to 1 and the percent is added to it as points, not as a share of
// what remains: 0.3 + 25/100 = 0.55. Both ends refuse: at 0 nothing is being built, at 1 nothing
// is left to speed up.
TEST(OwnerActions, TheNuclearProgrammeMovesOnByAShareCappedAtComplete) {
  Owner o;
  PlayerRecord& a = o.seat("device-owner-1", "ARV");
  CountryState& c = o.world().countries[static_cast<std::size_t>(*a.country)];
  const std::string countryAr = o.world().nameOf(static_cast<int>(*a.country));
  c.nuclearProgress = 0;
  EXPECT_EQ(o.act(a, "nuke", {{"percent", 10}}), "لا يوجد برنامج نووي قيد البناء لهذه الدولة");
  c.nuclearProgress = 0.3;
  EXPECT_EQ(o.act(a, "nuke"), "اختر نسبة التسريع");
  EXPECT_EQ(o.act(a, "nuke", {{"percent", 25}}), std::nullopt);
  // Compared with a tolerance because 0.3 has no exact binary form.
  EXPECT_NEAR(c.nuclearProgress, 0.55, 1e-9);
  EXPECT_EQ(o.server().ledger().noticeQueues[a.token].back().at("t"),
            json::value("سرّعت إدارة اللعبة برنامج " + countryAr + " النووي: أُنجز 55%"));
  // 150 is held to 100, as the log line below shows, and 0.55 + 1 is then capped at exactly 1,
  // which selects the completion notice.
  EXPECT_EQ(o.act(a, "nuke", {{"percent", 150}}), std::nullopt);
  EXPECT_EQ(c.nuclearProgress, 1);
  EXPECT_EQ(o.server().ledger().noticeQueues[a.token].back().at("t"),
            json::value("أنجزت إدارة اللعبة برنامج " + countryAr + " النووي"));
  EXPECT_TRUE(o.fx.logged("on by 100% (" + a.name + ")"));
  EXPECT_EQ(o.act(a, "nuke", {{"percent", 10}}), "اكتمل البرنامج النووي لهذه الدولة");
}

TEST(OwnerActions, MoveTakesTheFirstFreeCountryOrANamedOneAndTheTeamFollows) {
  Owner o;
  PlayerRecord& a = o.seat("device-owner-1", "ARV");
  PlayerRecord& other = o.seat("device-owner-2", "BAL");
  PlayerRecord& helper = o.assistant(a, "عون");
  const int from = o.index("ARV");
  // Marks the old record with a value a fresh one need not have, so that the carry-over to the new
  // country can be seen below.
  o.world().seasonRecords.get(from)->eligible = false;
  // These refusals must leave the player where he was, which the check after them confirms.
  EXPECT_EQ(o.act(a, "move", {{"country", "BAL"}}), "هذه الدولة غير متاحة");
  EXPECT_EQ(o.act(a, "move", {{"country", "XYZ"}}), "دولة غير معروفة");
  EXPECT_EQ(o.act(helper, "move"), "هذا اللاعب لا يقود دولة في الجولة الجارية");
  EXPECT_EQ(*a.country, from);

  TestSession ls(o.server());
  ls.hello(a.token);
  ls.take();
  // Read before the move, since taking the country removes it from the free list.
  const int to = o.server().seating().freeCountries().front();
  const std::string toAr = o.world().nameOf(to);
  EXPECT_EQ(o.act(a, "move"), std::nullopt);
  EXPECT_EQ(*a.country, to);
  EXPECT_EQ(*helper.aOf, to);
  EXPECT_EQ(*other.country, o.index("BAL"));
  // The session is closed because it was opened for the old country; the message asks the player
  // to enter again.
  EXPECT_EQ(*ls.link->closed, (std::pair<std::optional<int>, std::string>{4003, "moved"}));
  EXPECT_EQ(ls.take().back().at("msg"), json::value("نقلتك إدارة اللعبة إلى " + toAr + ". ادخل من جديد"));
  EXPECT_EQ(std::count(o.world().players.begin(), o.world().players.end(), from), 0);
  EXPECT_EQ(std::count(o.world().players.begin(), o.world().players.end(), to), 1);
  EXPECT_EQ(o.world().countries[static_cast<std::size_t>(to)].leader, a.name);
  EXPECT_NE(o.world().countries[static_cast<std::size_t>(from)].leader, a.name);
  // The new country starts its season with the old one's eligibility; the old record stays.
  ASSERT_NE(o.world().seasonRecords.get(to), nullptr);
  EXPECT_FALSE(o.world().seasonRecords.get(to)->eligible);
  EXPECT_NE(o.world().seasonRecords.get(from), nullptr);
  EXPECT_TRUE(o.fx.logged("owner moved " + a.name + " from ARV to " +
                          o.server().atlas().countries[static_cast<std::size_t>(to)].id));
  // A named free country in lower case.
  const int next = o.server().seating().freeCountries().back();
  // Lower case and surrounding spaces are added on purpose: the id is trimmed and matched without
  // regard to case.
  std::string id = o.server().atlas().countries[static_cast<std::size_t>(next)].id;
  for (char& ch : id) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_EQ(o.act(a, "move", {{"country", " " + id + " "}}), std::nullopt);
  EXPECT_EQ(*a.country, next);
}

// A country counts as abandoned by how long ago its leader was seen. A refused request must leave
// no code behind.
TEST(OwnerActions, ALeadershipCodeLastsTwoDaysAndNeedsAnAbandonedCountry) {
  Owner o;
  PlayerRecord& a = o.seat("device-owner-1", "ARV");
  EXPECT_NE(o.act(a, "takeover"), std::nullopt);  // seen a moment ago
  EXPECT_EQ(a.tvC, "");
  // Moves the last visit 100 hours back instead of advancing the clock, so the code's expiry can
  // be compared with the same now().
  a.seen = o.fx.clock.now() - 100h;
  EXPECT_EQ(o.act(a, "takeover"), std::nullopt);
  EXPECT_EQ(a.tvC.size(), 6u);
  EXPECT_EQ(a.tvU, o.fx.clock.now() + 48h);
  // A direct handover needs an existing account as its target.
  EXPECT_EQ(o.act(a, "handover", {{"to", "nobody"}}), "اختر القائد الجديد");
}

TEST(OwnerActions, TheOwnerLogKeepsTheNewestThousandAndLosesNoLine) {
  Owner o;
  json::array old;
  // The file is newest first, so "0" is the newest old line and "999" the oldest.
  for (int i = 0; i < 1000; ++i)
    old.push_back(json::object{{"at", "x"}, {"round", 1}, {"what", std::to_string(i)}});
  o.fx.writeData("owner-actions.json", writeJson(old));
  // Two appends queued together both land, newest first.
  auto first = o.server().ownerActions().ownerAct("أول");
  // Queued before the first is waited for. If both read the file before either wrote it, the later
  // write would lose the other's line.
  auto second = o.server().ownerActions().ownerAct("ثان");
  first.wait();
  second.wait();
  const json::array log = o.ownerLog();
  ASSERT_EQ(log.size(), 1000u);
  EXPECT_EQ(log[0].at("what"), "ثان");
  EXPECT_EQ(log[1].at("what"), "أول");
  EXPECT_EQ(log[1].at("round"), 1);
  EXPECT_EQ(log[1].at("at"), json::value(writeUtcTime(o.fx.clock.now())));
  EXPECT_EQ(log[2].at("what"), "0");
  // 1000 old lines and 2 new ones make 1002; the cut to 1000 drops "999" and "998" from the end.
  EXPECT_EQ(log.back().at("what"), "997");

  // An unreadable log is kept aside and a new one begun; the action still stands.
  o.fx.writeData("owner-actions.json", "not json");
  o.server().ownerActions().ownerAct("بعد").wait();
  ASSERT_EQ(o.ownerLog().size(), 1u);
  EXPECT_TRUE(o.fx.logged("owner log unreadable"));
  bool aside = false;
  // The name of the kept copy has a varying ending, so only its beginning is matched.
  for (const auto& e : std::filesystem::directory_iterator(o.fx.config.dataDir))
    aside |= e.path().filename().string().starts_with("owner-actions.json.bad-");
  EXPECT_TRUE(aside);
}

// Only the wording is asked for and nothing is carried out: the ban and erase cases do not stop
// later cases from finding the same accounts, with the country still in brackets.
TEST(OwnerActions, TheOwnerLogLinesNameThePlayerAndHisCountry) {
  Owner o;
  PlayerRecord& a = o.seat("device-owner-1", "ARV", "سالم");
  PlayerRecord& idle = o.server().players().create("device-idle-1", "حر", o.fx.clock.now());
  const std::string who = "سالم (" + o.world().nameOf(static_cast<int>(*a.country)) + ")";
  struct Case {
    const PlayerRecord* account;
    json::object body;
    std::string line;
  };
  // Missing details have a wording too: gold without an amount reads 0, a ban without a reason
  // ends after the name, and a missing "on" counts as on. An unknown action still gets a line that
  // quotes it. A player without a country appears by name alone.
  const std::vector<Case> cases = {
      {&a, {{"action", "gold"}}, "ذهب لـ" + who + ": 0"},
      {&a, {{"action", "gold"}, {"amount", 15}}, "ذهب لـ" + who + ": 15"},
      {&a, {{"action", "ban"}, {"reason", " غش "}}, "حظر " + who + ": غش"},
      {&a, {{"action", "ban"}}, "حظر " + who},
      {&a, {{"action", "suspend"}, {"on", false}}, "إلغاء إيقاف " + who},
      {&a, {{"action", "suspend"}}, "إيقاف مؤقت لـ" + who},
      {&a, {{"action", "idleExempt"}, {"on", false}}, "إلغاء إعفاء " + who + " من قانون الغياب"},
      {&a, {{"action", "takeover"}}, "تسليم دولة " + who + " لقائد جديد"},
      {&a, {{"action", "rename"}, {"name", "نادر"}}, "تغيير اسم " + who + " إلى نادر"},
      {&idle, {{"action", "erase"}}, "حذف حساب حر"},
      {&idle, {{"action", "fly"}}, "إجراء «fly» على حر"},
  };
  // Each case is copied so that the token can be added to its body while the table stays const.
  for (Case c : cases) {
    c.body["token"] = c.account->token;
    EXPECT_EQ(o.server().ownerActions().actionAr(c.body), c.line) << writeJson(c.body);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
