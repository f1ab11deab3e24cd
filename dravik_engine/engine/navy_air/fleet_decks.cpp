// Aircraft on a fleet's carriers: flying them out from home and back, and
// keeping the decks within their room when carriers change fleets.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/unit_counts.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "rules/units.h"

namespace dravik {

namespace {

// The aircraft a carrier takes, in the order they keep their place on a crowded deck.
constexpr std::array kCarrierAircraft = {UnitType::fighterGen5, UnitType::fighterGen45,
                                         UnitType::fighterGen4, UnitType::groundAttack,
                                         UnitType::combatDrone, UnitType::loiteringMunition};
// Tolerance for sums of 0.05 slots, which doubles do not hold exactly: three munitions come to
// slightly more than 0.15. Without it a load that just fits could be refused, or one more aircraft
// pushed off a full deck.
constexpr double kSlack = 1e-9;

}  // namespace

// The same list drives _fitDeck, so a type missing from it can neither be loaded by embark nor be
// taken off a crowded deck.
bool FleetCommand::carrierCapable(UnitType type) {
  return std::find(kCarrierAircraft.begin(), kCarrierAircraft.end(), type) != kCarrierAircraft.end();
}

// Twenty loitering munitions fill one place, so 40 of them weigh as much as two fighters.
double FleetCommand::deckSlot(UnitType type) {
  return type == UnitType::loiteringMunition ? 0.05 : 1;
}

// A fleet without carriers has room 0, which makes everything still aboard excess for _fitDeck.
double FleetCommand::deckRoom(const Fleet& fleet) {
  return static_cast<double>(fleet.count(UnitType::carrier)) * unitDef(UnitType::carrier).deckCapacity;
}

double FleetCommand::deckUsed(const Fleet& fleet) {
  double used = 0;
  for (const auto& [type, count] : fleet.aircraft) used += static_cast<double>(count) * deckSlot(type);
  return used;
}

double FleetCommand::ferryKm(const Fleet& fleet) const {
  return sim_.strikes().distanceFrom(fleet.owner, fleet.base);
}

// Takes aircraft off until the deck fits, walking the list backwards so that loitering munitions
// leave first and fighterGen5 last. With room for 60 and 50 fighterGen5 plus 12 combatDrone
// aboard, the excess is 2 and two drones go. What leaves moves to the other fleet if it has room,
// else home; a null other sends all of it home.
void FleetCommand::_fitDeck(Fleet& fleet, Fleet* other) {
  double excess = deckUsed(fleet) - deckRoom(fleet);
  for (auto it = kCarrierAircraft.rbegin(); it != kCarrierAircraft.rend() && excess > kSlack; ++it) {
    const UnitType type = *it;
    const std::int64_t aboard = fleet.aircraft.valueOr(type, 0);
    if (aboard <= 0) continue;
    const double slot = deckSlot(type);
    // Rounded up, since part of a slot still costs a whole aircraft: an excess of 2 takes 40
    // munitions at 0.05 each, or as many as are aboard before the next type is tried.
    const std::int64_t off = std::min(aboard, static_cast<std::int64_t>(std::ceil(excess / slot)));
    fleet.aircraft[type] -= off;
    // No zero entries stay behind, because disembark takes an empty map to mean an empty deck.
    if (fleet.aircraft[type] < 1) fleet.aircraft.erase(type);
    std::int64_t moved = 0;
    if (other) {
      // Measured again for each type, as the types before it may have filled the other deck. An
      // overfull deck gives a negative number, which the next line turns into 0.
      const auto free = static_cast<std::int64_t>(std::floor((deckRoom(*other) - deckUsed(*other)) / slot));
      moved = std::min(off, std::max<std::int64_t>(free, 0));
      if (moved > 0) other->aircraft[type] += moved;
    }
    if (off - moved > 0) sim_.military()._receive(fleet.owner, type, off - moved);
    excess -= static_cast<double>(off) * slot;
  }
}

// Both ids must be in the list and differ, as the lookups are dereferenced at once. Aircraft are
// the one thing carried over here, so ships have to be moved before the call, and the carriers
// among them must already count in the receiving fleet for its room to be right.
void FleetCommand::_absorb(std::int64_t fleetId, std::int64_t intoId) {
  GameState& s = sim_.state;
  const auto byId = [&s](std::int64_t id) {
    return std::find_if(s.fleets.begin(), s.fleets.end(), [id](const Fleet& f) { return f.id == id; });
  };
  Fleet& fleet = *byId(fleetId);
  Fleet& into = *byId(intoId);
  for (const auto& [type, count] : fleet.aircraft) into.aircraft[type] += count;
  fleet.aircraft.clear();
  _fitDeck(into, nullptr);
  // Comes after the last use of both references, since erasing from the list can leave them
  // pointing at the wrong fleet.
  s.fleets.erase(byId(fleetId));
  for (MilitaryOperation& op : s.militaryOps) {
    auto listed = std::find(op.fleets.begin(), op.fleets.end(), fleetId);
    if (listed == op.fleets.end()) continue;
    // An operation names a fleet once: the old id is replaced in place, or dropped when the
    // receiving fleet already takes part.
    if (std::find(op.fleets.begin(), op.fleets.end(), intoId) == op.fleets.end()) {
      *listed = intoId;
    } else {
      op.fleets.erase(listed);
    }
  }
}

// Checks the whole load in a first pass and moves it in a second, so a refusal leaves home stocks
// and deck as they were. Returns the reason for a refusal, or nullopt on success.
std::optional<std::string> FleetCommand::embark(int country, std::int64_t fleetId, const UnitMap& aircraft) {
  Fleet* fleet = _mine(country, fleetId);
  if (!fleet) return "الأسطول غير موجود";
  if (fleet->count(UnitType::carrier) < 1) return "لا توجد حاملة طائرات في هذا الأسطول";
  if (fleet->sailTo >= 0) return "الأسطول يبحر الآن: حمّل الطائرات حين يصل";
  DeploySystem& deploy = sim_.deploy();
  double slots = 0;
  for (const auto& [type, n] : aircraft) {
    if (n <= 0) continue;
    const UnitDef& def = unitDef(type);
    if (!carrierCapable(type)) return def.name + " لا تقلع من حاملة طائرات";
    if (deploy.availableForBase(country, type) < n)
      return "لا تملك " + unitCountText(n, type, CountCase::after) + " في الوطن";
    const double km = ferryKm(*fleet);
    if (km > def.range) {
      return def.plural + " لا تصل إلى الأسطول من أرضنا (" + wholeNumber(km) + " كم، مداها " +
             wholeNumber(def.range) + " كم): قرّب الأسطول أولاً";
    }
    slots += static_cast<double>(n) * deckSlot(type);
  }
  // Entries of zero or less were skipped, so a request made of nothing else ends here.
  if (slots <= 0) return "اختر الطائرات";
  const double free = deckRoom(*fleet) - deckUsed(*fleet);
  if (slots > free + kSlack) {
    return "لا تتسع الحاملات: بقي مكان " + std::to_string(static_cast<std::int64_t>(std::floor(free))) +
           " طائرة (كل حاملة 60 طائرة، و20 مسيرة انتحارية في مكان طائرة)";
  }
  for (const auto& [type, n] : aircraft) {
    if (n <= 0) continue;
    deploy.takeAircraft(country, type, n);
    fleet->aircraft[type] += n;
  }
  return std::nullopt;
}

std::optional<std::string> FleetCommand::disembark(int country, std::int64_t fleetId) {
  Fleet* fleet = _mine(country, fleetId);
  if (!fleet) return "الأسطول غير موجود";
  if (fleet->aircraft.empty()) return "لا توجد طائرات على الحاملات";
  // The deck is emptied before anything is handed over, and the loop reads its own copy. A
  // moved-from map has no promised content, hence the clear that follows.
  const UnitMap aboard = std::move(fleet->aircraft);
  fleet->aircraft.clear();
  for (const auto& [type, count] : aboard) sim_.military()._receive(country, type, count);
  return std::nullopt;
}

}  // namespace dravik
