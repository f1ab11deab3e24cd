// What the operation planner shows, read from the world and the plan: the forces the plan
// draws on, the ones it proposes first, and the engine's running estimate.

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/war/operation_phases.h"
#include "features/war/operation_sheet.h"
#include "features/war/operation_sheet_planner.h"
#include "features/war/operation_sheet_planner_parts.h"
#include "features/war/operation_sheet_planner_view.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/count_tap.h"
#include "ui/counted_units.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "engine/war/operation_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "rules/units.h"
#include "ui/counted.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

// Turns the world state and the plan being composed into plain data for the planner to draw:
// doctrine cards, force tiles, missile rows and an estimate bar. The static selectors on the
// planner class decide which forces qualify, and both the automatic proposal and the tile builders
// go through them, so the two work from the same candidates. The proposal is the one part that
// writes, and it writes to the plan; the view functions read the world and the plan and return
// fresh values. The final function runs the builders in turn and stops after the doctrine cards
// while no target is chosen.
constexpr double kWingReachKm = 1800;
// Limits what is proposed, not what may be picked: the fleet tiles list every fleet with units,
// whatever its distance. The comparison is strict, so a fleet exactly 2500 km away is not
// proposed, while a wing exactly 1800 km away still counts as in range.
constexpr double kFleetReachKm = 2500;
// Both limits cut the same list, which is sorted nearest first once a target is set. With ten free
// armies, the nearest two are proposed and the nearest eight get tiles.
constexpr std::size_t kArmiesProposed = 2;
constexpr std::size_t kArmiesListed = 8;
constexpr const char* kSecrecyWarning = "قوات العدو وعتاده سرية: لا أحد يعرف فرصتك قبل المعركة، فاحسب حسابك";
// Searched for as a substring in the engine's warning texts to hide those about the defenders in
// secret mode, so it has to match the wording used there.
constexpr const char* kDefendersWord = "المدافعين";

// Index outside the province list, such as -1, yields the name the state gives to holder -1
// instead of reading past the end. The bound comes from the state's list while the name comes from
// the atlas, so both must share the same indexing.
QString _plannerProvince(const GameState& state, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= state.provinces.size())
    return qtext(state.nameOf(-1));
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

// An invalid index counts as inland. The negative check has to come before the cast, since -1
// would otherwise become a huge unsigned number.
bool _coastal(const GameState& state, int province) {
  return province >= 0 && static_cast<std::size_t>(province) < state.provinces.size() &&
         state.atlasRef().provinces[static_cast<std::size_t>(province)].coastal;
}

bool _has(const std::vector<std::int64_t>& ids, std::int64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Falls back to the enum's own name when the unit table throws for this type, so a row still gets
// a label.
QString _unitName(UnitType type) {
  try {
    return qtext(unitDef(type).name);
  } catch (const std::out_of_range&) {
    return qtext(toName(type));
  }
}

// A type the unit table does not know counts as not expendable, so it is still included in a
// wing's aircraft count.
bool _expendable(UnitType type) {
  try {
    return unitDef(type).expendable;
  } catch (const std::out_of_range&) {
    return false;
  }
}

}  // namespace

// ---- The forces the plan draws on -----------------------------------------------------------------

