// The season sheet's view on world2026 as an online round: 60 players with
// season records, a board of all 60 and ten blocs of six. The sheet rebuilds
// its view on every state the session adopts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "features/online/season_sheet.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/blocs.h"
#include "model/game_state.h"
#include "model/season_record.h"
#include "online/protocol.h"
#include "support/percentiles.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

constexpr int kRepetitions = 60;
// An upper bound: the fill loop stops sooner if the world has fewer living countries.
constexpr std::size_t kPlayers = 60;
constexpr std::size_t kBlocs = 10;

/// A link that only tells its round.
class RoundOnly final : public OnlineSession {
 public:
  explicit RoundOnly(RoundInfo info) : info_(std::move(info)) {}
  // Returns by value, so each call copies the whole RoundInfo, its board included.
  std::optional<RoundInfo> round() const override { return info_; }

 private:
  RoundInfo info_;
};

// Both are held by pointer so that main can free them while the static Round itself lives on.
struct Round {
  std::unique_ptr<Sim> sim;
  std::unique_ptr<RoundOnly> link;
};

Round& round() {
  // Built once, on the first call; the benchmark makes that call ahead of its loop, so the build
  // is not timed.
  static Round r = [] {
    Round out;
    out.sim = realWorld2026(20);
    GameState& s = out.sim->state;
    s.settings.online = true;
    s.settings.protectDays = 10;
    std::vector<int> players = {s.player};
    // The player's own country is already in the list, so it is skipped here to keep the entries
    // unique.
    for (int c = 0; players.size() < kPlayers && c < static_cast<int>(s.countries.size()); ++c)
      if (c != s.player && s.countries[static_cast<std::size_t>(c)].alive) players.push_back(c);
    s.players = players;
    s.humans = players;
    RoundInfo info;
    info.id = 3;
    info.players = static_cast<int>(players.size());
    info.mode = "blocs";
    for (std::size_t i = 0; i < players.size(); ++i) {
      const int c = players[i];
      // Indexes 3, 10, 17 and so on to 59 are not eligible, nine of 60; the board entry below
      // repeats the test so that both agree.
      s.seasonRecords.insertOrAssign(c, SeasonRecord{.country = c, .joinDay = 0, .eligible = i % 7 != 3});
      const CountryDef& def = s.atlasRef().countries[static_cast<std::size_t>(c)];
      // Points fall by 10 per index, from 5000 to 4410 for 60 players, so the board is filled in
      // descending order without ties.
      info.board.push_back(LeaderEntry{.name = "لاعب " + std::to_string(i),
                                       .country = def.id,
                                       .countryAr = def.nameAr,
                                       .points = 5000.0 - static_cast<double>(i) * 10,
                                       .eligible = i % 7 != 3});
    }
    s.blocs.clear();  // only the ten of the round
    for (std::size_t b = 0; b < kBlocs; ++b) {
      Bloc bloc;
      bloc.id = "bloc" + std::to_string(b);
      bloc.name = "تكتل " + std::to_string(b);
      // Deals the players out in strides of ten: bloc 3 takes indexes 3, 13, 23, 33, 43 and 53,
      // and no player lands in two blocs.
      for (std::size_t i = b; i < players.size(); i += kBlocs) bloc.members.push_back(players[i]);
      s.blocs.push_back(bloc);
    }
    out.link = std::make_unique<RoundOnly>(info);
    return out;
  }();
  return r;
}

void BM_SeasonView(benchmark::State& state) {
  Round& r = round();
  for (auto _ : state) {
    const SeasonView view = seasonView(*r.sim, r.link.get(), std::nullopt);
    benchmark::DoNotOptimize(view.ranking.size());
  }
  // The timed views die with their iteration, so the counters build fresh ones after the loop,
  // outside the timing.
  state.counters["rows"] = static_cast<double>(seasonView(*r.sim, r.link.get(), std::nullopt).ranking.size());
  state.counters["blocs"] = static_cast<double>(seasonView(*r.sim, r.link.get(), std::nullopt).blocs.size());
}
BENCHMARK(BM_SeasonView)->Apply([](benchmark::internal::Benchmark* b) {
  bench::percentiles(b, kRepetitions);
});

}  // namespace

int main(int argc, char** argv) {
  return runQtBenchmarks(argc, argv, [] {
    round().link.reset();
    round().sim.reset();
  });
}
