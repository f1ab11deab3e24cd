// What a computer country builds and researches.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "data/world_atlas.h"
#include "engine/ai/ai_economy.h"
#include "engine/ai/ai_system.h"
#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/research_system.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {

namespace {

using B = BuildingType;
using T = TechBranch;

struct Extraction {
  std::string_view deposit;
  BuildingType type;
};
constexpr Extraction kExtraction[] = {
    {"oil", B::oilField},
    {"gas", B::gasField},
    {"coal", B::coalMine},
    {"iron", B::ironMine},
    {"copper", B::copperMine},
    {"bauxite", B::bauxiteMine},
    {"lithium", B::lithiumMine},
    {"rare_earths", B::rareEarthMine},
    {"uranium", B::uraniumMine},
    {"gold", B::goldMine},
    {"phosphate", B::phosphateMine},
    {"timber", B::loggingCamp},
    {"fish", B::fishingPort},
};

// A good whose world price has fallen to this share of its base is in glut: the mirror of the
// 1.25 at which the world's price calls for more.
constexpr double kGlutRatio = 0.8;
// An import is worth a building of its own once it comes to this share of one level's output:
// below it the building makes many times the need and fills the stores.
constexpr double kImportWorthABuilding = 0.25;

// Industries worth starting when the world pays well above the base price for their good.
struct MarketIndustry {
  Good good;
  BuildingType type;
};
constexpr MarketIndustry kMarketIndustries[] = {
    {Good::chips, B::chipFab},
    {Good::electronics, B::electronicsFactory},
    {Good::steel, B::steelMill},
    {Good::aluminum, B::aluminumSmelter},
    {Good::chemicals, B::petrochemical},
    {Good::fertilizer, B::fertilizerPlant},
    {Good::cement, B::cementPlant},
    {Good::batteries, B::batteryFactory},
    {Good::medicine, B::pharmaFactory},
    {Good::fuel, B::refinery},
    {Good::food, B::farm},
    {Good::munitions, B::munitionsFactory},
};

double richness(std::int64_t amount) {
  if (amount <= 1) return 0.6;
  if (amount == 2) return 1.0;
  if (amount == 3) return 1.7;
  return 2.5;
}

std::int64_t levelsOf(const ProvinceState& p, BuildingType type) {
  std::int64_t n = 0;
  for (const BuildingInstance& b : p.buildings) {
    if (b.type == type) n += b.level;
  }
  return n;
}

bool hasTrait(const std::vector<std::string>& traits, std::string_view trait) {
  return std::find(traits.begin(), traits.end(), trait) != traits.end();
}

}  // namespace

double AiEconomy::_farmScore(int province) const {
  const ProvinceDef& p = sim_.atlas().provinces.at(static_cast<std::size_t>(province));
  // By terrain, in `Terrain` order.
  constexpr double kByTerrain[] = {1.2, 0.25, 0.4, 0.8, 0.8, 0.7, 0.1, 1.4, 0.3};
  static_assert(std::size(kByTerrain) == enumCount<Terrain>);
  return kByTerrain[enumIndex(p.terrain)] * (p.river ? 1.35 : 1.0);
}

std::optional<BuildingType> AiEconomy::_extractionFor(const std::string& deposit, bool coastal) {
  for (const Extraction& e : kExtraction) {
    if (e.deposit != deposit) continue;
    if (e.type == B::fishingPort && !coastal) return std::nullopt;
    return e.type;
  }
  return std::nullopt;
}

namespace {

// One country's wish list as it is drawn up, with what every check of it shares. Nothing changes
// while the list is drawn up, so a first level refused for what the country lacks (a full
// category, research, money) is refused in every other province too. A unique building that
// already stands somewhere is upgraded there, at its own level and price, so it is still checked.
// What a first level asks of the country is read once per type for all its sites.
struct WishDraft {
  WishDraft(Sim& sim, const AiEconomy& planner, int country)
      : sim(sim),
        s(sim.state),
        planner(planner),
        country(country),
        c(sim.state.countries.at(static_cast<std::size_t>(country))),
        firstLevels(country) {}

