// The defences a country has over a province: air defence, the missile shield
// and lasers, summed from its (and its allies') batteries, its fleets, its
// defending wings and the buildings around the province.
#include <algorithm>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/operation_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Scores how well a province is covered against strikes. defenseScore and shieldScore each build a
// weighted sum of hardware within range, then scale it by _defenseFactor, which brings in
// buildings, the country's interception modifier and suppression. laserShare reads only the
// buildings in and around the province. Results are worked out from the current state on each
// call, so batteries lost in one strike weaken the next answer. defenseLevel squeezes the raw
// score of the province's controller into a label and a share.
constexpr double kLongRangeKm = 300;
constexpr double kShortRangeKm = 30;
constexpr double kShieldKm = 700;
constexpr double kCapitalDepotKm = 400;
constexpr double kFleetKm = 250;
constexpr double kWingKm = 800;

double airDefenseOf(UnitType type) {
  // A type without a definition is worth 0, so it adds nothing to a sum.
  return unitDefs().contains(type) ? unitDef(type).airDefense : 0.0;
}

/// Whether each country's armies stand in for the defender: its own, defence-pact
/// partners' and military-bloc partners'. Asked once per country, not per army.
class Allies {
 public:
  // known_ holds -1 for not asked yet, 0 for no and 1 for yes. Answers are not refreshed, so an
  // object must not outlive a change of alliances; both scores build a new one per call.
  Allies(const GameState& s, int defender) : s_(s), defender_(defender), known_(s.countries.size(), -1) {}
  bool operator()(int owner) {
    if (owner < 0 || static_cast<std::size_t>(owner) >= known_.size()) return false;
    signed char& k = known_[static_cast<std::size_t>(owner)];
    if (k < 0) k = s_.allied(owner, defender_) ? 1 : 0;
    return k == 1;
  }

 private:
  const GameState& s_;
  int defender_;
  std::vector<signed char> known_;
};

bool validCountry(const GameState& s, int country) {
  return country >= 0 && country < s.n();
}

}  // namespace

double StrikeSystem::_nearbyEffect(int province, std::string_view key) const {
  const GameState& s = sim_.state;
  double total = s.provinces[static_cast<std::size_t>(province)].effect(key);
  for (int n : sim_.atlas().provinces[static_cast<std::size_t>(province)].neighbors) {
    // The sum has no cap: an effect of 1 here and in two neighbours gives 1 + 0.7 + 0.7 = 2.4.
    // Callers that need a bound, such as laserShare, clamp it themselves.
    total += 0.7 * s.provinces[static_cast<std::size_t>(n)].effect(key);
  }
  return total;
}

double StrikeSystem::defenseScore(int country, int province) const {
  const GameState& s = sim_.state;
  if (!validCountry(s, country)) return 0;
  const WorldAtlas& atlas = sim_.atlas();
  const double longValue = airDefenseOf(UnitType::longRangeAirDefense);
  const double shortValue = airDefenseOf(UnitType::shortRangeAirDefense);
  const double aaValue = airDefenseOf(UnitType::aaVehicle);
  const double manpadsValue = airDefenseOf(UnitType::manpadsInfantry);

  double sum = 0;
  Allies allies(s, country);
  for (const Army& army : s.armies) {
    const std::int64_t longRange = army.count(UnitType::longRangeAirDefense);
    const std::int64_t close = army.count(UnitType::shortRangeAirDefense) + army.count(UnitType::aaVehicle) +
                               army.count(UnitType::manpadsInfantry);
    // The cheap count test comes first, so armies without batteries cost neither an alliance
    // lookup nor a distance.
    if ((longRange == 0 && close == 0) || !allies(army.owner)) continue;
    const double d = atlas.distanceKm(army.province, province);
    // The two ranges are tested separately: an army 200 km away adds only its long-range
    // batteries, one 20 km away adds both groups.
    if (d <= kLongRangeKm) sum += static_cast<double>(longRange) * longValue * 2.2;
    if (d <= kShortRangeKm) {
      sum += static_cast<double>(army.count(UnitType::shortRangeAirDefense)) * shortValue +
             static_cast<double>(army.count(UnitType::aaVehicle)) * aaValue +
             static_cast<double>(army.count(UnitType::manpadsInfantry)) * manpadsValue;
    }
  }
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  const int capital = atlas.countries[static_cast<std::size_t>(country)].capitalProvince;
  // Stored batteries have no position of their own, so they count as standing at the capital. Each
  // adds a flat 1.6, not scaled by the unit's airDefense.
  if (atlas.distanceKm(capital, province) <= kCapitalDepotKm) {
    sum += 1.6 * static_cast<double>(c.depotCount(UnitType::longRangeAirDefense));
  }
  for (const Fleet& fleet : s.fleets) {
    // Allies help with armies only; fleets and wings must belong to the country itself.
    if (fleet.owner != country || atlas.distanceKm(fleet.base, province) > kFleetKm) continue;
    sum += 0.6 * static_cast<double>(fleet.count(UnitType::destroyer)) +
           0.3 * static_cast<double>(fleet.count(UnitType::frigate));
  }
  for (const AirWing& wing : s.airWings) {
    if (wing.owner != country || wing.mission != AirMission::defend) continue;
    if (atlas.distanceKm(wing.base, province) > kWingKm) continue;
    // An aircraft's air value is the air-defence column of its catalogue row.
    for (const auto& [type, count] : wing.units)
      sum += 0.02 * airDefenseOf(type) * static_cast<double>(count);
  }
  // The floor matters because a modifier below -1 would turn the factor negative, and users of the
  // score divide by 6 + score.
  return std::max(0.0, sum * _defenseFactor(country, province, 1.0));
}

