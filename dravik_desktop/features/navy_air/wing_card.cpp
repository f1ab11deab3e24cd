/*
 * Builds the card of one air wing and carries the orders given on it to the game. Free functions
 * turn the game state and a wing into plain view values, and the constructor lays a snapshot of
 * them out as chips and labels. A plain mission goes from its chip straight to the controller,
 * while a raid first passes a target choice, a range check and, where needed, a confirmation about
 * foreign airspace. A move passes a sheet of airfields. Picker answers arrive later, when the game
 * may have moved on, so the steps after them name the wing by its id and not by a pointer.
 */
#include "features/navy_air/wing_card.h"

#include <QBoxLayout>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/air_command.h"
#include "features/navy_air/formation_card_top.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_service.h"
#include "ui/forces_card.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/navy_air/strike_system.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/units.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// An index outside the atlas falls back to the state's name for country -1, so callers can build
// their text without testing the province first.
QString _wingProvince(const GameState& state, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= state.atlasRef().provinces.size())
    return qtext(state.nameOf(-1));
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

// Gives -1 for a province outside the state. Callers compare the result with the player and, when
// it differs, pass it on to nameOf.
int _wingController(const GameState& state, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= state.provinces.size()) return -1;
  return state.provinces[static_cast<std::size_t>(province)].controller();
}

// Linear search by id; null when the wing is gone. The pointer leads into state.airWings, so it
// holds only while that list is unchanged: use it at once and keep the id for anything that runs
// later.
const AirWing* _wingOf(const GameState& state, std::int64_t id) {
  for (const AirWing& w : state.airWings)
    if (w.id == id) return &w;
  return nullptr;
}

}  // namespace

// The route is asked for the player, so the permissions shown are the player's own, whoever holds
// the two provinces.
std::optional<RouteNote> wingRouteNote(const GameController& controller, int fromProvince, int toProvince) {
  const GameState& state = controller.state();
  return routeNoteOf(state, controller.sim().airspace().route(state.player, fromProvince, toProvince));
}

// One crossing without permission turns the whole note amber, and no later crossing turns it back.
// The countries keep the order of the crossings passed in.
std::optional<RouteNote> routeNoteOf(const GameState& state, const std::vector<AirCrossing>& crossings) {
  if (crossings.empty()) return std::nullopt;
  RouteNote note;
  QStringList parts;
  for (const AirCrossing& c : crossings) {
    QString permission;
    if (c.permitted) {
      permission = QStringLiteral("بإذن");
    } else {
      note.amber = true;
      // The bounds are exclusive: without permission, a defence of 21 reads as strong, 20 as weak,
      // and 0 as none.
      if (c.defense > 20)
        permission = QStringLiteral("دون إذن، دفاع قوي");
      else if (c.defense > 0)
        permission = QStringLiteral("دون إذن، دفاع ضعيف");
      else
        permission = QStringLiteral("دون إذن، بلا دفاع");
    }
    parts << qtext(state.nameOf(c.country)) + QStringLiteral(" (") + permission + QStringLiteral(")");
  }
  note.text = QStringLiteral("المسار يعبر: ") + parts.join(QStringLiteral("، "));
  return note;
}

// One long-range type sets the reach of the whole wing; the number of aircraft plays no part. With
// types of range 800 and 1200 the result is 1800. A wing with no units gets 0, so raidRangeRefusal
// turns down every target at a positive distance.
double wingRaidRange(const AirWing& wing) {
  double longest = 0;
  for (const auto& [type, count] : wing.units) longest = std::max(longest, unitDef(type).range);
  return longest * 1.5;
}

// A returned text means the raid is refused, an empty optional that it may go on. The limit itself
// is allowed: at a reach of 1800, a target at 1800 km passes and one at 1801 km does not.
std::optional<QString> raidRangeRefusal(const AirWing& wing, double distanceKm, const QString& place) {
  if (distanceKm <= wingRaidRange(wing)) return std::nullopt;
  return place + QStringLiteral(" أبعد من مدى طائرات هذه القاعدة");
}

// Copies everything the card shows into values, so the result stays usable after the wing itself
// has changed or gone. It is not updated afterwards; a new state needs a new call.
FormationWingView formationWingView(const GameController& controller, const AirWing& wing) {
  const GameState& state = controller.state();
  FormationWingView view;
  view.wing = wing.id;
  view.base = wing.base;
  view.title = QStringLiteral("قاعدة ") + _wingProvince(state, wing.base);
  // Readiness is a fraction that is rounded to a whole percentage: 0.756 is shown as 76%.
  view.total = counted(wing.total(), nouns::aircraft) + QStringLiteral(" · جاهزية ") +
               QString::number(std::lround(wing.readiness * 100)) + QStringLiteral("%");
  view.aircraft = aircraftLine(wing.units);
  const QString id = QString::number(wing.id);
  // Strike is left out of these chips because it needs a target; it has its own raid fields below.
  // While a wing is on strike, none of these four is selected.
  for (AirMission m : {AirMission::support, AirMission::superiority, AirMission::defend, AirMission::idle})
    view.missions.push_back(
        {.mission = m,
         .key = QStringLiteral("formation-wing-") + id + QStringLiteral("-") + qtext(toName(m)),
         .label = airMissionLabel(m),
         .selected = wing.mission == m});
  view.raidSelected = wing.mission == AirMission::strike;
  // A wing can be on strike with no target set. This flag keeps that case on the general raid
  // label and guards both places below that dereference wing.target.
  const bool aimed = view.raidSelected && wing.target;
  view.raid = aimed ? QStringLiteral("غارات على ") + qtext(controller.sim().strikes().placeName(*wing.target))
                    : QStringLiteral("ضربات على هدف");
  const int holder = _wingController(state, wing.base);
  // The hosted line stays empty when the player controls the base's province, and the card then
  // leaves the label out.
  if (holder != state.player)
    view.hosted = QStringLiteral("في مطارات ") + qtext(state.nameOf(holder)) + QStringLiteral(" (استضافة)");
  if (aimed) view.route = wingRouteNote(controller, wing.base, *wing.target);
  return view;
}

