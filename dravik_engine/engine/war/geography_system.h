#pragma once
// Coasts, arms-industry programmes and landlocked navies.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;

class GeographySystem {
 public:
  explicit GeographySystem(Sim& sim);

  void daily();
  bool hasCoast(int country) const;
  /// A ready naval base or shipyard abroad.
  bool hasPortAbroad(int country) const;
  std::optional<std::string> navyBlocker(int country) const;
  /// The navy refusal for units of the sea domain, nothing otherwise.
  std::optional<std::string> unitBlocker(int country, UnitType type) const;
  /// The arms-industry level 0..3.
  int armsLevel(int country) const;
  std::optional<std::string> industryBlocker(int country, UnitType type) const;
  int programDays(int country) const;
  double programCost(int country) const;
  std::optional<std::string> programBlocker(int country) const;
  std::optional<std::string> startProgram(int country);
  /// (strengths, weaknesses) of the country's land for its panel; hideFigures leaves out food and industry.
  std::pair<std::vector<std::string>, std::vector<std::string>> profile(int country, bool hideFigures) const;
  /// The text of an arms-industry level.
  static const char* levelText(int level);

 private:
  Sim& sim_;
};

}  // namespace dravik