  Sim& sim;
  GameState& s;
  const AiEconomy& planner;
  int country;
  const CountryState& c;
  // The land it holds unoccupied, most populous first; its six most populous; its coasts.
  std::vector<int> land;
  std::vector<int> top;
  std::vector<int> coastalLand;
  BuildCommands::FirstLevels firstLevels;
  std::array<bool, enumCount<BuildingType>> firstLevelRefused{};
  std::vector<AiWish> wishes;

  void consider(BuildingType type, double weight, std::span<const int> candidates) {
    const BuildingDef& def = buildingDef(type);
    BuildCommands& build = sim.build();
    for (int p : candidates) {
      const bool firstLevel = !def.unique || !s.provinces[static_cast<std::size_t>(p)].find(type);
      if (firstLevel && firstLevelRefused[enumIndex(type)]) continue;
      const BuildCheck check = build.quietCheck(p, type, firstLevels);
      if (check.ok) {
        wishes.push_back({weight / std::max(check.cost / 1000, 1.0), p, type, check.cost});
        return;
      }
      if (firstLevel && check.countryWide) firstLevelRefused[enumIndex(type)] = true;
    }
  }
  static double at(const GoodArray& a, Good g) { return AiEconomy::finite(a[enumIndex(g)]); }
  double importShare(Good g) const {
    const double imports = at(c.traded, g);
    const double use = at(c.consumed, g) + at(c.civilDemand, g);
    return imports > 0 && use > 0 ? imports / use : 0.0;
  }
  // The world already makes more of a glutted good than it buys: another site only fills the stores.
  bool glutted(Good g) const {
    const double base = goodDef(g).price;
    return base > 0 && AiEconomy::finite(s.market.prices[enumIndex(g)]) <= kGlutRatio * base;
  }
  bool worthABuilding(Good g, BuildingType type) const {
    const double* made = buildingDef(type).outputs.get(g);
    return made && at(c.traded, g) >= kImportWorthABuilding * *made;
  }
};

std::vector<int> firstSites(const std::vector<int>& list, std::size_t n) {
  return std::vector<int>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), n)));
}

// The sites a wish may take; false when the country holds no free land.
bool drawLand(WishDraft& d) {
  const GameState& s = d.s;
  for (int p : d.sim.index.owned(d.country)) {
    if (s.provinces[static_cast<std::size_t>(p)].occupier < 0) d.land.push_back(p);
  }
  if (d.land.empty()) return false;
  std::stable_sort(d.land.begin(), d.land.end(), [&](int a, int b) {
    return AiEconomy::finite(s.provinces[static_cast<std::size_t>(a)].population) >
           AiEconomy::finite(s.provinces[static_cast<std::size_t>(b)].population);
  });
  d.top = firstSites(d.land, 6);
  std::vector<int> landInOrder = d.land;
  std::sort(landInOrder.begin(), landInOrder.end());
  for (int p : d.sim.index.coasts(d.country)) {
    if (std::binary_search(landInOrder.begin(), landInOrder.end(), p)) d.coastalLand.push_back(p);
  }
  return true;
}

void wishPower(WishDraft& d) {
  const CountryState& c = d.c;
  const double supply = AiEconomy::finite(c.powerSupply);
  const double demand = AiEconomy::finite(c.powerDemand);
  const double h = demand > 0 ? supply / demand : 1;
  if (!(h < 1.06)) return;
  BuildingType plant = B::solarFarm;
  if (d.at(c.produced, Good::gas) > 6 || d.at(c.stock, Good::gas) > 60) {
    plant = B::gasPlant;
  } else if (d.at(c.produced, Good::coal) > 10) {
    plant = B::coalPlant;
  } else if (c.techLevel(T::energy) < 2) {
    plant = B::oilPlant;
  }
  d.consider(plant, (1.3 - h) * 30, d.top);
}

