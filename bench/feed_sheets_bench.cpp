// The models behind the reports, news and help sheets on world2026 of the real
// atlas. The reports and news sheets rebuild on every game day, which at speed
// 4 comes every 280 ms; each model must leave that time to painting.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "features/country/help_sheet.h"
#include "features/country/news_sheet.h"
#include "features/country/reports_sheet.h"
#include "game/game_controller.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

constexpr std::size_t kAlerts = 200;  // the controller's whole log
constexpr std::size_t kNews = 250;    // the world's whole news list

struct Feeds {
  std::unique_ptr<Sim> sim;
  std::vector<AlertEntry> log;
};

const Feeds& feeds() {
  static const Feeds f = [] {
    Feeds out{realWorld2026(30), {}};
    GameState& s = out.sim->state;
    const auto kinds = allValues<NoticeKind>();
    const auto newsKinds = allValues<NewsKind>();
    const int provinces = static_cast<int>(s.atlasRef().provinces.size());
    for (std::size_t i = 0; i < kAlerts; ++i) {
      NoticeOptions options;
      if (i % 2 == 0) options.province = static_cast<int>(i * 37) % provinces;
      out.log.push_back(
          {s.date(), std::make_shared<const SimNotice>(
                         kinds[i % kinds.size()],
                         "تقرير رقم " + std::to_string(i) + " عن أحوال الدولة والجبهات", options)});
    }
    // Newest first, as the world keeps them.
    s.news.clear();
    for (std::size_t i = 0; i < kNews; ++i) {
      NewsItem item(
          s.day - static_cast<std::int64_t>(i / 4), newsKinds[i % newsKinds.size()],
          "عنوان الخبر " + std::to_string(i),
          {.bodyAr = i % 3 ? "تفاصيل الخبر كما نقلتها الوكالات" : "",
           .countries = {static_cast<std::int64_t>(i % 7 == 0 ? s.player : static_cast<int>(i % 50))},
           .importance = static_cast<std::int64_t>(1 + i % 3)});
      if (i % 5 == 0) item.province = static_cast<std::int64_t>(i * 11) % provinces;
      s.news.push_back(std::move(item));
    }
    return out;
  }();
  return f;
}

void BM_ReportsOurs(benchmark::State& st) {
  const Feeds& f = feeds();
  for (auto _ : st) benchmark::DoNotOptimize(ourReports(f.sim->state, f.log, std::nullopt));
}
BENCHMARK(BM_ReportsOurs)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_ReportsWorld(benchmark::State& st) {
  const Feeds& f = feeds();
  for (auto _ : st) benchmark::DoNotOptimize(topNews(f.sim->state));
}
BENCHMARK(BM_ReportsWorld)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_NewsAll(benchmark::State& st) {
  const Feeds& f = feeds();
  for (auto _ : st) benchmark::DoNotOptimize(newsView(f.sim->state, false, false, false));
}
BENCHMARK(BM_NewsAll)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_HelpSearch(benchmark::State& st) {
  helpCatalogue();  // built once, on the sheet's first opening
  const QString word = QStringLiteral("كهرباء");
  for (auto _ : st) benchmark::DoNotOptimize(helpLines(word, std::nullopt));
}
BENCHMARK(BM_HelpSearch)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv);
}
