// One game day of the full-size world. A round server may run up to 120 days
// in one 500 ms clock step, so a day must stay well under 4 ms as the systems
// fill in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>

#include "data/world_atlas.h"
#include "engine/daily_tick.h"
#include "engine/scenario.h"
#include "engine/sim.h"
#include "engine/tick_order.h"
#include "rules/era.h"
#include "rules/events.h"
#include "support/real_world.h"
#include "support/synthetic_world.h"

namespace {

using namespace dravik;

void BM_SimTick(benchmark::State& st) {
  Sim sim(syntheticWorld(), std::make_shared<const EventCatalog>());
  for (auto _ : st) sim.tick();
  st.counters["day"] = static_cast<double>(sim.state.day);
}
BENCHMARK(BM_SimTick)->Unit(benchmark::kMicrosecond);

// ---- world2026 of the real atlas ---------------------------------------------------------------
//
// Every run measures the same days: world2026 played for 29 days once, then each
// pass starts a fresh Sim from that state, plays day 30 untimed (so the systems
// made on first use and their caches are in place, as in a round that runs on)
// and then the window of days 31 to 90, February and March of 2026. A world
// played on from one run to the next would measure later days, with more records
// in it, and the medians would drift with the number of runs.

constexpr std::int64_t kSnapshotDay = 29;
constexpr std::int64_t kWindowFirst = 31;
constexpr std::int64_t kWindowLast = 90;

enum class DayKind { plain, firstOfMonth, weekly };

DayKind kindOf(std::int64_t day) {
  if (static_cast<unsigned>(dateOfDay(Era::modern, day).day()) == 1) return DayKind::firstOfMonth;
  if (day % 7 == 0) return DayKind::weekly;
  return DayKind::plain;
}

int windowDays(DayKind kind) {
  int n = 0;
  for (std::int64_t d = kWindowFirst; d <= kWindowLast; ++d) n += kindOf(d) == kind ? 1 : 0;
  return n;
}

struct Snapshot {
  GameState state;
  std::shared_ptr<const EventCatalog> catalog;
};

const Snapshot& snapshot() {
  static const Snapshot s = [] {
    auto catalog = std::make_shared<const EventCatalog>();
    auto sim = realWorld2026(kSnapshotDay, catalog);
    return Snapshot{sim->state, catalog};
  }();
  return s;
}

// A fresh Sim at the start of the window, its settling day played.
std::unique_ptr<Sim> windowStart() {
  auto sim = std::make_unique<Sim>(snapshot().state, snapshot().catalog);
  while (sim->state.day + 1 < kWindowFirst) sim->tick();
  return sim;
}

// Plays untimed up to the eve of the next day of the kind, starting the window
// again once it is used up.
void untilEveOf(DayKind kind, std::unique_ptr<Sim>& sim) {
  for (;;) {
    if (sim->state.day >= kWindowLast) sim = windowStart();
    if (kindOf(sim->state.day + 1) == kind) return;
    sim->tick();
  }
}

// One iteration is one day of the kind; a repetition covers the window's days
// of that kind `passes` times over, always the same days.
void realWorldDays(benchmark::State& st, DayKind kind) {
  auto sim = windowStart();
  for (auto _ : st) {
    st.PauseTiming();
    untilEveOf(kind, sim);
    st.ResumeTiming();
    sim->tick();
  }
}

void BM_RealWorldPlainDay(benchmark::State& st) { realWorldDays(st, DayKind::plain); }
BENCHMARK(BM_RealWorldPlainDay)->Unit(benchmark::kMicrosecond)->Iterations(2 * windowDays(DayKind::plain));

void BM_RealWorldFirstOfMonth(benchmark::State& st) { realWorldDays(st, DayKind::firstOfMonth); }
BENCHMARK(BM_RealWorldFirstOfMonth)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(4 * windowDays(DayKind::firstOfMonth));

// One system's own steps of the same days: the whole tick runs row by row as
// Sim::tick runs it, and only that system's rows are timed (manual time, so the
// CPU column counts the whole day and the rest of the window; read "Time").
double tickTimingOf(Sim& sim, std::string_view system) {
  using Clock = std::chrono::steady_clock;
  const auto calls = tickCalls();
  TickRun run;
  Clock::duration own{};
  for (std::size_t i = 0; i < std::size(kTickOrder) && !run.stopped; ++i) {
    if (!tickConditionHolds(kTickOrder[i].when, sim.state)) continue;
    if (kTickOrder[i].system != system) {
      calls[i].run(sim, run);
      continue;
    }
    const auto start = Clock::now();
    calls[i].run(sim, run);
    own += Clock::now() - start;
  }
  return std::chrono::duration<double>(own).count();
}

void systemDays(benchmark::State& st, DayKind kind, std::string_view system) {
  auto sim = windowStart();
  for (auto _ : st) {
    untilEveOf(kind, sim);
    st.SetIterationTime(tickTimingOf(*sim, system));
  }
}

void BM_RealWorldEconomyPlainDay(benchmark::State& st) { systemDays(st, DayKind::plain, "EconomySystem"); }
BENCHMARK(BM_RealWorldEconomyPlainDay)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2 * windowDays(DayKind::plain));