std::vector<AirfieldRowView> airfieldRows(const GameController& controller, const AirWing& wing) {
  const GameState& state = controller.state();
  std::vector<AirfieldRowView> rows;
  for (int p : controller.sim().airspace().basesFor(wing)) {
    // The wing's present base is no destination. With it skipped, an empty result means there is
    // nowhere else to go, which is what pickNewBase tests for.
    if (p == wing.base) continue;
    const int holder = _wingController(state, p);
    const bool own = holder == state.player;
    rows.push_back(
        {.province = p,
         .own = own,
         .name = _wingProvince(state, p),
         .line = own ? QStringLiteral("مطار لنا")
                     : QStringLiteral("مطار ") + qtext(state.nameOf(holder)) + QStringLiteral(" (استضافة)")});
  }
  return rows;
}

// ---- The card -----------------------------------------------------------------------------------

WingCard::WingCard(GameController& controller, const AirWing& wing, QWidget* parent)
    : QWidget(parent), controller_(&controller), view_(formationWingView(controller, wing)) {
  // The wing id in the key keeps object names apart when several cards are shown; the child names
  // below are built from it.
  const QString key = QStringLiteral("formation-wing-") + QString::number(view_.wing);
  QVBoxLayout* column = formationCardTop(this, {.key = key,
                                                .icon = "local_airport",
                                                .color = Kit::sky,
                                                .title = view_.title,
                                                .figure = view_.total,
                                                .figureSuffix = QStringLiteral("-total"),
                                                .detail = view_.aircraft,
                                                .detailSuffix = QStringLiteral("-aircraft")});

  // The tap handlers run long after this constructor, when the card or the game may be gone. They
  // hold guarded pointers that turn null on deletion, and the id in place of the wing reference.
  QPointer<WingCard> self(this);
  const QPointer<GameController> target(&controller);
  const std::int64_t wingId = view_.wing;
  auto* chips = new ChipWrap(6, this);
  chips->setObjectName(key + QStringLiteral("-chips"));
  for (const FormationWingChip& m : view_.missions) {
    // A copy for the handler: m refers into the view's list, and the lambda outlives this loop.
    const AirMission mission = m.mission;
    auto* chip = new ChoiceChip({.label = m.label,
                                 .selected = m.selected,
                                 .onTap =
                                     [target, wingId, mission] {
                                       // Straight to the controller: the chip shows the world's mission.
                                       if (target && !target->disposed())
                                         target->act(GameCommand::wingMission(wingId, mission));
                                     },
                                 .color = argb(Kit::sky)},
                                chips);
    chip->setObjectName(m.key);
  }
  // Unlike the mission chips, this one sends nothing by itself. It opens the target picker, even
  // when a raid is already selected, so it also serves to change the target.
  auto* raid = new ChoiceChip({.label = view_.raid,
                               .selected = view_.raidSelected,
                               .onTap =
                                   [self] {
                                     if (self) self->pickTarget(self);
                                   },
                               .color = argb(Kit::red)},
                              chips);
  raid->setObjectName(key + QStringLiteral("-raid"));
  column->addWidget(chips);

  if (!view_.hosted.isEmpty())
    column->addWidget(wrappedLabel(view_.hosted, 12, 600, Kit::sky, key + QStringLiteral("-hosted"), this));
  if (view_.route)
    column->addWidget(wrappedLabel(view_.route->text, 12, 600, view_.route->amber ? Kit::amber : Kit::grey,
                                   key + QStringLiteral("-route"), this));

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* rebase = new TextButton({.label = QStringLiteral("انقل السرب إلى مطار آخر"),
                                 .action =
                                     [self] {
                                       if (self) self->pickNewBase(self);
                                     },
                                 .icon = iconNamed("flight_takeoff"),
                                 .color = argb(Kit::sky),
                                 .compact = true},
                                this);
  rebase->setObjectName(key + QStringLiteral("-rebase"));
  actions->addWidget(rebase);
  column->addLayout(actions);
}

void WingCard::paintEvent(QPaintEvent*) {
  paintForcesCard(this);
}

