/*
 * Draws the air force tab as a page of cards filled from a freshly read AirCommandView, and turns
 * the player's choices into game commands. A rebuild reads the whole view again and hands LivePage
 * a new page, so the button handlers keep copied ids and counts instead of references to wings or
 * fleets. A ferry runs in steps, each started from the callback of the one before: pick aircraft,
 * list the places for that load, pick a row, send the command. The tab and the controller are held
 * weakly across those waits and tested before use, since either may be gone when an answer comes
 * back.
 */
#include "features/navy_air/air_command.h"

#include <QBoxLayout>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/forces_card.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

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

/// A card of the tab: the era's card colour under a faint border.
class AirCard : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override { paintForcesCard(this); }
};

QWidget* _airLine(const QString& text, double size, int weight, unsigned int color, const QString& name,
                  QWidget* parent) {
  return wrappedLabel(text, size, weight, color, name, parent);
}

}  // namespace

// ---- The ferry flow -----------------------------------------------------------------------------

QWidget* airPlaceButton(QWidget* parent, const QString& objectName, const QString& title, const QString& line,
                        std::string_view icon, unsigned int color, std::function<void()> onClick) {
  auto* button = new EraCardButton(std::move(onClick), parent);
  button->setObjectName(objectName);
  button->setText(title);
  button->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  row->addWidget(new IconView(iconNamed(icon), 22, argb(color), button));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(title, 14.5, 800, Qt::white, button));
  auto* sub = new LineText(line, kitFont(12, 500), argb(Kit::grey), button);
  // The suffix makes the grey line findable by itself: the button air-dest-0 holds a line named
  // air-dest-0-line.
  sub->setObjectName(objectName + QStringLiteral("-line"));
  texts->addWidget(sub);
  row->addLayout(texts, 1);
  return button;
}

namespace {

/// The destination sheet at 0.7 of the window; `done` gets the row chosen, none when it closes without one.
void _pickDestination(QWidget* context, std::vector<AirDestinationRow> rows,
                      std::function<void(std::optional<std::size_t>)> done) {
  // The sheet's builder is a stored callable, so the rows sit behind a shared pointer: copying the
  // callable copies a pointer and not the list, and the rows stay alive for as long as the builder
  // does.
  auto shared = std::make_shared<std::vector<AirDestinationRow>>(std::move(rows));
  SheetRoute* route = showGameSheet(
      context,
      [shared](SheetRoute& sheet) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(QStringLiteral("air-destinations"));
        column->setSpacing(8);
        QWidget* body = column->parentWidget();
        // An empty list still opens the sheet, with a hint in place of buttons, so the player
        // learns why there is nowhere to go. Closing it then counts as choosing nothing.
        if (shared->empty()) {
          auto* hint =
              new EmptyHint(QStringLiteral("لا مطار لنا أو لمن يستضيفنا ولا حاملات فيها مكان لهذه الطائرات"),
                            iconNamed("flight_takeoff"), body);
          hint->setObjectName(QStringLiteral("air-dest-empty"));
          column->addWidget(hint);
        }
        // Held weakly because a button's handler must not call a route that has already been
        // deleted.
        QPointer<SheetRoute> close(&sheet);
        for (std::size_t i = 0; i < shared->size(); ++i) {
          const AirDestinationRow& row = (*shared)[i];
          // The button's only result is its index, sent as a qulonglong inside the QVariant that
          // closes the sheet. That index refers to the order of the rows passed in, so the rows
          // must not be sorted or filtered here; moveAircraft looks the place up by the same
          // position.
          QWidget* button = airPlaceButton(body, QStringLiteral("air-dest-") + QString::number(i), row.label,
                                           row.line, row.carriers ? "directions_boat" : "flight_land",
                                           row.carriers ? Kit::teal : Kit::sky, [close, i] {
                                             if (close)
                                               close->close(QVariant::fromValue(static_cast<qulonglong>(i)));
                                           });
          column->addWidget(button);
        }
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("إلى أين؟"),
                              .icon = iconNamed("flight_takeoff"),
                              .iconColor = argb(Kit::sky),
                              .child = scroll});
      },
      0.7,
      [done](std::optional<QVariant> value) {
        if (!done) return;
        // A missing value means the sheet closed without a row, and a value that cannot become a
        // number is treated the same way. The test is on presence and not on the number, because
        // index 0 is a real choice.
        if (value && value->canConvert<qulonglong>())
          done(static_cast<std::size_t>(value->toULongLong()));
        else
          done(std::nullopt);
      });
  // When no sheet could be opened, the caller still hears that nothing was chosen.
  if (!route && done) done(std::nullopt);
}

}  // namespace

