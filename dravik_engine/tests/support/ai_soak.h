#pragma once
// A world left to its computer countries, which plan inside the daily tick: the
// checks a soak runs every day and the tally of what the world did. Shared by
// the engine test and the Release soak tool.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "model/state_ranges.h"
#include "model/state_references.h"

namespace dravik::soak {

inline bool computerRun(const GameState& s, int country) {
  return s.countries[static_cast<std::size_t>(country)].alive && !s.isHuman(country) && !s.isAway(country);
}

/// What fails first in a world gone wrong: figures out of range, dangling
/// references, or wars and plans that make no sense. Empty when all is well.
inline std::string problems(const GameState& s) {
  try {
    checkStateRanges(s);
    checkStateReferences(s);
  } catch (const std::exception& e) {
    return e.what();
  }
  for (const War& w : s.wars) {
    if (!w.active) continue;
    if (w.attackers.empty() || w.defenders.empty()) return "war " + std::to_string(w.id) + " lost a side";
    for (const std::int64_t a : w.attackers)
      if (std::find(w.defenders.begin(), w.defenders.end(), a) != w.defenders.end())
        return "war " + std::to_string(w.id) + " has a country on both sides";
    if (!(w.score >= -100 && w.score <= 100)) return "war " + std::to_string(w.id) + " score out of range";
  }
  for (const CountryState& c : s.countries) {
    if (c.aiTarget && (*c.aiTarget == c.index || *c.aiTarget < 0 || *c.aiTarget >= s.n()))
      return "country " + std::to_string(c.index) + " targets itself or nobody";
    if (c.aiTarget && c.aiPrep > s.day + 60)
      return "country " + std::to_string(c.index) + " prepares too long";
    if (!(c.influence > -1e9 && c.treasury > -1e12))
      return "country " + std::to_string(c.index) + " money broke";
  }
  for (const Proposal& p : s.proposals)
    if (p.from < 0 || p.from >= s.n() || p.to < 0 || p.to >= s.n() || p.from == p.to)
      return "proposal " + std::to_string(p.id) + " between no countries";
  return {};
}

/// What the world did in the soak.
struct Tally {
  int declared = 0;      // wars started by computer countries
  int endedByPeace = 0;  // of those, ended by a peace treaty or a capitulation
  int stillActive = 0;
  int provincesChanged = 0;
};

inline Tally tally(const GameState& s, std::int64_t firstDay, const std::vector<int>& ownersAtStart) {
  Tally t;
  for (const War& w : s.wars) {
    if (w.startDay < firstDay) continue;
    const std::int64_t first = w.leaderA();
    if (first >= 0 && s.isHuman(static_cast<int>(first))) continue;
    ++t.declared;
    if (w.active)
      ++t.stillActive;
    else if (w.result)
      ++t.endedByPeace;
  }
  for (std::size_t p = 0; p < s.provinces.size() && p < ownersAtStart.size(); ++p)
    if (s.provinces[p].owner != ownersAtStart[p]) ++t.provincesChanged;
  return t;
}

inline std::vector<int> owners(const GameState& s) {
  std::vector<int> out;
  for (const ProvinceState& p : s.provinces) out.push_back(p.owner);
  return out;
}

}  // namespace dravik::soak
