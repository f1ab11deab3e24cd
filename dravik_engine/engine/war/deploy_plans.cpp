// Planning a deployment by land, sea or air: whether the army can go, how
// long it takes, what the lift costs and which access is missing.

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/war/combat_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/land_search.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/units.h"

namespace dravik {

namespace {

// A try can cost a path search. The candidate lists are sorted nearest first, so a port or landing
// past these limits is not considered even if it could be reached.
constexpr std::size_t kEmbarkTries = 10;
constexpr std::size_t kLandingTries = 6;
constexpr int kMostAccessTaken = 4000;
constexpr std::int64_t kOwnAirLift = 500;  // below it the lift is hired
// Replaces the country's own lift instead of adding to it: a lift of 400 plans with 2000 at triple
// charge, a lift of 600 plans with 600 at the plain rate.
constexpr double kHiredCapacity = 2000;
constexpr double kHiredCharge = 3;
constexpr double kLongestAirlift = 14;

// By DeployMode, in its order.
constexpr double kFuelFactor[] = {3.0, 5.0, 8.0};
// supplies() indexes this table by mode, so a new mode without a factor stops the build here
// instead of reading past the end.
static_assert(std::size(kFuelFactor) == enumCount<DeployMode>);

// Days and cost stay 0 and both ports stay empty. The filled blocker is what makes deploy() stop.
DeployPlan refused(DeployMode mode, std::string blocker) {
  DeployPlan plan;
  plan.mode = mode;
  plan.blocker = std::move(blocker);
  return plan;
}

/// Stable, so provinces at equal distance keep the order they were gathered in.
void sortByDistance(const WorldAtlas& atlas, std::vector<int>& provinces, int from) {
  // Distances are worked out once per province and kept as keys, so the comparisons do not ask the
  // atlas again.
  std::vector<std::pair<double, int>> keyed;
  keyed.reserve(provinces.size());
  for (int p : provinces) keyed.emplace_back(atlas.distanceKm(from, p), p);
  // Compares the distance alone; the pair's own ordering would break ties by province number.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) provinces[i] = keyed[i].second;
}

}  // namespace

// The result has two entries in the medieval era and three otherwise, so check its size before
// looking for the air plan.
std::vector<DeployPlan> DeploySystem::plans(const Army& army, int province) const {
  if (sim_.state.era == Era::medieval)
    return {plan(army, province, DeployMode::land), plan(army, province, DeployMode::sea)};
  return {plan(army, province, DeployMode::land), plan(army, province, DeployMode::sea),
          plan(army, province, DeployMode::air)};
}

// The private planners index the target province without a range check and rely on it having a
// controller. Both are settled here, so reach them through this method.
DeployPlan DeploySystem::plan(const Army& army, int province, DeployMode mode) const {
  const GameState& s = sim_.state;
  // An airlift also stores its destination in seaTarget, so this catches armies in the air as well
  // as at sea. An army marching by land passes and can be given a new plan.
  if (army.seaTarget >= 0) return refused(mode, "الجيش في الطريق الآن");
  if (army.province == province) return refused(mode, "الجيش موجود هنا بالفعل");
  if (province < 0 || static_cast<std::size_t>(province) >= s.provinces.size() ||
      s.provinces[static_cast<std::size_t>(province)].controller() < 0)
    return refused(mode, "أرض محايدة لا يمكن دخولها");
  if (s.provinces[static_cast<std::size_t>(province)].nuclearScar) return refused(mode, kGreyLandText);
  if (mode == DeployMode::air && s.era == Era::medieval) return refused(mode, kNoAirliftText);
  switch (mode) {
    case DeployMode::land:
      return _landPlan(army, province);
    case DeployMode::sea:
      return _seaPlan(army, province);
    case DeployMode::air:
      return _airPlan(army, province);
  }
  return refused(mode, "أرض محايدة لا يمكن دخولها");
}

double DeploySystem::_pathDays(const Army& army, const std::vector<int>& path) const {
  const MilitarySystem& military = sim_.military();
  const double factor = military._legFactor(army);
  double days = 0;
  for (int p : path) days += military._legDaysWith(factor, p);
  return days / (0.5 * army.supply + 0.5);
}

// When no permitted path exists, a second search that ignores rights of entry tells closed
// borders, which an agreement can open, from the lack of a land route.
DeployPlan DeploySystem::_landPlan(const Army& army, int province) const {
  std::optional<std::vector<int>> path = sim_.military().findPath(army, province);
  if (path) {
    DeployPlan plan;
    plan.days = _pathDays(army, *path);
    return plan;
  }
  std::vector<int> blockers = landBlockers(army, province);
  if (blockers.empty()) return refused(DeployMode::land, "لا يوجد طريق بري (بحر يفصل بينهما)");
  std::string names;
  for (int c : blockers) names += (names.empty() ? "" : " و") + sim_.state.nameOf(c);
  DeployPlan plan = refused(DeployMode::land, "الطريق يمر عبر " + names + ": تحتاج اتفاق مرور عسكري");
  // Moved only now, because the loop above still had to read the list for the names.
  plan.needAccess = std::move(blockers);
  return plan;
}

// Being public, it can be called without the checks in plan(), hence its own range tests. An empty
// result covers bad provinces, no route, and a route with nobody to ask.
std::vector<int> DeploySystem::landBlockers(const Army& army, int province) const {
  const GameState& s = sim_.state;
  const std::size_t n = s.provinces.size();
  if (army.province < 0 || static_cast<std::size_t>(army.province) >= n || province < 0 ||
      static_cast<std::size_t>(province) >= n || province == army.province)
    return {};
  const MilitarySystem& military = sim_.military();
  const double factor = military._legFactor(army);
  // Neutral land stays closed even in this search, since it has no controller who could grant
  // entry. Legs are weighed in marching days, with the same leg factor as _pathDays().
  std::optional<std::vector<int>> route = landSearch(
      sim_.atlas(), army.province, province, kMostAccessTaken,
      [&](int, int e) { return s.provinces[static_cast<std::size_t>(e)].controller() >= 0; },
      [&](int e) { return military._legDaysWith(factor, e); });
  if (!route) return {};
  // Collected walking back from the target, then given in marching order.
  std::vector<int> closed;
  // A country crossed twice is kept at its last crossing: for a route through A, B, A the walk
  // back collects A, B, and the reversal gives B, A.
  for (auto it = route->rbegin(); it != route->rend(); ++it) {
    const int c = s.provinces[static_cast<std::size_t>(*it)].controller();
    if (!s.canEnter(army.owner, c) && std::find(closed.begin(), closed.end(), c) == closed.end())
      closed.push_back(c);
  }
  std::reverse(closed.begin(), closed.end());
  return closed;
}

// Joins up to three legs: a march to a port, the voyage, and a march inland. Port and landing are
// chosen separately, each being the first workable one by distance, so the total is not guaranteed
// to be the shortest.
DeployPlan DeploySystem::_seaPlan(const Army& army, int province) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const MilitarySystem& military = sim_.military();
  const int owner = army.owner;
  if (std::optional<std::string> blocker = sim_.geo().navyBlocker(owner))
    return refused(DeployMode::sea, std::move(*blocker));

