#pragma once
// Knowledge between countries and intelligence operations.

#include <optional>
#include <string>

#include "model/enums.h"

namespace dravik {

class Sim;

class IntelSystem {
 public:
  explicit IntelSystem(Sim& sim);

  void daily();
  std::optional<std::string> launch(int country, int target, IntelOpType type);
  /// The country's counter-intelligence strength: its security budget, buildings and modifier.
  double counterPower(int country) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
