#pragma once
// A fixture world (Arvand played) around a small event catalogue given as JSON text.

#include <memory>
#include <string_view>

#include "engine/core/event_system.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "rules/events.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik::test {

struct EventWorld {
  explicit EventWorld(std::string_view catalogue)
      : sim(fixtureState(), std::make_shared<const EventCatalog>(EventCatalog::parse(catalogue))) {}

  Sim sim;
  GameState& s() { return sim.state; }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  ProvinceState& province(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  EventSystem& events() { return sim.events(); }
  const EventDef& event(std::string_view id) { return *sim.catalog->find(id); }
};

/// One effect map from JSON text: effect(R"({"type": "approval", "value": 15})").
inline json::object effect(std::string_view text) {
  return parseJson(text).as_object();
}

}  // namespace dravik::test
