/*
 * Shows one army as figures, stances and order buttons, and turns presses into game commands.
 * armySheetView reads the game state into a plain view, _ArmySheet builds its widgets from that
 * view, and _ArmySheetState asks for a rebuild when the controller signals a change. The sheet
 * keeps the army's id rather than a pointer, so a rebuild looks the army up afresh and shows a
 * hint once it is gone. Dialogs answer later through callbacks, which check that the sheet and the
 * controller still exist before they act.
 */
#include "features/panels/army_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/act.h"
#include "features/game/game_controller.h"
#include "features/panels/ally_guard_box.h"
#include "features/panels/supply_box.h"
#include "features/panels/war_army_rows.h"
#include "ui/chip_wrap.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/game_sheet_panel.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/army_command.h"
#include "engine/military_system.h"
#include "engine/sim.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

// QLineEdit counts this limit in UTF-16 units, not bytes: 30 Arabic letters fit, though they take
// 60 bytes in the UTF-8 text of the rename command.
constexpr int kArmyNameMax = 30;

// An index outside the atlas gives an empty text, so a line built around it loses the name but
// stays readable.
QString _sheetProvince(const GameState& state, int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= state.atlasRef().provinces.size()) return QString();
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
}

// Answers -1 for an index outside the list, so callers can compare the result with a country
// without checking the province first.
int _sheetController(const GameState& state, int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= state.provinces.size()) return -1;
  return state.provinces[static_cast<std::size_t>(p)].controller();
}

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
    // Leaves the switch for the shared return below, where air defence gets its modern name or the
    // dash of a class without a medieval one.
    case CombatClass::airDefense:
      break;
  }
  return medieval ? QStringLiteral("—") : QStringLiteral("دفاع جوي");
}

// Rounds to the nearest whole percent without clamping: 0.456 gives 46%, and 1.2 would give 120%.
QString _sheetPercent(double share) { return QString::number(std::lround(share * 100)) + QStringLiteral("%"); }

/// The body asks for its whole height, so the sheet grows with it up to its cap.
class _ArmySheetScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // QScrollArea bounds its own hint to a limited number of text lines, so a long page would ask
  // for too little height. Without a page there is nothing to measure and the base hint stands.
  QSize sizeHint() const override {
    const QWidget* page = widget();
    return {QScrollArea::sizeHint().width(), page ? page->sizeHint().height() + 2 : QScrollArea::sizeHint().height()};
  }
};

// Ties a stance the army can hold to the order that sets it. The texts are UTF-8 pointers so that
// the table can be constexpr; they become QString when the view is built.
struct _StanceLook {
  ArmyStance stance;
  ArmyOrder order;
  const char* key;
  const char* label;
};
// The stance chips are added in this order, and the keys become their object names.
constexpr _StanceLook kSheetStances[] = {
    {ArmyStance::defend, ArmyOrder::defend, "army-sheet-stance-defend", "دفاعي"},
    {ArmyStance::balanced, ArmyOrder::balanced, "army-sheet-stance-balanced", "متوازن"},
    {ArmyStance::attack, ArmyOrder::attack, "army-sheet-stance-attack", "هجومي"},
};

}  // namespace

// ---- View model ---------------------------------------------------------------------------------

QString experienceGrade(double experience) {
  // Tested from the highest grade down with inclusive bounds, so the order matters: 0.75 is
  // already the top grade, 0.74 falls to the second, and anything under 0.2 gets the last.
  if (experience >= 0.75) return QStringLiteral("نخبة");
  if (experience >= 0.45) return QStringLiteral("محترف");
  if (experience >= 0.2) return QStringLiteral("مدرب");
  return QStringLiteral("مجند");
}

QString balanceEffect(double balance) {
  // Maps a balance of 0 to 1 onto -10% to +10%, with 0.5 as the neutral point: 0.75 gives 0.2 *
  // 0.75 - 0.1 = 0.05, shown as +5%. The minus sign comes from the number itself, and a rounded 0
  // carries no sign.
  const long n = std::lround((0.2 * balance - 0.1) * 100);
  return (n >= 1 ? QStringLiteral("+") : QString()) + QString::number(n) + QStringLiteral("% قوة");
}

