#pragma once
// Producer unions of goods in online rounds.

#include <optional>
#include <string>

#include "model/enums.h"

namespace dravik {

class Sim;

class UnionSystem {
 public:
  explicit UnionSystem(Sim& sim);

  void daily();
  std::optional<double> target(Good good) const;
  std::optional<std::string> vote(int country, Good good, double figure);

 private:
  Sim& sim_;
};

}  // namespace dravik