  const auto boardHere = [&](int p) {
    return atlas.provinces[static_cast<std::size_t>(p)].coastal &&
           (s.provinces[static_cast<std::size_t>(p)].controller() == owner || s.baseAt(owner, p));
  };
  int embark = -1;
  double marchDays = 0;
  if (boardHere(army.province)) {
    embark = army.province;
  } else {
    std::vector<int> ports = sim_.index.coasts(owner);
    // A base may stand in a province already listed, and a duplicate would waste one of the
    // limited tries. boardHere() also drops bases that are not on a coast.
    for (const ForeignBase& base : s.bases)
      if (base.owner == owner && std::find(ports.begin(), ports.end(), base.province) == ports.end() &&
          boardHere(base.province))
        ports.push_back(base.province);
    sortByDistance(atlas, ports, army.province);
    // Nearest is measured by map distance, not marching days. The first port with a path wins even
    // if a later one would be quicker to reach.
    for (std::size_t i = 0; i < ports.size() && i < kEmbarkTries; ++i) {
      if (std::optional<std::vector<int>> path = military.findPath(army, ports[i])) {
        embark = ports[i];
        marchDays = _pathDays(army, *path);
        break;
      }
    }
  }
  if (embark < 0) return refused(DeployMode::sea, "لا يوجد ساحل قريب يمكن الإبحار منه");

