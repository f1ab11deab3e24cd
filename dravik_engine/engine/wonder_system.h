#pragma once
// The race for the world wonders.

#include "rules/modifier_map.h"

namespace dravik {

class Sim;

class WonderSystem {
 public:
  explicit WonderSystem(Sim& sim);

  void daily();
  /// The summed modifiers of the wonders the country owns.
  ModifierMap modifiersOf(int country) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
