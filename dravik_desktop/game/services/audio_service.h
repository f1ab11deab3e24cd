#pragma once
// The client's seven sound effects and its looped music. The service starts
// once, after the main menu has loaded, follows the profile's "sound" and
// "music" switches (both on while there is no profile yet) and plays music only
// while the application is in the foreground. Under the test binary
// (DRAVIK_TESTING set) the run's service never starts and never plays.

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ui/sounds.h"

namespace dravik {

class ProfileService;

/// "tap", "success", …: the asset of an effect is "audio/" + name + ".wav".
QString sfxName(Sfx effect);

/// One sound of the platform's player.
class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  virtual void setVolume(double volume) = 0;
  /// Starts from the beginning (an effect) or restarts the loop (the music).
  virtual void play() = 0;
  virtual void stop() = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// A player of the asset `key` ("audio/tap.wav"); throws when it cannot make one.
  virtual std::unique_ptr<AudioPlayer> create(const QString& key, bool loop) = 0;
};

/// Plays through QSoundEffect, files under the program's asset folder.
std::unique_ptr<AudioBackend> makeSoundEffectBackend();

class AudioService : public QObject {
  Q_OBJECT

 public:
  /// The switches come from `profile`'s answer (the run's profile when empty); none reads as on.
  using ProfileSource = std::function<const ProfileService*()>;

  AudioService(std::unique_ptr<AudioBackend> backend, bool testing, ProfileSource profile = {});
  ~AudioService() override;

  /// The service in use: the installed one, else the run's, made on first use over QSoundEffect.
  static AudioService& instance();
  /// Installs a service in place of the run's (nullptr puts it back). The caller keeps ownership.
  static void install(AudioService* service);
  /// The kit's sound player: it plays on the service in use. The program sets it at start-up.
  static SoundPlayer& kitPlayer();
  /// True when the process runs under the test binary.
  static bool testingFromEnvironment();

  /// Makes the players and starts following the application's state; later calls do nothing.
  void start();
  void play(Sfx effect);
  /// Plays the music when it is on and the application is in the foreground, else stops it.
  void syncMusic();

  /// Follows the application's state: only the active state counts as the foreground.
  void setApplicationState(Qt::ApplicationState state);

  bool started() const { return started_; }
  bool foreground() const { return foreground_; }

  static constexpr qint64 kTapGapMs = 60;

 private:
  bool soundOn() const;
  bool musicOn() const;

  std::unique_ptr<AudioBackend> backend_;
  bool testing_;
  ProfileSource profile_;
  bool started_ = false;
  bool foreground_ = true;
  bool musicPlaying_ = false;
  std::optional<qint64> lastTapMs_;
  std::array<std::unique_ptr<AudioPlayer>, kAllSfx.size()> effects_;
  std::unique_ptr<AudioPlayer> music_;
};

}  // namespace dravik
