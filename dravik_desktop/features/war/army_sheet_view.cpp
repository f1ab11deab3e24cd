// What the army sheet shows, read from the world: the army's figures, balance and stance, its
// buttons, and what the depots can send it.

#include "features/war/army_sheet.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/war/ally_guard_box.h"
#include "features/war/army_sheet_parts.h"
#include "features/war/supply_box.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/count_slider.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

// An index outside the atlas, such as -1, gives an empty string rather than reading past the list,
// so the callers can join the result into a sentence without checking.
QString _sheetProvince(const GameState& state, int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= state.atlasRef().provinces.size()) return QString();
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
}

// Several classes change their name with the era. Flying units and air defence have no medieval
// name and show a dash.
QString _sheetClassName(CombatClass c, bool medieval) {
  switch (c) {
    case CombatClass::infantry:
      return QStringLiteral("مشاة");
    case CombatClass::armor:
      return medieval ? QStringLiteral("فرسان") : QStringLiteral("مدرعات");
    case CombatClass::artillery:
      return medieval ? QStringLiteral("رماة ومجانيق") : QStringLiteral("مدفعية");
    case CombatClass::ship:
      return QStringLiteral("سفن");
    case CombatClass::helicopter:
      return medieval ? QStringLiteral("—") : QStringLiteral("مروحيات");
    case CombatClass::aircraft:
      return medieval ? QStringLiteral("—") : QStringLiteral("طائرات");
    case CombatClass::drone:
      return medieval ? QStringLiteral("—") : QStringLiteral("مسيرات");
    // Air defence leaves the switch and takes the return after it. That return also gives the
    // function a result for a value outside the enum.
    case CombatClass::airDefense:
      break;
  }
  return medieval ? QStringLiteral("—") : QStringLiteral("دفاع جوي");
}

// Turns a share into a whole percentage, rounded to the nearest: 0.756 becomes 76%. Nothing is
// clamped, so a share above 1 would show more than 100%.
QString _sheetPercent(double share) {
  return QString::number(std::lround(share * 100)) + QStringLiteral("%");
}

// Ties a stance, as the army stores it, to the order that sets it. The first is compared to mark
// the selected segment, the second goes into the segment's command, so the two must agree in each
// row.
struct StanceLook {
  ArmyStance stance;
  ArmyOrder order;
  const char* key;
  const char* label;
};
// The segments are put into the view in this order. Labels are UTF-8 literals and are converted
// when the view is built.
constexpr StanceLook kSheetStances[] = {
    {ArmyStance::defend, ArmyOrder::defend, "army-sheet-stance-defend", "دفاعي"},
    {ArmyStance::balanced, ArmyOrder::balanced, "army-sheet-stance-balanced", "متوازن"},
    {ArmyStance::attack, ArmyOrder::attack, "army-sheet-stance-attack", "هجومي"},
};

}  // namespace

// ---- View model ---------------------------------------------------------------------------------

QString experienceGrade(double experience) {
  // The thresholds are tested from the highest down and each includes its own value, so their
  // order matters: 0.5 fails the first test and stops at the second, and exactly 0.2 already
  // counts as the third grade.
  if (experience >= 0.75) return QStringLiteral("نخبة");
  if (experience >= 0.45) return QStringLiteral("محترف");
  if (experience >= 0.2) return QStringLiteral("مدرب");
  return QStringLiteral("مجند");
}

QString balanceEffect(double balance) {
  // Maps a balance of 0 to 1 linearly onto -10 to +10 and rounds. A balance of 0.75 gives 0.15 -
  // 0.1 = 0.05, so 5, and 0.52 gives 0.4, which rounds to 0.
  const long n = std::lround((0.2 * balance - 0.1) * 100);
  // QString::number writes a minus but no plus, so the plus is added here. The test is on the
  // rounded number, which keeps 0 without a sign.
  return (n >= 1 ? QStringLiteral("+") : QString()) + QString::number(n) + QStringLiteral("% قوة");
}

const std::vector<UnitType>& reinforcementTypes(bool medieval) {
  using U = UnitType;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The order of the list is the order in which depotOffer adds types, and so the one meant
  // for the dialog's rows.
  static const std::vector<UnitType> modern = {U::infantry,
                                               U::specialForces,
                                               U::apc,
                                               U::ifv,
                                               U::tankGen3,
                                               U::tankGen4,
                                               U::selfPropelledGun,
                                               U::rocketLauncher,
                                               U::shortRangeAirDefense,
                                               U::longRangeAirDefense,
                                               U::missileDefense,
                                               U::electronicWarfare,
                                               U::engineers,
                                               U::logistics,
                                               U::manpadsInfantry,
                                               U::aaVehicle};
  // The medieval list has 10 types against 16. It drops the air-defence types and electronic
  // warfare and puts the rest in another order. It reuses the same enum values, so a type added to
  // one list does not appear in the other era by itself.
  static const std::vector<UnitType> old = {U::infantry,         U::ifv,       U::apc,
                                            U::specialForces,    U::tankGen3,  U::tankGen4,
                                            U::selfPropelledGun, U::engineers, U::rocketLauncher,
                                            U::logistics};
  return medieval ? old : modern;
}

