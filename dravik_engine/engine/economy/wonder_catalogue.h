#pragma once
// The world wonders of the modern era: one constant row per wonder.

#include <string>
#include <vector>

#include "model/wonder_state.h"
#include "rules/modifier_map.h"

namespace dravik {

struct WonderDef {
  WonderType type;
  std::string name;
  std::string description;
  std::vector<std::string> perks;
  double cost;      // millions
  int onlineHours;  // real hours in an online round
  int days;         // game days in single player
  ModifierMap modifiers;
  double prestige;
  double seasonPoints;
};

/// The row of the wonder.
const WonderDef& wonderDef(WonderType type);

}  // namespace dravik