  const int controller = s.provinces[static_cast<std::size_t>(province)].controller();
  std::vector<int> landings;
  // A coastal target is its own only candidate: if the landing there is refused, no neighbouring
  // coast is tried. An inland target uses only coasts of the country that controls it.
  if (atlas.provinces[static_cast<std::size_t>(province)].coastal) {
    landings.push_back(province);
  } else {
    landings = sim_.index.coasts(controller);
    if (landings.empty()) return refused(DeployMode::sea, "دولة الوجهة بلا ساحل؛ جرّب برّاً أو جوّاً");
    sortByDistance(atlas, landings, province);
  }
  // Keeps the reason of the latest failed candidate. The list is not empty here, so a reason
  // exists whenever no landing is found.
  std::string lastRefusal;
  int landing = -1;
  double onwardDays = 0;
  for (std::size_t i = 0; i < landings.size() && i < kLandingTries; ++i) {
    const int candidate = landings[i];
    if (std::optional<std::string> refusal = military.seaCheck(army, candidate)) {
      lastRefusal = std::move(*refusal);
      continue;
    }
    if (candidate == province) {
      landing = candidate;
      break;
    }
    // A temporary army placed on the landing lets findPath() start from there. Supply is copied
    // separately because _pathDays() divides by a value built from it.
    Army probe(army.id, owner, army.name, candidate, army.units);
    probe.supply = army.supply;
    if (std::optional<std::vector<int>> path = military.findPath(probe, province)) {
      landing = candidate;
      onwardDays = _pathDays(probe, *path);
      break;
    }
    lastRefusal = "لا طريق بري من الساحل إلى الوجهة";
  }
  if (landing < 0) {
    DeployPlan plan = refused(DeployMode::sea, std::move(lastRefusal));
    // The candidates are either the target alone or coasts of its controller, so the first one is
    // enough to name whose access is needed.
    const int first = s.provinces[static_cast<std::size_t>(landings.front())].controller();
    if (first >= 0 && !s.canEnter(owner, first)) plan.needAccess = {first};
    return plan;
  }
  const int held = s.provinces[static_cast<std::size_t>(landing)].controller();
  const bool hostile = held >= 0 && s.atWar(owner, held);
  DeployPlan plan;
  plan.mode = DeployMode::sea;
  plan.trips = military.convoyTrips(army, hostile);
  plan.embark = embark;
  plan.landing = landing;
  const double km = atlas.distanceKm(embark, landing);
  // Ships return between loads but not after the last, so n trips make 2n - 1 crossings. For 1300
  // km and 3 trips that is (2 + 2) * 5 = 20 days. The floor of one trip keeps the multiplier from
  // going negative.
  plan.days = marchDays + (km / 650 + 2) * (2 * std::max(plan.trips, 1) - 1) + onwardDays;
  return plan;
}

// The order decides: a base counts even in a country we are at war with, while war outranks a
// right of entry.
bool DeploySystem::friendlyLanding(int country, int province) const {
  const GameState& s = sim_.state;
  if (province < 0 || static_cast<std::size_t>(province) >= s.provinces.size()) return false;
  const int c = s.provinces[static_cast<std::size_t>(province)].controller();
  if (c < 0) return false;
  if (c == country || s.baseAt(country, province)) return true;
  if (s.atWar(country, c)) return false;
  return s.canEnter(country, c);
}

// Infantry weighs 1 and any other unit 25, so 1000 infantry and 40 others weigh 2000. The floor of
// 1 makes even an empty army pay for one lift.
double DeploySystem::_weight(const Army& army) {
  double weight = 0;
  for (const auto& [type, count] : army.units)
    weight += static_cast<double>(count) * (type == UnitType::infantry ? 1 : 25);
  return std::max(weight, 1.0);
}

