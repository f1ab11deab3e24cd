#pragma once
// Joint operations from our side: launching one on an enemy province with our
// armies and a common attack day, and joining an ally's with armies of ours.
// Both sheets share the army choice and the force estimate.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/commands/game_command.h"
#include "model/operations.h"
#include "model/wars.h"

namespace dravik {

class GameController;
class Navigator;
struct Proposal;

/// The proposal's "op" as a whole number; none when it carries no number.
std::optional<std::int64_t> proposalOperation(const Proposal& proposal);

struct ArmyPickRow {
  std::int64_t army = 0;
  QString title;
  QString subtitle;  // the route and its bill, or the blocking reason
  bool blocked = false;
  bool checked = false;
  bool enabled = true;  // blocked armies cannot be ticked, a ticked one can always be unticked
};
/// Our free armies, strongest first; `attackDay` makes an army that cannot arrive in time late.
std::vector<ArmyPickRow> armyPickRows(const GameController& controller, int target,
                                      const std::vector<std::int64_t>& chosen, std::optional<int> attackDay);

/// The chosen set after one row's box changed; ticking adds at the end.
std::vector<std::int64_t> pickToggled(std::vector<std::int64_t> chosen, std::int64_t army, bool on);

class ArmyPicker : public QWidget {
  Q_OBJECT

 public:
  ArmyPicker(GameController& controller, int target, const std::vector<std::int64_t>& chosen,
             std::function<void(std::vector<std::int64_t>)> changed,
             std::optional<int> attackDay = std::nullopt, QWidget* parent = nullptr);

  const std::vector<ArmyPickRow>& rows() const { return rows_; }

 private:
  std::vector<ArmyPickRow> rows_;
};

struct JoinSheetView {
  QString title;
  QString organizerLine;
  QString alliesLine;
  bool inWar = false;  // the operation's war is active and we fight in it
  QString enterText;
  double strength = 0;  // the chosen armies and those already committed
  bool joinEnabled = false;
};
JoinSheetView joinSheetView(const GameController& controller, const CoalitionOperation& op,
                            const std::vector<std::int64_t>& chosen);

struct PlannerView {
  QString title;
  std::vector<std::int64_t> armies;  // chosen, in the world's order
  double strength = 0;
  double cost = 0;
  int minimum = 2;
  int delay = 7;  // the stored delay within minimum … 30
  QString delayLine;
  QString invitees;
  QString costLine;
  bool costOver = false;
  bool launchEnabled = false;
};
PlannerView plannerView(const GameController& controller, const War& war, int target, int delay,
                        const std::vector<std::int64_t>& chosen);

/// Joining the operation of the invitation; an operation that no longer exists toasts "انتهت هذه العملية".
void showCoalitionJoin(QWidget* context, GameController& controller, const Proposal& proposal,
                       std::function<void()> done);
/// A new joint operation of the war on `province`; `done` when the sheet closes.
void showCoalitionPlanner(QWidget* context, GameController& controller, const War& war, int province,
                          std::function<void()> done);

void registerCoalitionJoin(Navigator& navigator);
void registerCoalitionPlanner(Navigator& navigator);

}  // namespace dravik
