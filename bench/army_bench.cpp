// Army-wide orders on the real atlas: guarding every border of a large
// country, and the three deployment plans (a land plan may run many path
// searches) for one army sent across a continent or an ocean.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string_view>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "rules/events.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

// world2026 warmed up for 30 days, built once and shared by every case.
const GameState& realWorldState() {
  static const GameState state = realWorld2026(30)->state;
  return state;
}

int countryOf(const Sim& sim, std::string_view id) {
  return sim.atlas().indexOf(id).value();
}

// The order changes the world, so each run starts from a fresh copy of it.
void BM_GuardBorders(benchmark::State& st, std::string_view country) {
  std::optional<Sim> sim;
  for (auto _ : st) {
    st.PauseTiming();
    sim.reset();
    sim.emplace(realWorldState(), nullptr);
    const int c = countryOf(*sim, country);
    st.ResumeTiming();
    benchmark::DoNotOptimize(sim->command().guardBorders(c));
  }
}
BENCHMARK_CAPTURE(BM_GuardBorders, RUS, "RUS")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuardBorders, CHN, "CHN")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuardBorders, DEU, "DEU")->Unit(benchmark::kMillisecond);

// The first army of `from` sent to the capital of `to`.
void BM_DeployPlans(benchmark::State& st, std::string_view from, std::string_view to) {
  Sim sim(realWorldState(), nullptr);
  const int owner = countryOf(sim, from);
  const int target = sim.atlas().countries[static_cast<std::size_t>(countryOf(sim, to))].capitalProvince;
  const Army* army = nullptr;
  for (const Army& a : sim.state.armies) {
    if (a.owner == owner && !a.moving()) {
      army = &a;
      break;
    }
  }
  if (!army) {
    st.SkipWithError("no army at rest");
    return;
  }
  for (auto _ : st) benchmark::DoNotOptimize(sim.deploy().plans(*army, target));
}
BENCHMARK_CAPTURE(BM_DeployPlans, RUS_to_PRT, "RUS", "PRT")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeployPlans, CHN_to_FRA, "CHN", "FRA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeployPlans, USA_to_DEU, "USA", "DEU")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeployPlans, DEU_to_POL, "DEU", "POL")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
