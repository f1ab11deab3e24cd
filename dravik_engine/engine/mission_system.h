#pragma once
// Missions of online rounds.

#include <string>
#include <vector>

namespace dravik {

class Sim;

class MissionSystem {
 public:
  explicit MissionSystem(Sim& sim);

  /// The names of today's daily missions of the player.
  std::vector<std::string> currentDaily() const;
  /// The names of this week's missions of the player.
  std::vector<std::string> current() const;

 private:
  Sim& sim_;
};

}  // namespace dravik
