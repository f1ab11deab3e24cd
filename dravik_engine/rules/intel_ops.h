#pragma once
// The intelligence operations catalogue. The medieval era keeps the eight
// operations that are not cyber operations, under medieval names. Every
// accessor reads the thread's current era when called.

#include <string>

#include "model/enums.h"
#include "model/ordered_map.h"

namespace dravik {

struct IntelOpDef {
  IntelOpType type;
  std::string name;
  std::string effect;
  double cost;  // millions, paid at launch
  int days;     // from launch until the operation resolves
  double success;
  double detection;
  bool cyber;
};

using IntelOpDefMap = OrderedMap<IntelOpType, IntelOpDef>;

/// The current era's operations, keyed by type: twelve in the modern era, eight in the medieval.
const IntelOpDefMap& intelOpDefs();
/// The current era's row of a type, or nullptr when the era has no such operation.
const IntelOpDef* intelOpDef(IntelOpType type);
/// The medieval names of the eight operations that exist in that era.
const OrderedMap<IntelOpType, std::string>& medievalIntelOpNames();

}  // namespace dravik
