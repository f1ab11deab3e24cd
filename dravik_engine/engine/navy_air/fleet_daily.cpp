// The daily life of fleets: voyages count down and arrive, and on even days
// enemy fleets at rest that meet fight one encounter each.

#include <algorithm>
#include <cstddef>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"

namespace dravik {

namespace {

constexpr double kEncounterKm = 400;

}  // namespace

void FleetCommand::daily() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  for (Fleet& f : s.fleets) {
    if (f.sailTo < 0) continue;
    f.sailLeft -= 1;
    if (f.sailLeft > 0) continue;
    f.base = f.sailTo;
    f.sailTo = -1;
    f.sailLeft = 0;
    sim_.notify(f.owner, SimNotice(NoticeKind::info,
                                   "وصل الأسطول إلى البحر قبالة " +
                                       atlas.provinces.at(static_cast<std::size_t>(f.base)).nameAr,
                                   {.province = f.base}));
  }
  if (s.day % 2 == 0) _clashes();
}

void FleetCommand::_clashes() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  // Only fleets whose owner is at war can meet an enemy, which keeps a peaceful sea cheap.
  std::vector<Fleet*> candidates;
  for (Fleet& f : s.fleets)
    if (f.sailTo < 0 && !f.units.empty() && s.atWarAny(f.owner)) candidates.push_back(&f);
  if (candidates.size() < 2) return;

  const auto offOwnCoast = [&s](const Fleet& f) {
    return s.provinces.at(static_cast<std::size_t>(f.base)).controller() == f.owner;
  };
  std::vector<char> fought(candidates.size(), 0);
  NavalSystem& naval = sim_.naval();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (fought[i]) continue;
    Fleet& a = *candidates[i];
    for (std::size_t j = 0; j < candidates.size(); ++j) {
      Fleet& b = *candidates[j];
      if (fought[j] || b.owner == a.owner || !s.atWar(a.owner, b.owner)) continue;
      // Two fleets that both keep to their own coasts never go looking for each other.
      if (offOwnCoast(a) && offOwnCoast(b)) continue;
      if (atlas.distanceKm(a.base, b.base) > kEncounterKm) continue;
      fought[i] = fought[j] = 1;
      naval.exchange({&a}, {&b}, naval.fleetPower(a), naval.fleetPower(b));
      naval.reportClash({&a}, {&b}, "ساحل " + atlas.provinces.at(static_cast<std::size_t>(b.base)).nameAr);
      break;
    }
  }
  // The aircraft aboard go down with their fleet.
  std::vector<std::int64_t> sunk;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i]->units.empty()) sunk.push_back(candidates[i]->id);
  for (std::int64_t id : sunk) _sink(id);
}

}  // namespace dravik
