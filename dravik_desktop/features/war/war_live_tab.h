#pragma once
// The war room's live operations: what of the player's country is under way
// right now (operations against us and ours, armies on the move, bombing
// wings and fleets on missions, intelligence operations, arms shipments),
// then the latest results (our strikes, the battle reports, the finished
// operations). The tab only reads; its row buttons send commands.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/commands/game_command.h"
#include "model/battles.h"
#include "ui/icons.h"

namespace dravik {

class GameController;
class LivePage;
class Sim;
struct Army;
struct MilitaryOperation;

/// One small button of a row: a command with its success text, or the map flown to a province.
struct LiveAction {
  QString key;  // the button's object name
  QString label;
  Icon icon;
  std::optional<GameCommand> command;
  QString success;
  std::optional<int> mapProvince;
};

struct LiveRowView {
  QString key;  // the row's object name
  Icon icon;
  unsigned int color = 0;
  QString title;
  QString sub;
  std::optional<double> progress;  // unclamped; the bar clamps it
  std::vector<LiveAction> actions;
  QString rushKey;  // empty: no rush button
  // What a tap opens: the army sheet, the battle report or the map; none when all are empty.
  std::optional<std::int64_t> armySheet;
  std::optional<BattleRecord> battle;
  std::optional<int> mapProvince;
};

struct LiveTabView {
  bool emptyHint = false;  // nothing under way and no strike results
  std::vector<const MilitaryOperation*> enemyOps;
  std::vector<const MilitaryOperation*> ourOps;
  std::vector<LiveRowView> armies;
  std::vector<LiveRowView> missions;  // the bombing wings, then the fleets
  std::vector<LiveRowView> intel;
  std::vector<LiveRowView> shipments;
  std::vector<LiveRowView> strikes;                   // the newest 5, newest first
  std::vector<LiveRowView> battles;                   // the newest 20, newest first
  std::vector<const MilitaryOperation*> finishedOps;  // the last 3 launched, latest first
};
LiveTabView liveTabView(const GameController& controller);

/// The fourth tab. It keeps nothing of the world: `rebuild` reads it again.
class Live : public QWidget {
  Q_OBJECT

 public:
  explicit Live(GameController& controller, QWidget* parent = nullptr);

  void rebuild();

  /// Days until the army arrives: what is left of a crossing, else of the leg being walked
  /// (0 … 99) plus every further leg of the path.
  static double daysToArrive(const Sim& sim, const Army& army);

 private:
  QWidget* build_();

  QPointer<GameController> controller_;
  LivePage* scroll_ = nullptr;
};

}  // namespace dravik
