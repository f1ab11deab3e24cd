// One game day of the full-size world, and the round server's step of 120 days.
// A round server may run up to 120 days in one 500 ms clock step, so a day must
// stay well under 4 ms as the systems fill in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/daily_tick.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/core/tick_order.h"
#include "engine/politics/honour_system.h"
#include "engine/season/season_system.h"
#include "rules/era.h"
#include "rules/events.h"
#include "support/bench_server.h"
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

// The timed day, a function of its own so that a profiler can count only it
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedDay*').
[[gnu::noinline]] void timedDay(Sim& sim) {
  sim.tick();
}

// One iteration is one day of the kind; a repetition covers the window's days
// of that kind `passes` times over, always the same days.
void realWorldDays(benchmark::State& st, DayKind kind) {
  auto sim = windowStart();
  for (auto _ : st) {
    st.PauseTiming();
    untilEveOf(kind, sim);
    st.ResumeTiming();
    timedDay(*sim);
  }
}

void BM_RealWorldPlainDay(benchmark::State& st) {
  realWorldDays(st, DayKind::plain);
}
BENCHMARK(BM_RealWorldPlainDay)->Unit(benchmark::kMicrosecond)->Iterations(2 * windowDays(DayKind::plain));

// The plain days from the window's start to the 15th of February (days 32 to 45), each
// played once: few enough for callgrind to count the instructions of a plain day, as
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedDay*'
// tick_bench --benchmark_filter=BM_RealWorldPlainDayCounted, the count over its iterations.
constexpr std::int64_t kCountedLast = 45;

int countedPlainDays() {
  int n = 0;
  for (std::int64_t d = kWindowFirst; d <= kCountedLast; ++d) n += kindOf(d) == DayKind::plain ? 1 : 0;
  return n;
}

void BM_RealWorldPlainDayCounted(benchmark::State& st) {
  realWorldDays(st, DayKind::plain);
}
BENCHMARK(BM_RealWorldPlainDayCounted)->Unit(benchmark::kMicrosecond)->Iterations(countedPlainDays());

void BM_RealWorldFirstOfMonth(benchmark::State& st) {
  realWorldDays(st, DayKind::firstOfMonth);
}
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

void BM_RealWorldEconomyPlainDay(benchmark::State& st) {
  systemDays(st, DayKind::plain, "EconomySystem");
}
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
void BM_RealWorldAiPlainDay(benchmark::State& st) {
  systemDays(st, DayKind::plain, "AiSystem");
}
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

// ---- world2026 as an online round ------------------------------------------------------------
//
// The round prepared as the round server does it on day 0 (even arms, the world
// cleared, the computer countries levelled, the season started), then 100
// countries joined: the season pool, then the other countries with land in
// index order. The same window of plain days as above; each day is timed on its
// own and the counters give the median and the 99th percentile (the online
// step allows about 4.2 ms a day).

constexpr std::size_t kOnlinePlayers = 100;
constexpr double kOnlineMinutesPerDay = 10;

void prepareOnlineRound(Sim& sim) {
  GameState& s = sim.state;
  s.settings.online = true;
  s.settings.minutesPerDay = kOnlineMinutesPerDay;
  s.settings.evenArms = true;
  sim.season().cleanSlate();
  sim.season().levelComputerArmies();
  s.stats["seasonStart"] = static_cast<double>(s.day);
}

std::vector<int> onlineJoiners(Sim& sim) {
  std::vector<int> out = sim.season().seasonPool();
  for (int c = 0; c < sim.state.n() && out.size() < kOnlinePlayers; ++c)
    if (std::find(out.begin(), out.end(), c) == out.end() && !sim.index.owned(c).empty()) out.push_back(c);
  if (out.size() > kOnlinePlayers) out.resize(kOnlinePlayers);
  return out;
}

void joinOnline(Sim& sim, int country) {
  sim.state.humans.push_back(country);
  sim.state.players.push_back(country);
  sim.season().join(country);
}

// Day 0 of the round, prepared and with nobody joined yet.
const Snapshot& onlineStart() {
  static const Snapshot s = [] {
    auto catalog = std::make_shared<const EventCatalog>();
    auto sim = realWorld2026(0, catalog);
    prepareOnlineRound(*sim);
    return Snapshot{sim->state, catalog};
  }();
  return s;
}

const Snapshot& onlineSnapshot() {
  static const Snapshot s = [] {
    auto sim = std::make_unique<Sim>(onlineStart().state, onlineStart().catalog);
    for (const int c : onlineJoiners(*sim)) joinOnline(*sim, c);
    while (sim->state.day < kSnapshotDay) sim->tick();
    return Snapshot{sim->state, onlineStart().catalog};
  }();
  return s;
}

double percentileOf(std::vector<double> samples, double share) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(share * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(at, samples.size() - 1)];
}

