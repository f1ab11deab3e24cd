#pragma once
// The research catalogue: twelve branches of five levels, the cost of a level,
// and the branches, names and icons of each era. Every accessor reads the
// thread's current era when called.

#include <string>
#include <vector>

#include "model/enums.h"
#include "rules/modifier_map.h"

namespace dravik {

struct TechDef {
  TechBranch branch;
  int level;
  std::string name;
  std::string effect;
  ModifierMap modifiers;

  /// Research points of this row's level.
  double cost() const;
};

/// Research points of a level: 300, 900, 2200, 5200, and 12000 for level 5 or any other.
double techLevelCost(int level);

/// The current era's 60 rows.
const std::vector<TechDef>& techDefs();
/// The 30 medieval rows, then the modern rows of the six branches closed in that era.
const std::vector<TechDef>& medievalTechDefs();
/// The first row of `techDefs` with this branch and level; throws std::out_of_range when none.
const TechDef& techDef(TechBranch branch, int level);

/// The branches in which research can be started in the current era.
const std::vector<TechBranch>& eraTechBranches();
/// Branch names and icon names of the current era, indexed by `enumIndex(branch)`.
const std::vector<std::string>& techBranchNames();
const std::vector<std::string>& techBranchIcons();

}  // namespace dravik