const std::vector<UnitType>& reinforcementTypes(bool medieval) {
  using U = UnitType;
  // Both lists are built once and handed out by reference. A type absent from the list in use is
  // not offered for reinforcement, even when the depot holds it.
  static const std::vector<UnitType> modern = {
      U::infantry,          U::specialForces,        U::apc,           U::ifv,
      U::tankGen3,          U::tankGen4,             U::selfPropelledGun, U::rocketLauncher,
      U::shortRangeAirDefense, U::longRangeAirDefense, U::missileDefense, U::electronicWarfare,
      U::engineers,         U::logistics,            U::manpadsInfantry, U::aaVehicle};
  // A subset of the modern list in its own order: the air defence types and electronic warfare are
  // left out.
  static const std::vector<UnitType> old = {U::infantry, U::ifv,      U::apc,       U::specialForces,  U::tankGen3,
                                            U::tankGen4, U::selfPropelledGun, U::engineers, U::rocketLauncher, U::logistics};
  return medieval ? old : modern;
}

UnitCounts depotOffer(const GameState& state) {
  UnitCounts offer;
  // A player index outside the countries gives an empty offer, which the reinforce step treats
  // like an empty depot.
  if (state.player < 0 || state.player >= state.n()) return offer;
  const CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  // Types with nothing in the depot are left out, so each entry of the offer has a count above
  // zero and an empty map means there is nothing to send.
  for (UnitType type : reinforcementTypes(state.medieval()))
    if (const std::int64_t held = own.depotCount(type); held > 0) offer.insertOrAssign(type, held);
  return offer;
}

