// The online client's work for one game day on world2026 with 100 players:
// on the interface thread the "wd" and the "mine" through the assembler, the
// assembled state read into a GameState and adopted by the controller; and
// beside it what runs on a worker, the decode of a whole "world" frame. Each
// repetition ticks the server's world a day and cuts its frames untimed.
#include <benchmark/benchmark.h>

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_controller.h"
#include "game/services/profile_service.h"

#include "data/gzip.h"
#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "online/private_parts.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_assembler.h"
#include "online/state_message.h"
#include "online/state_snapshot.h"
#include "rules/events.h"
#include "support/percentiles.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

constexpr int kRepetitions = 60;

template <class B>
B* percentiles(B* b) {
  return bench::percentiles(b, kRepetitions);
}

std::string readAsset(const char* relative) {
  std::ifstream in(std::string(DRAVIK_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The server's side: world2026 online with 100 human players at day 30.
struct Server {
  std::unique_ptr<Sim> sim;
  std::vector<int> players;
  RoundInfo info{.id = 1, .mpd = 10};
  std::int64_t seq = 1;
  StateSnapshot snap;

  Server() {
    sim = realWorld2026(0, std::make_shared<const EventCatalog>());
    GameState& s = sim->state;
    s.settings.online = true;
    s.settings.minutesPerDay = 10;
    for (int c = 0; c < s.n() && players.size() < 100; ++c)
      if (s.countries[static_cast<std::size_t>(c)].alive) players.push_back(c);
    s.humans = players;
    s.players = players;
    while (s.day < 30) sim->tick();
    snap.take(s);
  }
  int me() const { return sim->state.player; }
  std::string worldFrame() const { return encodeWorldMessage(snap.world(), info, seq); }
  std::string mineText() const {
    return encodeMineMessage(privatePart(snap.full(), me()), json::array{}, seq);
  }
  // The next day and its frames: the "wd" as the worker hands it over, and the "mine" text.
  std::pair<json::object, std::string> nextDay() {
    sim->tick();
    snap.take(sim->state);
    const std::int64_t from = seq++;
    json::object wd{{"op", "wd"}, {"seq", seq}, {"from", from}};
    wd["p"] = snap.deltas();
    wd["round"] = info.toJson();
    return {decodeStateMessage(gzipCompress(writeJson(wd))), mineText()};
  }
};

Server& server() {
  static Server s;
  return s;
}

// The client's side: the assembler holding the world and a controller mirroring it.
struct Client {
  StateAssembler assembler;
  GameAssetsPtr assets;
  std::unique_ptr<GameController> controller;

  explicit Client(ProfileService& profile) {
    Server& s = server();
    auto a = std::make_shared<GameAssets>();
    a->atlas = s.sim->state.atlas;
    a->geometry = std::make_shared<const WorldGeometry>(WorldGeometry::decode(
        std::string_view(readAsset("geo/world.bin")), a->atlas->width, a->atlas->height));
    a->catalog = s.sim->catalog;
    assets = a;
    assembler.add(decodeStateMessage(s.worldFrame()));
    const json::object* first = assembler.add(parseJson(s.mineText()).get_object());
    auto sim = std::make_unique<Sim>(readState(*first, assets->atlas), assets->catalog);
    controller = std::make_unique<GameController>(assets, profile, std::move(sim));
  }
};

void BM_OnlineDayOnTheInterfaceThread(benchmark::State& st) {
  QTemporaryDir dir;
  ProfileService profile(std::make_unique<QSettings>(dir.path() + "/profile.ini", QSettings::IniFormat));
  Client client(profile);
  for (auto _ : st) {
    st.PauseTiming();
    auto [wd, mine] = server().nextDay();
    st.ResumeTiming();
    client.assembler.add(std::move(wd));
    const json::object* state = client.assembler.add(parseJson(mine).get_object());
    if (!state) {
      st.SkipWithError("no state assembled");
      break;
    }
    client.controller->replaceState(readState(*state, client.assets->atlas), {});
    benchmark::DoNotOptimize(client.controller->revision());
  }
  client.controller->dispose();
}
BENCHMARK(BM_OnlineDayOnTheInterfaceThread)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

void BM_WholeWorldDecodeOnAWorker(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    server().nextDay();
    const std::string frame = server().worldFrame();
    st.ResumeTiming();
    json::object message = decodeStateMessage(frame);
    benchmark::DoNotOptimize(message);
  }
}
BENCHMARK(BM_WholeWorldDecodeOnAWorker)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv);
}
