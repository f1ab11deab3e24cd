// The daily step of politics: budget minimums, the drift toward the cached
// targets, the approval breakdown, unrest of provinces and influence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/season/season_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "politics/politics_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;

using test::PoliticsWorld;

// Leaves active at its default, which the rally case below relies on; the ended war has to clear
// it by hand.
War warOf(std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders) {
  War w;
  w.id = 900;
  w.attackers = std::move(attackers);
  w.defenders = std::move(defenders);
  return w;
}

void setMoney(GameState& s, double treasury, double gdp, double debt) {
  CountryState& c = s.countries[fc::arvand];
  c.treasury = treasury;
  c.gdp = gdp;
  c.debt = debt;
}

// ---- budget minimums ----------------------------------------------------------------------------

TEST(PoliticsDaily, BudgetMinimumsAreRaisedOnEveryFifthDayOnly) {
  // Each country starts with one line below its minimum (research), one above it (defense) and the
  // others unset. On days divisible by five the low line is raised, the unset ones are added and
  // the high one is kept; on day 6 or 13 nothing is touched.
  struct Case {
    std::int64_t day;
    bool raised;
  };
  for (const Case& k : {Case{0, true}, Case{5, true}, Case{6, false}, Case{13, false}, Case{20, true}}) {
    SCOPED_TRACE(k.day);
    PoliticsWorld w;
    w.country(fc::kestria).alive = false;  // the dead are raised too
    for (CountryState& c : w.s().countries) {
      c.budget.clear();
      c.budget.insertOrAssign(BudgetLine::research, 0.0004);
      c.budget.insertOrAssign(BudgetLine::defense, 0.04);
    }
    w.dailyOn(k.day);
    for (const CountryState& c : w.s().countries) {
      // The fallback of -1 tells an unset line from one that was set to zero.
      EXPECT_EQ(c.budget.valueOr(BudgetLine::research, -1), k.raised ? 0.001 : 0.0004) << c.index;
      EXPECT_EQ(c.budget.valueOr(BudgetLine::intelligence, -1), k.raised ? 0.0005 : -1) << c.index;
      EXPECT_EQ(c.budget.valueOr(BudgetLine::social, -1), k.raised ? 0.015 : -1) << c.index;
      EXPECT_EQ(c.budget.valueOr(BudgetLine::defense, -1), 0.04) << c.index;  // above its minimum
    }
  }
}

// The two worlds differ only in social spending, 0 against 0.015, which is its minimum. Day 5
// lifts the first to the second, so the targets agree only if the raise comes before they are
// computed; in the other order the low world would be judged on 0.
TEST(PoliticsDaily, MinimumsAreRaisedBeforeTheTargetsAreComputed) {
  PoliticsWorld low, set;
  low.country(fc::arvand).budget.insertOrAssign(BudgetLine::social, 0.0);
  set.country(fc::arvand).budget.insertOrAssign(BudgetLine::social, 0.015);
  low.dailyOn(5);
  set.dailyOn(5);
  EXPECT_EQ(low.politics().approvalTarget(fc::arvand), set.politics().approvalTarget(fc::arvand));
}

// ---- drift --------------------------------------------------------------------------------------

TEST(PoliticsDaily, FirstStepOfAnySimComputesTheTargetsWhateverTheDay) {
  PoliticsWorld w;
  EXPECT_FALSE(w.politics().approvalTarget(fc::arvand).has_value());
  // Day 7 is no multiple of five, so it is the absence of held targets that triggers the
  // computation here.
  w.dailyOn(7);
  EXPECT_TRUE(w.politics().approvalTarget(fc::arvand).has_value());
  EXPECT_TRUE(w.politics().stabilityTarget(fc::arvand).has_value());
  // An index beyond the countries reads as no target.
  EXPECT_FALSE(w.politics().approvalTarget(99).has_value());
}