namespace op_planner {

// The pointers refer to elements of the state's own army list, so they hold only as long as that
// list is not changed; keep the id for anything longer lived. Of the plan, only the target is
// read, never the picks.
std::vector<const Army*> Planner::myArmies(const GameController& controller, const PlannerState& plan) {
  const GameState& state = controller.state();
  const OperationSystem& ops = controller.sim().ops();
  std::vector<const Army*> armies;
  for (const Army& army : state.armies)
    if (army.owner == state.player && !army.isEmpty() && !ops.busy(army.id)) armies.push_back(&army);
  if (plan.chosenTarget) {
    const WorldAtlas& atlas = state.atlasRef();
    const int target = static_cast<int>(plan.chosenTarget->province);
    // Distances are computed once per army and sorted alongside the pointers, so the comparison
    // does not ask the atlas again.
    std::vector<std::pair<double, const Army*>> keyed;
    keyed.reserve(armies.size());
    for (const Army* army : armies) keyed.emplace_back(atlas.distanceKm(army->province, target), army);
    // Armies at the same distance keep the world's order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) armies[i] = keyed[i].second;
  }
  return armies;
}

std::vector<const AirWing*> Planner::myWings(const GameController& controller) {
  const GameState& state = controller.state();
  std::vector<const AirWing*> wings;
  for (const AirWing& wing : state.airWings)
    if (wing.owner == state.player && wing.total() > 0) wings.push_back(&wing);
  return wings;
}

std::vector<const Fleet*> Planner::myFleets(const GameController& controller) {
  const GameState& state = controller.state();
  std::vector<const Fleet*> fleets;
  for (const Fleet& fleet : state.fleets)
    if (fleet.owner == state.player && fleet.total() > 0) fleets.push_back(&fleet);
  return fleets;
}

// False without a target, so every wing then counts as out of range. Distance runs from the wing's
// base to the target province.
bool Planner::wingInRange(const GameController& controller, const PlannerState& plan, const AirWing& wing) {
  return plan.chosenTarget && controller.state().atlasRef().distanceKm(
                                  wing.base, static_cast<int>(plan.chosenTarget->province)) <= kWingReachKm;
}

void Planner::suggest(const GameController& controller, PlannerState& plan) {
  if (!plan.chosenTarget) return;
  const GameState& state = controller.state();
  const int target = static_cast<int>(plan.chosenTarget->province);
  const DoctrineDef& def = doctrineDef(plan.chosenDoctrine);
  // All four choices are cleared before any is refilled, so forces picked for an earlier doctrine
  // do not linger when the new one has no use for them. The early return above leaves the picks
  // untouched when there is no target.
  plan.pickedArmies.clear();
  plan.pickedWings.clear();
  plan.pickedFleets.clear();
  plan.pickedMissiles.clear();
  if (def.hasGround()) {
    // Already nearest first because a target is set, so taking from the front gives the closest
    // armies; with one free army, just that one is picked.
    const std::vector<const Army*> armies = myArmies(controller, plan);
    for (std::size_t i = 0; i < armies.size() && i < kArmiesProposed; ++i)
      plan.pickedArmies.push_back(armies[i]->id);
  }
  if (def.needs(OpPhase::air))
    for (const AirWing* wing : myWings(controller))
      if (wingInRange(controller, plan, *wing)) plan.pickedWings.push_back(wing->id);
  // Fleets need both a naval phase in the doctrine and a coastal target, the same pair of
  // conditions that shows the fleets' block in the view.
  if (def.needs(OpPhase::naval) && _coastal(state, target))
    for (const Fleet* fleet : myFleets(controller))
      if (state.atlasRef().distanceKm(fleet->base, target) < kFleetReachKm)
        plan.pickedFleets.push_back(fleet->id);
  if (def.needs(OpPhase::missiles)) {
    const CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
    const StrikeSystem& strikes = controller.sim().strikes();
    for (UnitType type : kPlannerMissiles) {
      // Half the depot, rounded down: a stock of 5 proposes 2, and a stock of 1 gives 0, which
      // leaves that missile out of the plan altogether.
      const auto half =
          static_cast<std::int64_t>(std::floor(static_cast<double>(own.depotCount(type)) * 0.5));
      if (half > 0 && strikes.inRange(state.player, target, type))
        plan.pickedMissiles.insertOrAssign(type, half);
    }
  }
}

}  // namespace op_planner

// ---- The view model -------------------------------------------------------------------------------

unsigned int plannerOddsColor(double odds, bool secret) {
  // Secrecy is tested before the odds, because a colour that followed them would give away the
  // hidden figure.
  if (secret) return Kit::amber;
  return odds >= 0.65 ? Kit::green : odds >= 0.4 ? Kit::amber : Kit::red;
}

