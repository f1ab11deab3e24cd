// The war room on world2026 of the real atlas, the USA at war with Mexico:
// the tab bar's counters and the land command's view model, both computed
// on every change of the game while the war room is open (eight times a
// game day at the top speed), so each should stay well under 3 ms.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "features/game/game_controller.h"
#include "features/panels/war_army_rows.h"
#include "features/panels/war_land_tab.h"
#include "features/panels/war_sheet.h"
#include "game/services/profile_service.h"

// The engine has a field named "slots"; Qt's keyword macro must not rewrite it.
#undef slots
#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "engine/commands.h"
#include "engine/game_command.h"
#include "engine/sim.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

std::string readAsset(const char* relative) {
  std::ifstream in(std::string(DRAVIK_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct World {
  QTemporaryDir dir;
  std::unique_ptr<ProfileService> profile;
  std::unique_ptr<GameController> controller;

  World() {
    auto catalog = std::make_shared<const EventCatalog>();
    auto sim = realWorld2026(1, catalog);
    auto assets = std::make_shared<GameAssets>();
    assets->atlas = sim->state.atlas;
    assets->geometry = std::make_shared<const WorldGeometry>(WorldGeometry::decode(
        std::string_view(readAsset("geo/world.bin")), assets->atlas->width, assets->atlas->height));
    assets->catalog = catalog;
    const int mexico = assets->atlas->indexById.at("MEX");
    sim->commands().apply(sim->state.player, GameCommand::declare(mexico, WarGoalType::annexProvinces));
    sim->index.rebuild();
    profile = std::make_unique<ProfileService>(
        std::make_unique<QSettings>(dir.path() + "/profile.ini", QSettings::IniFormat));
    controller = std::make_unique<GameController>(assets, *profile, std::move(sim), SaveService(dir.path() + "/saves"));
  }
};

World& world() {
  static World w;
  return w;
}

void BM_WarRoomCounters(benchmark::State& st) {
  World& w = world();
  for (auto _ : st) {
    WarRoomCounters counters = warRoomCounters(w.controller->state());
    benchmark::DoNotOptimize(counters);
    auto tabs = warTabs(counters);
    benchmark::DoNotOptimize(tabs.data());
  }
}
BENCHMARK(BM_WarRoomCounters)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The land tab's view model with every army row and border row it shows.
void BM_LandTabView(benchmark::State& st) {
  World& w = world();
  GameController& c = *w.controller;
  for (auto _ : st) {
    LandTabView view = landTabView(c);
    const std::vector<const Army*> field = fieldArmies(c);
    SupplyBoxView supply = supplyBoxView(c, field);
    benchmark::DoNotOptimize(supply);
    for (const Army* a : field) {
      ArmyRowView row = armyRowView(c, *a, view.capital);
      benchmark::DoNotOptimize(row.chips.data());
    }
    for (const auto& [province, threat] : view.borders) {
      BorderRowView border = borderRowView(c, province, threat);
      benchmark::DoNotOptimize(border.line.data());
    }
  }
  st.counters["armies"] = static_cast<double>(fieldArmies(c).size());
}
BENCHMARK(BM_LandTabView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The attack order's picker for the strongest army.
void BM_TargetPicker(benchmark::State& st) {
  World& w = world();
  GameController& c = *w.controller;
  const Army* army = fieldArmies(c).front();
  for (auto _ : st) {
    TargetPickerView view = targetPickerView(c, *army);
    benchmark::DoNotOptimize(view.rows.data());
  }
}
BENCHMARK(BM_TargetPicker)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
