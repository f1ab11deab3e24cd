// Fleet orders: sailing to the sea off a coast, splitting and moving ships,
// merging fleets and attacking an enemy fleet.

#include "engine/navy_air/fleet_command.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/unit_counts.h"
#include "engine/navy_air/naval_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "model/json_util.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr double kKmPerDay = 700;
// Multiplied with each ship's own fuel figure and the days of the voyage in voyageFuel().
constexpr double kFuelPerShipDay = 5;
constexpr double kTogetherKm = 150;
// Both targets() and attack() use this limit and accept a distance of exactly 900, so a fleet
// offered as a target is not then refused for range.
constexpr double kAttackKm = 900;
constexpr int kAttackExchanges = 3;

// A negative sailTo marks a fleet at rest, since 0 is a valid province index.
bool sailing(const Fleet& f) {
  return f.sailTo >= 0;
}

}  // namespace

FleetCommand::FleetCommand(Sim& sim) : sim_(sim) {}

// Gives null both for an unknown id and for another country's fleet, so callers answer the two
// cases alike. The pointer leads into state.fleets and must not be used after fleets are added or
// removed.
Fleet* FleetCommand::_mine(int country, std::int64_t id) {
  for (Fleet& f : sim_.state.fleets)
    if (f.id == id) return f.owner == country ? &f : nullptr;
  return nullptr;
}

// Returns the first reason the voyage cannot start, or nullopt when it can. The range test comes
// before the province is used as an index.
std::optional<std::string> FleetCommand::sailBlocker(const Fleet& fleet, int province) const {
  if (std::optional<std::string> blocker = sim_.geo().navyBlocker(fleet.owner)) return blocker;
  if (fleet.units.empty()) return "الأسطول فارغ";
  const WorldAtlas& atlas = sim_.atlas();
  if (province < 0 || static_cast<std::size_t>(province) >= atlas.provinces.size() ||
      !atlas.provinces[static_cast<std::size_t>(province)].coastal)
    return "اختر إقليماً ساحلياً: الأسطول يقف في البحر قبالة ساحله";
  if (sim_.state.provinces[static_cast<std::size_t>(province)].nuclearScar)
    return "هذا الساحل منطقة رمادية بعد ضربة نووية";
  // A fleet under way keeps its departure province as base, so it may still be ordered back there;
  // only a fleet at rest is already here.
  if (!sailing(fleet) && fleet.base == province) return "الأسطول هنا بالفعل";
  return std::nullopt;
}

// Measured from base, with one day added so that the shortest trip still takes a day. 1400 km
// gives 1400 / 700 + 1 = 3 days.
double FleetCommand::sailDaysTo(const Fleet& fleet, int province) const {
  return sim_.atlas().distanceKm(fleet.base, province) / kKmPerDay + 1;
}

// Ten ships whose type has a fuel figure of 2, sailing 3 days, need 10 * 2 * 3 * 5 = 300.
double FleetCommand::voyageFuel(const Fleet& fleet, double days) {
  double perDay = 0;
  for (const auto& [type, count] : fleet.units) perDay += static_cast<double>(count) * unitDef(type).fuel;
  return perDay * days * kFuelPerShipDay;
}

// Turns game days into the waiting time the player will see. Offline it stays in game days,
// rounded up. Online it becomes real time: at 24 minutes a day and pace 1, 3 days are 72 minutes,
// shown as 1.2 hours.
std::string FleetCommand::daysText(double days) const {
  const GameSettings& settings = sim_.state.settings;
  // Real minutes for one game day; a pace of zero or less is ignored rather than divided by.
  const double m = settings.pace > 0 ? settings.minutesPerDay / settings.pace : settings.minutesPerDay;
  // Read after "خلال": two is "يومين", and a decimal keeps the singular.
  if (!settings.online || m <= 0)
    return countedText(static_cast<std::int64_t>(std::ceil(days)), nouns::day, CountCase::after);
  // Rounded before the unit is chosen, so 59.6 minutes becomes one hour and not 60 minutes.
  const double minutes = roundHalfAway(days * m);
  if (minutes < 60) return countedText(static_cast<std::int64_t>(minutes), nouns::minute, CountCase::after);
  const double hours = minutes / 60;
  if (hours >= 48) return oneDecimal(roundTo(hours / 24, 1)) + " يوم";
  if (hours < 10) return oneDecimal(roundTo(hours, 1)) + " ساعة";
  return countedText(static_cast<std::int64_t>(roundHalfAway(hours)), nouns::hour, CountCase::after);
}