namespace {

/// The doctrine cards: the chosen one with its description, the ones from the sea dimmed for a target
/// inland.
/// A doctrine as 1200 fights it, with its sea and land phases alone; none for one that keeps no phase.
struct EraDoctrineText {
  // Both pointers refer to string literals, which live for the whole program, so the struct can be
  // copied and returned freely. The bytes are decoded as UTF-8 when a card is filled.
  const char* description;
  const char* bestFor;
};
std::optional<EraDoctrineText> _medievalDoctrine(Doctrine doctrine) {
  switch (doctrine) {
    case Doctrine::shockAndAwe:
      return EraDoctrineText{"الأسطول يقصف الساحل ويضرب الحامية، ثم يدخل المشاة والفرسان على عدو منهك.",
                             "عدو قوي التحصين ولديك أسطول"};
    case Doctrine::blitz:
      return EraDoctrineText{"تندفع الجيوش فوراً قبل أن يستعد العدو. أسرع خطة، لكن بلا تمهيد.",
                             "جيش قوي وعدو غير مستعد"};
    case Doctrine::siege:
      return EraDoctrineText{"حصار بحري يخنق العدو ويقطع تجارته، ثم هجوم بري على مدينة منهارة.",
                             "حرب طويلة ضد عدو اقتصاده ضعيف"};
    case Doctrine::amphibious:
      return EraDoctrineText{
          "الأسطول يفرض سيطرته ويقصف الساحل، ثم تنزل القوات من البحر مباشرة على المدينة الساحلية.",
          "هدف ساحلي يفصلك عنه البحر"};
    // Leaves the switch and returns none, which makes the card builder skip this doctrine in the
    // medieval era.
    case Doctrine::surgical:
      break;
  }
  return std::nullopt;
}

std::vector<DoctrineCardView> _doctrineCards(const op_planner::PlannerState& plan, bool coastal) {
  std::vector<DoctrineCardView> cards;
  for (Doctrine doctrine : allValues<Doctrine>()) {
    const DoctrineDef& def = doctrineDef(doctrine);
    const std::optional<EraDoctrineText> medieval = isMedieval() ? _medievalDoctrine(doctrine) : std::nullopt;
    if (isMedieval() && !medieval) continue;
    DoctrineCardView card;
    card.doctrine = doctrine;
    card.name = qtext(def.name);
    card.chosen = doctrine == plan.chosenDoctrine;
    // Without a target the caller passes false for coastal, so doctrines from the sea stay dimmed
    // until a coastal target is picked.
    card.dimmed = def.fromSea && !coastal;
    if (card.chosen) {
      card.description = medieval ? QString::fromUtf8(medieval->description) : qtext(def.description);
      card.bestFor =
          QStringLiteral("تناسب: ") + (medieval ? QString::fromUtf8(medieval->bestFor) : qtext(def.bestFor));
    }
    card.phases = def.phases;
    cards.push_back(std::move(card));
  }
  return cards;
}

/// The target's line: its holder, its air defence and its defenders, as far as we may know them.
QString _targetLine(const GameController& controller, int target) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  // The target indexes the province list unchecked here, so it must be a valid province.
  const int holder = state.provinces[static_cast<std::size_t>(target)].controller();
  const auto [levelWord, levelShare] = sim.strikes().defenseLevel(target);
  QString defenders;
  // Secrecy is settled before any counting, so a hidden force puts no number in the line, not even
  // a zero.
  if (sim.intel().forcesSecret(player, holder)) {
    defenders = QStringLiteral("حجم المدافعين سري");
  } else {
    // Sums the holder's armies standing in the target province; armies of other owners there are
    // left out. A negative holder matches nothing and ends in the same text as an empty garrison.
    std::int64_t soldiers = 0;
    for (const Army& army : state.armies)
      if (holder >= 0 && army.owner == holder && army.province == target) soldiers += army.soldiers();
    defenders =
        soldiers < 1 ? QStringLiteral("لا جيوش ظاهرة") : countedGrouped(soldiers, nouns::defendingSoldier);
  }
  // The defence share is a fraction shown as a rounded percentage: 0.426 reads as 43%.
  return qtext(state.nameOf(holder)) + QStringLiteral(" · ") + qtext(levelWord) + QStringLiteral(" (") +
         QString::number(std::lround(levelShare * 100)) + QStringLiteral("%) · ") + defenders;
}

std::vector<ArmyTileView> _armyTiles(const GameController& controller, const op_planner::PlannerState& plan,
                                     int target) {
  using op_planner::Planner;
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const WorldAtlas& atlas = state.atlasRef();
  std::vector<ArmyTileView> tiles;
  const std::vector<const Army*> armies = Planner::myArmies(controller, plan);
  for (std::size_t i = 0; i < armies.size() && i < kArmiesListed; ++i) {
    const Army& army = *armies[i];
    // One call gives both the balance figure, which picks the colour, and the names of the missing
    // branches, which pick the text below. The two are judged separately.
    const auto [balance, missing] = sim.military().armsBalance(army);
    ArmyTileView tile;
    tile.id = army.id;
    tile.title = qtext(army.name) + QStringLiteral(" · ") + countedSoldiers(army.soldiers());
    tile.sub = _plannerProvince(state, army.province) + QStringLiteral(" · ") +
               Fmt::count(atlas.distanceKm(army.province, target)) + QStringLiteral(" كم");
    tile.balance = balance;
    // A balance of 0.75 is green, 0.6 amber and 0.49 red.
    tile.balanceColor = balance >= 0.75 ? Kit::green : balance >= 0.5 ? Kit::amber : Kit::red;
    if (missing.empty()) {
      tile.branches = QStringLiteral("أسلحة مشتركة متوازنة");
      tile.branchesColor = Kit::green;
    } else {
      QStringList names;
      for (const std::string& name : missing) names << qtext(name);
      tile.branches = QStringLiteral("ينقصه: ") + names.join(QStringLiteral("، "));
      tile.branchesColor = Kit::grey;
    }
    tile.checked = _has(plan.pickedArmies, army.id);
    tiles.push_back(std::move(tile));
  }
  return tiles;
}

