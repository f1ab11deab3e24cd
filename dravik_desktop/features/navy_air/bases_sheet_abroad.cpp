// One of our bases abroad: its card, and the reinforcing and the strikes it sends.
#include "features/navy_air/bases_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/bases_sheet_parts.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/navy_air/strikes_panel.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/rush.h"
#include "ui/chip_wrap.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "rules/buildings.h"
#include "rules/units.h"

namespace dravik {
namespace {

// The map zoom for picking a strike target, by missile or by air. The card's plain map button uses
// kBasesMapZoom instead.
constexpr double kBasesPickZoom = 3;

// The targets a missile strike from a base can choose, in the order of their chips. The strike
// dialog matches chip and target by index, so chips must be created by walking this array; with
// the kind airBase, for instance, only the chip at index 2 is lit.
constexpr std::array<StrikeTarget, 7> kBasesTargets = {
    StrikeTarget::infrastructure, StrikeTarget::military, StrikeTarget::airBase,   StrikeTarget::energy,
    StrikeTarget::industry,       StrikeTarget::army,     StrikeTarget::airDefense};

// The switch has no default label, so a compiler that warns about unhandled enum values can point
// out a new kind. The return after it covers a value outside the enum.
const char* _basesKindIcon(BaseKind kind) {
  switch (kind) {
    case BaseKind::army:
      return "shield";
    case BaseKind::air:
      return "local_airport";
    case BaseKind::naval:
      return "anchor";
    case BaseKind::shipyard:
      return "directions_boat";
  }
  return "shield";
}

// Returns a pointer into the live state, or null when no base has this id any more. Use it at
// once: code that waits for the player keeps the id or a copy of the base, because a change of the
// world can leave the pointer dangling.
const ForeignBase* _basesFind(const GameController& controller, std::int64_t id) {
  for (const ForeignBase& b : controller.state().bases)
    if (b.id == id) return &b;
  return nullptr;
}

/// Names a dialog's count after its row `key` and puts its tap at the end of `line` and its slider,
/// when it has one, under the line.
void _basesPlaceCount(CountSlider* count, const QString& key, QHBoxLayout* line, QVBoxLayout* col) {
  // The counts passed in here are created detached, so their tap and slider have to be laid out by
  // this function. The order gives the look: the tap ends the line, the line goes into the column,
  // and the slider follows below.
  count->setObjectName(key + QStringLiteral("-count"));
  count->tap()->setObjectName(key + QStringLiteral("-tap"));
  line->addWidget(count->tap());
  col->addLayout(line);
  if (QSlider* slider = count->slider()) {
    slider->setObjectName(key + QStringLiteral("-slider"));
    col->addWidget(slider);
  }
}

/// A strike's salvo from a base while its dialog is open.
struct BasesSalvo {
  // How many of each missile type to fire. A type turned down to 0 stays in the map and is dropped
  // only at launch.
  UnitMap counts;
  StrikeTarget kind = StrikeTarget::military;
  // Filled in the order of kBasesTargets, so the same index names a chip and its target.
  std::vector<QPointer<ChoiceChip>> chips;
  // The dialog's callbacks share ownership of the salvo, while the salvo only watches its widgets.
  // That avoids an ownership ring, and a callback that runs after the widgets are gone finds null
  // here.
  QPointer<QAbstractButton> fire;
};

/// The count of one missile type in the salvo, up to what the base holds in reach.
QWidget* _basesSalvoCount(QWidget* box, const std::shared_ptr<BasesSalvo>& salvo, UnitType type,
                          std::int64_t held, const std::function<void()>& redraw) {
  // Built from the type's table name and not its display name, so it does not change with the
  // shown text.
  const QString key = QStringLiteral("bases-strike-") + qtext(toName(type));
  const QString name = qtext(unitDef(type).name);
  auto* block = new QWidget(box);
  block->setObjectName(key);
  auto* col = new QVBoxLayout(block);
  col->setContentsMargins(0, 4, 0, 4);
  auto* line = new QHBoxLayout;
  line->addWidget(plainLabel(name, 14, 700, Qt::white, block), 1);
  const UnitType t = type;
  // Starts at the suggested salvo, or at 0 for a type without a suggestion, and cannot go above
  // what the base holds.
  auto* count = new CountSlider({.value = salvo->counts.valueOr(type, 0),
                                 .maximum = held,
                                 .dialogTitle = QStringLiteral("كم ") + name + QStringLiteral("؟"),
                                 .onChanged =
                                     [salvo, t, redraw](qint64 v) {
                                       // The count is stored before redraw(), which reads the map
                                       // to decide whether the launch button is enabled.
                                       salvo->counts.insertOrAssign(t, v);
                                       redraw();
                                     },
                                 .sliderAtOne = true,
                                 .color = argb(Kit::red),
                                 .detached = true},
                                block);
  _basesPlaceCount(count, key, line, col);
  return block;
}

/// The strike from a base on a picked province: what to hit, how many of each missile, then the launch.
void _basesStrikeDialog(const QPointer<QWidget>& from, const QPointer<GameController>& target,
                        std::int64_t baseId, std::int64_t province) {
  // This runs after the player has been on the map, so the opener, the controller and the base are
  // all checked anew.
  if (!from || !target) return;
  const ForeignBase* b = _basesFind(*target, baseId);
  if (!b) return;
  const GameState& s = target->state();
  // What can be fired depends on the distance from the base's province to the target. A nearer
  // target can therefore offer more missile types than a distant one, and only the types in this
  // map get a row.
  const UnitMap usable =
      baseUsableMissiles(*b, s.atlasRef().distanceKm(b->province, static_cast<int>(province)));
  auto salvo = std::make_shared<BasesSalvo>();
  salvo->counts = baseStrikeStart(usable);
  // Brings the dialog in line with the salvo after each tap. Launching needs at least one count
  // above 0: counts of 3 and 0 enable the button, 0 and 0 disable it. The lit chip is the one
  // whose target equals the salvo's kind.
  auto redraw = [salvo] {
    bool any = false;
    for (const auto& [type, n] : salvo->counts) any = any || n > 0;
    if (salvo->fire) salvo->fire->setEnabled(any);
    for (std::size_t i = 0; i < salvo->chips.size(); ++i)
      if (salvo->chips[i]) salvo->chips[i]->setSelected(kBasesTargets[i] == salvo->kind);
  };
  const QString place = basesProvinceName(s, static_cast<int>(province));
  // b points into the state, so the id is what the launch callback keeps.
  const std::int64_t id = b->id;
  const QPointer<QWidget> guard(from);
  auto* route = new DialogRoute(true, [salvo, target, guard, province, place, id](const QVariant& value) {
    // The value is invalid or false when the dialog ends without a launch. Afterwards the opener
    // must still be shown and the controller alive, as both are used for the command.
    if (!value.isValid() || !value.toBool() || !stillShown(guard) || !target) return;
    UnitMap weapons;
    // Types left at 0 are taken out, so the command names only missiles that are to fly. Counts of
    // 4 and 0 give a command with one type.
    for (const auto& [type, n] : salvo->counts)
      if (n > 0) weapons.insertOrAssign(type, n);
    // Nothing is sent for an empty salvo, even though the launch button should already be disabled
    // then.
    if (weapons.empty()) return;
    const std::string where = place.toStdString();
    // The base id goes last in the command, so that the strike is sent from this base.
    runAct(guard, *target, GameCommand::strike(static_cast<int>(province), weapons, salvo->kind, where, id));
  });
  route->setObjectName(QStringLiteral("bases-strike"));
  QWidget* box = route->box();
  box->setFixedWidth(360);
  QBoxLayout* content = route->content();
  content->addWidget(basesDialogTitle(QStringLiteral("ضربة من القاعدة على ") + place,
                                      QStringLiteral("bases-strike-title"), box));
  // The host's ban is a warning here and not a barrier: the dialog still lets the player launch.
  if (b->banned)
    content->addWidget(wrappedLabel(
        QStringLiteral("تنبيه: الدولة المضيفة منعت الهجمات من هذه القاعدة. المخالفة تسيء للعلاقات وقد "
                       "تُغلق القاعدة."),
        12.5, 700, Kit::red, QStringLiteral("bases-strike-ban"), box));
  auto* kinds = new ChipWrap(6, box);
  kinds->setObjectName(QStringLiteral("bases-strike-kinds"));
  for (StrikeTarget kind : kBasesTargets) {
    auto* chip = new ChoiceChip({.label = strikeTargetLabel(kind),
                                 .selected = kind == salvo->kind,
                                 .onTap =
                                     [salvo, kind, redraw] {
                                       salvo->kind = kind;
                                       redraw();
                                     },
                                 .color = argb(Kit::red)},
                                kinds);
    chip->setObjectName(QStringLiteral("bases-strike-kind-") + qtext(toName(kind)));
    salvo->chips.push_back(chip);
  }
  content->addWidget(kinds);
  for (const auto& [type, held] : usable)
    content->addWidget(_basesSalvoCount(box, salvo, type, held, redraw));
  content->addSpacing(8);
  // The button must be stored before the redraw() below, which sets its first enabled state and
  // lights the first chip.
  salvo->fire = addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("bases-strike-no"),
                                QStringLiteral("أطلق"), QStringLiteral("bases-strike-yes"), argb(Kit::red));
  redraw();
  showDialogRoute(from, route);
}

}  // namespace

