// The deployment planner for a US army on world2026 of the real atlas: the
// country step (every living country, grouped and sorted by distance) and the
// way step to Germany (three plans with their supplies). The planner redraws on
// every change of the game, a game day every 280 ms at the top speed, so each
// should stay under 3 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "features/war/deploy_sheet.h"
#include "features/war/deploy_sheet_view.h"
#include "game/game_controller.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

ClientWorld& world() {
  static ClientWorld w(realWorld2026(30), std::make_shared<const EventCatalog>());
  return w;
}

const Army& usArmy(GameController& c) {
  for (const Army& a : c.state().armies)
    if (a.owner == c.state().player && a.seaTarget < 0) return a;
  return c.state().armies.front();
}

void BM_DeployCountries(benchmark::State& st) {
  GameController& c = *world().controller;
  const Army& army = usArmy(c);
  std::size_t rows = 0;
  for (auto _ : st) {
    std::vector<DeployCountryRow> view = deployCountryRows(c, army, QString());
    benchmark::DoNotOptimize(view.data());
    rows = view.size();
  }
  st.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DeployCountries)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DeployWaysToGermany(benchmark::State& st) {
  GameController& c = *world().controller;
  const Army& army = usArmy(c);
  const WorldAtlas& atlas = c.state().atlasRef();
  const int berlin =
      atlas.countries[static_cast<std::size_t>(*atlas.indexOf(std::string_view("DEU")))].capitalProvince;
  std::size_t cards = 0;
  for (auto _ : st) {
    DeployWays ways = deployWays(c, army, berlin);
    benchmark::DoNotOptimize(ways.cards.data());
    cards = ways.cards.size();
  }
  st.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_DeployWaysToGermany)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