TEST(PoliticsDaily, ApprovalAndStabilityDriftTowardTargetsHeldUntilTheNextFifthDay) {
  PoliticsWorld w;
  CountryState& c = w.country(fc::baltora);
  c.approval = 40;
  c.stability = 80;
  w.dailyOn(1);
  // The first step computes the target and drifts toward it at once, so the expected values can be
  // worked out from the target read afterwards. A target of 60 would move approval from 40 to
  // 40.4, which is 0.02 of the gap.
  const double approvalTarget = *w.politics().approvalTarget(fc::baltora);
  const double stabilityTarget = *w.politics().stabilityTarget(fc::baltora);
  EXPECT_DOUBLE_EQ(c.approval, 40 + (approvalTarget - 40) * 0.02);
  EXPECT_DOUBLE_EQ(c.stability, 80 + (stabilityTarget - 80) * 0.015);

  // A change is seen on the next fifth day; until then the drift keeps the held target.
  c.unemployment = 0.4;
  for (std::int64_t day : {2, 3, 4}) {
    // Copied before the step, since c refers to the live country and changes under it.
    const double approval = c.approval;
    w.dailyOn(day);
    EXPECT_EQ(*w.politics().approvalTarget(fc::baltora), approvalTarget) << day;
    EXPECT_DOUBLE_EQ(c.approval, approval + (approvalTarget - approval) * 0.02) << day;
  }
  const double approval = c.approval;
  w.dailyOn(5);
  const double lower = *w.politics().approvalTarget(fc::baltora);
  // The new target is in place before the drift of the same day, which already heads for it. The
  // wide margin shows that the unemployment was taken in.
  EXPECT_LT(lower, approvalTarget - 20);
  EXPECT_DOUBLE_EQ(c.approval, approval + (lower - approval) * 0.02);
}

// The held targets travel with the save: a world reloaded between fifth days
// drifts as the one it was saved from, and a save without them computes them
// once on its first step.
TEST(PoliticsDaily, HeldTargetsAreSavedAndAnOlderSaveComputesThemOnce) {
  PoliticsWorld w;
  giveStartGdp(w.s());
  w.dailyOn(1);
  w.country(fc::baltora).unemployment = 0.4;  // not seen before day 5
  // Saved while the held target and the current figures disagree. A loader that recomputed the
  // targets would see unemployment of 0.4 and drift differently on day 2.
  const json::object saved = w.s().toJson();
  EXPECT_EQ(saved.at("countries").as_array()[fc::baltora].as_object().at("apt").as_double(),
            *w.politics().approvalTarget(fc::baltora));

  Sim loaded(GameState::fromJson(saved, w.s().atlas), nullptr);
  w.dailyOn(2);
  loaded.state.day = 2;
  loaded.politics().daily();
  // Compares the whole state as text, so a difference in any saved field fails, not just one in
  // approval.
  EXPECT_EQ(writeJson(loaded.state.toJson()), writeJson(w.s().toJson()));

  json::object older = saved;
  for (json::value& c : older["countries"].as_array()) {
    c.as_object().erase("apt");
    c.as_object().erase("stt");
  }
  Sim old(GameState::fromJson(older, w.s().atlas), nullptr);
  EXPECT_FALSE(old.politics().approvalTarget(fc::baltora).has_value());
  old.state.day = 2;
  old.politics().daily();
  const double computed = *old.politics().approvalTarget(fc::baltora);
  // Both worlds have unemployment of 0.4 by now, but w still holds the target from before the
  // change while this one had to compute its own.
  EXPECT_LT(computed, *w.politics().approvalTarget(fc::baltora) - 20);  // today's figures
  // Better figures would raise the target if day 3 computed it again; an equal value proves that
  // it was held.
  old.state.countries[fc::baltora].unemployment = 0.05;
  old.state.day = 3;
  old.politics().daily();
  EXPECT_EQ(*old.politics().approvalTarget(fc::baltora), computed);  // once, then held

  // A hostile target would fling approval after it.
  json::object hostile = saved;
  hostile["countries"].as_array()[fc::baltora].as_object()["apt"] = 1e300;
  try {
    // Reading must fail here, and the error's path must name the country and the field. An
    // exception of another type is not caught and fails the test as well.
    GameState::fromJson(hostile, w.s().atlas);
    ADD_FAILURE() << "a target of 1e300 was read";
  } catch (const JsonFormatError& e) {
    EXPECT_EQ(e.path(), "countries[" + std::to_string(fc::baltora) + "].apt");
  }
}

TEST(PoliticsDaily, TheDeadAreLeftAlone) {
  PoliticsWorld w;
  CountryState& c = w.country(fc::sundar);
  c.alive = false;
  c.approval = 10;
  w.dailyOn(1);
  EXPECT_FALSE(w.politics().approvalTarget(fc::sundar).has_value());
  EXPECT_EQ(c.approval, 10);
  // A living country would have gained influence in this step.
  EXPECT_EQ(c.influence, 100);
}

