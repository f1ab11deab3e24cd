#pragma once
// Achievements a player earns across games, and the commander ranks that the
// experience they bring adds up to. The tests only read a world; which
// achievements are unlocked lives in the player's profile, not in the world.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dravik {

class GameState;

/// True when the achievement is met in that world.
using AchievementCheck = bool (*)(const GameState&);

struct AchievementDef {
  std::string id;  // stored in the profile's list of unlocked achievements
  std::string name;
  std::string description;
  std::string icon;  // icon name the client shows
  int points;        // experience awarded on unlocking
  AchievementCheck check;
};

/// The 38 achievements, in their fixed order.
const std::vector<AchievementDef>& achievementDefs();

struct CommanderRank {
  std::int64_t threshold;  // experience from which the rank is held
  std::string name;
};

/// The ten ranks, in ascending thresholds.
const std::vector<CommanderRank>& commanderRanks();

/// The highest rank whose threshold is at most xp; the lowest rank for negative xp.
std::string commanderRank(std::int64_t xp);
/// (xp above the current rank's threshold, width of the current rank); (1, 1) at the top rank.
std::pair<std::int64_t, std::int64_t> rankProgress(std::int64_t xp);

}  // namespace dravik