// Wings count wherever they are stationed, together with the depot. An unknown country gets 0,
// which _airPlan() treats as hired lift.
std::int64_t DeploySystem::airLift(int country) const {
  const GameState& s = sim_.state;
  if (country < 0 || country >= s.n()) return 0;
  std::int64_t lift = 0;
  for (UnitType type : {UnitType::transportAircraft, UnitType::transportHelicopter}) {
    std::int64_t count = s.countries[static_cast<std::size_t>(country)].depotCount(type);
    for (const AirWing& wing : s.airWings)
      if (wing.owner == country) count += wing.units.valueOr(type, 0);
    lift += count * unitDef(type).transport;
  }
  return lift;
}

DeployPlan DeploySystem::_airPlan(const Army& army, int province) const {
  const GameState& s = sim_.state;
  const int owner = army.owner;
  const int c = s.provinces[static_cast<std::size_t>(province)].controller();
  // Must come before friendlyLanding(), which would accept our own base on enemy land.
  if (s.atWar(owner, c))
    return refused(DeployMode::air, "لا إنزال جوي في أرض العدو: انقل الجيش جواً إلى أرض صديقة قريبة");
  if (!friendlyLanding(owner, province)) {
    DeployPlan plan = refused(DeployMode::air, "تحتاج اتفاق مرور عسكري أو قاعدة في " + s.nameOf(c));
    plan.needAccess = {c};
    return plan;
  }
  if (!friendlyLanding(owner, army.province))
    return refused(DeployMode::air, "لا يمكن الإقلاع من أرض معادية");
  if (sim_.combat().inBattle(army)) return refused(DeployMode::air, "الجيش مشتبك في معركة");

  const double weight = _weight(army);
  const std::int64_t lift = airLift(owner);
  const bool hired = lift < kOwnAirLift;
  const double capacity = hired ? kHiredCapacity : static_cast<double>(lift);
  DeployPlan plan;
  plan.mode = DeployMode::air;
  // Half a day per load plus one day: weight 5000 with capacity 2000 needs 3 loads, so 2.5 days.
  // The cap is reached at 26 loads.
  plan.days = std::min(kLongestAirlift, std::ceil(weight / capacity) * 0.5 + 1);
  const double km = sim_.atlas().distanceKm(army.province, province);
  // Weight 5000 over 2000 km costs 1.5 + 1 = 2.5 million with own lift and 4.5 + 1 = 5.5 million
  // when hired.
  plan.cost = weight * (km / 1000) * 0.00015 * (hired ? kHiredCharge : 1) + 1;
  // Covers the transport charge only; deploy() tests the treasury again with the supplies added.
  if (s.countries.at(static_cast<std::size_t>(owner)).treasury < plan.cost)
    plan.blocker = "الخزينة لا تكفي (" + oneDecimal(plan.cost) + " مليون)";
  return plan;
}

GoodMap DeploySystem::supplies(const Army& army, int province, DeployMode mode, double days) const {
  const GameState& s = sim_.state;
  const int c = s.provinces.at(static_cast<std::size_t>(province)).controller();
  // Only the target's controller matters here, not the countries crossed on the way. The empty
  // bill makes deploy() skip payment for goods.
  if (mode == DeployMode::land && c == army.owner) return {};
  const double d = std::max(days, 1.0);
  double fuelPerDay = 0;
  for (const auto& [type, count] : army.units) fuelPerDay += unitDef(type).fuel * static_cast<double>(count);
  const double thousands = static_cast<double>(army.soldiers()) / 1000;
  GoodMap bill;
  // Traces below 0.01 are dropped, so a tiny army can also end up with an empty bill.
  const auto add = [&](Good good, double quantity) {
    if (quantity >= 0.01) bill.insertOrAssign(good, quantity);
  };
  // Units burning 10 fuel a day need 10 * 4 * 5 = 200 for a 4-day voyage. For 20,000 soldiers the
  // food is 20 * 0.05 * 4 = 4.
  add(Good::fuel, fuelPerDay * d * kFuelFactor[enumIndex(mode)]);
  add(Good::food, thousands * 0.05 * d);
  // Munitions for the fighting on arrival, once, not per day.
  if (c >= 0 && s.atWar(army.owner, c)) add(Good::munitions, thousands * 0.03);
  return bill;
}

}  // namespace dravik