TEST(PoliticsDaily, LegitimacyCountsTheGovernmentTwiceAndCorruptionFollowsSecurity) {
  struct Case {
    const char* government;
    double formLegitimacy;  // the form's own "legitimacy" in the table
    double security;        // < 0: line unset
    double securityShift;   // −(security − 0.015) × 300
  };
  // Security is measured against 0.015: 0.035 gives −0.02 × 300 = −6, and 0.5 gives −0.485 × 300 =
  // −145.5, which drives the corruption target down to its floor of 2. An unset line shifts
  // nothing, as if it stood at 0.015.
  const Case cases[] = {
      {"parliamentary_republic", 8, -1, 0},
      {"military", -12, 0.035, -6},
      {"no_such_form", 0, 0.5, -145.5},  // clamped at the bottom
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.government);
    PoliticsWorld w;
    CountryState& c = w.country(fc::kestria);
    c.government = k.government;
    // The modifiers depend on the form of government, so they are rebuilt after the change;
    // c.mod("legitimacy") then carries the form's second share.
    w.sim.recomputeModifiers(c);
    c.budget.clear();
    if (k.security >= 0) c.budget.insertOrAssign(BudgetLine::security, k.security);
    c.legitimacy = 60;
    c.corruption = 30;
    // Day 1 raises no budget minimums, so the cleared budget stays as the case set it.
    w.dailyOn(1);
    // Uses approval as it stands after the step, so approval has to drift before legitimacy does.
    // Approval of 60 would add 3 points to the target.
    const double legitimacyTarget =
        std::clamp(50 + k.formLegitimacy + c.mod("legitimacy") + (c.approval - 50) * 0.3, 5.0, 98.0);
    EXPECT_DOUBLE_EQ(c.legitimacy, 60 + (legitimacyTarget - 60) * 0.008);
    const double corruptionTarget = std::clamp(
        w.sim.season().incomeTier(fc::kestria) * 5.0 + 18 + c.mod("corruption") + k.securityShift, 2.0, 95.0);
    EXPECT_DOUBLE_EQ(c.corruption, 30 + (corruptionTarget - 30) * 0.004);
  }
}

// ---- the approval breakdown ---------------------------------------------------------------------

