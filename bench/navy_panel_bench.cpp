// The war room's navy tab on world2026 of the real atlas, the USA with its
// carrier fleets: the tab's view model is computed on every change of the game
// while the tab is open, so it should stay under 2 ms. The straits list is
// drawn on every change while its sheet is open.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/navy_air/navy_panel.h"
#include "features/navy_air/strait_rules_sheet.h"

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

void BM_NavyView(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    NavyView view = navyView(c);
    benchmark::DoNotOptimize(view.cards.data());
  }
  st.counters["fleets"] = static_cast<double>(navyView(c).cards.size());
}
BENCHMARK(BM_NavyView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StraitsView(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    std::vector<StraitCardView> cards = straitsView(c);
    benchmark::DoNotOptimize(cards.data());
  }
}
BENCHMARK(BM_StraitsView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
