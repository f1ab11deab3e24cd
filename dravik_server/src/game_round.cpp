#include "game_round.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "model/json_util.h"
#include "model/state_ranges.h"

namespace dravik {

GameRound::GameRound() = default;
GameRound::GameRound(GameRound&&) noexcept = default;
GameRound& GameRound::operator=(GameRound&&) noexcept = default;
GameRound::~GameRound() = default;

GameState& GameRound::state() const {
  return sim->state;
}

double realMinutesPerDay(double minutesPerDay, double pace) {
  return minutesPerDay / std::max(pace, 1.0);
}

std::int64_t realHoursAsDays(double hours, double realMinutes, DayRounding rounding) {
  if (!(realMinutes > 0) || !(hours > 0)) return 0;
  const double days = hours * 60.0 / realMinutes;
  // Up ignores the noise a division leaves: 168 hours at 7 minutes and pace 5 are 7200 days, not 7201.
  const double whole = rounding == DayRounding::up ? std::ceil(days - 1e-9) : roundHalfAway(days);
  return static_cast<std::int64_t>(std::min(whole, static_cast<double>(kMaxSavedDay)));
}

double GameRound::realMinutesPerDay() const {
  return dravik::realMinutesPerDay(minutesPerDay, sim->state.settings.pace);
}

std::int64_t GameRound::daysOfRealHours(double hours, DayRounding rounding) const {
  return realHoursAsDays(hours, realMinutesPerDay(), rounding);
}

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
  if (journal > 0) o["jr"] = journal;
  return o;
}

}  // namespace dravik
