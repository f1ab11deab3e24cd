#pragma once
// The report of a finished operation: its figures, its phases and the end of its log, in a dialog.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "rules/doctrines.h"

namespace dravik {

class GameController;
struct MilitaryOperation;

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

}  // namespace dravik
