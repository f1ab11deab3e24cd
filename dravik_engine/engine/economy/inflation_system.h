#pragma once
// The tools a government uses against inflation: the explanation of its causes
// (mirroring the monthly rule for display), liquidity absorption and price controls.

#include <optional>
#include <string>
#include <vector>

namespace dravik {

class Sim;

/// One line of the explanation of a country's inflation.
struct InflationCause {
  std::string key;  // "base", "food", "fuel", "power", "debt", "world" or "policy"
  std::string title;
  double share = 0;  // contribution to the yearly target, signed
  std::string remedy;

  bool operator==(const InflationCause&) const = default;
};

class InflationSystem {
 public:
  explicit InflationSystem(Sim& sim);

  std::vector<InflationCause> causes(int country) const;
  /// The causes' sum less the country's resistance.
  double target(int country) const;
  double resistance(int country) const;
  /// 1 % of GDP.
  double absorbPrice(int country) const;
  /// Absorptions made in the current real-day window.
  int absorbedToday(int country) const;
  bool controlsOn(int country) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> priceControls(int country);
  std::optional<std::string> absorb(int country);

 private:
  Sim& sim_;
};

}  // namespace dravik
