// The good sheet and the game market for Egypt on world2026 of the real atlas:
// the views of the sheet and its futures box, the market's goods rows, and a
// rebuild of each with its widgets.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "features/economy/good_sheet.h"
#include "features/economy/market_sheet.h"
#include "game/game_controller.h"

#include "engine/commands/commands.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/economy/futures_system.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

std::unique_ptr<Sim> egypt(const std::shared_ptr<const EventCatalog>& catalog) {
  ScenarioBuilder builder(realAtlas(), catalog);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "EGY", "world2026", 7);
  // Two running sales of oil, so the box draws its contract cards.
  const int me = sim->state.player;
  const double limit = sim->futures().limit(me, Good::oil, true);
  for (int i = 0; i < 2; ++i) sim->futures().open(me, Good::oil, 72, true, 0.25 * limit);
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

void BM_GoodSheetView(benchmark::State& st) {
  GameController& c = *world().controller;
  std::size_t producers = 0;
  for (auto _ : st) {
    GoodSheetView view = goodSheetView(c, Good::oil, {});
    FuturesBoxView box = futuresBoxView(c, Good::oil, {});
    benchmark::DoNotOptimize(box.contracts.data());
    producers = view.producers.size();
  }
  st.counters["producers"] = static_cast<double>(producers);
}
BENCHMARK(BM_GoodSheetView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MarketRows(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    std::vector<MarketGoodRow> rows = marketGoodRows(c);
    MarketArmsView arms = marketArmsView(c);
    benchmark::DoNotOptimize(rows.data());
    benchmark::DoNotOptimize(arms.rows.data());
  }
}
BENCHMARK(BM_MarketRows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// One rebuild of the open oil sheet, widgets and all.
void BM_GoodSheetRebuild(benchmark::State& st) {
  GameController& c = *world().controller;
  GoodSheet sheet(c, Good::oil);
  sheet.resize(480, 860);
  for (auto _ : st) {
    sheet.update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_GoodSheetRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// Both market tabs built afresh, as every change of the game does.
void BM_MarketRebuild(benchmark::State& st) {
  GameController& c = *world().controller;
  MarketSheet market(c);
  market.resize(480, 860);
  for (auto _ : st) {
    delete market.goodsTab(&market);
    delete market.armsTab(&market);
  }
}
BENCHMARK(BM_MarketRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The rebuilds make widgets, which need a widget application rather than the core one of the other benches.
int main(int argc, char** argv) {
  return dravik::runQtBenchmarks<QApplication>(argc, argv, [] { world().controller.reset(); });
}
