// Joining an online round on the fixture world: the levelled start, the
// season record, the late-join boost with its notice, the start protection
// asked by the round server and the welcome gift.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "model/state_references.h"
#include "rules/era.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

// Leaves room for season starts in the past: a start 144 days ago falls on day 856. The day is
// written directly into the state and the simulation never ticks, so money and dates change only
// through the calls a test makes.
constexpr std::int64_t kJoinToday = 1000;

// Builds an online round with two human players. The populations must be summed here because join
// scales each province by the target divided by the country's own total; if that total did not
// match its provinces, the scaled provinces would not add up to the target.
struct JoinWorld {
  Sim sim;
  explicit JoinWorld(const std::string& scenario = "world2026") : sim(fixtureState(scenario), nullptr) {
    GameState& s = sim.state;
    s.day = kJoinToday;
    s.settings.online = true;
    s.humans = {c::arvand, c::baltora};
    sim.index.rebuild();
    // Each country's population is the sum of its provinces', as in a new world.
    for (const ProvinceState& province : s.provinces)
      if (province.owner >= 0)
        s.countries[static_cast<std::size_t>(province.owner)].population += province.population;
  }
  GameState& s() { return sim.state; }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  SeasonSystem& season() { return sim.season(); }
  // Dereferences the lookup directly, so call it only for a country that has joined. Where a
  // record may be absent, the tests ask season().of() first.
  const SeasonRecord& record(int i) { return *sim.state.seasonRecords.get(i); }
  // Texts in the order they were posted, so a test can compare the whole list and catch an extra
  // notice as well as a missing one.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices) out.push_back(n.text);
    return out;
  }
};

// The late notice is this head, an optional protection phrase, then the tail. The phrase ends in
// the Arabic "and", which joins it to the tail; without extra protection the head runs straight
// into the tail.
const std::string kLateHead = "انضممت متأخراً، فلك دفعة للحاق بالآخرين: ";
const std::string kLateTail = "البناء والبحث أسرع بـ50% لمدة 48 ساعة حقيقية";

// ---- the levelled start ------------------------------------------------------------------------

