#pragma once
// Which research branch governs a unit or building type, and the level of arms
// industry a unit type needs. The military system checks both before a country
// may produce a unit; the construction rules read a building's branch for its
// research requirement.

#include "model/enums.h"

namespace dravik {

/// The research branch of a unit type, from its row in the current era's catalogue.
TechBranch unitBranch(UnitType type);

/// The arms-industry level (0 to 3) a unit type needs in the current era; 0 in the medieval era.
int industryNeed(UnitType type);

/// The research branch of a building type of the given category: a fixed branch
/// for the types that have one, else the branch of the category.
TechBranch buildingBranch(BuildingType type, BuildingCategory category);
/// The research branch of a building type, its category taken from the current era's catalogue.
TechBranch buildingBranch(BuildingType type);

}  // namespace dravik
