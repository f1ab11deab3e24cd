// A fleet's command card in the navy tab: its orders, and the flows they open (sail, split, transfer,
// embark, land, strike and attack).

#include "features/navy_air/navy_panel.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/fleet_card.h"
#include "features/navy_air/navy_panel_parts.h"
#include "features/navy_air/strikes_panel.h"
#include "game/act.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/forces_card.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"
#include "engine/war/deploy_system.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "rules/units.h"
#include "ui/counted.h"

namespace dravik {
namespace {

/// One order of the card: a tap row with its title and explanation, faded and deaf when not available.
class NavyOrderRow : public QAbstractButton {
 public:
  NavyOrderRow(const FleetOrderView& order, std::function<void()> tap, QWidget* parent)
      : QAbstractButton(parent), color_(argb(order.color)) {
    // paintEvent draws no text, so the visible words are the two labels below; text() still
    // carries the title for whoever reads the button, such as accessibility tools.
    setText(order.title);
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 8, 10, 8);
    line->setSpacing(2);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new LineText(order.title, 13.5, 800, color_, this));
    texts->addWidget(new LineText(order.line, 11.5, 500, argb(Kit::grey), this));
    line->addLayout(texts, 1);
    setEnabled(order.available);
    if (!order.available) {
      auto* fade = new QGraphicsOpacityEffect(this);
      fade->setOpacity(0.45);
      setGraphicsEffect(fade);
    }
    // An empty std::function throws when called, so a row without a tap gets no connection.
    if (tap) connect(this, &QAbstractButton::clicked, this, [tap] { tap(); });
  }

  // The layout set in the constructor decides the size, so the row grows with its two lines of
  // text; 200 by 44 stands in only where there is no layout.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(200, 44); }

 protected:
  // Draws just the frame and the tint, which doubles from 0.08 to 0.16 while the row is pressed.
  // The half-pixel inset puts the one-pixel outline on pixel centres: a row of 200 by 44 gets a
  // rectangle of 199 by 43 that starts at 0.5, which keeps the line sharp and inside the widget.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withOpacity(color_, 0.3), 1));
    p.setBrush(withOpacity(color_, isDown() ? 0.16 : 0.08));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }

 private:
  QColor color_;
};

}  // namespace

// ---- Flows --------------------------------------------------------------------------------------

namespace {

// What a flow carries from one step to the next, copied by value into each callback. A map, picker
// or dialog can stay open while the world moves on, so the guard and the controller are weak
// pointers and the fleet is kept as an id. Later steps test live() and then call find() instead of
// holding on to a Fleet pointer.
struct NavyFlow {
  QPointer<QWidget> guard;
  QPointer<GameController> controller;
  std::int64_t fleet = 0;