TEST(SeasonJoin, TheModernLevelledStart) {
  JoinWorld w;
  GameState& s = w.s();
  CountryState& arvand = w.country(c::arvand);
  // From here to the capacity levels, each field gets a value the levelled start does not use, so
  // the checks after the join show that it was really reset.
  arvand.bio = "سيرة قديمة";
  arvand.gdp = 2e6;
  arvand.treasury = 9e9;
  arvand.debt = 4e5;
  arvand.warheads = 30;
  arvand.tech.insertOrAssign(TechBranch::space, 9);
  arvand.research.push_back(ResearchSlot{});
  arvand.capWork = CapWork{};
  arvand.capLevels.insertOrAssign(BuildingCategory::energy, 4);
  // Two opposite loans: Arvand owes Baltora in the first, Baltora owes Arvand in the second.
  // Joining must drop the first and keep the second.
  for (const int lender : {c::baltora, c::arvand}) {
    StateLoan loan;
    loan.id = s.newId();
    loan.lender = lender;
    loan.debtor = lender == c::arvand ? c::baltora : c::arvand;
    s.stateLoans.push_back(loan);
  }
  // Copied before the join, which rescales the provinces in place. The later loop pairs entries by
  // position, so it relies on the join leaving the owned list and its order unchanged.
  std::vector<double> before;
  for (const int i : w.sim.index.owned(c::arvand))
    before.push_back(s.provinces[static_cast<std::size_t>(i)].population);
  const double people = arvand.population;

  // The false here is what the record later shows as eligible; the levelling itself is done all
  // the same.
  w.season().join(c::arvand, false);
  EXPECT_TRUE(arvand.bio.empty());
  EXPECT_EQ(arvand.population, 40'000'000);
  double sum = 0;
  const std::vector<int>& owned = w.sim.index.owned(c::arvand);
  for (std::size_t k = 0; k < owned.size(); ++k) {
    const ProvinceState& province = s.provinces[static_cast<std::size_t>(owned[k])];
    EXPECT_DOUBLE_EQ(province.population, before[k] * 40'000'000 / people);
    EXPECT_EQ(province.builtGdp, 0);
    EXPECT_EQ(province.infrastructure, owned[k] == p::arvCapital ? 3 : 2);
    sum += province.population;
  }
  // A tolerance is needed because each province's share is rounded on its own before the sum.
  EXPECT_NEAR(sum, 40'000'000, 1e-6);
  EXPECT_EQ(arvand.gdp, 5e5);
  EXPECT_EQ(arvand.treasury, 1e6);
  EXPECT_EQ(arvand.debt, 0);
  EXPECT_EQ(arvand.tax, 0.27);
  EXPECT_EQ(arvand.approval, 62);
  EXPECT_EQ(arvand.legitimacy, 65);
  EXPECT_EQ(arvand.readiness, 75);
  EXPECT_EQ(arvand.influence, 120);
  EXPECT_EQ(arvand.budget.valueOr(BudgetLine::social, 0), 0.04);
  // The fallback of -1 is no valid expectation here, so a missing law fails the check instead of
  // passing as some level.
  EXPECT_EQ(arvand.laws.valueOr("conscription", -1), 1);
  for (const TechBranch branch : allValues<TechBranch>())
    EXPECT_EQ(arvand.techLevel(branch), 2) << toName(branch);
  EXPECT_TRUE(arvand.research.empty());
  EXPECT_EQ(arvand.warheads, 0);
  EXPECT_EQ(arvand.stock[enumIndex(Good::munitions)], 400);
  EXPECT_GT(arvand.stock[enumIndex(Good::food)], 0);
  // Only the loan the joiner owes is gone.
  ASSERT_EQ(s.stateLoans.size(), 1u);
  EXPECT_EQ(s.stateLoans[0].debtor, c::baltora);
  // The capacity of a fresh start.
  EXPECT_FALSE(arvand.capWork.has_value());
  EXPECT_TRUE(arvand.capLevels.empty());
  EXPECT_TRUE(arvand.capStart.empty());
  EXPECT_EQ(arvand.capBase.valueOr(BuildingCategory::agriculture, 0), 10);
  EXPECT_EQ(arvand.capBase.valueOr(BuildingCategory::military, 0), 9);
  EXPECT_EQ(arvand.capProvinces, 7);
  // The plan and the force are in place.
  EXPECT_GT(w.season().facilityLevels(c::arvand), 40);
  EXPECT_EQ(
      std::count_if(s.armies.begin(), s.armies.end(), [](const Army& a) { return a.owner == c::arvand; }), 3);

  const SeasonRecord& record = w.record(c::arvand);
  EXPECT_EQ(record.joinDay, kJoinToday);
  EXPECT_FALSE(record.eligible);
  EXPECT_EQ(record.startGdp, 5e5);
  EXPECT_EQ(record.startProvinces, 7);
  EXPECT_EQ(record.startTech, 24);
  EXPECT_TRUE(record.levelled);
  // The join has removed a loan and raised armies, so the ids that link the parts of the state are
  // checked once more as a whole.
  EXPECT_NO_THROW(checkStateReferences(s));
}

