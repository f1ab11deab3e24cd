/*
 * Counts down the provisions of armies abroad, refills them from the country's stocks and breaks
 * armies that starve too long. The daily walk takes a day's food from each army abroad, tries an
 * automatic convoy when little is left, then warns, weakens and finally collapses the army. A
 * convoy is sized by the shortage, priced by its route and paid through the deploy system before
 * the provisions are filled. An army's provisions field carries the state between days: a marker
 * value means they are not being counted, and zero or less means hunger.
 */
#include "engine/war/supply_system.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr int kSearchLimit = 4000;  // provinces expanded before a land route is given up

// The result is -1 for an index outside the map, so callers can test for a negative controller
// without checking the province first.
int controllerOf(const GameState& s, int province) {
  if (province < 0 || province >= static_cast<int>(s.provinces.size())) return -1;
  return s.provinces[static_cast<std::size_t>(province)].controller();
}

}  // namespace

SupplySystem::SupplySystem(Sim& sim) : sim_(sim) {}

// An explicit setting wins. Otherwise the load is meant to last about 360 real minutes: 10 minutes
// a day give 36 days, and 120 give 3, raised to the minimum of 5. With neither setting it is 60.
int SupplySystem::period() const {
  const GameSettings& settings = sim_.state.settings;
  if (settings.supplyDays > 0) return static_cast<int>(settings.supplyDays);
  if (settings.minutesPerDay > 0)
    return std::max(5, static_cast<int>(std::lround(360 / settings.minutesPerDay)));
  return 60;
}

// Allied land counts as abroad unless the country has a base of its own there.
bool SupplySystem::abroad(const Army& army) const {
  if (army.seaTarget >= 0) return false;
  if (controllerOf(sim_.state, army.province) == army.owner) return false;
  return sim_.deploy().baseAtProvince(army.owner, army.province) == nullptr;
}

// A starving army has a count below zero, and that is returned as it is.
double SupplySystem::left(const Army& army) const {
  return army.provisions > Army::kProvisionsUncounted ? army.provisions : period();
}

// Fuel follows the units, food and munitions follow the soldiers. For 20,000 soldiers and 10 days,
// food is 20 * 0.05 * 10 = 10, and on enemy land munitions are 20 * 0.015 * 10 = 3.
GoodMap SupplySystem::needFor(const Army& army, double days) const {
  double fuelUse = 0;
  for (const auto& [type, n] : army.units) fuelUse += unitDef(type).fuel * static_cast<double>(n);
  const double thousands = static_cast<double>(army.soldiers()) / 1000;
  const int controller = controllerOf(sim_.state, army.province);
  // Land controlled by a country the owner isn't at war with needs no munitions, nor does land
  // nobody controls.
  const bool enemyLand = controller >= 0 && sim_.state.atWar(army.owner, controller);

  GoodMap goods;
  const auto need = [&](Good good, double quantity) {
    if (quantity >= 0.01) goods.insertOrAssign(good, quantity);
  };
  need(Good::fuel, fuelUse * 0.25 * days);
  need(Good::food, thousands * 0.05 * days);
  if (enemyLand) need(Good::munitions, thousands * 0.015 * days);
  return goods;
}

// A count below zero is read as zero, so the shortage is never more than one full load. The
// half-day threshold matches the one in resupply; if they differed, resupplyAll would collect
// armies that resupply then refuses as full.
bool SupplySystem::_hungry(const Army& army, int country) const {
  return army.owner == country && abroad(army) && period() - std::max(army.provisions, 0.0) >= 0.5;
}

// The pointers lead into the state's army list and hold only until armies are added to it or
// removed.
std::vector<Army*> SupplySystem::hungry(int country) {
  std::vector<Army*> out;
  for (Army& army : sim_.state.armies)
    if (_hungry(army, country)) out.push_back(&army);
  return out;
}

std::vector<const Army*> SupplySystem::hungry(int country) const {
  std::vector<const Army*> out;
  for (const Army& army : sim_.state.armies)
    if (_hungry(army, country)) out.push_back(&army);
  return out;
}

