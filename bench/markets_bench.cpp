// The markets between countries for Egypt on world2026 of the real atlas after
// 60 days, when the computer countries have put goods and weapons on offer
// and land on sale: the browse lists of both bazaars with every offer tile's
// refusal check, and the land market's tiles with their blockers.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/economy/bazaar_sheet.h"
#include "features/economy/land_sheet.h"
#include "game/game_controller.h"

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/money.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

std::unique_ptr<Sim> egypt(const std::shared_ptr<const EventCatalog>& catalog) {
  ScenarioBuilder builder(realAtlas(), catalog);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "EGY", "world2026", 7);
  for (int day = 0; day < 60; ++day) sim->tick();
  return sim;
}

struct World : ClientWorld {
  explicit World(std::shared_ptr<const EventCatalog> catalog = std::make_shared<const EventCatalog>())
      : ClientWorld(egypt(catalog), catalog) {}
};

World& world() {
  static World w;
  return w;
}

void BM_Browse(benchmark::State& st) {
  GameController& c = *world().controller;
  const bool arms = st.range(0) != 0;
  std::size_t offers = 0;
  for (auto _ : st) {
    BrowseView view = bazaarBrowseView(c, arms, BazaarSheetKind::all);
    benchmark::DoNotOptimize(view.offers.data());
    offers = view.offers.size();
  }
  st.counters["offers"] = static_cast<double>(offers);
}
BENCHMARK(BM_Browse)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_LandMarket(benchmark::State& st) {
  GameController& c = *world().controller;
  std::size_t sales = 0;
  for (auto _ : st) {
    const LandMarketView view = landMarketView(c);
    for (const LandSale* sale : view.sales) {
      LandSaleTileView tile = landSaleTile(c, *sale);
      benchmark::DoNotOptimize(tile.detail.data());
    }
    sales = view.sales.size();
  }
  st.counters["sales"] = static_cast<double>(sales);
}
BENCHMARK(BM_LandMarket)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
