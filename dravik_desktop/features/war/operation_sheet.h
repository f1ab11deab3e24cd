#pragma once
// Phased military operations: the sheet that lists those against us and ours,
// and the card of one operation (also drawn by the dashboard and the war room).
// The phase chips, the report and the planner have files of their own. The views
// only read the world; the card's buttons send commands.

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
OperationCardView operationCardView(const GameController& controller, const MilitaryOperation& op,
                                    bool hostile, bool detailed, bool compact);

/// The card of one operation, named "op-<id>"; callers that list operations otherwise rename it.
class OperationCard : public QWidget {
  Q_OBJECT

 public:
  OperationCard(GameController& controller, const MilitaryOperation& op, bool hostile, bool detailed,
                bool compact, QWidget* parent = nullptr);

  const OperationCardView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  OperationCardView view_;
};

// ---- The operations sheet -------------------------------------------------------------------------

struct OperationsSheetView {
  bool atWar = false;                             // the new-plan button, else the peace hint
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

void registerOperationSheet(Navigator& navigator);

}  // namespace dravik
