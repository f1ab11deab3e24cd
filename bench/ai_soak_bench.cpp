// world2026 left to its computer countries' diplomacy, war, peace and
// intelligence for two years (or the days given as the first argument): counts
// the wars declared and ended by peace and the provinces that changed hands,
// and times the planning passes and the tick per day. Run it from a Release build.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sim.h"
#include "engine/war_system.h"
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
  // "noplan" ticks the same world without the planners, for comparison.
  const bool plan = !(argc > 2 && std::string(argv[2]) == "noplan");
  soak::StepTimes steps;
  auto sim = realWorld2026(0);
  const std::vector<int> owners = soak::owners(sim->state);
  std::vector<double> tickMs, planMs;
  int computers = 0;
  for (int c = 0; c < sim->state.n(); ++c) computers += soak::computerRun(sim->state, c) ? 1 : 0;

  while (sim->state.day < days) {
    const Clock::time_point t0 = Clock::now();
    sim->tick();
    const Clock::time_point t1 = Clock::now();
    if (plan) soak::planDue(*sim, &steps);
    const Clock::time_point t2 = Clock::now();
    tickMs.push_back(ms(t1 - t0));
    planMs.push_back(ms(t2 - t1));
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
  double planTotal = 0;
  for (const double p : planMs) planTotal += p;
  std::printf("planning passes per day: mean %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              planTotal / static_cast<double>(std::max<std::size_t>(1, planMs.size())),
              percentile(planMs, 0.5), percentile(planMs, 0.99), percentile(planMs, 1.0));
  std::printf(
      "of which: threat %.0f ms, diplomacy %.0f ms, war %.0f ms, peace %.0f ms, intel %.0f ms, index %.0f ms"
      " in all\n",
      steps.threat, steps.diplomacy, steps.war, steps.peace, steps.intel, steps.index);
  std::printf("tick per day: median %.3f ms, p99 %.3f ms\n", percentile(tickMs, 0.5),
              percentile(tickMs, 0.99));
  return 0;
}
