// The campaign of 1200, which takes its own road from the first step of the
// build: kingdoms and royal houses, their economies and armies, relations by
// faith, border and dynasty, vassals, and two scripted wars.

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/scenario_tables.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/economy/facility_system.h"
#include "engine/war/war_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "rules/medieval_faiths.h"

namespace dravik {

namespace {

using B = BuildingType;
using U = UnitType;

// Figures by development, 0 to 3.
using ByDev = std::array<double, 4>;
// Provinces outside the capital start with these levels; the capital gets one more.
constexpr ByDev kBaseInfrastructure = {0, 1, 1, 2};
constexpr ByDev kTax = {0.08, 0.12, 0.15, 0.18};
constexpr ByDev kCorruption = {35, 30, 25, 22};
// Levels of fortification placed in the capital, read by development like the tables above.
constexpr ByDev kCapitalWalls = {1, 2, 3, 3};

constexpr int kCampaignYear = 1200;
constexpr int kAgeOfMajority = 16;

// Pairs of attacker and defender by realm id.
constexpr std::pair<std::string_view, std::string_view> kScriptedWars[] = {{"ALM", "BGH"}, {"KHW", "GHU"}};

constexpr std::string_view kMissingAtlas = "the medieval campaign needs the 1200 atlas";

/// "m", "l", "e" or "o".
char faith(std::string_view id) {
  // The lists are asked in this order and the first match counts; a realm in none of them becomes
  // 'o'.
  if (realmListed(kMuslimRealms, id)) return 'm';
  if (realmListed(kLatinRealms, id)) return 'l';
  if (realmListed(kEasternRealms, id)) return 'e';
  return 'o';
}

// Keeps the table lookups in range: a development of 5 is read as 3, and -1 as 0.
std::size_t devIndex(int dev) {
  return static_cast<std::size_t>(std::clamp(dev, 0, 3));
}

std::int64_t rounded(double x) {
  return static_cast<std::int64_t>(roundHalfAway(x));
}

// A list shorter than n is returned whole, so callers need not check its length first.
std::vector<int> firstOf(const std::vector<int>& list, std::size_t n) {
  return {list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, list.size()))};
}

}  // namespace

// Builds the kingdoms in a draft state, moves that state into a Sim, and finishes there with what
// needs the running systems. The steps depend on each other: the army reads the population and
// technology set by _initKingdom, and relations need the rebuilt index.
std::unique_ptr<Sim> ScenarioBuilder::_buildMedieval(Difficulty difficulty, std::string_view player,
                                                     std::int64_t seed) {
  // The kingdom records are matched to the atlas countries by position, hence the demand for equal
  // sizes below.
  const std::vector<KingdomInfo>* kingdoms = kingdomsOf(*atlas);
  // Checked before anything is made or drawn.
  if (!kingdoms || kingdoms->empty() || kingdoms->size() != atlas->countries.size())
    throw std::invalid_argument(std::string(kMissingAtlas));
  _newWorld(difficulty, player, kMedievalScenario, seed);
  const int n = state().n();
  for (int c = 0; c < n; ++c) _initKingdom(c, (*kingdoms)[static_cast<std::size_t>(c)]);
  for (int c = 0; c < n; ++c) _medievalEconomy(c, (*kingdoms)[static_cast<std::size_t>(c)]);
  for (int c = 0; c < n; ++c) _medievalArmy(c, (*kingdoms)[static_cast<std::size_t>(c)]);

  // The state is moved out of the draft here, so everything after this line works through the Sim.
  sim_ = std::make_unique<Sim>(std::move(*draft_), catalog);
  draft_.reset();
  Sim& sim = *sim_;
  GameState& s = sim.state;
  // Must come before _medievalRelations, which asks the index for land neighbours.
  sim.index.rebuild();
  _calibrateMarket(sim);
  _medievalRelations(sim, *kingdoms);
  _initKnowledge(sim);
  for (CountryState& c : s.countries) sim.recomputeModifiers(c);
  _finalSlots();
  sim.facilities().ensureCaps();
  _warmUp(sim);
  // Throws away the news gathered during the warm-up. The wars and the opening item come later, so
  // their news stays.
  s.news.clear();

  for (const auto& [first, second] : kScriptedWars) {
    const std::optional<int> a = atlas->indexOf(first);
    const std::optional<int> b = atlas->indexOf(second);
    // A war is left out when the atlas lacks one of the realms or a human rules either side, so a
    // human does not begin inside a scripted war.
    if (!a || !b || s.isHuman(*a) || s.isHuman(*b)) continue;
    sim.war().declare(*a, *b, WarGoalType::annexProvinces);
  }

  sim.score().monthly();
  // Comes after the monthly scoring, so the player's record starts empty. A negative player index
  // is skipped.
  if (s.player >= 0 && s.player < n) s.countries[static_cast<std::size_t>(s.player)].history.clear();
  s.addNews(NewsItem(0, NewsKind::world, "بداية حملة العصور الوسطى: العالم سنة 1200",
                     {.bodyAr = "تُقرع الطبول في القاهرة وبغداد وباريس والقسطنطينية. وفي سهوب الشرق يجمع شاب "
                                "القبائل حوله.",
                      .importance = 3}));
  // The builder gives up its Sim; a member has to be moved explicitly to be returned this way.
  return std::move(sim_);
}

