// A raid succeeds or fails on one draw; either way it costs regiments, and the
// army rests five days before the next.
#include "engine/war/raid_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

// The refusal text in canRaid spells this number out, as it does the reach of 900 km, so the text
// and the constants have to change together.
constexpr std::int64_t kRegimentsNeeded = 6;
constexpr double kReachKm = 900;
constexpr double kRestDays = 5;
constexpr double kAirBaseKm = 150;
constexpr double kCommandKm = 300;
// The report of an air-defence raid also names 15 days in its text.
constexpr std::int64_t kBlindDays = 15;
// The sites a sabotage hits, counted with the word that names their kind: "منشأة طاقة واحدة".
constexpr CountedNoun kPowerSites{"منشأة طاقة واحدة", "منشأتا طاقة", "منشأتي طاقة",
                                  "منشآت طاقة",       "منشأة طاقة",  "منشأة طاقة"};

// Key into the state's stats, where the day of the army's last raid is kept; one entry per army
// id.
std::string lastRaidKey(const Army& army) {
  return "raid_" + std::to_string(army.id);
}

/// value lowered by `by`, not below `floor` (a value already below it stays).
double lowered(double value, double by, double floor) {
  // A plain max would raise a value that is already under the floor. With by 0.35 and floor 0.1,
  // 0.8 becomes 0.45, 0.3 becomes 0.1, and 0.05 stays 0.05.
  const double next = value - by;
  return next < floor ? std::min(value, floor) : next;
}

// The four extraction types count whatever their category is. Other types go by category, and a
// type without a definition is turned down before buildingDef is asked for it.
bool sabotaged(BuildingType type) {
  if (type == BuildingType::oilField || type == BuildingType::offshoreRig || type == BuildingType::gasField ||
      type == BuildingType::coalMine) {
    return true;
  }
  if (!buildingDefs().contains(type)) return false;
  const BuildingCategory category = buildingDef(type).category;
  return category == BuildingCategory::energy || category == BuildingCategory::infrastructure;
}

}  // namespace

RaidSystem::RaidSystem(Sim& sim) : sim_(sim) {}

std::int64_t RaidSystem::commandos(const Army& army) {
  return army.count(UnitType::specialForces);
}

// Returns the first reason that forbids the raid, or nothing when it may go. The enemy is whoever
// controls the province now, so a raid on occupied land needs a war with the occupier. The
// province index is used unchecked and must be valid.
std::optional<std::string> RaidSystem::canRaid(const Army& army, int province) const {
  const GameState& s = sim_.state;
  const int target = s.provinces[static_cast<std::size_t>(province)].controller();
  if (target < 0 || !s.atWar(army.owner, target)) return "يجب أن تكون في حرب مع صاحب الهدف";
  if (commandos(army) < kRegimentsNeeded) return "يحتاج الجيش 6 أفواج قوات خاصة على الأقل";
  if (army.seaTarget >= 0) return "الجيش في الطريق";
  if (sim_.atlas().distanceKm(army.province, province) > kReachKm) return "الهدف أبعد من 900 كم عن الجيش";
  const std::string key = lastRaidKey(army);
  if (s.stats.contains(key)) {
    // An army with no entry has never raided and skips this test. After a raid on day 100, day 103
    // gives since = 3 and the text says 2 days are left; from day 105 the raid is open again.
    const double since = static_cast<double>(s.day) - s.stats.valueOr(key, 0);
    if (since < kRestDays) {
      return "القوات الخاصة تستعد: متاحة بعد " +
             std::to_string(std::llround(roundHalfAway(kRestDays - since))) + " أيام";
    }
  }
  return std::nullopt;
}

// Weighs the raiders' strength m against the province's guard, as m / (guard + m). Six regiments
// at full organization with no quality bonus give m = 24, so an empty province and no
// counter-intelligence yield 24 / 44, about 0.55; defenders of power 1000 add 20 and bring it to
// 24 / 64, about 0.38. It doesn't ask canRaid, so it can be read for a raid that would be refused.
double RaidSystem::chance(const Army& army, int province) const {
  const GameState& s = sim_.state;
  const int target = s.provinces[static_cast<std::size_t>(province)].controller();
  if (target < 0) return 0.1;
  const double quality = s.countries[static_cast<std::size_t>(army.owner)].mod("unitQuality");
  const double m = 4 * static_cast<double>(commandos(army)) * (1 + quality) * (0.5 + 0.5 * army.organization);
  double defenders = 0;
  // Only the controller's own armies guard the province; those of its allies standing there add
  // nothing.
  for (const Army& a : sim_.index.armiesAt(province)) {
    if (a.owner == target) defenders += MilitarySystem::powerOf(a.units);
  }
  const double counter = sim_.intel().counterPower(target);
  return std::clamp(m / (0.02 * defenders + 20 + 6 * counter + m), 0.1, 0.9);
}

