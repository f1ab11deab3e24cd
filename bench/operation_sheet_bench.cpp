// The operations panels on world2026 of the real atlas, India at war with
// Pakistan with three operations of its own running and one of Pakistan's
// against it. The operations sheet redraws on every game day, so its view
// model with every card's should stay well under a millisecond; the planner
// asks the engine for a fresh estimate on every change of the plan, so its
// view model with the estimate for a shock-and-awe plan should stay under
// five.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "features/war/operation_sheet.h"
#include "features/war/operation_sheet_planner.h"
#include "game/game_controller.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

std::unique_ptr<Sim> indiaAtWar(const std::shared_ptr<const EventCatalog>& catalog) {
  ScenarioBuilder builder(realAtlas(), catalog);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "IND", "world2026", 7);
  return sim;
}

struct World : ClientWorld {
  op_planner::PlannerState plan;

  explicit World(std::shared_ptr<const EventCatalog> catalog = std::make_shared<const EventCatalog>())
      : ClientWorld(indiaAtWar(catalog), catalog) {
    GameState& state = controller->stateForTests();
    const WorldAtlas& atlas = state.atlasRef();
    const int india = state.player;
    const int pakistan = atlas.indexById.at("PAK");
    controller->simForTests().commands().apply(india,
                                               GameCommand::declare(pakistan, WarGoalType::annexProvinces));
    std::vector<int> targets;
    for (const ProvinceDef& p : atlas.provinces)
      if (state.provinces[static_cast<std::size_t>(p.index)].controller() == pakistan)
        targets.push_back(p.index);
    // Three of ours on the first Pakistani provinces, each with the planner's proposal.
    for (std::size_t i = 0; i < 3 && i < targets.size(); ++i) {
      op_planner::PlannerState p;
      p.chosenTarget = StrikeAim{.province = targets[i], .name = QStringLiteral("هدف")};
      op_planner::Planner::suggest(*controller, p);
      controller->simForTests().commands().apply(
          india, GameCommand::launchOp(targets[i], p.chosenDoctrine, p.pickedArmies, p.pickedFleets,
                                       p.pickedMissiles, p.pickedWings));
    }
    for (int day = 0; day < 3; ++day) controller->simForTests().tick();
    // One of theirs against us, known well enough to be listed.
    const int border = atlas.countries[static_cast<std::size_t>(india)].capitalProvince;
    state.militaryOps.emplace_back(state.newId(), pakistan, india, border, Doctrine::shockAndAwe,
                                   "عملية العاصفة", static_cast<int>(state.day), std::vector<std::int64_t>{},
                                   std::vector<std::int64_t>{}, std::vector<std::int64_t>{}, UnitMap{});
    state.setKnows(india, pakistan, 80);
    plan.chosenTarget =
        StrikeAim{.province = targets.empty() ? 0 : targets.back(), .name = QStringLiteral("هدف")};
    op_planner::Planner::suggest(*controller, plan);
  }
};

World& world() {
  static World w;
  return w;
}

void BM_OperationsSheetView(benchmark::State& st) {
  World& w = world();
  std::size_t cards = 0;
  for (auto _ : st) {
    const OperationsSheetView view = operationsSheetView(*w.controller);
    cards = 0;
    for (const MilitaryOperation* op : view.hostile) {
      OperationCardView card = operationCardView(*w.controller, *op, true, false, false);
      benchmark::DoNotOptimize(card.log.data());
      ++cards;
    }
    for (const MilitaryOperation* op : view.own) {
      OperationCardView card =
          operationCardView(*w.controller, *op, false, op->status == OpStatus::active, false);
      benchmark::DoNotOptimize(card.log.data());
      ++cards;
    }
  }
  st.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_OperationsSheetView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlannerViewShockAndAwe(benchmark::State& st) {
  World& w = world();
  for (auto _ : st) {
    OpPlannerView view = opPlannerView(*w.controller, w.plan);
    benchmark::DoNotOptimize(view.armies.data());
  }
  const OpPlannerView view = opPlannerView(*w.controller, w.plan);
  st.counters["armies"] = static_cast<double>(view.armies.size());
  st.counters["wings"] = static_cast<double>(view.wings.size());
}
BENCHMARK(BM_PlannerViewShockAndAwe)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
