#pragma once
// What one building type gives and costs at a level: its goods, power,
// military production, GDP, jobs, special effects and upkeep, headed by what
// it brings the treasury in a year, then the price of building it. The lines
// are computed once, from the catalogue row and the prices given.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "ui/navigator.h"

namespace dravik {

struct BuildingDef;

/// Today's world price of one unit of a good, in millions.
using PriceLookup = std::function<double(Good good)>;

/// One line of what a building brings (good) or costs (not good).
struct BenefitLine {
  QString text;
  bool good = false;
  friend bool operator==(const BenefitLine&, const BenefitLine&) = default;
};

/// round(x × 100) followed by "%".
QString buildingPercent(double x);
/// x as a whole number when it is one, else with one decimal.
QString buildingNumber(double x);

/// The line of a special effect with its value at the level; none for a key the game does not describe.
std::optional<BenefitLine> buildingEffectText(std::string_view key, double value);

/// The treasury line first, then production, use, power, military production, GDP, jobs, effects and upkeep.
std::vector<BenefitLine> buildingBenefits(const BuildingDef& row, int level, const PriceLookup& price,
                                          double taxShare);

/// What the sheet shows.
struct BuildingInfoView {
  QString title;
  QString description;
  QString levelLine;
  std::vector<BenefitLine> benefits;
  QString construction;  // always of level 1
  std::optional<QString> upgradeNote;
};
BuildingInfoView buildingInfoView(BuildingType type, const PriceLookup& price, double taxShare, int level);

/// Opens the sheet of the building type at `level`, capped at 0.7 of the window; `done` once it closes.
void showBuildingInfo(QWidget* context, BuildingType type, const PriceLookup& price, double taxShare,
                      int level = 1, std::function<void()> done = {});

/// The Navigator's body of `ShowBuildingInfo`; without a price lookup it reads the controller's world
/// prices and the player's tax share.
void registerBuildingInfo(Navigator& navigator);

}  // namespace dravik
