#pragma once
// A world left to its computer countries: every day the world ticks, then each
// computer country whose planning day has come runs the diplomacy, war, peace
// and intelligence steps on the driver's cadence (every 7 to 11 days, by index).
// When the driver's own daily step plans a country it moves that country's
// planning day on first, and the soak leaves it alone, so a country never plans
// twice in a pass. Shared by the engine test and the Release soak tool.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/ai/ai_system.h"
#include "engine/military_system.h"
#include "engine/sim.h"
#include "model/state_ranges.h"
#include "model/state_references.h"

namespace dravik::soak {

/// The computer's sense of danger: hostile or warring neighbours and the enemies of its wars.
inline double threatOf(Sim& sim, int country) {
  const GameState& s = sim.state;
  MilitarySystem& m = sim.military();
  const double own = m.nationalPower(country) + 1;
  double sum = 0;
  const std::set<int>& neighbours = sim.index.landNeighbors(country);
  for (const int b : neighbours) {
    if (!s.countries[static_cast<std::size_t>(b)].alive) continue;
    const double r = s.relation(country, b);
    const bool war = s.atWar(country, b);
    if (r >= 0 && !war) continue;
    sum += (war ? 1.5 : -r / 100) * (m.nationalPower(b) + 1) / own;
  }
  for (const War* w : s.warsOf(country))
    for (const std::int64_t e : w->enemiesOf(country))
      if (!neighbours.contains(static_cast<int>(e)))
        sum += 0.5 * (m.nationalPower(static_cast<int>(e)) + 1) / own;
  return std::clamp(sum, 0.0, 3.0);
}

inline bool computerRun(const GameState& s, int country) {
  return s.countries[static_cast<std::size_t>(country)].alive && !s.isHuman(country) && !s.isAway(country);
}

/// Milliseconds spent in each step, summed over the soak.
struct StepTimes {
  double threat = 0, diplomacy = 0, war = 0, peace = 0, intel = 0, index = 0;
};

/// One planning pass of the four steps, for every computer country whose day has come.
inline void planDue(Sim& sim, StepTimes* times = nullptr) {
  using Clock = std::chrono::steady_clock;
  GameState& s = sim.state;
  AiSystem& ai = sim.ai();
  Clock::time_point mark = Clock::now();
  const auto lap = [&](double StepTimes::*field) {
    if (!times) return;
    const Clock::time_point now = Clock::now();
    times->*field += std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
  };
  for (int c = 0; c < s.n(); ++c) {
    if (!computerRun(s, c)) continue;
    CountryState& country = s.countries[static_cast<std::size_t>(c)];
    if (s.day < country.aiPlan) continue;
    country.aiPlan = s.day + 7 + c % 5;
    mark = Clock::now();
    const double threat = threatOf(sim, c);
    lap(&StepTimes::threat);
    ai.diplomacy().plan(c, threat);
    lap(&StepTimes::diplomacy);
    ai._war(c);
    lap(&StepTimes::war);
    ai._peace(c);
    lap(&StepTimes::peace);
    ai._intel(c);
    lap(&StepTimes::intel);
  }
  // The driver plans inside the tick, where the index is rebuilt at its start.
  mark = Clock::now();
  sim.index.rebuild();
  lap(&StepTimes::index);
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