// ownEffectWeight scales only the province's own airDefense effect: 1.0 for air defence, 0.5 for
// the shield. With airDefense 0.2, radar 0.1, interception 0.1 and suppression 0.5, the factor is
// 1.3 x 1.1 x 0.5 = 0.715 at full weight. The country is used as an index unchecked, so callers
// validate it first.
double StrikeSystem::_defenseFactor(int country, int province, double ownEffectWeight) const {
  const GameState& s = sim_.state;
  const ProvinceState& p = s.provinces[static_cast<std::size_t>(province)];
  const double buildings = 1 + ownEffectWeight * p.effect("airDefense") + _nearbyEffect(province, "radar");
  const double interception = 1 + s.countries[static_cast<std::size_t>(country)].mod("interception");
  return buildings * interception * (1 - sim_.ops().suppression(province));
}

double StrikeSystem::shieldScore(int country, int province) const {
  const GameState& s = sim_.state;
  if (!validCountry(s, country)) return 0;
  const WorldAtlas& atlas = sim_.atlas();
  const double m = airDefenseOf(UnitType::missileDefense);
  double sum = 0;
  Allies allies(s, country);
  for (const Army& army : s.armies) {
    const std::int64_t batteries = army.count(UnitType::missileDefense);
    if (batteries == 0 || !allies(army.owner)) continue;
    if (atlas.distanceKm(army.province, province) <= kShieldKm)
      sum += static_cast<double>(batteries) * m * 2.5;
  }
  const int capital = atlas.countries[static_cast<std::size_t>(country)].capitalProvince;
  if (atlas.distanceKm(capital, province) <= kShieldKm) {
    // Batteries in the depot weigh 2 each against 2.5 for those in the field.
    sum += static_cast<double>(
               s.countries[static_cast<std::size_t>(country)].depotCount(UnitType::missileDefense)) *
           m * 2;
  }
  // Shield buildings join the sum before scaling, so they give a score even without batteries: a
  // nearby effect of 1 and a factor of 1 yield 3.
  return std::max(
      0.0, (sum + 3 * _nearbyEffect(province, "missileShield")) * _defenseFactor(country, province, 0.5));
}

double StrikeSystem::laserShare(int province) const {
  // Own 0.3 plus a neighbour's 0.5 makes 0.65, cut to 0.6, so every drone keeps at least a 0.4
  // chance of passing.
  return std::clamp(_nearbyEffect(province, "laser"), 0.0, 0.6);
}

std::pair<std::string, double> StrikeSystem::defenseLevel(int province) const {
  const int controller = sim_.state.provinces[static_cast<std::size_t>(province)].controller();
  if (controller < 0) return {"لا يوجد دفاع", 0.0};
  const double r = defenseScore(controller, province);
  // The curve nears 1 without reaching it. The limits below are strict: r = 6 gives exactly 0.5
  // and gets the second label, r = 2 gives 0.25 and gets the third.
  const double score = r / (6 + r);
  const char* text = score > 0.5    ? "دفاع جوي كثيف"
                     : score > 0.25 ? "دفاع جوي قوي"
                     : score > 0.08 ? "دفاع جوي متوسط"
                                    : "دفاع جوي ضعيف";
  return {text, score};
}

}  // namespace dravik
