// Start protection of an online round: the days a country has left, the
// country with the most left and the Arabic text of what is left; a bought
// shield with its refusals and its effect on running wars; the player's waiver
// and the owner's switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Drives the season system through hand-set days, records and settings, mostly without playing a
// day. ProtectionWorld fixes today at day 100 with 30 protected days, so a country that joined on
// day J has J + 30 − 100 days left, cut off at 0. ShieldWorld builds on it with the start
// protection spent and money in the treasury, which leaves a purchase as the way to be protected.
// Start protection lives in the season record and the settings, while a shield has its own end
// day, and buying one also rewrites the buyer's running wars. Results are read back from the same
// shared state, news included.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;

struct ProtectionWorld {
  Sim sim{fixtureState(), nullptr};
  ProtectionWorld() {
    sim.state.day = 100;
    sim.state.settings.online = true;
    sim.state.settings.protectDays = 30;
  }
  // Stores a record and returns a reference to the stored one, so a test can still change its
  // flags. Enrolling the same country again replaces its record.
  SeasonRecord& enrol(int country, int joinDay) {
    SeasonRecord record;
    record.country = country;
    record.joinDay = joinDay;
    sim.state.seasonRecords.insertOrAssign(country, record);
    return *sim.state.seasonRecords.get(country);
  }
  SeasonSystem& season() { return sim.season(); }
};