// The levelled research and conscription law count from the join on, not from
// the next monthly recount: a restart before it would rebuild them from the
// save and play the round another way.
TEST(SeasonJoin, TheLevelledResearchAndLawsCountAtOnce) {
  for (const char* scenario : {"world2026", "medieval1200"}) {
    SCOPED_TRACE(scenario);
    ScopedEra era(std::string_view(scenario) == "medieval1200" ? Era::medieval : Era::modern);
    JoinWorld w(scenario);
    const int joiner = w.s().medieval() ? fixture::kingdom::varen : c::arvand;
    CountryState& country = w.country(joiner);
    // Research at 5 and conscription at 3 are away from the levelled values, and the recount makes
    // the modifiers reflect them. Stale modifiers left over from before the join can then be told
    // from the right ones.
    for (const TechBranch branch : allValues<TechBranch>()) country.tech.insertOrAssign(branch, 5);
    country.laws.insertOrAssign("conscription", 3);
    w.sim.recomputeModifiers(country);
    const std::map<std::string, double> old(country.modifiers.begin(), country.modifiers.end());

    w.season().join(joiner);
    // The recount runs on a copy, so it shows what the modifiers should be without repairing the
    // country under test.
    CountryState recounted = country;
    w.sim.recomputeModifiers(recounted);
    const std::map<std::string, double> now(country.modifiers.begin(), country.modifiers.end());
    const std::map<std::string, double> due(recounted.modifiers.begin(), recounted.modifiers.end());
    // Guards the next check: if the old and due modifiers were the same, a join that forgot to
    // recount would pass unnoticed.
    EXPECT_NE(due, old);
    EXPECT_EQ(now, due);
  }
}

TEST(SeasonJoin, TheMedievalLevelledStart) {
  ScopedEra era(Era::medieval);
  JoinWorld w("medieval1200");
  const int varen = fixture::kingdom::varen;
  w.s().humans = {varen};
  w.season().join(varen);
  const CountryState& realm = w.country(varen);
  EXPECT_EQ(realm.population, 3'000'000);
  EXPECT_EQ(realm.gdp, 3e4);
  EXPECT_EQ(realm.treasury, 4e4);
  EXPECT_EQ(realm.tax, 0.16);
  for (const TechBranch branch : allValues<TechBranch>()) {
    // The medieval start sets these six branches to 2 and the others to 0, even if the scenario
    // had them higher. The record's startTech is the sum: 6 x 2 = 12, against 24 in the modern
    // start.
    const bool kept = branch == TechBranch::economy || branch == TechBranch::industry ||
                      branch == TechBranch::agriculture || branch == TechBranch::land ||
                      branch == TechBranch::naval || branch == TechBranch::society;
    EXPECT_EQ(realm.techLevel(branch), kept ? 2 : 0) << toName(branch);
  }
  EXPECT_EQ(w.s().provinces[p::arvCapital].infrastructure, 2);
  EXPECT_EQ(w.s().provinces[p::arvWest].infrastructure, 1);
  EXPECT_EQ(w.record(varen).startTech, 12);
  EXPECT_EQ(realm.stock[enumIndex(Good::munitions)], 400);
}

TEST(SeasonJoin, ASecondJoinChangesNothing) {
  JoinWorld w;
  w.season().join(c::arvand);
  // Moving the day on makes a rewritten record visible, since its join day would become 1003. The
  // 500 protection days passed below would show up in the same way.
  w.s().day += 3;
  const std::string first = writeJson(w.s().toJson());
  // Notices live on the simulation and not in the saved state, so the JSON comparison cannot see
  // them and they need their own check.
  w.sim.notices.clear();
  w.season().join(c::arvand, false, 500);
  EXPECT_EQ(writeJson(w.s().toJson()), first);
  EXPECT_TRUE(w.sim.notices.empty());
}

TEST(SeasonJoin, ALandlessCountryStillGetsItsRecord) {
  JoinWorld w;
  // Both of Kestria's provinces go to Baltora. The index must be rebuilt afterwards, because
  // ownership is looked up there and not in the provinces.
  for (const int i : {p::kesMarsh, p::kesCapital}) w.s().provinces[i].owner = c::baltora;
  w.sim.index.rebuild();
  w.country(c::kestria).gdp = 0;
  // An arbitrary amount that must survive: with no land there is no levelling, only a record. That
  // record notes a GDP of 0 as 1.
  w.country(c::kestria).treasury = 77;
  w.season().join(c::kestria);
  EXPECT_EQ(w.country(c::kestria).treasury, 77);
  ASSERT_NE(w.season().of(c::kestria), nullptr);
  EXPECT_EQ(w.record(c::kestria).startGdp, 1);
  EXPECT_EQ(w.record(c::kestria).startProvinces, 0);
}

