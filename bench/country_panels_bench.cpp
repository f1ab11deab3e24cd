// The country dossier of a large foreign country (the United States seen from
// Egypt on world2026, a month in): its view model, rebuilt on every game day
// while the dossier is open (four days a second at the top speed), and its
// whole widget built from it; and the quick actions' model. Each should stay
// well within 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "features/country/country_actions.h"
#include "features/country/country_sheet.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "rules/events.h"
#include "support/client_world.h"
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

int usa() {
  for (const CountryDef& c : egypt().controller->state().atlasRef().countries)
    if (c.id == "USA") return c.index;
  return 0;
}

void BM_DossierView(benchmark::State& st) {
  ClientWorld& w = egypt();
  const int c = usa();
  for (auto _ : st) {
    CountrySheetView view = countrySheetView(*w.controller, c);
    benchmark::DoNotOptimize(view.tiles.data());
  }
  const CountrySheetView view = countrySheetView(*w.controller, c);
  st.counters["buttons"] = static_cast<double>(view.actions->diplomacy.size());
  st.counters["treaties"] = static_cast<double>(view.treaties.size());
}
BENCHMARK(BM_DossierView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DossierWidget(benchmark::State& st) {
  ClientWorld& w = egypt();
  const int c = usa();
  for (auto _ : st) {
    auto sheet = std::make_unique<CountrySheet>(*w.controller, c);
    benchmark::DoNotOptimize(sheet.get());
    sheet.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_DossierWidget)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CountryActionsView(benchmark::State& st) {
  ClientWorld& w = egypt();
  const int c = usa();
  for (auto _ : st) {
    CountryActionsView view = countryActionsView(*w.controller, c, false);
    benchmark::DoNotOptimize(view.tiles.data());
  }
}
BENCHMARK(BM_CountryActionsView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// Widgets need a widget application, offscreen here.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  app.setLayoutDirection(Qt::RightToLeft);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  egypt().controller.reset();
  benchmark::Shutdown();
  return 0;
}