TEST(StartProtection, DaysLeft) {
  struct Case {
    const char* name;
    void (*setUp)(ProtectionWorld&, SeasonRecord&);
    std::int64_t left;
  };
  // With a join day of 80 the plain answer is 80 + 30 − 100 = 10. Extra days add to that (40), but
  // give nothing when the round itself has 0 protected days. A day for everyone counts from today,
  // 150 − 100 = 50, and wins over the shorter 10. Either waiver flag is enough alone to bring the
  // answer to 0.
  const Case cases[] = {
      {"own days from the join day", [](ProtectionWorld&, SeasonRecord&) {}, 10},
      {"a late joiner's extra days", [](ProtectionWorld&, SeasonRecord& r) { r.extraProtectDays = 30; }, 40},
      {"ended", [](ProtectionWorld& w, SeasonRecord&) { w.sim.state.day = 130; }, 0},
      {"never below 0", [](ProtectionWorld& w, SeasonRecord&) { w.sim.state.day = 500; }, 0},
      {"extra days need the round's protection",
       [](ProtectionWorld& w, SeasonRecord& r) {
         w.sim.state.settings.protectDays = 0;
         r.extraProtectDays = 30;
       },
       0},
      {"everyone protected until a day",
       [](ProtectionWorld& w, SeasonRecord&) { w.sim.state.settings.protectAllUntil = 150; }, 50},
      {"protection off", [](ProtectionWorld& w, SeasonRecord&) { w.sim.state.settings.protectionOff = true; },
       0},
      {"waived", [](ProtectionWorld&, SeasonRecord& r) { r.waived = true; }, 0},
      {"dropped for good", [](ProtectionWorld&, SeasonRecord& r) { r.droppedForGood = true; }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new world for each case, since the changes touch the day and settings as well as the
    // record.
    ProtectionWorld w;
    SeasonRecord& record = w.enrol(c::arvand, 80);
    k.setUp(w, record);
    EXPECT_EQ(w.season().protectionLeft(c::arvand), k.left);
  }
  ProtectionWorld w;
  EXPECT_EQ(w.season().protectionLeft(c::arvand), 0) << "no season record";
  EXPECT_EQ(w.season().protectionText(c::arvand), "0 يوماً في اللعبة");
}

TEST(StartProtection, TheCountryWithTheMostLeftAndTiesToTheEarlierJoiner) {
  ProtectionWorld w;
  EXPECT_EQ(w.season().lastProtected(), std::nullopt);
  // Baltora has 90 + 30 − 100 = 20 days left, the other two 25 each. The tie goes to arvand,
  // enrolled before kestria.
  w.enrol(c::baltora, 90);
  w.enrol(c::arvand, 95);
  w.enrol(c::kestria, 95);
  EXPECT_EQ(w.season().lastProtected(), c::arvand);
  w.sim.state.seasonRecords.get(c::arvand)->waived = true;
  EXPECT_EQ(w.season().lastProtected(), c::kestria);
  // The last protection ran out on day 125, so no country qualifies.
  w.sim.state.day = 200;
  EXPECT_EQ(w.season().lastProtected(), std::nullopt);
}

TEST(StartProtection, TextInRealHoursAndMinutesOrGameDays) {
  struct Case {
    double minutesPerDay, pace;
    std::int64_t daysLeft;
    const char* text;
  };
  // Days left × minutes per day ÷ pace gives the real time: 10 × 10 ÷ 1 = 100 minutes, written as
  // one hour and 40 minutes. Without real minutes per day the text falls back to game days, and so
  // it does when 0 days are left. Zero minutes after a full hour are not written. Arabic wording
  // changes with the number: one and two are words without a digit, 3 to 10 take the plural, 11
  // and up the singular.
  const Case cases[] = {
      {0, 1, 10, "10 أيام في اللعبة"},
      {10, 1, 3, "30 دقيقة"},
      {10, 1, 6, "ساعة واحدة"},
      {10, 1, 10, "ساعة واحدة و40 دقيقة"},
      {10, 2, 10, "50 دقيقة"},
      {7, 3, 1, "3 دقائق"},  // 2.33 minutes, rounded up
      {10, 1, 0, "0 يوماً في اللعبة"},
      {60, 1, 10, "10 ساعات"},
      {90, 1, 1, "ساعة واحدة و30 دقيقة"},
      {5, 1, 1, "5 دقائق"},
      {60, 2, 10, "5 ساعات"},
      {0, 1, 3, "3 أيام في اللعبة"},
      {60, 0, 10, "10 ساعات"},  // no pace: the minutes as set
      {0, 1, 1, "يوم واحد في اللعبة"},
      {0, 1, 2, "يومان في اللعبة"},
      {0, 1, 11, "11 يوماً في اللعبة"},
      {60, 1, 2, "ساعتان"},
      {60, 1, 11, "11 ساعة"},
      {2, 1, 1, "دقيقتان"},
      {1, 1, 1, "دقيقة واحدة"},
      {150, 1, 1, "ساعتان و30 دقيقة"},
      {61, 1, 1, "ساعة واحدة ودقيقة واحدة"},
      {62, 1, 10, "10 ساعات و20 دقيقة"},
      {60, 1, 100, "100 ساعة"},
  };
  for (const Case& k : cases) {
    ProtectionWorld w;
    w.sim.state.settings.minutesPerDay = k.minutesPerDay;
    w.sim.state.settings.pace = k.pace;
    // Solves joinDay + 30 − 100 = daysLeft for the join day, hence the 70.
    w.enrol(c::arvand, static_cast<int>(k.daysLeft) + 70);
    EXPECT_EQ(w.season().protectionText(c::arvand), k.text) << k.minutesPerDay << " " << k.daysLeft;
    // Mirrors the rule for a pace of 0, which must not become a divisor. The hours stay unrounded:
    // 7 ÷ 3 minutes is about 0.039 hours, though the text says 3 minutes.
    const double realMinutes = k.pace > 0 ? k.minutesPerDay / k.pace : k.minutesPerDay;
    EXPECT_DOUBLE_EQ(w.season().protectionHoursLeft(c::arvand),
                     static_cast<double>(k.daysLeft) * realMinutes / 60);
    EXPECT_EQ(w.season().protectedNow(c::arvand), k.daysLeft > 0);
  }
}

// "قبل ساعتين", "بعد يومين": after a preposition only the dual changes.
TEST(StartProtection, TextAfterAPrepositionChangesOnlyTheDual) {
  struct Case {
    double minutesPerDay;
    std::int64_t daysLeft;
    const char* text;
  };
  // Both parts change when both are dual: 61 × 2 = 122 minutes is two hours and two minutes.
  // Singular and plural forms stay as they were.
  const Case cases[] = {
      {60, 2, "ساعتين"},          {2, 1, "دقيقتين"},
      {0, 2, "يومين في اللعبة"},  {150, 1, "ساعتين و30 دقيقة"},
      {61, 2, "ساعتين ودقيقتين"}, {60, 1, "ساعة واحدة"},
      {60, 5, "5 ساعات"},
  };
  for (const Case& k : cases) {
    ProtectionWorld w;
    w.sim.state.settings.minutesPerDay = k.minutesPerDay;
    w.enrol(c::arvand, static_cast<int>(k.daysLeft) + 70);
    EXPECT_EQ(w.season().protectionText(c::arvand, CountCase::after), k.text)
        << k.minutesPerDay << " " << k.daysLeft;
  }
}

// ---- a bought shield ------------------------------------------------------------------------

constexpr double kPrice = 1e6;

// An online round whose start protection is over: arvand may buy.
struct ShieldWorld : ProtectionWorld {
  ShieldWorld() {
    // With no protected days in the round, a refusal for being protected has to come from
    // something the test sets.
    sim.state.settings.protectDays = 0;
    sim.state.settings.minutesPerDay = 5;  // 6 real hours are 72 game days
    // A buyer needs a season record; without one the purchase is refused with the same text as in
    // an offline world.
    enrol(c::arvand, 10);
    me().treasury = 3 * kPrice;
  }
  CountryState& me() { return sim.state.countries[c::arvand]; }
  std::string json() const { return writeJson(sim.state.toJson()); }
  // Starts a war between the two leaders, then replaces both sides with the full lists, so an ally
  // can be placed without the joining rules. Both lists must be non-empty, because their first
  // entries are the leaders. The new war is the last in the state's list.
  War& war(std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders) {
    // The leaders are read here, before the lists are moved from below.
    War& w = startWar(sim.state, static_cast<int>(attackers.front()), static_cast<int>(defenders.front()));
    w.attackers = std::move(attackers);
    w.defenders = std::move(defenders);
    return w;
  }
};

TEST(BoughtShield, RefusalsInTheirOrderLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    std::function<void(ShieldWorld&)> setUp;
    const char* text;
  };
  // The checks run in the order of these four texts: online round, purchase limit, current
  // protection, price. Cases that break two rules at once pin that order.
  const char* offline = "شراء الحماية في جولات الأونلاين فقط";
  const char* limit = "اشتريت الحماية 2 مرات في هذه الجولة: هذا الحد";
  const char* shielded = "دولتك تحت الحماية الآن";
  // The text calls the price a trillion dollars while kPrice is 1e6, so the treasury counts in
  // millions.
  const char* poor = "الخزينة لا تكفي: الحماية بتريليون دولار";
  const Case cases[] = {
      {"a single-player world", [](ShieldWorld& w) { w.sim.state.settings.online = false; }, offline},
      {"no season record", [](ShieldWorld& w) { w.sim.state.seasonRecords.clear(); }, offline},
      {"offline before the limit",
       [](ShieldWorld& w) {
         w.sim.state.settings.online = false;
         w.sim.state.stats["pbuy_0"] = 2;
       },
       offline},
      {"two bought with a full treasury", [](ShieldWorld& w) { w.sim.state.stats["pbuy_0"] = 2; }, limit},
      {"two bought while protected",
       [](ShieldWorld& w) {
         // The count is stored as a floating-point stat and rounded when read, so 1.6 already
         // reaches the limit of 2.
         w.sim.state.stats["pbuy_0"] = 1.6;  // read as 2
         // Shield end days are inclusive: one that ends on day 100 still protects on day 100.
         w.sim.state.shields.insertOrAssign(c::arvand, 100);
       },
       limit},
      {"start protection left", [](ShieldWorld& w) { w.sim.state.settings.protectAllUntil = 101; }, shielded},
      {"a shield running to today",
       [](ShieldWorld& w) { w.sim.state.shields.insertOrAssign(c::arvand, 100); }, shielded},
      {"protected and poor",
       [](ShieldWorld& w) {
         // Leaves 101 − 100 = 1 day of protection, which is reported before the empty treasury.
         w.sim.state.settings.protectAllUntil = 101;
         w.me().treasury = 10;
       },
       shielded},
      {"a treasury just short", [](ShieldWorld& w) { w.me().treasury = kPrice - 0.01; }, poor},
      {"a treasury in debt", [](ShieldWorld& w) { w.me().treasury = -5 * kPrice; }, poor},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ShieldWorld w;
    // Gives the world a running war, so a refusal that had already paused or left wars would show
    // in the comparison.
    w.war({c::arvand}, {c::baltora});
    k.setUp(w);
    // Taken after the case's setup, so that only what the two attempts do could make a difference.
    const std::string before = w.json();
    // The refusal text comes back directly here and as a failed command result below. An empty
    // optional means the purchase went through.
    EXPECT_EQ(w.season().buyProtection(c::arvand), k.text);
    EXPECT_EQ(w.sim.commands().apply(c::arvand, GameCommand::buyProtection), CommandResult::fail(k.text));
    EXPECT_EQ(w.json(), before);
  }
}

