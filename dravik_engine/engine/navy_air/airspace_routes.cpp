// The geography of airspace: which province lies under a point of a flight,
// which foreign countries a flight crosses, what crossing without permission
// costs, and where wings go when their airfield is lost.

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr int kCellColumns = 400;
constexpr double kTransitRelation = -4;
constexpr std::int64_t kTransitClaimDays = 180;

int cellKey(int row, int column) {
  return (row + 90) * kCellColumns + (column + 180);
}

}  // namespace

int AirspaceSystem::provinceAt(double latitude, double longitude) const {
  const WorldAtlas& atlas = sim_.atlas();
  if (grid_.empty()) {
    for (const ProvinceDef& p : atlas.provinces) {
      grid_[cellKey(static_cast<int>(std::floor(p.lat)), static_cast<int>(std::floor(p.lon)))].push_back(
          p.index);
    }
  }
  const int row = static_cast<int>(std::floor(latitude));
  const int column = static_cast<int>(std::floor(longitude));
  int best = -1;
  double bestKm = std::numeric_limits<double>::infinity();
  for (int r = row - 2; r <= row + 2; ++r) {
    for (int c = column - 2; c <= column + 2; ++c) {
      auto cell = grid_.find(cellKey(r, c));
      if (cell == grid_.end()) continue;
      for (int p : cell->second) {
        const ProvinceDef& def = atlas.provinces[static_cast<std::size_t>(p)];
        const double km = haversineKm(longitude, latitude, def.lon, def.lat);
        if (km < bestKm) {
          bestKm = km;
          best = p;
        }
      }
    }
  }
  if (best < 0) return -1;
  const double reach = std::max(0.75 * std::sqrt(atlas.provinces[static_cast<std::size_t>(best)].area), 45.0);
  return bestKm <= reach ? best : -1;
}

bool AirspaceSystem::permitted(int flyer, int other) const {
  const GameState& s = sim_.state;
  return s.allied(flyer, other) || s.hasTreaty(flyer, other, TreatyType::militaryAccess) ||
         s.hasTreaty(flyer, other, TreatyType::transitRights) || hosts(other, flyer);
}

std::vector<AirCrossing> AirspaceSystem::route(int flyer, int fromProvince, int toProvince) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const int n =
      std::clamp(static_cast<int>(std::ceil(atlas.distanceKm(fromProvince, toProvince) / 80)), 2, 120);
  const int targetController = s.provinces[static_cast<std::size_t>(toProvince)].controller();
  const ProvinceDef& a = atlas.provinces[static_cast<std::size_t>(fromProvince)];
  const ProvinceDef& b = atlas.provinces[static_cast<std::size_t>(toProvince)];
  std::vector<AirCrossing> out;
  for (int i = 1; i < n; ++i) {
    const double f = static_cast<double>(i) / n;
    const int p = provinceAt(a.lat + (b.lat - a.lat) * f, a.lon + (b.lon - a.lon) * f);
    if (p < 0) continue;
    const int g = s.provinces[static_cast<std::size_t>(p)].controller();
    if (g < 0 || g == flyer || g == targetController) continue;
    if (std::any_of(out.begin(), out.end(), [g](const AirCrossing& x) { return x.country == g; })) continue;
    out.push_back(AirCrossing{g, p, false, 0});
  }
  for (AirCrossing& x : out) {
    x.permitted = permitted(flyer, x.country);
    x.defense = sim_.strikes().defenseScore(x.country, x.province);
  }
  return out;
}

double AirspaceSystem::evasion(UnitType type) {
  switch (type) {
    case UnitType::fighterGen5:
      return 0.9;
    case UnitType::fighterGen45:
      return 0.4;
    case UnitType::fighterGen4:
      return 0.25;
    case UnitType::combatDrone:
    case UnitType::reconDrone:
      return 0.3;
    case UnitType::groundAttack:
    case UnitType::attackHelicopter:
      return 0.1;
    case UnitType::bomber:
      return std::max(unitDef(type).evasion, 0.1);
    default:
      return unitDef(type).evasion;
  }
}