ArmySheetView armySheetView(const GameController& controller, std::int64_t armyId) {
  const GameState& state = controller.state();
  Sim& sim = controller.sim();
  ArmySheetView view;
  const Army* found = sim.index.armyById(armyId);
  // Only the flag and a stand-by title are filled for a missing army. Readers must test gone
  // before relying on the other fields, as rebuild does.
  if (!found) {
    view.gone = true;
    view.title = QStringLiteral("التشكيل");
    return view;
  }
  const Army& army = *found;
  const bool medieval = state.medieval();
  // A sea target of 0 or more marks a crossing. It changes the position line, disables moving and
  // removes the order to go home.
  const bool atSea = army.seaTarget >= 0;
  const bool own = army.owner == state.player;
  const QString name = qtext(army.name);
  view.title = name;

  if (atSea) {
    view.position = QStringLiteral("في البحر نحو ") + _sheetProvince(state, army.seaTarget) +
                    QStringLiteral(" — يصل خلال ") + Fmt::days(army.seaDaysLeft);
  } else {
    view.position = _sheetProvince(state, army.province);
    // The path's last entry is the destination and its length the number of stages: a path of
    // three provinces names the third and says 3.
    if (!army.path.empty())
      view.position += QStringLiteral(" ← ") + _sheetProvince(state, army.path.back()) + QStringLiteral(" (") +
                       QString::number(army.path.size()) + QStringLiteral(" مراحل)");
  }

  MilitarySystem& military = sim.military();
  view.power = Fmt::count(military.armyPower(army));
  view.soldiers = Fmt::count(static_cast<double>(army.soldiers()));
  // The raw shares drive the meter bars and the texts stand beside them. Experience is the
  // exception among the texts: it shows a grade instead of a percentage.
  view.organization = army.organization;
  view.morale = army.morale;
  view.supply = army.supply;
  view.experience = army.experience;
  view.organizationText = _sheetPercent(army.organization);
  view.moraleText = _sheetPercent(army.morale);
  view.supplyText = _sheetPercent(army.supply);
  view.experienceText = experienceGrade(army.experience);
  // Strictly below half: a supply of exactly 0.5 gives no warning, and the empty text keeps the
  // label out of the page.
  if (army.supply < 0.5)
    view.supplyWarning = QStringLiteral("⚠ الإمداد ضعيف: ابقَ قريباً من القواعد والطرق أو أضف كتائب لوجستيات.");
  // The provisions box belongs to the player's own armies; the ally guard box needs an online game
  // as well.
  view.provisions = own;
  view.allyGuard = own && state.settings.online;

  // Adds up unit types that share a combat class: two types of one class with 40 and 60 units give
  // one chip of 100, while the unit rows keep them apart.
  OrderedMap<CombatClass, std::int64_t> classes;
  for (const auto& [type, count] : army.units) {
    const UnitDef& def = unitDef(type);
    classes.insertOrAssign(def.combatClass, classes.valueOr(def.combatClass, 0) + count);
    view.units.push_back({.type = type, .name = qtext(def.name), .count = Fmt::count(static_cast<double>(count))});
  }
  for (const auto& [combatClass, total] : classes)
    view.classes.push_back({.combatClass = combatClass,
                            .label = _sheetClassName(combatClass, medieval) + QStringLiteral(" ") +
                                     Fmt::count(static_cast<double>(total))});

  const auto [balance, missing] = military.armsBalance(army);
  view.balance.balance = balance;
  // Bounds are inclusive: 0.75 and up is green, 0.5 up to 0.75 amber, and the rest red. The card's
  // tint, bar and effect text all take this colour.
  view.balance.color = balance >= 0.75 ? Kit::green : balance >= 0.5 ? Kit::amber : Kit::red;
  view.balance.effect = balanceEffect(balance);
  if (missing.empty()) {
    view.balance.line = QStringLiteral("مشاة ومدرعات ومدفعية ودفاع جوي معاً: الجيش يقاتل بأفضل ما لديه.");
  } else {
    QStringList names;
    for (const std::string& m : missing) names << qtext(m);
    view.balance.line = QStringLiteral("ينقصه: ") + names.join(QStringLiteral("، ")) +
                        QStringLiteral(". أضفها من \"تعزيز\" ليرتفع أداؤه في المعارك.");
  }

  // Each segment carries a ready command for this army, so the chip needs no lookup of its own
  // when tapped.
  for (const _StanceLook& look : kSheetStances)
    view.stances.push_back({.stance = look.stance,
                            .key = QString::fromUtf8(look.key),
                            .label = QString::fromUtf8(look.label),
                            .selected = army.stance == look.stance,
                            .command = GameCommand::armyOrder(army.id, look.order)});

  // This asks who controls the province, not who owns the army. Reinforcing and disbanding depend
  // on it, so an army standing on foreign ground gets no disband button.
  const bool ours = _sheetController(state, army.province) == state.player;
  view.reinforceable = !atSea && ours;
  // A snapshot of the depot at this rebuild; the reinforce button passes it on to the dialog.
  view.offer = depotOffer(state);

  // The buttons appear in the order they are pushed. An entry without a kind relies on the view's
  // default and carries its command with it.
  auto& buttons = view.buttons;
  buttons.push_back({.key = QStringLiteral("army-sheet-move"),
                     .label = QStringLiteral("تحريك (برّاً أو بحراً أو جوّاً)"),
                     .kind = ArmyButtonKind::move,
                     .filled = true,
                     .color = Kit::sky,
                     .enabled = !atSea});
  // Stopping makes sense only with a route left to walk, so the button goes when the path is
  // empty.
  if (!army.path.empty())
    buttons.push_back({.key = QStringLiteral("army-sheet-stop"),
                       .label = QStringLiteral("توقف"),
                       .color = Kit::grey,
                       .command = GameCommand::stop(army.id),
                       .success = QStringLiteral("توقف ") + name + QStringLiteral(" مكانه")});
  // The capital may not exist, hence the optional. The order home is offered on land only, and not
  // to an army that already stands there.
  const std::optional<int> capital = sim.command().capitalOf(state.player);
  if (!atSea && capital && army.province != *capital)
    buttons.push_back({.key = QStringLiteral("army-sheet-home"),
                       .label = QStringLiteral("عودة إلى العاصمة"),
                       .color = Kit::green,
                       .command = GameCommand::armyOrder(army.id, ArmyOrder::home)});
  // Shown even where reinforcing is impossible; _reinforce then explains the reason in a toast,
  // which a missing button could not.
  buttons.push_back({.key = QStringLiteral("army-reinforce"),
                     .label = QStringLiteral("تعزيز بالمعدات والجنود"),
                     .kind = ArmyButtonKind::reinforce,
                     .filled = true,
                     .color = Kit::green});
  buttons.push_back({.key = QStringLiteral("army-sheet-split"),
                     .label = QStringLiteral("تقسيم"),
                     .color = Kit::sky,
                     .command = GameCommand::split(army.id)});
  for (const Army& other : sim.index.armiesAt(army.province)) {
    // Skips the army itself and those of other owners in the same province. Each remaining one
    // gets its own button, with its id in the key so that the object names stay distinct.
    if (other.id == army.id || other.owner != army.owner) continue;
    buttons.push_back({.key = QStringLiteral("army-sheet-merge-") + QString::number(other.id),
                       .label = QStringLiteral("دمج ") + qtext(other.name),
                       .color = Kit::sky,
                       .command = GameCommand::merge(army.id, other.id)});
  }
  if (ours)
    buttons.push_back({.key = QStringLiteral("army-sheet-disband"),
                       .label = QStringLiteral("تسريح الجيش"),
                       .kind = ArmyButtonKind::disband,
                       .color = Kit::grey});
  return view;
}

// ---- The controller's listener ------------------------------------------------------------------

_ArmySheetState::_ArmySheetState(GameController& controller, QWidget* sheet, std::function<void()> rebuild)
    : controller_(&controller), sheet_(sheet), rebuild_(std::move(rebuild)) {
  // The connection is kept so that the destructor can end exactly this one.
  subscription_ = connect(&controller, &GameController::changed, this, &_ArmySheetState::_u);
}

_ArmySheetState::~_ArmySheetState() { disconnect(subscription_); }

