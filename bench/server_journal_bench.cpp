// What the round's journal costs a game command, on world2026 of the real
// atlas with the network running: one strand turn that takes a batch of
// commands, run as before (applied, answered at once) and as now (applied,
// appended, answered after the batch's one fdatasync). Batch 1 is the latency
// one command adds; the larger batches are commands per second under group commit.
#include <benchmark/benchmark.h>

#include <future>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "support/bench_server.h"

namespace {

using namespace dravik;

// A command the engine takes again and again: a budget share of the first country.
json::object _budget(int i) {
  return GameCommand::budget(BudgetLine::health, 0.05 + 0.01 * (i % 10)).toJson();
}

void _turns(benchmark::State& st, bool journal) {
  BenchServer b(BenchServer::Network::loopback);
  const int batch = static_cast<int>(st.range(0));
  std::int64_t taken = 0;
  for (auto _ : st) {
    std::promise<void> answered;
    b.server->post([&] {
      for (int i = 0; i < batch; ++i) {
        const json::object cmd = _budget(i);
        const CommandResult r = b.server->round().sim->commands().apply(0, GameCommand::fromJson(cmd));
        if (!r.ok) continue;
        ++taken;
        if (journal) b.server->keeper().journalCommand(0, cmd);
      }
      if (!journal) return answered.set_value();
      b.server->keeper().whenKept([&](bool) { answered.set_value(); });
    });
    answered.get_future().wait();
  }
  st.counters["commands/s"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate);
}

void BM_CommandTurnBefore(benchmark::State& st) {
  _turns(st, false);
}
void BM_CommandTurnJournaled(benchmark::State& st) {
  _turns(st, true);
}
BENCHMARK(BM_CommandTurnBefore)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CommandTurnJournaled)->Arg(1)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
