#pragma once
// The medieval form of the units catalogue: the 16 rows that replace modern
// ones in the campaign of 1200 (sword infantry, spearmen, archers, guards,
// cavalry, siege engines, early cannon, supply caravans and sailing ships), and
// the types that have no medieval form and so cannot be produced then. Both are
// built on first use in each thread and read-only afterwards.

#include "rules/units.h"

namespace dravik {

/// The 16 medieval rows, keyed in their own order (infantry, ifv, apc, specialForces, ...).
const UnitDefMap& medievalUnitOverrides();
/// Every UnitType without a medieval row (34 types).
const UnitTypeSet& medievalBannedUnits();

}  // namespace dravik
