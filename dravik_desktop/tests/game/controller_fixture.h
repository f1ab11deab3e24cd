/*
 * Builds a GameController on the fixture atlas and geometry, with a default-built event catalog,
 * and routes haptics and sounds into in-memory lists. The profile and the saves live in a
 * temporary directory. Both recorders are installed globally and removed by destructors, so two of
 * these fixtures must not be alive at once. A test calls make, acts on the controller, then drains
 * the lists to see what was triggered.
 */
#pragma once
// A game controller on the fixture world, with the clock moved by hand and the
// haptics and sounds recorded instead of played.

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "game/game_controller.h"
#include "game/services/audio_service.h"
#include "game/services/profile_service.h"
#include "game/services/save_service.h"
#include "support/recording_audio.h"
#include "support/ui_harness.h"
#include "ui/haptics.h"

#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik::test {

class RecordingHaptics final : public HapticSink {
 public:
  RecordingHaptics() { HapticSink::install(this); }
  ~RecordingHaptics() override { HapticSink::install(nullptr); }
  void impulse(Haptic kind) override { impulses.push_back(kind); }
  // Hands over the list and leaves an empty one, so the next call returns just what came after.
  std::vector<Haptic> take() { return std::exchange(impulses, {}); }

  std::vector<Haptic> impulses;
};

class ControllerTest : public testing::Test {
 protected:
  ControllerTest()
      : audio(std::make_unique<RecordingBackend>(sounds), false, [] { return nullptr; }),
        profile(
            std::make_unique<QSettings>(dir.path() + QStringLiteral("/profile.ini"), QSettings::IniFormat)) {
    audio.start();
    AudioService::install(&audio);
    // Drops whatever start left in the recorder, so played begins empty.
    sounds.take();
  }
  ~ControllerTest() override { AudioService::install(nullptr); }

  static GameAssetsPtr fixtureAssets() {
    // Built once per process and shared by the tests that follow, hence const.
    static const GameAssetsPtr assets = [] {
      auto a = std::make_shared<GameAssets>();
      a->atlas = sharedFixtureAtlas();
      a->geometry = std::make_shared<const WorldGeometry>(fixtureGeometry());
      a->catalog = std::make_shared<const EventCatalog>();
      return std::shared_ptr<const GameAssets>(std::move(a));
    }();
    return assets;
  }

  std::unique_ptr<GameController> make(GameState state = fixtureState()) {
    auto sim = std::make_unique<Sim>(std::move(state), fixtureAssets()->catalog);
    return std::make_unique<GameController>(fixtureAssets(), profile, std::move(sim),
                                            SaveService(dir.path() + QStringLiteral("/saves")));
  }

  /// Queues a notice as the engine does during the next day.
  static void queue(GameController& c, NoticeKind kind, const std::string& text, NoticeOptions options = {}) {
    SimNotice notice(kind, text, std::move(options));
    notice.country = c.state().player;
    c.simForTests().notices.push_back(std::move(notice));
  }

  /// The sounds played since the last call, without the recorder's "play" suffix.
  std::vector<std::string> played() {
    std::vector<std::string> out;
    for (const std::string& call : sounds.take())
      if (call.ends_with(" play")) out.push_back(call.substr(0, call.size() - 5));
    return out;
  }

  ManualClock clock;
  RecordingHaptics haptics;
  // Must stand before audio, whose backend is built on it, as dir must before profile, whose
  // settings path lies inside it.
  Recording sounds;
  AudioService audio;
  QTemporaryDir dir;
  ProfileService profile;
};

}  // namespace dravik::test
