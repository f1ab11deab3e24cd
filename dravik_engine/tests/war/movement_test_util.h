#pragma once
// A fixture world for the tests of marches, voyages, deployments and army-wide
// orders: armies placed by hand, wars and treaties set directly.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik::test {

struct MoveWorld {
  explicit MoveWorld(GameState state = fixtureState()) : sim(std::move(state), nullptr) {
    sim.state.nextId = 1000;  // armies made by a split stay clear of the ids given here
  }

  Sim sim;

  GameState& s() { return sim.state; }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  ProvinceState& province(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  Army& add(std::int64_t id, int owner, int province, UnitMap units, std::string name = "الفرقة") {
    sim.state.armies.emplace_back(id, owner, std::move(name), province, std::move(units));
    sim.index.rebuild();
    return sim.state.armies.back();
  }
  Army& army(std::int64_t id) { return *sim.index.armyById(id); }
  void war(int a, int b) {
    War w;
    w.id = static_cast<std::int64_t>(sim.state.wars.size()) + 1;
    w.attackers = {a};
    w.defenders = {b};
    sim.state.wars.push_back(std::move(w));
  }
  void treaty(TreatyType type, int a, int b) {
    Treaty t;
    t.type = type;
    t.a = a;
    t.b = b;
    t.active = true;
    sim.state.treaties.push_back(std::move(t));
    sim.state.invalidateTreaties();
  }
  void days(int n) {
    for (int i = 0; i < n; ++i) sim.military().dailyMovement();
  }
  std::string saved() const { return writeJson(sim.state.toJson()); }
};

}  // namespace dravik::test
