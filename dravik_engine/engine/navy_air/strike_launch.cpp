// A salvo from home, a ready base abroad or a fleet: the weapons leave their
// stocks, meet the defender's missile shield, lasers and interceptors, and what
// gets through does the damage of the chosen kind.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/land_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr std::int64_t kWideSalvo = 20;

bool isBallistic(UnitType t) {
  return t == UnitType::shortRangeBallistic || t == UnitType::mediumRangeBallistic ||
         t == UnitType::hypersonicMissile || t == UnitType::icbm;
}

bool isDrone(UnitType t) {
  return t == UnitType::reconDrone || t == UnitType::combatDrone || t == UnitType::loiteringMunition;
}

bool firesCruiseMissiles(const Fleet& fleet) {
  return fleet.count(UnitType::destroyer) > 0 || fleet.count(UnitType::submarine) > 0 ||
         fleet.count(UnitType::nuclearSubmarine) > 0;
}

StrikeResult strikeRefused(std::string text) {
  return {0, 0, std::move(text)};
}

/// Takes up to n from a stock map; an entry below 1 leaves it.
std::int64_t takeFrom(UnitMap& stock, UnitType type, std::int64_t requested) {
  const std::int64_t n = std::min(requested, stock.valueOr(type, 0));
  if (n <= 0) return 0;
  const std::int64_t left = stock.valueOr(type, 0) - n;
  if (left < 1) {
    stock.erase(type);
  } else {
    stock.insertOrAssign(type, left);
  }
  return n;
}

/// The running sums of one salvo as its weapons are gathered.
struct Salvo {
  std::int64_t launched = 0;
  std::int64_t ballistic = 0;
  std::int64_t drones = 0;
  double ballisticEvasion = 0;
  double otherEvasion = 0;
  double damage = 0;
  int from = -1;
  std::vector<std::pair<UnitType, std::int64_t>> deckAircraft;  // flown from a fleet and may be lost
};

/// n attempts, one draw each; the hits.
std::int64_t attempts(GameRng& rng, std::int64_t n, double p) {
  std::int64_t hits = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (rng.nextDouble() < p) ++hits;
  }
  return hits;
}

/// Where a salvo leaves from: a ready base abroad, a fleet in port, or home when neither is named.
struct StrikeSource {
  ForeignBase* base = nullptr;
  Fleet* fleet = nullptr;
};

/// The base or fleet the attacker named, or the refusal when it cannot fire.
std::optional<std::string> findStrikeSource(GameState& s, int attacker, std::optional<std::int64_t> fromBase,
                                            std::optional<std::int64_t> fromFleet, StrikeSource& source) {
  if (fromBase) {
    for (ForeignBase& b : s.bases) {
      if (b.id == *fromBase && b.owner == attacker && s.day >= b.readyDay) source.base = &b;
    }
    if (!source.base) return "القاعدة غير جاهزة";
  }
  if (fromFleet) {
    for (Fleet& f : s.fleets) {
      if (f.id == *fromFleet && f.owner == attacker) source.fleet = &f;
    }
    if (!source.fleet) return "الأسطول غير موجود";
    if (source.fleet->sailTo >= 0) return "الأسطول يبحر الآن: يضرب حين يصل";
  }
  return std::nullopt;
}

