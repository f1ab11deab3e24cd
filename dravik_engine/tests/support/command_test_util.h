#pragma once
// A running world on the fixture atlas for the command tests, and the check
// that a refused command leaves the world exactly as it was.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik::test {

inline GameCommand command(std::string type, json::object args = {}) {
  return GameCommand{std::move(type), std::move(args)};
}

struct CommandWorld {
  Sim sim{fixtureState(), nullptr};

  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  CommandResult run(int country, const GameCommand& c) { return sim.commands().apply(country, c); }
  std::string saved() const { return writeJson(sim.state.toJson()); }

  /// Puts one attacker and one defender at war under the given id.
  void startWar(std::int64_t id, int attacker, int defender) {
    War war;
    war.id = id;
    war.attackers = {attacker};
    war.defenders = {defender};
    sim.state.wars.push_back(std::move(war));
  }

  /// Runs the command and expects the refusal, with the saved world unchanged byte for byte.
  void expectRefused(int acting, const GameCommand& c, std::string_view text) {
    SCOPED_TRACE(writeJson(c.toJson()));
    std::string before = saved();
    CommandResult result = run(acting, c);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.msg.value_or("<none>"), text);
    EXPECT_EQ(saved(), before);
  }
};

/// A refusal case of a table: what is sent and the answer it must get.
struct Refusal {
  const char* name;
  GameCommand command;
  std::string_view text;
};

inline constexpr std::string_view kGeneric = "أمر غير صالح";
inline constexpr std::string_view kNotYet = "غير متاح بعد";

}  // namespace dravik::test
