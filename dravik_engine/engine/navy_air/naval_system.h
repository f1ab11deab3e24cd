#pragma once
// Sea power: fleet strength and command of the sea, blockades and their
// clashes, the loss exchange every naval fight shares, and the straits.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravik {

class Sim;
struct Fleet;
struct StraitDef;

/// One country's share of its trade that passes a strait.
struct StraitDependent {
  std::string_view country;  // atlas id
  double share;
};

class NavalSystem {
 public:
  explicit NavalSystem(Sim& sim);

  // ---- strength (naval_strength.cpp)
  double fleetPower(const Fleet& fleet) const;
  double navalPower(int country) const;
  double coastalDefense(int country) const;
  /// Whether the country's side commands the sea against the enemy.
  bool hasNavalSuperiority(int country, int enemy) const;
  /// (ours, theirs): the two sides' fleet strength near the province.
  std::pair<double, double> localPower(int country, int enemy, int province) const;

  // ---- the daily step, blockades and clashes (naval_system.cpp)
  void daily();
  double blockadeLevel(int country) const;
  /// Side b takes the fire of power a first, then side a that of power b.
  void exchange(const std::vector<Fleet*>& a, const std::vector<Fleet*>& b, double powerA, double powerB);
  void reportClash(const std::vector<Fleet*>& a, const std::vector<Fleet*>& b, const std::string& place);
  void _navalClash(int country);
  bool _hostile(const Fleet& a, const Fleet& b) const;

  // ---- straits (naval_straits.cpp)
  /// None while the strait has no holder.
  std::optional<double> straitRule(std::string_view strait, int country) const;
  std::optional<std::string> setStraitRule(int country, std::string_view strait,
                                           std::optional<int> forCountry, double fee);
  static std::string straitRuleText(double rule);
  std::optional<std::string> setStraitBlocFree(int country, std::string_view strait, bool on);
  static double straitDependence(std::string_view strait, std::string_view countryId);
  /// The dependence row of the strait in table order; empty for a strait not in the table.
  static std::span<const StraitDependent> straitDependents(std::string_view strait);
  double straitSeverity(std::string_view strait) const;
  void straitShocks();
  void _updateStraits();
  void _straitBattles();
  void _straitWatch();
  void _straitTolls();

 private:
  void _damage(const std::vector<Fleet*>& side, double enemyPower, double ownPower);
  void _dropEmptyFleets();
  const StraitDef* _strait(std::string_view id) const;

  Sim& sim_;
  std::vector<double> blockade_;  // today's level by country; never saved
  bool watchKeysMaybe_ = true;    // "sw_" keys may be in the statistics (a loaded world may hold some)
};

}  // namespace dravik
