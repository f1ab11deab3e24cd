#pragma once
// The planner that composes a new operation (its target, doctrine, forces and missiles) and launches it.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "features/war/operation_sheet_planner_view.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class SheetRoute;
struct AirWing;
struct Army;
struct Fleet;

namespace op_planner {

class Planner : public QWidget {
  Q_OBJECT

 public:
  Planner(GameController& controller, SheetRoute* route, QWidget* parent = nullptr);

  /// The player's armies with units and in no active operation; with a target, nearest first.
  static std::vector<const Army*> myArmies(const GameController& controller, const PlannerState& plan);
  static std::vector<const AirWing*> myWings(const GameController& controller);
  static std::vector<const Fleet*> myFleets(const GameController& controller);
  static bool wingInRange(const GameController& controller, const PlannerState& plan, const AirWing& wing);
  /// Replaces every force choice with the proposal for the target and doctrine; nothing without a target.
  static void suggest(const GameController& controller, PlannerState& plan);

  const PlannerState& plan() const { return plan_; }
  /// A tap on a doctrine card that is not dimmed.
  void chooseDoctrine(Doctrine doctrine);
  void pickTarget();
  void launchOperation();
  void rebuild();

 private:
  void toggle_(std::vector<std::int64_t>& ids, std::int64_t id, bool on);
  void setMissiles_(UnitType type, std::int64_t count);
  void addForces_(QVBoxLayout* column, QWidget* body, const OpPlannerView& view);
  QWidget* armyTile_(const ArmyTileView& tile, QWidget* body);
  QWidget* missileRow_(const MissileRowView& row, QWidget* body);
  QWidget* estimateBar_(const EstimateBarView& view);

  QPointer<GameController> controller_;
  QPointer<SheetRoute> route_;
  PlannerState plan_;
  QWidget* content_ = nullptr;
};

}  // namespace op_planner

void showOperationPlanner(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
