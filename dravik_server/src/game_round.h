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

  GameRound();
  GameRound(GameRound&&) noexcept;
  GameRound& operator=(GameRound&&) noexcept;
  ~GameRound();

  GameState& state() const;
  /// minutesPerDay divided by the world's pace, a pace of 1 or less counting as 1.
  double realMinutesPerDay() const;
  /// realMinutesPerDay in whole milliseconds, at least 1.
  std::chrono::milliseconds dayLength() const;
  /// The header of the round file: "id", "start", "end", "startDay", "reg",
  /// "mpd", "max", then "pr" only when the mode is not "each" and
  /// "fin": true only once the round is finished.
  json::object metaJson() const;
};

}  // namespace dravik