std::int64_t AirspaceSystem::transit(AirWing& wing, int targetProvince) {
  GameState& s = sim_.state;
  const std::vector<AirCrossing> crossings = route(wing.owner, wing.base, targetProvince);
  std::int64_t total = 0;
  for (const AirCrossing& x : crossings) {
    if (x.permitted) continue;
    const double defense = x.defense;
    std::int64_t lost = 0;
    if (defense > 0) {
      const UnitMap held = wing.units;
      for (const auto& [type, count] : held) {
        if (unitDef(type).domain != UnitDomain::air) continue;
        const double p = defense / (defense + 25) * 0.12 * (1 - evasion(type));
        const bool extra = s.rng.nextDouble() < p;
        const std::int64_t down = std::min(
            count, static_cast<std::int64_t>(std::floor(static_cast<double>(count) * p)) + (extra ? 1 : 0));
        if (down > 0) {
          wing.add(type, -down);
          lost += down;
        }
      }
    }
    s.setRelation(wing.owner, x.country, s.relation(wing.owner, x.country) + kTransitRelation);
    s.countries[static_cast<std::size_t>(x.country)].casusBelli.insertOrAssign(wing.owner,
                                                                               s.day + kTransitClaimDays);
    const std::string place = sim_.atlas().provinces[static_cast<std::size_t>(x.province)].nameAr;
    const std::string shot = lost >= 1 ? "، وأسقط دفاعنا الجوي " + std::to_string(lost) + " منها"
                             : defense > 0 ? "، ولم يُسقط دفاعنا شيئاً"
                                           : "، ولا دفاع جوي لدينا هناك";
    sim_.notify(x.country, SimNotice(NoticeKind::danger,
                                     "طائرات " + s.nameOf(wing.owner) + " اخترقت مجالنا الجوي فوق " + place +
                                         " دون إذن" + shot + ". لنا الحق في الرد",
                                     {.province = x.province}));
    sim_.notify(wing.owner,
                SimNotice(NoticeKind::warning,
                          "عبرت طائراتنا مجال " + s.nameOf(x.country) + " الجوي دون إذن" +
                              (lost >= 1 ? " وخسرنا " + std::to_string(lost) + " طائرة" : std::string()) +
                              ". اطلب حق العبور أو انطلق من مطارات حليف",
                          {.province = x.province}));
    total += lost;
  }
  if (total > 0) sim_.military().invalidatePower();
  return total;
}

bool AirspaceSystem::_holds(int owner, int province) const {
  const GameState& s = sim_.state;
  const int c = s.provinces[static_cast<std::size_t>(province)].controller();
  if (c == owner) return true;
  if (c < 0 || s.atWar(c, owner)) return false;
  return s.baseAt(owner, province) != nullptr || hosts(c, owner);
}

bool AirspaceSystem::baseHeld(const AirWing& wing) const {
  return _holds(wing.owner, wing.base);
}

void AirspaceSystem::evacuateLost() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  std::vector<std::int64_t> ids;
  for (const AirWing& wing : s.airWings)
    if (wing.owner >= 0 && !baseHeld(wing)) ids.push_back(wing.id);
  for (std::int64_t id : ids) {
    auto it =
        std::find_if(s.airWings.begin(), s.airWings.end(), [id](const AirWing& w) { return w.id == id; });
    if (it == s.airWings.end()) continue;
    AirWing& wing = *it;
    const int lost = wing.base;
    std::vector<int> candidates;
    for (int p : sim_.index.airBases(wing.owner))
      if (p != lost && _holds(wing.owner, p)) candidates.push_back(p);
    std::vector<int> roomy;
    for (int p : candidates)
      if (_hasRoom(p, wing.total())) roomy.push_back(p);
    if (!roomy.empty()) candidates = std::move(roomy);
    int chosen = -1;
    double nearest = std::numeric_limits<double>::infinity();
    for (int p : candidates) {
      const double km = atlas.distanceKm(lost, p);
      if (km < nearest) {
        nearest = km;
        chosen = p;
      }
    }
    if (chosen < 0 && wing.owner < static_cast<int>(atlas.countries.size())) {
      const int capital = atlas.countries[static_cast<std::size_t>(wing.owner)].capitalProvince;
      if (capital >= 0 && s.provinces[static_cast<std::size_t>(capital)].controller() == wing.owner)
        chosen = capital;
    }
    const std::string lostName = atlas.provinces[static_cast<std::size_t>(lost)].nameAr;
    if (chosen < 0) {
      const int owner = wing.owner;
      for (const auto& [type, count] : wing.units)
        s.countries[static_cast<std::size_t>(owner)].addDepot(type, count);
      s.airWings.erase(it);
      sim_.notify(owner,
                  SimNotice(NoticeKind::danger,
                            "سقط مطار " + lostName + ": لم يبقَ لنا مطار، فعادت طائرات السرب إلى المخازن",
                            {.province = lost}));
      continue;
    }
    wing.base = chosen;
    wing.mission = AirMission::support;
    wing.target.reset();
    wing.readiness = std::min(wing.readiness, 0.6);
    sim_.notify(wing.owner,
                SimNotice(NoticeKind::danger,
                          "سقط مطار " + lostName + ": انسحب السرب إلى " +
                              atlas.provinces[static_cast<std::size_t>(chosen)].nameAr + " وتوقفت غاراته",
                          {.province = chosen}));
  }
  if (!ids.empty()) sim_.military().invalidatePower();
}

}  // namespace dravik