TEST(PoliticsBreakdown, ConditionalEntriesAppearOnlyWhenTheyApply) {
  struct Case {
    const char* name;
    void (*edit)(GameState&);
    const char* label;
    std::optional<double> value;  // none: absent
  };
  // The crisis needs both an empty treasury and a high debt ratio: 1000 / 100 is 10 and costs 12,
  // while a treasury of 1 prevents it whatever the debt. Occupation costs 25 times the occupied
  // share of the provinces, here 25 / 7 or about 3.57.
  const Case cases[] = {
      {"defender rallies", [](GameState& s) { s.wars.push_back(warOf({fc::baltora}, {fc::arvand})); },
       "الالتفاف الوطني", 5.0},
      {"attacker only", [](GameState& s) { s.wars.push_back(warOf({fc::arvand}, {fc::baltora})); },
       "الالتفاف الوطني", std::nullopt},
      {"ended war",
       [](GameState& s) {
         s.wars.push_back(warOf({fc::baltora}, {fc::arvand}));
         s.wars.back().active = false;
       },
       "الالتفاف الوطني", std::nullopt},
      {"empty treasury over the limit", [](GameState& s) { setMoney(s, 0, 100, 1000); }, "أزمة مالية", -12.0},
      {"a positive treasury never shows a crisis", [](GameState& s) { setMoney(s, 1, 100, 1e9); },
       "أزمة مالية", std::nullopt},
      {"no GDP reads a debt ratio of 0", [](GameState& s) { setMoney(s, -5, 0, 1e9); }, "أزمة مالية",
       std::nullopt},
      {"one of seven provinces occupied",
       [](GameState& s) { s.provinces[fp::arvWest].occupier = fc::baltora; }, "أراضٍ محتلة", -25.0 / 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PoliticsWorld w;
    k.edit(w.s());
    // The edits write to the state directly, so the index has to catch up before the breakdown
    // reads it.
    w.sim.index.rebuild();
    const auto breakdown = w.politics().approvalBreakdown(w.country(fc::arvand));
    const double* value = breakdown.get(k.label);
    // Presence is checked on its own, because an entry of 0 is not the same as no entry.
    ASSERT_EQ(value != nullptr, k.value.has_value());
    if (value) {
      EXPECT_DOUBLE_EQ(*value, *k.value);
    }
  }
}

TEST(PoliticsBreakdown, ACountryWithoutLandHasNoOccupationEntry) {
  PoliticsWorld w;
  // Gives away each province of the country, which leaves no count to divide by for the occupied
  // share or the mean unrest. A NaN from either would spread into the targets.
  for (ProvinceState& p : w.s().provinces)
    if (p.owner == fc::mirel) p.owner = fc::baltora;
  w.sim.index.rebuild();
  EXPECT_EQ(w.politics().approvalBreakdown(w.country(fc::mirel)).get("أراضٍ محتلة"), nullptr);
  w.dailyOn(1);  // and its stability target reads a mean unrest of 0
  EXPECT_TRUE(std::isfinite(*w.politics().stabilityTarget(fc::mirel)));
}

// ---- unrest -------------------------------------------------------------------------------------

TEST(PoliticsUnrest, UnrestMovesAFifthOfTheWayEveryThirdDay) {
  struct Case {
    const char* name;
    bool occupied;
    double approval;
    double food;  // the owner's food shortage
    double target;
  };
  // Each update closes 0.05 of the gap: from 20, a target of 0 gives 19, one of 23 gives 20.15 and
  // one of 50 gives 21.5.
  const Case cases[] = {
      {"approval 40, fed", false, 40, 0, 0},
      {"approval 30, half fed", false, 30, 0.5, 8 + 15},
      {"approval 90", false, 90, 0, 0},
      {"occupied", true, 50, 0.5, 50},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PoliticsWorld w;
    CountryState& owner = w.country(fc::arvand);
    owner.approval = k.approval;
    owner.shortage[enumIndex(Good::food)] = k.food;
    ProvinceState& p = w.province(fp::arvNorth);
    if (k.occupied) p.occupier = fc::kestria;
    p.unrest = 20;
    w.sim.index.rebuild();
    // Called directly, so that approval does not drift first and the day plays no part.
    w.politics()._updateUnrest();
    EXPECT_DOUBLE_EQ(p.unrest, 20 + (k.target - 20) * 0.05);
  }
  PoliticsWorld w;
  w.province(fp::frontier).unrest = 30;  // no owner: untouched
  w.province(fp::arvNorth).unrest = 30;
  // Day 4 is skipped and day 6, a multiple of three, is not.
  w.dailyOn(4);
  EXPECT_EQ(w.province(fp::arvNorth).unrest, 30);
  w.dailyOn(6);
  EXPECT_LT(w.province(fp::arvNorth).unrest, 30);
  EXPECT_EQ(w.province(fp::frontier).unrest, 30);
}

TEST(PoliticsUnrest, AnUprisingAbove70BleedsTheOccupiersInfantry) {
  struct Case {
    double unrest;  // held there by the owner's approval of 250 (target 70)
    std::int64_t lost;
    double exhaustion;
  };
  // The limit is strict: 70 stays at its target and costs nothing, while 71 moves to 70.95, still
  // above 70, and the uprising strikes.
  for (const Case& k : {Case{70, 0, 10}, Case{71, 2, 10.05}}) {
    SCOPED_TRACE(k.unrest);
    PoliticsWorld w;
    GameState& s = w.s();
    w.country(fc::arvand).approval = 250;
    w.country(fc::kestria).exhaustion = 10;
    ProvinceState& p = w.province(fp::arvNorth);
    p.occupier = fc::kestria;
    p.unrest = k.unrest;
    s.armies.emplace_back(s.newId(), fc::kestria, "أ", fp::arvNorth, UnitMap{{UnitType::infantry, 1000}});
    s.armies.emplace_back(s.newId(), fc::kestria, "ب", fp::arvNorth, UnitMap{{UnitType::infantry, 250}});
    s.armies.emplace_back(s.newId(), fc::kestria, "ج", fp::arvNorth, UnitMap{{UnitType::infantry, 249}});
    s.armies.emplace_back(s.newId(), fc::arvand, "د", fp::arvNorth, UnitMap{{UnitType::infantry, 1000}});
    s.armies.emplace_back(s.newId(), fc::kestria, "هـ", fp::arvWest, UnitMap{{UnitType::infantry, 1000}});
    w.sim.index.rebuild();
    w.politics()._updateUnrest();
    EXPECT_EQ(s.armies[0].soldiers(), 1000 - k.lost);
    // The loss is 0.2% of the infantry: 1000 loses 2, 250 loses 0.5 rounded to 1, and 249 loses
    // 0.498 rounded to 0.
    EXPECT_EQ(s.armies[1].soldiers(), 250 - k.lost / 2);  // half a soldier rounds away from zero
    EXPECT_EQ(s.armies[2].soldiers(), 249);
    EXPECT_EQ(s.armies[3].soldiers(), 1000);                            // the owner's own troops
    EXPECT_EQ(s.armies[4].soldiers(), 1000);                            // elsewhere
    // Three of the occupier's armies stand in the province, yet exhaustion rises by a single 0.05.
    EXPECT_DOUBLE_EQ(w.country(fc::kestria).exhaustion, k.exhaustion);  // once for the province
  }
  // The rise is capped: 99.98 + 0.05 would pass 100. No army is placed here, so exhaustion does
  // not depend on there being troops to lose.
  PoliticsWorld w;
  w.country(fc::arvand).approval = 250;
  w.country(fc::kestria).exhaustion = 99.98;
  w.province(fp::arvNorth).occupier = fc::kestria;
  w.province(fp::arvNorth).unrest = 90;
  w.politics()._updateUnrest();
  EXPECT_EQ(w.country(fc::kestria).exhaustion, 100);
}

// ---- influence ----------------------------------------------------------------------------------

TEST(PoliticsInfluence, GainGrowsWithGdpPrestigeAndModifiers) {
  struct Case {
    double gdp;
    double prestige;
    double modifier;
    double gain;
  };
  // GDP counts in thousands and no lower than 0.1, so 0 and -50 give the same gain. Without that
  // floor a negative GDP would put a negative base under a fractional power, which is NaN.
  const double floorGain = 0.03 * std::pow(0.1, 0.35) + 0.08;
  // GDP of 1e6 gives 0.03 × 11.22 + 0.08, about 0.417. Prestige of 50 adds 0.1 before the modifier
  // multiplies the whole sum: 0.1934 × 1.5 is about 0.29.
  const Case cases[] = {
      {0, 0, 0, floorGain},
      {-50, 0, 0, floorGain},
      {1e6, 0, 0, 0.03 * std::pow(1000.0, 0.35) + 0.08},
      {0, 50, 0.5, (floorGain + 0.1) * 1.5},
  };
  EXPECT_NEAR(floorGain, 0.0934, 0.0001);
  for (const Case& k : cases) {
    PoliticsWorld w;
    CountryState& c = w.country(fc::sundar);
    c.gdp = k.gdp;
    c.prestige = k.prestige;
    c.modifiers["influenceGain"] = k.modifier;
    EXPECT_DOUBLE_EQ(w.politics().influenceGain(fc::sundar), k.gain) << k.gdp << " " << k.prestige;
    const double before = c.influence;
    w.dailyOn(1);
    EXPECT_DOUBLE_EQ(c.influence, before + k.gain);
  }
}

TEST(PoliticsInfluence, ShortTextCountsTheDaysToWait) {
  PoliticsWorld w;
  CountryState& c = w.country(fc::sundar);
  c.gdp = 0;
  // The fractions show which way the text rounds: the cost of 29.6 goes up to 30, the 10.7 held
  // goes down to 10 and the wait goes up to 203. The days come from the exact gain, not the 0.1
  // shown, which would give 189.
  c.influence = 10.7;
  // Gain about 0.0934 a day: (29.6 − 10.7) / 0.0934 is 202.4 days.
  EXPECT_EQ(w.politics().influenceShort(fc::sundar, "بيان الإدانة", 29.6),
            "بيان الإدانة يحتاج 30 نفوذاً ولديك 10. يزيد النفوذ 0.1 يومياً مع اقتصادك وهيبتك: يكفي بعد نحو 203 "
            "يوماً من أيام اللعبة");
  c.influence = 50;  // already covered: the caller never shows it, and it counts no days ahead
  EXPECT_EQ(
      w.politics().influenceShort(fc::sundar, "الزيارة الرسمية", 50),
      "الزيارة الرسمية يحتاج 50 نفوذاً ولديك 50. يزيد النفوذ 0.1 يومياً مع اقتصادك وهيبتك: يكفي بعد نحو 0 "
      "يوماً من أيام اللعبة");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
