#pragma once
// The single-player day clock: the timer that runs a game day per interval of
// the chosen speed, the pause it takes by itself, the background rule, and
// what each day does with its notices, news, map colouring and month. Online
// it never ticks: the round server keeps the days.

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/pause_cause.h"

namespace dravik {

class GameController;
class UiClock;
class UiTimer;

/// The player's figures at a change of month.
struct CountrySnapshotLite {
  double treasury = 0;
  double approval = 0;
  std::int64_t rank = 0;  // 0: unranked
};

class DayClock {
 public:
  /// Real milliseconds per game day by speed; speed 0 is paused.
  static constexpr std::array<int, 5> kDayMs = {0, 3000, 1400, 650, 280};

  /// Starts paused; no timer runs until `setSpeed`.
  explicit DayClock(GameController& game);
  ~DayClock();
  DayClock(const DayClock&) = delete;
  DayClock& operator=(const DayClock&) = delete;

  int speed() const { return speed_; }
  /// Why the clock stopped by itself; none while it runs or after the player paused it.
  const std::optional<PauseCause>& pauseCause() const { return pauseCause_; }
  void setSpeed(int speed);
  void pause() { setSpeed(0); }
  void setBackground(bool background);
  /// How far the present game day has run, 0 … 1.
  double dayFraction() const;
  /// Stops the timer; the controller's dispose.
  void stop();

 private:
  void _onTimer();
  void _advance();
  void _monthly();
  void _monthReport();
  bool _playing() const;

  GameController& game_;
  UiClock& clock_;
  std::unique_ptr<UiTimer> timer_;
  int speed_ = 0;
  std::optional<PauseCause> pauseCause_;
  bool background_ = false;
  qint64 elapsedMs_ = 0;
  qint64 lastTickMs_ = 0;
  std::int64_t lastRank_ = 0;
  std::optional<CountrySnapshotLite> lastMonth_;
};

}  // namespace dravik