  // A step that finds this false ends the flow silently, without a toast or a command.
  bool live() const { return stillShown(guard) && controller; }
  // The pointer is good for the current step only; look the fleet up again after anything that
  // waits for the player. It is nullptr when the fleet or the controller is gone.
  const Fleet* find() const { return controller ? findNavyFleet(controller->state(), fleet) : nullptr; }
  // Tests live() itself because it dereferences the controller, so even a callback that skipped
  // the test sends nothing from a dead flow.
  void send(const GameCommand& command, std::optional<QString> success = std::nullopt) const {
    if (!live()) return;
    runAct(answerContext(guard), *controller, command, {.success = std::move(success)});
  }
  // Needs the guard but not the controller, since a refusal reads and sends nothing.
  void refuse(const QString& text) const {
    if (stillShown(guard)) showToast(answerContext(guard), text, true);
  }
};

/// A sheet of tap rows at `height` of the window; `done` gets the id of the row chosen, none when it
/// closes without one.
struct NavyPickRow {
  // Comes back through done when the row is tapped; both callers put a fleet id here, a partner's
  // or an enemy's.
  std::int64_t id = 0;
  QString title;
  QString line;
};
// Opens the sheet and returns at once; the answer arrives later through done. Each button closes
// the sheet with its row's id as the value, and the close handler turns that value back into an
// id, or into none when the sheet closed without one.
void _navyPickSheet(QWidget* context, const QString& name, const QString& title, const QString& intro,
                    std::vector<NavyPickRow> rows, double height, const char* icon, unsigned int color,
                    std::function<void(std::optional<std::int64_t>)> done) {
  // std::function copies what it captures, so the rows sit behind a shared pointer and copies of
  // the builder share one list.
  auto shared = std::make_shared<std::vector<NavyPickRow>>(std::move(rows));
  SheetRoute* route = showGameSheet(
      context,
      [shared, name, title, intro, icon, color](SheetRoute& sheet) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(name);
        column->setSpacing(8);
        QWidget* body = column->parentWidget();
        if (!intro.isEmpty())
          column->addWidget(wrappedLabel(intro, 12.5, 500, Kit::grey, name + QStringLiteral("-intro"), body));
        // The buttons hold the sheet weakly, so a tap that comes after the sheet is gone does
        // nothing.
        QPointer<SheetRoute> close(&sheet);
        for (const NavyPickRow& row : *shared) {
          const std::int64_t id = row.id;
          auto* button = new EraCardButton(
              [close, id] {
                // The type put into the QVariant must stay in step with the close handler below,
                // which takes only a value that converts to qlonglong.
                if (close) close->close(QVariant::fromValue(static_cast<qlonglong>(id)));
              },
              body);
          // The id makes the names unique within the sheet: fleet 7 in the partner sheet is
          // "navy-partner-7", and its second line "navy-partner-7-line".
          button->setObjectName(name + QStringLiteral("-") + QString::number(id));
          button->setText(row.title);
          button->setCursor(Qt::PointingHandCursor);
          auto* texts = new QVBoxLayout(button);
          texts->setContentsMargins(12, 10, 12, 10);
          texts->setSpacing(2);
          texts->addWidget(new LineText(row.title, 14.5, 800, Qt::white, button));
          auto* sub = new LineText(row.line, kitFont(12, 500), argb(Kit::grey), button);
          sub->setObjectName(button->objectName() + QStringLiteral("-line"));
          texts->addWidget(sub);
          column->addWidget(button);
        }
        column->addStretch(1);
        return new GameSheet(
            {.title = title, .icon = iconNamed(icon), .iconColor = argb(color), .child = scroll});
      },
      height,
      [done](std::optional<QVariant> value) {
        if (!done) return;
        if (value && value->canConvert<qlonglong>())
          done(value->toLongLong());
        else
          done(std::nullopt);
      });
  // When no sheet could be opened the caller still gets its answer, none, so its flow ends the
  // same way as after a sheet closed without a choice.
  if (!route && done) done(std::nullopt);
}

/// The map pick on the fleet's position: the sheet around `context` steps aside while the map is open.
void _navyPickOnMap(QWidget* context, GameController& controller, int province, double zoom, MapPick pick,
                    std::function<void(std::optional<std::int64_t>)> done) {
  // Null when the context is not inside a sheet; then nothing is hidden or brought back. The
  // pointer is weak because the sheet can be destroyed while the map is open.
  QPointer<SheetRoute> route(SheetRoute::of(context));
  if (route) route->hide();
  navigate(context, &controller, OpenMap{.province = province, .zoom = zoom, .pick = std::move(pick)},
           [route, done](std::optional<std::int64_t> picked) {
             if (route) {
               // The sheet returns before done runs, with or without a pick, so whatever done
               // opens next comes up over the restored sheet and not underneath it.
               route->show();
               route->raise();
             }
             if (done) done(picked);
           });
}

