// Missile salvos, blockades and air missions of a computer country at war.

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/world_atlas.h"
#include "engine/ai/ai_military.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "engine/navy_air/strike_system.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

constexpr UnitType kSalvoTypes[] = {UnitType::cruiseMissile, UnitType::shortRangeBallistic,
                                    UnitType::mediumRangeBallistic, UnitType::hypersonicMissile};
constexpr std::int64_t kKeptMissiles = 6;  // a stock this small is kept for defence
constexpr double kStrikeReachKm = 1400;
constexpr double kBomberReachKm = 1100;
constexpr std::int64_t kLeastStrikeAircraft = 7;

}  // namespace

double AiMilitary::_strikeValue(int province) const {
  double value = 0;
  for (const BuildingInstance& b : sim_.state.provinces.at(static_cast<std::size_t>(province)).buildings)
    value += buildingDef(b.type).cost * std::pow(1.6, static_cast<double>(b.level - 1)) * b.condition;
  return value;
}

UnitMap AiMilitary::_salvo(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  UnitMap salvo;
  for (const UnitType type : kSalvoTypes) {
    const std::int64_t n = c.depotCount(type);
    if (n > kKeptMissiles) salvo.insertOrAssign(type, (n + 4) / 5);  // ceil(n / 5)
  }
  return salvo;
}

std::optional<int> AiMilitary::_strikeTarget(int country, const std::vector<int>& enemies) const {
  const StrikeSystem& strikes = sim_.strikes();
  std::optional<int> target;
  double bestValue = 0;
  for (const int e : enemies)
    for (const int p : sim_.index.controlled(e)) {
      const double value = _strikeValue(p);
      // The reach is asked only of a province that would win.
      if (value > bestValue && strikes.distanceFrom(country, p) < kStrikeReachKm) {
        target = p;
        bestValue = value;
      }
    }
  return target;
}

void AiMilitary::_strikes(int country, const std::vector<int>& enemies) {
  const UnitMap salvo = _salvo(country);
  if (salvo.empty()) return;
  const std::optional<int> target = _strikeTarget(country, enemies);
  if (!target) return;
  const StrikeTarget aim = sim_.state.rng.chance(0.5) ? StrikeTarget::energy : StrikeTarget::industry;
  sim_.strikes().launch(country, *target, salvo, aim);
}

void AiMilitary::_fleets(int country, const std::vector<int>& enemies) {
  GameState& s = sim_.state;
  NavalSystem& naval = sim_.naval();
  const auto eachFleet = [&](auto&& f) {
    for (Fleet& fleet : s.fleets)
      if (fleet.owner == country) f(fleet);
  };
  bool any = false;
  eachFleet([&](Fleet&) { any = true; });
  if (!any) return;
  const double own = naval.navalPower(country);

  for (const int e : enemies) {
    if (sim_.atlas().countries.at(static_cast<std::size_t>(e)).landlocked) continue;
    double theirs = naval.coastalDefense(e);
    for (const Fleet& fleet : s.fleets)
      if (fleet.owner == e) theirs += naval.fleetPower(fleet);
    if (!(own > 1.2 * theirs)) continue;
    eachFleet([&](Fleet& fleet) {
      fleet.mission = FleetMission::blockade;
      fleet.targetCountry = e;
      fleet.targetStrait.reset();
    });
    return;
  }
  eachFleet([&](Fleet& fleet) {
    if (fleet.mission != FleetMission::blockade) return;
    if (fleet.targetCountry &&
        std::find(enemies.begin(), enemies.end(), *fleet.targetCountry) != enemies.end())
      return;
    fleet.mission = FleetMission::patrol;
    fleet.targetCountry.reset();
  });
}

void AiMilitary::_airMissions(int country, const std::vector<int>& enemies) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  // Enemy land with buildings, found once for every striking wing of this pass.
  std::optional<std::vector<int>> targets;
  for (AirWing& wing : s.airWings) {
    if (wing.owner != country) continue;
    const std::int64_t strikers = wing.count(UnitType::bomber) + wing.count(UnitType::groundAttack);
    if (strikers >= kLeastStrikeAircraft && s.rng.chance(0.3)) {
      if (!targets) {
        targets.emplace();
        for (const int e : enemies)
          for (const int p : sim_.index.controlled(e))
            if (!s.provinces[static_cast<std::size_t>(p)].buildings.empty()) targets->push_back(p);
      }
      const ProvinceDef& base = atlas.provinces.at(static_cast<std::size_t>(wing.base));
      int nearest = -1;
      double nearestKm = kBomberReachKm;
      for (const int p : *targets) {
        const ProvinceDef& t = atlas.provinces[static_cast<std::size_t>(p)];
        const double km = haversineKm(base.lon, base.lat, t.lon, t.lat);
        if (km < nearestKm) {
          nearest = p;
          nearestKm = km;
        }
      }
      if (nearest >= 0) {
        wing.target = nearest;
        wing.mission = AirMission::strike;
      }
      continue;
    }
    if (wing.mission == AirMission::idle) wing.mission = AirMission::support;
  }
}

}  // namespace dravik