// The richer and the less worked deposits first.
void wishExtraction(WishDraft& d) {
  const EconomySystem& economy = d.sim.economy();
  const WorldAtlas& atlas = d.sim.atlas();
  for (int p : d.land) {
    const ProvinceState& site = d.s.provinces[static_cast<std::size_t>(p)];
    const bool coastal = atlas.provinces.at(static_cast<std::size_t>(p)).coastal;
    for (const auto& [key, amount] : site.deposits) {
      if (amount < 1) continue;
      const std::optional<BuildingType> type = AiEconomy::_extractionFor(key, coastal);
      if (!type) continue;
      const std::int64_t levels = levelsOf(site, *type);
      if (levels >= 8) continue;
      const BuildingDef& def = buildingDef(*type);
      if (def.outputs.empty() || !(def.cost > 0)) continue;
      const auto& [good, quantity] = *def.outputs.begin();
      if (d.glutted(good)) continue;
      const double weight = quantity * richness(amount) * economy.price(good) * 365 / def.cost * 6 /
                            (0.4 * static_cast<double>(levels) + 1);
      d.consider(*type, weight, std::span<const int>(&p, 1));
    }
  }
}

void wishFood(WishDraft& d) {
  std::vector<int> fields = d.land;
  std::stable_sort(fields.begin(), fields.end(),
                   [&](int a, int b) { return d.planner._farmScore(a) > d.planner._farmScore(b); });
  d.consider(B::farm, 16, firstSites(fields, 4));
  d.consider(B::irrigation, 8, firstSites(fields, 3));
  const std::vector<CountryDef>& defs = d.sim.atlas().countries;
  if (static_cast<std::size_t>(d.country) < defs.size() &&
      hasTrait(defs[static_cast<std::size_t>(d.country)].traits, "water_scarcity")) {
    d.consider(B::desalination, 8, d.top);
  }
}

// What the country imports, lacks or wants for its people and its forces.
void wishNeeds(WishDraft& d, double threat) {
  const CountryState& c = d.c;
  const std::vector<int>& top = d.top;
  const std::int64_t industry = c.techLevel(T::industry);
  if (d.importShare(Good::fuel) > 0.25 && d.at(c.produced, Good::oil) > 100) d.consider(B::refinery, 12, top);
  if (d.importShare(Good::food) > 0.3 || d.at(c.shortage, Good::food) > 0.05) wishFood(d);
  if (d.importShare(Good::steel) > 0.3 && d.at(c.produced, Good::iron) > 10) d.consider(B::steelMill, 9, top);
  if (d.importShare(Good::cement) > 0.3) d.consider(B::cementPlant, 10, top);
  if (d.importShare(Good::electronics) > 0.4 && industry > 2) d.consider(B::electronicsFactory, 7, top);
  // A realm that buys a little medicine abroad does not build a shop making many times its need: in
  // 1200 one shop makes 20 a day and a realm uses less than 1.
  if (d.importShare(Good::medicine) > 0.4 && d.worthABuilding(Good::medicine, B::pharmaFactory) &&
      !d.glutted(Good::medicine))
    d.consider(B::pharmaFactory, 6, top);
  if (d.at(c.produced, Good::gas) > 40 && d.at(c.produced, Good::phosphate) > 10)
    d.consider(B::fertilizerPlant, 6, top);
  if (c.approval < 50) {
    d.consider(B::housing, 7, top);
    d.consider(B::hospital, 6, top);
  }
  d.consider(B::university, c.personality == AiPersonality::superpower ? 7 : 4, top);
  d.consider(B::highways, 3, top);
  if (!d.coastalLand.empty()) d.consider(B::port, 5, d.coastalLand);
  d.consider(B::resort, c.mod("tourism") > 0 ? 6 : 2, top);
  std::int64_t aircraft = 0;
  for (const auto& [type, n] : c.depot) {
    const std::string_view name = toName(type);
    if (name.find("fighter") != std::string_view::npos || name.find("Attack") != std::string_view::npos)
      aircraft += n;
  }
  if (aircraft > 10) d.consider(B::airBase, 15, top);
  if (threat > 0.6) {
    d.consider(B::armyBase, 6, top);
    d.consider(B::droneFactory, 6, top);
    d.consider(B::munitionsFactory, 5, top);
    if (c.techLevel(T::land) > 1) d.consider(B::armorFactory, 4, top);
  }
  if (industry > 3 && c.gdp > 400000) d.consider(B::chipFab, 3, top);
}

