/*
 * Turns the game state into the texts, flags and rows of the air force tab, without touching
 * widgets or changing the game. airCommandView goes through the wings and fleets, keeps the
 * player's own, and makes card models that hold ids and counts. The ferry flow uses the later
 * functions in turn: the chosen counts become a room figure, the room gives the destination rows,
 * and the chosen row's place becomes a command and a success message. Refusal and empty-list texts
 * also serve as flags, an empty string meaning there is nothing to say.
 */
#include "features/navy_air/air_command_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "game/act.h"
#include "ui/counted_units.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/sheet_body.h"
#include "ui/toggle_rows.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/units.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Caps the wait at 1,048,576 days, so a far-off arrival day cannot push an unbounded number into
// the duration arithmetic.
constexpr int kMaxDaysShown = 1 << 20;

// An index outside the atlas falls back to the state's name for -1 instead of reading past the
// vector. With 200 provinces, 0 to 199 are looked up, while -1 and 200 take the fallback.
QString _airProvince(const GameState& state, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= state.atlasRef().provinces.size())
    return qtext(state.nameOf(-1));
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

}  // namespace

// ---- Texts --------------------------------------------------------------------------------------

QString airMissionLabel(AirMission mission) {
  switch (mission) {
    case AirMission::support:
      return QStringLiteral("دعم الجبهات");
    case AirMission::superiority:
      return QStringLiteral("تفوق جوي");
    case AirMission::strike:
      return QStringLiteral("ضربات على هدف");
    case AirMission::defend:
      return QStringLiteral("دفاع جوي");
    // Idle shares the text after the switch, which also answers for a value outside the
    // enumerators. With no default label, compilers that check enum switches can point out a
    // mission added later.
    case AirMission::idle:
      break;
  }
  return QStringLiteral("في القاعدة");
}

QString airArrivalText(const GameSettings& settings, int today, int arrivalDay) {
  // An arrival on day 12 seen on day 10 gives 2; an arrival day already reached gives 0 and reads
  // as moments, never as a negative wait.
  const int days = std::clamp(arrivalDay - today, 0, kMaxDaysShown);
  if (days == 0) return QStringLiteral("لحظات");
  // Rounding up turns any positive fraction into at least 1: 2 days at 0.1 minutes a day give 0.2,
  // which becomes 1 and goes on to flightTime. A rate of zero ends here.
  if (durations::realTime(settings) && std::ceil(days * durations::realMinutesPerDay(settings)) == 0)
    return QStringLiteral("لحظات");
  return durations::flightTime(settings, days);
}

QString aircraftLine(const UnitMap& aircraft) {
  QStringList parts;
  // Counts of 3, 0 and 2 give two parts, in the map's order; no positive count at all gives an
  // empty string.
  for (const auto& [type, count] : aircraft)
    if (count > 0) parts << countedUnits(count, type);
  return parts.join(QStringLiteral("، "));
}

// ---- View models --------------------------------------------------------------------------------

namespace {

/// Said on the card before any aircraft are chosen, when no airfield or carrier has room for even one.
QString _nowhereToMove(const GameController& controller, int fromProvince) {
  constexpr double kAnyRoom = 1e-9;  // a carrier's deck slot may be less than a whole aircraft
  // Asks the same question as the destination sheet, but for the smallest load. A place found here
  // therefore does not promise room for everything the player picks later, and the sheet can still
  // come up empty.
  if (!controller.sim().air().destinations(controller.state().player, fromProvince, kAnyRoom).empty())
    return {};
  return QStringLiteral("لا مطار لنا أو لمن يستضيفنا ولا حاملات فيها مكان لهذه الطائرات");
}

}  // namespace

WingCardView wingCardView(const GameController& controller, const AirWing& wing) {
  const GameState& state = controller.state();
  WingCardView card;
  card.wing = wing.id;
  card.flying = wing.flying();
  card.base = wing.base;
  card.units = wing.units;
  // For a wing in flight, base serves as the place it is heading for, as the title below shows.
  const QString base = _airProvince(state, wing.base);
  if (card.flying) {
    card.title = QStringLiteral("في الجو إلى ") +
                 (wing.toFleet ? QStringLiteral("حاملات أسطول") : QStringLiteral("مطار")) +
                 QStringLiteral(" ") + base + QStringLiteral(" · يصل بعد ") +
                 airArrivalText(state.settings, state.day, wing.arrivalDay);
  } else {
    card.title = QStringLiteral("قاعدة ") + base;
  }
  card.total = counted(wing.total(), nouns::aircraft);
  card.aircraft = aircraftLine(wing.units);
  // AirCommand::wingCard stops at the same flag, so the two returns must stay in step.
  if (card.flying) return card;

  const QString id = QString::number(wing.id);
  // This is the order of the chips on the card. Strike is absent, so a wing on raids has none of
  // these selected and raidSelected marks it instead.
  for (AirMission m : {AirMission::support, AirMission::superiority, AirMission::defend, AirMission::idle})
    card.missions.push_back({.mission = m,
                             .key = QStringLiteral("wing-") + id + QStringLiteral("-") + qtext(toName(m)),
                             .label = airMissionLabel(m),
                             .selected = wing.mission == m});
  card.raidSelected = wing.mission == AirMission::strike;
  card.moveRefused = _nowhereToMove(controller, wing.base);
  // The target is named only while raids are the mission; a target still stored under another
  // mission gets the general text.
  card.raid = card.raidSelected && wing.target
                  ? QStringLiteral("غارات على ") + qtext(controller.sim().strikes().placeName(*wing.target))
                  : QStringLiteral("غارات على هدف");
  return card;
}

