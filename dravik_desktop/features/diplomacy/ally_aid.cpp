/*
 * Lets the player choose an ally and unit counts and sends them as one military aid command.
 * allyAidSetup decides whether the dialog opens and with which partners and stock, and allyAidView
 * works out the texts, the colour and whether sending is allowed for the present choice. The
 * picker and the count sliders write into one shared AidState and call redraw, which puts a fresh
 * view into the labels. The send button merely closes the route with true; the route's callback
 * then runs the command.
 */
#include "features/diplomacy/ally_aid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>

#include <algorithm>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

// The engine's shipment rules, as the dialog states them.
constexpr int kAidDays = 10;
// More than wording: allyAidView subtracts the shipments already sent from this, and at none left
// the send button goes off.
constexpr int kAidShipments = 2;
// Enters the rules sentence only; which earlier shipments still count is decided by aidSent.
constexpr int kAidWindowDays = 30;

// The choice in progress, shared by the route's callback, the ally picker and the sliders. The
// widget pointers are not owned and stay null until showAllyAid has made the widgets, so redraw
// must not run before that.
struct AidState {
  QPointer<GameController> controller;
  UnitCounts stock;
  UnitCounts chosen;
  int ally = -1;
  QLabel* rules = nullptr;
  QLabel* value = nullptr;
  QLabel* over = nullptr;
  QWidget* send = nullptr;

  // Recomputes the whole view from ally and chosen instead of patching single labels, so both
  // kinds of change go through here. Once the controller is gone it leaves the labels as they are.
  void redraw() {
    if (!controller) return;
    const AllyAidView view = allyAidView(*controller, ally, chosen);
    rules->setText(view.rules);
    value->setText(view.valueLine);
    QPalette palette = value->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(view.valueColor));
    value->setPalette(palette);
    over->setVisible(view.over);
    send->setEnabled(view.sendEnabled);
  }
};

}  // namespace

// Either refusal is set and the dialog must not open, or partners and stock are both non-empty and
// ally is one of the partners. The missing ally is reported before the empty depot.
AllyAidSetup allyAidSetup(const GameController& controller, std::optional<std::int64_t> ally) {
  const GameState& state = controller.state();
  AllyAidSetup setup;
  setup.partners = controller.sim().command().aidPartners(state.player);
  if (setup.partners.empty()) {
    setup.refusal = QStringLiteral("ليس لدينا حلفاء بعد: وقّع حلف دفاع مشترك أو انضم إلى تكتل عسكري");
    return setup;
  }
  const CountryState& own = state.countries.at(static_cast<std::size_t>(state.player));
  for (const auto& [type, def] : unitDefs()) {
    // Space units are not offered, even if the depot holds some.
    if (def.domain == UnitDomain::space) continue;
    const std::int64_t held = own.depotCount(type);
    // Types with none in the depot are left out, so a listed type can be sent at least once.
    if (held > 0) setup.stock.insertOrAssign(type, held);
  }
  if (setup.stock.empty()) {
    setup.refusal = QStringLiteral("المستودع فارغ: اصنع أو اشترِ معدات أولاً");
    return setup;
  }
  // The ally asked for counts only if it is among the partners; otherwise the first partner is
  // taken. With partners 4, 9 and 12, asking for 9 gives 9, while 7 or nothing gives 4.
  const bool preset =
      ally && std::find(setup.partners.begin(), setup.partners.end(), *ally) != setup.partners.end();
  setup.ally = preset ? static_cast<int>(*ally) : setup.partners.front();
  return setup;
}

AllyAidView allyAidView(const GameController& controller, int ally, const UnitCounts& chosen) {
  const ArmyCommand& command = controller.sim().command();
  const int player = controller.state().player;
  AllyAidView view;
  view.value = ArmyCommand::aidValue(chosen);
  view.cap = command.aidCap(player);
  // Clamped so that the sentence cannot show a negative number: 1 sent leaves 1, and 2 or more
  // leave 0.
  view.left = std::max(0, kAidShipments - command.aidSent(player, ally));
  // A shipment worth exactly the cap is still allowed: with a cap of 500, 500 passes and 501 is
  // over.
  view.over = view.value > view.cap;
  view.rules = QStringLiteral("تصل خلال ") + QString::number(kAidDays) + QStringLiteral(" أيام. لكل حليف ") +
               QString::number(kAidShipments) + QStringLiteral(" شحنات كل ") +
               QString::number(kAidWindowDays) + QStringLiteral(" يوماً (بقي ") + QString::number(view.left) +
               QStringLiteral(")، وقيمة الشحنة حتى ") + Fmt::money(view.cap) +
               QStringLiteral(" حتى تبقى المنافسة عادلة.");
  view.valueLine = QStringLiteral("القيمة: ") + Fmt::money(view.value);
  view.valueColor = view.over ? Kit::red : Kit::amber;
  // All three must hold: something of value chosen, within the cap, and a shipment left for this
  // ally. Changing the ally alone can therefore switch the button.
  view.sendEnabled = view.value > 0 && !view.over && view.left > 0;
  return view;
}