// Reads the depot of the player's country only. Types with nothing in stock are left out, so an
// empty result means there is nothing to send, and reinforceArmy relies on that to show its notice
// instead of a dialog without rows.
UnitCounts depotOffer(const GameState& state) {
  UnitCounts offer;
  // A player index that names no country yields an empty offer instead of indexing outside the
  // list.
  if (state.player < 0 || state.player >= state.n()) return offer;
  const CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  for (UnitType type : reinforcementTypes(state.medieval()))
    if (const std::int64_t held = own.depotCount(type); held > 0) offer.insertOrAssign(type, held);
  return offer;
}

namespace {

/// Where the army stands or sails, and where it marches to.
QString _armyPosition(const GameState& state, const Army& army) {
  // Sailing comes first and replaces everything else: the text names the landing province and the
  // days left, and the army's own province and path are not mentioned.
  if (army.seaTarget >= 0)
    return QStringLiteral("في البحر نحو ") + _sheetProvince(state, army.seaTarget) +
           QStringLiteral(" — يصل خلال ") + Fmt::days(army.seaDaysLeft);
  QString position = _sheetProvince(state, army.province);
  // The last entry of the path is the destination and its length is the number of stages. A path
  // of 4, 7, 9 names province 9 and says 3 stages.
  if (!army.path.empty())
    position += QStringLiteral(" ← ") + _sheetProvince(state, army.path.back()) + QStringLiteral(" (") +
                QString::number(army.path.size()) + QStringLiteral(" مراحل)");
  return position;
}

/// The combined-arms balance, its colour and what the army lacks.
ArmyBalanceView _armyBalance(const MilitarySystem& military, const Army& army) {
  ArmyBalanceView out;
  const auto [balance, missing] = military.armsBalance(army);
  out.balance = balance;
  // The steps follow the effect printed beside them: amber begins at 0.5, where the effect reads
  // 0%, and green at 0.75, where it reads +5%.
  out.color = balance >= 0.75 ? Kit::green : balance >= 0.5 ? Kit::amber : Kit::red;
  out.effect = balanceEffect(balance);
  // The advice depends on the list of missing arms and not on the number, so colour and text are
  // decided separately.
  if (missing.empty()) {
    out.line = QStringLiteral("مشاة ومدرعات ومدفعية ودفاع جوي معاً: الجيش يقاتل بأفضل ما لديه.");
  } else {
    QStringList names;
    for (const std::string& m : missing) names << qtext(m);
    out.line = QStringLiteral("ينقصه: ") + names.join(QStringLiteral("، ")) +
               QStringLiteral(". أضفها من \"تعزيز\" ليرتفع أداؤه في المعارك.");
  }
  return out;
}

/// The orders the army can take where it stands; `ours` when it stands on our soil.
std::vector<ArmyButtonView> _armyButtons(const GameController& controller, const Army& army, bool ours) {
  // Buttons are added in a fixed order, and most are left out when they do not apply. Buttons of
  // the command kind carry the ready command; move, reinforce and disband carry none, because
  // their kind tells the sheet to do something else first.
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const bool atSea = army.seaTarget >= 0;
  const QString name = qtext(army.name);
  std::vector<ArmyButtonView> buttons;
  // Moving stays in the list at sea but is disabled, so the first button keeps its place.
  buttons.push_back({.key = QStringLiteral("army-sheet-move"),
                     .label = QStringLiteral("تحريك (برّاً أو بحراً أو جوّاً)"),
                     .kind = ArmyButtonKind::move,
                     .filled = true,
                     .color = Kit::sky,
                     .enabled = !atSea});
  if (!army.path.empty())
    buttons.push_back({.key = QStringLiteral("army-sheet-stop"),
                       .label = QStringLiteral("توقف"),
                       .color = Kit::grey,
                       .command = GameCommand::stop(army.id),
                       .success = QStringLiteral("توقف ") + name + QStringLiteral(" مكانه")});
  // The capital is optional. The way home is offered only when there is one, the army is on land
  // and it is not already there.
  const std::optional<int> capital = sim.command().capitalOf(state.player);
  if (!atSea && capital && army.province != *capital)
    buttons.push_back({.key = QStringLiteral("army-sheet-home"),
                       .label = QStringLiteral("عودة إلى العاصمة"),
                       .color = Kit::green,
                       .command = GameCommand::armyOrder(army.id, ArmyOrder::home)});
  // Left enabled even where reinforcing is impossible, because reinforceArmy then explains the
  // reason to the player.
  buttons.push_back({.key = QStringLiteral("army-reinforce"),
                     .label = QStringLiteral("تعزيز بالمعدات والجنود"),
                     .kind = ArmyButtonKind::reinforce,
                     .filled = true,
                     .color = Kit::green});
  buttons.push_back({.key = QStringLiteral("army-sheet-split"),
                     .label = QStringLiteral("تقسيم"),
                     .color = Kit::sky,
                     .command = GameCommand::split(army.id)});
  // One merge button for each other army of the same owner in this province. The army itself is in
  // the list too and has to be skipped, as do armies of other countries sharing the province. The
  // other army's id in the key keeps the object names distinct.
  for (const Army& other : sim.index.armiesAt(army.province)) {
    if (other.id == army.id || other.owner != army.owner) continue;
    buttons.push_back({.key = QStringLiteral("army-sheet-merge-") + QString::number(other.id),
                       .label = QStringLiteral("دمج ") + qtext(other.name),
                       .color = Kit::sky,
                       .command = GameCommand::merge(army.id, other.id)});
  }
  // Disbanding is offered only where the player controls the province.
  if (ours)
    buttons.push_back({.key = QStringLiteral("army-sheet-disband"),
                       .label = QStringLiteral("تسريح الجيش"),
                       .kind = ArmyButtonKind::disband,
                       .color = Kit::grey});
  return buttons;
}

}  // namespace

