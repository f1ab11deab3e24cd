#pragma once
// Phased military operations: the sheet that lists those against us and ours,
// the card of one operation (also drawn by the dashboard and the war room),
// the row of phase chips, the report of a finished operation, and the planner
// that composes a new one and launches it. The views only read the world; the
// card's buttons and the planner's launch send commands.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

#include "model/enums.h"
#include "model/map_types.h"
#include "rules/doctrines.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class LivePage;
class SheetRoute;
struct AirWing;
struct Army;
struct Fleet;
struct MilitaryOperation;

// ---- Phase chips ----------------------------------------------------------------------------------

struct PhaseChipView {
  QString text;  // the label, then " N ي" for a phase with planned days
  const char* icon = "";
  unsigned int color = 0;
  bool done = false;
  bool current = false;  // filled stronger than the others
};
/// Chips of the phases: before `current` done, at it current, after it to come; -1 previews them all.
/// Whether the game's era fights `phase`: 1200 has no cyber, air or missile phase.
bool phaseOfTheEra(OpPhase phase);
/// The chips of the phases the era fights, `current` counted among all of them.
std::vector<PhaseChipView> phaseChips(const std::vector<PhaseDef>& phases, int current);

/// The phases as a wrapping row of chips with a chevron between two; the row is named `name`,
/// its chips `name`-0, `name`-1 …
class PhaseTimeline : public QWidget {
  Q_OBJECT

 public:
  PhaseTimeline(const std::vector<PhaseDef>& phases, int current, QWidget* parent = nullptr,
                const QString& name = QStringLiteral("phase-timeline"));

  const std::vector<PhaseChipView>& chips() const { return chips_; }

 private:
  std::vector<PhaseChipView> chips_;
};

// ---- One operation --------------------------------------------------------------------------------

struct OpMeterView {
  QString label;
  double value = 0;  // unclamped; the bar clamps it
  unsigned int color = 0;
  QString percent;
};

struct OperationCardView {
  std::int64_t id = 0;
  const char* icon = "";
  unsigned int color = 0;  // the status colour
  QString title;
  QString subtitle;  // the doctrine " على " the place
  QString status;
  std::vector<PhaseDef> phases;
  int current = 0;
  std::vector<OpMeterView> meters;  // empty when compact
  QString losses;                   // empty when compact
  QStringList log;                  // newest first
  bool mapButton = false;
  bool nextButton = false;
  bool cancelButton = false;
  int target = -1;
};
OperationCardView operationCardView(const GameController& controller, const MilitaryOperation& op, bool hostile,
                                    bool detailed, bool compact);

/// The card of one operation, named "op-<id>"; callers that list operations otherwise rename it.
class OperationCard : public QWidget {
  Q_OBJECT

 public:
  OperationCard(GameController& controller, const MilitaryOperation& op, bool hostile, bool detailed, bool compact,
                QWidget* parent = nullptr);

  const OperationCardView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  OperationCardView view_;
};

// ---- The operations sheet -------------------------------------------------------------------------

struct OperationsSheetView {
  bool atWar = false;  // the new-plan button, else the peace hint
  std::vector<const MilitaryOperation*> hostile;  // list order
  std::vector<const MilitaryOperation*> own;      // latest launched first
};
OperationsSheetView operationsSheetView(const GameController& controller);

/// The sheet's body; redrawn on every change of the controller.
class OperationSheetOperations : public QWidget {
  Q_OBJECT

 public:
  explicit OperationSheetOperations(GameController& controller, QWidget* parent = nullptr);

  void rebuild();

 private:
  QWidget* build_();

  QPointer<GameController> controller_;
  LivePage* scroll_ = nullptr;
};

void showOperations(QWidget* context, GameController& controller, std::function<void()> done = {});

// ---- The report -----------------------------------------------------------------------------------

struct OpStatView {
  QString label;
  QString value;
  const char* icon = "";
};

struct OperationReportView {
  const char* icon = "";
  unsigned int color = 0;
  QString title;
  QString line;
  std::vector<PhaseDef> phases;
  int current = 0;
  std::vector<OpStatView> stats;
  QStringList log;  // the newest 4, newest first
};
OperationReportView operationReportView(const GameController& controller, const MilitaryOperation& op);

/// A heavy pulse, then the report dialog; `done` when it closes (at once without a window).
void showOperationReport(QWidget* context, GameController& controller, const MilitaryOperation& op,
                         std::function<void()> done = {});

// ---- The planner ----------------------------------------------------------------------------------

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
struct PlannerState;
}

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

void registerOperationSheet(Navigator& navigator);

}  // namespace dravik
