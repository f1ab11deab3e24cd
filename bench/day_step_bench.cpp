// The client's day step at the fastest speed (280 ms of real time a game day)
// on world2026 of the real atlas: the day itself, its notices, the control hash
// and the notification of the views that listen to the controller. Its share
// of the 280 ms is what is left for painting the map and the panels.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_controller.h"
#include "game/services/profile_service.h"
#include "ui/ui_clock.h"

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

// Time moves only when the benchmark says so, and a due timer fires then.
class StepClock final : public UiClock {
 public:
  class Timer final : public UiTimer {
   public:
    explicit Timer(StepClock& clock) : clock_(clock) { clock_.timers_.push_back(this); }
    ~Timer() override { std::erase(clock_.timers_, this); }
    void start(int ms) override { due_ = clock_.now_ + ms; }
    void stop() override { due_ = -1; }
    bool isActive() const override { return due_ >= 0; }

   private:
    friend class StepClock;
    StepClock& clock_;
    qint64 due_ = -1;
  };

  qint64 nowMs() const override { return now_; }
  std::unique_ptr<UiTimer> createTimer() override { return std::make_unique<Timer>(*this); }

  void advance(qint64 ms) {
    now_ += ms;
    for (Timer* t : std::vector<Timer*>(timers_)) {
      if (t->due_ < 0 || t->due_ > now_) continue;
      t->due_ = -1;
      if (t->onTimeout) t->onTimeout();
    }
  }

 private:
  qint64 now_ = 0;
  std::vector<Timer*> timers_;
};

std::string readAsset(const char* relative) {
  std::ifstream in(std::string(DRAVIK_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The same window of days every run: world2026 played to day 29 once, then each
// controller starts there, plays day 30 untimed and runs days 31 to 90.
constexpr std::int64_t kSnapshotDay = 29;
constexpr std::int64_t kWindowLast = 90;
constexpr int kSpeed = 4;
constexpr int kListeners = 12;

struct Shared {
  GameAssetsPtr assets;
  GameState snapshot;
};

const Shared& shared() {
  static const Shared s = [] {
    auto catalog = std::make_shared<const EventCatalog>();
    auto sim = realWorld2026(kSnapshotDay, catalog);
    auto assets = std::make_shared<GameAssets>();
    assets->atlas = sim->state.atlas;
    assets->geometry = std::make_shared<const WorldGeometry>(WorldGeometry::decode(
        std::string_view(readAsset("geo/world.bin")), assets->atlas->width, assets->atlas->height));
    assets->catalog = catalog;
    GameState state = sim->state;
    // Nobody answers the events here; a pause for each would stop the clock every day.
    state.settings.pauseEvents = false;
    return Shared{std::move(assets), std::move(state)};
  }();
  return s;
}

struct Game {
  Game(ProfileService& profile, const QString& saves, StepClock& clock) : clock(clock) {
    auto sim = std::make_unique<Sim>(shared().snapshot, shared().assets->catalog);
    controller =
        std::make_unique<GameController>(shared().assets, profile, std::move(sim), SaveService(saves));
    // The views that rebuild on every change read a little of the world each.
    for (int i = 0; i < kListeners; ++i) {
      QObject::connect(controller.get(), &GameController::changed, [c = controller.get(), this] {
        const GameState& s = c->state();
        seen += s.countries[static_cast<std::size_t>(s.player)].treasury +
                static_cast<double>(c->alerts().toasts().size()) + c->map().version();
      });
    }
    controller->clock().setSpeed(kSpeed);
    // Day 30, untimed: the systems made on first use settle.
    clock.advance(DayClock::kDayMs[kSpeed]);
    if (controller->clock().speed() == 0) controller->clock().setSpeed(kSpeed);
  }

  StepClock& clock;
  std::unique_ptr<GameController> controller;
  double seen = 0;
};

void BM_DayStepSpeed4(benchmark::State& st) {
  QTemporaryDir dir;
  StepClock clock;
  UiClock::install(&clock);
  ProfileService profile(std::make_unique<QSettings>(dir.path() + "/profile.ini", QSettings::IniFormat));
  const QString saves = dir.path() + "/saves";
  auto game = std::make_unique<Game>(profile, saves, clock);
  for (auto _ : st) {
    if (game->controller->state().day >= kWindowLast) {
      st.PauseTiming();
      game = std::make_unique<Game>(profile, saves, clock);
      st.ResumeTiming();
    }
    clock.advance(DayClock::kDayMs[kSpeed]);
    // What the day left for the event loop: the month's save continuing, achievements arriving.
    QCoreApplication::processEvents();
    if (game->controller->clock().speed() == 0) {
      // A notice paused the game; the player would press the speed again.
      st.PauseTiming();
      game->controller->clock().setSpeed(kSpeed);
      st.ResumeTiming();
    }
    benchmark::DoNotOptimize(game->seen);
  }
  game.reset();
  QCoreApplication::processEvents();
  UiClock::install(nullptr);
}
BENCHMARK(BM_DayStepSpeed4)->Unit(benchmark::kMillisecond)->Iterations(120)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks(argc, argv);
}