// The second half of a transfer, after the partner is settled: the player picks ships out of this
// fleet, and the chosen counts go to the partner in one command.
void _navyMoveShips(const NavyFlow& flow, const Fleet& partner) {
  const Fleet* fleet = flow.find();
  if (!fleet) return;
  // The partner reference may be stale by the time the picker answers, so only its id goes into
  // the callback.
  const std::int64_t to = partner.id;
  navigate(flow.guard, flow.controller.data(),
           PickUnits{.available = fleet->units,
                     .confirmLabel = QStringLiteral("انقل السفن"),
                     .explanation = QStringLiteral("اختر ما ينتقل من هذا الأسطول."),
                     .title = QStringLiteral("سفن تنتقل إلى أسطول ") +
                              navyProvinceName(flow.controller->state(), partner.base)},
           [flow, to](std::optional<UnitCounts> picked) {
             if (!picked || !flow.live()) return;
             const UnitMap chosen = navyPositive(*picked);
             // A confirmed pick with nothing in it sends no command.
             if (chosen.empty()) return;
             flow.send(GameCommand::fleetTransfer(flow.fleet, to, chosen));
           });
}

/// The strike dialog over the weapons in range; nullptr without an overlay.
/// What a fleet's strike dialog has chosen so far.
struct NavyStrikeChoice {
  // Only a starting value; _navyStrikeDialog overwrites it with the kind its view proposes.
  StrikeTarget kind = StrikeTarget::military;
  // Holds an entry for every row from the start, zeros included; the zeros are dropped at launch.
  UnitMap counts;
};

/// The kinds of target, one chip each; the chosen one is marked.
QWidget* _navyKindChips(const std::shared_ptr<NavyStrikeChoice>& choice, QWidget* box) {
  // The chips behave as a single choice, kept in the shared choice that the launch reads. The
  // caller must set choice->kind first, as it decides which chip starts out marked.
  auto* chips = new ChipWrap(6, box);
  // Each tap has to reach all the chips, also those created after its own, so the callbacks share
  // one list that fills up as the loop runs. The list holds the chips weakly because their parent
  // widget owns them.
  auto kindChips = std::make_shared<std::vector<std::pair<StrikeTarget, QPointer<ChoiceChip>>>>();
  for (StrikeTarget kind :
       {StrikeTarget::infrastructure, StrikeTarget::military, StrikeTarget::airBase, StrikeTarget::energy,
        StrikeTarget::industry, StrikeTarget::army, StrikeTarget::airDefense}) {
    auto* chip = new ChoiceChip({.label = strikeTargetLabel(kind),
                                 .selected = kind == choice->kind,
                                 .onTap =
                                     [choice, kindChips, kind] {
                                       choice->kind = kind;
                                       // Sets every chip and not just the tapped one, which clears
                                       // the old mark. Going from military to energy, the energy
                                       // chip gets true and the other six get false.
                                       for (auto& [k, c] : *kindChips)
                                         if (c) c->setSelected(k == kind);
                                     },
                                 .color = argb(Kit::amber)},
                                chips);
    chip->setObjectName(QStringLiteral("navy-kind-") + qtext(toName(kind)));
    kindChips->emplace_back(kind, chip);
  }
  return chips;
}

/// One weapon type's count in the salvo, out of what the fleet carries.
void _navySalvoRow(QBoxLayout* content, QWidget* box, const std::shared_ptr<NavyStrikeChoice>& choice,
                   const FleetSalvoRow& row, const std::function<void()>& refresh) {
  // Adds a line with the name, the tappable count and the maximum, and the bar under it. Changes
  // go straight into the shared choice, so nothing has to be read back from the widgets at launch.
  const UnitType type = row.type;
  const QString key = QStringLiteral("navy-salvo-") + qtext(toName(type));
  auto* slider = new CountSlider({.value = row.first,
                                  .maximum = row.count,
                                  .dialogTitle = QStringLiteral("كم ") + row.name + QStringLiteral("؟"),
                                  .onChanged =
                                      [choice, type, refresh](qint64 n) {
                                        // The count must be stored before refresh runs, because
                                        // refresh reads the choice to decide whether the launch
                                        // button is enabled. Going down to 0 keeps the entry with
                                        // the value 0.
                                        choice->counts.insertOrAssign(type, n);
                                        refresh();
                                      },
                                  .color = argb(Kit::amber),
                                  .detached = true},
                                 box);
  slider->setObjectName(key);
  // The CountSlider itself stays hidden and out of the layout; its tap label and its bar are
  // placed separately below, so that the name and the maximum can stand beside the count.
  slider->hide();
  auto* line = new QHBoxLayout;
  line->setSpacing(6);
  line->addWidget(new LineText(row.name, 13.5, 800, Qt::white, box), 1);
  slider->tap()->setObjectName(key + QStringLiteral("-tap"));
  line->addWidget(slider->tap());
  line->addWidget(plainLabel(QStringLiteral(" / ") + Fmt::count(static_cast<double>(row.count)), 13, 700,
                             argb(Kit::grey), box));
  content->addLayout(line);
  // A CountSlider may have no bar; the row then keeps just its tappable count.
  if (QSlider* bar = slider->slider()) {
    bar->setObjectName(key + QStringLiteral("-slider"));
    content->addWidget(bar);
  }
}