// The two optional ids name the source of the flight: a wing's card passes its wing and no fleet,
// a carrier's card the reverse. They have the same type, so exchanging them at a call would
// compile and name a fleet by a wing's id.
void moveAircraft(QWidget* context, GameController& controller, const UnitCounts& available, int fromProvince,
                  std::optional<std::int64_t> fromFleet, std::optional<std::int64_t> fromWing) {
  // The handlers below run after the player has answered, long after this function has returned.
  // The reference and the raw pointer could dangle by then, whereas these turn null.
  const QPointer<GameController> target(&controller);
  const QPointer<QWidget> view(context);
  navigate(
      context, &controller,
      PickUnits{.available = available,
                .confirmLabel = QStringLiteral("التالي"),
                .explanation = QStringLiteral("اختر الطائرات وعددها، ثم المطار أو الأسطول الذي تذهب إليه."),
                .title = QStringLiteral("أي طائرات تنقل؟")},
      whenShown(context, [target, view, fromProvince, fromFleet, fromWing](std::optional<UnitCounts> picked) {
        // Nothing picked, or a controller that went away meanwhile, ends the flow here without a
        // message.
        if (!picked || !target) return;
        UnitCounts chosen;
        // Types left at zero are dropped, so a pick of 3 and 0 goes on as the first type alone. If
        // nothing remains, the flow stops before the destination sheet.
        for (const auto& [type, count] : *picked)
          if (count >= 1) chosen.insertOrAssign(type, count);
        if (chosen.empty()) return;
        // The places are looked up only now, because they depend on the size of the load: 3 of one
        // type and 2 of another ask for room for 5. The state is read at this moment too, and not
        // as it was when the card was drawn.
        auto rows = airDestinationRows(*target, fromProvince, ferryRoom(chosen));
        // The destinations are copied out before the rows are moved into the sheet, as the
        // moved-from vector can no longer be relied on. Both lists keep the same order, so the
        // index the sheet returns picks the place the player saw, even if the world has changed in
        // the meantime.
        const std::vector<AirDestination> places = [&rows] {
          std::vector<AirDestination> out;
          for (const AirDestinationRow& r : rows) out.push_back(r.to);
          return out;
        }();
        _pickDestination(
            view, std::move(rows),
            whenShown(view,
                      [target, view, chosen, places, fromFleet, fromWing](std::optional<std::size_t> at) {
                        // The second sheet was another wait, so the controller is tested again.
                        // The bounds test keeps the index within the copied list.
                        if (!at || *at >= places.size() || !target) return;
                        const AirDestination& to = places[*at];
                        // airMoveCommand takes the wing before the fleet, the opposite of this
                        // function's own parameter order.
                        runAct(answerContext(view), *target, airMoveCommand(chosen, fromWing, fromFleet, to),
                               {.success = airMoveSuccess(target->state().settings, to)});
                      }));
      }));
}

// ---- The tab ------------------------------------------------------------------------------------

AirCommand::AirCommand(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("war-air"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("war-air-scroll"));
  frame->addWidget(scroll_);
  // Comes last because build_ needs scroll_ as the place for its page.
  rebuild();
}

// Once the controller is gone this leaves both the page on show and view_ as they were.
void AirCommand::rebuild() {
  if (!controller_) return;
  scroll_->setPage(build_());
}