// Searches outward from the army, breadth first, for a province its owner controls, passing only
// through land of allies or of countries granting military access. The army's own province isn't
// tested, so a force inside enemy land that borders home is still supplied by land.
SupplyRoute SupplySystem::route(const Army& army) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const int owner = army.owner;
  const auto passable = [&](int controller) {
    return controller >= 0 &&
           (s.allied(controller, owner) || s.hasTreaty(controller, owner, TreatyType::militaryAccess));
  };
  const auto inAtlas = [&](int p) { return p >= 0 && p < static_cast<int>(atlas.provinces.size()); };

  if (inAtlas(army.province)) {
    std::vector<char> seen(atlas.provinces.size(), 0);
    std::deque<int> open{army.province};
    seen[static_cast<std::size_t>(army.province)] = 1;
    int expanded = 0;
    // A search that runs into the limit counts as no land route, and the convoy is then priced by
    // sea or air.
    while (!open.empty() && expanded < kSearchLimit) {
      const int p = open.front();
      open.pop_front();
      ++expanded;
      for (int q : atlas.provinces[static_cast<std::size_t>(p)].neighbors) {
        if (!inAtlas(q) || seen[static_cast<std::size_t>(q)]) continue;
        // Marked when first met, not when expanded, so a province enters the queue at most once.
        seen[static_cast<std::size_t>(q)] = 1;
        const int controller = controllerOf(s, q);
        if (controller == owner) return SupplyRoute::land;
        if (passable(controller)) open.push_back(q);
      }
    }
  }

  // The sea route needs a coast at both ends: the army's province or a direct neighbour of it, and
  // some coast of the owner. If either is lacking, the convoy flies.
  bool nearSea = false;
  if (inAtlas(army.province)) {
    const ProvinceDef& here = atlas.provinces[static_cast<std::size_t>(army.province)];
    nearSea = here.coastal || std::any_of(here.neighbors.begin(), here.neighbors.end(), [&](int q) {
                return inAtlas(q) && atlas.provinces[static_cast<std::size_t>(q)].coastal;
              });
  }
  if (!nearSea) return SupplyRoute::air;
  return sim_.geo().hasCoast(owner) ? SupplyRoute::sea : SupplyRoute::air;
}

// A share of the goods' value at current prices: goods worth 100 cost 25 by sea and 80 by air.
double SupplySystem::transportCost(const GoodMap& goods, SupplyRoute route) const {
  if (route == SupplyRoute::land) return 0;
  double value = 0;
  for (const auto& [good, quantity] : goods) value += quantity * sim_.economy().price(good);
  return value * (route == SupplyRoute::sea ? 0.25 : 0.8);
}

// Returns nothing when the convoy arrived and the reason when it didn't. With a period of 60, an
// army holding 45 days pays for 15; one at -4 pays for 60, not 64, since days already starved are
// not made up.
std::optional<std::string> SupplySystem::resupply(Army& army) {
  if (!abroad(army)) return army.name + " داخل أرضنا: تتموّن تلقائياً";
  const int full = period();
  const double shortBy = full - std::max(army.provisions, 0.0);
  if (shortBy < 0.5) return "مؤونة " + army.name + " ممتلئة";
  const GoodMap goods = needFor(army, shortBy);
  const double cost = transportCost(goods, route(army));
  // Goods and transport are charged in one call, and provisions are filled only once it accepts,
  // so a refused convoy leaves the army as it was.
  if (auto refusal = sim_.deploy().consume(army.owner, goods, "إمداد " + army.name, cost)) return refusal;
  army.provisions = full;
  return std::nullopt;
}

std::pair<int, std::optional<std::string>> SupplySystem::resupplyAll(int country) {
  int sent = 0;
  std::optional<std::string> firstRefusal;
  // A refusal doesn't end the round, since a later army may need less or have a cheaper route.
  // Only the first reason is kept.
  for (Army* army : hungry(country)) {
    auto refusal = resupply(*army);
    if (!refusal) {
      ++sent;
    } else if (!firstRefusal) {
      firstRefusal = std::move(refusal);
    }
  }
  return {sent, firstRefusal};
}

// The choice is kept on the country as well as on its armies. Air-defence sites are passed over,
// and the number returned includes armies that already had the setting.
int SupplySystem::autoSupplyAll(int country, bool on) {
  GameState& s = sim_.state;
  if (country < 0 || country >= s.n()) return 0;
  s.countries[static_cast<std::size_t>(country)].autoSupplyAll = on;
  int switched = 0;
  for (Army& army : s.armies) {
    if (army.owner != country || isAirDefenceSite(army.units)) continue;
    army.autoSupply = on;
    ++switched;
  }
  return switched;
}