// Builds the dialog around one NavyStrikeChoice shared by the chips, the sliders, the launch
// button's state and the close handler. The command is put together only when the dialog closes
// with true, from the choice as it stands then.
DialogRoute* _navyStrikeDialog(const NavyFlow& flow, int province, const FleetStrikeView& view) {
  auto choice = std::make_shared<NavyStrikeChoice>();
  choice->kind = view.kind;
  // Seeds the choice with the counts the sliders start at, so a launch with no slider touched
  // sends what the dialog shows.
  for (const FleetSalvoRow& row : view.rows) choice->counts.insertOrAssign(row.type, row.first);

  // An invalid value means the dialog closed without an answer and false means cancel; only true
  // goes on. The fleet is then looked up again, since it may have gone while the dialog was open.
  auto* route = new DialogRoute(true, [flow, province, choice](const QVariant& value) {
    if (!value.isValid() || !value.toBool() || !flow.live()) return;
    const Fleet* fleet = flow.find();
    if (!fleet) return;
    const UnitMap chosen = navyPositive(choice->counts);
    if (chosen.empty()) return;
    flow.send(fleetStrikeCommand(*flow.controller, *fleet, province, chosen, choice->kind));
  });
  route->setObjectName(QStringLiteral("navy-strike-dialog"));
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  QLabel* heading = centredLabel(plainLabel(view.title, 16, 900, Qt::white, box));
  heading->setObjectName(QStringLiteral("dialog-title"));
  content->addWidget(heading);
  content->addSpacing(6);
  content->addWidget(dialogText(view.line, QStringLiteral("navy-strike-line"), box));
  content->addSpacing(8);

  content->addWidget(_navyKindChips(choice, box));
  content->addSpacing(8);

  auto* buttons = new QHBoxLayout;
  auto* cancel = new GhostButton(
      {.label = QStringLiteral("إلغاء"), .action = [route] { route->close(false); }, .compact = true}, box);
  cancel->setObjectName(QStringLiteral("navy-strike-cancel"));
  // Created before the weapon rows because their callbacks need it through refresh, but added to
  // the layout after them, so it still stands at the bottom.
  auto* launch = new PrimaryButton({.label = QStringLiteral("أطلق"),
                                    .action = [route] { route->close(true); },
                                    .color = argb(Kit::red),
                                    .compact = true},
                                   box);
  launch->setObjectName(QStringLiteral("navy-strike-launch"));
  QPointer<PrimaryButton> launchGuard(launch);
  // Launching needs at least one weapon above zero: counts of 0 and 3 enable the button, 0 and 0
  // disable it. The button is held weakly because the sliders keep copies of this function.
  auto refresh = [choice, launchGuard] {
    bool any = false;
    for (const auto& [type, count] : choice->counts)
      if (count > 0) any = true;
    if (launchGuard) launchGuard->setEnabled(any);
  };

  for (const FleetSalvoRow& row : view.rows) _navySalvoRow(content, box, choice, row, refresh);
  content->addSpacing(10);
  buttons->addWidget(cancel);
  buttons->addWidget(launch, 1);
  content->addLayout(buttons);
  // Sets the button for the starting counts, so a dialog whose rows all begin at 0 opens with the
  // launch disabled.
  refresh();
  return showDialogRoute(flow.guard, route) ? route : nullptr;
}

}  // namespace

