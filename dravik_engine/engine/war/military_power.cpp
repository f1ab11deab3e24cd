// Strength figures of units, armies and whole countries.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "rules/era.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr double kDepotWeight = 0.8;

struct BranchNeed {
  CombatClass combatClass;
  std::int64_t least;
  const char* name;
};

constexpr BranchNeed kModernNeeds[] = {{CombatClass::infantry, 1000, "مشاة"},
                                       {CombatClass::armor, 20, "مدرعات"},
                                       {CombatClass::artillery, 10, "مدفعية"},
                                       {CombatClass::airDefense, 4, "دفاع جوي"}};
constexpr BranchNeed kMedievalNeeds[] = {{CombatClass::infantry, 1000, "مشاة"},
                                         {CombatClass::armor, 10, "فرسان"},
                                         {CombatClass::artillery, 10, "رماة ومجانيق"}};

// A type's strength per unit, before the count: the world's force sums run over
// every army, wing and fleet each day, and read these side by side instead of a
// catalogue row per unit type. A type the era has no row for keeps NaN.
struct PowerWeight {
  double perUnit = std::numeric_limits<double>::quiet_NaN();
  bool expendable = false;
};
using PowerTable = std::array<PowerWeight, enumCount<UnitType>>;

PowerTable powerTableOf(const UnitDefTable& rows) {
  PowerTable table;
  for (std::size_t i = 0; i < table.size() && i < rows.size(); ++i) {
    const UnitDef* d = rows[i];
    if (!d) continue;
    table[i].expendable = d->expendable;
    table[i].perUnit = d->expendable ? d->strike + d->attack
                                     : d->attack + 0.6 * d->airDefense + 0.8 * d->naval + 0.4 * d->toughness +
                                           0.3 * d->strike;
  }
  return table;
}

// The era is this thread's, so each era's table is made from its own catalogue.
const PowerTable& powerTable() {
  if (isMedieval()) {
    static const PowerTable medieval = powerTableOf(unitDefTable());
    return medieval;
  }
  static const PowerTable modern = powerTableOf(unitDefTable());
  return modern;
}

}  // namespace

double MilitarySystem::powerOf(const UnitMap& units) {
  double sum = 0;
  const PowerTable& table = powerTable();
  for (const auto& [type, count] : units) {
    const std::size_t i = enumIndex(type);
    const PowerWeight* w = i < table.size() && !std::isnan(table[i].perUnit) ? &table[i] : nullptr;
    const auto n = static_cast<double>(count);
    if (!w) {
      const UnitDef& d = unitDef(type);  // no row: the catalogue's own answer, and error
      sum += d.expendable
                 ? (d.strike + d.attack) * n * 0.3
                 : (d.attack + 0.6 * d.airDefense + 0.8 * d.naval + 0.4 * d.toughness + 0.3 * d.strike) * n;
    } else if (w->expendable) {
      sum += w->perUnit * n * 0.3;
    } else {
      sum += w->perUnit * n;
    }
  }
  return sum;
}

double MilitarySystem::armyPower(const Army& army) const {
  return powerOf(army.units) * (0.5 + 0.5 * army.organization) * (0.6 + 0.4 * army.supply);
}

namespace {

// Every force of the world with the weight its units count at, in the order
// the sums add them: depots, armies, air wings, fleets.
template <class Visit>
void eachForce(const GameState& s, Visit&& visit) {
  for (const CountryState& c : s.countries) visit(c.index, c.depot, kDepotWeight);
  for (const Army& a : s.armies) visit(a.owner, a.units, 1.0);
  for (const AirWing& w : s.airWings) visit(w.owner, w.units, 1.0);
  for (const Fleet& f : s.fleets) visit(f.owner, f.units, 1.0);
}

}  // namespace

void MilitarySystem::_sumAllForces() const {
  const GameState& s = sim_.state;
  // One pass over every force of the world, each country's sum in the same order
  // as its own forces would be added one by one.
  const std::size_t n = s.countries.size();
  forceSums_.assign(n, 0.0);
  eachForce(s, [&](int owner, const UnitMap& units, double weight) {
    if (owner >= 0 && static_cast<std::size_t>(owner) < n)
      forceSums_[static_cast<std::size_t>(owner)] += weight * powerOf(units);
  });
  forceStamps_.assign(n, forceGeneration_);
  forceSinglesLeft_ = kForceSingles;
}

double MilitarySystem::_forceSum(int country) const {
  const GameState& s = sim_.state;
  const auto c = static_cast<std::size_t>(country);
  if (powerDay_ != s.day || forceSums_.size() != s.countries.size()) {
    powerDay_ = s.day;
    ++forceGeneration_;
    _sumAllForces();
  } else if (forceStamps_[c] != forceGeneration_) {
    if (forceSinglesLeft_-- <= 0) {
      _sumAllForces();
    } else {
      double sum = 0;
      eachForce(s, [&](int owner, const UnitMap& units, double weight) {
        if (owner == country) sum += weight * powerOf(units);
      });
      forceSums_[c] = sum;
      forceStamps_[c] = forceGeneration_;
    }
  }
  return forceSums_[c];
}

double MilitarySystem::nationalPower(int country, bool steady) const {
  const GameState& s = sim_.state;
  if (country < 0 || country >= s.n()) return 0;
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  double power = _forceSum(country);
  if (!steady) power *= 0.5 + c.readiness / 200;
  return power * (1 + c.mod("unitQuality"));
}

std::int64_t MilitarySystem::totalUnits(int country, UnitType type) const {
  const GameState& s = sim_.state;
  if (country < 0 || country >= s.n()) return 0;
  std::int64_t total = s.countries[static_cast<std::size_t>(country)].depotCount(type);
  for (const Army& a : s.armies)
    if (a.owner == country) total += a.count(type);
  for (const AirWing& w : s.airWings)
    if (w.owner == country) total += w.count(type);
  for (const Fleet& f : s.fleets)
    if (f.owner == country) total += f.count(type);
  return total;
}

std::vector<std::int64_t> MilitarySystem::totalUnitsOfEach(UnitType type) const {
  const GameState& s = sim_.state;
  const std::size_t n = s.countries.size();
  std::vector<std::int64_t> total(n, 0);
  for (std::size_t c = 0; c < n; ++c) total[c] = s.countries[c].depotCount(type);
  const auto add = [&](std::int64_t owner, std::int64_t count) {
    if (owner >= 0 && static_cast<std::size_t>(owner) < n) total[static_cast<std::size_t>(owner)] += count;
  };
  for (const Army& a : s.armies) add(a.owner, a.count(type));
  for (const AirWing& w : s.airWings) add(w.owner, w.count(type));
  for (const Fleet& f : s.fleets) add(f.owner, f.count(type));
  return total;
}

std::pair<double, std::vector<std::string>> MilitarySystem::armsBalance(const Army& army) const {
  OrderedMap<CombatClass, std::int64_t> byClass;
  for (const auto& [type, count] : army.units) byClass[unitDef(type).combatClass] += count;
  const bool medieval = sim_.state.medieval();
  const std::span<const BranchNeed> needs =
      medieval ? std::span<const BranchNeed>(kMedievalNeeds) : std::span<const BranchNeed>(kModernNeeds);
  std::vector<std::string> missing;
  for (const BranchNeed& need : needs)
    if (byClass.valueOr(need.combatClass, 0) < need.least) missing.emplace_back(need.name);
  const auto branches = static_cast<double>(needs.size());
  return {(branches - static_cast<double>(missing.size())) / branches, std::move(missing)};
}

}  // namespace dravik
