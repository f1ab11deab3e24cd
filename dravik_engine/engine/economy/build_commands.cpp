/*
 * Decides whether a country may build, upgrade, demolish or cancel, and what that costs in money
 * and days. The loud and quiet checks share one template, _check, which runs its tests in a fixed
 * order and returns the first refusal or the price, days and level; build() runs the check and
 * then charges its verdict. Orders go into the country's construction list, which the capacity,
 * base and price rules read back, so one order affects the next. Counts of standing buildings are
 * kept per country for the current day: the non-const methods fill that cache, the const ones only
 * read it.
 */
#include "engine/economy/build_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "data/world_atlas.h"
#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/politics/government_reform.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "rules/research_branches.h"

namespace dravik {

namespace {

using B = BuildingType;

constexpr const char* kNotControlled = "الإقليم ليس تحت سيطرتك";
constexpr const char* kScarred =
    "أرض رمادية ضُربت بالسلاح النووي: لا يمكن العيش فيها أو احتلالها أو البناء عليها";
constexpr const char* kTopLevel = "وصل إلى أعلى مستوى";

// Factories folded into a larger one: new ones are refused, standing ones keep working.
constexpr std::pair<BuildingType, BuildingType> kMergedInto[] = {
    {B::artilleryFactory, B::armorFactory},
    {B::helicopterFactory, B::aircraftFactory},
};

// These types count against baseLimit.
constexpr BuildingType kMilitaryBases[] = {B::armyBase, B::airBase, B::navalBase};
// Defence sites are exempt from the facility limit of their category and from the national
// construction capacity, and take up none of that capacity.
constexpr BuildingType kDefenceSites[] = {B::airDefenseSite, B::missileDefenseSite, B::fortifications,
                                          B::laserDefense};

struct BranchName {
  const char* id;
  const char* name;
};

// The ids must match what toName gives for a research branch; an id not found here is shown to the
// player as it is.
constexpr BranchName kBranchNames[] = {
    {"economy", "الاقتصاد"},   {"industry", "الصناعة"},  {"energy", "الطاقة"},   {"agriculture", "الزراعة"},
    {"land", "القوات البرية"}, {"air", "القوات الجوية"}, {"drones", "المسيرات"}, {"naval", "البحرية"},
    {"missiles", "الصواريخ"},  {"space", "الفضاء"},      {"cyber", "السيبراني"}, {"society", "المجتمع"},
};

// Materials bought on the market cost this much over the world price.
constexpr double kMaterialMarkup = 1.2;
// An upgrade reuses the site and takes this share of a level's days.
constexpr double kUpgradeDays = 0.7;
// Bounds the level before it is narrowed from 64 bits to int.
constexpr std::int64_t kMaxLevel = 1000;

// Takes the array by reference, so its length is deduced and the lists above can grow without a
// separate count.
template <std::size_t N>
bool among(const BuildingType (&types)[N], BuildingType type) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool isMilitaryBase(BuildingType type) {
  return among(kMilitaryBases, type);
}

bool isDefenceSite(BuildingType type) {
  return among(kDefenceSites, type);
}

// A level of 5000 becomes 1000 and a negative one becomes 0.
int levelOf(std::int64_t level) {
  return static_cast<int>(std::clamp<std::int64_t>(level, 0, kMaxLevel));
}

// Round days of work, at least one; a world without a usable pace builds at pace 1.
int buildDays(double days, double buildSpeed) {
  // Written as a negated comparison so that NaN is caught along with zero and negative values.
  if (!(buildSpeed > 0) || !std::isfinite(buildSpeed)) buildSpeed = 1;
  // 90 days at pace 4 give 22.5, rounded to 23; 1 day at pace 10 rounds to 0 and is raised to 1
  // below.
  const double x = std::round(days / buildSpeed);
  if (!(x >= 1)) return 1;
  // Converting a double beyond the range of int is undefined, so a huge result is capped first.
  return x < INT_MAX ? static_cast<int>(x) : INT_MAX;
}

// A refusal; its words are made only for a check that shows them.
template <bool kTexts, class Text>
BuildCheck refusal(const Text& text, bool countryWide) {
  // The text comes as a callable, so with kTexts false it is not run and no string is built; `msg`
  // keeps its default. `countryWide` says that the refusal holds for every site of the country and
  // not just the one asked about.
  BuildCheck answer;
  if constexpr (kTexts)
    answer.msg = text();
  else
    (void)text;
  answer.countryWide = countryWide;
  return answer;
}

// Spending is booked as a negative running sum under "construction". The treasury is not tested
// here, so the caller must have done that.
void payConstruction(CountryState& c, double cost) {
  c.treasury -= cost;
  c.ledger.insertOrAssign("construction", c.ledger.valueOr("construction", 0) - cost);
}

std::string treasuryShort(double cost) {
  return "الخزينة لا تكفي (" + actions::wholeMillions(cost) + " مليون)";
}

}  // namespace

BuildCommands::BuildCommands(Sim& sim) : sim_(sim) {}

// The lambda's return type is spelled out because a plain lambda would return a copy of the cached
// counts instead of a reference to them.
BuildCheck BuildCommands::check(int country, int province, BuildingType type) {
  return _check<true>(country, province, type, [this](int c) -> const BuildingCounts& { return owned(c); });
}

// A const object cannot fill the cache, so here the counts come by value: today's if they are
// kept, otherwise a fresh count that is thrown away.
BuildCheck BuildCommands::check(int country, int province, BuildingType type) const {
  return _check<true>(country, province, type, [this](int c) { return owned(c); });
}

// Gives the same verdict as check() but leaves the message unset.
BuildCheck BuildCommands::quietCheck(int country, int province, BuildingType type) {
  return _check<false>(country, province, type, [this](int c) -> const BuildingCounts& { return owned(c); });
}

// The country comes from `firstLevels`, so one such object serves one country. Its entries are not
// reset here: reuse it only while the country's buildings, projects, research, stock and prices
// stay as they were. The treasury is compared anew on every call.
BuildCheck BuildCommands::quietCheck(int province, BuildingType type, FirstLevels& firstLevels) {
  return _check<false>(
      firstLevels.country_, province, type, [this](int c) -> const BuildingCounts& { return owned(c); },
      &firstLevels);
}

// The count is asked for only where the check first needs it, as the day's count is kept from then on.
// A refusal's text is made only when the caller shows it: a planner checks many sites and reads none.
// The country's part of a first level comes in two halves, before and after the site's own
// needs, each kept in `firstLevels` once read: the count is then still first asked for by the
// same check as without them.
template <bool kTexts, class Counts>
BuildCheck BuildCommands::_check(int country, int province, BuildingType type, const Counts& counts,
                                 FirstLevels* firstLevels) const {
  // `refuse` speaks about this site only, `refuseAll` about every site of the country.
  const auto refuse = [](auto&& text) { return refusal<kTexts>(text, false); };
  const auto refuseAll = [](auto&& text) { return refusal<kTexts>(text, true); };
  const GameState& state = sim_.state;
  if (!eraBuilds(type)) return refuseAll([] { return std::string("لا يُبنى في هذا العصر"); });
  // The indices are tested before the first array access below; an unknown province reads to the
  // player like one held by somebody else.
  if (country < 0 || country >= state.n() || province < 0 ||
      province >= static_cast<int>(state.provinces.size()))
    return refuse([] { return std::string(kNotControlled); });
  const ProvinceState& site = state.provinces[static_cast<std::size_t>(province)];
  // An owned province under occupation cannot be built on either.
  if (site.owner != country || site.occupier >= 0) return refuse([] { return std::string(kNotControlled); });
  if (site.nuclearScar) return refuse([] { return std::string(kScarred); });

  const CountryState& c = state.countries[static_cast<std::size_t>(country)];
  const BuildingDef& def = buildingDef(type);
  // A type that is not unique gets a further building at level 1 each time. A unique one that
  // already stands turns the order into an upgrade: standing at level 2, it is checked and priced
  // as level 3.
  int level = 1;
  if (def.unique) {
    if (const BuildingInstance* standing = site.find(type)) {
      level = levelOf(standing->level + 1);
      if (sim_.facilities().maxLevel(country, def) < level)
        return refuse([] { return std::string(kTopLevel); });
    }
    // A project of this type in the province blocks the order whatever its level, so a unique type
    // cannot be queued twice on one site.
    if (std::any_of(c.construction.begin(), c.construction.end(),
                    [&](const ConstructionProject& p) { return p.province == province && p.type == type; }))
      return refuse([] { return std::string("قيد الإنشاء بالفعل"); });
  }

  using Verdict = FirstLevels::Verdict;
  // Null for higher levels and for callers that keep nothing. A higher level depends on the
  // building of this very site, so its result must not be reused for another one.
  FirstLevels::Entry* const kept =
      firstLevels && level == 1 ? &firstLevels->entries_[enumIndex(type)] : nullptr;
  // Refused by what was kept: only the quiet check keeps anything, so there are no words to make.
  const auto refusedAsKept = [] {
    BuildCheck answer;
    answer.countryWide = true;
    return answer;
  };
  if (kept && kept->verdict == Verdict::refusedBeforeSite) return refusedAsKept();
  // A kept refusal has already returned above, so a verdict that has been read means these tests
  // were passed. Writing the refusal before the tests lets the early return leave the right
  // verdict behind.
  if (level == 1 && !(kept && kept->verdict != Verdict::unread)) {
    if (kept) kept->verdict = Verdict::refusedBeforeSite;  // until every test below is passed
    if (std::optional<BuildCheck> refused = _refusedBeforeSite<kTexts>(country, type, def)) return *refused;
    if (kept) kept->verdict = Verdict::beforeSitePassed;
  }

  const ProvinceDef& ground = sim_.atlas().provinces.at(static_cast<std::size_t>(province));
  // A deposit below 1 counts as none, as does a missing entry.
  if (def.deposit && site.deposits.valueOr(*def.deposit, 0) < 1)
    return refuse([&] { return "يحتاج رواسب " + _depositName(*def.deposit) + " في الإقليم"; });
  if (def.coastal && !ground.coastal) return refuse([] { return std::string("يحتاج إقليماً ساحلياً"); });
  if (def.river && !ground.river) return refuse([] { return std::string("يحتاج نهراً كبيراً"); });

  double cost = 0;
  // This half is read for the first site that meets the ground's needs; sites turned away above
  // leave it unread.
  if (kept && kept->verdict == Verdict::refusedAfterSite) return refusedAsKept();
  if (kept && kept->verdict == Verdict::open) {
    cost = kept->cost;
  } else {
    if (kept) kept->verdict = Verdict::refusedAfterSite;  // until every test below is passed
    if (std::optional<BuildCheck> refused = _refusedAfterSite<kTexts>(country, type, def, level, counts))
      return *refused;

    // The order matters: the repeat factor and the nuclear modifier raise the building's own cost,
    // and materials are added afterwards unraised. A level costing 100 with a factor of 1.2 and 30
    // of materials comes to 150, not 156.
    cost = def.costAtLevel(level);
    if (level == 1) cost *= _repeatFactor(country, type, counts(country));
    if (type == B::nuclearPlant) cost *= 1 + c.mod("nuclearCost");
    cost += _materialCost(def, level, c);
    if (kept) {
      kept->verdict = Verdict::open;
      kept->cost = cost;
    }
  }
  // Worked out for each site and not kept, because the terrain changes the days even where the
  // cost is the same.
  const int days = buildDays(def.daysAtLevel(level) * constructionTerrainFactor(ground.terrain),
                             state.settings.buildSpeed);
  // A treasury that exactly equals the cost is enough. Cost, days and level are filled in even
  // when the money is short, so a caller can still show them.
  BuildCheck answer{.ok = cost <= c.treasury, .cost = cost, .days = days, .level = level};
  if (!answer.ok) {
    if constexpr (kTexts) answer.msg = treasuryShort(cost);
    // A first level costs the same on every site; a higher one is the level of this site's building.
    answer.countryWide = level == 1;
  }
  return answer;
}

// The tests of a first level that read nothing of the site: they refuse every site of the country alike.
template <bool kTexts>
std::optional<BuildCheck> BuildCommands::_refusedBeforeSite(int country, BuildingType type,
                                                            const BuildingDef& def) const {
  // Comes before the counting tests, so a merged factory is refused with the name of its successor
  // whatever the limits say.
  for (const auto& [merged, into] : kMergedInto) {
    if (type == merged)
      return refusal<kTexts>(
          [into] {
            return "دُمج في " + buildingDef(into).name + ": ابنِه بدلاً منه، والقائم منه يبقى يعمل معه";
          },
          true);
  }
  // Only first levels reach this test, so upgrading a standing base is possible even at the limit.
  if (isMilitaryBase(type) && basesBuilt(country) >= baseLimit(country)) {
    return refusal<kTexts>(
        [&] {
          return "بلغت حد القواعد العسكرية (" + std::to_string(baseLimit(country)) +
                 "): يزيد بكبر أرضك ونمو اقتصادك";
        },
        true);
  }
  // The plain yes or no is asked first; the wording is fetched from the facility system only if a
  // text is wanted.
  if (!isDefenceSite(type) && sim_.facilities().full(country, def.category))
    return refusal<kTexts>([&] { return sim_.facilities().blocker(country, def.category).value_or(""); },
                           true);
  return std::nullopt;
}

// The country's research, the buildings it needs first and its free construction capacity, tested once
// the site fits: they too refuse every site of the country alike.
template <bool kTexts, class Counts>
std::optional<BuildCheck> BuildCommands::_refusedAfterSite(int country, BuildingType type,
                                                           const BuildingDef& def, int level,
                                                           const Counts& counts) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  const TechBranch branch = buildingBranch(type);
  // Applies to higher levels too, unlike the prerequisites below.
  if (c.techLevel(branch) < def.minTech) {
    return refusal<kTexts>(
        [&] { return "يحتاج بحث " + _branchName(toName(branch)) + " مستوى " + std::to_string(def.minTech); },
        true);
  }
  // The table is asked before `counts`, so a type without prerequisites does not trigger the day's
  // count.
  if (level == 1 && buildingPrereqs().get(type)) {
    std::vector<std::string> missing = _missingPrereqs(type, counts(country));
    if (!missing.empty()) {
      return refusal<kTexts>(
          [&] {
            std::string text = "يحتاج أولاً: ";
            for (std::size_t i = 0; i < missing.size(); ++i) text += (i ? "، " : "") + missing[i];
            return text;
          },
          true);
    }
  }
  // Matches the filter in busy(): what does not fill the capacity is not held back by it.
  if (def.category != BuildingCategory::infrastructure && !isDefenceSite(type)) {
    const int capacity = constructionCapacity(c);
    if (busy(c) >= capacity) {
      return refusal<kTexts>(
          [&] {
            return "طاقة البناء الوطنية ممتلئة (" + std::to_string(capacity) +
                   " مشاريع). البنية التحتية لا تدخل في هذا الحد";
          },
          true);
    }
  }
  return std::nullopt;
}