// ---- late joiners and start protection ---------------------------------------------------------

TEST(SeasonJoin, LateAfterTwelveRealHours) {
  struct Case {
    const char* name;
    bool online;
    std::optional<std::int64_t> daysSinceStart;  // none: no season start yet
    bool late;
  };
  // Twelve real hours are 720 minutes, or 144 days at 5 minutes each. The limit itself is still on
  // time; lateness begins on day 145. Offline games have no late joiners.
  const Case cases[] = {
      {"no season start yet", true, std::nullopt, false},
      {"144 days at 5 minutes a day", true, 144, false},
      {"145 days", true, 145, true},
      {"offline, however long", false, 100000, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    JoinWorld w;
    w.s().settings.online = k.online;
    w.s().settings.minutesPerDay = 5;
    w.s().player = c::arvand;
    // With no value the key stays absent, and the join must then write today as the season start.
    // An existing start is left as it is.
    if (k.daysSinceStart) w.s().stats["seasonStart"] = static_cast<double>(kJoinToday - *k.daysSinceStart);
    w.season().join(c::arvand);
    EXPECT_EQ(w.s().stats.valueOr("seasonStart", -1),
              k.daysSinceStart ? kJoinToday - *k.daysSinceStart : kJoinToday);
    // The boost lasts 48 real hours: 2880 minutes / 5 = 576 days. A record without a boost holds
    // -1.
    EXPECT_EQ(w.record(c::arvand).boostUntil, k.late ? kJoinToday + 576 : -1);
    const std::vector<std::string> texts = w.texts();
    const bool told = std::find(texts.begin(), texts.end(), kLateHead + kLateTail) != texts.end();
    EXPECT_EQ(told, k.late);
    EXPECT_EQ(w.season().catchUp(c::arvand), k.late ? 1.5 : 1);
  }
}

TEST(SeasonJoin, ExtraProtectionDays) {
  struct Case {
    bool late;
    std::optional<std::int64_t> protectDays;
    int extra;
  };
  // With 30 days set for the round, a late joiner gets another 30 by default. An asked length
  // replaces that default and counts as a total, late or not: 72 gives 72 - 30 = 42 extra, while
  // 10 or 30 gives 0 and never a negative number.
  const Case cases[] = {{true, std::nullopt, 30}, {true, 72, 42},  {true, 10, 0},
                        {false, std::nullopt, 0}, {false, 72, 42}, {false, 30, 0}};
  for (const Case& k : cases) {
    JoinWorld w;
    w.s().settings.protectDays = 30;
    w.s().stats["seasonStart"] = static_cast<double>(k.late ? 0 : kJoinToday);
    w.season().join(c::arvand, true, k.protectDays);
    EXPECT_EQ(w.record(c::arvand).extraProtectDays, k.extra) << k.late << " " << k.protectDays.value_or(-1);
  }
}

TEST(SeasonJoin, TheLateNoticeNamesTheProtectionLeft) {
  JoinWorld w;
  w.s().settings.minutesPerDay = 5;
  w.s().settings.protectDays = 30;
  w.s().stats["seasonStart"] = 0;
  // The 30 days of the round plus 30 extra make 60, and 60 x 5 minutes = 300 minutes, the 5 hours
  // named in the notice.
  w.season().join(c::arvand);
  // 60 days of its own protection at 5 real minutes a day.
  EXPECT_EQ(w.texts(), std::vector<std::string>{kLateHead + "حماية 5 ساعات بالوقت الحقيقي، و" + kLateTail});

  JoinWorld days;  // no real time: game days, and no mention of real time
  days.s().settings.protectDays = 30;
  days.s().stats["seasonStart"] = 0;
  days.season().join(c::arvand);
  EXPECT_EQ(days.texts(), std::vector<std::string>{kLateHead + "حماية 60 يوماً في اللعبة، و" + kLateTail});
}

// ---- the welcome gift --------------------------------------------------------------------------

std::string welcomeArvand() {
  // The leader's country name comes from the fixture atlas, so the expected text follows the
  // fixture data.
  return "هدية من إدارة اللعبة لقائد " + sharedFixtureAtlas()->countries[c::arvand].nameAr +
         " الجديد: تريليون دولار في الخزينة، والبناء والبحث أسرع مرتين لمدة 24 ساعة حقيقية";
}

TEST(SeasonJoin, AWaitingGiftIsPaidOnJoining) {
  JoinWorld w;
  // Starting the season today keeps the joiner from being late, so the gift's notice is the only
  // one and the speed-up of 2 comes from the gift alone.
  w.s().stats["seasonStart"] = static_cast<double>(kJoinToday);
  // The gift has waited since day 995, yet its 24 hours count from the join: the end is 1000 + 2,
  // not 995 + 2.
  w.s().stats[SeasonSystem::welcomeKey(c::arvand)] = static_cast<double>(kJoinToday - 5);
  w.season().join(c::arvand);
  // The levelled treasury of 1e6 plus the gift of 1e6, which the notice calls a trillion dollars.
  // The gift must be paid after the levelling, which would otherwise overwrite it.
  EXPECT_EQ(w.country(c::arvand).treasury, 2e6);
  EXPECT_EQ(w.record(c::arvand).welcomeUntil, kJoinToday + 2);  // 24 hours without real time
  EXPECT_FALSE(w.s().stats.contains("welcome_0"));
  EXPECT_EQ(w.texts(), std::vector<std::string>{welcomeArvand()});
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::success);
  EXPECT_TRUE(w.sim.notices[0].pause);
  EXPECT_TRUE(w.sim.notices[0].alert);
  EXPECT_EQ(w.sim.notices[0].topic, "world");
  EXPECT_EQ(w.season().catchUp(c::arvand), 2);
}

