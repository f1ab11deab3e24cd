// The war room's air force tab on world2026 of the real atlas, the USA with
// its wings and carrier fleets: the tab's view model is computed on every
// change of the game while the tab is open (eight times a game day at the
// top speed), so it should stay under 1 ms. The intelligence sheet is drawn
// once when it opens.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/diplomacy/intel_sheet.h"
#include "features/navy_air/air_command.h"

#include "engine/core/sim.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

struct World : ClientWorld {
  explicit World(std::shared_ptr<const EventCatalog> catalog = std::make_shared<const EventCatalog>())
      : ClientWorld(realWorld2026(1, catalog), catalog) {}
};

World& world() {
  static World w;
  return w;
}

void BM_AirCommandView(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    AirCommandView view = airCommandView(c);
    benchmark::DoNotOptimize(view.cards.data());
  }
  const AirCommandView view = airCommandView(c);
  st.counters["wings"] = view.wings;
  st.counters["carriers"] = static_cast<double>(view.carriers.size());
}
BENCHMARK(BM_AirCommandView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The ferry sheet's destinations from the first wing's airfield, for one aircraft.
void BM_AirDestinations(benchmark::State& st) {
  GameController& c = *world().controller;
  int from = -1;
  for (const AirWing& w : c.state().airWings)
    if (w.owner == c.state().player) {
      from = w.base;
      break;
    }
  for (auto _ : st) {
    std::vector<AirDestinationRow> rows = airDestinationRows(c, from, 1);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_AirDestinations)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IntelView(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    IntelView view = intelView(c);
    benchmark::DoNotOptimize(view.watched.data());
  }
}
BENCHMARK(BM_IntelView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
