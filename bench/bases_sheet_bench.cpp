// The bases sheet of the United States on world2026 of the real atlas, a month
// in, holding ten bases abroad (some ready, some still building, with troops,
// wings and missiles) and two foreign bases at home. The sheet is drawn again
// on every notification of the game, so its view model should stay under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "features/navy_air/bases_sheet.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

constexpr int kBasesAbroad = 10;

struct BasesWorld {
  ClientWorld world{realWorld2026(30), std::make_shared<const EventCatalog>()};

  BasesWorld() {
    GameState& s = world.controller->stateForTests();
    const WorldAtlas& atlas = s.atlasRef();
    const int usa = s.player;
    const char* hosts[] = {"POL", "DEU", "JPN", "KOR", "ITA"};
    int made = 0;
    for (const char* id : hosts) {
      const int host = atlas.indexById.at(id);
      int inHost = 0;
      for (const ProvinceDef& p : atlas.provinces) {
        if (made >= kBasesAbroad || inHost >= 2) break;
        if (s.provinces[static_cast<std::size_t>(p.index)].controller() != host) continue;
        const BaseKind kind = inHost == 0 ? BaseKind::air : BaseKind::army;
        ForeignBase& b = s.bases.emplace_back(s.newId(), usa, host, p.index, kind,
                                              static_cast<int>(s.day) + (made % 3 == 0 ? 20 : -5));
        b.missiles.insertOrAssign(UnitType::cruiseMissile, 8);
        s.armies.emplace_back(s.newId(), usa, "حامية", p.index, UnitMap{{UnitType::infantry, 3000}});
        s.airWings.emplace_back(s.newId(), usa, p.index, AirMission::support,
                                UnitMap{{UnitType::fighterGen4, 12}});
        ++inHost;
        ++made;
      }
    }
    int guests = 0;
    for (const ProvinceDef& p : atlas.provinces) {
      if (guests >= 2) break;
      if (s.provinces[static_cast<std::size_t>(p.index)].controller() != usa) continue;
      s.bases.emplace_back(s.newId(), atlas.indexById.at("GBR"), usa, p.index, BaseKind::army, 0).banned =
          guests == 0;
      ++guests;
    }
    world.controller->simForTests().index.rebuild();
    world.controller->refresh();
  }
};

BasesWorld& bases() {
  static BasesWorld w;
  return w;
}

void BM_BasesSheetModel(benchmark::State& st) {
  GameController& c = *bases().world.controller;
  for (auto _ : st) {
    BasesView view = basesView(c);
    benchmark::DoNotOptimize(view.abroad.data());
    benchmark::DoNotOptimize(view.home.data());
  }
  st.counters["abroad"] = static_cast<double>(basesView(c).abroad.size());
}
BENCHMARK(BM_BasesSheetModel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return runQtBenchmarks(argc, argv, [] { bases().world.controller.reset(); });
}
