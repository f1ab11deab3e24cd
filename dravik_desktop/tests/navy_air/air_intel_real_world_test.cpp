// The air force tab and the intelligence sheet on the real worlds, played
// through their controls into the command executor: India of 2026 sets a
// wing to air superiority, raids a city of Pakistan once at war and flies
// fighters out to its carriers, which have them aboard after the flight;
// its intelligence sheet watches Pakistan and China. A kingdom of 1200 sees
// its operations under their medieval names.
#include <QAbstractButton>

#include <algorithm>
#include <limits>

#include "core/qt_text.h"
#include "features/diplomacy/intel_sheet.h"
#include "features/navy_air/air_command.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "game/services/game_assets.h"
#include "ui/toggle_rows.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/strike_system.h"
#include "model/forces.h"
#include "model/operations.h"
#include "rules/era.h"
#include "rules/intel_ops.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

// Both tests drive the live controller state. Wings are tracked by id and looked up again through
// wing(), because clicks, commands and ticks can change the vector that holds them.
class AirIntelRealWorldTest : public test::GuidanceTest {
 protected:
  // Scans the mutable state and returns a pointer into airWings, or null when no wing has the id.
  // The pointer holds only until that vector changes, so call this again after an order instead of
  // keeping the result.
  AirWing* wing(std::int64_t id) {
    for (AirWing& w : controller->stateForTests().airWings)
      if (w.id == id) return &w;
    return nullptr;
  }
  /// The button of that name on the air tab as it stands now (each change rebuilds the tab).
  QAbstractButton* button(const QString& name) {
    // The frame lets the pending rebuild happen and the deferred deletes then clear out replaced
    // widgets, so the search by name finds the current button and not a leftover of the same name.
    runFrame();
    test::runDeferredDeletes();
    return findByName<QAbstractButton>(&app, name);
  }
  // Gives the player's wings that are not in flight, in the order the state stores them. The
  // pointers lead into the live state, so callers copy the id before they click anything.
  std::vector<const AirWing*> landedWings() {
    std::vector<const AirWing*> out;
    for (const AirWing& w : controller->state().airWings)
      if (w.owner == controller->state().player && !w.flying()) out.push_back(&w);
    return out;
  }
};