// Drops the types left at 0, which the dialog keeps in chosen from the start. Counts of 0, 5 and 0
// become a single entry of 5.
UnitCounts allyAidShipment(const UnitCounts& chosen) {
  UnitCounts out;
  for (const auto& [type, n] : chosen)
    if (n > 0) out.insertOrAssign(type, n);
  return out;
}

namespace {

/// The ally picker; a change of ally redraws the rules and the value.
QHBoxLayout* _aidAllyRow(const GameState& world, const AllyAidSetup& setup,
                         const std::shared_ptr<AidState>& state, QWidget* box) {
  auto* allyRow = new QHBoxLayout;
  allyRow->setSpacing(8);
  allyRow->addWidget(plainLabel(QStringLiteral("الحليف"), 13, 700, QColor::fromRgba(Kit::grey), box));
  auto* partners = new QComboBox(box);
  partners->setObjectName(QStringLiteral("aid-ally"));
  // The country index travels as item data, so the handler need not map a row back to a partner.
  for (int p : setup.partners) partners->addItem(qtext(world.nameOf(p)), p);
  // Set before the signal is connected; otherwise this could call redraw while the labels are
  // still null. The search finds setup.ally because allyAidSetup took it from this same list.
  partners->setCurrentIndex(static_cast<int>(
      std::find(setup.partners.begin(), setup.partners.end(), setup.ally) - setup.partners.begin()));
  QObject::connect(partners, &QComboBox::currentIndexChanged, box, [state, partners](int index) {
    // Qt reports -1 when no item is current, and that row has no ally to read.
    if (index < 0) return;
    state->ally = partners->itemData(index).toInt();
    state->redraw();
  });
  allyRow->addWidget(partners, 1);
  return allyRow;
}

/// A unit type we may send: its icon and name, and the count from none to all we hold.
QWidget* _aidUnitBlock(UnitType type, qint64 held, const std::weak_ptr<AidState>& weak, QWidget* rows) {
  const QString key = qtext(toName(type));
  const QString name = qtext(unitDef(type).name);
  auto* block = new QWidget(rows);
  block->setObjectName(QStringLiteral("aid-unit-") + key);
  auto* lines = new QVBoxLayout(block);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(2);
  auto* line = new QHBoxLayout;
  line->setSpacing(8);
  line->addWidget(new IconView(unitIcon(type), 20, QColor::fromRgba(Kit::sky), block));
  line->addWidget(plainLabel(name, 13.5, 700, Qt::white, block), 1);
  const UnitType unit = type;
  // Limits a type to what the depot holds; the limit on total value is judged in redraw. The count
  // widget itself goes into no layout: its tap ends the name line and its slider gets a line
  // below.
  auto* count = new CountSlider({.value = 0,
                                 .maximum = held,
                                 .dialogTitle = QStringLiteral("كم ") + name + QStringLiteral("؟"),
                                 .onChanged =
                                     [weak, unit](qint64 v) {
                                       // The weak pointer keeps the slider from holding the state
                                       // alive; a change after the state is gone does nothing.
                                       if (auto s = weak.lock()) {
                                         s->chosen.insertOrAssign(unit, v);
                                         s->redraw();
                                       }
                                     },
                                 .sliderAtOne = true,
                                 .detached = true},
                                block);
  count->setObjectName(QStringLiteral("aid-count-") + key);
  count->tap()->setObjectName(QStringLiteral("aid-tap-") + key);
  line->addWidget(count->tap());
  lines->addLayout(line);
  // There may be no slider, and then the tap is the one way to set the count.
  if (QSlider* slider = count->slider()) {
    slider->setObjectName(QStringLiteral("aid-slider-") + key);
    lines->addWidget(slider);
  }
  return block;
}

}  // namespace