// The buttons depend on whether the base is ready. One still being built offers the map and the
// rush; a finished one offers reinforcing, sending an army, attacks by the listed armies, and the
// strikes the view allows. Each flow starts from the opener, since a rebuild can replace this card
// while it runs.
AbroadBase::AbroadBase(GameController& controller, QWidget* opener, const AbroadBaseView& view,
                       std::function<void()> sendArmy, QWidget* parent)
    : QWidget(parent), controller_(&controller), opener_(opener), view_(view) {
  const QString key = QStringLiteral("bases-abroad-") + QString::number(view.id);
  setObjectName(key);
  // Amber stands for a base still being built and teal for a finished one; the icon and the card
  // share the tone.
  const unsigned int tone = view.ready ? Kit::teal : Kit::amber;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(iconNamed(_basesKindIcon(view.kind)), 24, argb(tone), body));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = plainLabel(view.title, 14, 800, Qt::white, body);
  title->setObjectName(key + QStringLiteral("-title"));
  texts->addWidget(title);
  QLabel* sub = plainLabel(view.subtitle, 12, 500, argb(Kit::grey), body);
  sub->setObjectName(key + QStringLiteral("-subtitle"));
  texts->addWidget(sub);
  head->addLayout(texts, 1);
  column->addLayout(head);
  if (view.ready) column->addWidget(basesChips(view.chips, key, body));

  auto* buttons = new ChipWrap(6, body);
  buttons->setObjectName(key + QStringLiteral("-buttons"));
  QPointer<AbroadBase> self(this);
  const QPointer<QWidget> from(opener);
  const QPointer<GameController> target(&controller);
  const int province = view.province;
  // Capturing by reference works because this helper is called only inside the constructor. The
  // actions outlive it, so they must capture their own values.
  auto button = [&](bool primary, const QString& label, const char* icon, unsigned int color,
                    const QString& name, std::function<void()> action) {
    const ButtonOptions options{.label = label,
                                .action = std::move(action),
                                .icon = iconNamed(icon),
                                .color = argb(color),
                                .compact = true};
    // The casts give both branches one type; two different button classes have no common pointer
    // type by themselves.
    QWidget* b = primary ? static_cast<QWidget*>(new PrimaryButton(options, buttons))
                         : static_cast<QWidget*>(new GhostButton(options, buttons));
    b->setObjectName(key + QStringLiteral("-") + name);
  };
  button(false, QStringLiteral("على الخريطة"), "map", Kit::sky, QStringLiteral("map"),
         [from, target, province] {
           if (from && target)
             navigate(from, target.data(), OpenMap{.province = province, .zoom = kBasesMapZoom});
         });
  if (!view.ready) {
    // The view's rush key tells the button which construction it speeds up.
    auto* rush = new RushButton(controller, view.rushKey, buttons);
    rush->setObjectName(key + QStringLiteral("-rush"));
  } else {
    button(true, QStringLiteral("تعزيز القاعدة"), "add_box", Kit::teal, QStringLiteral("reinforce"), [self] {
      if (self) self->offerReinforcement(self->opener_);
    });
    // sendArmy is moved from here and must not be used further down.
    button(false, QStringLiteral("أرسل جيشاً"), "groups", Kit::amber, QStringLiteral("send"),
           std::move(sendArmy));
    // armies and armyNames run in parallel: entry i of one belongs to entry i of the other, so the
    // view has to fill both together.
    for (std::size_t i = 0; i < view.armies.size(); ++i) {
      const std::int64_t army = view.armies[i];
      button(false, QStringLiteral("هجوم بـ") + view.armyNames[i], "sports_kabaddi", Kit::red,
             QStringLiteral("attack-") + QString::number(army), [from, target, army] {
               // No destination is set, unlike in BasesSheet::sendArmyTo, so the target remains to
               // be chosen in the deploy sheet.
               if (from && target) navigate(from, target.data(), ShowDeploySheet{.army = army});
             });
    }
    // The button exists only when the view names a wing, and its id is copied for the later tap.
    if (view.airWing) {
      const std::int64_t wing = *view.airWing;
      button(false, QStringLiteral("ضربة جوية من القاعدة"), "flight_takeoff", Kit::red, QStringLiteral("air"),
             [self, wing] {
               if (self) self->airStrike(self->opener_, wing);
             });
    }
    // At most one of the two missile buttons appears, as the field holds a single value. They
    // share the name missiles, but this one fires from the base while the next opens the military
    // sheet.
    if (view.missiles == BaseMissileButton::fromBase)
      button(false, view.missileLabel, "rocket_launch", Kit::red, QStringLiteral("missiles"), [self] {
        if (self) self->missileStrike(self->opener_);
      });
    if (view.missiles == BaseMissileButton::homeStrikes)
      button(false, view.missileLabel, "rocket_launch", Kit::red, QStringLiteral("missiles"), [from, target] {
        if (from && target) navigate(from, target.data(), ShowMilitarySheet{.tab = 3});
      });
  }
  column->addWidget(buttons);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(basesCard(body, tone, this));
}

