// The strike console for India on world2026 of the real atlas, at war with
// Pakistan and aimed at its capital with a stock of every strike weapon. The
// console rebuilds on every change of the game while it is shown (each game
// day, 280 ms apart at the top speed), so its view model should stay under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/navy_air/strike_target_sheet.h"
#include "features/navy_air/strikes_panel.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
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

std::unique_ptr<Sim> indiaAtWar() {
  auto catalog = std::make_shared<const EventCatalog>();
  ScenarioBuilder builder(realAtlas(), catalog);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "IND", "world2026", 7);
  const int pakistan = sim->atlas().indexById.at("PAK");
  sim->commands().apply(sim->state.player, GameCommand::declare(pakistan, WarGoalType::annexProvinces));
  for (UnitType type : kStrikeTypes)
    sim->state.countries[static_cast<std::size_t>(sim->state.player)].depot.insertOrAssign(type, 200);
  sim->index.rebuild();
  return sim;
}

ClientWorld& world() {
  static ClientWorld w(indiaAtWar(), std::make_shared<const EventCatalog>());
  return w;
}

void BM_StrikesView(benchmark::State& st) {
  GameController& c = *world().controller;
  const int pakistan = c.state().atlasRef().indexById.at("PAK");
  StrikesState state;
  const std::vector<StrikeAim> places = strikeAimsOf(c, pakistan);
  if (places.empty()) return st.SkipWithError("Pakistan has no place");
  state.place = places.front();
  state.salvo.insertOrAssign(UnitType::cruiseMissile, 20);
  for (auto _ : st) {
    StrikesState s = state;
    settleStrikesState(c, s);
    StrikesView view = strikesView(c, s);
    benchmark::DoNotOptimize(view.salvo.data());
  }
  st.counters["rows"] = static_cast<double>(strikesView(c, state).salvo.size());
}
BENCHMARK(BM_StrikesView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