// ---- The card -----------------------------------------------------------------------------------

FleetCommandCard::FleetCommandCard(GameController& controller, const Fleet& fleet, QWidget* parent)
    : QWidget(parent), controller_(&controller), id_(fleet.id), view_(fleetCardView(controller, fleet)) {
  // view_ was computed once in the initialiser list and is not refreshed, so a changed world needs
  // a new card. The id prefixes every name below: fleet 7 gives "fleet-7", "fleet-7-title" and,
  // for its sail order, "fleet-7-sail".
  const QString key = QStringLiteral("fleet-") + QString::number(id_);
  setObjectName(key);
  const QColor accent = argb(view_.accent);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(7);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(iconNamed(view_.sailing ? "directions_boat" : "anchor"), 22, accent, this));
  head->addWidget(wrappedLabel(view_.title, 14.5, 800, 0xFFFFFFFF, key + QStringLiteral("-title"), this), 1);
  QLabel* power = plainLabel(view_.power, 13, 800, accent, this);
  power->setObjectName(key + QStringLiteral("-power"));
  head->addWidget(power);
  column->addLayout(head);
  column->addWidget(wrappedLabel(view_.place, 12.5, 600, view_.sailing ? kNavySailColor : Kit::grey,
                                 key + QStringLiteral("-place"), this));
  // The bar belongs to a voyage; at rest the progress is 0 and an empty bar would say nothing.
  if (view_.sailing) {
    auto* bar = new MeterBar(view_.progress, argb(kNavySailColor), 6, this);
    bar->setObjectName(key + QStringLiteral("-progress"));
    column->addWidget(bar);
  }
  auto* ships = new ChipWrap(6, this);
  ships->setObjectName(key + QStringLiteral("-ships"));
  // Each chip is handed to the wrap as its parent, which also makes the wrap its owner.
  for (const QString& chip : view_.ships) new EffectChip(chip, true, true, ships);
  column->addWidget(ships);
  column->addWidget(
      wrappedLabel(view_.mission, 12.5, 600, Kit::grey, key + QStringLiteral("-mission"), this));
  if (!view_.carriers.isEmpty())
    column->addWidget(
        wrappedLabel(view_.carriers, 12.5, 600, Kit::teal, key + QStringLiteral("-carriers"), this));

  // The rows reach the card through a weak pointer, so a tap that arrives after the card is gone
  // starts nothing.
  QPointer<FleetCommandCard> self(this);
  for (const FleetOrderView& order : view_.orders) {
    const QString which = order.key;
    auto* row = new NavyOrderRow(
        order,
        [self, which] {
          if (!self) return;
          // These strings must match the order keys of the view; a key without a branch here gives
          // a row that does nothing when tapped.
          if (which == QLatin1String("sail")) self->sail();
          if (which == QLatin1String("split")) self->split();
          if (which == QLatin1String("transfer")) self->transfer();
          if (which == QLatin1String("embark")) self->embark();
          if (which == QLatin1String("land")) self->land();
          if (which == QLatin1String("strike")) self->strikeFromFleet();
          if (which == QLatin1String("attack")) self->attackFleet();
        },
        this);
    row->setObjectName(key + QStringLiteral("-") + order.key);
    column->addWidget(row);
  }
}

void FleetCommandCard::paintEvent(QPaintEvent*) {
  paintForcesCard(this, withOpacity(argb(view_.accent), 0.4));
}

// The reference points into the controller's sim, so use it only while the controller lives and do
// not store it.
const FleetCommand& FleetCommandCard::navy() const {
  return controller_->sim().navy();
}

// Gives an empty string once the controller is gone.
QString FleetCommandCard::placeName(int province) const {
  return controller_ ? navyProvinceName(controller_->state(), province) : QString();
}