// Builds the whole sheet as plain values from the current world and changes nothing in it, so the
// widgets can draw without holding pointers into the engine. Calling it again after a change gives
// a fresh, independent view.
ArmySheetView armySheetView(const GameController& controller, std::int64_t armyId) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  ArmySheetView view;
  const Army* found = sim.index.armyById(armyId);
  // The army may have been destroyed or merged while the sheet was open. Only the flag and a
  // general title are set, and the remaining fields keep their defaults.
  if (!found) {
    view.gone = true;
    view.title = QStringLiteral("التشكيل");
    return view;
  }
  const Army& army = *found;
  const bool medieval = state.medieval();
  const bool atSea = army.seaTarget >= 0;
  const bool own = army.owner == state.player;
  const QString name = qtext(army.name);
  view.title = name;

  view.position = _armyPosition(state, army);

  const MilitarySystem& military = sim.military();
  view.power = Fmt::count(military.armyPower(army));
  view.soldiers = Fmt::count(static_cast<double>(army.soldiers()));
  view.organization = army.organization;
  view.morale = army.morale;
  view.supply = army.supply;
  view.experience = army.experience;
  view.organizationText = _sheetPercent(army.organization);
  view.moraleText = _sheetPercent(army.morale);
  view.supplyText = _sheetPercent(army.supply);
  view.experienceText = experienceGrade(army.experience);
  if (army.supply < 0.5)
    view.supplyWarning = QStringLiteral("⚠ الإمداد ضعيف: ابقَ قريباً من القواعد والطرق أو أضف كتائب لوجستيات.");
  view.provisions = own;
  // Guarding allies needs other players, hence the online setting on top of ownership.
  view.allyGuard = own && state.settings.online;

  OrderedMap<CombatClass, std::int64_t> classes;
  for (const auto& [type, count] : army.units) {
    const UnitDef& def = unitDef(type);
    // Adds the types up by combat class, starting from 0 for a class not seen yet. Two types of
    // one class with 40 and 25 make one chip of 65 but remain two rows in the unit list.
    classes.insertOrAssign(def.combatClass, classes.valueOr(def.combatClass, 0) + count);
    view.units.push_back(
        {.type = type, .name = qtext(def.name), .count = Fmt::count(static_cast<double>(count))});
  }
  for (const auto& [combatClass, total] : classes)
    view.classes.push_back({.combatClass = combatClass,
                            .label = _sheetClassName(combatClass, medieval) + QStringLiteral(" ") +
                                     Fmt::count(static_cast<double>(total))});

  view.balance = _armyBalance(military, army);

  for (const StanceLook& look : kSheetStances)
    view.stances.push_back({.stance = look.stance,
                            .key = QString::fromUtf8(look.key),
                            .label = QString::fromUtf8(look.label),
                            .selected = army.stance == look.stance,
                            .command = GameCommand::armyOrder(army.id, look.order)});

  // Who controls the province now is what counts, which need not be who owned it before.
  const bool ours = provinceController(state, army.province) == state.player;
  // The same two conditions that reinforceArmy checks again on the click, so a change to one
  // belongs in the other as well.
  view.reinforceable = !atSea && ours;
  view.offer = depotOffer(state);

  view.buttons = _armyButtons(controller, army, ours);
  return view;
}

}  // namespace dravik
