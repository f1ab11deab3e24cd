#pragma once
// The race for the world wonders.

#include <optional>
#include <string>

#include "model/wonder_state.h"
#include "rules/modifier_map.h"

namespace dravik {

class Sim;

class WonderSystem {
 public:
  explicit WonderSystem(Sim& sim);

  void daily();
  /// The summed modifiers of the wonders the country owns.
  ModifierMap modifiersOf(int country) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> start(int country, WonderType wonder);
  std::optional<std::string> cancel(int country);
  /// The wonder's Arabic name.
  static std::string wonderName(WonderType wonder);

 private:
  Sim& sim_;
};

}  // namespace dravik