TEST(BoughtShield, APurchaseTakesTheTreasuryAndRunsSixRealHours) {
  ShieldWorld w;
  GameState& s = w.sim.state;
  // Exactly the price, which is enough and leaves 0.
  w.me().treasury = kPrice;
  // A stale entry must neither block the purchase nor be extended: the new end is 100 + 72 = 172,
  // counted from today.
  s.shields.insertOrAssign(c::arvand, 99);  // an earlier shield, ended yesterday
  // A marker value on a country outside the purchase; if it is gone afterwards, the recomputation
  // reached other countries too.
  s.countries[c::kestria].tradeEfficiency = 0.123;
  EXPECT_EQ(w.sim.commands().apply(c::arvand, GameCommand::buyProtection),
            CommandResult::done("اشتريت حماية 6 ساعات: لا حرب عليك ولا منك حتى تنتهي"));
  EXPECT_EQ(w.me().treasury, 0);
  EXPECT_EQ(w.season().shieldUntil(c::arvand), 172);
  EXPECT_EQ(s.stats.valueOr("pbuy_0", -1), 1);
  EXPECT_EQ(w.season().boughtCount(c::arvand), 1);
  EXPECT_NE(s.countries[c::kestria].tradeEfficiency, 0.123) << "trade efficiency recomputed";
  ASSERT_FALSE(s.news.empty());
  const NewsItem& news = s.news.front();
  EXPECT_EQ(news.titleAr, s.nameOf(c::arvand) + " تشتري حماية 6 ساعات: لا حرب عليها ولا منها حتى تنتهي");
  EXPECT_EQ(news.bodyAr, "");
  EXPECT_EQ(news.kind, NewsKind::politics);
  EXPECT_EQ(news.importance, 2);
  EXPECT_EQ(news.countries, std::vector<std::int64_t>{c::arvand});
  EXPECT_EQ(news.day, 100);
  EXPECT_EQ(w.season().buyProtection(c::arvand), "دولتك تحت الحماية الآن");

  // Once it ended a second one may be bought, and no third.
  s.day = 173;
  // Day 173 is the first day after the inclusive end on 172, so the second purchase is allowed. It
  // runs to 173 + 72 = 245.
  w.me().treasury = 2 * kPrice;
  EXPECT_EQ(w.season().buyProtection(c::arvand), std::nullopt);
  EXPECT_EQ(w.season().boughtCount(c::arvand), 2);
  // Past day 245 as well, so no shield is running and the limit alone explains the refusal.
  s.day = 300;
  EXPECT_EQ(w.season().buyProtection(c::arvand), "اشتريت الحماية 2 مرات في هذه الجولة: هذا الحد");

  ShieldWorld untimed;
  // With 0 minutes per day, six hours can't be turned into game days; the shield then lasts one
  // day, 100 + 1 = 101.
  untimed.sim.state.settings.minutesPerDay = 0;
  EXPECT_EQ(untimed.season().buyProtection(c::arvand), std::nullopt);
  EXPECT_EQ(untimed.season().shieldUntil(c::arvand), 101) << "one game day without real time";
  // −1 stands for a country that has no shield entry.
  EXPECT_EQ(untimed.season().shieldUntil(c::baltora), -1);
}

