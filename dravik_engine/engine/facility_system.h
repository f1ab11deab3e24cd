#pragma once
// Building capacity per category and its expansions.

#include <optional>
#include <string>

#include "model/enums.h"

namespace dravik {

class Sim;

class FacilitySystem {
 public:
  explicit FacilitySystem(Sim& sim);

  void ensureCaps();

  // ---- reached by the player's commands ----
  std::optional<std::string> start(int country, BuildingCategory category);
  /// No category: the first running expansion. A category without one changes nothing.
  void cancel(int country, std::optional<BuildingCategory> category);

 private:
  Sim& sim_;
};

}  // namespace dravik
