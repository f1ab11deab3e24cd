#pragma once
// The medieval rows of the goods and buildings catalogues. Each row is made
// from the modern row of its key; the era's catalogues write them over a copy
// of the modern tables, so the key order stays the modern one.

#include <vector>

#include "model/enums.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {

/// The 11 goods shown under medieval names and units.
const GoodDefMap& medievalGoodOverrides();
/// The goods with a medieval row, in `Good` order (a new list at every call).
std::vector<Good> medievalGoods();

/// The 30 building types that can be built in 1200, with their medieval rows.
const BuildingDefMap& medievalBuildingOverrides();

}  // namespace dravik
