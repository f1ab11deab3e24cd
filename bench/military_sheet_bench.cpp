// The armed forces sheet for the USA on world2026 of the real atlas, a month
// in. The tab on screen is rebuilt on every change of the game (each game day,
// 280 ms apart at the top speed), so the production and forces models should
// stay under 2 ms; then the whole tab with its widgets, the production tab on
// the armour branch with its order cards. The formations tab, built whole with
// a card for every wing and fleet, should stay under 3 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "features/war/forces_tabs.h"
#include "features/war/formations_tab.h"
#include "features/war/military_sheet.h"

#include "engine/core/sim.h"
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

void BM_ProductionView(benchmark::State& st) {
  GameController& c = *world().controller;
  std::size_t cards = 0;
  for (auto _ : st) {
    ProductionView view = productionView(c, ArmyBranch::armor);
    benchmark::DoNotOptimize(view.cards.data());
    cards = view.cards.size();
  }
  st.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_ProductionView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ForcesView(benchmark::State& st) {
  GameController& c = *world().controller;
  std::size_t groups = 0;
  for (auto _ : st) {
    ForcesView view = forcesView(c);
    benchmark::DoNotOptimize(view.groups.data());
    groups = view.groups.size();
  }
  st.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(BM_ForcesView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// One rebuild of the production tab on the armour branch, widgets and all.
void BM_ProductionRebuild(benchmark::State& st) {
  GameController& c = *world().controller;
  MilitarySheetProduction tab(c);
  tab.resize(480, 860);
  tab.choose(ArmyBranch::armor);
  for (auto _ : st) {
    tab.rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_ProductionRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ForcesBuild(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    auto tab = std::make_unique<ForcesTabs>(c);
    tab->resize(480, 860);
    benchmark::DoNotOptimize(tab.get());
    tab.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_ForcesBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FormationsView(benchmark::State& st) {
  GameController& c = *world().controller;
  std::size_t cards = 0;
  for (auto _ : st) {
    FormationsView view = formationsView(c);
    benchmark::DoNotOptimize(view.armies.data());
    cards = view.armies.size() + view.wings.size() + view.fleets.size();
  }
  st.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_FormationsView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The formations tab with every army, wing and fleet card, widgets and all.
void BM_FormationsBuild(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    auto tab = std::make_unique<Formations>(c);
    tab->resize(480, 860);
    benchmark::DoNotOptimize(tab.get());
    tab.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_FormationsBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The rebuilds make widgets, which need a widget application rather than the core one of the other benches.
int main(int argc, char** argv) {
  return dravik::runQtBenchmarks<QApplication>(argc, argv, [] { world().controller.reset(); });
}
