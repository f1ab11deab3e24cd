// Sheets of long lists on world2026, each opened over a window of the walk's
// size to its first frame (what the click that opens it waits for): the
// feature finder, the ranking, the research and the wonders. Then the finder
// refilled for a keystroke that lists its whole catalogue again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include <chrono>
#include <functional>
#include <memory>

#include "app/app_fonts.h"
#include "features/economy/ranking_sheet.h"
#include "features/economy/research_sheet.h"
#include "features/economy/wonders_sheet.h"
#include "features/game/feature_finder.h"
#include "ui/game_sheet.h"
#include "ui/overlay.h"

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

struct Window {
  QWidget root;
  Overlay* overlay = nullptr;
  QWidget* page = nullptr;
  QImage frame;
  Window() {
    // The program's fonts and direction: the Arabic texts shape as they do in its window.
    static const bool fonts = registerAppFonts(QStringLiteral(DRAVIK_ASSETS_DIR "/fonts"));
    (void)fonts;
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    root.resize(1280, 800);
    page = new QWidget(&root);
    page->resize(root.size());
    overlay = new Overlay(&root);
    root.show();
    frame = QImage(root.size(), QImage::Format_ARGB32_Premultiplied);
  }
  void closeSheets() {
    for (SheetRoute* s : root.findChildren<SheetRoute*>()) delete s;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

template <void (*Show)(QWidget*, GameController&, std::function<void()>)>
void BM_SheetOpen(benchmark::State& st) {
  ClientWorld& w = modern();
  const ScopedEra era(Era::modern);
  Window window;
  for (auto _ : st) {
    const auto start = std::chrono::steady_clock::now();
    Show(window.page, *w.controller, {});
    QCoreApplication::sendPostedEvents();
    window.root.render(&window.frame);
    st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
    window.closeSheets();
  }
}
BENCHMARK(BM_SheetOpen<showFeatureFinder>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SheetOpen<showRankingSheet>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SheetOpen<showResearchSheet>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SheetOpen<showWondersSheet>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// A blank query after a typed one: the whole catalogue listed again, to its next frame.
void BM_FeatureFinderRefill(benchmark::State& st) {
  ClientWorld& w = modern();
  const ScopedEra era(Era::modern);
  Window window;
  showFeatureFinder(window.page, *w.controller);
  QCoreApplication::sendPostedEvents();
  auto* field = window.root.findChild<QLineEdit*>(QStringLiteral("finder-search"));
  for (auto _ : st) {
    st.PauseTiming();
    field->setText(QStringLiteral("زززز"));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    st.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    field->setText(QString());
    QCoreApplication::sendPostedEvents();
    window.root.render(&window.frame);
    st.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  window.closeSheets();
}
BENCHMARK(BM_FeatureFinderRefill)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return runQtBenchmarks<QApplication>(argc, argv, [] { modern().controller.reset(); });
}
