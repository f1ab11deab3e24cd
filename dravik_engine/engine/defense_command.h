#pragma once
// Air-defence sites.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "model/map_types.h"

namespace dravik {

class Sim;

class DefenseCommand {
 public:
  explicit DefenseCommand(Sim& sim);

  void daily();
  /// (done text, refusal).
  std::pair<std::string, std::optional<std::string>> arm(int country);
  std::optional<std::string> reinforce(int country, std::int64_t siteArmyId, const UnitMap& batteries);
  /// (sites made, refusal).
  std::pair<int, std::optional<std::string>> spread(int country);

 private:
  Sim& sim_;
};

}  // namespace dravik
