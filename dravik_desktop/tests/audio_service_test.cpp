// Sound effects and music through a recording player, on a clock moved by
// hand: the tap's 60 ms gap, the switches, the application's state, a start
// that fails half-way, and the committed sound files themselves.
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/services/asset_folder.h"
#include "game/services/audio_service.h"
#include "game/services/profile_service.h"
#include "support/recording_audio.h"
#include "support/ui_harness.h"

namespace dravik {
// Each test builds an AudioService over a recording backend, so every call that would reach a real
// player lands as a line of text in a shared log. Tests drive the service, move the manual clock
// or emit application state changes, then compare what log.take() hands back; taking also empties
// the log, so each check sees only the calls since the previous one. The last test leaves the
// service aside and reads the headers of the sound files.
inline namespace DRAVIK_UNITY_ID {

using test::Recording;
using test::RecordingBackend;

class AudioServiceTest : public testing::Test {
 protected:
  AudioServiceTest() { UiClock::install(&clock); }
  ~AudioServiceTest() override { UiClock::install(nullptr); }

  // The lambda reads the profile member at each call, so a test without useProfile() gives the
  // service null. It captures the fixture, so the service must not outlive it; tests keep theirs
  // in a local variable.
  std::unique_ptr<AudioService> make(bool testing = false) {
    return std::make_unique<AudioService>(std::make_unique<RecordingBackend>(log), testing, [this] {
      return static_cast<const ProfileService*>(profile.get());
    });
  }

  // Settings go to an ini file in the temporary folder, so no run sees another's switches.
  void useProfile() {
    profile = std::make_unique<ProfileService>(
        std::make_unique<QSettings>(dir.path() + QStringLiteral("/profile.ini"), QSettings::IniFormat));
  }

  test::ManualClock clock;
  Recording log;
  QTemporaryDir dir;
  std::unique_ptr<ProfileService> profile;  // none: not loaded yet
};

TEST_F(AudioServiceTest, StartMakesEveryPlayerOnceAndStartsTheMusic) {
  auto audio = make();
  audio->start();
  // The order matters: music is made last, and its volume is set before it plays.
  const std::vector<std::string> expected = {"tap made",     "success made",       "alert made",
                                             "coin made",    "explosion made",     "launch made",
                                             "fanfare made", "music made looping", "music volume 0.350000",
                                             "music play"};
  EXPECT_EQ(log.take(), expected);
  audio->start();
  EXPECT_TRUE(log.take().empty());
}

TEST_F(AudioServiceTest, TapsCloserThanSixtyMillisecondsPlayOnce) {
  struct Case {
    qint64 gapMs;
    int plays;
  };
  // The gap's edge is inclusive: at 59 ms the second tap is dropped, at 60 ms it plays. A new
  // service per case keeps one case's last tap from muting the next one's first.
  for (const Case c : {Case{30, 1}, Case{59, 1}, Case{60, 2}, Case{70, 2}}) {
    SCOPED_TRACE(c.gapMs);
    auto audio = make();
    audio->start();
    log.take();
    audio->play(Sfx::tap);
    clock.advance(c.gapMs);
    audio->play(Sfx::tap);
    const auto calls = log.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "tap play"), c.plays);
    EXPECT_EQ(calls.front(), "tap stop");
    EXPECT_EQ(calls[1], "tap volume 0.350000");
  }
}

TEST_F(AudioServiceTest, OtherEffectsRestartEveryTimeAtTheirVolume) {
  auto audio = make();
  audio->start();
  log.take();
  // The clock stands still between the two calls, so this also shows that the tap's gap doesn't
  // hold back other effects.
  audio->play(Sfx::explosion);
  audio->play(Sfx::explosion);
  const std::vector<std::string> expected = {"explosion stop", "explosion volume 0.800000", "explosion play",
                                             "explosion stop", "explosion volume 0.800000", "explosion play"};
  EXPECT_EQ(log.take(), expected);
}

TEST_F(AudioServiceTest, EffectsPlayBeforeTheProfileLoads) {
  auto audio = make();
  audio->start();
  log.take();
  audio->play(Sfx::fanfare);
  EXPECT_EQ(log.take().back(), "fanfare play");
}

