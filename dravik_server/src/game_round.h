#pragma once
// The running round: its header (id, protection mode, timing, player limit,
// registration flag) around the Sim of its shared world.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "model/json_fwd.h"
#include "online/utc_time.h"

namespace dravik {

class GameState;
class Sim;

/// Real minutes one game day takes: the minutes per day before the pace divided
/// by the pace, a pace of 1 or less counting as 1.
double realMinutesPerDay(double minutesPerDay, double pace);

enum class DayRounding {
  nearest,  // halves away from zero
  up,
};

/// The whole game days a span of real hours lasts when a game day takes
/// realMinutes real minutes; 0 without a span or without real time. Every span
/// the owner or a welcome states in real hours becomes days here, so the
/// protections of one round agree with each other and with their texts.
std::int64_t realHoursAsDays(double hours, double realMinutes, DayRounding rounding);

struct GameRound {
  std::int64_t id = 1;
  std::string protection = "each";  // "each", "together" or "none"
  double minutesPerDay = 15;        // before the world's pace
  int maxPlayers = 8;
  UtcTime start{};
  UtcTime end{};
  std::unique_ptr<Sim> sim;
  std::int64_t startDay = 0;
  bool registration = false;
  /// The round has been finished: its results, prizes and history are written.
  bool finished = false;
  /// The journal generation that follows the save of this round: the records
  /// after the save are in that file and the ones after it.
  std::int64_t journal = 0;

  GameRound();
  GameRound(GameRound&&) noexcept;
  GameRound& operator=(GameRound&&) noexcept;
  ~GameRound();

  GameState& state() const;
  /// minutesPerDay divided by the world's pace, a pace of 1 or less counting as 1.
  double realMinutesPerDay() const;
  /// Real hours as game days at this round's pace.
  std::int64_t daysOfRealHours(double hours, DayRounding rounding) const;
  /// realMinutesPerDay in whole milliseconds, at least 1.
  std::chrono::milliseconds dayLength() const;
  /// The header of the round file: "id", "start", "end", "startDay", "reg",
  /// "mpd", "max", then "pr" only when the mode is not "each" and
  /// "fin": true only once the round is finished, and "jr", the journal
  /// generation after this save, once there is one.
  json::object metaJson() const;
};

}  // namespace dravik