// Returns nothing on success. The check and the payment follow each other directly, so the price
// charged is the one just tested against the treasury.
std::optional<std::string> BuildCommands::build(int country, int province, BuildingType type) {
  const BuildCheck verdict = check(country, province, type);
  if (!verdict.ok) return verdict.msg;
  const BuildingDef& def = buildingDef(type);
  CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  payConstruction(c, verdict.cost);
  double& steel = c.stock[enumIndex(Good::steel)];
  double& cement = c.stock[enumIndex(Good::cement)];
  // The verdict's cost already covers the missing materials at market price, so the stock gives
  // what it has and stops at zero. Needing 50 with 30 in stock, 20 were paid for in money and the
  // stock ends at 0.
  steel = std::max(0.0, steel - def.steelAtLevel(verdict.level));
  cement = std::max(0.0, cement - def.cementAtLevel(verdict.level));
  // `cost` holds the plain price of the level, without the repeat factor, modifiers or materials.
  // cancel() works out its refund from this field, so what was paid on top is not returned.
  c.construction.push_back(ConstructionProject{.province = province,
                                               .type = type,
                                               .level = verdict.level,
                                               .days = static_cast<double>(verdict.days),
                                               .totalDays = static_cast<double>(verdict.days),
                                               .cost = def.costAtLevel(verdict.level)});
  return std::nullopt;
}