// Ends a voyage early by placing the fleet at one of its two ends. With sailDays 4 and sailLeft
// 1.5 it lands at the destination; with exactly 2 left it goes back to the start.
void FleetCommand::_stopAt(Fleet& fleet) {
  // Past half way the fleet is nearer its old destination than where it set out.
  if (fleet.sailLeft < fleet.sailDays / 2) fleet.base = fleet.sailTo;
  // Cleared only after base may have been taken from it.
  fleet.sailTo = -1;
  fleet.sailLeft = 0;
}

// Checks the order, works out the cost from where the fleet now stands, pays the fuel and only
// then sets the new voyage. daily() counts it down and moves base on arrival.
std::optional<std::string> FleetCommand::sail(int country, std::int64_t fleetId, int province) {
  Fleet* fleet = _mine(country, fleetId);
  if (!fleet) return "الأسطول غير موجود";
  if (std::optional<std::string> blocker = sailBlocker(*fleet, province)) return blocker;
  // The stop is undone when the fuel cannot be paid, so a refusal changes nothing.
  const Fleet before = *fleet;
  // Must come before the days and fuel are worked out, since both are measured from base and the
  // stop may change it.
  if (sailing(*fleet)) _stopAt(*fleet);
  const double days = sailDaysTo(*fleet, province);
  const double fuel = voyageFuel(*fleet, days);
  if (fuel > 0.01) {
    if (std::optional<std::string> refusal =
            sim_.deploy().consume(country, {{Good::fuel, fuel}}, "إبحار الأسطول")) {
      *fleet = before;
      return refusal;
    }
  }
  // Reached only once the fuel is paid. Any earlier mission and its targets are dropped, as they
  // belonged to the old position.
  fleet->mission = FleetMission::patrol;
  fleet->targetCountry.reset();
  fleet->targetStrait.reset();
  // base itself stays at the departure point during the voyage; sailTo is what marks the fleet as
  // under way.
  fleet->sailFrom = fleet->base;
  fleet->sailTo = province;
  fleet->sailDays = fleet->sailLeft = days;
  return std::nullopt;
}

// Shared by split() and transfer(), and run before any ship moves so that a refusal leaves both
// fleets whole.
std::optional<std::string> FleetCommand::_checkUnits(const Fleet& fleet, const UnitMap& ships) {
  // A negative count is named before the empty choice it would otherwise hide behind.
  for (const auto& [type, count] : ships)
    if (count < 0) return "عدد غير صالح";
  // Rows of zero are allowed but do not count as a choice, so a map of zeros is refused like an
  // empty one.
  const bool chosen =
      std::any_of(ships.begin(), ships.end(), [](const auto& row) { return row.second >= 1; });
  if (!chosen) return "اختر السفن";
  for (const auto& [type, count] : ships) {
    if (count > fleet.count(type)) return "لا يوجد في الأسطول " + unitCountText(count, type);
  }
  return std::nullopt;
}

// Expects counts already checked against the source fleet. The map must not be the source's own
// units, because those change during the loop.
void FleetCommand::_moveShips(Fleet& from, Fleet& to, const UnitMap& ships) {
  for (const auto& [type, count] : ships) {
    if (count <= 0) continue;
    from.add(type, -count);
    to.add(type, count);
  }
  // Runs after the ships have moved, since a carrier that left takes its deck room with it and
  // aircraft may no longer fit.
  _fitDeck(from, &to);
}

