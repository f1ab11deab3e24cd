// Country set-up of the modern build: starting figures from the atlas record,
// infrastructure of the owned provinces, traits, personality and leader. The
// order of the draws from the builder's generator is part of the result.

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/scenario_tables.h"
#include "engine/politics/names.h"
#include "rules/traits.h"

namespace dravik {

namespace {

// Figures by income class, class 1 (the richest) first.
using ByClass = std::array<double, 5>;
// The fractions here are whole numbers stored as double, because all class tables share one type;
// _initCountry casts the entry back to int before it adds the terrain and capital bonuses.
constexpr ByClass kBaseInfrastructure = {4, 3, 2, 1, 1};
constexpr ByClass kTax = {0.34, 0.26, 0.22, 0.17, 0.13};
constexpr ByClass kGrowth = {0.018, 0.025, 0.032, 0.045, 0.05};
constexpr ByClass kUnemployment = {0.05, 0.06, 0.07, 0.09, 0.1};
constexpr ByClass kHealth = {0.07, 0.045, 0.04, 0.025, 0.015};
constexpr ByClass kEducation = {0.05, 0.04, 0.04, 0.035, 0.03};
constexpr ByClass kSocial = {0.12, 0.08, 0.06, 0.04, 0.02};
constexpr ByClass kResearch = {0.025, 0.012, 0.008, 0.004, 0.002};
constexpr ByClass kCorruption = {12, 25, 35, 45, 55};

// Replaces the class rate outright for countries in the Gulf set, whatever their income class.
constexpr double kGulfTax = 0.08;
constexpr double kGrowthSpread = 0.005;
constexpr double kTreasuryShare = 0.06;
constexpr double kReserveTreasuryFactor = 3;
constexpr double kMinGdp = 500;
constexpr double kGdpFactor = 1.22;
constexpr double kMinMedievalGdp = 150;

constexpr std::string_view kReserve[] = {"SAU", "ARE", "QAT", "KWT", "NOR", "SGP", "CHN", "CHE"};

// A country listed here starts with its warheads, a finished nuclear programme and the permit; the
// atlas flag d.nuclear only feeds prestige.
struct Arsenal {
  std::string_view id;
  std::int64_t warheads;
};

constexpr Arsenal kArsenals[] = {
    {"USA", 3700}, {"RUS", 4300}, {"CHN", 500}, {"FRA", 290}, {"GBR", 225},
    {"IND", 170},  {"PAK", 170},  {"ISR", 90},  {"PRK", 50},
};

// Personality weights in AiPersonality order; expansionist and superpower are filled per country.
constexpr std::array<double, 7> kPersonalityWeights = {30, 9, 15, 18, 9, 6, 12};
constexpr int kLastSuperpowerRank = 14;
constexpr int kSuperpowerSeats = 3;

constexpr std::string_view kMineResources[] = {"iron", "copper", "gold", "bauxite", "uranium"};
// The order matters: _generateTraits enters this list at a position taken from the country's id
// hash and walks on from there.
constexpr std::string_view kFillerTraits[] = {"regional_mediator", "resource_vault", "reconstruction",
                                              "logistics_corridor"};

bool listed(std::span<const std::string_view> ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A resource the atlas does not list counts as level 0, so callers can compare levels without
// checking for presence first.
int level(const CountryDef& d, std::string_view resource) {
  for (const auto& [key, value] : d.resources)
    if (key == resource) return value;
  return 0;
}

// More than half of the country's atlas provinces have one of the terrains.
bool mostlyTerrain(const WorldAtlas& atlas, const CountryDef& d, std::initializer_list<Terrain> terrains) {
  std::size_t matching = 0;
  for (int p : d.provinces) {
    if (p < 0 || static_cast<std::size_t>(p) >= atlas.provinces.size()) continue;
    const Terrain t = atlas.provinces[static_cast<std::size_t>(p)].terrain;
    if (std::find(terrains.begin(), terrains.end(), t) != terrains.end()) ++matching;
  }
  // The total includes provinces skipped above as out of range, so bad indices make a match
  // harder. Exactly half is not enough: 2 of 4 gives 4 > 4, which is false, and a country without
  // provinces gives 0 > 0, also false.
  return matching * 2 > d.provinces.size();
}

std::int64_t clampLevel(int x) {
  return std::clamp(x, 0, 5);
}

}  // namespace

// The modern floor applies after the scaling, so an atlas figure of 400 becomes 488 and is then
// lifted to 500. The medieval figure is not scaled, only held at 150 or more.
double startGdp(double atlasGdp, Era era) {
  return era == Era::medieval ? std::max(atlasGdp, kMinMedievalGdp)
                              : std::max(atlasGdp * kGdpFactor, kMinGdp);
}

// Deals the existing deposit sets out again among all provinces. Whole sets move, so the world
// keeps the same deposits and a province never receives a mix of two sets.
void ScenarioBuilder::_shuffleResources() {
  GameState& s = state();
  std::vector<OrderedMap<std::string, std::int64_t>> deposits;
  deposits.reserve(s.provinces.size());
  for (const ProvinceState& p : s.provinces) deposits.push_back(p.deposits);
  // Runs from the last index down to 1, one draw per step: three sets use j = 2 and j = 1. An
  // empty or single-element list draws nothing, since the test fails before the wrapped index
  // could be used.
  for (std::size_t j = deposits.size(); j-- > 1;) {
    const auto b = static_cast<std::size_t>(rng.nextInt(static_cast<std::int64_t>(j) + 1));
    std::swap(deposits[j], deposits[b]);
  }
  for (std::size_t i = 0; i < deposits.size(); ++i) s.provinces[i].deposits = std::move(deposits[i]);
}

// Province populations must be in place before this runs, because they are summed here. The
// generator is used in a fixed order: growth, personality, leader, approval, stability,
// legitimacy. Moving one of these lines changes the later figures for the same seed.
void ScenarioBuilder::_initCountry(int country) {
  GameState& s = state();
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  const int income = std::clamp(d.income, 1, 5);
  const auto k = static_cast<std::size_t>(income - 1);

  c.gdp = startGdp(d.gdp, Era::modern);
  double population = 0;
  for (int p : d.provinces) {
    // An atlas that names a province it does not hold gets nothing for it.
    if (p < 0 || static_cast<std::size_t>(p) >= s.provinces.size() ||
        static_cast<std::size_t>(p) >= atlas->provinces.size())
      continue;
    ProvinceState& province = s.provinces[static_cast<std::size_t>(p)];
    const ProvinceDef& def = atlas->provinces[static_cast<std::size_t>(p)];
    population += province.population;
    // A class 1 province that is urban and holds the capital gets 4 + 1 + 1 = 6; a plain class 5
    // province gets 1.
    const int infrastructure = static_cast<int>(kBaseInfrastructure[k]) +
                               (def.terrain == Terrain::urban ? 1 : 0) + (def.capital ? 1 : 0);
    province.infrastructure = std::clamp(infrastructure, 0, 8);
  }
  c.population = population;
  c.tax = inGulfSet(d.id) ? kGulfTax : kTax[k];
  // The same drawn value goes into both fields, so growth starts exactly at its base. A second
  // draw here would shift every later one.
  c.growth = c.baseGrowth = kGrowth[k] + rng.range(-kGrowthSpread, kGrowthSpread);
  c.unemployment = c.baseUnemployment = kUnemployment[k];
  c.inflation = income <= 3 ? 0.03 : 0.07;
  // The atlas gives debt as a percentage of GDP, and it is applied to the GDP already scaled and
  // floored above.
  c.debt = d.debtPct * c.gdp / 100;
  // Six percent of GDP, or eighteen for a country in the reserve list.
  c.treasury = c.gdp * kTreasuryShare * (listed(kReserve, d.id) ? kReserveTreasuryFactor : 1);

  c.budget.clear();
  c.budget[BudgetLine::defense] = d.milPct / 100;
  c.budget[BudgetLine::health] = kHealth[k];
  c.budget[BudgetLine::education] = kEducation[k];
  c.budget[BudgetLine::infrastructure] = 0.025;
  c.budget[BudgetLine::security] = 0.015;
  c.budget[BudgetLine::social] = kSocial[k];
  c.budget[BudgetLine::research] = kResearch[k];
  c.budget[BudgetLine::intelligence] = 0.002;

  c.government = d.gov;
  // Atlas traits win as a whole; generated ones are used only when the record has none, and the
  // two are never merged.
  c.traits = d.traits.empty() ? _generateTraits(d) : d.traits;
  c.personality = _personality(d);
  c.leader = leaderNameFor(d, rng, d.gov == "military");

  const int t = std::clamp(d.tech, 1, 5);
  const int arms = d.armsIndustry;
  // Without an arms industry the four fighting branches start one level behind: tech 3 gives 2,
  // and tech 1 gives 0.
  const int forces = arms == 0 ? t - 1 : t;
  for (TechBranch branch : {TechBranch::economy, TechBranch::industry, TechBranch::energy,
                            TechBranch::agriculture, TechBranch::society})
    c.tech[branch] = clampLevel(t);
  for (TechBranch branch : {TechBranch::land, TechBranch::air, TechBranch::naval, TechBranch::missiles})
    c.tech[branch] = clampLevel(forces);
  // A strong arms industry lifts drones above general tech: tech 2 with arms 2 gives max(1, 3) =
  // 3, while tech 2 with arms 1 gives 1.
  c.tech[TechBranch::drones] = clampLevel(std::max(t - 1, arms >= 2 ? 3 : 1));
  // Space trails by one level from tech 4 up and by two below it, so tech 4 gives 3, tech 3 gives
  // 1 and tech 1 gives 0.
  c.tech[TechBranch::space] = clampLevel(t >= 4 ? t - 1 : std::max(t - 2, 0));
  c.tech[TechBranch::cyber] = clampLevel(t - 1);

  c.approval = 55 + (rng.nextDouble() * 20 - 10);
  // Class 1 centres on 66 and class 5 on 50, each with a spread of 8 either way.
  c.stability = 70 - 4 * income + (rng.nextDouble() * 16 - 8);
  c.legitimacy = 60 + (rng.nextDouble() * 20 - 10);
  c.corruption = kCorruption[k];
  // The square root flattens the gap between large and small economies: a GDP of 25,000 gives 5 *
  // 3 + 50 = 65, and four times that GDP gives 80.
  c.influence = std::sqrt(c.gdp / 1'000) * 3 + 50;
  const bool permanent = std::find(atlas->councilPermanent.begin(), atlas->councilPermanent.end(), d.id) !=
                         atlas->councilPermanent.end();
  c.prestige = (d.nuclear ? 10 : 0) + (permanent ? 15 : 0);
  for (const Arsenal& row : kArsenals) {
    if (row.id != d.id) continue;
    c.warheads = row.warheads;
    c.nuclearProgress = 1.0;
    c.nuclearPermit = true;
  }
  c.reputation = 60;
  c.readiness = 75;

  // Level 1 is the default. Participation above 0.8 gives 2 in any income class, while level 0
  // needs both class 1 and participation of at most 0.6.
  std::int64_t conscription = 1;
  if (d.milParticipation > 0.8)
    conscription = 2;
  else if (income == 1 && d.milParticipation <= 0.6)
    conscription = 0;
  c.laws.clear();
  c.laws["conscription"] = conscription;
  c.reserveDays.fill(30);
}

// The three largest economies return before the weighted draw and so use up no random number; a
// change to the ranking therefore also shifts the draws that follow.
AiPersonality ScenarioBuilder::_personality(const CountryDef& record) {
  std::vector<int> byGdp(atlas->countries.size());
  std::iota(byGdp.begin(), byGdp.end(), 0);
  // The stable sort keeps atlas order between countries of equal GDP, so the rank does not depend
  // on the library's sorting method.
  std::stable_sort(byGdp.begin(), byGdp.end(), [this](int a, int b) {
    return atlas->countries[static_cast<std::size_t>(a)].gdp >
           atlas->countries[static_cast<std::size_t>(b)].gdp;
  });
  const auto rank = static_cast<int>(std::find(byGdp.begin(), byGdp.end(), record.index) - byGdp.begin());
  if (rank < kSuperpowerSeats) return AiPersonality::superpower;

  std::array<double, 7> weights = kPersonalityWeights;
  double& expansionist = weights[enumIndex(AiPersonality::expansionist)];
  const Difficulty difficulty = state().difficulty;
  if (difficulty == Difficulty::hard) expansionist = 13;
  if (difficulty == Difficulty::nightmare) expansionist = 18;
  // Ranks count from zero, so ranks 3 to 14 can still draw superpower and rank 15 onwards cannot.
  if (rank > kLastSuperpowerRank) weights[enumIndex(AiPersonality::superpower)] = 0;
  return enumAt<AiPersonality>(rng.weighted(weights)).value_or(AiPersonality::trader);
}

// Uses no generator, only the record, the atlas and a hash of the id, so a country gets the same
// traits whatever the seed.
std::vector<std::string> ScenarioBuilder::_generateTraits(const CountryDef& record) const {
  std::vector<std::string> traits;
  const auto add = [&traits](std::string_view id) {
    if (std::find(traits.begin(), traits.end(), id) != traits.end() || !traitDef(id)) return;
    traits.emplace_back(id);
  };
  // The order of these checks is a ranking, because the list is cut to two afterwards: a country
  // that meets the first three keeps only energy_giant and lng_capital.
  if (level(record, "oil") > 2) add("energy_giant");
  if (level(record, "gas") > 2) add("lng_capital");
  if (std::any_of(std::begin(kMineResources), std::end(kMineResources),
                  [&](std::string_view r) { return level(record, r) > 2; }))
    add("world_mine");
  if (inBreadbasketSet(record.id)) add("breadbasket");
  if (record.pop > 80'000'000) add("manpower_reserve");
  if (record.tech > 3) add("advanced_tech");
  if (tourismResorts(record.id) > 0) add("tourism_magnet");
  if (mostlyTerrain(*atlas, record, {Terrain::mountains, Terrain::hills})) add("mountain_fortress");
  if (mostlyTerrain(*atlas, record, {Terrain::desert})) add("desert_warfare");
  if (!record.landlocked && record.pop < 15'000'000) add("global_trade_hub");
  const std::uint32_t h = stableHash(record.id);
  // Visits each filler at most once, wrapping around: a hash with remainder 3 tries entries 3, 0,
  // 1, 2. The loop stops as soon as two traits are held.
  for (std::uint32_t j = 0; j < 4 && traits.size() < 2; ++j) add(kFillerTraits[(h % 4 + j) % 4]);
  if (traits.size() > 2) traits.resize(2);

  // Exactly one drawback is appended after the cut, and the first match decides: a landlocked
  // country deep in debt gets landlocked_trade only. These ids bypass add, so they are not checked
  // against traitDef.
  if (record.landlocked)
    traits.emplace_back("landlocked_trade");
  else if (record.debtPct > 90)
    traits.emplace_back("high_debt");
  else if (record.income >= 4)
    traits.emplace_back("fragile_infrastructure");
  else if (record.pop < 3'000'000)
    traits.emplace_back("small_population");
  else if (level(record, "oil") != 0 || level(record, "gas") != 0)
    traits.emplace_back("corruption_legacy");
  else
    traits.emplace_back("energy_importer");
  return traits;
}

}  // namespace dravik
