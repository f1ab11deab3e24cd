// The broadcast workers between jobs: a flush's steps leave gaps with nothing
// to do, and a worker that stays awake through them costs a core's share each.
// Reports the process's CPU time per round of one job per worker and a 2 ms gap.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "net/worker_pool.h"

namespace {

double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

void BM_WorkerPoolIdleGaps(benchmark::State& state) {
  constexpr std::size_t kWorkers = 4;
  constexpr int kRounds = 100;
  dravik::WorkerPool pool(kWorkers);
  double spent = 0;
  for (auto _ : state) {
    const double before = cpuMs();
    for (int i = 0; i < kRounds; ++i) {
      std::atomic<std::size_t> left{kWorkers};
      std::promise<void> ran;
      pool.run(
          [&] {
            if (--left == 0) ran.set_value();
          },
          kWorkers);
      ran.get_future().wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    spent += cpuMs() - before;
  }
  state.counters["cpu_ms_per_round"] = spent / (static_cast<double>(state.iterations()) * kRounds);
}

}  // namespace

BENCHMARK(BM_WorkerPoolIdleGaps)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
