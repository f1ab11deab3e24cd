// The strike target picker on world2026 of the real atlas: the places of
// China (its cities sorted, then its provinces without one) and the place
// step as it opens: the searched list, its count line and the first screen of
// rows. Both run on every opening and every typed letter, so each should stay
// well under a millisecond.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "features/navy_air/strike_target_sheet.h"
#include "game/game_controller.h"
#include "game/services/profile_service.h"

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

constexpr int kFirstScreen = 10;

struct World : ClientWorld {
  int china = -1;

  explicit World(std::shared_ptr<const EventCatalog> catalog = std::make_shared<const EventCatalog>())
      : ClientWorld(realWorld2026(1, catalog), catalog),
        china(controller->state().atlas->indexById.at("CHN")) {}
};

World& world() {
  static World w;
  return w;
}

void BM_StrikeAimsOfChina(benchmark::State& st) {
  World& w = world();
  for (auto _ : st) {
    std::vector<StrikeAim> places = strikeAimsOf(*w.controller, w.china);
    benchmark::DoNotOptimize(places.data());
  }
  st.counters["places"] = static_cast<double>(strikeAimsOf(*w.controller, w.china).size());
}
BENCHMARK(BM_StrikeAimsOfChina)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlaceStepOfChina(benchmark::State& st) {
  World& w = world();
  const QString search = st.range(0) ? QStringLiteral("إقليم") : QString();
  for (auto _ : st) {
    StrikePlaceStep step = strikePlaceStep(*w.controller, w.china, search);
    // The lazy list builds only the rows on screen.
    for (std::size_t i = 0; i < step.places.size() && i < kFirstScreen; ++i) {
      const StrikeAim& aim = step.places[i];
      CityTileModel tile = cityTileModel(
          *w.controller, aim, strikeDistance(*w.controller, std::nullopt, static_cast<int>(aim.province)));
      benchmark::DoNotOptimize(tile.tags.data());
    }
    benchmark::DoNotOptimize(step.countLine.data());
  }
}
BENCHMARK(BM_PlaceStepOfChina)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
