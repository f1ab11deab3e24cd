#include "game_round.h"

#include <algorithm>
#include <cmath>

#include "engine/sim.h"
#include "model/json_util.h"

namespace dravik {

GameRound::GameRound() = default;
GameRound::GameRound(GameRound&&) noexcept = default;
GameRound& GameRound::operator=(GameRound&&) noexcept = default;
GameRound::~GameRound() = default;

GameState& GameRound::state() const { return sim->state; }

double GameRound::realMinutesPerDay() const { return minutesPerDay / std::max(sim->state.settings.pace, 1.0); }

std::chrono::milliseconds GameRound::dayLength() const {
  const double ms = std::round(realMinutesPerDay() * 60000.0);
  // A day of no length would make every moment a day due.
  return std::chrono::milliseconds(std::max<std::int64_t>(1, static_cast<std::int64_t>(ms)));
}

json::object GameRound::metaJson() const {
  json::object o;
  o["id"] = id;
  o["start"] = writeUtcTime(start);
  o["end"] = writeUtcTime(end);
  o["startDay"] = startDay;
  o["reg"] = registration;
  o["mpd"] = finiteOr0(minutesPerDay);
  o["max"] = maxPlayers;
  if (protection != "each") o["pr"] = protection;
  if (finished) o["fin"] = true;
  return o;
}

}  // namespace dravik
