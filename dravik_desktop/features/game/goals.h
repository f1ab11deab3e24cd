#pragma once
// Commander goals: three short targets measured on the live world. Their whole
// state is a few client-owned statistics keys, so nothing here is stored apart
// from the world.

#include <QString>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/navigator.h"

class QWidget;

namespace dravik {

class GameController;

struct GoalKind {
  std::string_view icon;
  MissionFocus focus;
  double (*measure)(const GameController&);
  double (*targetOf)(const GameController&, double base);
  QString (*titleOf)(double target, double base);
  bool lowerBetter = false;
  bool (*when)(const GameController&) = nullptr;             // none: always drawable
  QString (*hintOf)(double present, double base) = nullptr;  // none: no hint line
};

/// The catalogue; a saved goal names its kind by its position here.
const std::vector<GoalKind>& goalKinds();

struct ActiveGoal {
  int slot = 0;
  const GoalKind* kind = nullptr;
  double baseline = 0;
  double target = 0;

  double progress(const GameController& controller) const;
  bool done(const GameController& controller) const { return progress(controller) >= 1; }
  QString titleAr() const { return kind->titleOf(target, baseline); }
};

class Goals {
 public:
  struct Reward {
    double money = 0;
    double influence = 0;
    int experience = 0;
  };
  /// Called once with whether the chest opened and the refusal, if any.
  using ClaimDone = std::function<void(bool chest, std::optional<QString> error)>;

  explicit Goals(GameController& controller) : controller_(controller) {}

  /// The three goals in slot order; an empty or unknown slot is drawn first.
  std::vector<ActiveGoal> active();
  int completed() const;
  int toChest() const { return 5 - completed() % 5; }
  bool chestNext() const { return completed() % 5 == 4; }
  Reward rewardOf() const;
  /// The reward goes through the engine as a command, which in single player also counts the
  /// claim; the count, the new goal and the experience move only once it is accepted.
  void claim(const ActiveGoal& goal, ClaimDone done);
  void assign(int slot);

 private:
  GameController& controller_;
};

QWidget* goalsCard(GameController& controller, QWidget* parent);
QWidget* goalRow(GameController& controller, const ActiveGoal& goal, Goals& goals, QWidget* parent);

}  // namespace dravik