void _ArmySheetState::_u() {
  // A change can arrive while the game is being closed or the sheet is no longer shown; rebuilding
  // then would read a disposed game or build widgets nobody sees. The null test must come first,
  // since the next one calls into the controller.
  if (!controller_ || controller_->disposed() || !stillShown(sheet_)) return;
  if (rebuild_) rebuild_();
}

void _ArmySheetState::_reinforce(QWidget* sheet, GameController& controller, std::int64_t armyId,
                                 const UnitCounts& offer) {
  // Looked up by id again, because the army may have been merged or disbanded since the view was
  // made. In that case the press does nothing.
  const Army* army = controller.sim().index.armyById(armyId);
  if (!army) return;
  const GameState& state = controller.state();
  // Reinforcements need an army on land in a province the player controls; the check is made on
  // the current state, not on the view's flags.
  if (army->seaTarget >= 0 || _sheetController(state, army->province) != state.player) {
    showToast(sheet, QStringLiteral("التعزيز ممكن فقط والجيش داخل أراضينا. أعده إلى محافظة نسيطر عليها أولاً"), true);
    return;
  }
  // The dialogs below answer after this function has returned, and by then the sheet or the
  // controller may be gone. Guarded pointers turn null instead of dangling.
  QPointer<QWidget> self(sheet);
  QPointer<GameController> target(&controller);
  // An empty offer would open a dialog with no rows, so the player is asked whether to go to the
  // production sheet instead.
  if (offer.empty()) {
    const ConfirmAsk ask{
        .title = QStringLiteral("المستودع فارغ"),
        .text = QStringLiteral("التعزيز يأخذ من الاحتياط في المستودعات، ولا يوجد فيه شيء الآن.\n\n"
                               "درّب جنوداً أو اصنع واشترِ دبابات ومدفعية ودفاعاً جوياً من \"الإنتاج والصفقات\"، "
                               "وعندما تصل تعال وعزّز الجيش."),
        .accept = QStringLiteral("الإنتاج والصفقات"),
        .cancel = QStringLiteral("لاحقاً"),
        .icon = iconNamed("inventory_2"),
        .iconColor = argb(Kit::amber)};
    DialogService::current().confirm(sheet, ask, [self, target](bool yes) {
      if (yes && stillShown(self) && target) navigate(self, target.data(), ShowMilitarySheet{.tab = 1});
    });
    return;
  }
  // Copied now, because the success text is built in the later callback, where the army pointer
  // may no longer hold.
  const QString name = qtext(army->name);
  pickReinforcements(sheet, name, offer, [self, target, armyId, name](std::optional<UnitCounts> chosen) {
    // Confirming with all counts at zero arrives as an empty map and counts as a cancel, so no
    // empty command is sent.
    if (!chosen || chosen->empty() || !stillShown(self) || !target) return;
    runAct(answerContext(self), *target, GameCommand::reinforce(armyId, *chosen),
           {.success = QStringLiteral("وصلت التعزيزات إلى ") + name});
  });
}

// ---- The sheet ----------------------------------------------------------------------------------