// Works on the given building, so it also serves types of which a province may hold several. It
// makes its own tests and does not go through _check.
std::optional<std::string> BuildCommands::upgrade(int country, int province,
                                                  const BuildingInstance& building) {
  GameState& state = sim_.state;
  if (country < 0 || country >= state.n() || province < 0 ||
      province >= static_cast<int>(state.provinces.size()))
    return kNotControlled;
  const ProvinceState& site = state.provinces[static_cast<std::size_t>(province)];
  if (site.owner != country || site.occupier >= 0) return kNotControlled;
  if (site.nuclearScar) return kScarred;
  const BuildingDef& def = buildingDef(building.type);
  // Compared before the level is clamped and raised, so a building at or above its maximum is
  // refused.
  if (building.level >= sim_.facilities().maxLevel(country, def)) return kTopLevel;

  CountryState& c = state.countries[static_cast<std::size_t>(country)];
  const int level = levelOf(building.level + 1);
  // Compares the target level as well: a project for another level of the same type does not block
  // this one.
  if (std::any_of(c.construction.begin(), c.construction.end(), [&](const ConstructionProject& p) {
        return p.province == province && p.type == building.type && p.level == level;
      }))
    return "الترقية قيد التنفيذ";
  if (def.category != BuildingCategory::infrastructure && busy(c) >= constructionCapacity(c))
    return "طاقة البناء الوطنية ممتلئة";
  // No repeat factor here, since that applies to first levels. Materials are charged only as far
  // as the stock falls short.
  const double cost = def.costAtLevel(level) + _materialCost(def, level, c);
  if (c.treasury < cost) return treasuryShort(cost);

  const ProvinceDef& ground = sim_.atlas().provinces.at(static_cast<std::size_t>(province));
  // The share is applied before rounding: 45 days on terrain of factor 1 at pace 1 give 31.5, so
  // 32 days.
  const int days =
      buildDays(def.daysAtLevel(level) * kUpgradeDays * constructionTerrainFactor(ground.terrain),
                state.settings.buildSpeed);
  payConstruction(c, cost);
  c.construction.push_back(ConstructionProject{.province = province,
                                               .type = building.type,
                                               .level = level,
                                               .days = static_cast<double>(days),
                                               .totalDays = static_cast<double>(days),
                                               .cost = def.costAtLevel(level)});
  return std::nullopt;
}

