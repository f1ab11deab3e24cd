#pragma once
// Medieval royal houses: calendar, crises, births, deaths, marriages, fealty.
// Everything lives in the world's MedievalState; this class holds only the Sim.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dravik {

class Sim;
struct Treaty;
struct RoyalHouse;
struct MedievalState;

class DynastySystem {
 public:
  explicit DynastySystem(Sim& sim);

  void daily();

  const RoyalHouse* houseOf(int c) const;
  int ageOf(int c) const;
  std::optional<int> heirAge(int c) const;
  std::string rulerOf(int c) const;
  std::string atlas(int c) const;
  MedievalState& m();

  std::optional<std::string> marriageBlocker(int a, int b) const;
  double marriageAcceptance(int a, int b) const;
  std::pair<bool, std::string> proposeMarriage(int country, int other);
  void marry(int a, int b);

  std::optional<int> overlordOf(int c) const;
  std::vector<int> vassalsOf(int c) const;
  std::string breakFealty(int country, Treaty& treaty);
  void resolveCrisis(int c, std::string_view how);

  /// The monthly death chance of a ruler of this age.
  static double deathChance(int age, bool atWar);
  /// A figure of 0..100 moved by amount and kept in range.
  static void _bump(double& figure, double amount) { figure = std::clamp(figure + amount, 0.0, 100.0); }

  // The steps of the daily run, reachable for tests.
  void _month(int c, RoyalHouse& house);
  void _death(int c, RoyalHouse& house);
  std::string _name(int c);
  void _say(int c, const std::string& title, const std::string& body, bool danger = false);
  void _aiMarriages();
  void _aiFealty();
  std::optional<int> _claimant(int c) const;
  void _endCrisis(int c, RoyalHouse& house);
  void _calendar();
  void _kurultai();
  void _clansJoin();
  void _absorb(int a, int v);

 private:
  void startCrisis(int c, RoyalHouse& house, const std::string& old);
  void crisisMonth(int c);
  void scriptedWar(std::string_view a, std::string_view b);
  void delhiIndependence();
  std::optional<int> k(std::string_view code) const;
  std::string nameOf(int c) const;

  Sim& sim_;
};

}  // namespace dravik