_ArmySheet::_ArmySheet(GameController& controller, std::int64_t army, QWidget* parent)
    : QWidget(parent), controller_(&controller), army_(army), state_(controller, this, [this] { rebuild(); }) {
  setObjectName(QStringLiteral("army-sheet"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Must follow the layout's creation, as rebuild adds its frame through layout().
  rebuild();
}

void _ArmySheet::rebuild() {
  if (!controller_) return;
  // The scroll position is read before the old frame goes, so that a change in the game does not
  // throw the reader back to the top.
  if (scroll_) scrollAt_ = scroll_->verticalScrollBar()->value();
  if (frame_) {
    // The control whose press started this rebuild may still be on the call stack.
    frame_->hide();
    // Detaching removes the old frame from the layout and the child tree at once, so it cannot
    // share the sheet with the new one; deleteLater puts its destruction off until control is back
    // in the event loop.
    frame_->setParent(nullptr);
    frame_->deleteLater();
  }
  // The old scroll area goes with the old frame. Clearing the pointer keeps the gone branch, which
  // makes no new one, from leaving it dangling.
  scroll_ = nullptr;
  view_ = armySheetView(*controller_, army_);

  QWidget* child = nullptr;
  std::vector<QWidget*> actions;
  // A gone army gets the hint alone, without header actions or a scroll area; there is nothing
  // left to rename or find on the map.
  if (view_.gone) {
    auto* hint = new EmptyHint(QStringLiteral("لم يعد هذا التشكيل موجوداً"), iconNamed("shield_moon"));
    hint->setObjectName(QStringLiteral("army-sheet-gone"));
    child = hint;
  } else {
    QPointer<_ArmySheet> self(this);
    auto* rename = new IconButton(iconNamed("edit"), 22);
    rename->setObjectName(QStringLiteral("army-sheet-rename"));
    rename->setToolTip(QStringLiteral("تغيير اسم الجيش"));
    connect(rename, &QAbstractButton::clicked, this, [self] {
      if (self) self->rename_();
    });
    auto* map = new IconButton(iconNamed("location_on"), 22);
    map->setObjectName(QStringLiteral("army-sheet-map"));
    map->setToolTip(QStringLiteral("أرني الجيش على الخريطة"));
    connect(map, &QAbstractButton::clicked, this, [self] {
      if (self && self->controller_) navigate(self, self->controller_.data(), ShowArmyOnMap{.army = self->army_});
    });
    actions = {rename, map};
    scroll_ = new _ArmySheetScroll;
    scroll_->setObjectName(QStringLiteral("army-sheet-scroll"));
    makeClearScroll(scroll_);
    // The page is made without a parent because setWidget takes ownership of it.
    scroll_->setWidget(body_(nullptr));
    child = scroll_;
  }
  frame_ = new GameSheet({.title = view_.title,
                          .icon = iconNamed("shield"),
                          .iconColor = argb(Kit::sky),
                          .child = child,
                          .actions = std::move(actions)},
                         this);
  frame_->setObjectName(QStringLiteral("army-sheet-frame"));
  layout()->addWidget(frame_);
  if (scroll_) {
    // The page must have its size before the position is restored: a scroll bar clamps its value
    // to its range, and a range still at 0 would lose the saved place.
    scroll_->widget()->adjustSize();
    scroll_->verticalScrollBar()->setValue(scrollAt_);
  }
}

QWidget* _ArmySheet::body_(QWidget* parent) {
  GameController& controller = *controller_;
  // Dereferenced without a test, so body_ may run only after armySheetView has found the army in
  // the same rebuild. The reference serves the construction of the page; the button callbacks use
  // the id or copied commands instead.
  const Army& army = *controller.sim().index.armyById(army_);
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("army-sheet-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(10);
  QPointer<_ArmySheet> self(this);

  column->addWidget(wrappedLabel(view_.position, 13, 600, Kit::grey, QStringLiteral("army-sheet-position"), page));

  auto* power = new StatTile({.label = QStringLiteral("القوة القتالية"), .value = view_.power, .icon = iconNamed("bolt"),
                              .color = argb(Kit::red)});
  power->setObjectName(QStringLiteral("army-sheet-power"));
  auto* soldiers = new StatTile({.label = QStringLiteral("الجنود"), .value = view_.soldiers, .icon = iconNamed("groups"),
                                 .color = argb(Kit::sky)});
  soldiers->setObjectName(QStringLiteral("army-sheet-soldiers"));
  column->addWidget(new StatGrid({power, soldiers}, 150, page));

  // A local table lets the four bars share one loop; a new meter needs only a row here and its
  // value and text in the view.
  struct Meter {
    const char* key;
    const char* label;
    double value;
    QString text;
    unsigned int color;
  };
  const Meter meters[] = {
      {"army-sheet-organization", "التنظيم", view_.organization, view_.organizationText, Kit::green},
      {"army-sheet-morale", "المعنويات", view_.morale, view_.moraleText, Kit::amber},
      {"army-sheet-supply", "الإمداد", view_.supply, view_.supplyText, Kit::sky},
      {"army-sheet-experience", "الخبرة", view_.experience, view_.experienceText, Kit::violet},
  };
  for (const Meter& m : meters) {
    auto* row = new MeterRow(QString::fromUtf8(m.label), m.value, m.text, argb(m.color), {}, page);
    row->setObjectName(QString::fromUtf8(m.key));
    column->addWidget(row);
  }
  if (!view_.supplyWarning.isEmpty())
    column->addWidget(wrappedLabel(view_.supplyWarning, 12.5, 700, Kit::amber, QStringLiteral("army-sheet-supply-warning"), page));

  if (view_.provisions) column->addWidget(new ProvisionsBox(controller, army, page));
  if (view_.allyGuard) column->addWidget(new AllyGuardBox(controller, army, page));

  column->addWidget(new SectionTitle(QStringLiteral("التكوين"), iconNamed("groups"), nullptr, argb(Kit::sky), page));
  auto* chips = new ChipWrap(6, page);
  chips->setObjectName(QStringLiteral("army-sheet-classes"));
  for (const ArmyClassChip& chip : view_.classes) {
    auto* made = new EffectChip(chip.label, true, true, chips);
    made->setObjectName(QStringLiteral("army-sheet-class-") + qtext(toName(chip.combatClass)));
  }
  column->addWidget(chips);
  for (const ArmyUnitRow& unit : view_.units) {
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("army-sheet-unit-") + qtext(toName(unit.type)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new IconView(unitIcon(unit.type), 20, argb(Kit::sky), row));
    line->addWidget(new LineText(unit.name, 13.5, 600, Qt::white, row), 1);
    line->addWidget(plainLabel(unit.count, 13.5, 800, Qt::white, row));
    column->addWidget(row);
  }

  // The combined-arms balance, tinted in its colour.
  const QColor tint = argb(view_.balance.color);
  // Made without a parent and filled first; the glass panel below then receives it as its content.
  auto* card = new QWidget;
  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("balance"), 20, tint, card));
  head->addWidget(new LineText(QStringLiteral("توازن الأسلحة المشتركة"), 13.5, 800, Qt::white, card), 1);
  QLabel* effect = plainLabel(view_.balance.effect, 13.5, 900, tint, card);
  effect->setObjectName(QStringLiteral("army-sheet-balance-effect"));
  head->addWidget(effect);
  inner->addLayout(head);
  inner->addWidget(new MeterBar(view_.balance.balance, tint, 7, card));
  inner->addWidget(wrappedLabel(view_.balance.line, 12, 500, Kit::grey, QStringLiteral("army-sheet-balance-line"), card));
  auto* balance = new GlassPanel(card, {.padding = 12, .radius = 12, .color = withOpacity(tint, 0.10),
                                        .border = withOpacity(tint, 0.45)}, page);
  balance->setObjectName(QStringLiteral("army-sheet-balance"));
  column->addWidget(balance);

  column->addWidget(new SectionTitle(QStringLiteral("الوضع القتالي"), iconNamed("shield"), nullptr, argb(Kit::red), page));
  auto* stances = new QHBoxLayout;
  stances->setSpacing(6);
  for (const ArmyStanceSegment& segment : view_.stances) {
    // The flag and the command are copied into the tap handler. A reference to the segment would
    // dangle once a rebuild replaces view_.
    const bool selected = segment.selected;
    const GameCommand command = segment.command;
    auto* chip = new ChoiceChip({.label = segment.label,
                                 .selected = selected,
                                 .onTap =
                                     [self, selected, command] {
                                       // The stance it already holds: nothing to change.
                                       if (selected || !self || !self->controller_) return;
                                       runAct(answerContext(self), *self->controller_, command);
                                     },
                                 .color = argb(Kit::red)},
                                page);
    chip->setObjectName(segment.key);
    stances->addWidget(chip, 1);
  }
  column->addLayout(stances);
  column->addWidget(wrappedLabel(QStringLiteral("الدفاعي: +20% دفاع و-15% هجوم · الهجومي: +15% هجوم و-10% دفاع."), 11.5, 500,
                                 Kit::grey, QStringLiteral("army-sheet-stance-note"), page));

  column->addWidget(new SectionTitle(QStringLiteral("الأوامر"), iconNamed("military_tech"), nullptr, argb(Kit::amber), page));
  auto* orders = new ChipWrap(6, page);
  orders->setObjectName(QStringLiteral("army-sheet-orders"));
  for (const ArmyButtonView& button : view_.buttons) {
    // Left empty for a disabled button, so its press has nothing to run.
    std::function<void()> action;
    if (button.enabled)
      action = [self, button] {
        // The handler owns a copy of the button. press_ may start a rebuild that replaces
        // view_.buttons while it still reads its argument, and the copy outlives that because the
        // old widgets are deleted later.
        if (self) self->press_(button);
      };
    const ButtonOptions options{
        .label = button.label, .action = std::move(action), .color = argb(button.color), .compact = true};
    // The two button classes are different types, so both sides are cast to QWidget* to give the
    // conditional a common one.
    QWidget* made = button.filled ? static_cast<QWidget*>(new PrimaryButton(options, orders))
                                  : static_cast<QWidget*>(new GhostButton(options, orders));
    made->setObjectName(button.key);
  }
  column->addWidget(orders);
  column->addWidget(wrappedLabel(QStringLiteral("نصيحة: الجيش المتوازن (مشاة + مدرعات + مدفعية + دفاع جوي) يصمد أكثر. "
                                                "الدبابات وحدها تُسحق بالمروحيات والمسيرات."),
                                 11.5, 500, Kit::grey, QStringLiteral("army-sheet-tip"), page));
  column->addStretch(1);
  return page;
}

void _ArmySheet::press_(const ArmyButtonView& button) {
  if (!controller_) return;
  // Plain commands run directly; the other kinds first need a target, an amount or a confirmation.
  // A command button without a command does nothing.
  switch (button.kind) {
    case ArmyButtonKind::command:
      if (button.command) runAct(answerContext(this), *controller_, *button.command, {.success = button.success});
      return;
    case ArmyButtonKind::move:
      navigate(this, controller_.data(), ShowDeploySheet{.army = army_});
      return;
    case ArmyButtonKind::reinforce:
      // The offer is the one from the last rebuild, while _reinforce checks the army and its
      // province anew.
      _ArmySheetState::_reinforce(this, *controller_, army_, view_.offer);
      return;
    case ArmyButtonKind::disband:
      disband_();
      return;
  }
}

void _ArmySheet::rename_() {
  if (!controller_ || view_.gone) return;
  QPointer<_ArmySheet> self(this);
  // The id is copied on its own, so the callback needs the sheet only for its context and
  // controller.
  const std::int64_t id = army_;
  askArmyName(this, view_.title, [self, id](std::optional<QString> name) {
    // No name means the dialog was cancelled. Any text that does arrive goes to the command as
    // typed, converted to UTF-8.
    if (!name || !stillShown(self.data()) || !self->controller_) return;
    runAct(answerContext(self), *self->controller_, GameCommand::renameArmy(id, name->toStdString()));
  });
}

void _ArmySheet::disband_() {
  if (!controller_ || view_.gone) return;
  QPointer<_ArmySheet> self(this);
  const std::int64_t id = army_;
  const ConfirmAsk ask{.title = QStringLiteral("تسريح ") + view_.title + QStringLiteral("؟"),
                       .text = QStringLiteral("يعود الجنود إلى بيوتهم، وتعود معدات الجيش كلها (الدبابات والمدرعات والمدفعية "
                                              "وغيرها) إلى المستودعات لتشكّل بها جيشاً جديداً متى شئت."),
                       .accept = QStringLiteral("سرّح"),
                       .cancel = QStringLiteral("إلغاء")};
  DialogService::current().confirm(this, ask, [self, id](bool yes) {
    // The player may leave the sheet open behind the question for some time, so both guards are
    // tested again before the army is given up.
    if (!yes || !stillShown(self.data()) || !self->controller_) return;
    // The sheet is passed as the context for the answer. It closes only on success; after a
    // refused command it stays open with the army still in it.
    runAct(answerContext(self), *self->controller_, GameCommand::disband(id))
        .then(self.data(), [self](bool ok) {
          if (!ok || !stillShown(self.data())) return;
          // A sheet that stands in no route, for example one placed straight in a window, has
          // nothing to close.
          if (SheetRoute* route = SheetRoute::of(self)) route->close();
        });
  });
}

// ---- The dialogs --------------------------------------------------------------------------------

namespace {

/// The reinforcement dialog's choice; the dialog keeps the offer it was opened with.
struct _ReinforceChoice {
  UnitCounts offer;
  // Follows the sliders and may hold zeros; those are dropped when the dialog answers.
  UnitCounts chosen;
};

}  // namespace

void pickReinforcements(QWidget* context, const QString& armyName, const UnitCounts& offer,
                        std::function<void(std::optional<UnitCounts>)> done) {
  // Everything on offer is chosen from the start, so confirming at once sends it all: with 500
  // infantry in the depot, the untouched dialog answers 500. The shared pointer keeps the choice
  // alive after this function returns.
  auto choice = std::make_shared<_ReinforceChoice>(_ReinforceChoice{offer, offer});
  auto* route = new DialogRoute(true, [choice, done](const QVariant& value) {
    if (!done) return;
    // An invalid value means the dialog was dismissed and false that it was cancelled; both answer
    // none, which differs from a confirmed map that turns out empty.
    if (!value.isValid() || !value.toBool()) return done(std::nullopt);
    UnitCounts picked;
    // Leaves out types set to zero: infantry 200 and engineers 0 answer with infantry alone.
    for (const auto& [type, count] : choice->chosen)
      if (count > 0) picked.insertOrAssign(type, count);
    done(picked);
  });
  route->setObjectName(QStringLiteral("reinforce-dialog"));
  QWidget* box = route->box();
  QLabel* title = plainLabel(QStringLiteral("تعزيز ") + armyName, 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("reinforce-title"));
  route->content()->addWidget(title);
  route->content()->addSpacing(8);

  auto* scroll = new QScrollArea(box);
  makeClearScroll(scroll);
  scroll->setFixedWidth(340);
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(wrappedLabel(QStringLiteral("اختر ما تضيفه من الاحتياط:"), 12.5, 500, Kit::grey,
                                 QStringLiteral("reinforce-hint"), rows));
  for (const auto& [type, available] : offer) {
    const QString key = qtext(toName(type));
    const QString name = qtext(unitDef(type).name);
    // A plain copy for the slider's callback, which runs long after this loop's pair has gone.
    const UnitType unit = type;
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new IconView(unitIcon(type), 20, argb(Kit::green), rows));
    line->addWidget(new LineText(name, 13.5, 700, Qt::white, rows), 1);
    // The route's callback owns the choice and the sliders only borrow it, so a late change from a
    // slider neither keeps it alive nor writes to freed memory.
    std::weak_ptr<_ReinforceChoice> weak = choice;
    // Starts at its maximum, in step with the choice made above. If the two differed, confirming
    // without touching the slider would send another count than the one shown.
    auto* count = new CountSlider({.value = available,
                                   .maximum = available,
                                   .dialogTitle = QStringLiteral("كم ") + name + QStringLiteral("؟"),
                                   .onChanged =
                                       [weak, unit](qint64 v) {
                                         if (auto c = weak.lock()) c->chosen.insertOrAssign(unit, v);
                                       },
                                   .sliderAtOne = true,
                                   .color = argb(Kit::green),
                                   .detached = true},
                                  rows);
    count->setObjectName(QStringLiteral("reinforce-count-") + key);
    count->tap()->setObjectName(QStringLiteral("reinforce-tap-") + key);
    line->addWidget(count->tap());
    column->addLayout(line);
    // The slider may be absent, in which case the tap field on the row is the only way to set the
    // count.
    if (QSlider* slider = count->slider()) {
      slider->setObjectName(QStringLiteral("reinforce-slider-") + key);
      column->addWidget(slider);
    }
  }
  scroll->setWidget(rows);
  // Takes the rows' own height up to 380: rows of 250 ask for 250, while rows of 900 ask for 380
  // and scroll. It is measured after all rows are in, or the height would come out too small.
  scroll->setMinimumHeight(std::min(rows->sizeHint().height(), 380));
  route->content()->addWidget(scroll, 1);
  route->content()->addSpacing(12);
  addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("reinforce-cancel"), QStringLiteral("عزّز"),
                  QStringLiteral("reinforce-confirm"), argb(Kit::green));
  // No route on screen means no button will answer, so the caller is told none here.
  if (!showDialogRoute(context, route) && done) done(std::nullopt);
}

