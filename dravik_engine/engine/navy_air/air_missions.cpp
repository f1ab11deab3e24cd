// Air wings on strike missions bomb their target every third day while the war
// lasts: a share of the strike aircraft flies by readiness, the defender's air
// defence takes its toll, and readiness wears down and slowly recovers.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/navy_air/strike_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr int kRaidEvery = 3;
constexpr double kReachFactor = 1.5;

AirWing* wingById(GameState& s, std::int64_t id) {
  for (AirWing& w : s.airWings) {
    if (w.id == id) return &w;
  }
  return nullptr;
}

const UnitDef* defOf(UnitType type) {
  return unitDefs().contains(type) ? &unitDef(type) : nullptr;
}

}  // namespace

void StrikeSystem::dailyAirMissions() {
  sim_.airspace().evacuateLost();
  GameState& s = sim_.state;
  if (s.day % kRaidEvery != 0) return;
  const WorldAtlas& atlas = sim_.atlas();

  std::vector<std::int64_t> striking;
  for (const AirWing& w : s.airWings) {
    if (w.mission == AirMission::strike && w.target) striking.push_back(w.id);
  }
  for (std::int64_t id : striking) {
    AirWing* wing = wingById(s, id);
    if (!wing || wing->mission != AirMission::strike || !wing->target) continue;
    const int target = *wing->target;
    const int defender = s.provinces[static_cast<std::size_t>(target)].controller();
    if (defender < 0 || !s.atWar(wing->owner, defender)) {
      wing->mission = AirMission::support;
      wing->target.reset();
      continue;
    }
    const double km = atlas.distanceKm(wing->base, target);
    const std::int64_t transitLost = sim_.airspace().transit(*wing, target);
    wing = wingById(s, id);
    if (!wing) continue;
    const int owner = wing->owner;

    const int host = s.provinces[static_cast<std::size_t>(wing->base)].controller();
    if (host >= 0 && host != owner) {
      sim_.notify(host, SimNotice(NoticeKind::info, "طائرات " + s.nameOf(owner) +
                                                        " انطلقت من مطاراتنا لضرب " + placeName(target)));
      if (host != defender) s.setRelation(defender, host, s.relation(defender, host) - 2);
    }

    std::int64_t sorties = 0;
    double raw = 0;
    for (const auto& [type, count] : wing->units) {
      const UnitDef* def = defOf(type);
      if (!def || !(def->strike > 0) || def->expendable || km > kReachFactor * def->range) continue;
      const auto flown =
          static_cast<std::int64_t>(std::floor(static_cast<double>(count) * 0.5 * wing->readiness));
      sorties += flown;
      raw += static_cast<double>(flown) * def->strike;
    }
    if (sorties == 0) continue;

    const double R = defenseScore(defender, target);
    const double fighters = static_cast<double>(wing->count(UnitType::fighterGen5));
    // Many stealth fighters can push the rate below 0; losses never add aircraft.
    const double lossRate =
        std::max(0.0, R / (R + 25) * 0.08 *
                          (1 - 0.6 * fighters / static_cast<double>(std::max<std::int64_t>(sorties, 1))));
    std::vector<std::pair<UnitType, std::int64_t>> losses;
    for (const auto& [type, count] : wing->units) {
      const UnitDef* def = defOf(type);
      if (!def || !(def->strike > 0)) continue;
      std::int64_t lost = static_cast<std::int64_t>(std::floor(static_cast<double>(count) * lossRate));
      if (s.rng.nextDouble() < lossRate) ++lost;
      losses.emplace_back(type, std::min(lost, count));
    }
    std::int64_t shotDown = 0;
    for (const auto& [type, lost] : losses) {
      wing->add(type, -lost);
      shotDown += lost;
    }

    StrikeTarget kind = StrikeTarget::industry;
    if (targetsOfKind(target, StrikeTarget::airDefense) > 0 && R > 5) {
      kind = StrikeTarget::airDefense;
    } else if (targetsOfKind(target, StrikeTarget::military) > 0) {
      kind = StrikeTarget::military;
    }
    const int base = wing->base;
    const std::string effects = _applyStrike(owner, defender, target, kind, raw * (1 - R / (R + 20)));

    std::string text = "غارة جوية على " + placeName(target) + ": " + countedText(sorties, nouns::sortie) +
                       "، خسارة " + std::to_string(transitLost + shotDown) + " طائرة";
    if (transitLost >= 1) text += " (منها " + std::to_string(transitLost) + " في أجواء دول عبرناها)";
    text += " — " + effects;
    s.strikeReports.push_back(
        StrikeReport{static_cast<int>(s.day), owner, base, target, sorties, shotDown, text});
    sim_.notify(owner, SimNotice(NoticeKind::war, text, {.province = target}));
    sim_.notify(defender, SimNotice(NoticeKind::danger, text, {.province = target}));
    if (AirWing* flown = wingById(s, id)) {
      const double worn = flown->readiness - 0.05;
      flown->readiness = worn < 0.3 ? std::min(flown->readiness, 0.3) : worn;
    }
  }
  for (AirWing& w : s.airWings) {
    if (w.readiness < 1) w.readiness = std::min(1.0, w.readiness + 0.01);
  }
}

}  // namespace dravik
