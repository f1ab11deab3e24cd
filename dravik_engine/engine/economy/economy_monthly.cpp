// The monthly macroeconomy: growth, inflation, unemployment and population of
// every living country, immigration through open borders, and geological survey.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"

namespace dravik {

namespace {

// Yearly population growth by income class 1..5.
constexpr double kPopulationGrowth[] = {0.003, 0.008, 0.009, 0.016, 0.024};

// A find draws one of these with equal chance, and the draw's bound is the array's size, so adding
// a name lowers the odds of every other.
constexpr std::string_view kSurveyDeposits[] = {"oil",       "gas",     "iron",        "copper",  "gold",
                                                "phosphate", "lithium", "rare_earths", "uranium", "coal"};
// Production gives every level from 4 up the same factor, 2.5, so a richer deposit would yield
// nothing more.
constexpr std::int64_t kTopDepositLevel = 4;

constexpr double kMinGrowth = -0.15, kMaxGrowth = 0.12;
constexpr double kMinInflation = -0.02, kMaxInflation = 0.6;
constexpr double kMinUnemployment = 0.01, kMaxUnemployment = 0.45;

// The month's few ledger lines are found by a walk that tells most lines apart by
// their length and first letter, and a line not there is appended without a search.
void setMonthLine(CountryState& c, std::string_view key, double amount) {
  for (auto& [line, value] : c.ledger) {
    // Indexing an empty string_view is undefined, so an empty key must short-circuit before key[0]
    // is read.
    if (line.size() == key.size() && (key.empty() || line[0] == key[0]) && line == key) {
      value = amount;
      return;
    }
  }
  c.ledger.appendAbsent(std::string(key), amount);
}

// The names of the monthly step's modifier row, in the order of MonthlyMod.
constexpr std::string_view kMonthlyModNames[] = {
    "gdpGrowth", "inflation", "inflationResist", "unemployment", "popGrowth", "immigration", "conscription"};
// Each value is an offset into the row that monthlyMods_.of returns, so a name and its enumerator
// have to move together or a formula reads another modifier.
enum MonthlyMod : std::size_t {
  kModGdpGrowth,
  kModInflation,
  kModInflationResist,
  kModUnemployment,
  kModPopGrowth,
  kModImmigration,
  kModConscription,
};

using SurveyTable = std::array<double, enumCount<BuildingType>>;

SurveyTable surveyTableOf(Era era) {
  SurveyTable table{};
  // Types without a definition in this era keep the 0 of the value-initialised table, which
  // surveyOf skips.
  for (const auto& [type, def] : buildingDefsOf(era)) table[enumIndex(type)] = def.effect("survey");
  return table;
}

// A province's survey effect as ProvinceState::effect sums it, with each type's
// value looked up once per era instead of by name for every building.
double surveyOf(const ProvinceState& province) {
  static const SurveyTable modern = surveyTableOf(Era::modern);
  static const SurveyTable medieval = surveyTableOf(Era::medieval);
  const SurveyTable& table = isMedieval() ? medieval : modern;
  double sum = 0;
  for (const BuildingInstance& b : province.buildings) {
    const double value = table[enumIndex(b.type)];
    // An effect of 0.5 at level 2 and condition 0.8 adds 0.8, which _survey turns into a monthly
    // chance of 0.04 * 0.8 = 3.2 %.
    if (value != 0) sum += value * static_cast<double>(b.level) * b.condition;
  }
  return sum;
}

}  // namespace

std::vector<std::string_view> EconomySystem::monthlyModNames() {
  return {std::begin(kMonthlyModNames), std::end(kMonthlyModNames)};
}

// The steps feed one another, so their order matters: growth reads last month's inflation,
// unemployment reads the growth just set, and immigration needs the population just totalled.
void EconomySystem::monthly() {
  GameState& state = sim_.state;
  CrisisSystem& crisis = sim_.crisis();
  for (CountryState& c : state.countries) {
    if (!c.alive) continue;
    const int i = c.index;
    const double food = c.shortage[enumIndex(Good::food)];
    const double fuel = c.shortage[enumIndex(Good::fuel)];
    const double unpowered = 1 - c.powerRatio;
    const double debtRatio = c.gdp > 0 ? c.debt / c.gdp : 0;
    const double* mods = monthlyMods_.of(c);
    // The fallbacks equal the neutral points subtracted in the formulas below, so a budget line
    // that is not set neither helps nor hurts.
    const double infrastructure = c.budget.valueOr(BudgetLine::infrastructure, 0.025);
    const double education = c.budget.valueOr(BudgetLine::education, 0.04);
    const double health = c.budget.valueOr(BudgetLine::health, 0.04);

    // 1. Growth.
    double f = c.baseGrowth + mods[kModGdpGrowth] + (infrastructure - 0.025) * 0.4 +
               (education - 0.04) * 0.3 + (c.stability - 60) / 4000 - unpowered * 0.15 - 0.08 * food -
               0.08 * fuel - c.exhaustion / 2000 - (1 - std::clamp(c.tradeEfficiency, 0.0, 1.0)) * 0.05 -
               0.3 * std::max(0.0, c.inflation - 0.03);
    // Takes both an empty treasury and debt at the borrowing limit; either alone costs nothing
    // here.
    if (c.treasury <= 0 && debtRatio >= borrowLimit(i)) f -= 0.03;
    c.growth = std::clamp(f, kMinGrowth, kMaxGrowth);

    // 2. Imported inflation.
    const double imported = crisis.importedInflation(i);
    setMonthLine(c, "importedInflation", imported);

    // 3. Inflation moves 15 % of the way to its target.
    const double target = (food + fuel + unpowered) * 0.06 + 0.02 + 0.02 * std::max(0.0, debtRatio - 1.2) +
                          mods[kModInflation] + imported;
    // Resistance scales the whole target, its 2 % base included, not the current rate. With
    // inflation 0.02, target 0.10 and resistance 0.25 the gap is 0.075 - 0.02 = 0.055, and
    // inflation rises to 0.02825.
    c.inflation += (target * (1 - mods[kModInflationResist]) - c.inflation) * 0.15;
    c.inflation = std::clamp(c.inflation, kMinInflation, kMaxInflation);

    // 4. Unemployment follows growth.
    c.unemployment +=
        (c.baseUnemployment - (c.growth - 0.025) * 0.5 + mods[kModUnemployment] - c.unemployment) * 0.2;
    // Growth of 2.5 % pulls towards the base rate; at 4.5 % the target lies 0.01 lower, and a
    // fifth of the remaining gap closes each month.
    c.unemployment = std::clamp(c.unemployment, kMinUnemployment, kMaxUnemployment);

    // 5. Population; scarred land neither grows nor shrinks but still counts.
    const int tier =
        std::clamp(sim_.season().incomeTier(i), 1, static_cast<int>(std::size(kPopulationGrowth)));
    const double rate =
        kPopulationGrowth[tier - 1] + mods[kModPopGrowth] + (health - 0.04) * 0.1 - 0.02 * food;
    double people = 0;
    for (int pi : sim_.index.owned(i)) {
      ProvinceState& p = state.provinces[static_cast<std::size_t>(pi)];
      // The rate is yearly, so 0.024 multiplies the month's population by 1.002.
      if (!p.nuclearScar) p.population *= 1 + rate / 12;
      people += p.population;
    }
    // The provinces are the source of truth: the country's figure is rebuilt from them each month,
    // so a change made only to the total would be lost.
    c.population = people;
    setMonthLine(c, "popGrowth", rate);

    // The modifier is just a switch; its size does not scale the arrivals.
    if (mods[kModImmigration] > 0) _immigration(i);
    _survey(i);
  }
}

void EconomySystem::_immigration(int country) {
  GameState& state = sim_.state;
  CountryState& c = state.countries.at(static_cast<std::size_t>(country));
  const std::vector<int>& owned = sim_.index.owned(country);
  // Population is a divisor below, and the negated test also rejects NaN.
  if (owned.empty() || !(c.population > 0)) return;

  const double wealth = std::min(1.2, c.gdp * 1'000'000 / c.population / 40'000);
  double pull = (wealth + 0.3) * (0.4 + 0.6 * c.stability / 100);
  if (state.atWarAny(country)) pull *= 0.35;
  // With gdp 400,000 and 20 million people, wealth is 20,000 / 40,000 = 0.5; at stability 50 the
  // pull is 0.8 * 0.7 = 0.56, which brings 33,600 people, or 11,760 in wartime.
  const double arrivals = c.population * 0.003 * pull;
  if (!(arrivals >= 1)) return;

  const double integration = 0.0005 * arrivals;
  // The cost is paid in full or not at all; a treasury that falls short loses stability instead,
  // and the people still come.
  if (c.treasury >= integration) {
    c.treasury -= integration;
    _ledger(country, "integration", -integration);
  } else {
    c.stability = std::max(0.0, c.stability - 2);
  }

  // Most populous first; equal ones in province order.
  std::vector<int> receivers;
  for (int pi : owned)
    if (!state.provinces[static_cast<std::size_t>(pi)].nuclearScar) receivers.push_back(pi);
  if (receivers.empty()) return;
  std::stable_sort(receivers.begin(), receivers.end(), [&](int a, int b) {
    return state.provinces[static_cast<std::size_t>(a)].population >
           state.provinces[static_cast<std::size_t>(b)].population;
  });
  // With fewer than three receivers the same arrivals are split among those there are.
  const std::size_t k = std::min<std::size_t>(3, receivers.size());
  for (std::size_t j = 0; j < k; ++j) {
    ProvinceState& p = state.provinces[static_cast<std::size_t>(receivers[j])];
    p.population += arrivals / static_cast<double>(k);
    p.unrest = std::min(100.0, p.unrest + 1.5);
  }
  // Matches what the provinces just gained, so the total agrees with their sum until the next
  // monthly recount.
  c.population += arrivals;
  setMonthLine(c, "immigrants", arrivals);

  const double conscription = monthlyMods_.of(c)[kModConscription];
  // A nonzero modifier replaces the 2.5 % share rather than adding to it; here it only feeds the
  // notice.
  const double recruitShare = conscription != 0 ? conscription : 0.025;
  sim_.notify(country, SimNotice(NoticeKind::info, "وصل " + NuclearSystem::peopleAr(arrivals) +
                                                       " مهاجر هذا الشهر عبر حدودنا المفتوحة: +" +
                                                       NuclearSystem::peopleAr(recruitShare * arrivals) +
                                                       " في احتياطي التجنيد، وتكلفة دمج " +
                                                       wholeNumber(integration) + " مليون"));
}

// Works on controlled provinces, whereas population counts owned ones. The random draws come in a
// fixed order, chance, place, then deposit, and reordering them would change every later result
// from the same seed.
void EconomySystem::_survey(int country) {
  GameState& state = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  for (int pi : sim_.index.controlled(country)) {
    const double s = surveyOf(state.provinces[static_cast<std::size_t>(pi)]);
    // Leaves before the draw, so a province without survey buildings uses up no random number.
    if (!(s > 0)) continue;
    if (!(state.rng.nextDouble() < 0.04 * s)) continue;

    // Starting with the province itself keeps the list from being empty, so the draw below has a
    // valid bound.
    std::vector<int> candidates{pi};
    for (int n : atlas.provinces[static_cast<std::size_t>(pi)].neighbors)
      if (n >= 0 && static_cast<std::size_t>(n) < state.provinces.size() &&
          state.provinces[static_cast<std::size_t>(n)].controller() == country)
        candidates.push_back(n);
    const int target =
        candidates[static_cast<std::size_t>(state.rng.nextInt(static_cast<std::int64_t>(candidates.size())))];
    const std::string_view key = kSurveyDeposits[static_cast<std::size_t>(
        state.rng.nextInt(static_cast<std::int64_t>(std::size(kSurveyDeposits))))];

    ProvinceState& found = state.provinces[static_cast<std::size_t>(target)];
    const std::string depositKey(key);
    // A deposit not yet present counts as 0, so a first find sets level 1 and repeated finds climb
    // to 4.
    found.deposits.insertOrAssign(depositKey,
                                  std::min(kTopDepositLevel, found.deposits.valueOr(depositKey, 0) + 1));
    const std::optional<Good> good = goodForDeposit(key);
    const std::string what = good ? goodDef(*good).name : depositKey;
    sim_.notify(country, SimNotice(NoticeKind::success,
                                   "اكتشاف جيولوجي: رواسب " + what + " في " +
                                       atlas.provinces[static_cast<std::size_t>(target)].nameAr,
                                   {.province = target, .pause = true}));
  }
}

}  // namespace dravik