// Times each day of the window that `counts` picks, the rest played untimed.
template <class Counts>
void onlineDays(benchmark::State& st, Counts counts) {
  using Clock = std::chrono::steady_clock;
  const auto fresh = [] {
    auto sim = std::make_unique<Sim>(onlineSnapshot().state, onlineSnapshot().catalog);
    while (sim->state.day + 1 < kWindowFirst) sim->tick();
    return sim;
  };
  auto sim = fresh();
  std::vector<double> days;
  double slowest = 0;
  std::int64_t slowestDay = 0;
  for (auto _ : st) {
    for (;;) {
      if (sim->state.day >= kWindowLast) sim = fresh();
      if (counts(sim->state.day + 1)) break;
      sim->tick();
    }
    const auto start = Clock::now();
    sim->tick();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    st.SetIterationTime(seconds);
    days.push_back(seconds * 1e6);
    if (seconds > slowest) {
      slowest = seconds;
      slowestDay = sim->state.day;
    }
  }
  st.counters["median_us"] = percentileOf(days, 0.5);
  st.counters["p99_us"] = percentileOf(days, 0.99);
  st.counters["players"] = static_cast<double>(sim->state.seasonRecords.size());
  st.counters["slowest_day"] = static_cast<double>(slowestDay);
}

int onlineWindowDays(bool (*counts)(std::int64_t)) {
  int n = 0;
  for (std::int64_t d = kWindowFirst; d <= kWindowLast; ++d) n += counts(d) ? 1 : 0;
  return n;
}

bool plainDay(std::int64_t day) {
  return kindOf(day) == DayKind::plain;
}

// The honours are recomputed once per real hour: every 6th game day at 10 minutes a day.
bool honourDay(std::int64_t day) {
  return day % 6 == 0;
}

void BM_OnlineRoundPlainDay(benchmark::State& st) {
  onlineDays(st, plainDay);
}
BENCHMARK(BM_OnlineRoundPlainDay)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(2 * onlineWindowDays(plainDay));

// Every day of the window on which the honours are recomputed, whatever else the day holds.
void BM_OnlineRoundHonourDay(benchmark::State& st) {
  onlineDays(st, honourDay);
}
BENCHMARK(BM_OnlineRoundHonourDay)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(4 * onlineWindowDays(honourDay));

// One recompute of the honours of the 100 players, on the window's first day.
void BM_OnlineHonoursRecompute(benchmark::State& st) {
  auto sim = std::make_unique<Sim>(onlineSnapshot().state, onlineSnapshot().catalog);
  while (sim->state.day + 1 < kWindowFirst) sim->tick();
  for (auto _ : st) sim->honours().recompute();
  std::size_t held = 0;
  for (const auto& [country, ids] : sim->state.honours) held += ids.size();
  st.counters["players"] = static_cast<double>(sim->state.seasonRecords.size());
  st.counters["honours"] = static_cast<double>(held);
}
BENCHMARK(BM_OnlineHonoursRecompute)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One player joining the prepared round: the levelled start and its record.
void BM_OnlineJoinOneCountry(benchmark::State& st) {
  const int country =
      onlineJoiners(*std::make_unique<Sim>(onlineStart().state, onlineStart().catalog)).front();
  for (auto _ : st) {
    st.PauseTiming();
    auto sim = std::make_unique<Sim>(onlineStart().state, onlineStart().catalog);
    sim->state.humans.push_back(country);
    st.ResumeTiming();
    sim->season().join(country);
    benchmark::DoNotOptimize(sim->state.seasonRecords.size());
  }
}
BENCHMARK(BM_OnlineJoinOneCountry)->Unit(benchmark::kMicrosecond)->Iterations(30);

// A new round on a world played for a month: the world cleared and the computer countries levelled.
void BM_OnlineCleanSlateAndLevel(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    auto sim = std::make_unique<Sim>(snapshot().state, snapshot().catalog);
    st.ResumeTiming();
    sim->season().cleanSlate();
    sim->season().levelComputerArmies();
    benchmark::DoNotOptimize(sim->state.armies.size());
  }
}
BENCHMARK(BM_OnlineCleanSlateAndLevel)->Unit(benchmark::kMicrosecond)->Iterations(30);

// ---- the round server's clock step ------------------------------------------------------------
//
// A round server back after a long stop catches up at most 120 days in one
// 500 ms clock step: each day the tick and the server's own daily work, then
// one broadcast. The round is started by an untimed first step; then each
// iteration is one step of 120 days, the same days on every run.

void BM_ServerStep120Days(benchmark::State& st) {
  using namespace std::chrono_literals;
  BenchServer b;
  b.server->advanceClock();
  b.server->waitForSaves();
  std::vector<double> steps;
  for (auto _ : st) {
    st.PauseTiming();
    b.clock.advance(120min);
    st.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    b.server->advanceClock();
    steps.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    st.PauseTiming();
    b.server->waitForSaves();
    st.ResumeTiming();
  }
  st.counters["median_ms"] = percentileOf(steps, 0.5);
  st.counters["day"] = static_cast<double>(b.server->round().state().day);
}
BENCHMARK(BM_ServerStep120Days)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
