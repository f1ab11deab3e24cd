/*
 * Plays effects and looped music through players that a replaceable backend makes. start creates
 * the players once, and until then play and syncMusic find none and do nothing. Effects read their
 * switch at each play. The music runs only while its switch is on and the application is in the
 * foreground; syncMusic is the one place that starts or stops it, and musicPlaying_ records which
 * it did last. Nothing here watches the profile, so a flipped music switch takes effect at the
 * next syncMusic.
 */
#include "game/services/audio_service.h"

#include <QFile>
#include <QGuiApplication>
#include <QSoundEffect>
#include <QUrl>

#include <stdexcept>

#include "game/services/asset_folder.h"
#include "game/services/profile_service.h"
#include "ui/ui_clock.h"

namespace dravik {
namespace {

// Volumes on QSoundEffect's linear scale, where 0.0 is silent and 1.0 is full.
constexpr double kTapVolume = 0.35;
constexpr double kEffectVolume = 0.8;
constexpr double kMusicVolume = 0.35;

class SoundEffectPlayer final : public AudioPlayer {
 public:
  SoundEffectPlayer(const QString& path, bool loop) {
    effect_.setSource(QUrl::fromLocalFile(path));
    if (loop) effect_.setLoopCount(QSoundEffect::Infinite);
  }
  void setVolume(double volume) override { effect_.setVolume(static_cast<float>(volume)); }
  void play() override { effect_.play(); }
  void stop() override { effect_.stop(); }

 private:
  QSoundEffect effect_;
};

class SoundEffectBackend final : public AudioBackend {
 public:
  std::unique_ptr<AudioPlayer> create(const QString& key, bool loop) override {
    const QString path = assetFolder() + QLatin1Char('/') + key;
    // QSoundEffect does not throw for a missing file, so this check is what makes create fail as
    // its interface promises.
    if (!QFile::exists(path)) throw std::runtime_error("missing sound " + path.toStdString());
    return std::make_unique<SoundEffectPlayer>(path, loop);
  }
};

}  // namespace

QString sfxName(Sfx effect) {
  switch (effect) {
    case Sfx::tap:
      return QStringLiteral("tap");
    case Sfx::success:
      return QStringLiteral("success");
    case Sfx::alert:
      return QStringLiteral("alert");
    case Sfx::coin:
      return QStringLiteral("coin");
    case Sfx::explosion:
      return QStringLiteral("explosion");
    case Sfx::launch:
      return QStringLiteral("launch");
    case Sfx::fanfare:
      return QStringLiteral("fanfare");
  }
  return {};
}

std::unique_ptr<AudioBackend> makeSoundEffectBackend() {
  return std::make_unique<SoundEffectBackend>();
}

AudioService::AudioService(std::unique_ptr<AudioBackend> backend, bool testing, ProfileSource profile)
    : backend_(std::move(backend)), testing_(testing), profile_(std::move(profile)) {
  // The profile is looked up at each call instead of being stored, so one made after the service
  // is still picked up.
  if (!profile_) profile_ = [] { return static_cast<const ProfileService*>(ProfileService::instance()); };
}

// Both switches read as on before the profile exists.
bool AudioService::soundOn() const {
  const ProfileService* profile = profile_();
  return !profile || profile->sound();
}

bool AudioService::musicOn() const {
  const ProfileService* profile = profile_();
  return !profile || profile->music();
}

AudioService::~AudioService() = default;

namespace {
AudioService* gInstalledAudio = nullptr;
}  // namespace

AudioService& AudioService::instance() {
  if (gInstalledAudio) return *gInstalledAudio;
  // Never deleted, so the service's destructor does not run during static teardown, when the
  // application object may already be gone.
  static AudioService* service = new AudioService(makeSoundEffectBackend(), testingFromEnvironment());
  return *service;
}

void AudioService::install(AudioService* service) {
  // Only the pointer is kept: the owner has to install nullptr or another service before
  // destroying this one.
  gInstalledAudio = service;
}

bool AudioService::testingFromEnvironment() {
  return qEnvironmentVariableIsSet("DRAVIK_TESTING");
}

void AudioService::start() {
  if (testing_ || started_) return;
  // Set before the players are made, so a start that fails partway is not tried again by a later
  // call.
  started_ = true;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this, &AudioService::setApplicationState);
  }
  // A player that cannot be made ends the start quietly: the ones made so far stay.
  try {
    for (Sfx effect : kAllSfx) {
      effects_[static_cast<std::size_t>(effect)] =
          backend_->create(QStringLiteral("audio/") + sfxName(effect) + QStringLiteral(".wav"), false);
    }
    music_ = backend_->create(QStringLiteral("audio/music.wav"), true);
    music_->setVolume(kMusicVolume);
  } catch (const std::exception&) {
    return;
  }
  syncMusic();
}

void AudioService::play(Sfx effect) {
  if (testing_ || !soundOn()) return;
  if (effect == Sfx::tap) {
    const qint64 now = UiClock::current().nowMs();
    // The gap is measured from the last tap that was let through, as a dropped one does not move
    // lastTapMs_. Taps at 1000, 1040 and 1070 ms sound at 1000 and 1070.
    if (lastTapMs_ && now - *lastTapMs_ < kTapGapMs) return;
    lastTapMs_ = now;
  }
  AudioPlayer* player = effects_[static_cast<std::size_t>(effect)].get();
  // Null before start, and also for an effect whose player could not be made or whose turn came
  // after the failure.
  if (!player) return;
  // Each effect has a single player, so a repeat cuts off its own earlier sound while other
  // effects go on.
  player->stop();
  player->setVolume(effect == Sfx::tap ? kTapVolume : kEffectVolume);
  player->play();
}

void AudioService::syncMusic() {
  if (!music_) return;
  const bool wanted = musicOn() && foreground_;
  // Without this check a repeated call would restart music that is already playing from its
  // beginning.
  if (wanted == musicPlaying_) return;
  musicPlaying_ = wanted;
  if (wanted) {
    music_->play();
  } else {
    music_->stop();
  }
}

void AudioService::setApplicationState(Qt::ApplicationState state) {
  foreground_ = state == Qt::ApplicationActive;
  syncMusic();
}

namespace {

// Looks the service up on every effect, so a service installed later (a test's) is the one that plays.
class AudioKitPlayer final : public SoundPlayer {
 public:
  void play(Sfx effect) override { AudioService::instance().play(effect); }
};

}  // namespace

SoundPlayer& AudioService::kitPlayer() {
  static AudioKitPlayer player;
  return player;
}

}  // namespace dravik
