#pragma once
// Worlds built on the fixture atlas for unit tests.

#include <string>

#include "model/game_state.h"

namespace dravik {

/// A new world on the fixture atlas of the scenario's era: one country record
/// per atlas country, provinces owned as the atlas says, relations all 0.
GameState fixtureState(const std::string& scenario = "world2026", std::int64_t seed = 42);

/// Gives each living country that has no output the one a new world starts it
/// with. A world that is saved and read again needs it: the reader refuses a
/// living country of no output, which no real world holds.
void giveStartGdp(GameState& state);

/// Signs an active treaty of the type between the two countries and refreshes the
/// treaty cache that alliance and access queries read.
Treaty& signTreaty(GameState& state, TreatyType type, int a, int b);

/// Opens an active war of one attacker against one defender, with no goal or score.
War& startWar(GameState& state, int attacker, int defender);

/// Keeps every computer country from planning and moving its forces from now on, for tests
/// that script a war by hand and read the rules' own results.
void holdComputers(GameState& state);

/// Puts at least one record into every list, map and set the world saves, each
/// naming real countries and provinces, so a save shows every key.
void fillEveryContainer(GameState& state);

}  // namespace dravik