// Types with a count of 0 are left out: counts of 3, 0 and 2 give two parts with one separator
// between them. A fleet without ships gives an empty string.
QString FleetCommandCard::shipsLine(const Fleet& fleet) {
  QStringList parts;
  for (const auto& [type, count] : fleet.units)
    if (count > 0) parts << Fmt::count(static_cast<double>(count)) + QStringLiteral(" ") + navyUnitName(type);
  return parts.join(QStringLiteral("، "));
}

// Static, so the sail flow can ask for confirmation from a callback that holds only a NavyFlow,
// even when the card that started it no longer exists.
void FleetCommandCard::confirmSail(QWidget* context, const QString& title, const QString& body,
                                   std::function<void(bool)> done) {
  DialogService::current().confirm(
      context,
      {.title = title, .text = body, .accept = QStringLiteral("أبحر"), .cancel = QStringLiteral("إلغاء")},
      std::move(done));
}

const Fleet* FleetCommandCard::fleet_() const {
  return controller_ ? findNavyFleet(controller_->state(), id_) : nullptr;
}

// A rebuild of the tab replaces its page and the cards on it, while the tab itself stays. Guarding
// the flow with the tab lets an open map or picker outlive the card that started it. A card placed
// outside the tab guards itself, so the result is never null.
QWidget* FleetCommandCard::guard_() {
  for (QWidget* w = this; w; w = w->parentWidget())
    if (qobject_cast<NavyCommand*>(w)) return w;
  return this;
}

// Gives an order without further steps the same checks as the longer flows.
void FleetCommandCard::send_(const GameCommand& command, std::optional<QString> success) {
  NavyFlow{guard_(), controller_, id_}.send(command, std::move(success));
}

// Runs in three steps: a pick on the map, a confirmation, then the command. Each later step starts
// from the flow's id, because the fleet pointer found here holds only until the map opens.
void FleetCommandCard::sail() {
  const Fleet* fleet = fleet_();
  if (!fleet) return;
  const NavyFlow flow{guard_(), controller_, id_};
  QPointer<GameController> target(controller_);
  const std::int64_t id = id_;
  MapPick pick{
      .prompt = QStringLiteral("إلى أين يبحر الأسطول؟ اختر ساحلاً"),
      .validator = [target, id](std::int64_t p) -> std::optional<QString> {
        // Runs while the map is open, perhaps long after the tap, so it finds the fleet anew for
        // each province it is asked about. A returned text refuses the province and none accepts
        // it.
        const Fleet* f = target ? findNavyFleet(target->state(), id) : nullptr;
        if (!f) return QStringLiteral("الأسطول لم يعد موجوداً");
        if (std::optional<std::string> no = target->sim().navy().sailBlocker(*f, static_cast<int>(p)))
          return qtext(*no);
        return std::nullopt;
      },
      .confirmLabel = QStringLiteral("أبحر إلى هنا")};
  _navyPickOnMap(flow.guard, *controller_, fleet->base, 2, std::move(pick),
                 [flow](std::optional<std::int64_t> picked) {
                   if (!picked || !flow.live()) return;
                   const Fleet* f = flow.find();
                   if (!f) return;
                   // The map answers with a 64-bit id, while provinces are plain ints in the calls
                   // below.
                   const int province = static_cast<int>(*picked);
                   // Worked out after the pick from the fleet as it is now, so the confirmation
                   // does not describe the state from before the map opened.
                   const ConfirmAsk ask = sailConfirmAsk(*flow.controller, *f, province);
                   confirmSail(flow.guard, ask.title, ask.text, [flow, province](bool yes) {
                     if (yes) flow.send(GameCommand::fleetSail(flow.fleet, province));
                   });
                 });
}