void SupplySystem::daily() {
  GameState& s = sim_.state;
  const int full = period();
  const double P = full;

  // By id, since a collapse may remove an army from the list.
  std::vector<std::int64_t> ids;
  ids.reserve(s.armies.size());
  for (const Army& army : s.armies) ids.push_back(army.id);

  // The position where the next id should be if nothing was removed, which spares a search per
  // army. When the army at index 2 is removed, the next one moves into its place while at is
  // already 3; the ids differ, the search finds it and at is set right again.
  std::size_t at = 0;
  for (std::int64_t id : ids) {
    if (at >= s.armies.size() || s.armies[at].id != id) {
      auto it = std::find_if(s.armies.begin(), s.armies.end(), [&](const Army& a) { return a.id == id; });
      if (it == s.armies.end()) continue;
      at = static_cast<std::size_t>(it - s.armies.begin());
    }
    Army& army = s.armies[at];
    ++at;

    // Coming home, boarding or reaching an own base clears the count, so the next stay abroad
    // begins with a full load.
    if (!abroad(army)) {
      army.provisions = Army::kProvisionsUncounted;
      continue;
    }
    double before = army.provisions;
    // The first day abroad starts from a full load and is eaten at once: with a period of 60 the
    // army ends that day at 59.
    if (before <= Army::kProvisionsUncounted) {
      before = P;
      army.provisions = P;
    }
    const int controller = controllerOf(s, army.province);
    // On the land of a defence partner or a member of the same bloc, half the food comes from the
    // host, and a load lasts twice as long.
    const bool partner = controller >= 0 && controller != army.owner &&
                         (s.hasTreaty(controller, army.owner, TreatyType::defensePact) ||
                          s.sameMilitaryBloc(controller, army.owner));
    army.provisions = before - (partner ? 0.5 : 1.0);

    const bool player = s.isPlayer(army.owner);
    // Countries not run by a player are always supplied this way, whatever the army's own setting.
    // A convoy that arrives ends the army's day, so it gets neither warnings nor hunger.
    if ((army.autoSupply || !player) && army.provisions <= 0.25 * P) {
      auto refusal = resupply(army);
      if (!refusal) {
        sim_.notify(army.owner, SimNotice(NoticeKind::info, "وصلت قافلة إمداد تلقائية إلى " + army.name));
        continue;
      }
      // The convoy is tried again daily, but the refusal is reported only on the day the count
      // crosses a quarter, so the player isn't told the same thing every day.
      if (before > 0.25 * P && player) {
        sim_.notify(army.owner,
                    SimNotice(NoticeKind::warning, "تعذّر الإمداد التلقائي لـ" + army.name + ": " + *refusal));
      }
    }

    const double now = army.provisions;
    // Each notice compares the count before and after today's meal, so it is sent on the day of
    // crossing only. With a period of 60 the marks are 30, 12 and 0.
    if (before > 0.5 * P && now <= 0.5 * P) {
      sim_.notify(army.owner,
                  SimNotice(NoticeKind::info, "نصف مؤونة " + army.name + " نفد: أرسل إمداداً قبل أن تنفد"));
    } else if (before > 0.2 * P && now <= 0.2 * P) {
      sim_.notify(army.owner,
                  SimNotice(NoticeKind::warning, "مؤونة " + army.name + " توشك على النفاد: أرسل إمداداً الآن",
                            {.alert = true}));
    } else if (before > 0 && now <= 0) {
      sim_.notify(army.owner, SimNotice(NoticeKind::danger,
                                        "نفدت مؤونة " + army.name +
                                            ": الجيش يضعف كل يوم، وسينهار وينسحب إن لم يصله إمداد",
                                        {.pause = true, .alert = true}));
    }
    if (now > 0) continue;

    army.morale = std::max(army.morale - 0.08, 0.1);
    army.organization = std::max(army.organization - 0.1, 0.1);
    // Days of hunger before the collapse: 15% of the period but at least 3, so 9 for a period of
    // 60 and 3 for a period of 5. The collapse may erase the army from the list, so the reference
    // must not be used after this call.
    if (now <= -std::max(static_cast<double>(std::lround(P * 0.15)), 3.0)) _collapse(army);
  }
}

void SupplySystem::_collapse(Army& army) {
  GameState& s = sim_.state;
  const double P = period();
  // A copy, because add changes the army's own unit map during the loop.
  const UnitMap units = army.units;
  for (const auto& [type, n] : units) {
    // A fifth of each type, rounded to the nearest: 10 lose 2, 3 lose 1, and 1 or 2 lose nothing.
    army.add(type, -static_cast<std::int64_t>(std::floor(static_cast<double>(n) * 0.2 + 0.5)));
  }
  army.morale = 0.3;
  // Food for the march home, 18 days with a period of 60. Without it the army would still be past
  // the limit and collapse again the next day.
  army.provisions = std::max(P * 0.3, 3.0);
  sim_.notify(army.owner, SimNotice(NoticeKind::danger,
                                    "انهار " + army.name + " بلا إمدادات: خسر خُمس قواته وينسحب إلى الوطن",
                                    {.pause = true, .alert = true}));
  if (army.isEmpty()) {
    // The id is copied first, because erasing shifts the list under the army reference.
    const std::int64_t id = army.id;
    std::erase_if(s.armies, [&](const Army& a) { return a.id == id; });
    sim_.index.rebuild();
    return;
  }
  // With no capital to go to, the army stays where it is with its new provisions.
  if (auto capital = sim_.command().capitalOf(army.owner)) sim_.command().sendTo(army, *capital);
}

}  // namespace dravik
