#pragma once
// The rows of the land command: one card per field army with its own orders,
// one line per threatened border province, and the target picker of the
// attack order, which hands the chosen province to the deployment planner.

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/era_card.h"
#include "ui/icons.h"

#include "engine/commands/game_command.h"

namespace dravik {

class GameController;
class GameState;
struct Army;

/// One order chip of an army row: `command` is what it sends, none when it opens a panel instead.
struct ArmyChip {
  QString key;  // the chip's name without the army id ("army-move")
  QString label;
  Icon icon;
  unsigned int color = 0;
  bool enabled = true;
  std::optional<GameCommand> command;
  bool quiet = false;  // the answer is shown only when it failed
};

struct ArmyRowView {
  std::int64_t army = 0;
  QString name;
  QString location;
  QString subline;  // location · soldiers · strength
  QString stanceLabel;
  unsigned int stanceColor = 0;
  Icon stanceIcon;
  bool inOperation = false;  // the note instead of the chips
  std::vector<ArmyChip> chips;
};
ArmyRowView armyRowView(const GameController& controller, const Army& army, std::optional<int> capital);

struct BorderLevel {
  QString label;
  unsigned int color = 0;
};
/// 10 and more a war front, from 4 a danger, below calm.
BorderLevel borderLevel(double threat);

struct BorderRowView {
  int province = -1;
  QString name;
  QString line;  // the foreign neighbours and whether an army covers it
  bool covered = false;
  BorderLevel level;
};
BorderRowView borderRowView(const GameController& controller, int province, double threat);

struct TargetRow {
  int province = -1;
  QString title;
  QString subtitle;
  unsigned int color = 0;  // of the crosshair
  std::int64_t garrison = 0;
};
struct TargetPickerView {
  QString title;
  QString intro;                // empty without targets
  std::vector<TargetRow> rows;  // the nearest 14
};
inline constexpr std::size_t kTargetRows = 14;
TargetPickerView targetPickerView(const GameController& controller, const Army& army);

/// One field army's card; the army is looked up by id on every build.
class ArmyRow : public QWidget {
  Q_OBJECT

 public:
  ArmyRow(GameController& controller, const Army& army, std::optional<int> capital,
          QWidget* parent = nullptr);

  const ArmyRowView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void run_(const ArmyChip& chip);

  GameController& controller_;
  ArmyRowView view_;
};

class BorderRow : public EraCard {
  Q_OBJECT

 public:
  BorderRow(GameController& controller, int province, double threat, QWidget* parent = nullptr);

  const BorderRowView& view() const { return view_; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  GameController& controller_;
  BorderRowView view_;
};

/// The target dialog of the army; a chosen province opens the deployment planner with it.
void pickTarget(QWidget* context, GameController& controller, std::int64_t army);

}  // namespace dravik