/// Takes each requested weapon that reaches the province from its stock: the fleet's decks and
/// cruise missiles, the base's missiles or the home depots. A deck aircraft that is not spent in
/// the strike stays aboard and is only counted.
Salvo gatherSalvo(Sim& sim, int attacker, int province, const UnitMap& weapons, const StrikeSource& source,
                  double accuracy) {
  const WorldAtlas& atlas = sim.atlas();
  CountryState& own = sim.state.countries[static_cast<std::size_t>(attacker)];
  Fleet* fleet = source.fleet;
  ForeignBase* base = source.base;
  Salvo salvo;
  for (const auto& [type, requested] : weapons) {
    if (requested < 1 || !unitDefs().contains(type)) continue;
    const UnitDef& def = unitDef(type);
    int from = -1;
    double km = 0;
    if (fleet) {
      from = fleet->base;
      km = atlas.distanceKm(fleet->base, province);
    } else if (base) {
      from = base->province;
      km = atlas.distanceKm(base->province, province);
    } else {
      const LaunchPoint point =
          sim.strikes().launchPoint(attacker, province, StrikeSystem::needsLaunchSite(type));
      from = point.province;
      km = point.km;
    }
    if (from < 0 || km > def.range) continue;

    std::int64_t n = 0;
    if (fleet && def.domain == UnitDomain::air) {
      n = std::min(requested, fleet->aircraft.valueOr(type, 0));
      if (n < 1) continue;
      if (def.expendable) {
        takeFrom(fleet->aircraft, type, n);
      } else {
        salvo.deckAircraft.emplace_back(type, n);
      }
    } else if (fleet) {
      if (type != UnitType::cruiseMissile || !firesCruiseMissiles(*fleet)) continue;
      n = std::min(requested, own.depotCount(type));
      own.addDepot(type, -n);
    } else if (base) {
      n = takeFrom(base->missiles, type, requested);
    } else {
      n = std::min(requested, own.depotCount(type));
      own.addDepot(type, -n);
    }
    if (n < 1) continue;

    salvo.launched += n;
    if (isBallistic(type)) {
      salvo.ballistic += n;
      salvo.ballisticEvasion += static_cast<double>(n) * def.evasion;
    } else {
      salvo.otherEvasion += static_cast<double>(n) * def.evasion;
    }
    if (isDrone(type)) salvo.drones += n;
    salvo.damage += def.strike * static_cast<double>(n) * accuracy;
    salvo.from = from;
  }
  return salvo;
}

/// How many of the salvo the defender's three layers bring down, each drawing its shots from the
/// state's generator in turn; the interceptors spent leave the defender's stocks.
std::int64_t interceptSalvo(Sim& sim, int defender, int province, const Salvo& salvo) {
  GameState& s = sim.state;
  const StrikeSystem& strikes = sim.strikes();
  CountryState& enemy = s.countries[static_cast<std::size_t>(defender)];
  const std::int64_t B = salvo.ballistic;
  const double ballisticEvasion = B > 0 ? salvo.ballisticEvasion / static_cast<double>(B) : 0.0;

  // Layer 1: the missile shield, free shots from shield buildings first.
  std::int64_t shieldKills = 0;
  if (B >= 1) {
    const double S = strikes.shieldScore(defender, province);
    const auto freeShots =
        static_cast<std::int64_t>(std::floor(2 * strikes._nearbyEffect(province, "missileShield")));
    const std::int64_t stock = enemy.depotCount(UnitType::abmInterceptor);
    if (S > 0 && stock + freeShots > 0) {
      const std::int64_t tries = std::min(B, stock + freeShots);
      shieldKills = attempts(s.rng, tries, S / (S + 3) * (1 - 0.6 * ballisticEvasion));
      enemy.addDepot(UnitType::abmInterceptor, -std::max<std::int64_t>(tries - freeShots, 0));
    }
  }
  const std::int64_t ballisticLeft = B - shieldKills;

  // Layer 2: lasers against drones; they use no stock.
  std::int64_t lasered = 0;
  if (salvo.drones > 0) {
    const double share = strikes.laserShare(province);
    if (share > 0) lasered = attempts(s.rng, salvo.drones, share);
  }

  // Layer 3: interceptors, first at what passed the lasers, then at ballistic missiles left.
  const double R = strikes.defenseScore(defender, province);
  const std::int64_t stock = enemy.depotCount(UnitType::interceptor);
  const std::int64_t available = static_cast<std::int64_t>(roundHalfAway(3 * R)) + stock;
  const double q = R / (6 + R);
  const std::int64_t G = salvo.launched - B - lasered;
  const std::int64_t h = std::min(G, available);
  const std::int64_t firstKills = attempts(s.rng, h, interceptChance(salvo.otherEvasion, G, q));
  const std::int64_t k = std::min(ballisticLeft, available - h);
  const std::int64_t secondKills = attempts(s.rng, k, 0.4 * interceptChance(salvo.ballisticEvasion, B, q));
  enemy.addDepot(UnitType::interceptor, -std::min(stock, h + k));
  return shieldKills + lasered + firstKills + secondKills;
}