// A refusal and a failed raid both return false; the difference is that a refusal leaves the state
// untouched and its text lacks kFailedPrefix.
std::pair<bool, std::string> RaidSystem::raid(Army& army, int province, RaidKind kind) {
  if (std::optional<std::string> refusal = canRaid(army, province)) return {false, std::move(*refusal)};
  GameState& s = sim_.state;
  const int target = s.provinces[static_cast<std::size_t>(province)].controller();
  const std::string place = sim_.strikes().placeName(province);
  // Taken before the losses below, because chance counts the same regiments that are about to be
  // removed.
  const double p = chance(army, province);
  const bool success = s.rng.nextDouble() < p;
  // Stamped before the outcome is looked at, so a failed raid starts the rest period too.
  s.stats[lastRaidKey(army)] = static_cast<double>(s.day);

  const double k = static_cast<double>(commandos(army));
  // The share is 8% on success and 30% on failure, with at least one regiment lost. Six regiments
  // lose 1 (0.48 rounds to 0, then is raised) or 2 (from 1.8); twenty lose 2 or 6.
  const std::int64_t lost =
      std::max<std::int64_t>(1, std::llround(roundHalfAway(k * (success ? 0.08 : 0.3))));
  army.add(UnitType::specialForces, -lost);
  sim_.military().invalidatePower();

  std::string text;
  if (success) {
    text = _succeed(target, province, kind, place);
    s.addRelation(army.owner, target, -5);
  } else {
    text = std::string(kFailedPrefix) + " الغارة على " + place + " وخسرنا " + std::to_string(lost) +
           " فوج قوات خاصة";
  }
  sim_.notify(army.owner,
              SimNotice(success ? NoticeKind::success : NoticeKind::danger, text, {.province = province}));
  sim_.notify(target, SimNotice(NoticeKind::danger,
                                success ? "قوات خاصة معادية ضربت " + place + "!"
                                        : "أحبطنا غارة قوات خاصة على " + place,
                                {.province = province, .alert = true}));
  return {success, text};
}

// Applies the damage for the kind of raid and returns the report for the raiding side. The raid's
// own losses, relations and notices are left to raid.
std::string RaidSystem::_succeed(int target, int province, RaidKind kind, const std::string& place) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  ProvinceState& p = s.provinces[static_cast<std::size_t>(province)];
  const std::string done = "نجحت الغارة على " + place + ": ";
  switch (kind) {
    case RaidKind::airBase: {
      std::int64_t destroyed = 0;
      for (AirWing& wing : s.airWings) {
        // Wings are hit by the distance of their base, so those at neighbouring bases suffer too.
        // The limit itself is outside: a base at exactly 150 km is spared, while the command raid
        // below still reaches an army at exactly 300 km.
        if (wing.owner != target || !(atlas.distanceKm(wing.base, province) < kAirBaseKm)) continue;
        // Losses are worked out first and applied afterwards, so that wing.units isn't changed
        // while it is being walked.
        std::vector<std::pair<UnitType, std::int64_t>> losses;
        for (const auto& [type, count] : wing.units) {
          // Rounded up, so even a single aircraft of a type is lost; ten lose 2. The min keeps the
          // loss within what the wing has.
          losses.emplace_back(
              type, std::min(count, static_cast<std::int64_t>(std::ceil(static_cast<double>(count) * 0.15))));
        }
        for (const auto& [type, n] : losses) {
          wing.add(type, -n);
          destroyed += n;
        }
      }
      // Unlike the wings, the buildings damaged are those of the raided province alone.
      for (BuildingInstance& b : p.buildings.edit()) {
        if (b.type == BuildingType::airBase) b.condition = std::max(0.0, b.condition - 0.5);
      }
      sim_.economy().invalidateEffects();
      sim_.military().invalidatePower();
      return done + "دمرنا " + countedText(destroyed, nouns::aircraft, CountCase::after) + " على الأرض";
    }
    case RaidKind::airDefense: {
      CountryState& c = s.countries[static_cast<std::size_t>(target)];
      // The modifier weakens the controller's interception in the whole country, not just around
      // the province. Recomputing right away makes it count from today instead of from the next
      // recomputation.
      c.tempModifiers.push_back(
          TempModifier{"interception", -0.3, s.day + kBlindDays, "تعطيل الرادارات بغارة"});
      sim_.recomputeModifiers(c);
      return done + "تعطل الدفاع الجوي المعادي 15 يوماً";
    }
    case RaidKind::command: {
      // Reaches the controller's armies around the province, not just those in it. The floors go
      // through lowered, so an army that is already in worse disorder isn't improved by the raid.
      for (Army& other : s.armies) {
        if (other.owner != target || atlas.distanceKm(other.province, province) > kCommandKm) continue;
        other.organization = lowered(other.organization, 0.35, 0.1);
        other.morale = lowered(other.morale, 0.15, 0.2);
      }
      return done + "ارتباك في قيادة العدو وانهيار تنظيم جيوشه القريبة";
    }
    case RaidKind::sabotage: {
      std::int64_t hit = 0;
      // Sites are counted even when their condition was already zero, so the number reported is of
      // sites struck, not of sites newly put out of action.
      for (BuildingInstance& b : p.buildings.edit()) {
        if (!sabotaged(b.type)) continue;
        b.condition = std::max(0.0, b.condition - 0.6);
        ++hit;
      }
      sim_.economy().invalidateEffects();
      // The raid still stands as a success here: the regiments are lost and the relation drops,
      // but the report says nothing was found.
      if (hit == 0) return "نجحت الغارة لكن لم نجد منشآت طاقة في " + place;
      return done + "دمرنا " + countedText(hit, kPowerSites, CountCase::after) + " وبنية تحتية";
    }
  }
  return done;
}

}  // namespace dravik
