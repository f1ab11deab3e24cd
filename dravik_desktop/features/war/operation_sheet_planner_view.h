#pragma once
// What the operation planner shows, read from the world and the plan being composed: the doctrine
// cards, the forces' tiles, the missiles' rows and the running estimate.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "model/map_types.h"
#include "rules/doctrines.h"

namespace dravik {

class GameController;

struct DoctrineCardView {
  Doctrine doctrine{};
  QString name;
  bool chosen = false;
  bool dimmed = false;  // needs a coastal target it does not have
  QString description;  // only on the chosen card
  QString bestFor;      // "تناسب: …", only on the chosen card
  std::vector<PhaseDef> phases;
};

struct ArmyTileView {
  std::int64_t id = 0;
  QString title;
  QString sub;
  double balance = 0;
  unsigned int balanceColor = 0;
  QString branches;
  unsigned int branchesColor = 0;
  bool checked = false;
};

struct ForceTileView {
  std::int64_t id = 0;
  QString title;
  QString sub;
  unsigned int subColor = 0;
  bool enabled = true;
  bool checked = false;
};

struct MissileRowView {
  UnitType type{};
  QString name;
  QString sub;
  std::int64_t stock = 0;
  std::int64_t chosen = 0;
  std::int64_t step = 1;
  std::int64_t maximum = 0;  // of the count dialog
  bool inRange = false;
  double opacity = 1;
  bool minusEnabled = false;
  bool plusEnabled = false;
  QString dialogTitle;
};

struct EstimateBarView {
  bool secret = false;
  QString firstLabel;
  std::optional<double> odds;  // none in secret mode
  unsigned int oddsColor = 0;
  double prep = 0;
  QString days;
  QString warnings;  // the first two joined, empty when none
};

namespace op_planner {

/// The plan being composed; ids in the order they were added.
struct PlannerState {
  std::optional<StrikeAim> chosenTarget;
  Doctrine chosenDoctrine = Doctrine::shockAndAwe;
  std::vector<std::int64_t> pickedArmies;
  std::vector<std::int64_t> pickedWings;
  std::vector<std::int64_t> pickedFleets;
  UnitMap pickedMissiles;
};

}  // namespace op_planner

struct OpPlannerView {
  bool hasTarget = false;
  QString targetName;
  QString targetLine;
  std::vector<DoctrineCardView> doctrines;
  bool armiesBlock = false;
  bool wingsBlock = false;
  bool fleetsBlock = false;
  bool missilesBlock = false;
  std::vector<ArmyTileView> armies;  // at most 8
  std::vector<ForceTileView> wings;
  std::vector<ForceTileView> fleets;
  std::vector<MissileRowView> missiles;
  std::optional<EstimateBarView> estimate;
};
OpPlannerView opPlannerView(const GameController& controller, const op_planner::PlannerState& plan);
/// The odds' colour: amber in secret mode, else green from 0.65, amber from 0.4, red below.
unsigned int plannerOddsColor(double odds, bool secret);

/// The missiles the planner offers, in the order of their rows.
inline constexpr UnitType kPlannerMissiles[] = {UnitType::cruiseMissile, UnitType::shortRangeBallistic,
                                                UnitType::mediumRangeBallistic, UnitType::hypersonicMissile};

}  // namespace dravik