/// The deck aircraft a fleet loses: each type's share of the salvo in what was brought down.
std::int64_t loseDeckAircraft(Fleet* fleet, const Salvo& salvo, std::int64_t intercepted) {
  std::int64_t aircraftLost = 0;
  if (fleet && intercepted >= 1) {
    for (const auto& [type, n] : salvo.deckAircraft) {
      const double share =
          static_cast<double>(n) * static_cast<double>(intercepted) / static_cast<double>(salvo.launched);
      const std::int64_t lost = std::min(n, static_cast<std::int64_t>(roundHalfAway(share)));
      aircraftLost += takeFrom(fleet->aircraft, type, lost);
    }
  }
  return aircraftLost;
}

/// The strike's record, the notices to both sides, the news of a wide salvo and the count.
void reportStrike(Sim& sim, int attacker, int defender, int province, const std::string& place,
                  const Salvo& salvo, std::int64_t intercepted, const std::string& text) {
  GameState& s = sim.state;
  s.strikeReports.push_back(StrikeReport{static_cast<int>(s.day), attacker, salvo.from, province,
                                         salvo.launched, intercepted, text});
  s.addRelation(attacker, defender, -3);
  sim.notify(attacker, SimNotice(NoticeKind::war, text, {.province = province}));
  sim.notify(defender, SimNotice(NoticeKind::danger, "تعرضنا لضربة: " + text,
                                 {.province = province, .pause = true, .alert = true}));
  if (salvo.launched >= kWideSalvo) {
    s.addNews(NewsItem(s.day, NewsKind::war, s.nameOf(attacker) + " تشن ضربة واسعة على " + place,
                       {.countries = {attacker, defender}, .importance = 2, .province = province}));
  }
  s.stats["strikes_" + std::to_string(attacker)] += 1;
}

}  // namespace

double interceptChance(double evasionSum, std::int64_t weapons, double q) {
  if (weapons <= 0) return 0;
  return (1 - evasionSum / static_cast<double>(weapons)) * q;
}

StrikeResult StrikeSystem::launch(int attacker, int province, const UnitMap& weapons, StrikeTarget target,
                                  std::string_view placeAr, std::optional<std::int64_t> fromBase,
                                  std::optional<std::int64_t> fromFleet) {
  GameState& s = sim_.state;
  StrikeSource source;
  if (auto refusal = findStrikeSource(s, attacker, fromBase, fromFleet, source))
    return strikeRefused(*refusal);
  const int defender = s.provinces[static_cast<std::size_t>(province)].controller();
  if (defender < 0) return strikeRefused("لا يوجد هدف");
  if (sim_.lands().sellerBlocked(attacker, province)) {
    return strikeRefused("بعتَ هذه الأرض: لا تستطيع ضربها أو احتلالها قبل مرور 5 أيام حقيقية على البيع");
  }
  if (!s.atWar(attacker, defender)) return strikeRefused("يجب أن تكون في حرب مع " + s.nameOf(defender));

  CountryState& own = s.countries[static_cast<std::size_t>(attacker)];
  const double satellites = static_cast<double>(sim_.military().totalUnits(attacker, UnitType::navSatellite));
  const double accuracy = std::clamp(1 + own.mod("missileAccuracy") + 0.05 * satellites, 0.0, 3.0);

  const Salvo salvo = gatherSalvo(sim_, attacker, province, weapons, source, accuracy);
  if (salvo.launched == 0) return strikeRefused("لا توجد أسلحة متاحة ضمن المدى");
  sim_.military().invalidatePower();

  const std::int64_t intercepted = interceptSalvo(sim_, defender, province, salvo);
  if (source.base) sim_.deploy().attackFromBase(*source.base, province, "ضربة صاروخية");
  const std::int64_t aircraftLost = loseDeckAircraft(source.fleet, salvo, intercepted);

  const double arrived =
      salvo.damage * static_cast<double>(salvo.launched - intercepted) / static_cast<double>(salvo.launched);
  const std::string effects = _applyStrike(attacker, defender, province, target, arrived);

  const std::string place = placeAr.empty() ? placeName(province) : std::string(placeAr);
  std::string text = source.fleet ? "ضربة من الأسطول" : "ضربة";
  text +=
      " على " + place + ": أُطلق " + std::to_string(salvo.launched) + " واعتُرض " + std::to_string(intercepted);
  if (aircraftLost >= 1) text += " (سقطت " + std::to_string(aircraftLost) + " طائرة)";
  text += " — " + effects;

  reportStrike(sim_, attacker, defender, province, place, salvo, intercepted, text);
  return {salvo.launched, intercepted, text};
}

}  // namespace dravik