TEST(SeasonJoin, WelcomeWithoutARecordOnlyDropsTheKey) {
  JoinWorld w;
  // A waiting key for a country that never joined. The welcome uses up the key but pays nothing,
  // creates no record and posts no notice.
  w.s().stats[SeasonSystem::welcomeKey(c::arvand)] = 1;
  w.country(c::arvand).treasury = 5;
  w.season().welcome(c::arvand);
  EXPECT_FALSE(w.s().stats.contains(SeasonSystem::welcomeKey(c::arvand)));
  EXPECT_EQ(w.country(c::arvand).treasury, 5);
  EXPECT_EQ(w.season().of(c::arvand), nullptr);
  EXPECT_TRUE(w.sim.notices.empty());
}

TEST(SeasonJoin, ASecondWelcomePaysAgainAndMovesTheEnd) {
  JoinWorld w;
  w.s().settings.minutesPerDay = 10;  // 24 real hours are 144 days
  w.season().join(c::arvand);
  w.season().welcome(c::arvand);
  EXPECT_EQ(w.record(c::arvand).welcomeUntil, kJoinToday + 144);
  w.s().day += 50;
  // The end is set anew from the current day and not added to the time left: 1050 + 144 = 1194,
  // where adding would give 1144 + 144 = 1288. The money does add up: 1e6 from the start and 1e6
  // from each of two gifts.
  w.season().welcome(c::arvand);
  EXPECT_EQ(w.country(c::arvand).treasury, 3e6);
  EXPECT_EQ(w.record(c::arvand).welcomeUntil, kJoinToday + 50 + 144);
}

TEST(SeasonJoin, WelcomingListsTheWaitingGifts) {
  JoinWorld w;
  EXPECT_EQ(SeasonSystem::welcomeKey(3), "welcome_3");
  w.s().stats["welcome_3"] = 1;
  w.s().stats["seasonStart"] = 1;
  w.s().stats["welcome_0"] = 1;
  w.s().stats["welcome_x"] = 1;  // names no country
  w.s().stats["welcome_"] = 1;
  // Countries come in the order their keys were added, not sorted, so 3 stands before 0. Other
  // statistics and keys without a number after the prefix are passed over.
  EXPECT_EQ(w.season().welcoming(), (std::vector<int>{3, 0}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
