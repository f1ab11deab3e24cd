// The economy sheet for China on world2026 of the real atlas: each tab's view
// model as a notification rebuilds it (the overview reads the built GDP of
// every province, the projects tab every building the country owns), and the
// widgets of each tab drawn afresh, which is what a day costs on screen.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "features/economy/economy_sheet.h"
#include "game/game_controller.h"

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

std::unique_ptr<Sim> china(const std::shared_ptr<const EventCatalog>& catalog) {
  ScenarioBuilder builder(realAtlas(), catalog);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "CHN", "world2026", 7);
  // A few days give the ledger, the flows of goods and the prices their daily values.
  for (int i = 0; i < 3; ++i) sim->tick();
  CountryState& own = sim->state.countries[static_cast<std::size_t>(sim->state.player)];
  const int capital =
      sim->state.atlasRef().countries[static_cast<std::size_t>(sim->state.player)].capitalProvince;
  for (int i = 0; i < 8; ++i)
    own.construction.push_back({.province = capital,
                                .type = BuildingType::steelMill,
                                .level = 1 + i % 3,
                                .days = 10.0 + i,
                                .totalDays = 40});
  return sim;
}

struct World : ClientWorld {
  explicit World(std::shared_ptr<const EventCatalog> catalog = std::make_shared<const EventCatalog>())
      : ClientWorld(china(catalog), catalog) {}
};

World& world() {
  static World w;
  return w;
}

void BM_OverviewView(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    OverviewView view = economyOverview(c);
    benchmark::DoNotOptimize(view.budget.data());
  }
}
BENCHMARK(BM_OverviewView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ResourcesView(benchmark::State& st) {
  GameController& c = *world().controller;
  std::size_t goods = 0;
  for (auto _ : st) {
    ResourcesView view = economyResources(c);
    goods = view.goods.size();
    benchmark::DoNotOptimize(view.goods.data());
  }
  st.counters["goods"] = static_cast<double>(goods);
}
BENCHMARK(BM_ResourcesView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ProjectsView(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    ProjectsView view = economyProjects(c);
    benchmark::DoNotOptimize(view.top.data());
  }
}
BENCHMARK(BM_ProjectsView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ThreeTabViews(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    OverviewView overview = economyOverview(c);
    ResourcesView resources = economyResources(c);
    ProjectsView projects = economyProjects(c);
    benchmark::DoNotOptimize(overview.ledger.data());
    benchmark::DoNotOptimize(resources.goods.data());
    benchmark::DoNotOptimize(projects.projects.data());
  }
}
BENCHMARK(BM_ThreeTabViews)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// One tab drawn afresh, the page it replaces deleted as the event loop would.
template <class Tab>
void drawTab(benchmark::State& st) {
  GameController& c = *world().controller;
  Tab tab(c);
  tab.resize(480, 900);
  for (auto _ : st) {
    tab.redraw();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void BM_OverviewWidget(benchmark::State& st) {
  drawTab<EconomySheetOverview>(st);
}
BENCHMARK(BM_OverviewWidget)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ResourcesWidget(benchmark::State& st) {
  drawTab<Resources>(st);
}
BENCHMARK(BM_ResourcesWidget)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ProjectsWidget(benchmark::State& st) {
  drawTab<EconomySheetProjects>(st);
}
BENCHMARK(BM_ProjectsWidget)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // The tabs are widgets: an offscreen application, not a core one.
  return dravik::runQtBenchmarks<QApplication>(argc, argv, [] { world().controller.reset(); });
}