std::vector<ForceTileView> _wingTiles(const GameController& controller,
                                      const op_planner::PlannerState& plan) {
  using op_planner::Planner;
  const GameState& state = controller.state();
  std::vector<ForceTileView> tiles;
  for (const AirWing* wing : Planner::myWings(controller)) {
    // Expendable units are left out of the title's count, though they do count towards whether the
    // wing is listed. A wing with 12 aircraft and 30 expendables reads as 12.
    std::int64_t aircraft = 0;
    for (const auto& [type, count] : wing->units)
      if (!_expendable(type)) aircraft += count;
    ForceTileView tile;
    tile.id = wing->id;
    tile.title = QStringLiteral("سرب ") + _plannerProvince(state, wing->base) + QStringLiteral(" · ") +
                 counted(aircraft, nouns::aircraft);
    // Out-of-range wings stay in the list but disabled, with the reason in place of their
    // readiness.
    tile.enabled = Planner::wingInRange(controller, plan, *wing);
    tile.sub = tile.enabled ? QStringLiteral("جاهزية ") +
                                  QString::number(std::lround(wing->readiness * 100)) + QStringLiteral("%")
                            : QStringLiteral("الهدف خارج المدى");
    tile.subColor = tile.enabled ? Kit::grey : Kit::red;
    tile.checked = _has(plan.pickedWings, wing->id);
    tiles.push_back(std::move(tile));
  }
  return tiles;
}

std::vector<ForceTileView> _fleetTiles(const GameController& controller, const op_planner::PlannerState& plan,
                                       int target) {
  using op_planner::Planner;
  const GameState& state = controller.state();
  const WorldAtlas& atlas = state.atlasRef();
  std::vector<ForceTileView> tiles;
  for (const Fleet* fleet : Planner::myFleets(controller)) {
    ForceTileView tile;
    tile.id = fleet->id;
    tile.title = QStringLiteral("أسطول ") + _plannerProvince(state, fleet->base) + QStringLiteral(" · ") +
                 counted(fleet->total(), nouns::piece);
    // The distance is shown for information; unlike a wing's tile, a fleet's is never disabled for
    // being far.
    tile.sub = Fmt::count(atlas.distanceKm(fleet->base, target)) + QStringLiteral(" كم عن الهدف");
    tile.subColor = Kit::grey;
    tile.checked = _has(plan.pickedFleets, fleet->id);
    tiles.push_back(std::move(tile));
  }
  return tiles;
}

std::vector<MissileRowView> _missileRows(const GameController& controller,
                                         const op_planner::PlannerState& plan, int target) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  std::vector<MissileRowView> rows;
  const CountryState& own = state.countries[static_cast<std::size_t>(player)];
  for (UnitType type : kPlannerMissiles) {
    MissileRowView row;
    row.type = type;
    row.name = _unitName(type);
    row.stock = own.depotCount(type);
    row.inRange = sim.strikes().inRange(player, target, type);
    // A missile absent from the plan reads as 0.
    row.chosen = plan.pickedMissiles.valueOr(type, 0);
    // One tap moves about a tenth of the stock, and at least 1: a stock of 37 steps by 4, while a
    // stock of 4 rounds to 0 and is raised to 1.
    row.step = std::max<std::int64_t>(1, std::llround(static_cast<double>(row.stock) / 10));
    row.opacity = row.stock > 0 && row.inRange ? 1 : kDimmed;
    row.sub = row.inRange ? QStringLiteral("في المخزون ") + Fmt::count(static_cast<double>(row.stock))
                          : QStringLiteral("خارج المدى");
    // Both buttons need range, and each stops at its own end: minus at 0, plus once the whole
    // stock is chosen. An empty stock therefore disables plus as well.
    row.minusEnabled = row.inRange && row.chosen > 0;
    row.plusEnabled = row.inRange && row.chosen < row.stock;
    // Zero out of range, so the count dialog offers nothing that the target is too far for.
    row.maximum = row.inRange ? row.stock : 0;
    row.dialogTitle = QStringLiteral("كم ") + row.name + QStringLiteral("؟");
    rows.push_back(std::move(row));
  }
  return rows;
}