// The new fleet starts at the same base with the same readiness, so splitting neither moves ships
// nor refreshes them.
std::pair<std::optional<std::int64_t>, std::optional<std::string>> FleetCommand::split(int country,
                                                                                       std::int64_t fleetId,
                                                                                       const UnitMap& ships) {
  Fleet* fleet = _mine(country, fleetId);
  if (!fleet) return {std::nullopt, "الأسطول غير موجود"};
  if (sailing(*fleet)) return {std::nullopt, "الأسطول يبحر الآن: قسّمه حين يصل"};
  if (std::optional<std::string> refusal = _checkUnits(*fleet, ships)) return {std::nullopt, refusal};
  GameState& s = sim_.state;
  Fleet made(s.newId(), country, fleet->base);
  made.readiness = fleet->readiness;
  _moveShips(*fleet, made, ships);
  // Read before the fleet is moved into the list. The push_back may reallocate that list, so the
  // fleet pointer is not used after it.
  const std::int64_t id = made.id;
  s.fleets.push_back(std::move(made));
  return {id, std::nullopt};
}

std::optional<std::string> FleetCommand::transfer(int country, std::int64_t fleetId,
                                                  std::int64_t otherFleetId, const UnitMap& ships) {
  Fleet* from = _mine(country, fleetId);
  Fleet* to = _mine(country, otherFleetId);
  if (!from || !to || from == to) return "اختر أسطولين مختلفين";
  if (!together(*from, *to)) return "الأسطولان ليسا في المكان نفسه: أبحر بأحدهما إلى الآخر أولاً";
  if (std::optional<std::string> refusal = _checkUnits(*from, ships)) return refusal;
  _moveShips(*from, *to, ships);
  // Moving the last ship turns the transfer into a merge: the empty fleet's aircraft join the
  // other one and it leaves the list.
  if (from->units.empty()) _absorb(fleetId, otherFleetId);
  return std::nullopt;
}

std::optional<std::string> FleetCommand::merge(int country, std::int64_t fleetId, std::int64_t otherFleetId) {
  Fleet* from = _mine(country, fleetId);
  Fleet* into = _mine(country, otherFleetId);
  if (!from || !into || from == into) return "اختر أسطولين مختلفين";
  if (!together(*from, *into)) return "الأسطولان ليسا في المكان نفسه: أبحر بأحدهما إلى الآخر أولاً";
  // A copy, because _moveShips() takes ships out of the very map it would otherwise be walking.
  const UnitMap all = from->units;
  _moveShips(*from, *into, all);
  _absorb(fleetId, otherFleetId);
  return std::nullopt;
}

// Both must be at rest, as the base of a sailing fleet is only where it set out. Exactly 150 km
// still counts as together.
bool FleetCommand::together(const Fleet& a, const Fleet& b) const {
  return !sailing(a) && !sailing(b) && sim_.atlas().distanceKm(a.base, b.base) <= kTogetherKm;
}

// Both submarine types over all units: 3 in a fleet of 10 give 0.3. An empty fleet gives 0 instead
// of dividing by zero.
double FleetCommand::subShare(const Fleet& fleet) {
  const std::int64_t all = fleet.total();
  if (all <= 0) return 0;
  return static_cast<double>(fleet.count(UnitType::submarine) + fleet.count(UnitType::nuclearSubmarine)) /
         static_cast<double>(all);
}

// The pointers lead into state.fleets and hold only until that list changes.
std::vector<const Fleet*> FleetCommand::targets(const Fleet& fleet) const {
  std::vector<const Fleet*> found;
  if (sailing(fleet)) return found;
  const GameState& s = sim_.state;
  for (const Fleet& f : s.fleets) {
    if (f.owner == fleet.owner || f.units.empty() || sailing(f) || !s.atWar(fleet.owner, f.owner)) continue;
    if (sim_.atlas().distanceKm(fleet.base, f.base) <= kAttackKm) found.push_back(&f);
  }
  return found;
}