void BM_RealWorldEconomyFirstOfMonth(benchmark::State& st) {
  systemDays(st, DayKind::firstOfMonth, "EconomySystem");
}
BENCHMARK(BM_RealWorldEconomyFirstOfMonth)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(4 * windowDays(DayKind::firstOfMonth));

// The computer opponents' share of the same plain days.
void BM_RealWorldAiPlainDay(benchmark::State& st) { systemDays(st, DayKind::plain, "AiSystem"); }
BENCHMARK(BM_RealWorldAiPlainDay)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2 * windowDays(DayKind::plain));

// ---- the event step with the committed catalogue ----------------------------------------------
//
// The same plain days of the window played with assets/data/events.json: the whole
// tick runs row by row and only the EventSystem row is timed (manual time), so the
// daily draws and their scans of the catalogue's conditions show on their own; the
// counter "day_us" is the whole tick of those days.

const Snapshot& eventSnapshot() {
  static const Snapshot s = [] {
    std::ifstream in(DRAVIK_ASSETS_DIR "/data/events.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto catalog = std::make_shared<const EventCatalog>(EventCatalog::parse(text.str()));
    auto sim = realWorld2026(kSnapshotDay, catalog);
    return Snapshot{sim->state, catalog};
  }();
  return s;
}

void BM_RealWorldEventsPlainDay(benchmark::State& st) {
  using Clock = std::chrono::steady_clock;
  const auto fresh = [] {
    auto sim = std::make_unique<Sim>(eventSnapshot().state, eventSnapshot().catalog);
    while (sim->state.day + 1 < kWindowFirst) sim->tick();
    return sim;
  };
  auto sim = fresh();
  const auto calls = tickCalls();
  Clock::duration whole{};
  for (auto _ : st) {
    for (;;) {
      if (sim->state.day >= kWindowLast) sim = fresh();
      if (kindOf(sim->state.day + 1) == DayKind::plain) break;
      sim->tick();
    }
    TickRun run;
    Clock::duration events{};
    const auto dayStart = Clock::now();
    for (std::size_t i = 0; i < std::size(kTickOrder) && !run.stopped; ++i) {
      if (!tickConditionHolds(kTickOrder[i].when, sim->state)) continue;
      const bool timed = kTickOrder[i].system == "EventSystem";
      const auto start = Clock::now();
      calls[i].run(*sim, run);
      if (timed) events += Clock::now() - start;
    }
    whole += Clock::now() - dayStart;
    st.SetIterationTime(std::chrono::duration<double>(events).count());
  }
  st.counters["day_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(whole).count(),
                                             benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RealWorldEventsPlainDay)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2 * windowDays(DayKind::plain));

}  // namespace

BENCHMARK_MAIN();
