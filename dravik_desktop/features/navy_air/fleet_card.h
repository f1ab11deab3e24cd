#pragma once
// The card of one of the player's fleets in the formations tab: its base,
// strength, ships and mission, and the missions it can take: patrol, the
// blockade of an enemy, breaking another country's blockade, and through the
// straits sheet opening, escorting or holding a strait.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"

namespace dravik {

class GameController;
struct Fleet;

/// The label of a fleet mission: patrol "دورية وحماية السواحل" … breakBlockade "كسر الحصار".
QString fleetMissionLabel(FleetMission mission);

struct FleetChipView {
  QString key;  // the chip's object name
  QString label;
  FleetMission mission{};
  std::optional<int> country;
  QString success;
  bool sailing = false;  // drawn with the small sailing icon
};

struct ForcesFleetView {
  std::int64_t fleet = 0;
  QString title;  // "أسطول " + the base
  QString power;  // "قوة N"
  QString ships;
  QString mission;                   // "المهمة: …"
  std::vector<FleetChipView> chips;  // blockade and break-blockade chips, between patrol and the straits
};
ForcesFleetView forcesFleetView(const GameController& controller, const Fleet& fleet);

/// The player's enemies over all active wars, in order of first appearance.
std::vector<int> fleetEnemies(const GameController& controller);

struct StraitRowView {
  std::string strait;
  QString name;
  QString line;        // the holder part · the share of world trade
  bool rules = false;  // the player holds it: "قواعد المرور" shows
};
std::vector<StraitRowView> straitRows(const GameController& controller);

/// A strait fee as written on the sheet: whole numbers bare, others with one decimal.
QString straitFeeText(double percent);

class FleetCard : public QWidget {
  Q_OBJECT

 public:
  FleetCard(GameController& controller, const Fleet& fleet, QWidget* parent = nullptr);

  const ForcesFleetView& view() const { return view_; }
  /// Opens the strategic straits sheet for this fleet.
  void openStraits(QWidget* context);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<GameController> controller_;
  ForcesFleetView view_;
};

}  // namespace dravik