// The same sum that upgrade() charges, without testing whether the upgrade is allowed. A country
// out of range throws from at().
double BuildCommands::upgradeCost(int country, const BuildingInstance& building) const {
  const BuildingDef& def = buildingDef(building.type);
  const int level = levelOf(building.level + 1);
  return def.costAtLevel(level) +
         _materialCost(def, level, sim_.state.countries.at(static_cast<std::size_t>(country)));
}

// Returns silently, changing nothing, if the province is not the country's or the building is not
// found there.
void BuildCommands::demolish(int country, int province, const BuildingInstance& building) {
  GameState& state = sim_.state;
  if (province < 0 || province >= static_cast<int>(state.provinces.size())) return;
  ProvinceState& site = state.provinces[static_cast<std::size_t>(province)];
  if (site.owner != country || country < 0 || country >= state.n()) return;
  // The building may be an entry of this very list: take what is needed before it goes.
  const BuildingInstance gone = building;
  auto& list = site.buildings;
  // The address is tried first, so that among equal buildings the one meant is removed. A caller
  // holding a copy is served by the comparison by value that follows.
  auto it =
      std::find_if(list.begin(), list.end(), [&](const BuildingInstance& b) { return &b == &building; });
  if (it == list.end()) it = std::find(list.begin(), list.end(), gone);
  if (it == list.end()) return;
  list.erase(it);

  const BuildingDef& def = buildingDef(gone.type);
  // Half of the level's cost times the GDP factor is lost: a cost of 400 with a factor of 0.5
  // takes 100 from both the province's built GDP and the country's GDP.
  const double loss = def.costAtLevel(levelOf(gone.level)) * def.gdpFactor * 0.5;
  site.builtGdp = std::max(0.0, site.builtGdp - loss);
  CountryState& c = state.countries[static_cast<std::size_t>(country)];
  // The floor is 1 and not 0, so the country's GDP stays positive.
  c.gdp = std::max(1.0, c.gdp - loss);
  // Called after the building has left the list, so effects worked out anew no longer include it.
  sim_.economy().invalidateEffects();
}

