#pragma once
// The tools a government uses against inflation.

#include <optional>
#include <string>

namespace dravik {

class Sim;

class InflationSystem {
 public:
  explicit InflationSystem(Sim& sim);

  // ---- reached by the player's commands ----
  std::optional<std::string> priceControls(int country);
  std::optional<std::string> absorb(int country);

 private:
  Sim& sim_;
};

}  // namespace dravik