// Fills one country from its atlas record and its kingdom record, and has to run before the
// economy and army steps. It draws random numbers in a fixed order, so moving a draw changes the
// start of a seeded game.
void ScenarioBuilder::_initKingdom(int country, const KingdomInfo& kingdom) {
  GameState& s = state();
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  const std::size_t k = devIndex(kingdom.dev);
  const double dev = static_cast<double>(k);

  c.gdp = startGdp(d.gdp, Era::medieval);
  double population = 0;
  for (int p : d.provinces) {
    // Province numbers outside the world are skipped and add no population.
    if (p < 0 || static_cast<std::size_t>(p) >= s.provinces.size()) continue;
    ProvinceState& province = s.provinces[static_cast<std::size_t>(p)];
    population += province.population;
    // A capital at development 3 gets 2 + 1 = 3.
    province.infrastructure =
        std::clamp(static_cast<std::int64_t>(kBaseInfrastructure[k]) + (p == d.capitalProvince ? 1 : 0),
                   std::int64_t{0}, std::int64_t{4});
  }
  c.population = population;
  c.tax = kTax[k];
  // Development 2 centres on 0.008 and the draw moves it by up to 0.002 either way. It is drawn
  // once, so growth and its base start out equal.
  c.growth = c.baseGrowth = 0.004 + 0.002 * dev + rng.range(-0.002, 0.002);
  c.unemployment = c.baseUnemployment = 0.05;
  c.inflation = 0.01;
  c.debt = 0;
  c.treasury = c.gdp * 0.12;

  c.budget.clear();
  // The atlas gives percent and the budget holds fractions: 3 becomes 0.03.
  c.budget[BudgetLine::defense] = d.milPct / 100;
  c.budget[BudgetLine::health] = 0.004;
  c.budget[BudgetLine::education] = 0.003 + 0.001 * dev;
  c.budget[BudgetLine::infrastructure] = 0.01;
  c.budget[BudgetLine::security] = 0.01;
  c.budget[BudgetLine::social] = 0.02;
  c.budget[BudgetLine::research] = 0.002 + 0.001 * dev;
  c.budget[BudgetLine::intelligence] = 0.001;

  c.government = d.gov;
  c.traits = _medievalTraits(d, kingdom);
  // An unknown personality name becomes trader.
  c.personality = fromName<AiPersonality>(kingdom.personality).value_or(AiPersonality::trader);
  c.leader = kingdom.title + " " + kingdom.ruler;

  // Even a kingdom at development 0 gets level 1 in the branches listed below; the branches not
  // listed stay at 0.
  const std::int64_t level = std::clamp(static_cast<std::int64_t>(k), std::int64_t{1}, std::int64_t{3});
  for (TechBranch branch : allValues<TechBranch>()) c.tech[branch] = 0;
  for (TechBranch branch : {TechBranch::economy, TechBranch::industry, TechBranch::agriculture,
                            TechBranch::land, TechBranch::naval, TechBranch::society})
    c.tech[branch] = level;
  // These adjustments must follow the general level, which would otherwise overwrite them.
  if (d.landlocked) c.tech[TechBranch::naval] = 0;
  if (d.continent == "Europe" && d.gov != "tribal") c.tech[TechBranch::land] = 3;
  // Raises a khanate to at least 2 without lowering one that stands at 3.
  if (d.gov == "khanate") c.tech[TechBranch::land] = std::max<std::int64_t>(c.tech[TechBranch::land], 2);

  // Lands between 45 and 65.
  c.approval = 55 + (rng.nextDouble() * 20 - 10);
  // Development 3 centres on 67, with up to 8 either way.
  c.stability = 52 + 5 * dev + (rng.nextDouble() * 16 - 8);
  c.legitimacy = 62 + (rng.nextDouble() * 20 - 10);
  c.corruption = kCorruption[k];
  // Grows with the square root of GDP: 25000 gives 5 * 4 + 40 = 60.
  c.influence = std::sqrt(c.gdp / 1'000) * 4 + 40;
  c.prestige = d.gov == "caliphate" || d.gov == "empire" ? 15 : d.gov == "theocracy" ? 10 : 0;
  c.reputation = 60;
  c.readiness = 75;
  c.laws.clear();
  c.laws["conscription"] = d.gov == "tribal" || d.gov == "khanate" ? 2 : 1;
  c.reserveDays.fill(30);

  RoyalHouse house;
  house.dynasty = kingdom.dynasty;
  house.title = kingdom.title;
  house.ruler = kingdom.ruler;
  house.rulerBorn = kingdom.born;
  house.heir = kingdom.heir;
  house.heirBorn = kingdom.heirBorn;
  const int age = kCampaignYear - kingdom.born;
  // A ruler born in 1190 is 10 years old, so the regency lasts 6 * 365 = 2190 days. An adult ruler
  // gets -1, meaning no regency.
  house.regencyUntil = age < kAgeOfMajority ? static_cast<std::int64_t>(kAgeOfMajority - age) * 365 : -1;
  house.reignSince = kCampaignYear;
  s.medievalState.houses.insertOrAssign(country, std::move(house));
}

// Gives one or two strengths followed by exactly one weakness. Strengths are tried in order of
// priority, since the list is cut to two before the weakness is added.
std::vector<std::string> ScenarioBuilder::_medievalTraits(const CountryDef& record,
                                                          const KingdomInfo& kingdom) const {
  std::size_t mountains = 0, desert = 0, coastal = 0, total = 0;
  for (int p : record.provinces) {
    if (p < 0 || static_cast<std::size_t>(p) >= atlas->provinces.size()) continue;
    const ProvinceDef& def = atlas->provinces[static_cast<std::size_t>(p)];
    ++total;
    // The comparisons add 0 or 1, and hills count as mountains.
    mountains += def.terrain == Terrain::mountains || def.terrain == Terrain::hills;
    desert += def.terrain == Terrain::desert;
    coastal += def.coastal;
  }
  std::vector<std::string> traits;
  // More than half is required: 5 of 10 provinces is not enough, 6 is. A country without provinces
  // passes none of the terrain tests.
  if (mountains * 2 > total) traits.emplace_back("mountain_fortress");
  if (desert * 2 > total) traits.emplace_back("desert_warfare");
  if (coastal * 2 > total && !record.landlocked) traits.emplace_back("naval_tradition");
  if (record.pop > 20'000'000) traits.emplace_back("manpower_reserve");
  if (kingdom.dev > 2 && traits.size() < 2) traits.emplace_back("fertile_valley");
  // Reached with one strength or none, and adds a single one, so a kingdom with nothing else still
  // has a strength.
  if (traits.size() < 2) traits.emplace_back(total < 16 ? "regional_mediator" : "strategic_depth");
  if (traits.size() > 2) traits.resize(2);
  // The first case that fits decides, so a landlocked kingdom gets its trade weakness whatever its
  // development or size.
  if (record.landlocked)
    traits.emplace_back("landlocked_trade");
  else if (kingdom.dev <= 0)
    traits.emplace_back("fragile_infrastructure");
  else if (record.pop < 1'000'000)
    traits.emplace_back("small_population");
  else
    traits.emplace_back("political_division");
  return traits;
}

// Places the buildings of one kingdom, food first and defences last. Sites are mostly taken from
// the front of the _byPopulation list, so its order decides which provinces are built up.
void ScenarioBuilder::_medievalEconomy(int country, const KingdomInfo& kingdom) {
  const std::vector<int> byPopulation = _byPopulation(country);
  // The code below takes the first element of this list, so a kingdom without provinces has to
  // stop here.
  if (byPopulation.empty()) return;
  GameState& s = state();
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  const int dev = static_cast<int>(devIndex(kingdom.dev));
  // Falls back to the first listed province when the atlas names no valid capital.
  const int capital =
      d.capitalProvince >= 0 && static_cast<std::size_t>(d.capitalProvince) < s.provinces.size()
          ? d.capitalProvince
          : byPopulation.front();
  const auto terrainOf = [this](int p) { return atlas->provinces.at(static_cast<std::size_t>(p)).terrain; };
  const auto coastalAt = [this](int p) { return atlas->provinces.at(static_cast<std::size_t>(p)).coastal; };
  const auto depositAt = [&s](int p, std::string_view key) {
    return s.provinces.at(static_cast<std::size_t>(p)).deposits.valueOr(std::string(key), 0);
  };
  // Keeps the order of byPopulation, so firstOf applied to the result takes the sites nearest the
  // front.
  const auto where = [&byPopulation](auto keep) {
    std::vector<int> out;
    for (int p : byPopulation)
      if (keep(p)) out.push_back(p);
    return out;
  };

  std::vector<int> farmland = where([&](int p) {
    const Terrain t = terrainOf(p);
    return t != Terrain::desert && t != Terrain::tundra;
  });
  // A kingdom of desert and tundra farms there anyway; an empty list would make the remainder in
  // the loop divide by zero.
  if (farmland.empty()) farmland = byPopulation;
  // Aims 8 percent above the civil food figure: 1000 gives a target of 1080.
  const double foodTarget = _civil(country, Good::food) * 1.08;
  double farmed = 0;
  // Goes round the provinces one farm at a time, so three provinces are visited as 0, 1, 2, 0 and
  // so on. A visit where nothing could be placed adds no output, and the limit of 400 ends the
  // loop when the target cannot be reached.
  for (std::size_t i = 0; farmed < foodTarget && i < 400; ++i) {
    const int p = farmland[i % farmland.size()];
    if (_place({p}, B::farm, 1) > 0) farmed += _farmOut(p) * 7;
  }

  _place(firstOf(where([&](int p) { return coastalAt(p) && depositAt(p, "fish") > 0; }), 3), B::fishingPort,
         2);

  std::vector<int> pasture = where([&](int p) {
    const Terrain t = terrainOf(p);
    return t == Terrain::plains || t == Terrain::desert || t == Terrain::hills || t == Terrain::tundra;
  });
  // A kingdom without suitable land keeps its herds in the first listed province.
  if (pasture.empty()) pasture = {byPopulation.front()};
  // Government goes before development: a khanate places 8 and a tribal realm 2, while others
  // place 1 to 4.
  _place(pasture, B::livestock, d.gov == "khanate" ? 8 : d.gov == "tribal" ? 2 : dev + 1);

  const std::pair<std::string_view, BuildingType> mines[] = {
      {"iron", B::ironMine}, {"gold", B::goldMine}, {"copper", B::copperMine}, {"timber", B::loggingCamp}};
  for (const auto& [key, type] : mines) {
    const std::vector<int> sites = firstOf(where([&](int p) { return depositAt(p, key) > 0; }), 3);
    // Timber gets 2 at every development; the other three get 1 below development 2.
    _place(sites, type, dev < 2 && key != "timber" ? 1 : 2);
  }
  // A kingdom without timber is given a deposit of level 1 in its capital together with a camp, so
  // none goes without.
  if (where([&](int p) { return depositAt(p, "timber") > 0; }).empty()) {
    s.provinces.at(static_cast<std::size_t>(capital)).deposits["timber"] = 1;
    _place({capital}, B::loggingCamp, 1);
  }

  // Integer division: development 0 and 1 give 1, development 2 and 3 give 2.
  _place(firstOf(byPopulation, 2), B::quarry, dev / 2 + 1);
  // Holds one to four provinces, so the ranges that start at its second element are valid, though
  // possibly empty.
  const std::vector<int> core = firstOf(byPopulation, 4);
  if (dev >= 1) {
    _place(core, B::steelMill, dev);
    _place(core, B::munitionsFactory, dev);
    _place({capital}, B::resort, dev);
    _place({core.begin() + 1, core.end()}, B::resort, dev - 1);
    _place({capital}, B::granary, 1);
    _place(core, B::textileFactory, dev);
  }
  if (dev >= 2) {
    for (BuildingType type : {B::armorFactory, B::highways}) _place({capital}, type, 1);
    _place({capital}, B::university, dev - 1);
    for (BuildingType type : {B::hospital, B::foodProcessing}) _place({capital}, type, 1);
    _place(firstOf(farmland, 2), B::irrigation, 1);
  }
  if (dev > 2) _place({capital}, B::researchCenter, 1);

  const std::vector<int> coasts = where(coastalAt);
  if (!coasts.empty() && dev >= 1) {
    // The port goes to the capital if it lies on the coast, otherwise to the first coastal
    // province in the list.
    _place({coastalAt(capital) ? capital : coasts.front()}, B::port, dev < 3 ? 1 : 2);
    // A merchant republic gets its shipyard from development 1, others from 2.
    if (dev >= 2 || d.gov == "merchant_republic") _place({coasts.front()}, B::shipyard, 1);
  }

  _place({capital}, B::fortifications,
         static_cast<std::int64_t>(kCapitalWalls[static_cast<std::size_t>(dev)]));
  // Walls the second and third province of the core; the minimum keeps the range inside a core of
  // two.
  if (dev >= 1 && core.size() > 1)
    _place({core.begin() + 1, core.begin() + std::min<std::ptrdiff_t>(3, std::ssize(core))},
           B::fortifications, dev);
  if (dev >= 1) {
    std::vector<int> marches = _armyPositions(country, 3, capital);
    // The capital already has its own walls, so it is taken out of the border positions.
    std::erase(marches, capital);
    _place(marches, B::fortifications, 1);
    _place(marches, B::bunkers, 1);
    if (dev >= 2) _place({capital}, B::bunkers, 1);
  }
}

// Turns population into a number of soldiers, splits it into unit counts and deploys them. Rates
// are higher for khanates, and land and naval technology open further types, so _initKingdom must
// have run.
void ScenarioBuilder::_medievalArmy(int country, const KingdomInfo& kingdom) {
  CountryState& c = state().countries.at(static_cast<std::size_t>(country));
  const CountryDef& d = atlas->countries.at(static_cast<std::size_t>(country));
  const int dev = static_cast<int>(devIndex(kingdom.dev));
  const bool khanate = d.gov == "khanate";
  // A population of 5 million with milPct 3 gives 30000 soldiers, or 150000 for a khanate. The
  // limits are 800 and 400000.
  const double soldiers =
      static_cast<double>(std::clamp(rounded(c.population * (khanate ? 0.03 : 0.006) * d.milPct / 3),
                                     std::int64_t{800}, std::int64_t{400'000}));
  const std::int64_t land = c.techLevel(TechBranch::land);
  const std::int64_t naval = c.techLevel(TechBranch::naval);

  UnitMap units;
  // One unit stands for 100 soldiers here and in the next line, and for 50 in tankGen3. With 30000
  // soldiers outside a khanate, the three counts are 54, 42 and 60.
  units[U::ifv] = rounded((khanate ? 0.05 : 0.18) * soldiers / 100);
  units[U::apc] = rounded((khanate ? 0.05 : 0.14) * soldiers / 100);
  units[U::tankGen3] = rounded((khanate ? 0.55 : 0.1) * soldiers / 50);
  if (land > 2) units[U::tankGen4] = rounded((khanate ? 0.1 : 0.06) * soldiers / 40);
  if (land > 1) {
    // One per 40000 soldiers, rounded up: 30000 gives 1, and 400000 would give 10 but is held at
    // 6.
    units[U::specialForces] =
        std::clamp(static_cast<std::int64_t>(std::ceil(soldiers / 40'000)), std::int64_t{1}, std::int64_t{6});
    units[U::selfPropelledGun] = rounded(soldiers / 6'000);
    units[U::engineers] = rounded(soldiers / 15'000);
  }
  units[U::logistics] = rounded(soldiers / 25'000);
  if (!d.landlocked && naval > 0) {
    // Scales the whole fleet: a poor realm builds at 0.4, so its patrol boats are 6 * 0.4 = 2.4,
    // rounded to 2.
    const double e = d.gov == "merchant_republic" ? 3 : dev < 2 ? 0.4 : 1;
    units[U::patrolBoat] = rounded(6 * e);
    units[U::corvette] = rounded(8 * e * (dev + 1) / 2);
    if (naval > 1) {
      units[U::frigate] = rounded(5 * e * dev / 2);
      units[U::amphibiousShip] = rounded(2 * e);
    }
    units[U::supplyShip] = rounded(e);
  }
  // Small armies round some types down to 0, and those entries are dropped before deployment.
  units.eraseIf([](const auto& entry) { return entry.second < 1; });

  // The soldiers outside the three mounted and armoured types serve as infantry.
  const double manpower = soldiers - 100.0 * static_cast<double>(units.valueOr(U::ifv, 0)) -
                          100.0 * static_cast<double>(units.valueOr(U::apc, 0)) -
                          50.0 * static_cast<double>(units.valueOr(U::tankGen3, 0));
  // Continuing the example of 30000 soldiers, 5400, 4200 and 3000 are subtracted and 17400 remain
  // as infantry. The floor of 500 applies when little is left.
  _deploy(country, units, static_cast<std::int64_t>(std::max(manpower, 500.0)));
  // Replaces the general figure from _initKingdom: development 2 gives 76.
  c.readiness = 70 + 3 * dev;
}

// Sets a starting relation for each pair once, then adds the vassal treaties. The vassals come
// second because their fixed relation has to overwrite the pair's computed one.
void ScenarioBuilder::_medievalRelations(Sim& sim, const std::vector<KingdomInfo>& kingdoms) {
  GameState& s = sim.state;
  const int n = s.n();
  std::vector<char> faiths;
  faiths.reserve(static_cast<std::size_t>(n));
  for (const CountryDef& d : atlas->countries) faiths.push_back(faith(d.id));
  for (int i = 0; i < n; ++i) {
    const std::set<int>& neighbors = sim.index.landNeighbors(i);
    for (int j = i + 1; j < n; ++j) {
      const char fi = faiths[static_cast<std::size_t>(i)], fj = faiths[static_cast<std::size_t>(j)];
      double r = 0;
      // Realms marked 'o' share no common faith, so they get no bonus among themselves.
      if (fi == fj && fi != 'o') r = 18;
      // Pairs of faiths not named in these lines, such as 'm' and 'e', start from 0.
      if ((fi == 'm' && fj == 'l') || (fi == 'l' && fj == 'm')) r = -22;
      if ((fi == 'l' && fj == 'e') || (fi == 'e' && fj == 'l')) r = -6;
      // Border and dynasty add to the faith figure. A Muslim and a Latin neighbour start at -22 -
      // 10 = -32, while neighbours of one faith and one dynasty start at 18 - 10 + 25 = 33, before
      // the jitter.
      if (neighbors.contains(j)) r -= 10;
      const std::string& di = kingdoms[static_cast<std::size_t>(i)].dynasty;
      // Two kingdoms without a recorded dynasty must not count as related, hence the test for an
      // empty name.
      if (!di.empty() && di == kingdoms[static_cast<std::size_t>(j)].dynasty) r += 25;
      s.setRelation(i, j, r + pairJitter(i, j, s.seed, 21));
    }
  }
  for (int i = 0; i < n; ++i) {
    const std::optional<std::string>& overlord = kingdoms[static_cast<std::size_t>(i)].overlord;
    const std::optional<int> o = overlord ? atlas->indexOf(std::string_view(*overlord)) : std::nullopt;
    // An overlord the atlas does not know, or a kingdom named as its own overlord, creates no
    // treaty.
    if (!o || *o == i) continue;
    // The overlord stands in a and the vassal in b, in both treaties; swapping them would turn the
    // bond round.
    for (TreatyType type : {TreatyType::vassal, TreatyType::militaryAccess}) {
      Treaty t;
      t.id = s.newId();
      t.type = type;
      t.a = *o;
      t.b = i;
      s.treaties.push_back(std::move(t));
    }
    s.setRelation(i, *o, 60);
  }
  // The treaties were added straight to the list, so the state has to be told once the last one is
  // in.
  s.invalidateTreaties();
}

}  // namespace dravik
