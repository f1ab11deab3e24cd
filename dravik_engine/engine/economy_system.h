#pragma once
// Production with the power grid, the world market, public finance, construction,
// and the weekly and monthly macroeconomy.

#include <optional>
#include <string>
#include <string_view>

#include "model/enums.h"

namespace dravik {

class Sim;
struct ConstructionProject;

class EconomySystem {
 public:
  explicit EconomySystem(Sim& sim);

  void dailyProduction();
  void dailyMarket();
  void dailyFinance();
  void dailyConstruction();
  void settle();
  void weekly();
  void monthly();
  /// Called whenever control of a province or its buildings change.
  void invalidateEffects();
  double countryEffect(int country, std::string_view key) const;
  /// Today's world price of a good, in millions per unit.
  double price(Good good) const;
  void completeBuilding(int country, const ConstructionProject& project);

  // ---- reached by the player's commands ----
  std::optional<std::string> buyGood(int country, Good good, double quantity);
  std::optional<std::string> repayPublicDebt(int country, double amount);

 private:
  Sim& sim_;
};

}  // namespace dravik
