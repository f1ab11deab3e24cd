// The letters centre on world2026 of the real atlas with a full store: 8,000
// letters between the player and 100 countries (the store's whole room for
// letters) and 200 forum posts. The dock recounts its badge on every refresh
// and the inbox rebuilds on every game day, so the inbox model with the three
// counters should stay well under 2 ms.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "features/country/letters_sheet.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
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

constexpr int kLetters = 8000;
constexpr int kCorrespondents = 100;
constexpr int kForumPosts = 200;

/// world2026 with the letter stores of a long round.
std::unique_ptr<Sim> withFullLetterStores(const std::shared_ptr<const EventCatalog>& catalog) {
  auto sim = realWorld2026(1, catalog);
  GameState& s = sim->state;
  const int me = s.player;
  const int countries = static_cast<int>(s.countries.size());
  s.messages.clear();
  for (int i = 0; i < kLetters; ++i) {
    LeaderMessage m;
    m.id = s.newId();
    m.day = i / 40;
    int other = (i * 7) % kCorrespondents;
    if (other >= me) ++other;
    other %= countries;
    const bool mine = i % 3 == 0;
    m.from = mine ? me : other;
    m.to = mine ? other : me;
    m.text = "رسالة رقم " + std::to_string(i) + " بشأن التجارة والحدود بين بلدينا";
    const double id = static_cast<double>(m.id);
    s.messages.push_back(std::move(m));
    if (i == kLetters / 2) {
      // Half the conversations read and a few cleared, as a player leaves them.
      for (int c = 0; c < kCorrespondents; c += 2) s.stats.insertOrAssign("ms_" + std::to_string(c), id);
      for (int c = 1; c < kCorrespondents; c += 9) s.stats.insertOrAssign("mclr_" + std::to_string(c), id);
    }
  }
  for (int i = 0; i < kForumPosts; ++i) {
    LeaderMessage m;
    m.id = s.newId();
    m.from = i % 5 == 0 ? -2 : (i * 13) % countries;
    m.to = kWorldChannel;
    m.text = "بيان للمنبر رقم " + std::to_string(i);
    s.messages.push_back(std::move(m));
  }
  s.stats.insertOrAssign("mute_13", 1.0);
  return sim;
}

struct World : ClientWorld {
  std::string bloc;

  explicit World(std::shared_ptr<const EventCatalog> catalog = std::make_shared<const EventCatalog>())
      : ClientWorld(withFullLetterStores(catalog), catalog) {
    const GameState& s = controller->state();
    bloc = s.blocsOf(s.player).empty() ? std::string() : s.blocsOf(s.player).front()->id;
  }
};

World& world() {
  static World w;
  return w;
}

void BM_Counters(benchmark::State& st) {
  World& w = world();
  for (auto _ : st) {
    benchmark::DoNotOptimize(unreadLetters(*w.controller));
    benchmark::DoNotOptimize(unreadWorld(*w.controller));
    benchmark::DoNotOptimize(unreadBloc(*w.controller, w.bloc));
  }
}
BENCHMARK(BM_Counters)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InboxWithCounters(benchmark::State& st) {
  World& w = world();
  for (auto _ : st) {
    InboxView view = inboxView(*w.controller);
    benchmark::DoNotOptimize(view.rows.data());
    benchmark::DoNotOptimize(unreadLetters(*w.controller));
    benchmark::DoNotOptimize(unreadWorld(*w.controller));
  }
  st.counters["rows"] = static_cast<double>(inboxView(*w.controller).rows.size());
}
BENCHMARK(BM_InboxWithCounters)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PickerRows(benchmark::State& st) {
  World& w = world();
  for (auto _ : st) benchmark::DoNotOptimize(pickerRows(*w.controller, QString()).data());
}
BENCHMARK(BM_PickerRows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv, [] { world().controller.reset(); });
}
