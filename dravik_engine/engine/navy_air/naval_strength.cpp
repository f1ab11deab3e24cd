// How strong fleets, navies and coasts are, and which side commands the sea.
// Everything here only reads the world.

#include <cstddef>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Whether the owner fights on the side of `of` in the war (false without one).
bool sameSide(const War* war, int owner, int of) {
  return war && war->involves(owner) && war->onAttackerSide(owner) == war->onAttackerSide(of);
}

}  // namespace

NavalSystem::NavalSystem(Sim& sim) : sim_(sim) {}

double NavalSystem::fleetPower(const Fleet& fleet) const {
  double base = 0;
  for (const auto& [type, count] : fleet.units) {
    const UnitDef& def = unitDef(type);
    base += static_cast<double>(count) * (def.naval + 0.3 * def.airDefense + 0.2 * def.toughness);
  }
  if (base == 0) return 0;
  const auto& countries = sim_.state.countries;
  if (fleet.owner < 0 || static_cast<std::size_t>(fleet.owner) >= countries.size())
    return base * fleet.readiness;
  const CountryState& owner = countries[static_cast<std::size_t>(fleet.owner)];
  // A navy at readiness 0 still fights at half strength.
  return base * fleet.readiness * (1 + owner.mod("navalCombat")) * (0.5 + 0.5 * owner.readiness / 100);
}

double NavalSystem::navalPower(int country) const {
  double power = 0;
  for (const Fleet& f : sim_.state.fleets)
    if (f.owner == country) power += fleetPower(f);
  return power;
}

double NavalSystem::coastalDefense(int country) const {
  const GameState& s = sim_.state;
  if (country < 0 || static_cast<std::size_t>(country) >= s.countries.size()) return 0;
  double air = 0;
  for (const AirWing& wing : s.airWings) {
    if (wing.owner != country) continue;
    for (const auto& [type, count] : wing.units) air += static_cast<double>(count) * unitDef(type).attack;
  }
  const double missiles = static_cast<double>(
      s.countries[static_cast<std::size_t>(country)].depotCount(UnitType::antiShipMissile));
  return 0.15 * missiles + 0.05 * air;
}

bool NavalSystem::hasNavalSuperiority(int country, int enemy) const {
  const GameState& s = sim_.state;
  const War* war = nullptr;
  for (const War& w : s.wars) {
    if (w.active && w.areEnemies(country, enemy)) {
      war = &w;
      break;
    }
  }
  double sea = 0;
  for (const Fleet& f : s.fleets) {
    // Allies count only in the war against this enemy, wherever their fleets lie.
    if (f.owner == country || sameSide(war, f.owner, country)) sea += fleetPower(f);
  }
  if (sea <= 0) return false;
  return sea >= 0.9 * (navalPower(enemy) + coastalDefense(enemy));
}

std::pair<double, double> NavalSystem::localPower(int country, int enemy, int province) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const War* war = s.warBetween(country, enemy);
  double ours = 0;
  double theirs = 0;
  for (const Fleet& f : s.fleets) {
    if (f.units.empty() || atlas.distanceKm(f.base, province) > 1500) continue;
    if (f.owner == country || sameSide(war, f.owner, country)) {
      ours += fleetPower(f);
    } else if (f.owner == enemy || sameSide(war, f.owner, enemy)) {
      theirs += fleetPower(f);
    }
  }
  return {ours, theirs + 0.5 * coastalDefense(enemy)};
}

}  // namespace dravik
