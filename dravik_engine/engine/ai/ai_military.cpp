// Procurement and army organisation of the computer countries.

#include "engine/ai/ai_military.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

// One line of a shopping list. The share is a weight on the money still left when procure reaches
// the row, so rows higher in a table draw on a fuller purse and their order matters.
struct MixRow {
  UnitType type;
  double share;
};

using U = UnitType;

// No share may exceed 0.4: procure multiplies it by 2.5, and a larger one would let a single home
// order cost more than the money left.
constexpr MixRow kModernMix[] = {{U::tankGen4, 0.12},
                                 {U::tankGen3, 0.10},
                                 {U::ifv, 0.10},
                                 {U::selfPropelledGun, 0.07},
                                 {U::rocketLauncher, 0.05},
                                 {U::shortRangeAirDefense, 0.06},
                                 {U::longRangeAirDefense, 0.06},
                                 {U::fighterGen5, 0.06},
                                 {U::fighterGen45, 0.08},
                                 {U::fighterGen4, 0.06},
                                 {U::attackHelicopter, 0.05},
                                 {U::combatDrone, 0.05},
                                 {U::loiteringMunition, 0.03},
                                 {U::cruiseMissile, 0.03},
                                 {U::interceptor, 0.03},
                                 {U::missileDefense, 0.02},
                                 {U::abmInterceptor, 0.015}};
// Tried after the main mix, for countries with a coast, on whatever money that mix left over.
constexpr MixRow kModernCoastMix[] = {{U::frigate, 0.04}, {U::corvette, 0.03}, {U::submarine, 0.02}};

// Both eras share the same unit types, so here the two tank rows are the cavalry.
constexpr MixRow kMedievalMix[] = {
    {U::tankGen4, 0.12},  {U::tankGen3, 0.12},       {U::ifv, 0.16},
    {U::apc, 0.14},       {U::specialForces, 0.03},  {U::selfPropelledGun, 0.06},
    {U::engineers, 0.04}, {U::rocketLauncher, 0.05}, {U::logistics, 0.02}};
// Khanates ride: more of the two cavalry rows, fewer foot.
constexpr MixRow kKhanateMix[] = {
    {U::tankGen4, 0.20},  {U::tankGen3, 0.35},       {U::ifv, 0.04},
    {U::apc, 0.06},       {U::specialForces, 0.03},  {U::selfPropelledGun, 0.06},
    {U::engineers, 0.04}, {U::rocketLauncher, 0.05}, {U::logistics, 0.02}};
constexpr MixRow kMedievalCoastMix[] = {{U::frigate, 0.05}, {U::corvette, 0.04}, {U::amphibiousShip, 0.02}};

// What _reserve may hand to an army in the modern era. A procured type missing here, such as
// fighterGen5 or cruiseMissile, stays in the depot when armies are formed.
constexpr UnitType kModernArmyTypes[] = {U::infantry,
                                         U::specialForces,
                                         U::apc,
                                         U::ifv,
                                         U::tankGen3,
                                         U::tankGen4,
                                         U::selfPropelledGun,
                                         U::rocketLauncher,
                                         U::shortRangeAirDefense,
                                         U::longRangeAirDefense,
                                         U::missileDefense,
                                         U::electronicWarfare,
                                         U::engineers,
                                         U::logistics,
                                         U::manpadsInfantry,
                                         U::aaVehicle};
constexpr UnitType kMedievalArmyTypes[] = {U::infantry,         U::ifv,       U::apc,
                                           U::specialForces,    U::tankGen3,  U::tankGen4,
                                           U::selfPropelledGun, U::engineers, U::rocketLauncher,
                                           U::logistics};

// organize needs both minimums: exactly 3000 infantry is enough, but a power of exactly 20 is not.
constexpr double kLeastReserveInfantry = 3000;
constexpr double kLeastReservePower = 20;

// Scales desiredPower; a personality without a case of its own counts as 1.0.
double personalityFactor(AiPersonality p) {
  switch (p) {
    case AiPersonality::expansionist:
      return 1.4;
    case AiPersonality::superpower:
      return 1.35;
    case AiPersonality::isolationist:
      return 1.15;
    case AiPersonality::trader:
      return 0.8;
    default:
      return 1.0;
  }
}

