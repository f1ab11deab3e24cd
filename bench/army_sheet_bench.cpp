// The army sheet for a US army on world2026 of the real atlas, a month in,
// in an online round. The sheet is drawn again on every notification (each
// game day, 280 ms apart at the top speed), so its view model with the
// provisions and ally-guard boxes should stay under 1 ms: once for an army at
// home, once for one abroad with a convoy to price; then the whole sheet with
// its widgets.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "features/war/ally_guard_box.h"
#include "features/war/army_sheet.h"
#include "features/war/supply_box.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

/// The world with two US armies picked: the first stays home, the second stands across the Mexican border.
struct ArmyWorld {
  ClientWorld world{realWorld2026(30), std::make_shared<const EventCatalog>()};
  std::int64_t home = -1;
  std::int64_t abroad = -1;

  ArmyWorld() {
    GameState& s = world.controller->stateForTests();
    s.settings.online = true;
    const WorldAtlas& atlas = s.atlasRef();
    const int mexico = atlas.indexById.at("MEX");
    int border = -1;
    for (const ProvinceDef& p : atlas.provinces) {
      if (border >= 0) break;
      if (s.provinces[static_cast<std::size_t>(p.index)].controller() != mexico) continue;
      for (int q : p.neighbors)
        if (s.provinces[static_cast<std::size_t>(q)].controller() == s.player) border = p.index;
    }
    for (Army& a : s.armies) {
      if (a.owner != s.player || a.seaTarget >= 0) continue;
      if (home < 0) {
        home = a.id;
      } else if (abroad < 0 && border >= 0) {
        abroad = a.id;
        a.province = border;
        a.path.clear();
        a.provisions = 10;
      }
    }
    world.controller->simForTests().index.rebuildArmies();
    world.controller->refresh();
  }
};

ArmyWorld& armies() {
  static ArmyWorld w;
  return w;
}

void sheetModels(benchmark::State& st, std::int64_t id) {
  GameController& c = *armies().world.controller;
  const Army* army = c.sim().index.armyById(id);
  if (!army) {
    st.SkipWithError("no army");
    return;
  }
  for (auto _ : st) {
    ArmySheetView sheet = armySheetView(c, id);
    ProvisionsView provisions = provisionsView(c, *army);
    AllyGuardView guard = allyGuardView(c, *army);
    benchmark::DoNotOptimize(sheet.buttons.data());
    benchmark::DoNotOptimize(provisions.convoyLine.data());
    benchmark::DoNotOptimize(guard.allies.data());
  }
}

void BM_ArmySheetModelsHome(benchmark::State& st) {
  sheetModels(st, armies().home);
}
BENCHMARK(BM_ArmySheetModelsHome)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ArmySheetModelsAbroad(benchmark::State& st) {
  sheetModels(st, armies().abroad);
}
BENCHMARK(BM_ArmySheetModelsAbroad)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// One rebuild of the sheet of the army abroad, widgets and all.
void BM_ArmySheetRebuild(benchmark::State& st) {
  GameController& c = *armies().world.controller;
  ArmySheet sheet(c, armies().abroad);
  sheet.resize(480, 860);
  for (auto _ : st) {
    sheet.rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_ArmySheetRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The rebuild makes widgets, which need a widget application rather than the core one of the other benches.
int main(int argc, char** argv) {
  return dravik::runQtBenchmarks<QApplication>(argc, argv, [] { armies().world.controller.reset(); });
}