// Replaces view_ first and then fills the figures and cards from it, so view() describes the same
// reading of the game as the page. It uses controller_ without a test; rebuild, its caller, makes
// that test.
QWidget* AirCommand::build_() {
  GameController& controller = *controller_;
  view_ = airCommandView(controller);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("war-air-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(12);

  auto* wingsTile = new StatTile({.label = QStringLiteral("الأسراب"),
                                  .value = QString::number(view_.wings),
                                  .icon = iconNamed("flight"),
                                  .color = argb(Kit::sky)});
  wingsTile->setObjectName(QStringLiteral("stat-wings"));
  // The accessible name is the bare figure, such as 7, without the tile's label.
  wingsTile->setAccessibleName(QString::number(view_.wings));
  auto* aircraftTile = new StatTile({.label = QStringLiteral("الطائرات"),
                                     .value = view_.aircraftTile,
                                     .icon = iconNamed("airplanemode_active"),
                                     .color = argb(Kit::amber)});
  aircraftTile->setObjectName(QStringLiteral("stat-aircraft"));
  aircraftTile->setAccessibleName(view_.aircraftTile);
  column->addWidget(new StatGrid({wingsTile, aircraftTile}, 150, page));

  auto* wingsTitle =
      new SectionTitle(view_.wingsTitle, iconNamed("local_airport"), nullptr, argb(Kit::sky), page);
  wingsTitle->setObjectName(QStringLiteral("air-wings-title"));
  wingsTitle->setAccessibleName(view_.wingsTitle);
  column->addWidget(wingsTitle);
  column->addWidget(_airLine(
      QStringLiteral("لكل سرب مهمته: إسناد الجيوش، التفوق الجوي، الدفاع، أو غارات على هدف تختاره. و«نقل "
                     "طائرات» يرسل ما تختاره من طائرات أي سرب أو حاملة إلى أي مطار لنا أو لدولة تستضيفنا، أو "
                     "إلى حاملات أي أسطول، ويصل بعد وقت الرحلة."),
      12.5, 500, Kit::grey, QStringLiteral("air-help"), page));
  // The view sets this text only when the player has no wings at all, in the air or landed, so the
  // hint and the wing cards never appear together.
  if (!view_.wingsEmpty.isEmpty()) {
    auto* hint = new EmptyHint(view_.wingsEmpty, iconNamed("flight"), page);
    hint->setObjectName(QStringLiteral("air-wings-empty"));
    hint->setAccessibleName(view_.wingsEmpty);
    column->addWidget(hint);
  }
  for (const WingCardView& card : view_.cards) column->addWidget(wingCard(card, page));

  auto* carriersTitle =
      new SectionTitle(view_.carriersTitle, iconNamed("directions_boat"), nullptr, argb(Kit::teal), page);
  carriersTitle->setObjectName(QStringLiteral("air-carriers-title"));
  carriersTitle->setAccessibleName(view_.carriersTitle);
  column->addWidget(carriersTitle);
  if (!view_.carriersEmpty.isEmpty())
    column->addWidget(
        _airLine(view_.carriersEmpty, 13, 500, Kit::grey, QStringLiteral("air-carriers-empty"), page));
  for (const CarrierCardView& card : view_.carriers) column->addWidget(_carrier(card, page));
  // The stretch takes up spare height, which keeps the cards at the top of a short page.
  column->addStretch(1);
  return page;
}

// Builds the card in two parts: a heading with the aircraft, which each wing gets, and the orders,
// which only a landed wing gets. The heading's icon and its colour tell the two states apart.
QWidget* AirCommand::wingCard(const WingCardView& card, QWidget* parent) {
  const QString id = QString::number(card.wing);
  auto* box = new AirCard(parent);
  box->setObjectName(QStringLiteral("wing-") + id);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(8);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(iconNamed(card.flying ? "flight_takeoff" : "local_airport"), 22,
                               argb(card.flying ? Kit::amber : Kit::sky), box));
  head->addWidget(_airLine(card.title, 14.5, 800, 0xFFFFFFFF,
                           QStringLiteral("wing-") + id + QStringLiteral("-title"), box),
                  1);
  auto* total = plainLabel(card.total, 13, 800, argb(Kit::sky), box);
  total->setObjectName(QStringLiteral("wing-") + id + QStringLiteral("-total"));
  head->addWidget(total);
  column->addLayout(head);
  // aircraftLine leaves out zero counts, so a wing without aircraft yields an empty text and the
  // line is skipped.
  if (!card.aircraft.isEmpty())
    column->addWidget(_airLine(card.aircraft, 12, 500, Kit::grey,
                               QStringLiteral("wing-") + id + QStringLiteral("-aircraft"), box));
  // wingCardView leaves the missions, the raid text and moveRefused unset for a wing in flight.
  // Going on would show an unlabelled raid chip and an enabled move button, because an empty
  // refusal means that moving is allowed.
  if (card.flying) return box;

  // The handlers copy plain values because card refers into view_, which the next rebuild
  // overwrites.
  QPointer<AirCommand> self(this);
  const std::int64_t wing = card.wing;
  const int base = card.base;
  auto* chips = new ChipWrap(6, box);
  for (const MissionChipView& m : card.missions) {
    const AirMission mission = m.mission;
    auto* chip = new ChoiceChip({.label = m.label,
                                 .selected = m.selected,
                                 .onTap =
                                     [self, wing, mission] {
                                       if (!self || !self->controller_) return;
                                       // Silent when taken; a refusal still says why.
                                       runAct(answerContext(self), *self->controller_,
                                              GameCommand::wingMission(wing, mission), {.quiet = true});
                                     },
                                 .color = argb(Kit::sky)},
                                chips);
    chip->setObjectName(m.key);
  }
  // Raids stand apart from the mission chips because they need a target. The handler asks for one
  // each time, whether or not raids are already running, so the same chip starts raids and
  // redirects them.
  auto* raid = new ChoiceChip({.label = card.raid,
                               .selected = card.raidSelected,
                               .onTap =
                                   [self, wing, base] {
                                     if (self) self->raidFromBase(wing, base);
                                   },
                               .color = argb(Kit::red)},
                              chips);
  raid->setObjectName(QStringLiteral("wing-") + id + QStringLiteral("-raid"));
  column->addWidget(chips);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  // These are the wing's counts from when the card was built; the picker offers them until a
  // rebuild makes a new card.
  const UnitCounts aircraft = card.units;
  auto* move =
      new GhostButton({.label = QStringLiteral("نقل طائرات"),
                       .action =
                           [self, aircraft, base, wing] {
                             if (self && self->controller_)
                               moveAircraft(self, *self->controller_, aircraft, base, std::nullopt, wing);
                           },
                       .icon = iconNamed("flight_takeoff"),
                       .color = argb(Kit::sky),
                       .compact = true},
                      box);
  move->setObjectName(QStringLiteral("wing-") + id + QStringLiteral("-move"));
  // The refusal text doubles as the flag: empty enables the button, anything else disables it. The
  // reason joins the column before the actions row, so it is read above the button it explains.
  move->setEnabled(card.moveRefused.isEmpty());
  actions->addWidget(move);
  if (!card.moveRefused.isEmpty())
    column->addWidget(_airLine(card.moveRefused, 12, 600, Kit::amber,
                               QStringLiteral("wing-") + id + QStringLiteral("-move-refused"), box));
  column->addLayout(actions);
  return box;
}

