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
  // ---- small-country bonus (read by the world market)
  /// 10 less the provinces the atlas gives the country, at least 0; 0 for an index outside the atlas.
  int smallBonus(int country) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