void BuildCommands::cancel(int country, const ConstructionProject& project) {
  if (country < 0 || country >= sim_.state.n()) return;
  CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  const ConstructionProject cancelled = project;  // may be an entry of the list itself
  // Found by value, so a copy of the project works as well; of several equal projects the first
  // one goes.
  auto it = std::find(c.construction.begin(), c.construction.end(), cancelled);
  if (it == c.construction.end()) return;
  c.construction.erase(it);
  // Refunds half of the part not yet built: a cost of 200 at progress 0.25 returns 200 * 0.5 *
  // 0.75 = 75.
  c.treasury += cancelled.cost * 0.5 * (1 - cancelled.progress());
}

int BuildCommands::constructionCapacity(const CountryState& country) const {
  // Two slots plus one for every 250000 of GDP, kept between 2 and 12. A GDP of 1600000 gives 6.4
  // + 2, rounded down to 8. The facility steps are added after the clamp and can lift the result
  // above 12.
  const double base = std::clamp(std::floor(finiteOr0(country.gdp) / 1000 / 250 + 2), 2.0, 12.0);
  return static_cast<int>(base) + sim_.facilities().smallSteps(country.index);
}

// Upgrades take a slot just like new buildings, because the level is not looked at.
int BuildCommands::busy(const CountryState& country) const {
  return static_cast<int>(std::count_if(
      country.construction.begin(), country.construction.end(), [](const ConstructionProject& p) {
        return buildingDef(p.type).category != BuildingCategory::infrastructure && !isDefenceSite(p.type);
      }));
}

