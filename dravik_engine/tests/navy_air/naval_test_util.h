#pragma once
// A fixture world for the naval tests: fleets, wars and blocs placed by hand,
// every navy at full readiness so fleet strengths are plain ship sums.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "model/json_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik::test {

struct NavalWorld {
  explicit NavalWorld(GameState state = fixtureState()) : sim(std::move(state), nullptr) {
    sim.state.nextId = 1000;
    sim.state.fleets.reserve(64);  // a test may hold a fleet while adding the next
    for (CountryState& c : sim.state.countries) c.readiness = 100;
  }

  Sim sim;

  GameState& s() { return sim.state; }
  NavalSystem& naval() { return sim.naval(); }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  Fleet& add(std::int64_t id, int owner, int base, UnitMap units,
             FleetMission mission = FleetMission::patrol) {
    sim.state.fleets.emplace_back(id, owner, base, mission, std::move(units));
    return sim.state.fleets.back();
  }
  Fleet* find(std::int64_t id) {
    for (Fleet& f : sim.state.fleets)
      if (f.id == id) return &f;
    return nullptr;
  }
  Fleet& fleet(std::int64_t id) {
    if (Fleet* f = find(id)) return *f;
    throw std::logic_error("no fleet " + std::to_string(id));
  }
  War& war(int a, int b) {
    War w;
    w.id = static_cast<std::int64_t>(sim.state.wars.size()) + 1;
    w.attackers = {a};
    w.defenders = {b};
    sim.state.wars.push_back(std::move(w));
    return sim.state.wars.back();
  }
  void day(std::int64_t d) { sim.state.day = d; }
  std::string saved() const { return writeJson(sim.state.toJson()); }
};

/// A fleet of one frigate whose readiness factor gives it the strength asked for.
inline Fleet& fleetOfPower(NavalWorld& w, std::int64_t id, int owner, int base, double power,
                           FleetMission mission = FleetMission::patrol) {
  Fleet& f = w.add(id, owner, base, {{UnitType::frigate, 1}}, mission);
  f.readiness = power / 5.4;
  return f;
}

}  // namespace dravik::test