// Shared by both strikes. It opens the map at the base's province and calls done with the picked
// province; after a cancelled pick, or when the opener is no longer shown, done is not called.
void AbroadBase::pick_(double zoom, MapPick pick, std::function<void(std::int64_t)> done) {
  if (!controller_ || !opener_) return;
  // The sheet steps aside while the map is open and comes back as it was.
  QPointer<SheetRoute> route(SheetRoute::of(opener_));
  // The answer may arrive after this card has been replaced, so it uses the opener and never the
  // card.
  const QPointer<QWidget> from = opener_;
  // The opener need not stand in a sheet, hence the test for a route.
  if (route) route->hide();
  navigate(from, controller_.data(),
           OpenMap{.province = view_.province, .zoom = zoom, .pick = std::move(pick)},
           [route, from, done = std::move(done)](std::optional<std::int64_t> picked) {
             // The sheet is brought back before the answer is looked at, so that a cancelled pick
             // restores it too. It must also be visible again before the check that the opener is
             // shown.
             if (route) {
               route->show();
               route->raise();
             }
             if (!picked || !stillShown(from)) return;
             done(*picked);
           });
}

// Opens a dialog with one count per unit type on offer and sends the chosen units as a single
// reinforceBase command. Prices and limits come from reinforceOffer and reinforceTotals, so a
// change to those rules does not belong here.
void AbroadBase::offerReinforcement(QWidget* context) {
  // The card's view may lag behind the world, so the base is looked up again by id; nothing opens
  // if it is gone.
  const ForeignBase* base = controller_ ? _basesFind(*controller_, view_.id) : nullptr;
  if (!base || !context) return;
  const std::vector<ReinforceRow> offer = reinforceOffer(*controller_, *base);
  if (offer.empty()) {
    showToast(
        context,
        QStringLiteral("لا شيء في المستودع (ولا في أسراب الوطن) يناسب هذه القاعدة: اصنع أو اشترِ وحدات أولاً"),
        true);
    return;
  }
  // The player's choice and the two widgets that depend on it, shared by the dialog's callbacks.
  struct Choice {
    UnitMap counts;
    QPointer<QLabel> cost;
    QPointer<QAbstractButton> send;
  };
  auto choice = std::make_shared<Choice>();
  const QPointer<GameController> target = controller_;
  // A copy, because base points into a state that can change while the dialog is open.
  const ForeignBase snapshot = *base;
  const std::int64_t id = base->id;
  const QPointer<QWidget> guard(context);
  // Recomputes the total on every change, so the cost shown and the send button follow the same
  // calculation.
  auto redraw = [choice, target, snapshot, offer] {
    if (!target) return;
    const ReinforceTotals totals = reinforceTotals(*target, snapshot, offer, choice->counts);
    if (choice->cost) choice->cost->setText(totals.costText);
    if (choice->send) choice->send->setEnabled(totals.sendEnabled);
  };
  auto* route = new DialogRoute(true, [choice, target, snapshot, offer, id, guard](const QVariant& value) {
    if (!value.isValid() || !value.toBool() || !stillShown(guard) || !target) return;
    // The units are worked out again by the function that fed the display, rather than taken
    // straight from the sliders. An empty result sends nothing.
    const UnitMap units = reinforceTotals(*target, snapshot, offer, choice->counts).units;
    if (!units.empty()) runAct(guard, *target, GameCommand::reinforceBase(id, units));
  });
  route->setObjectName(QStringLiteral("bases-reinforce"));
  QWidget* box = route->box();
  box->setFixedWidth(360);
  QBoxLayout* content = route->content();
  content->addWidget(
      basesDialogTitle(QStringLiteral("تعزيز ") + view_.title, QStringLiteral("bases-reinforce-title"), box));
  content->addSpacing(6);
  content->addWidget(dialogText(
      QStringLiteral("اختر ما ترسله من المستودع: جنود وآليات وصواريخ (والطائرات للقاعدة الجوية، والسفن "
                     "للبحرية). يصل فوراً بالجسر الجوي أو البحري."),
      QStringLiteral("bases-reinforce-hint"), box));
  for (const ReinforceRow& row : offer) {
    const QString key = QStringLiteral("bases-reinforce-") + qtext(toName(row.type));
    auto* block = new QWidget(box);
    block->setObjectName(key);
    auto* col = new QVBoxLayout(block);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->addWidget(new IconView(unitIcon(row.type), 22, argb(Kit::teal), block));
    line->addWidget(plainLabel(row.name, 14, 700, Qt::white, block), 1);
    const UnitType type = row.type;
    std::weak_ptr<Choice> weak = choice;
    // Every count starts at 0, so nothing is sent unless the player raises it. A type that is
    // never touched has no entry in the counts.
    auto* count = new CountSlider({.value = 0,
                                   .maximum = row.maximum,
                                   .dialogTitle = row.countTitle,
                                   .onChanged =
                                       [weak, type, redraw](qint64 v) {
                                         if (auto c = weak.lock()) {
                                           c->counts.insertOrAssign(type, v);
                                           redraw();
                                         }
                                       },
                                   .sliderAtOne = true,
                                   .color = argb(Kit::teal),
                                   .detached = true},
                                  block);
    _basesPlaceCount(count, key, line, col);
    content->addWidget(block);
  }
  // Created without text; the redraw() below fills it in once it is stored in the choice.
  QLabel* cost = plainLabel(QString(), 13, 800, argb(Kit::amber), box);
  cost->setObjectName(QStringLiteral("bases-reinforce-cost"));
  content->addWidget(cost);
  content->addSpacing(8);
  choice->cost = cost;
  choice->send = addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("bases-reinforce-no"),
                                 QStringLiteral("أرسل التعزيزات"), QStringLiteral("bases-reinforce-yes"),
                                 argb(Kit::teal));
  // Has to come after the cost label and the send button are stored, or they would open without
  // their first text and enabled state.
  redraw();
  showDialogRoute(context, route);
}

