#pragma once
// How many buildings of each category a country may hold, and the expansions
// that raise it: the strip above each category of the buildings sheet and the
// expansion section of the research sheet. Both read the player's country
// afresh when built and act only through runAct; the sheet holding them
// rebuilds them on every change of the controller.

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "ui/icons.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

namespace dravik {

class GameController;

/// Whether the player's country may start one more expansion now: fewer than two run, and its running
/// research and expansions leave a research slot free.
bool canExpand(const GameController& controller);
/// "n من m" for a capped category, "n · بلا حد" for infrastructure.
QString capacityText(const GameController& controller, BuildingCategory category);

/// The picture of a category, used by both views.
Icon capacityCategoryIcon(BuildingCategory category);

/// A button that starts an expansion; shown disabled while `canExpand` is false.
struct CapacityExpandButton {
  QString label;
  bool enabled = false;
  GameCommand command;
};

/// What the strip of one category shows.
struct CapacityHeaderView {
  BuildingCategory category = BuildingCategory::energy;
  QString name;
  QString capacity;  // "السعة n من m", or "n · بلا حد"
  QColor color;      // red when full, else teal
  bool full = false;
  std::optional<QString> note;      // infrastructure only
  std::optional<double> meter;      // capped categories only
  std::optional<QString> progress;  // the running expansion
  std::optional<QString> hint;
  QColor hintColor;
  std::optional<CapacityExpandButton> expand;
  std::optional<QString> maxed;  // the category has every expansion
};
CapacityHeaderView capacityHeaderView(const GameController& controller, BuildingCategory category);

/// One running expansion of the research section.
struct CapacityRunningView {
  BuildingCategory category = BuildingCategory::energy;
  QString title;
  double share = 0;  // of the work, 0 … 1
  QString line;      // percent and the time left
  GameCommand cancel;
};

/// One capped category of the research section.
struct CapacityRowView {
  BuildingCategory category = BuildingCategory::energy;
  QString name;
  QString line;  // capacity and expansions done
  std::optional<CapacityExpandButton> expand;
};

struct CapacityResearchView {
  QString rules;
  std::optional<QString> smallCountry;  // only while the small-country bonus is above 0
  std::vector<CapacityRunningView> running;
  std::vector<CapacityRowView> rows;
};
CapacityResearchView capacityResearchView(const GameController& controller);

/// The strip of one category, named "capacity-" + the category's name.
class CapacityHeader : public QWidget {
  Q_OBJECT

 public:
  CapacityHeader(GameController& controller, BuildingCategory category, QWidget* parent = nullptr);

  const CapacityHeaderView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CapacityHeaderView view_;
};

/// The expansion section of the research sheet, named "capacity-research".
class CapacityResearch : public QWidget {
  Q_OBJECT

 public:
  explicit CapacityResearch(GameController& controller, QWidget* parent = nullptr);

  const CapacityResearchView& view() const { return view_; }

 private:
  CapacityResearchView view_;
};

}  // namespace dravik