// Runs done on a refusal, when the route closes, and when the dialog could not be shown, so a
// waiting caller is released in each case.
void showAllyAid(QWidget* context, GameController& controller, std::optional<std::int64_t> ally,
                 std::function<void()> done) {
  const AllyAidSetup setup = allyAidSetup(controller, ally);
  if (setup.refusal) {
    showToast(context, *setup.refusal, true);
    if (done) done();
    return;
  }
  auto state = std::make_shared<AidState>();
  state->controller = &controller;
  state->stock = setup.stock;
  state->ally = setup.ally;
  // Gives each offered type an entry at 0, matching where its slider starts.
  for (const auto& [type, n] : setup.stock) state->chosen.insertOrAssign(type, 0);

  // The caller's widget can be destroyed while the dialog is open, so the callback holds it weakly
  // and tests it before use.
  const QPointer<QWidget> caller(context);
  auto* route = new DialogRoute(true, [state, caller, done](const QVariant& value) {
    // Closing without a value leaves an invalid QVariant, which counts as cancelling.
    const bool confirmed = value.isValid() && value.toBool();
    // The command needs a confirmed close, a caller still on screen and a living controller. If
    // one is missing nothing is sent, but done still runs below.
    if (confirmed && stillShown(caller) && state->controller) {
      // Read at closing time, so it holds the last counts set by the sliders.
      const UnitCounts units = allyAidShipment(state->chosen);
      runAct(caller, *state->controller, GameCommand::militaryAid(state->ally, units));
    }
    if (done) done();
  });
  route->setObjectName(QStringLiteral("aid-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(420);
  QBoxLayout* content = route->content();
  QLabel* heading = plainLabel(QStringLiteral("تعزيزات لحليف"), 17, 900, Qt::white, box);
  heading->setObjectName(QStringLiteral("aid-title"));
  content->addWidget(heading);
  content->addSpacing(10);

  content->addLayout(_aidAllyRow(controller.state(), setup, state, box));
  content->addSpacing(8);

  // Created empty, like the value label below; redraw writes the text.
  state->rules = wrappedLabel(QString(), 12.5, 500, Kit::grey, QStringLiteral("aid-rules"), box);
  content->addWidget(state->rules);
  content->addSpacing(8);

  auto* scroll = new QScrollArea(box);
  makeClearScroll(scroll);
  auto* rows = new QWidget;
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  std::weak_ptr<AidState> weak = state;
  for (const auto& [type, held] : setup.stock) column->addWidget(_aidUnitBlock(type, held, weak, rows));
  scroll->setWidget(rows);
  // Measured after the blocks are added, or the hint would be that of an empty widget. Rows 150
  // high ask for 150, while rows 900 high ask for 360 and scroll.
  scroll->setMinimumHeight(std::min(rows->sizeHint().height(), 360));
  content->addWidget(scroll, 1);
  content->addSpacing(10);

  state->value = plainLabel(QString(), 15, 800, QColor::fromRgba(Kit::amber), box);
  state->value->setObjectName(QStringLiteral("aid-value"));
  content->addWidget(state->value);
  state->over = plainLabel(QStringLiteral("أكبر من الحد المسموح للشحنة الواحدة"), 12.5, 700,
                           QColor::fromRgba(Kit::red), box);
  state->over->setObjectName(QStringLiteral("aid-over"));
  content->addWidget(state->over);
  content->addSpacing(12);

  auto* send = addDialogActions(
      route, {.cancelName = QStringLiteral("aid-cancel"),
              .confirm = {.label = QStringLiteral("أرسل الشحنة"), .action = [route] { route->close(true); }},
              .confirmName = QStringLiteral("aid-send")});
  state->send = send;
  // The first redraw has to wait until rules, value, over and send are all set, since it writes to
  // each of them.
  state->redraw();

  // A route that was not shown gives the player nothing to close, so done is called from here.
  if (!showDialogRoute(context, route) && done) done();
}

// The entry's ally is passed on as a wish: allyAidSetup falls back to the first partner if it is
// not one of ours.
void registerAllyAid(Navigator& navigator) {
  addGameEntry<ShowAllyAid>(
      navigator, [](QWidget* window, GameController& controller, const ShowAllyAid& entry, auto done) {
        showAllyAid(window, controller, entry.ally, done);
      });
}

}  // namespace dravik