// Goes from a check of the base's missiles to the map and then to the salvo dialog. The map limits
// the pick by the reach found here, and the dialog then works out which types suit the chosen
// distance.
void AbroadBase::missileStrike(QWidget* context) {
  const ForeignBase* base = controller_ ? _basesFind(*controller_, view_.id) : nullptr;
  if (!base || !context) return;
  // No value means that the base has no missile to strike with, so the player is told how to bring
  // some instead of being sent to the map.
  const std::optional<double> reach = baseMissileReach(*base);
  if (!reach) {
    showToast(context, QStringLiteral("لا صواريخ هجومية في القاعدة: انقلها من \"تعزيز القاعدة\""), true);
    return;
  }
  const QPointer<GameController> target = controller_;
  const ForeignBase snapshot = *base;
  const double km = *reach;
  // The validator answers with the reason a province is refused, or with nothing when it may be
  // picked. It judges by the copy of the base and the reach taken when the map was opened.
  MapPick pick{.prompt = QStringLiteral("اختر هدفاً لصواريخ القاعدة"),
               .validator = [target, snapshot, km](std::int64_t p) -> std::optional<QString> {
                 if (!target) return std::nullopt;
                 return baseTargetRefusal(*target, snapshot, km, false, p);
               },
               .confirmLabel = QStringLiteral("اضرب هنا")};
  // Only the opener, the controller and the base id go into the callback, as this card may be
  // replaced while the map is open. The dialog finds the base again by that id.
  const QPointer<QWidget> from(context);
  const std::int64_t baseId = view_.id;
  pick_(kBasesPickZoom, std::move(pick), [from, target, baseId](std::int64_t province) {
    _basesStrikeDialog(from, target, baseId, province);
  });
}

