// The diplomacy sheet's whole view model (tiles, inbox, the relations list of
// some two hundred countries, treaties and blocs) for Egypt on world2026 a
// month in. It is worked out again on every change of the game while the
// sheet is open, several times a second at the top speed, so it should stay
// well within 2 ms; the relations list alone is what a day redraws in place.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/diplomacy/diplomacy_sheet.h"

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

std::unique_ptr<Sim> egypt2026() {
  ScenarioBuilder builder(realAtlas(), std::make_shared<const EventCatalog>());
  auto sim = builder.build(Difficulty::normal, "EGY", "world2026", 7);
  while (sim->state.day < 30) sim->tick();
  return sim;
}

ClientWorld& egypt() {
  static ClientWorld w(egypt2026(), std::make_shared<const EventCatalog>());
  return w;
}

void BM_DiplomacyView(benchmark::State& st) {
  ClientWorld& w = egypt();
  for (auto _ : st) {
    DiplomacyView view = diplomacyView(*w.controller, {});
    benchmark::DoNotOptimize(view.relations.data());
  }
  const DiplomacyView view = diplomacyView(*w.controller, {});
  st.counters["countries"] = static_cast<double>(view.relations.size());
  st.counters["blocs"] = static_cast<double>(view.blocs.cards.size());
  st.counters["treaties"] = static_cast<double>(view.treaties.size());
}
BENCHMARK(BM_DiplomacyView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RelationRows(benchmark::State& st) {
  ClientWorld& w = egypt();
  for (auto _ : st) {
    std::vector<RelationRowView> rows = relationRows(*w.controller, {});
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_RelationRows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { egypt().controller.reset(); });
}