TEST(BoughtShield, AWarWaitsForALoneBuyerAndAlliesFightOnWithoutOne) {
  ShieldWorld w;
  GameState& s = w.sim.state;
  // Ids are kept instead of references, because more wars are added to the list afterwards.
  const std::int64_t alone = w.war({c::arvand}, {c::baltora}).id;
  const std::int64_t paused = w.war({c::kestria}, {c::arvand}).id;
  // The purchase may lengthen a ceasefire but not shorten it: 200 stays, though the shield ends on
  // 172.
  s.wars.back().ceasefireUntil = 200;  // already paused for longer
  // The buyer leads this side and has allies, so it is taken out and the next in the list, Sundar,
  // becomes leader. The war gets no ceasefire.
  const std::int64_t led = w.war({c::arvand, c::sundar, c::mirel}, {c::kestria}).id;
  const std::int64_t joined = w.war({c::kestria}, {c::sundar, c::arvand, c::mirel}).id;
  const std::int64_t ended = w.war({c::arvand}, {c::mirel}).id;
  // A finished war is skipped: its ceasefire stays at −1 even though the buyer stood alone in it.
  s.wars.back().active = false;
  // The buyer's armies stay where it is still at war. Kestria is its enemy in the paused war too,
  // which goes on, so what it holds of Kestria stays held (the next test frees land taken in a
  // left war alone).
  s.provinces[fixture::province::kesMarsh].occupier = c::arvand;
  s.provinces[fixture::province::balNorth].occupier = c::arvand;
  // Occupiers were written by hand, so the index must catch up before the purchase looks at the
  // wars' land.
  w.sim.index.rebuild();

  ASSERT_EQ(w.season().buyProtection(c::arvand), std::nullopt);
  // Looks a war up by its id at the time of the call. The result is dereferenced unchecked, so the
  // id must belong to a war still in the list.
  const auto war = [&s](std::int64_t id) -> const War& {
    return *std::find_if(s.wars.begin(), s.wars.end(), [id](const War& x) { return x.id == id; });
  };
  EXPECT_EQ(war(alone).ceasefireUntil, 172);
  EXPECT_EQ(war(alone).attackers, std::vector<std::int64_t>{c::arvand});
  EXPECT_EQ(war(paused).ceasefireUntil, 200);
  EXPECT_EQ(war(led).attackers, (std::vector<std::int64_t>{c::sundar, c::mirel}));
  EXPECT_EQ(war(led).leaderA(), c::sundar);
  EXPECT_EQ(war(led).ceasefireUntil, -1);
  // The buyer is removed from the middle of the list and the others keep their order, so the
  // leader stays the same.
  EXPECT_EQ(war(joined).defenders, (std::vector<std::int64_t>{c::sundar, c::mirel}));
  EXPECT_EQ(war(ended).ceasefireUntil, -1);
  EXPECT_EQ(s.provinces[fixture::province::kesMarsh].occupier, c::arvand) << "the paused war goes on";
  EXPECT_EQ(s.provinces[fixture::province::balNorth].occupier, c::arvand) << "the lone war goes on";

  // The daily war step ends wars with a shielded leader, but not one that waits for the shield.
  const std::int64_t fresh = w.war({c::arvand}, {c::mirel}).id;
  // The war against Mirel began after the purchase and so has no ceasefire, which is what sets it
  // apart from the two that survive.
  w.sim.war()._protectedOut();
  EXPECT_TRUE(war(alone).active);
  EXPECT_TRUE(war(paused).active);
  EXPECT_FALSE(war(fresh).active);
}