// Its land that borders a province someone else holds.
std::vector<int> borderLand(const WishDraft& d) {
  const WorldAtlas& atlas = d.sim.atlas();
  std::vector<int> border;
  for (int p : d.land) {
    const std::vector<int>& next = atlas.provinces.at(static_cast<std::size_t>(p)).neighbors;
    if (std::any_of(next.begin(), next.end(), [&](int q) {
          const int holder = d.s.provinces.at(static_cast<std::size_t>(q)).controller();
          return holder >= 0 && holder != d.country;
        })) {
      border.push_back(p);
    }
  }
  return border;
}

void wishMedieval(WishDraft& d, double threat) {
  const std::vector<int>& top = d.top;
  const WorldAtlas& atlas = d.sim.atlas();
  if (d.importShare(Good::cement) > 0.2) d.consider(B::quarry, 10, top);
  if (d.importShare(Good::steel) > 0.2) d.consider(B::steelMill, 9, top);
  std::vector<int> pasture;
  for (int p : d.land) {
    const Terrain t = atlas.provinces.at(static_cast<std::size_t>(p)).terrain;
    if (t == Terrain::plains || t == Terrain::desert || t == Terrain::hills || t == Terrain::tundra)
      pasture.push_back(p);
  }
  d.consider(B::livestock, threat > 0.4 ? 7 : 3, firstSites(pasture, 4));
  d.consider(B::textileFactory, 4, top);
  d.consider(B::granary, 3, top);
  d.consider(B::foodProcessing, 3, top);
  if (threat > 0.3) {
    const std::vector<int> border = borderLand(d);
    d.consider(B::fortifications, 9 * threat + 2, firstSites(border, 4));
    d.consider(B::bunkers, 6 * threat + 1, firstSites(border, 4));
    d.consider(B::fortifications, 6, firstSites(top, 2));
    d.consider(B::munitionsFactory, 5, top);
    if (d.c.techLevel(T::land) > 1) d.consider(B::armorFactory, 4, top);
  }
  if (!d.coastalLand.empty()) d.consider(B::shipyard, 3, d.coastalLand);
}

void wishMarket(WishDraft& d) {
  const CountryState& c = d.c;
  for (const MarketIndustry& m : kMarketIndustries) {
    const double base = goodDef(m.good).price;
    if (!(base > 0)) continue;
    const double ratio = AiEconomy::finite(d.s.market.prices[enumIndex(m.good)]) / base;
    // A high price calls every realm at once, a passing shock among them: only one that uses a
    // good share of what a level makes starts one, or a 1200 world of realms each using a few
    // herbs a day builds nine shops of twenty on one pandemic's prices and fills its stores for good.
    const double* made = buildingDef(m.type).outputs.get(m.good);
    const double use = d.at(c.consumed, m.good) + d.at(c.civilDemand, m.good);
    if (ratio >= 1.25 && made && use >= kImportWorthABuilding * *made) d.consider(m.type, ratio * 6, d.top);
  }
}

}  // namespace

std::vector<AiWish> AiEconomy::_wishes(int country, double threat) {
  WishDraft draft(sim_, *this, country);
  if (!drawLand(draft)) return {};
  const FacilitySystem::CountHold counted = sim_.facilities().holdCounts(country);
  wishPower(draft);
  wishExtraction(draft);
  wishNeeds(draft, threat);
  if (sim_.state.medieval()) wishMedieval(draft, threat);
  wishMarket(draft);
  std::stable_sort(draft.wishes.begin(), draft.wishes.end(),
                   [](const AiWish& a, const AiWish& b) { return a.score > b.score; });
  return std::move(draft.wishes);
}

