// world2026 left to its computer countries for two years (or the days given as
// the first argument): checks the world every day, counts the wars declared and
// ended by peace and the provinces that changed hands, times the tick on plain
// days and first-of-month days, and plays the save of day 180 on to the end,
// which must give the same world byte for byte. Run it from a Release build.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sim.h"
#include "engine/war_system.h"
#include "rules/era.h"
#include "support/ai_soak.h"
#include "support/real_world.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dravik;
  const std::int64_t days = argc > 1 ? std::atoll(argv[1]) : 730;
  const std::int64_t saveDay = std::min<std::int64_t>(180, days);
  auto sim = realWorld2026(0);
  const std::vector<int> owners = soak::owners(sim->state);
  std::vector<double> plainMs, weeklyMs, monthMs;
  std::string saved;
  int computers = 0;
  for (int c = 0; c < sim->state.n(); ++c) computers += soak::computerRun(sim->state, c) ? 1 : 0;

  while (sim->state.day < days) {
    if (sim->state.day == saveDay) saved = sim->state.toText();
    // A tick is counted by the day it makes, as the tick benchmark does.
    const std::int64_t next = sim->state.day + 1;
    std::vector<double>& times = static_cast<unsigned>(dateOfDay(Era::modern, next).day()) == 1 ? monthMs
                                 : next % 7 == 0                                                ? weeklyMs
                                                                                                : plainMs;
    const Clock::time_point t0 = Clock::now();
    sim->tick();
    times.push_back(ms(Clock::now() - t0));
    const std::string wrong = soak::problems(sim->state);
    if (!wrong.empty()) {
      std::printf("invalid state on day %lld: %s\n", static_cast<long long>(sim->state.day), wrong.c_str());
      return 1;
    }
    if (sim->state.day % 90 == 0) {
      const soak::Tally t = soak::tally(sim->state, 0, owners);
      std::printf("day %4lld: %d wars declared, %d ended by peace, %d provinces changed hands\n",
                  static_cast<long long>(sim->state.day), t.declared, t.endedByPeace, t.provincesChanged);
    }
  }

  // The save of day saveDay, loaded and played on, must end as the uninterrupted run.
  if (!saved.empty()) {
    Sim loaded(GameState::fromText(saved, sim->state.atlas), sim->catalog);
    while (loaded.state.day < days) loaded.tick();
    const bool same = loaded.state.toText() == sim->state.toText();
    std::printf("saved on day %lld, loaded and played on: %s\n", static_cast<long long>(saveDay),
                same ? "byte-identical" : "DIFFERENT");
    if (!same) return 1;
  }

  const soak::Tally t = soak::tally(sim->state, 0, owners);
  std::printf("\n%lld days, %d computer countries, no invalid state\n", static_cast<long long>(days),
              computers);
  std::printf("wars declared by computers: %d; ended by peace: %d; still active: %d\n", t.declared,
              t.endedByPeace, t.stillActive);
  std::printf("provinces that changed hands: %d\n", t.provincesChanged);
  for (const War& w : sim->state.wars) {
    if (w.active && w.startDay >= 0) {
      std::printf("  active: %s since day %lld, score %.0f\n", w.name.c_str(),
                  static_cast<long long>(w.startDay), w.score);
    } else if (w.result) {
      std::printf("  %s, days %lld-%lld: %s\n", w.name.c_str(), static_cast<long long>(w.startDay),
                  static_cast<long long>(w.endDay.value_or(-1)), w.result->c_str());
    }
  }
  // Why computers stay at peace: unrest that forbids a war, and hostile neighbours to pick from.
  int unsettled = 0, hostilePairs = 0, claims = 0;
  for (int c = 0; c < sim->state.n(); ++c) {
    if (!soak::computerRun(sim->state, c)) continue;
    const CountryState& k = sim->state.countries[static_cast<std::size_t>(c)];
    if (k.stability < 40 || k.approval < 35 || (k.gdp > 0 && k.debt / k.gdp > 1.8)) ++unsettled;
    for (const int n : sim->index.landNeighbors(c)) {
      if (sim->state.relation(c, n) <= -15) ++hostilePairs;
      if (sim->war().hasCasusBelli(c, n)) ++claims;
    }
  }
  std::printf("at the end: %d computer countries too unsettled for war, %d hostile neighbour pairs, %d claims\n",
              unsettled, hostilePairs, claims);
  const auto report = [](const char* kind, const std::vector<double>& v) {
    std::printf("tick on %s: median %.3f ms, p99 %.3f ms, max %.3f ms\n", kind, percentile(v, 0.5),
                percentile(v, 0.99), percentile(v, 1.0));
  };
  report("plain days", plainMs);
  report("weekly days", weeklyMs);
  report("first-of-month days", monthMs);
  return 0;
}
