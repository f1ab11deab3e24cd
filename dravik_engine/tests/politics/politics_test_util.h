#pragma once
// A fixture world around the politics system, for the tests of its daily and
// monthly steps.

#include <cstdint>

#include "engine/core/sim.h"
#include "engine/politics/politics_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik::test {

struct PoliticsWorld {
  Sim sim{fixtureState(), nullptr};

  GameState& s() { return sim.state; }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  ProvinceState& province(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  PoliticsSystem& politics() { return sim.politics(); }
  void dailyOn(std::int64_t day) {
    s().day = day;
    politics().daily();
  }
};

}  // namespace dravik::test