int BuildCommands::baseLimit(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const double provinces = static_cast<double>(sim_.index.controlled(country).size());
  // Land adds one base per six controlled provinces, and GDP adds through a square root so that
  // wealth counts less and less. With 24 provinces and a GDP of 1600000: 4 + 3 + 40 / 4 = 17.
  const double limit = std::floor(provinces / 6 + 3 + std::sqrt(std::max(0.0, finiteOr0(c.gdp) / 1000)) / 4);
  return static_cast<int>(std::clamp(limit, 3.0, 40.0));
}

// Bases count whatever their condition or level, so a damaged one still uses up the limit.
int BuildCommands::basesBuilt(int country) const {
  int built = 0;
  for (int p : sim_.index.owned(country)) {
    for (const BuildingInstance& b : sim_.state.provinces[static_cast<std::size_t>(p)].buildings)
      built += isMilitaryBase(b.type);
  }
  // Queued first levels count at once, so the limit cannot be passed by ordering many bases
  // together. A queued upgrade is left out because its base is already counted above.
  for (const ConstructionProject& p : sim_.state.countries.at(static_cast<std::size_t>(country)).construction)
    built += isMilitaryBase(p.type) && p.level == 1;
  return built;
}

double BuildCommands::repeatFactor(int country, BuildingType type) {
  return _repeatFactor(country, type, owned(country));
}

// Takes the counts from the caller, which lets the const check use it without filling the cache.
double BuildCommands::_repeatFactor(int country, BuildingType type, const BuildingCounts& have) const {
  const auto& projects = sim_.state.countries.at(static_cast<std::size_t>(country)).construction;
  const auto queued = std::count_if(projects.begin(), projects.end(), [&](const ConstructionProject& p) {
    return p.type == type && p.level == 1;
  });
  // Queued first levels count like standing ones, so ordering in bulk does not avoid the rise.
  // Three standing and two queued give 1.5; from twenty on the factor stays at 3.
  const double same = have[enumIndex(type)] + static_cast<double>(queued);
  return std::clamp(1 + 0.1 * same, 1.0, 3.0);
}