/// The engine's running estimate of the plan; in an online round the odds stay secret.
EstimateBarView _estimateBar(const GameController& controller, const op_planner::PlannerState& plan,
                             int target) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  const DoctrineDef& chosen = doctrineDef(plan.chosenDoctrine);
  // The estimate is computed even in secret mode, because its preparation, days and remaining
  // warnings are still shown.
  const OpEstimate estimate = sim.ops().estimate(player, target, plan.chosenDoctrine, plan.pickedArmies,
                                                 plan.pickedFleets, plan.pickedMissiles, plan.pickedWings);
  EstimateBarView bar;
  // Having an online session at all is what makes the odds secret.
  bar.secret = controller.online().session() != nullptr;
  // A doctrine with ground forces is rated by its chance of taking control, one without by its
  // chance of doing damage.
  bar.firstLabel = chosen.hasGround() ? QStringLiteral("فرصة السيطرة") : QStringLiteral("فرصة الإضرار");
  if (!bar.secret) bar.odds = estimate.odds;
  bar.oddsColor = plannerOddsColor(estimate.odds, bar.secret);
  bar.prep = estimate.prep;
  bar.days = QStringLiteral("~") + counted(estimate.days, nouns::day);
  QStringList warnings;
  // Added first so that the cut to two warnings below cannot drop it; that leaves room for one
  // engine warning in secret mode.
  if (bar.secret) warnings << qtext(kSecrecyWarning);
  for (const std::string& warning : estimate.warnings) {
    const QString text = qtext(warning);
    // Skipped before the cut to two, so a hidden warning does not use up a place.
    if (bar.secret && text.contains(qtext(kDefendersWord))) continue;
    warnings << text;
  }
  bar.warnings = warnings.mid(0, 2).join(QStringLiteral(" · "));
  return bar;
}

}  // namespace

OpPlannerView opPlannerView(const GameController& controller, const op_planner::PlannerState& plan) {
  const GameState& state = controller.state();
  const DoctrineDef& chosen = doctrineDef(plan.chosenDoctrine);
  // Kept optional rather than using a marker number, since province 0 is a valid target and the
  // tests below ask whether a target is present, not its value.
  const std::optional<int> target =
      plan.chosenTarget ? std::optional<int>(static_cast<int>(plan.chosenTarget->province)) : std::nullopt;
  const bool coastal = target && _coastal(state, *target);
  OpPlannerView view;
  view.doctrines = _doctrineCards(plan, coastal);
  // Doctrines can be browsed before a target exists; everything past this point measures against
  // one, so the estimate stays empty and the blocks stay off.
  if (!target) return view;

  view.hasTarget = true;
  view.targetName = plan.chosenTarget->name;
  view.targetLine = _targetLine(controller, *target);
  if (coastal) view.targetLine += QStringLiteral(" · ساحلي");

  view.armiesBlock = chosen.hasGround();
  // Wings and missiles also need their phase to exist in the current era, whereas the fleets'
  // block depends on the doctrine and the coast.
  view.wingsBlock = chosen.needs(OpPhase::air) && phaseOfTheEra(OpPhase::air);
  view.fleetsBlock = chosen.needs(OpPhase::naval) && coastal;
  view.missilesBlock = chosen.needs(OpPhase::missiles) && phaseOfTheEra(OpPhase::missiles);
  // Tiles are built just for blocks that are shown, so an empty list under a visible block means
  // the player has no such force to offer.
  if (view.armiesBlock) view.armies = _armyTiles(controller, plan, *target);
  if (view.wingsBlock) view.wings = _wingTiles(controller, plan);
  if (view.fleetsBlock) view.fleets = _fleetTiles(controller, plan, *target);
  if (view.missilesBlock) view.missiles = _missileRows(controller, plan, *target);
  view.estimate = _estimateBar(controller, plan, *target);
  return view;
}

}  // namespace dravik
