#pragma once
// National traits and forms of government. Both catalogues are the same in
// every era; a country names its entries by id, and ids that name no row are
// the callers' to skip or refuse.

#include <string>
#include <string_view>

#include "model/ordered_map.h"
#include "rules/modifier_map.h"

namespace dravik {

struct TraitDef {
  std::string id;
  std::string name;
  std::string effect;
  ModifierMap modifiers;
  bool negative;  // a handicap
  std::string icon;
};

struct GovernmentDef {
  std::string id;
  std::string name;
  int electionYears;  // 0: no elections
  ModifierMap modifiers;
  std::string description;
};

/// The 45 traits by id, the 33 strengths first, then the 12 handicaps.
const OrderedMap<std::string, TraitDef>& traitDefs();
/// The trait of an id, or nullptr when the id names none.
const TraitDef* traitDef(std::string_view id);

/// The 14 forms of government by id.
const OrderedMap<std::string, GovernmentDef>& governmentDefs();
/// The form of an id, or nullptr when the id names none.
const GovernmentDef* governmentDef(std::string_view id);

}  // namespace dravik