TEST_F(AirIntelRealWorldTest, IndiaCommandsItsAirForce) {
  play(loaded(GameAssets::load()), "IND", "world2026");
  GameState& state = controller->stateForTests();
  const WorldAtlas& atlas = state.atlasRef();
  const int india = state.player;
  const int pakistan = atlas.indexById.at("PAK");
  const int china = atlas.indexById.at("CHN");

  // What the intelligence sheet watches.
  const std::vector<int> watched = watchedCountries(*controller);
  EXPECT_NE(std::find(watched.begin(), watched.end(), pakistan), watched.end());
  EXPECT_NE(std::find(watched.begin(), watched.end(), china), watched.end());
  // The player's own country must not appear among the countries it watches.
  EXPECT_EQ(std::find(watched.begin(), watched.end(), india), watched.end());

  showWarRoom(page, *controller, std::nullopt, std::nullopt);
  runFrame();
  // Index 1 is the air tab, as the search for war-air right after it confirms.
  switchWarRoomTab(findByName<QWidget>(&app, QStringLiteral("war-room")), 1);
  ASSERT_TRUE(findByName<AirCommand>(&app, QStringLiteral("war-air")));
  const AirCommandView view = airCommandView(*controller);
  ASSERT_GT(view.wings, 0);
  ASSERT_FALSE(landedWings().empty());

  // Air superiority for the first landed wing.
  const std::int64_t first = landedWings().front()->id;
  const QString w = QStringLiteral("wing-") + QString::number(first);
  ASSERT_TRUE(button(w + QStringLiteral("-superiority")));
  button(w + QStringLiteral("-superiority"))->click();
  ASSERT_TRUE(wing(first));
  EXPECT_EQ(wing(first)->mission, AirMission::superiority);
  EXPECT_TRUE(button(w + QStringLiteral("-superiority")));
  // The lookup through button() just before has already settled the rebuilt tab, so the chip read
  // here shows the state after the click.
  EXPECT_TRUE(findByName<ChoiceChip>(&app, w + QStringLiteral("-superiority"))->selected());

  // At war with Pakistan: a raid on one of its cities from the first wing that reaches one.
  const CommandResult declared = controller->simForTests().commands().apply(
      india, GameCommand::declare(pakistan, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  controller->refresh();
  const std::vector<StrikeAim> aims = strikeAimsOf(*controller, pakistan);
  ASSERT_FALSE(aims.empty());
  std::optional<std::pair<std::int64_t, StrikeAim>> raided;
  for (const AirWing* candidate : landedWings()) {
    const std::int64_t id = candidate->id;
    // Each wing tries at most the first six aims, and both loops stop at the first raid that is
    // accepted. With 20 aims, a wing that reaches none of aims 0 to 5 gives way to the next wing.
    for (std::size_t a = 0; a < aims.size() && a < 6 && !raided; ++a) {
      // Fetched anew for each attempt, since the previous answer may have rebuilt the tab and
      // replaced the button.
      QAbstractButton* raid = button(QStringLiteral("wing-") + QString::number(id) + QStringLiteral("-raid"));
      ASSERT_TRUE(raid) << id;
      raid->click();
      const PickStrikeTarget& pick = navigator.last<PickStrikeTarget>();
      EXPECT_EQ(pick.fromProvince, std::optional<std::int64_t>(wing(id)->base));
      // Answers the request the click has just pushed, which is the last in the list: with three
      // requests recorded, that is index 2.
      navigator.complete<PickStrikeTarget>(navigator.requests.size() - 1, aims[a]);
      // The wing's mission tells whether the order was taken; if it is not a strike, the next aim
      // is tried.
      if (wing(id)->mission == AirMission::strike) raided = std::make_pair(id, aims[a]);
    }
    if (raided) break;
  }
  ASSERT_TRUE(raided) << "no Indian wing reaches Pakistan";
  const AirWing* raider = wing(raided->first);
  EXPECT_EQ(raider->target, std::optional<int>(static_cast<int>(raided->second.province)));
  EXPECT_EQ(
      wingCardView(*controller, *raider).raid,
      QStringLiteral("غارات على ") + qtext(controller->sim().strikes().placeName(raider->target.value())));
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("بدأت الغارات على ") + raided->second.name);

  // Fighters to a carrier fleet with room: the landed wing nearest to it, away from its port, with
  // aircraft that land on a carrier.
  const Fleet* carriers = nullptr;
  // There is no break, so the last matching fleet is kept. It must be India's, have a carrier,
  // have no sailing destination and have two free deck places: room for 40 with 38 used passes,
  // with 39 used it does not.
  for (const Fleet& f : state.fleets)
    if (f.owner == india && f.count(UnitType::carrier) > 0 && f.sailTo < 0 &&
        FleetCommand::deckRoom(f) - FleetCommand::deckUsed(f) >= 2)
      carriers = &f;
  ASSERT_TRUE(carriers) << "India sails a carrier";
  const std::int64_t fleetId = carriers->id;
  const int port = carriers->base;
  std::int64_t source = -1;
  UnitType type{};
  // Starting from infinity lets the first eligible wing win; later ones replace it only when
  // strictly nearer, which favours a short flight and few ticks below.
  double nearest = std::numeric_limits<double>::infinity();
  for (const AirWing* candidate : landedWings())
    for (const auto& [t, count] : candidate->units)
      if (count >= 2 && FleetCommand::carrierCapable(t) && candidate->base != port &&
          atlas.distanceKm(candidate->base, port) < nearest) {
        nearest = atlas.distanceKm(candidate->base, port);
        source = candidate->id;
        type = t;
      }
  ASSERT_GE(source, 0);
  // Base and aircraft aboard are noted before the move, because the source wing may be gone
  // afterwards and the count is the baseline for the final check.
  const int from = wing(source)->base;
  const std::int64_t aboard = carriers->aircraft.valueOr(type, 0);
  // The list size before the click is also the index of the request the click adds: with four
  // recorded, the new one is index 4 and the size becomes 5.
  const std::size_t asked = navigator.requests.size();
  button(QStringLiteral("wing-") + QString::number(source) + QStringLiteral("-move"))->click();
  ASSERT_EQ(navigator.requests.size(), asked + 1);
  EXPECT_EQ(navigator.last<PickUnits>().available, wing(source)->units);
  navigator.complete<PickUnits>(asked, UnitCounts{{type, 2}});
  runFrame();
  // Built from the same base and the same two aircraft as the move, so a row's position here
  // matches the number in its air-dest button's name.
  const std::vector<AirDestinationRow> rows = airDestinationRows(*controller, from, 2);
  // One past the last row stands for not found, which the assertion after the loop catches.
  std::size_t at = rows.size();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].to.fleet == fleetId) at = i;
  ASSERT_LT(at, rows.size()) << "the carriers are offered";
  const int days = rows[at].to.days;
  const int today = state.day;
  const std::size_t before = state.airWings.size();
  button(QStringLiteral("air-dest-") + QString::number(at))->click();
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), airMoveSuccess(state.settings, rows[at].to));
  // The flight is a new wing, but a source emptied by the move disappears. From 10 wings, a source
  // with aircraft left gives 11, and one that held just these two gives 10.
  ASSERT_EQ(state.airWings.size(), before + (wing(source) ? 1 : 0));
  const AirWing& flight = state.airWings.back();
  EXPECT_TRUE(flight.flying());
  EXPECT_EQ(flight.toFleet, std::optional<std::int64_t>(fleetId));
  EXPECT_EQ(flight.arrivalDay, today + days);
  EXPECT_TRUE(
      wingCardView(*controller, flight).title.startsWith(QStringLiteral("في الجو إلى حاملات أسطول ")));

  // Ticks exactly the days the destination row promised, so the aircraft must be aboard by the
  // arrival day.
  for (int d = 0; d < days; ++d) controller->simForTests().tick();
  // The fleet is found again by id, since the ticks may have changed the vector the earlier
  // pointer led into.
  const auto fleet = std::find_if(state.fleets.begin(), state.fleets.end(),
                                  [fleetId](const Fleet& f) { return f.id == fleetId; });
  ASSERT_NE(fleet, state.fleets.end());
  EXPECT_EQ(fleet->aircraft.valueOr(type, 0), aboard + 2);
}