// Offers the whole of the fleet's units in a picker and sends the chosen counts as the new fleet.
// Closing the picker or choosing nothing leaves the fleet as it is.
void FleetCommandCard::split() {
  const Fleet* fleet = fleet_();
  if (!fleet) return;
  const NavyFlow flow{guard_(), controller_, id_};
  navigate(flow.guard, controller_.data(),
           PickUnits{.available = fleet->units,
                     .confirmLabel = QStringLiteral("شكّل الأسطول"),
                     .explanation =
                         QStringLiteral("اختر السفن التي تنفصل في أسطول جديد في المكان نفسه. كرر ذلك لتصنع "
                                        "عدة أساطيل بالعدد الذي تريده من كل نوع."),
                     .title = QStringLiteral("تشكيل أسطول جديد")},
           [flow](std::optional<UnitCounts> picked) {
             if (!picked || !flow.live()) return;
             const UnitMap chosen = navyPositive(*picked);
             if (!chosen.empty()) flow.send(GameCommand::fleetSplit(flow.fleet, chosen));
           });
}

// Chains up to three choices: the partner, then moving or merging, and for a move the ships.
// Without a partner in the same place it ends at once with a toast.
void FleetCommandCard::transfer() {
  const Fleet* fleet = fleet_();
  if (!fleet) return;
  const NavyFlow flow{guard_(), controller_, id_};
  const GameState& state = controller_->state();
  std::vector<NavyPickRow> rows;
  // The rows copy the id and the texts out of the partners, so nothing in the sheet points into
  // the game state while it is open.
  for (const Fleet* partner : transferPartners(state, *fleet))
    rows.push_back({partner->id,
                    QStringLiteral("أسطول ") + navyProvinceName(state, partner->base) + QStringLiteral(" (") +
                        counted(partner->total(), nouns::piece) + u')',
                    shipsLine(*partner)});
  if (rows.empty())
    return flow.refuse(QStringLiteral("لا يوجد أسطول آخر لنا في المكان نفسه: أبحر بأحدهما إلى الآخر أولاً"));
  _navyPickSheet(
      flow.guard, QStringLiteral("navy-partner"), QStringLiteral("مع أي أسطول؟"), QString(), std::move(rows),
      0.55, "directions_boat", Kit::violet, [flow](std::optional<std::int64_t> chosen) {
        if (!chosen || !flow.live()) return;
        const std::int64_t to = *chosen;
        DialogService::current().choose(
            flow.guard, QStringLiteral("نقل سفن أم دمج؟"),
            {QStringLiteral("نقل سفن مختارة"), QStringLiteral("ادمجهما")},
            [flow, to](std::optional<int> at) {
              if (!at || !flow.live()) return;
              // The index follows the order of the two labels above: 0 moves chosen ships and 1
              // merges. Reordering the labels means changing these tests too.
              if (*at == 1) return flow.send(GameCommand::fleetMerge(flow.fleet, to));
              // A move needs the partner's base for the picker's title, so the partner is looked
              // up again here and the flow stops if it is gone; a merge sends just the two ids.
              const Fleet* partner = findNavyFleet(flow.controller->state(), to);
              if (*at == 0 && partner) _navyMoveShips(flow, *partner);
            },
            QStringLiteral("الدمج يضم الأسطول كله إلى الآخر بطائراته. والنقل يأخذ ما تختاره من السفن فقط."));
      });
}

// The offer is computed once, before the picker opens, and supplies its limits and its
// explanation. An empty offer shows its refusal instead of opening a picker with nothing to
// choose.
void FleetCommandCard::embark() {
  const Fleet* fleet = fleet_();
  if (!fleet) return;
  const NavyFlow flow{guard_(), controller_, id_};
  const EmbarkOffer offer = embarkOffer(*controller_, *fleet);
  if (offer.offers.empty()) return flow.refuse(offer.refusal);
  navigate(flow.guard, controller_.data(),
           PickUnits{.available = offer.offers,
                     .confirmLabel = QStringLiteral("حمّل"),
                     .explanation = offer.hint,
                     .title = QStringLiteral("تحميل الطائرات على الحاملات")},
           [flow](std::optional<UnitCounts> picked) {
             if (!picked || !flow.live()) return;
             const UnitMap chosen = navyPositive(*picked);
             if (!chosen.empty()) flow.send(GameCommand::fleetEmbark(flow.fleet, chosen));
           });
}