// Opens the target picker, then works through the answer in order: wing still there, target in
// range, airspace permitted or the crossing confirmed. The command is sent only after the last of
// these.
void WingCard::pickTarget(QWidget* context) {
  if (!controller_) return;
  QPointer<WingCard> self(this);
  const QPointer<QWidget> from(context);
  const std::int64_t wingId = view_.wing;
  navigate(
      context, controller_.data(),
      PickStrikeTarget{.title = QStringLiteral("اختر هدف الغارات الجوية"), .fromProvince = view_.base},
      whenShown(this, [self, from, wingId](std::optional<StrikeAim> aim) {
        if (!aim || !self || !self->controller_) return;
        GameController& controller = *self->controller_;
        const GameState& state = controller.state();
        // Looked up afresh, since the wing may have been lost or moved while the picker was open.
        // The distance and route below use its current base for the same reason, not the one in
        // view_.
        const AirWing* wing = _wingOf(state, wingId);
        if (!wing) return;
        const double distance = state.atlasRef().distanceKm(wing->base, static_cast<int>(aim->province));
        if (const std::optional<QString> refusal = raidRangeRefusal(*wing, distance, aim->name)) {
          // The toast goes on the widget that asked if it still exists, otherwise on the card.
          showToast(from ? from.data() : self.data(), *refusal, true);
          return;
        }
        const QPointer<GameController> target(&controller);
        const GameCommand command = GameCommand::wingMission(wingId, AirMission::strike, aim->province);
        const QString success = QStringLiteral("بدأت الغارات على ") + aim->name;
        // Shared by the direct path and the confirmation. It captures copies and checks both
        // pointers again, because a confirmation may be answered after the card or the game has
        // gone.
        auto send = [self, target, command, success] {
          if (self && target) runAct(answerContext(self), *target, command, {.success = success});
        };
        QStringList unpermitted;
        for (const AirCrossing& c :
             controller.sim().airspace().route(wing->owner, wing->base, static_cast<int>(aim->province)))
          if (!c.permitted) unpermitted << qtext(state.nameOf(c.country));
        // With no unpermitted crossing there is nothing to confirm and the raid starts at once.
        // Otherwise the dialog names each such country, and only a yes sends the command.
        if (unpermitted.isEmpty()) return send();
        DialogService::current().confirm(
            self,
            {.title = QStringLiteral("عبور أجواء دون إذن"),
             .text = QStringLiteral("الطريق يعبر أجواء ") + unpermitted.join(QStringLiteral("، ")) +
                     QStringLiteral(
                         " دون إذن: قد يعترض دفاعها الجوي طائراتنا (الشبحية أصعب كشفاً)، وتغضب منا ويحق لها "
                         "الرد. لتجنب ذلك: اطلب حق العبور أو تحالف، أو انطلق من مطارات حليف أقرب."),
             .accept = QStringLiteral("انطلق رغم ذلك"),
             .cancel = QStringLiteral("تراجع"),
             .acceptColor = argb(Kit::red)},
            whenShown(self, [send](bool yes) {
              if (yes) send();
            }));
      }));
}

void WingCard::pickNewBase(QWidget* context) {
  if (!controller_) return;
  const AirWing* wing = _wingOf(controller_->state(), view_.wing);
  if (!wing) return;
  // Shared ownership lets the sheet's builder below use the rows after this method has returned.
  auto rows = std::make_shared<std::vector<AirfieldRowView>>(airfieldRows(*controller_, *wing));
  if (rows->empty()) {
    showToast(context, QStringLiteral("لا مطار آخر فيه مكان للسرب. اطلب من حليف استضافة طيرانك من ملف دولته"),
              true);
    return;
  }
  QPointer<WingCard> self(this);
  const std::int64_t wingId = view_.wing;
  showGameSheet(
      context,
      [rows](SheetRoute& sheet) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(QStringLiteral("airfield-list"));
        column->setSpacing(8);
        QWidget* body = column->parentWidget();
        // Guards the buttons against a sheet that is already gone. Each closes the sheet with its
        // province as the result, which the callback at the end turns into the rebase command.
        QPointer<SheetRoute> route(&sheet);
        for (const AirfieldRowView& row : *rows) {
          const int province = row.province;
          QWidget* button = airPlaceButton(body, QStringLiteral("airfield-") + QString::number(province),
                                           row.name, row.line, row.own ? "flight_land" : "handshake",
                                           row.own ? Kit::sky : Kit::amber, [route, province] {
                                             if (route) route->close(QVariant(province));
                                           });
          column->addWidget(button);
        }
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("إلى أي مطار؟"),
                              .icon = iconNamed("flight_land"),
                              .iconColor = argb(Kit::sky),
                              .child = scroll});
      },
      0.6, whenShown(this, [self, wingId](std::optional<QVariant> value) {
        // A missing or invalid value means that no airfield was picked. Validity is tested, not
        // the number, because province 0 is a valid index and toInt would also give 0 for an
        // invalid value.
        if (!value || !value->isValid() || !self || !self->controller_) return;
        runAct(answerContext(self), *self->controller_, GameCommand::rebaseWing(wingId, value->toInt()));
      }));
}

}  // namespace dravik