TEST_F(AirIntelRealWorldTest, AKingdomOf1200SeesItsOperationsInMedievalNames) {
  play(loaded(GameAssets::medieval()), "FRA", kMedievalScenario);
  ASSERT_EQ(currentEra(), Era::medieval);
  const int england = controller->state().atlasRef().indexById.at("ENG");
  // A full treasury keeps the launch from depending on what the kingdom starts with.
  controller->stateForTests()
      .countries[static_cast<std::size_t>(controller->stateForTests().player)]
      .treasury = 1e6;
  const CommandResult launched = controller->simForTests().commands().apply(
      controller->state().player, GameCommand::intel(england, IntelOpType::network));
  ASSERT_TRUE(launched.ok) << launched.msg.value_or("");
  const IntelView view = intelView(*controller);
  ASSERT_EQ(view.ops.size(), 1u);
  EXPECT_EQ(view.ops[0].title, qtext(medievalIntelOpNames().at(IntelOpType::network)) +
                                   QStringLiteral(" ضد ") + qtext(controller->state().nameOf(england)));
  // One operation was launched, hence the 1 before the slash.
  EXPECT_EQ(view.tiles[3].value, QStringLiteral("1 / 4"));
  const std::vector<int> watched = watchedCountries(*controller);
  EXPECT_NE(std::find(watched.begin(), watched.end(), england), watched.end());
  showIntelSheet(page, *controller);
  runFrame();
  EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("intel-op-0")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