TEST(BoughtShield, ABuyerLeavingOneWarKeepsWhatItsOtherWarsHold) {
  // Arvand fights Kestria beside Sundar, and Kestria alone as well: the purchase takes it out of the
  // first war only, whose other enemy is Mirel.
  ShieldWorld w;
  GameState& s = w.sim.state;
  // Kestria is an enemy in both wars, Mirel in this one alone. That difference decides below which
  // occupations end.
  const std::int64_t left = w.war({c::arvand, c::sundar}, {c::kestria, c::mirel}).id;
  const std::int64_t alone = w.war({c::arvand}, {c::kestria}).id;
  namespace p = fixture::province;
  // One province held in each direction for each enemy, so land the buyer took and land taken from
  // the buyer are both covered.
  s.provinces[p::kesMarsh].occupier = c::arvand;
  s.provinces[p::mirel].occupier = c::arvand;
  s.provinces[p::arvNorth].occupier = c::kestria;
  s.provinces[p::arvWest].occupier = c::mirel;
  w.sim.index.rebuild();

  ASSERT_EQ(w.season().buyProtection(c::arvand), std::nullopt);
  const auto war = [&s](std::int64_t id) -> const War& {
    return *std::find_if(s.wars.begin(), s.wars.end(), [id](const War& x) { return x.id == id; });
  };
  EXPECT_EQ(war(left).attackers, std::vector<std::int64_t>{c::sundar});
  EXPECT_EQ(war(alone).attackers, std::vector<std::int64_t>{c::arvand});
  // An occupier of −1 means the province is back under its owner. Arvand no longer fights Mirel in
  // any war, so both sides' holdings between them are released.
  EXPECT_EQ(s.provinces[p::mirel].occupier, -1) << "taken in the war it left";
  EXPECT_EQ(s.provinces[p::arvWest].occupier, -1) << "taken in the war it left";
  EXPECT_EQ(s.provinces[p::kesMarsh].occupier, c::arvand) << "the war against Kestria alone goes on";
  EXPECT_EQ(s.provinces[p::arvNorth].occupier, c::kestria) << "the war against Kestria alone goes on";
}

// ---- the waiver and the owner's switch ------------------------------------------------------

