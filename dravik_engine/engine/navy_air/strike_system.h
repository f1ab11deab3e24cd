#pragma once
// Missile and air strikes: the salvo and its three layers of interception, the
// effects by target kind, the daily raids of air wings on strike missions, and
// the air-defence and reach questions other systems ask.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/map_types.h"

namespace dravik {

class Sim;

// What a strike aims at in the province; saved and sent by name.
#define DRAVIK_STRIKE_TARGET_VALUES(X) \
  X(infrastructure) X(military) X(airBase) X(energy) X(industry) X(army) X(airDefense)
DRAVIK_ENUM(StrikeTarget, DRAVIK_STRIKE_TARGET_VALUES)

/// The outcome of a strike; the text is the refusal when nothing was launched.
struct StrikeResult {
  std::int64_t launched = 0;
  std::int64_t intercepted = 0;
  std::string text;
};

/// Where a country can fire from at a province: -1 and +infinity when nowhere.
struct LaunchPoint {
  int province = -1;
  double km = 0;
};

/// The kill chance of one interceptor shot at weapons of this evasion sum:
/// (1 - mean evasion) x q, 0 for no weapons; at or below 0 no shot can hit.
double interceptChance(double evasionSum, std::int64_t weapons, double q);

class StrikeSystem {
 public:
  explicit StrikeSystem(Sim& sim);

  // ---- salvos (strike_launch.cpp)
  StrikeResult launch(int country, int province, const UnitMap& weapons, StrikeTarget target,
                      std::string_view placeAr = {}, std::optional<std::int64_t> fromBase = std::nullopt,
                      std::optional<std::int64_t> fromFleet = std::nullopt);

  // ---- reach (strike_system.cpp)
  LaunchPoint launchPoint(int country, int province, bool siteOnly) const;
  bool inRange(int country, int province, UnitType type) const;
  /// Km from the nearest province the country controls; +infinity when it controls none.
  double distanceFrom(int country, int province) const;
  /// The Arabic name of the province's most populous city, else of the province.
  std::string placeName(int province) const;

  // ---- defences (strike_defense.cpp)
  double defenseScore(int country, int province) const;
  double shieldScore(int country, int province) const;
  /// The share of drones that lasers near the province shoot down, 0..0.6.
  double laserShare(int province) const;
  /// The province's building effect plus 0.7 of it in each land neighbour.
  double _nearbyEffect(int province, std::string_view key) const;
  /// (Arabic level, normalised score 0..1) of the province's controller.
  std::pair<std::string, double> defenseLevel(int province) const;

  // ---- effects (strike_effects.cpp)
  /// Turns damage of a kind into losses in the province; the Arabic summary of what was hit.
  std::string _applyStrike(int attacker, int targetCountry, int province, StrikeTarget kind, double damage);
  std::string applyDamage(int attacker, int targetCountry, int province, StrikeTarget kind, double damage) {
    return _applyStrike(attacker, targetCountry, province, kind, damage);
  }
  static bool _matches(BuildingType type, StrikeTarget kind);
  /// Medium-range and hypersonic missiles leave from a launch site, not from any held province.
  static bool needsLaunchSite(UnitType type) {
    return type == UnitType::mediumRangeBallistic || type == UnitType::hypersonicMissile;
  }
  int targetsOfKind(int province, StrikeTarget kind) const;

  // ---- air wings (air_missions.cpp)
  void dailyAirMissions();

 private:
  /// (1 + w x the province's "airDefense" + radar nearby) x (1 + interception) x (1 - suppression).
  double _defenseFactor(int country, int province, double ownEffectWeight) const;

  Sim& sim_;
  // Province -> atlas city shown as the struck place (-1: the province's own name);
  // built on first use, since the atlas never changes.
  mutable std::vector<int> placeCity_;
};

}  // namespace dravik
