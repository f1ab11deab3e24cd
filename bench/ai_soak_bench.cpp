// world2026 left to its computer countries for two years (or the days given as
// the first argument): checks the world every day, counts the wars declared and
// ended by peace and the provinces that changed hands, times the tick on plain
// days and first-of-month days, and plays the save of day 180 on to the end,
// which must give the same world byte for byte; the saves of days 365 and 730
// must load, and the largest figures the world reached are set beside the
// bounds a save is read within. Run it from a Release build.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/state_ranges.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "support/ai_soak.h"
#include "support/real_world.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The extremes of the figures a save is read within.
struct Extremes {
  double money = 0, minGdp = 1e300, tax = 0, population = 0, stock = 0, minStock = 1e300, priceRatio = 0;
  double minResearch = 1e300;
  std::int64_t slots = 0;

  void see(const dravik::GameState& s) {
    for (const dravik::CountryState& c : s.countries) {
      money = std::max({money, std::fabs(c.treasury), std::fabs(c.debt), std::fabs(c.gdp)});
      minGdp = std::min(minGdp, c.gdp);
      tax = std::max(tax, c.tax);
      for (const double x : c.stock) {
        stock = std::max(stock, x);
        minStock = std::min(minStock, x);
      }
      for (const dravik::ResearchSlot& r : c.research) minResearch = std::min(minResearch, r.points);
    }
    for (const dravik::ProvinceState& p : s.provinces) {
      population = std::max(population, p.population);
      slots = std::max(slots, p.slots);
    }
    for (std::size_t g = 0; g < s.market.prices.size(); ++g)
      priceRatio =
          std::max(priceRatio, s.market.prices[g] / dravik::goodDef(static_cast<dravik::Good>(g)).price);
  }
};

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
  Extremes seen;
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
    seen.see(sim->state);
    if (sim->state.day == 365 || sim->state.day == 730) {
      try {
        const GameState back = GameState::fromText(sim->state.toText(), sim->state.atlas);
        std::printf("the save of day %lld loads\n", static_cast<long long>(sim->state.day));
      } catch (const std::exception& e) {
        std::printf("the save of day %lld does not load: %s\n", static_cast<long long>(sim->state.day),
                    e.what());
        return 1;
      }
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
  std::printf(
      "at the end: %d computer countries too unsettled for war, %d hostile neighbour pairs, %d claims\n",
      unsettled, hostilePairs, claims);
  const auto report = [](const char* kind, const std::vector<double>& v) {
    std::printf("tick on %s: median %.3f ms, p99 %.3f ms, max %.3f ms\n", kind, percentile(v, 0.5),
                percentile(v, 0.99), percentile(v, 1.0));
  };
  std::printf(
      "largest figures: money %.4g (bound %.4g), population of a province %.4g (%.4g), stock %.4g (%.4g), "
      "slots %lld (%lld), tax %.3g (1), price ratio %.3g (%.3g)\n",
      seen.money, kMaxSavedMoney, seen.population, kMaxSavedPopulation, seen.stock, kMaxSavedStock,
      static_cast<long long>(seen.slots), static_cast<long long>(kMaxSavedSlots), seen.tax, seen.priceRatio,
      kMaxSavedPriceRatio);
  std::printf("smallest figures: gdp %.4g, stock %.4g, research points %.4g (each bound 0)\n", seen.minGdp,
              seen.minStock, seen.minResearch);
  report("plain days", plainMs);
  report("weekly days", weeklyMs);
  report("first-of-month days", monthMs);
  return 0;
}
