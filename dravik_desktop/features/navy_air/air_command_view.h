#pragma once
// What the air force tab shows, read from the world: the missions' and arrivals' texts, a card for each
// wing and each carrier fleet, and the ferry flight's room, destinations, command and toast.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "game/game_controller.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "engine/navy_air/air_transfer.h"

namespace dravik {

struct AirWing;
struct GameSettings;

/// A mission's label: support "دعم الجبهات", superiority "تفوق جوي", strike "ضربات على هدف",
/// defend "دفاع جوي", idle "في القاعدة".
QString airMissionLabel(AirMission mission);

/// When a wing in the air lands: "لحظات" once its day has come (online also when that rounds to no
/// minute), else the flight time of the days left.
QString airArrivalText(const GameSettings& settings, int today, int arrivalDay);
/// "12 مقاتلات الجيل الرابع، 4 قاذفات": the counts above 0 with their plural names.
QString aircraftLine(const UnitMap& aircraft);

struct MissionChipView {
  AirMission mission{};
  QString key;  // the chip's object name
  QString label;
  bool selected = false;
};

struct WingCardView {
  std::int64_t wing = 0;
  bool flying = false;
  int base = -1;
  UnitCounts units;  // what a ferry may take
  QString title;
  QString total;                          // "N طائرة"
  QString aircraft;                       // the grey line
  std::vector<MissionChipView> missions;  // the four chips; none in the air
  QString raid;                           // the raid chip's label; empty in the air
  bool raidSelected = false;
  QString moveRefused;  // nowhere the aircraft could go: "نقل طائرات" shows disabled above it
};
WingCardView wingCardView(const GameController& controller, const AirWing& wing);

struct CarrierCardView {
  std::int64_t fleet = 0;
  int province = -1;
  UnitCounts aircraft;  // aboard
  QString title;        // "أسطول " + the province
  QString line;         // the aircraft aboard
  QString moveRefused;  // as on a wing's card
};

struct AirCommandView {
  int wings = 0;
  QString aircraftTile;  // every aircraft of the wings and on the carriers
  QString wingsTitle;
  QString wingsEmpty;               // empty with a wing
  std::vector<WingCardView> cards;  // landed first, then in the air; the world's order within
  QString carriersTitle;
  QString carriersEmpty;  // empty with a carrier fleet
  std::vector<CarrierCardView> carriers;
};
AirCommandView airCommandView(const GameController& controller);

/// The room a ferry needs: one place for every aircraft chosen, whatever its type.
double ferryRoom(const UnitCounts& chosen);

/// One destination of the ferry sheet.
struct AirDestinationRow {
  AirDestination to;
  bool carriers = false;  // a fleet's carriers; else an airfield
  QString label;
  QString line;  // "N كم · يصل بعد T · مكان لـN طائرة"
};
std::vector<AirDestinationRow> airDestinationRows(const GameController& controller, int fromProvince,
                                                  double room);

/// The "airMove" of the chosen aircraft to `to`, from the wing or the fleet that holds them.
GameCommand airMoveCommand(const UnitCounts& chosen, std::optional<std::int64_t> fromWing,
                           std::optional<std::int64_t> fromFleet, const AirDestination& to);
/// "أقلعت الطائرات إلى L: تصل بعد T".
QString airMoveSuccess(const GameSettings& settings, const AirDestination& to);

}  // namespace dravik
