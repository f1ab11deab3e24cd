#pragma once
// The world economic crises of the modern era: how long each lasts, how it
// moves prices, whom it strikes, and the answers a country may choose.

#include <string>
#include <vector>

#include "model/enums.h"
#include "model/ordered_map.h"
#include "rules/modifier_map.h"

namespace dravik {

struct CrisisOption {
  std::string id;
  std::string name;  // also the label of the temporary modifiers it adds
  std::string effect;
  double costShare;  // one-time cost as a share of the country's product
  ModifierMap modifiers;
  double approval;
  double stability;
  double reputation;
  CrisisFit fit;
  double weight;  // in the computer opponents' random choice
};

struct CrisisDef {
  CrisisKind kind;
  std::string name;
  std::string description;
  int minDays;
  int maxDays;
  OrderedMap<Good, double> priceShifts;  // percent; negative when the price falls
  ModifierMap worldModifiers;
  ModifierMap importerModifiers;  // for importers of the goods whose shift is positive
  ModifierMap debtorModifiers;    // for countries whose debt exceeds 0.9 of their product
  std::vector<CrisisOption> options;
  std::string key;
};

/// Every crisis's row, indexed by `enumIndex(kind)`.
const std::vector<CrisisDef>& crisisDefs();
/// The row of a crisis kind (`Crisis::def`).
const CrisisDef& crisisDef(CrisisKind kind);

}  // namespace dravik
