// The politics sheet's model on world2026 and the court sheet's on the world of
// 1200, both of the real atlas. Each is rebuilt on every change of the game
// while its sheet is open (each game day, so several times a second at the
// top speed), so each should stay within 1 ms. Then the politics sheet's body
// with its widgets: opened to its first frame, and rebuilt on show.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <chrono>
#include <memory>
#include <string>

#include "features/country/politics_sheet.h"
#include "features/diplomacy/court_sheet.h"

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "rules/era.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

ClientWorld& modern() {
  static ClientWorld w(realWorld2026(30), std::make_shared<const EventCatalog>());
  return w;
}

/// France of 1200, a month into the campaign.
std::unique_ptr<Sim> france1200() {
  const ScopedEra era(Era::medieval);
  auto atlas = std::make_shared<const WorldAtlas>(
      buildMedievalAtlas(*realAtlas(), readBenchAsset("geo/medieval1200.json")));
  ScenarioBuilder builder(atlas, std::make_shared<const EventCatalog>());
  auto sim = builder.build(Difficulty::normal, "FRA", kMedievalScenario, 7);
  while (sim->state.day < 30) sim->tick();
  return sim;
}

ClientWorld& medieval() {
  static ClientWorld w(france1200(), std::make_shared<const EventCatalog>());
  return w;
}

void BM_PoliticsView(benchmark::State& st) {
  ClientWorld& w = modern();
  const ScopedEra era(Era::modern);
  for (auto _ : st) {
    PoliticsView view = politicsView(*w.controller);
    benchmark::DoNotOptimize(view.laws.data());
  }
}
BENCHMARK(BM_PoliticsView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The sheet's body made and shown until its first frame is drawn, as the click that opens it waits
/// for; what the body leaves for the next turns of the event loop is done outside the time.
void BM_PoliticsSheetOpen(benchmark::State& st) {
  ClientWorld& w = modern();
  const ScopedEra era(Era::modern);
  QWidget window;
  window.resize(480, 860);
  window.show();
  QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    const auto start = std::chrono::steady_clock::now();
    auto* sheet = new PoliticsSheet(*w.controller, &window);
    sheet->resize(window.size());
    sheet->show();
    QCoreApplication::sendPostedEvents();
    window.render(&frame);
    st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
    delete sheet;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_PoliticsSheetOpen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// One rebuild of the shown body, laid out and painted, at the width its sheet opens at.
void BM_PoliticsSheetRebuild(benchmark::State& st) {
  ClientWorld& w = modern();
  const ScopedEra era(Era::modern);
  PoliticsSheet sheet(*w.controller);
  sheet.resize(480, 860);
  sheet.show();
  QImage frame(sheet.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : st) {
    sheet.u();
    sheet.render(&frame);
    // The turn of the event loop that follows: the old body deleted, the layouts' requests served.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_PoliticsSheetRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CourtView(benchmark::State& st) {
  ClientWorld& w = medieval();
  const ScopedEra era(Era::medieval);
  for (auto _ : st) {
    CourtView view = courtView(*w.controller);
    benchmark::DoNotOptimize(view.rulers.data());
  }
  st.counters["rulers"] = static_cast<double>(courtView(*w.controller).rulers.size());
}
BENCHMARK(BM_CourtView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // The sheet's widgets need a widget application.
  return dravik::runQtBenchmarks<QApplication>(argc, argv, [] {
    modern().controller.reset();
    medieval().controller.reset();
  });
}
