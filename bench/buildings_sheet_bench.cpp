// The buildings sheet for China on world2026 of the real atlas (234 provinces):
// the build-new tab's first pass of a game day, which checks every type in
// every province, and a redraw within the day, which checks only the best
// province of each offered type; then the first tab with every building.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/economy/buildings_sheet.h"
#include "game/game_controller.h"

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

std::unique_ptr<Sim> china(const std::shared_ptr<const EventCatalog>& catalog) {
  ScenarioBuilder builder(realAtlas(), catalog);
  return builder.build(Difficulty::normal, "CHN", "world2026", 7);
}

struct World : ClientWorld {
  explicit World(std::shared_ptr<const EventCatalog> catalog = std::make_shared<const EventCatalog>())
      : ClientWorld(china(catalog), catalog) {}
};

World& world() {
  static World w;
  return w;
}

/// A fresh sheet state each time: the day's cache is empty, so every type meets every province.
void BM_NewTabFirstPass(benchmark::State& st) {
  GameController& c = *world().controller;
  std::size_t provinces = 0;
  for (auto _ : st) {
    BuildingsState state(c, std::nullopt);
    NewTabView view = state.newTab();
    benchmark::DoNotOptimize(view.sections.data());
    provinces = state.ours().size();
  }
  st.counters["provinces"] = static_cast<double>(provinces);
}
BENCHMARK(BM_NewTabFirstPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The same state drawn again within the day.
void BM_NewTabRedraw(benchmark::State& st) {
  GameController& c = *world().controller;
  BuildingsState state(c, std::nullopt);
  state.newTab();
  for (auto _ : st) {
    NewTabView view = state.newTab();
    benchmark::DoNotOptimize(view.sections.data());
  }
}
BENCHMARK(BM_NewTabRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The first and second tabs, redrawn on every change while the sheet is open.
void BM_OursAndCities(benchmark::State& st) {
  GameController& c = *world().controller;
  BuildingsState state(c, std::nullopt);
  for (auto _ : st) {
    OursTabView ours = state.oursTab();
    benchmark::DoNotOptimize(ours.sections.data());
    CitiesTabView cities = state.citiesTab();
    benchmark::DoNotOptimize(cities.cards.data());
  }
}
BENCHMARK(BM_OursAndCities)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
