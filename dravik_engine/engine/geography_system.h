#pragma once
// Coasts, arms-industry programmes and landlocked navies.

#include <optional>
#include <string>

#include "model/enums.h"

namespace dravik {

class Sim;

class GeographySystem {
 public:
  explicit GeographySystem(Sim& sim);

  void daily();
  bool hasCoast(int country) const;
  std::optional<std::string> navyBlocker(int country) const;
  std::optional<std::string> startProgram(int country);
  std::optional<std::string> unitBlocker(int country, UnitType type) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