void askArmyName(QWidget* context, const QString& current, std::function<void(std::optional<QString>)> done) {
  auto* route = new DialogRoute(true, [done](const QVariant& value) {
    // Validity, not content, separates saving from cancelling: an empty field closes with a valid
    // value holding an empty text, while a cancel brings no valid value.
    if (done) done(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
  });
  route->setObjectName(QStringLiteral("army-rename-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(380);
  QLabel* title = plainLabel(QStringLiteral("اسم الجيش"), 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("army-rename-title"));
  route->content()->addWidget(title);
  route->content()->addSpacing(10);
  auto* field = new QLineEdit(current, box);
  field->setObjectName(QStringLiteral("army-rename-field"));
  field->setFont(kitFont(15, 700));
  // QLineEdit also cuts text it already holds, so a current name above the limit appears shortened
  // as soon as the dialog opens.
  field->setMaxLength(kArmyNameMax);
  route->content()->addWidget(field);
  route->content()->addSpacing(14);
  // The save action outlives this function and reads the field through a guarded pointer, falling
  // back to an empty text if the field is gone.
  QPointer<QLineEdit> typed(field);
  addDialogActions(
      route, {.cancelName = QStringLiteral("army-rename-cancel"),
              .confirm = {.label = QStringLiteral("احفظ"),
                          .action = [route, typed] { route->close(typed ? typed->text() : QString()); }},
              .confirmName = QStringLiteral("army-rename-save")});
  // The field takes the focus only once the route is on screen, so the player can type at once; if
  // it could not be shown, the caller gets none.
  if (showDialogRoute(context, route))
    field->setFocus();
  else if (done)
    done(std::nullopt);
}

// ---- Opening ------------------------------------------------------------------------------------

void showArmySheet(QWidget* context, GameController& controller, std::int64_t army, std::function<void()> done) {
  // The visit is recorded before the sheet is built, and whether or not the army still exists.
  controller.visit(QStringLiteral("army"));
  showPanelSheet(
      context, controller, 0.85,
      [army](GameController& controller) -> QWidget* { return new _ArmySheet(controller, army); },
      std::move(done));
}

void registerArmySheet(Navigator& navigator) {
  // Lets other screens open the sheet by sending a ShowArmySheet entry with an id, without calling
  // into this code directly.
  addGameEntry<ShowArmySheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowArmySheet& entry, auto done) {
        showArmySheet(window, controller, entry.army, done);
      });
}

}  // namespace dravik