void AiEconomy::_construction(int country, double threat, int starts, double share) {
  GameState& s = sim_.state;
  BuildCommands& build = sim_.build();
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const int capacity = build.constructionCapacity(c);
  if (build.busy(c) >= capacity || !(c.treasury >= 0.01 * c.gdp)) return;
  const bool atWar = s.atWarAny(country);

  // A start only adds a project: the standing buildings the checks count stay as they are.
  const FacilitySystem::CountHold counted = sim_.facilities().holdCounts(country);
  const std::vector<AiWish> wishes = _wishes(country, threat);
  double money = (c.treasury - 0.01 * c.gdp) * share * (atWar ? 0.4 : 1.0);
  int started = 0;
  for (const AiWish& wish : wishes) {
    if (started >= starts || static_cast<int>(c.construction.size()) >= capacity) break;
    // Until the first start nothing has moved since the list was drawn up, and a refused
    // order moves nothing: the list's own check still holds.
    double cost = wish.cost;
    if (started > 0) {
      const BuildCheck check = build.quietCheck(country, wish.province, wish.type);
      if (!check.ok) continue;
      cost = check.cost;
    }
    if (cost > money) continue;
    const double treasury = c.treasury;
    if (build.build(country, wish.province, wish.type)) continue;
    ++started;
    money -= std::max(cost, treasury - c.treasury);
  }
}

std::vector<TechBranch> AiEconomy::_researchOrder(int country, double threat) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  std::vector<TechBranch> wanted;
  auto add = [&](TechBranch b) {
    if (std::find(wanted.begin(), wanted.end(), b) == wanted.end()) wanted.push_back(b);
  };

  if (s.medieval()) {
    if (threat > 0.4 || c.personality == AiPersonality::expansionist) add(T::land);
    for (TechBranch b : {T::economy, T::agriculture, T::society, T::industry, T::land}) add(b);
    if (!sim_.index.coasts(country).empty()) add(T::naval);
    std::stable_sort(wanted.begin(), wanted.end(),
                     [&](TechBranch a, TechBranch b) { return c.techLevel(a) < c.techLevel(b); });
    return wanted;
  }

  std::vector<TechBranch> preference;
  if (c.personality == AiPersonality::superpower || c.personality == AiPersonality::expansionist) {
    preference = {T::land, T::air};
  }
  for (TechBranch b : {T::economy, T::industry, T::energy, T::society, T::agriculture})
    preference.push_back(b);
  if (threat > 0.4) {
    for (TechBranch b : {T::land, T::missiles, T::drones}) preference.push_back(b);
  }
  for (TechBranch b : {T::air, T::cyber, T::naval, T::land, T::drones, T::missiles, T::space})
    preference.push_back(b);
  // A branch among the first five places counts one level lower, so the favourites lead a tie.
  std::vector<std::pair<std::int64_t, TechBranch>> keyed;
  for (std::size_t i = 0; i < preference.size(); ++i) {
    const TechBranch b = preference[i];
    if (std::find(wanted.begin(), wanted.end(), b) != wanted.end()) continue;
    wanted.push_back(b);
    keyed.emplace_back(c.techLevel(b) - (i < 5 ? 1 : 0), b);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  wanted.clear();
  for (const auto& [key, b] : keyed) wanted.push_back(b);
  return wanted;
}

void AiEconomy::_research(int country, double threat, std::int64_t cadence) {
  GameState& s = sim_.state;
  const std::size_t slots =
      static_cast<std::size_t>(researchSlotCount(s.countries.at(static_cast<std::size_t>(country))));
  auto running = [&] { return s.countries[static_cast<std::size_t>(country)].research.size(); };
  if (running() >= slots) return;
  ResearchSystem& research = sim_.research();
  for (TechBranch b : _researchOrder(country, threat)) {
    if (running() >= slots) break;
    research.start(country, b);  // a refused branch leaves its place to the next
  }
  if (!s.medieval() && aiDue(s.day, 30, cadence))
    sim_.facilities().aiExpand(s.countries[static_cast<std::size_t>(country)]);
}

}  // namespace dravik
