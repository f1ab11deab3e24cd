#pragma once
// One finished battle from the player's side: who won against whom, how long
// it lasted, both sides' losses, and per weapon type what each side engaged,
// lost and kept. Records written before detailed reports existed carry only
// the totals. The sheet only reads.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "model/battles.h"

namespace dravik {

class GameController;
class GameState;

/// One weapon type of a side: engaged, lost, and what is left (never below 0).
struct SideRow {
  UnitType type{};
  QString name;
  std::int64_t engaged = 0;
  std::int64_t lost = 0;
  std::int64_t left = 0;
};
/// The types of `engaged`, largest count first (equal ones in map order).
std::vector<SideRow> sideRows(const UnitMap& engaged, const UnitMap& lost);

struct BattleReportView {
  bool victory = false;
  bool weAttacked = false;
  int enemy = -1;
  QString title;
  QString outcome;
  QString ourSoldiers;
  QString ourEquipment;
  QString enemySoldiers;
  QString enemyEquipment;
  bool detailed = false;  // one of the engaged maps has an entry
  QString enemyTitle;
  UnitMap ourEngaged, ourLost, enemyEngaged, enemyLost;
};
BattleReportView battleReportView(const GameState& state, const BattleRecord& record);

/// One side's table; "لا معلومات" without engaged units.
class BattleReportSheetSide : public QWidget {
  Q_OBJECT

 public:
  BattleReportSheetSide(const UnitMap& engaged, const UnitMap& lost, QWidget* parent = nullptr);
};

class BattleReport : public QWidget {
  Q_OBJECT

 public:
  BattleReport(GameController& controller, BattleRecord record, QWidget* parent = nullptr);

  const BattleReportView& view() const { return view_; }

 private:
  BattleRecord record_;
  BattleReportView view_;
};

/// Shows the report at up to 0.85 of the window; `done` when it closes.
void showBattleReport(QWidget* context, GameController& controller, const BattleRecord& record,
                      std::function<void()> done = {});

}  // namespace dravik
