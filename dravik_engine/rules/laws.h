#pragma once
// The national laws a government can set, each with two to five options. The
// catalogue is the same in both eras; 1200 is not offered an option of the
// modern world. A country that has chosen no option for a
// law stands at the law's default option.

#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/ordered_map.h"

namespace dravik {

/// One option of a law.
struct LawOption {
  std::string name;                           // Arabic name
  std::string effect;                         // short Arabic text of what the option does
  OrderedMap<std::string, double> modifiers;  // named modifiers added while in force
  bool wartimeOnly = false;                   // may be chosen only while at war
  double influenceCost = 0;                   // influence points that choosing it costs
  bool modernOnly = false;                    // names a thing 1200 has not: not offered there
};

/// One law; `id` is the key of a country's laws map.
struct LawDef {
  std::string id;
  std::string name;  // Arabic name
  std::vector<LawOption> options;
  int defaultOption = 0;  // index of the option in force while none is chosen
};

/// Whether a world of `era` offers the option; a stored choice keeps its effect either way.
bool offeredIn(const LawOption& option, Era era);

/// The 18 laws, in the order their modifiers are applied.
const std::vector<LawDef>& lawDefs();
/// The law with this id; throws std::out_of_range when no law has it.
const LawDef& lawDef(std::string_view id);
/// The law with this id, or null when no law has it.
const LawDef* findLaw(std::string_view id);

}  // namespace dravik
