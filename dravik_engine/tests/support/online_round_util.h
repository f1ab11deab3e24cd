#pragma once
// An online round as the round server opens one: the world made even, then the players seated.

#include <vector>

#include "engine/core/sim.h"
#include "engine/season/season_system.h"

namespace dravik {

/// Marks the world online, clears and levels it as a new round does, starts the season and seats
/// `joiners` as players. Settings the round needs besides (minutes per day, protection, even arms)
/// are set before.
inline void openOnlineRound(Sim& sim, const std::vector<int>& joiners) {
  GameState& s = sim.state;
  s.settings.online = true;
  sim.season().cleanSlate();
  sim.season().levelComputerArmies();
  s.stats["seasonStart"] = static_cast<double>(s.day);
  for (const int c : joiners) {
    s.humans.push_back(c);
    s.players.push_back(c);
    sim.season().join(c);
  }
}

/// The first `count` countries of the season's pool (fewer when the pool is smaller).
inline std::vector<int> firstOfPool(Sim& sim, std::size_t count) {
  std::vector<int> pool = sim.season().seasonPool();
  if (pool.size() > count) pool.resize(count);
  return pool;
}

}  // namespace dravik
