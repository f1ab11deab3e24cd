// The war room on world2026 of the real atlas, the USA at war with Mexico:
// the tab bar's counters and the view models of the land command, the live
// operations and the air defence, each computed on every change of the game
// while its tab is open (eight times a game day at the top speed), so each
// should stay well under 3 ms. The wars tab is measured as a model with its
// joint targets and as the whole tab with its widgets.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <QSettings>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "features/war/war_air_defense_tab.h"
#include "features/war/war_army_rows.h"
#include "features/war/war_land_tab.h"
#include "features/war/war_live_tab.h"
#include "features/war/war_sheet.h"
#include "features/war/war_wars_tab.h"
#include "game/game_controller.h"
#include "game/services/profile_service.h"

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

/// The USA of world2026 at war with Mexico.
std::unique_ptr<Sim> usaAtWarWithMexico(const std::shared_ptr<const EventCatalog>& catalog) {
  auto sim = realWorld2026(1, catalog);
  const int mexico = sim->state.atlas->indexById.at("MEX");
  sim->commands().apply(sim->state.player, GameCommand::declare(mexico, WarGoalType::annexProvinces));
  sim->index.rebuild();
  return sim;
}

struct World : ClientWorld {
  explicit World(std::shared_ptr<const EventCatalog> catalog = std::make_shared<const EventCatalog>())
      : ClientWorld(usaAtWarWithMexico(catalog), catalog) {}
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

/// The live operations with their rows: armies sent off by the border guard, our strikes and battles.
void BM_LiveTabView(benchmark::State& st) {
  World& w = world();
  GameController& c = *w.controller;
  static const bool moving = [&c] {
    c.simForTests().commands().apply(c.state().player, GameCommand{.t = "guardBorders", .a = {}});
    c.simForTests().index.rebuild();
    return true;
  }();
  benchmark::DoNotOptimize(moving);
  for (auto _ : st) {
    LiveTabView view = liveTabView(c);
    benchmark::DoNotOptimize(view.armies.data());
  }
  st.counters["armies"] = static_cast<double>(liveTabView(c).armies.size());
}
BENCHMARK(BM_LiveTabView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The air defence tab: the sites, the city scores and the arming label.
void BM_AirDefenseView(benchmark::State& st) {
  World& w = world();
  GameController& c = *w.controller;
  for (auto _ : st) {
    AirDefenseView view = airDefenseView(c);
    benchmark::DoNotOptimize(view.cities.data());
  }
  st.counters["sites"] = static_cast<double>(airDefenseView(c).sites.size());
}
BENCHMARK(BM_AirDefenseView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The wars tab's model: the lists, each card of ours and its joint targets with their rows.
void BM_WarsTabView(benchmark::State& st) {
  World& w = world();
  GameController& c = *w.controller;
  std::size_t targets = 0;
  for (auto _ : st) {
    WarsTabView view = warsTabView(c.state());
    for (std::int64_t id : view.ours)
      for (const War& war : c.state().wars) {
        if (war.id != id) continue;
        WarCardView card = warCardView(c, war);
        benchmark::DoNotOptimize(card.stats.data());
        const std::vector<JointTargetRow> rows = jointTargetRows(c.state(), jointTargets(c, war));
        targets = rows.size();
        benchmark::DoNotOptimize(rows.data());
      }
    benchmark::DoNotOptimize(view.world.data());
  }
  st.counters["targets"] = static_cast<double>(targets);
}
BENCHMARK(BM_WarsTabView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The whole tab as the war room rebuilds it on a change: cards, rows and their widgets.
void BM_WarsTabWidget(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    auto tab = std::make_unique<WarWarsTabWars>(c);
    tab->resize(900, 700);
    benchmark::DoNotOptimize(tab.get());
    tab.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_WarsTabWidget)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// The wars tab bench builds widgets, which need a widget application.
int main(int argc, char** argv) {
  return dravik::runQtBenchmarks<QApplication>(argc, argv, [] { world().controller.reset(); });
}