TEST(StartProtection, APlayerGivesItUpForGoodAndTheOwnerCannotGiveItBack) {
  ProtectionWorld w;
  GameState& s = w.sim.state;
  const std::string before = writeJson(s.toJson());
  EXPECT_EQ(w.season().waiveProtection(c::arvand), "لست تحت حماية البداية") << "no record";
  // Expired protection is refused like a missing record, since 20 + 30 = 50 lies before day 100.
  w.enrol(c::baltora, 20);  // its 30 days ran out on day 50
  EXPECT_EQ(w.sim.commands().apply(c::baltora, GameCommand::endProtection),
            CommandResult::fail("لست تحت حماية البداية"));
  // Enrolling baltora was itself a change, so its record is removed before comparing; what remains
  // would come from the refused attempts.
  w.sim.state.seasonRecords.clear();
  EXPECT_EQ(writeJson(s.toJson()), before);

  w.enrol(c::arvand, 90);
  // Only the temporary flag is set here, in contrast to a player's own waiver, which sets
  // droppedForGood as well.
  w.enrol(c::kestria, 90).waived = true;  // set aside by a finishing campaign
  EXPECT_TRUE(w.sim.commands().apply(c::arvand, GameCommand::endProtection).ok);
  const SeasonRecord& mine = *w.season().of(c::arvand);
  EXPECT_TRUE(mine.waived);
  EXPECT_TRUE(mine.droppedForGood);
  EXPECT_FALSE(w.season().protectedNow(c::arvand));
  ASSERT_FALSE(s.news.empty());
  EXPECT_EQ(s.news.front().titleAr, s.nameOf(c::arvand) + " تتخلى عن حمايتها وتدخل ساحة الصراع");
  EXPECT_EQ(s.news.front().kind, NewsKind::politics);
  EXPECT_EQ(s.news.front().importance, 2);
  EXPECT_EQ(s.news.front().countries, std::vector<std::int64_t>{c::arvand});

  // Zero days turns protection back on without a common end day, so a country's own remaining days
  // count again: 90 + 30 − 100 = 20 for kestria.
  w.season().setProtection(0, true);
  EXPECT_FALSE(w.season().of(c::kestria)->waived);
  EXPECT_EQ(w.season().protectionLeft(c::kestria), 20);
  // droppedForGood keeps the flag from being cleared here, and a second waiver finds nothing left
  // to give up.
  EXPECT_TRUE(w.season().of(c::arvand)->waived);
  EXPECT_EQ(w.season().protectionLeft(c::arvand), 0);
  EXPECT_EQ(w.season().waiveProtection(c::arvand), "لست تحت حماية البداية");
}

TEST(StartProtection, TheOwnersSwitch) {
  struct Case {
    std::int64_t days;
    bool on;
    std::int64_t until;
    const char* title;
  };
  const char* back = "إدارة اللعبة تعيد حماية البداية لكل الدول";
  const char* lifted = "إدارة اللعبة ترفع حماية البداية عن كل الدول";
  // A positive number of days sets a common end, 100 + 5 = 105. Zero or a negative number clears
  // it to −1, and so does switching off, whatever the days say.
  for (const Case& k : {Case{5, true, 105, back}, Case{1, true, 101, back}, Case{0, true, -1, back},
                        Case{-3, true, -1, back}, Case{5, false, -1, lifted}}) {
    SCOPED_TRACE(k.days);
    ProtectionWorld w;
    GameState& s = w.sim.state;
    // Starts opposite to the state the switch should produce, so a call that did nothing would
    // fail. The old end day of 140 must likewise be overwritten.
    s.settings.protectionOff = k.on;
    s.settings.protectAllUntil = 140;
    // Its own 30 days ended on day 40, so any days left come from the common end day.
    w.enrol(c::arvand, 10);
    w.season().setProtection(k.days, k.on);
    EXPECT_EQ(s.settings.protectionOff, !k.on);
    EXPECT_EQ(s.settings.protectAllUntil, k.until);
    // An end day of −1 would give −101, so the expected value is cut off at 0.
    EXPECT_EQ(w.season().protectionLeft(c::arvand), k.on ? std::max<std::int64_t>(k.until - 100, 0) : 0);
    ASSERT_FALSE(s.news.empty());
    EXPECT_EQ(s.news.front().titleAr, k.title);
    EXPECT_EQ(s.news.front().kind, NewsKind::politics);
    EXPECT_EQ(s.news.front().importance, 3);
    EXPECT_TRUE(s.news.front().countries.empty());
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
