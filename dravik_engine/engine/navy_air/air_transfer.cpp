#include "engine/navy_air/air_transfer.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/unit_counts.h"
#include "engine/core/world_index.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Load of the aircraft: one place each at an airfield, deck slots aboard carriers.
double loadOf(const UnitMap& aircraft, bool toFleet) {
  double load = 0;
  for (const auto& [type, count] : aircraft)
    load += static_cast<double>(count) * (toFleet ? FleetCommand::deckSlot(type) : 1.0);
  return load;
}

}  // namespace

AirTransfer::AirTransfer(Sim& sim) : sim_(sim) {}

int AirTransfer::flightDays(double km) {
  return static_cast<int>(std::ceil(km / 1500)) + 1;
}

std::vector<int> AirTransfer::_airfields(int country) const {
  std::vector<int> out = sim_.index.airBases(country);
  for (const AirHost& host : sim_.state.airHosts) {
    if (host.guest != country) continue;
    for (int p : sim_.index.airBases(host.host))
      if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  return out;
}

std::vector<AirDestination> AirTransfer::destinations(int country, int fromProvince, double need) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  std::vector<AirDestination> out;
  for (int e : _airfields(country)) {
    if (e == fromProvince) continue;
    const double room =
        sim_.military().airBaseCapacity(e) - static_cast<double>(sim_.military().aircraftAt(e));
    if (room < need) continue;
    AirDestination d;
    d.province = e;
    d.km = atlas.distanceKm(fromProvince, e);
    d.days = flightDays(d.km);
    d.room = room;
    d.label = atlas.provinces[static_cast<std::size_t>(e)].nameAr;
    const int controller = s.provinces[static_cast<std::size_t>(e)].controller();
    if (controller != country) d.label += " (" + s.nameOf(controller) + ")";
    out.push_back(std::move(d));
  }
  for (const Fleet& fleet : s.fleets) {
    if (fleet.owner != country || fleet.count(UnitType::carrier) < 1 || fleet.base == fromProvince) continue;
    double inbound = 0;
    for (const AirWing& wing : s.airWings)
      if (wing.flying() && wing.toFleet == fleet.id) inbound += loadOf(wing.units, true);
    const double room = FleetCommand::deckRoom(fleet) - FleetCommand::deckUsed(fleet) - inbound;
    if (room < need) continue;
    AirDestination d;
    d.fleet = fleet.id;
    d.km = atlas.distanceKm(fromProvince, fleet.base);
    d.days = flightDays(d.km);
    d.room = room;
    d.label = "حاملات أسطول " + atlas.provinces[static_cast<std::size_t>(fleet.base)].nameAr;
    out.push_back(std::move(d));
  }
  // Equal distances keep airfields before fleets, each in its list order.
  std::stable_sort(out.begin(), out.end(),
                   [](const AirDestination& a, const AirDestination& b) { return a.km < b.km; });
  return out;
}

