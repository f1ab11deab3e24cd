#pragma once
// Two read-only tabs of the armed forces sheet: the forces (national power,
// readiness, soldiers against the manpower limit, the defence budget, what is
// held in each branch, the arms deals on their way) and military development
// (how fast the factories work and why, and the research branches of weapons).

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "features/economy/research_sheet.h"

#include "model/enums.h"

namespace dravik {

class GameController;
class LivePage;

struct ForcesTileView {
  QString key;
  QString label;
  QString value;
  QString sub;
  unsigned int color = 0;
  const char* icon;
};

struct ForcesUnitRow {
  UnitType type{};
  QString name;
  QString count;
};

struct ForcesGroupView {
  QString key;
  QString title;
  const char* icon;
  std::vector<ForcesUnitRow> rows;  // never empty: a group without units is left out
};

struct ForcesDeliveryRow {
  QString text;
  QString rushKey;
};

struct ForcesView {
  std::vector<ForcesTileView> tiles;  // power, readiness, soldiers, defence budget
  bool meter = false;                 // manpower has a limit
  double meterValue = 0;
  QString meterText;
  std::vector<ForcesGroupView> groups;
  QString navyBlocker;  // empty: none
  int blockerAt = -1;   // the position in `groups` the blocker stands before
  std::vector<ForcesDeliveryRow> deliveries;
};
ForcesView forcesView(const GameController& controller);

struct DevelopmentView {
  QString speed;
  std::vector<ResearchBranchView> branches;  // land, air, drones, naval, missiles, in both eras
};
DevelopmentView developmentView(const GameController& controller);

/// The first tab; rebuilt whole on every change of the game by the sheet.
class ForcesTabs : public QWidget {
  Q_OBJECT

 public:
  explicit ForcesTabs(GameController& controller, QWidget* parent = nullptr);
  const ForcesView& view() const { return view_; }

 private:
  ForcesView view_;
};

/// The fifth tab.
class Development : public QWidget {
  Q_OBJECT

 public:
  explicit Development(GameController& controller, QWidget* parent = nullptr);
  const DevelopmentView& view() const { return view_; }

 private:
  DevelopmentView view_;
};

}  // namespace dravik
