// The finance sheet's bank tab for China on world2026 of the real atlas: every
// owned province is weighed as a pledge (its sale blocker and land value), and
// a loan card is drawn for each of a dozen running loans.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/economy/finance_sheet.h"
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
  CountryState& own = sim->state.countries[static_cast<std::size_t>(sim->state.player)];
  for (int i = 0; i < 12; ++i)
    own.loans.push_back(Loan{.id = 9'000 + i,
                             .principal = 1'000,
                             .rate = 0.12,
                             .months = 12,
                             .instalment = 90,
                             .balance = 1'000,
                             .overdue = i % 3 == 0 ? 1 : 0});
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

void BM_BankTab(benchmark::State& st) {
  GameController& c = *world().controller;
  BankState state(c);
  std::size_t pledges = 0;
  for (auto _ : st) {
    BankTabView view = state.view();
    benchmark::DoNotOptimize(view.loans.data());
    pledges = view.pledges.size();
  }
  st.counters["pledges"] = static_cast<double>(pledges);
}
BENCHMARK(BM_BankTab)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