std::optional<std::string> AirTransfer::send(int country, const UnitMap& aircraft,
                                             std::optional<std::int64_t> fromWing,
                                             std::optional<int> toAirfield,
                                             std::optional<std::int64_t> fromFleet,
                                             std::optional<std::int64_t> toFleet) {
  GameState& s = sim_.state;
  UnitMap chosen;
  for (const auto& [type, count] : aircraft)
    if (count > 0) chosen.insertOrAssign(type, count);
  if (chosen.empty()) return "اختر الطائرات";
  if (fromWing.has_value() == fromFleet.has_value() || toAirfield.has_value() == toFleet.has_value())
    return "اختر من أين وإلى أين";

  AirWing* wing = nullptr;
  Fleet* fleet = nullptr;
  if (fromWing) {
    auto it = std::find_if(s.airWings.begin(), s.airWings.end(),
                           [&](const AirWing& w) { return w.id == *fromWing && w.owner == country; });
    if (it == s.airWings.end()) return "السرب غير موجود";
    if (it->flying()) return "السرب في الجو الآن: انتظر حتى يهبط";
    wing = &*it;
  } else {
    auto it = std::find_if(s.fleets.begin(), s.fleets.end(),
                           [&](const Fleet& f) { return f.id == *fromFleet && f.owner == country; });
    if (it == s.fleets.end()) return "الأسطول غير موجود";
    if (it->sailTo >= 0) return "الأسطول يبحر الآن: انقل الطائرات حين يصل";
    fleet = &*it;
  }
  const UnitMap& held = wing ? wing->units : fleet->aircraft;
  for (const auto& [type, count] : chosen) {
    const std::int64_t have = held.valueOr(type, 0);
    if (have < count) return "لا نملك هنا إلا " + unitCountText(have, type, CountCase::after);
    if (toFleet && !FleetCommand::carrierCapable(type))
      return unitDef(type).name + " لا تهبط على حاملة طائرات";
  }

  const int start = wing ? wing->base : fleet->base;
  const auto options = destinations(country, start, loadOf(chosen, toFleet.has_value()));
  const auto picked = std::find_if(options.begin(), options.end(), [&](const AirDestination& d) {
    return toFleet ? d.fleet == toFleet : d.province == toAirfield;
  });
  if (picked == options.end())
    return toFleet ? "لا مكان على حاملات هذا الأسطول" : "لا مكان هناك، أو المطار ليس لنا ولا لدولة تستضيفنا";
  const AirDestination& to = *picked;
  for (const auto& [type, count] : chosen) {
    const UnitDef& def = unitDef(type);
    if (to.km > 2 * def.range) {
      return def.plural + " لا تصل (" + wholeNumber(to.km) + " كم، أقصى رحلة " + wholeNumber(2 * def.range) +
             " كم)";
    }
  }
  double fuel = 0;
  for (const auto& [type, count] : chosen) fuel += static_cast<double>(count) * unitDef(type).fuel;
  fuel *= std::max(to.km / 1000, 1.0) * 2;
  if (auto refusal = sim_.deploy().consume(country, {{Good::fuel, fuel}}, "نقل الطائرات")) return refusal;

  // Everything is checked and paid: move the aircraft.
  const double readiness = wing ? std::min(wing->readiness, 0.9) : 0.9;
  const std::int64_t sourceWing = wing ? wing->id : -1;
  if (wing) {
    for (const auto& [type, count] : chosen) wing->add(type, -count);
    if (wing->total() <= 0) {
      s.airWings.erase(std::remove_if(s.airWings.begin(), s.airWings.end(),
                                      [&](const AirWing& w) { return w.id == sourceWing; }),
                       s.airWings.end());
    }
  } else {
    for (const auto& [type, count] : chosen) {
      fleet->aircraft[type] -= count;
      if (fleet->aircraft[type] <= 0) fleet->aircraft.erase(type);
    }
  }
  int base = toAirfield.value_or(0);
  if (toFleet) {
    for (const Fleet& f : s.fleets)
      if (f.id == *toFleet) base = f.base;
  }
  AirWing flight(s.newId(), country, base, AirMission::idle, chosen);
  flight.readiness = readiness;
  flight.arrivalDay = static_cast<int>(s.day) + to.days;
  flight.toFleet = toFleet;
  s.airWings.push_back(std::move(flight));
  sim_.military().invalidatePower();
  return std::nullopt;
}

void AirTransfer::daily() {
  GameState& s = sim_.state;
  std::vector<std::int64_t> landing;
  for (const AirWing& wing : s.airWings)
    if (wing.flying() && wing.arrivalDay <= s.day) landing.push_back(wing.id);
  const auto byId = [&s](std::int64_t id) {
    return std::find_if(s.airWings.begin(), s.airWings.end(), [id](const AirWing& w) { return w.id == id; });
  };
  const auto drop = [&s](std::int64_t id) {
    s.airWings.erase(
        std::remove_if(s.airWings.begin(), s.airWings.end(), [id](const AirWing& w) { return w.id == id; }),
        s.airWings.end());
  };
  for (std::int64_t id : landing) {
    auto it = byId(id);
    if (it == s.airWings.end()) continue;
    const int owner = it->owner;
    if (!it->toFleet) {
      const int base = it->base;
      auto standing = std::find_if(s.airWings.begin(), s.airWings.end(), [&](const AirWing& w) {
        return w.id != id && !w.flying() && w.owner == owner && w.base == base;
      });
      if (standing != s.airWings.end()) {
        const UnitMap arriving = it->units;
        for (const auto& [type, count] : arriving) standing->add(type, count);
        drop(id);
      } else {
        it->arrivalDay = -1;
        it->toFleet.reset();
        it->mission = AirMission::support;
      }
      sim_.notify(owner, SimNotice(NoticeKind::info,
                                   "هبطت طائراتنا في مطار " +
                                       sim_.atlas().provinces[static_cast<std::size_t>(base)].nameAr,
                                   {.province = base}));
      continue;
    }
    const std::int64_t fleetId = *it->toFleet;
    auto fleet = std::find_if(s.fleets.begin(), s.fleets.end(),
                              [&](const Fleet& f) { return f.id == fleetId && f.owner == owner; });
    const UnitMap arriving = it->units;
    drop(id);
    if (fleet == s.fleets.end() || fleet->count(UnitType::carrier) < 1) {
      for (const auto& [type, count] : arriving) sim_.military()._receive(owner, type, count);
      sim_.notify(owner, SimNotice(NoticeKind::warning, "لم تجد طائراتنا حاملاتها فعادت إلى الوطن"));
    } else {
      for (const auto& [type, count] : arriving) fleet->aircraft[type] += count;
      sim_.notify(owner, SimNotice(NoticeKind::info,
                                   "هبطت طائراتنا على حاملات أسطول " +
                                       sim_.atlas().provinces[static_cast<std::size_t>(fleet->base)].nameAr));
    }
  }
}

}  // namespace dravik