AirCommandView airCommandView(const GameController& controller) {
  const GameState& state = controller.state();
  AirCommandView view;
  double aircraft = 0;
  // Wings in flight are set aside so that their cards follow the landed ones: landed A, flying B
  // and landed C come out as A, C, B. The pointers hold because nothing here alters the state's
  // list.
  std::vector<const AirWing*> flying;
  for (const AirWing& wing : state.airWings) {
    if (wing.owner != state.player) continue;
    ++view.wings;
    aircraft += static_cast<double>(wing.total());
    if (wing.flying())
      flying.push_back(&wing);
    else
      view.cards.push_back(wingCardView(controller, wing));
  }
  for (const AirWing* wing : flying) view.cards.push_back(wingCardView(controller, *wing));
  view.wingsTitle = QStringLiteral("أسراب المطارات (") + QString::number(view.wings) + QStringLiteral(")");
  if (view.wings == 0) view.wingsEmpty = QStringLiteral("لا أسراب: ابنِ قاعدة جوية وصنّع طائرات أو اشترها");

  for (const Fleet& fleet : state.fleets) {
    if (fleet.owner != state.player || fleet.aircraft.empty()) continue;
    for (const auto& [type, count] : fleet.aircraft) aircraft += static_cast<double>(count);
    view.carriers.push_back({.fleet = fleet.id,
                             .province = fleet.base,
                             .aircraft = fleet.aircraft,
                             .title = QStringLiteral("أسطول ") + _airProvince(state, fleet.base),
                             .line = aircraftLine(fleet.aircraft),
                             .moveRefused = _nowhereToMove(controller, fleet.base)});
  }
  // Formatted only after both loops, since it adds the aircraft on decks to those in wings, flying
  // ones included: wings of 12 and 8 with 5 aboard a fleet make 25.
  view.aircraftTile = Fmt::count(aircraft);
  view.carriersTitle =
      QStringLiteral("على حاملات الطائرات (") + QString::number(view.carriers.size()) + QStringLiteral(")");
  if (view.carriers.empty())
    view.carriersEmpty =
        QStringLiteral("لا طائرات على الحاملات. حمّلها من القوات البحرية أو انقلها إلى أسطول من هنا.");
  return view;
}

// Each aircraft counts as one unit of room whatever its type.
double ferryRoom(const UnitCounts& chosen) {
  double room = 0;
  for (const auto& [type, count] : chosen) room += static_cast<double>(count);
  return room;
}

std::vector<AirDestinationRow> airDestinationRows(const GameController& controller, int fromProvince,
                                                  double room) {
  const GameState& state = controller.state();
  std::vector<AirDestinationRow> rows;
  for (AirDestination& to : controller.sim().air().destinations(state.player, fromProvince, room)) {
    AirDestinationRow row;
    row.carriers = to.fleet.has_value();
    row.label = qtext(to.label);
    row.line = Fmt::count(to.km) + QStringLiteral(" كم · يصل بعد ") +
               durations::flightTime(state.settings, to.days) + QStringLiteral(" · مكان لـ") +
               Fmt::count(to.room) + QStringLiteral(" طائرة");
    // The move comes last because the label and the line above still read from this destination.
    row.to = std::move(to);
    rows.push_back(std::move(row));
  }
  return rows;
}

GameCommand airMoveCommand(const UnitCounts& chosen, std::optional<std::int64_t> fromWing,
                           std::optional<std::int64_t> fromFleet, const AirDestination& to) {
  // GameCommand::airMove takes the fleet before the wing, so the two sources change places here.
  // The destination's fleet is set only for carriers and stays empty for an airfield.
  return GameCommand::airMove(chosen, fromFleet, fromWing, to.province, to.fleet);
}

// Uses the trip's length from the chosen row, so unlike airArrivalText it needs no current day.
QString airMoveSuccess(const GameSettings& settings, const AirDestination& to) {
  return QStringLiteral("أقلعت الطائرات إلى ") + qtext(to.label) + QStringLiteral(": تصل بعد ") +
         durations::flightTime(settings, to.days);
}

}  // namespace dravik
