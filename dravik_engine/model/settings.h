#pragma once
// The per-world switches and round parameters, and the result of a world.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/json_fwd.h"

namespace dravik {

struct GameSettings {
  bool pauseMilitary = true;               // "w": saved and offered, read by no rule
  bool pauseEvents = true;                 // "e"
  bool pauseOffers = true;                 // "p"
  bool nuclearAllowed = true;              // "n"
  bool a = true;                           // "a": carried unchanged, read by no rule
  bool autoDefend = true;                  // "d"
  bool online = false;                     // "o"
  std::int64_t et = 5;                     // "et": carried unchanged, read by no rule
  std::int64_t protectDays = 0;            // "pd": 0 = no start protection
  bool protectionOff = false;              // "pof"
  std::int64_t protectAllUntil = -1;       // "pau": -1 = not set
  double minutesPerDay = 0;                // "mpd": 0 = not set
  double pace = 1;                         // "pace"
  double buildSpeed = 1;                   // "bs"
  double researchSpeed = 1;                // "rs"
  double productionSpeed = 1;              // "ps"
  std::vector<std::int64_t> councilSeats;  // "cs": empty = chosen automatically
  std::int64_t councilPresident = -1;      // "cp": -1 = presidency rotates
  std::int64_t supplyDays = 0;             // "sy": 0 = derived from minutesPerDay
  bool treasuryUpkeep = true;              // "tu"
  double readinessFloor = 0;               // "rf"
  bool evenArms = true;                    // "ea"

  json::object toJson() const;
  static GameSettings fromJson(const json::value& v);

  /// Real minutes per game day once the round's pace is applied.
  double realMinutesPerDay() const;

  void setCouncilPresident(std::int64_t country) { councilPresident = country; }
  void setCouncilSeats(std::vector<std::int64_t> countries) { councilSeats = std::move(countries); }

  bool operator==(const GameSettings&) const = default;
};

struct Outcome {
  std::string status = "playing";    // "s": playing, victory, defeat, ended, coup, electionLost
  std::optional<std::string> title;  // "t"
  std::optional<std::string> body;   // "b"
  std::optional<std::int64_t> day;   // "d"
  std::int64_t topYears = 0;         // "c"

  json::object toJson() const;
  static Outcome fromJson(const json::value& v);

  bool over() const { return status != "playing"; }

  bool operator==(const Outcome&) const = default;
};

}  // namespace dravik