TEST_F(AudioServiceTest, SoundOffSilencesEffectsOnlyAndMusicFollowsItsSwitch) {
  useProfile();
  profile->setSound(false);
  auto audio = make();
  audio->start();
  EXPECT_EQ(log.take().back(), "music play");
  for (Sfx effect : kAllSfx) audio->play(effect);
  EXPECT_TRUE(log.take().empty());

  profile->setMusic(false);
  // Repeating syncMusic() with the switch unchanged must send nothing, or the music would restart.
  audio->syncMusic();
  EXPECT_EQ(log.take(), std::vector<std::string>{"music stop"});
  audio->syncMusic();
  EXPECT_TRUE(log.take().empty());
  profile->setMusic(true);
  audio->syncMusic();
  EXPECT_EQ(log.take(), std::vector<std::string>{"music play"});
}

TEST_F(AudioServiceTest, MusicPlaysOnlyInTheForeground) {
  useProfile();
  auto audio = make();
  audio->start();
  log.take();
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(audio->foreground());
  EXPECT_EQ(log.take(), std::vector<std::string>{"music stop"});
  // The music already stopped on going inactive, so a second background state adds no second stop.
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
  EXPECT_TRUE(log.take().empty());
  // Back in front with the music switched off meanwhile: it stays quiet.
  profile->setMusic(false);
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_TRUE(audio->foreground());
  EXPECT_TRUE(log.take().empty());
  profile->setMusic(true);
  // No syncMusic() followed the switch, so the music is still stopped here: suspending logs
  // nothing, and the return to the front alone starts it.
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
  Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(log.take(), std::vector<std::string>{"music play"});
}

TEST_F(AudioServiceTest, AStartThatFailsHalfWayKeepsThePlayersMadeSoFar) {
  // Coin is fourth in the making order, so tap, success and alert exist while everything after it,
  // music included, does not. started() still turns true, and playing a missing player is silently
  // ignored.
  log.failOn = QStringLiteral("audio/coin.wav");
  auto audio = make();
  audio->start();
  EXPECT_TRUE(audio->started());
  EXPECT_EQ(log.take(), (std::vector<std::string>{"tap made", "success made", "alert made"}));
  audio->play(Sfx::alert);
  audio->play(Sfx::coin);
  audio->play(Sfx::fanfare);
  audio->syncMusic();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"alert stop", "alert volume 0.800000", "alert play"}));
}

TEST_F(AudioServiceTest, NothingPlaysBeforeTheStartOrInTestMode) {
  auto early = make();
  early->play(Sfx::success);
  early->syncMusic();
  EXPECT_TRUE(log.take().empty());

  auto silent = make(true);
  silent->start();
  silent->play(Sfx::success);
  EXPECT_FALSE(silent->started());
  EXPECT_TRUE(log.take().empty());
  // The test binary marks itself, so the run's own service stays silent too.
  EXPECT_TRUE(AudioService::testingFromEnvironment());
  // This is the shared instance, not one from make(), so its silence comes from the environment
  // mark.
  AudioService::instance().start();
  EXPECT_FALSE(AudioService::instance().started());
}

// Reads a little-endian number out of a WAV header.
quint32 le(const QByteArray& b, int at, int size) {
  quint32 v = 0;
  // Goes from the highest byte down: 22 56 00 00 in hex gives 0x5622, or 22050. Without the cast
  // to quint8, a byte of 0x80 or more could sign-extend and overwrite the higher bits. The caller
  // must make sure at + size lies within the array.
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b[at + i]);
  return v;
}

TEST(AudioAssetsTest, EverySoundIsAShortMonoWaveAt22kHz) {
  QStringList names;
  for (Sfx effect : kAllSfx) names << sfxName(effect);
  names << QStringLiteral("music");
  EXPECT_EQ(names.size(), 8);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QFile file(assetFolder() + QStringLiteral("/audio/") + name + QStringLiteral(".wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    // Guards the fixed offsets read below, which assume the plain 44-byte header.
    ASSERT_GT(wav.size(), 44);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(le(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(le(wav, 22, 2), 1u);  // mono
    EXPECT_EQ(le(wav, 24, 4), 22050u);
    EXPECT_EQ(le(wav, 34, 2), 16u);
    // Two bytes a sample make 44100 bytes a second, so an effect must hold fewer than 88200 bytes
    // after the header.
    const double seconds = (wav.size() - 44) / (22050.0 * 2);
    EXPECT_LT(seconds, name == QStringLiteral("music") ? 30.0 : 2.0);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