// Refuses first without touching anything, then fights up to three exchanges, reports to both
// sides and removes whatever sank.
std::optional<std::string> FleetCommand::attack(int country, std::int64_t fleetId,
                                                std::int64_t enemyFleetId) {
  GameState& s = sim_.state;
  Fleet* ours = _mine(country, fleetId);
  auto enemyIt =
      std::find_if(s.fleets.begin(), s.fleets.end(), [&](const Fleet& f) { return f.id == enemyFleetId; });
  if (!ours || enemyIt == s.fleets.end()) return "الأسطول غير موجود";
  Fleet& enemy = *enemyIt;
  if (sailing(*ours)) return "الأسطول يبحر الآن";
  if (sailing(enemy)) return "الأسطول المعادي يبحر الآن ولا يمكن إدراكه";
  if (!s.atWar(country, enemy.owner)) return "لسنا في حرب مع " + s.nameOf(enemy.owner);
  if (sim_.atlas().distanceKm(ours->base, enemy.base) > kAttackKm)
    return "الأسطول المعادي بعيد: أبحر إليه أولاً (أقل من " + std::to_string(static_cast<int>(kAttackKm)) +
           " كم)";
  // One attack a day for each attacking fleet, whatever the target.
  if (ours->lastAttack == s.day) return "هاجم هذا الأسطول اليوم: انتظر يوماً";

  // Set only after every refusal has been passed, so a refused order does not use up the day's
  // attack.
  ours->lastAttack = static_cast<int>(s.day);
  const std::int64_t oursBefore = ours->total();
  const std::int64_t enemyBefore = enemy.total();
  // Taken once before the fighting, so the bonus stays the same through all exchanges even as
  // submarines are lost.
  const double subs = subShare(*ours);
  NavalSystem& naval = sim_.naval();
  // Stops early when either fleet has no units left. Power is read again in each round, so losses
  // weaken the next one.
  for (int i = 0; i < kAttackExchanges && !ours->units.empty() && !enemy.units.empty(); ++i) {
    // Submarines strike harder and are hard to hit back.
    const double strike = naval.fleetPower(*ours) * (1 + 0.5 * subs);
    // At a share of 0.5 the strike is multiplied by 1.25 and the reply by 0.7; with submarines
    // alone, by 1.5 and 0.4. The floor keeps the reply above zero.
    const double reply = std::max(naval.fleetPower(enemy) * (1 - 0.6 * subs), 0.1);
    naval.exchange({ours}, {&enemy}, strike, reply);
  }
  const std::int64_t enemyLost = enemyBefore - enemy.total();
  const std::int64_t oursLost = oursBefore - ours->total();
  const int place = enemy.base;
  const int enemyOwner = enemy.owner;
  const std::string placeName = sim_.atlas().provinces.at(static_cast<std::size_t>(place)).nameAr;

  sim_.notify(country, SimNotice(NoticeKind::war,
                                 "هجوم بحري قبالة " + placeName + ": خسر العدو " +
                                     countedText(enemyLost, nouns::piece, CountCase::after) + " وخسرنا " +
                                     countedText(oursLost, nouns::piece, CountCase::after),
                                 {.province = place}));
  // The enemy's notice speaks of submarines only when they are more than half of the attacking
  // fleet.
  sim_.notify(enemyOwner,
              SimNotice(NoticeKind::danger,
                        std::string(subs > 0.5 ? "غواصات" : "أسطول") + " " + s.nameOf(country) +
                            " هاجمت أسطولنا قبالة " + placeName + ": خسرنا " + std::to_string(enemyLost) +
                            " قطعة وخسروا " + std::to_string(oursLost),
                        {.province = place, .pause = true, .alert = true}));
  // Reported while both fleets are still in the list, since it is handed pointers to them.
  naval.reportClash({ours}, {&enemy}, "ساحل " + placeName);
  // Sinking shifts the list, so the fleets are named by id from here on.
  const bool enemySunk = enemy.units.empty();
  // Both results are taken before the first _sink(), after which ours and enemy could refer to a
  // different fleet.
  const bool oursSunk = ours->units.empty();
  if (enemySunk) _sink(enemyFleetId);
  if (oursSunk) _sink(fleetId);
  return std::nullopt;
}

void FleetCommand::_sink(std::int64_t fleetId) {
  std::erase_if(sim_.state.fleets, [fleetId](const Fleet& f) { return f.id == fleetId; });
}

}  // namespace dravik
