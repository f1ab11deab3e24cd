#pragma once
// A player's record in an online round: start figures and achievement counters.

#include "model/json_fwd.h"

namespace dravik {

struct SeasonRecord {
  int country = 0;              // "c"
  int joinDay = 0;              // "j"
  bool eligible = true;         // "e": may win the round's prizes
  double startGdp = 1;          // "g": GDP right after the levelled start, at least 1
  int startProvinces = 0;       // "p"
  int startTech = 0;            // "t": research levels summed over the branches
  bool levelled = false;        // "st"
  int battlesWon = 0;           // "b"
  int operationsWon = 0;        // "o"
  int treatiesSigned = 0;       // "tr"
  int resolutionsPassed = 0;    // "r"
  int goodDays = 0;             // "gd"
  int capitalLostDays = 0;      // "cl"
  int treasures = 0;            // "ts"
  double sitePoints = 0;        // "sg"
  bool waived = false;          // "pw": start protection set aside
  bool droppedForGood = false;  // "pdr"
  int extraProtectDays = 0;     // "xp"
  int boostUntil = -1;          // "bu": last day of the late-join boost
  int welcomeUntil = -1;        // "wu": last day of the welcome gift's speed-up

  json::object toJson() const;
  static SeasonRecord fromJson(const json::value& v);
  bool operator==(const SeasonRecord&) const = default;
};

}  // namespace dravik