std::vector<std::string> BuildCommands::missingPrereqs(int country, BuildingType type) {
  if (!buildingPrereqs().get(type))
    return {};  // a building without prerequisites leaves the day's count alone
  return _missingPrereqs(type, owned(country));
}

// Every group must be met, and one standing building of any type in a group meets it. The result
// has one text per unmet group, naming its alternatives; an empty result means nothing is missing.
std::vector<std::string> BuildCommands::_missingPrereqs(BuildingType type, const BuildingCounts& have) {
  std::vector<std::string> missing;
  const BuildingPrereqGroups* groups = buildingPrereqs().get(type);
  if (!groups) return missing;
  for (const std::vector<BuildingType>& group : *groups) {
    if (std::any_of(group.begin(), group.end(), [&](BuildingType t) { return have[enumIndex(t)] > 0; }))
      continue;
    std::string names;
    for (std::size_t i = 0; i < group.size(); ++i) names += (i ? " أو " : "") + buildingDef(group[i]).name;
    missing.push_back(std::move(names));
  }
  return missing;
}

// A country is counted once and the result stands until the day changes, even if its buildings
// change in between. Do not hold the returned reference into another day, as the cache is then
// cleared.
const BuildingCounts& BuildCommands::owned(int country) {
  if (ownedCacheDay_ != sim_.state.day) {
    ownedCache_.clear();
    ownedCacheDay_ = sim_.state.day;
  }
  auto it = ownedCache_.find(country);
  if (it == ownedCache_.end()) it = ownedCache_.emplace(country, _count(country)).first;
  return it->second;
}

BuildingCounts BuildCommands::owned(int country) const {
  // The entries belong to `ownedCacheDay_`; on any other day they are stale and must not be read,
  // and a const method cannot clear them.
  if (ownedCacheDay_ == sim_.state.day) {
    if (auto it = ownedCache_.find(country); it != ownedCache_.end()) return it->second;
  }
  return _count(country);
}

// Only the shortfall is bought: needing 100 steel with 40 in stock at a price of 2 costs 60 * 2 *
// 1.2 = 144. A full stock makes this zero.
double BuildCommands::_materialCost(const BuildingDef& def, int level, const CountryState& country) const {
  const EconomySystem& economy = sim_.economy();
  const double steel = std::max(0.0, def.steelAtLevel(level) - country.stock[enumIndex(Good::steel)]);
  const double cement = std::max(0.0, def.cementAtLevel(level) - country.stock[enumIndex(Good::cement)]);
  return steel * economy.price(Good::steel) * kMaterialMarkup +
         cement * economy.price(Good::cement) * kMaterialMarkup;
}

BuildingCounts BuildCommands::_count(int country) const {
  BuildingCounts counts{};
  for (int p : sim_.index.owned(country)) {
    // A building at condition 0.2 or below is left out, so it meets no prerequisite and does not
    // raise the price of the next one.
    for (const BuildingInstance& b : sim_.state.provinces[static_cast<std::size_t>(p)].buildings)
      if (b.condition > 0.2) ++counts[enumIndex(b.type)];
  }
  return counts;
}

std::string BuildCommands::_branchName(std::string_view branch) {
  for (const BranchName& b : kBranchNames)
    if (branch == b.id) return b.name;
  return std::string(branch);
}

// A key that belongs to no good is shown as it is.
std::string BuildCommands::_depositName(std::string_view key) {
  if (std::optional<Good> good = goodForDeposit(key)) return goodDef(*good).name;
  return std::string(key);
}

std::optional<std::string> BuildCommands::reformGovernment(int country, std::string_view government) {
  // The qualification is needed: inside this class the plain name finds the member function and
  // hides the free one.
  return dravik::reformGovernment(sim_, country, government);
}

}  // namespace dravik