// Units still to be delivered across all orders of this type, which procure weighs against a new
// batch.
std::int64_t pendingOrders(const CountryState& c, UnitType type) {
  std::int64_t pending = 0;
  for (const ProductionOrder& o : c.production)
    if (o.unit == type) pending += o.remaining;
  return pending;
}

}  // namespace

// Grows more slowly than GDP because of the 0.85 exponent. With a GDP of 1,000,000, no threat and
// a factor of 1.0 it gives 1000^0.85 * 2.2, about 781; a threat of 0.5 raises that to about 1171.
// A GDP below 1000 counts as 1000, so the result stays positive.
double AiMilitary::desiredPower(int country, double threat) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  return std::pow(std::max(c.gdp / 1000, 1.0), 0.85) * 2.2 * (1 + threat) * personalityFactor(c.personality);
}

// A GDP of 1,000,000 gives floor(31.6 / 6 + 1) = 6 armies; the ceiling of 14 is reached at
// 6,084,000.
int AiMilitary::_maxArmies(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // A negative GDP would give no root at all; such a country keeps one army.
  const double armies = std::floor(std::sqrt(std::max(c.gdp, 0.0) / 1000) / 6 + 1);
  return static_cast<int>(std::clamp(armies, 1.0, 14.0));
}

// Sets aside a slice of the treasury, trains soldiers from it first, then walks the unit mix row
// by row. The money variable is this pass's own running budget, so every accepted order has to be
// deducted from it by hand.
void AiMilitary::procure(int country, double threat) {
  GameState& s = sim_.state;
  MilitarySystem& mil = sim_.military();
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const bool atWar = s.atWarAny(country);
  // In peace a country stops at 92% of its goal, about 718 for a goal of 781. At war the goal is
  // ignored and the treasury alone sets the limit.
  if (!atWar && mil.nationalPower(country) >= 0.92 * desiredPower(country, threat)) return;
  if (c.treasury < 0.015 * c.gdp) return;
  double money = c.treasury * (atWar ? 0.25 : 0.10);

  const double soldiers = mil.soldiersInService(country);
  const double cap = mil.manpowerCap(c);
  if (soldiers < 0.7 * cap) {
    // With a cap of 100,000 and 60,000 serving, the batch is 8000 and takes 80 from the budget.
    // With a cap of 1000 and 600 serving, the 2000 minimum is cut to the 400 places left.
    const auto n =
        static_cast<std::int64_t>(std::llround(std::min(cap - soldiers, std::max(0.08 * cap, 2000.0))));
    if (n > 0 && !mil.trainSoldiers(country, n)) money -= 0.01 * static_cast<double>(n);
  }

  const bool medieval = s.medieval();
  std::span<const MixRow> mix = kModernMix;
  std::span<const MixRow> coastMix = kModernCoastMix;
  if (medieval) {
    mix = c.government == "khanate" ? std::span<const MixRow>(kKhanateMix)
                                    : std::span<const MixRow>(kMedievalMix);
    coastMix = kMedievalCoastMix;
  }
  const bool coastal = !sim_.index.coasts(country).empty();
  // Orders and purchases change treasuries and relations, never a factory: every
  // country's factories are walked once for all the rows and their sellers.
  const MilitarySystem::FactoryHold factories = mil.holdFactories();
  const OrderedMap<BuildingType, double> capacity = mil.factoryCapacity(country);

  std::optional<std::vector<int>> dealers;  // who deals with us at all, read once
  // Returns false when the money is gone, which ends the whole procurement; true means go on to
  // the next row, even if nothing was bought.
  const auto buy = [&](const MixRow& row) {
    if (money <= 0) return false;
    const double cost = mil.unitCost(country, row.type);
    if (!(cost > 0)) return true;
    // With 1000 left, a share of 0.12 and a unit cost of 50, this gives 6 units for 300; the next
    // row then works from 700. A result of zero skips the row, and ships are cut to one per pass
    // below.
    auto n = static_cast<std::int64_t>(std::floor(money * row.share * 2.5 / cost));
    if (n <= 0) return true;
    n = std::min<std::int64_t>(n, unitDef(row.type).domain == UnitDomain::sea ? 1 : 200);
    // A country able to make the type itself never imports it here, even when its order is refused
    // or held back.
    if (mil.canProduce(c, row.type) && capacity.valueOr(unitDef(row.type).factory, 0) > 0) {
      // A backlog above two batches holds the order back: for a batch of 6, 12 pending still
      // allows another, 13 does not.
      if (pendingOrders(c, row.type) <= 2 * n && !mil.orderUnits(country, row.type, n))
        money -= cost * static_cast<double>(n);
      return true;
    }
    // The first of armsSellers, without walking every country's factories for every row.
    if (!unitDef(row.type).needsBuildings.empty()) return true;
    // Read on the first row that has to look abroad, so a country supplying itself never asks for
    // the list.
    if (!dealers) dealers = mil.armsDealers(country, true);
    const auto seller =
        std::find_if(dealers->begin(), dealers->end(), [&](int d) { return mil.canSellArms(d, row.type); });
    if (seller == dealers->end()) return true;
    // The batch was sized by the home unit cost, so the seller's price must be checked against the
    // money separately.
    const double price = mil.armsPrice(row.type, n);
    if (price <= money && !mil.buyArms(country, *seller, row.type, n)) {
      money -= price;
      // A deal warms the seller's relation, which may move it up the list; no other relation moves.
      mil.resortDealer(country, *dealers, *seller);
    }
    return true;
  };
  for (const MixRow& row : mix)
    if (!buy(row)) return;
  // Reached only if no row of the main mix reported the money gone.
  if (coastal)
    for (const MixRow& row : coastMix)
      if (!buy(row)) return;
}

