#pragma once
// Blockades, blockade clashes and straits.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dravik {

class Sim;

class NavalSystem {
 public:
  explicit NavalSystem(Sim& sim);

  void daily();
  double blockadeLevel(int country) const;
  std::optional<std::string> setStraitBlocFree(int country, std::string_view strait, bool on);
  std::optional<std::string> setStraitRule(int country, std::string_view strait,
                                           std::optional<int> forCountry, double fee);
  /// None while the strait has no holder.
  std::optional<double> straitRule(std::string_view strait, int country) const;
  /// Whether the country's side commands the sea against the enemy.
  bool hasNavalSuperiority(int country, int enemy) const;
  /// (ours, theirs): the two sides' fleet strength near the province.
  std::pair<double, double> localPower(int country, int enemy, int province) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