// A fleet's card has no missions, only the same ferry flow as a landed wing, started with the
// fleet's id and the aircraft aboard it.
QWidget* AirCommand::_carrier(const CarrierCardView& card, QWidget* parent) {
  const QString id = QString::number(card.fleet);
  auto* box = new AirCard(parent);
  box->setObjectName(QStringLiteral("carrier-") + id);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(iconNamed("directions_boat"), 22, argb(Kit::teal), box));
  head->addWidget(_airLine(card.title, 14.5, 800, 0xFFFFFFFF,
                           QStringLiteral("carrier-") + id + QStringLiteral("-title"), box),
                  1);
  column->addLayout(head);
  column->addWidget(_airLine(card.line, 12, 500, Kit::grey,
                             QStringLiteral("carrier-") + id + QStringLiteral("-aircraft"), box));
  QPointer<AirCommand> self(this);
  const std::int64_t fleet = card.fleet;
  // The view fills this from the fleet's base, so the ferry is measured from there.
  const int province = card.province;
  const UnitCounts aircraft = card.aircraft;
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* move = new GhostButton({.label = QStringLiteral("نقل طائرات"),
                                .action =
                                    [self, aircraft, province, fleet] {
                                      if (self && self->controller_)
                                        moveAircraft(self, *self->controller_, aircraft, province, fleet,
                                                     std::nullopt);
                                    },
                                .icon = iconNamed("flight_takeoff"),
                                .color = argb(Kit::teal),
                                .compact = true},
                               box);
  move->setObjectName(QStringLiteral("carrier-") + id + QStringLiteral("-move"));
  move->setEnabled(card.moveRefused.isEmpty());
  actions->addWidget(move);
  if (!card.moveRefused.isEmpty())
    column->addWidget(_airLine(card.moveRefused, 12, 600, Kit::amber,
                               QStringLiteral("carrier-") + id + QStringLiteral("-move-refused"), box));
  column->addLayout(actions);
  return box;
}

// The base only tells the picker where the raids would start from. The command itself carries the
// wing's id, the strike mission and the chosen province, and closing the picker without a target
// sends nothing.
void AirCommand::raidFromBase(std::int64_t wing, int base) {
  if (!controller_) return;
  QPointer<AirCommand> self(this);
  navigate(this, controller_.data(),
           PickStrikeTarget{.title = QStringLiteral("اختر هدف الغارات الجوية"), .fromProvince = base},
           whenShown(this, [self, wing](std::optional<StrikeAim> aim) {
             if (!aim || !self || !self->controller_) return;
             runAct(answerContext(self), *self->controller_,
                    GameCommand::wingMission(wing, AirMission::strike, aim->province),
                    {.success = QStringLiteral("بدأت الغارات على ") + aim->name});
           }));
}

}  // namespace dravik