// Unlike a missile strike, this has no dialog after the map: confirming the province there sends
// the wing at once. The range is the fixed kBaseAircraftReachKm and does not depend on what the
// base holds.
void AbroadBase::airStrike(QWidget* context, std::int64_t wing) {
  const ForeignBase* base = controller_ ? _basesFind(*controller_, view_.id) : nullptr;
  if (!base || !context) return;
  const QPointer<GameController> target = controller_;
  const ForeignBase snapshot = *base;
  MapPick pick{.prompt = QStringLiteral("اختر هدفاً لطيران القاعدة"),
               .validator = [target, snapshot](std::int64_t p) -> std::optional<QString> {
                 if (!target) return std::nullopt;
                 return baseTargetRefusal(*target, snapshot, kBaseAircraftReachKm, true, p);
               },
               .confirmLabel = QStringLiteral("اقصف هنا")};
  const QPointer<QWidget> from(context);
  pick_(kBasesPickZoom, std::move(pick), [from, target, wing](std::int64_t province) {
    // pick_ has already checked that the opener is shown, but not that the controller is still
    // alive.
    if (!from || !target) return;
    // The name serves only the success message; the command itself carries the province id.
    const QString name = basesProvinceName(target->state(), static_cast<int>(province));
    runAct(from, *target, GameCommand::wingMission(wing, AirMission::strike, province),
           {.success = QStringLiteral("انطلق طيران القاعدة لقصف ") + name});
  });
}

}  // namespace dravik