UnitMap AiMilitary::_reserve(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const std::span<const UnitType> types = sim_.state.medieval()
                                              ? std::span<const UnitType>(kMedievalArmyTypes)
                                              : std::span<const UnitType>(kModernArmyTypes);
  UnitMap reserve;
  for (const UnitType type : types)
    if (const std::int64_t n = c.depotCount(type); n > 0) reserve.insertOrAssign(type, n);
  return reserve;
}

// Prefers the capital while the country controls it, then its first controlled province. A country
// controlling nothing gets its capital's index back unchanged, which may be negative.
int AiMilitary::_gathering(int country) const {
  const GameState& s = sim_.state;
  const int capital = sim_.atlas().countries.at(static_cast<std::size_t>(country)).capitalProvince;
  if (capital >= 0 && static_cast<std::size_t>(capital) < s.provinces.size() &&
      s.provinces[static_cast<std::size_t>(capital)].controller() == country)
    return capital;
  const std::vector<int>& controlled = sim_.index.controlled(country);
  return controlled.empty() ? capital : controlled.front();
}

// Does at most one thing per call: below the army limit the whole reserve becomes a new army,
// otherwise it goes to the weakest existing one.
void AiMilitary::organize(int country) {
  GameState& s = sim_.state;
  MilitarySystem& mil = sim_.military();
  const UnitMap reserve = _reserve(country);
  if (static_cast<double>(reserve.valueOr(UnitType::infantry, 0)) < kLeastReserveInfantry ||
      MilitarySystem::powerOf(reserve) <= kLeastReservePower)
    return;

  const auto owned =
      std::count_if(s.armies.begin(), s.armies.end(), [&](const Army& a) { return a.owner == country; });
  if (owned < _maxArmies(country)) {
    mil.createArmy(country, _gathering(country), reserve);
    return;
  }
  Army* weakest = nullptr;
  double least = 0;
  for (Army& a : s.armies) {
    if (a.owner != country) continue;
    const double power = MilitarySystem::powerOf(a.units);
    // The first army is taken whatever its power, so the starting value of least never counts; on
    // a tie the earlier army stays.
    if (!weakest || power < least) {
      weakest = &a;
      least = power;
    }
  }
  // If the weakest army has a sea target or stands on land the country does not control, the
  // reserve waits in the depot; no other army is tried instead.
  if (!weakest || weakest->seaTarget >= 0) return;
  if (s.provinces.at(static_cast<std::size_t>(weakest->province)).controller() != country) return;
  mil.reinforceArmy(*weakest, reserve);
}

}  // namespace dravik
