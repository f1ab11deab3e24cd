#pragma once
// A world on the fixture atlas with blocs made to order, for the bloc tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "model/json_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik::test {

struct BlocSim {
  Sim sim{fixtureState(), nullptr};

  GameState& s() { return sim.state; }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  DiplomacySystem& dip() { return sim.diplomacy(); }
  BlocAffairs& affairs() { return sim.blocAffairs(); }

  /// Appends a bloc led by the first member and returns it (valid until the next bloc change).
  Bloc& addBloc(std::string id, std::vector<std::int64_t> members, std::string kind = "political") {
    Bloc b;
    b.id = id;
    b.name = "تكتل " + id;
    b.kind = std::move(kind);
    b.members = std::move(members);
    b.leader = b.members.front();
    sim.state.blocs.push_back(std::move(b));
    return sim.state.blocs.back();
  }
  Bloc& bloc(const std::string& id) {
    return *std::find_if(sim.state.blocs.begin(), sim.state.blocs.end(),
                         [&](const Bloc& b) { return b.id == id; });
  }
  bool hasBloc(const std::string& id) const {
    return std::any_of(sim.state.blocs.begin(), sim.state.blocs.end(),
                       [&](const Bloc& b) { return b.id == id; });
  }
  War& startWar(int attacker, int defender) {
    War w;
    w.id = sim.state.newId();
    w.attackers = {attacker};
    w.defenders = {defender};
    sim.state.wars.push_back(std::move(w));
    return sim.state.wars.back();
  }
  /// An online round with the given present human players and real minutes per game day.
  void online(std::vector<int> humans, double minutesPerDay = 0) {
    sim.state.settings.online = true;
    sim.state.settings.minutesPerDay = minutesPerDay;
    sim.state.humans = humans;
    sim.state.players = std::move(humans);
  }
  /// The texts of the notices queued for the country.
  std::vector<std::string> noticesOf(int c) const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices)
      if (n.country == c) out.push_back(n.text);
    return out;
  }
  std::string saved() const { return writeJson(sim.state.toJson()); }
};

}  // namespace dravik::test