void FleetCommandCard::land() {
  // Landing asks the player nothing, so the id goes straight out; the lookup only avoids an order
  // for a fleet that no longer exists.
  if (fleet_()) send_(GameCommand::fleetLand(id_));
}

// Picks a target on the map and then opens the strike dialog for it. A fleet with no weapon is
// refused before the map opens.
void FleetCommandCard::strikeFromFleet() {
  const Fleet* fleet = fleet_();
  if (!fleet) return;
  const NavyFlow flow{guard_(), controller_, id_};
  const FleetArsenal arsenal = fleetArsenal(*controller_, *fleet);
  if (arsenal.weapons.empty()) return flow.refuse(arsenal.refusal);
  QPointer<GameController> target(controller_);
  const std::int64_t id = id_;
  MapPick pick{.prompt = QStringLiteral("اختر هدفاً للضربة من الأسطول"),
               .validator = [target, id, arsenal](std::int64_t p) -> std::optional<QString> {
                 const Fleet* f = target ? findNavyFleet(target->state(), id) : nullptr;
                 if (!f) return QStringLiteral("الأسطول لم يعد موجوداً");
                 return fleetStrikeBlocker(*target, *f, arsenal, static_cast<int>(p));
               },
               .confirmLabel = QStringLiteral("اضرب هنا")};
  _navyPickOnMap(flow.guard, *controller_, fleet->base, 3, std::move(pick),
                 [flow, arsenal](std::optional<std::int64_t> picked) {
                   if (!picked || !flow.live()) return;
                   // The dialog's view takes the fleet as it stands after the pick; if it is gone,
                   // no dialog opens.
                   const Fleet* f = flow.find();
                   if (!f) return;
                   const int province = static_cast<int>(*picked);
                   _navyStrikeDialog(flow, province,
                                     fleetStrikeView(*flow.controller, *f, arsenal, province));
                 });
}

// Enters the strike flow at its last step, without the map and its validator, so the caller brings
// the province already chosen. The context serves as the flow's guard.
DialogRoute* showFleetStrike(QWidget* context, GameController& controller, std::int64_t fleet, int province) {
  const Fleet* f = findNavyFleet(controller.state(), fleet);
  if (!f) return nullptr;
  const FleetArsenal arsenal = fleetArsenal(controller, *f);
  if (arsenal.weapons.empty()) return nullptr;
  return _navyStrikeDialog(NavyFlow{context, &controller, fleet}, province,
                           fleetStrikeView(controller, *f, arsenal, province));
}

// Needs a single choice, the enemy fleet: tapping its row sends the attack with no further
// confirmation. With no enemy in the view, the toast names the reach from kNavyAttackKm, 900 km.
void FleetCommandCard::attackFleet() {
  const Fleet* fleet = fleet_();
  if (!fleet) return;
  const NavyFlow flow{guard_(), controller_, id_};
  AttackView view = attackView(*controller_, *fleet);
  if (view.rows.empty())
    return flow.refuse(QStringLiteral("لا يوجد أسطول معادٍ على بعد أقل من ") + navyWhole(kNavyAttackKm) +
                       QStringLiteral(" كم: أبحر نحوه أولاً"));
  std::vector<NavyPickRow> rows;
  // The enemy's fleet id becomes the row's id, and so what the sheet returns. The texts are moved
  // out because view.rows is not read again; the intro used below is untouched.
  for (AttackRowView& r : view.rows) rows.push_back({r.enemy, std::move(r.title), std::move(r.line)});
  _navyPickSheet(flow.guard, QStringLiteral("navy-enemy"), QStringLiteral("أي أسطول معادٍ نهاجم؟"), view.intro,
                 std::move(rows), 0.6, "sailing", Kit::red, [flow](std::optional<std::int64_t> enemy) {
                   if (enemy && flow.live()) flow.send(GameCommand::fleetAttack(flow.fleet, *enemy));
                 });
}

}  // namespace dravik
