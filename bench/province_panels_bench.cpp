// The province sheet and the electricity sheet for the USA on world2026 of the
// real atlas, a month in. Both rebuild on every change of the game while they
// are open (each game day, 280 ms apart at the top speed), so each rebuild
// should stay within 2 ms: the province is the most populous free one, its
// menu on the category with the most buildings; the models alone, then the
// whole body with its widgets, against the redraw of every widget it replaced.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <map>
#include <memory>

#include "features/country/province_sheet.h"
#include "features/economy/power_sheet.h"

#include "engine/core/sim.h"
#include "engine/economy/power_report.h"
#include "rules/buildings.h"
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

/// The era's category with the most buildings on offer.
BuildingCategory largestCategory() {
  std::map<BuildingCategory, int> counts;
  for (const auto& [type, def] : buildingDefs())
    if (eraBuilds(type)) ++counts[def.category];
  BuildingCategory best = BuildingCategory::energy;
  for (const auto& [category, n] : counts)
    if (n > counts[best]) best = category;
  return best;
}

int province() {
  return powerBuildProvince(*world().controller).value_or(0);
}

void BM_ProvinceSheetModels(benchmark::State& st) {
  GameController& c = *world().controller;
  const int p = province();
  const BuildingCategory category = largestCategory();
  std::size_t options = 0;
  for (auto _ : st) {
    ProvinceSheetState sheet(c, p);
    ProvinceInfoView info = sheet.info();
    benchmark::DoNotOptimize(info.tiles.data());
    BuildMenuView menu = BuildMenuState(c, p, category).view();
    benchmark::DoNotOptimize(menu.options.data());
    options = menu.options.size();
  }
  st.counters["options"] = static_cast<double>(options);
}
BENCHMARK(BM_ProvinceSheetModels)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// What a change of the game once cost the sheet on the build tab: both tabs drawn afresh,
/// every card of the menu with them.
void BM_ProvinceSheetWholeRedraw(benchmark::State& st) {
  GameController& c = *world().controller;
  ProvinceSheet sheet(c, province(), true, largestCategory());
  sheet.resize(480, 860);
  for (auto _ : st) {
    auto* info = new Info(c, sheet.state().info(), &sheet, province());
    auto* menu = new BuildMenu(c, province(), largestCategory());
    menu->rebuild();
    benchmark::DoNotOptimize(menu);
    delete info;
    delete menu;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_ProvinceSheetWholeRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The open sheet on the build tab after each game day: the engine's day is not timed.
void BM_ProvinceSheetDayRebuild(benchmark::State& st) {
  GameController& c = *world().controller;
  ProvinceSheet sheet(c, province(), true, largestCategory());
  sheet.resize(480, 860);
  for (auto _ : st) {
    st.PauseTiming();
    c.simForTests().tick();
    c.simForTests().index.rebuild();
    st.ResumeTiming();
    sheet.update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_ProvinceSheetDayRebuild)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// A change within the day (a selection, the speed): nothing the sheet shows has moved.
void BM_ProvinceSheetRebuild(benchmark::State& st) {
  GameController& c = *world().controller;
  ProvinceSheet sheet(c, province(), true, largestCategory());
  sheet.resize(480, 860);
  for (auto _ : st) {
    sheet.update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_ProvinceSheetRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PowerSheetModel(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    const PowerReport report = PowerReport::of(c.sim(), c.state().player);
    PowerSheetView view = powerSheetView(report, c.state());
    benchmark::DoNotOptimize(view.uses.data());
  }
}
BENCHMARK(BM_PowerSheetModel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// What every change once cost: the whole page drawn afresh.
void BM_PowerSheetWholeRedraw(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    PowerSheet sheet(c);
    sheet.resize(480, 860);
    benchmark::DoNotOptimize(&sheet);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_PowerSheetWholeRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// The open sheet after each game day: the engine's day is not timed.
void BM_PowerSheetDayRebuild(benchmark::State& st) {
  GameController& c = *world().controller;
  PowerSheet sheet(c);
  sheet.resize(480, 860);
  for (auto _ : st) {
    st.PauseTiming();
    c.simForTests().tick();
    c.simForTests().index.rebuild();
    st.ResumeTiming();
    sheet.update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_PowerSheetDayRebuild)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// A change within the day.
void BM_PowerSheetRebuild(benchmark::State& st) {
  GameController& c = *world().controller;
  PowerSheet sheet(c);
  sheet.resize(480, 860);
  for (auto _ : st) {
    sheet.update();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_PowerSheetRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The rebuilds make widgets, which need a widget application rather than the core one of the other benches.
int main(int argc, char** argv) {
  return dravik::runQtBenchmarks<QApplication>(argc, argv, [] { world().controller.reset(); });
}
