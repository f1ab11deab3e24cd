/*
 * Builds the card of one fleet and the straits sheet opened from it. forcesFleetView turns the
 * fleet and the wars into texts and mission chips, and the constructor makes widgets of them. Most
 * chips send a fleetMission command through _sendFleet, which reports over a longer-lived widget;
 * the patrol chip calls the controller directly. openStraits reads straitRows once and gives each
 * row a box whose buttons close the sheet before they act. Handlers hold guarded pointers and the
 * fleet's id, because card, sheet or controller may be gone by the time of a tap.
 */
#include "features/navy_air/fleet_card.h"

#include <QBoxLayout>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/formation_card_top.h"
#include "features/navy_air/strait_rules_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/counted_units.h"
#include "ui/forces_card.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/wars.h"

namespace dravik {
namespace {

constexpr const char* kStraitsExplanation =
    "«السيطرة» ترسل أسطولك ليمسك المضيق ما دام الأقوى فيه (والسيطرة على ساحله تضاعف قوته). يبدأ المضيق مغلقاً "
    "للجميع، ثم "
    "تقرر أنت لكل دولة: مرور مجاني، أو رسوم تحددها على تجارتها تُدفع لخزينتك كل يوم، أو منع. الإغلاق والرسوم "
    "ترفع أسعار "
    "الطاقة عالمياً فيربح منتجوها ويخسر مستوردوها، وتغضب العالم وتمنح الدول مبرراً للحرب عليك. «فتح وحماية» "
    "يرسل أسطولك "
    "إلى المضيق: إن كنت في حرب مع من يمسكه تشتبك الأساطيل كل يومين، والأقوى يبقى أو يأخذ المضيق. لا تُغلق "
    "المضائق قبل أن "
    "تنتهي حماية البداية عن كل الدول، حتى لو أزلت حمايتك أنت.";

QString _fleetProvince(const GameState& state, int province) {
  // An index outside the atlas falls back to the name the state gives for country -1, so the title
  // still has a text to show.
  if (province < 0 || static_cast<std::size_t>(province) >= state.atlasRef().provinces.size())
    return qtext(state.nameOf(-1));
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

/// Sends a fleet mission through runAct, toasting over `context` (a sheet that outlives the card).
void _sendFleet(const QPointer<QWidget>& context, const QPointer<GameController>& controller,
                const GameCommand& command, const QString& success) {
  // The pointer is null once the controller is deleted, while disposed() covers one that still
  // exists but has been shut down. Either way the command is dropped without a toast.
  if (!controller || controller->disposed()) return;
  runAct(context, *controller, command, {.success = success});
}

}  // namespace

QString fleetMissionLabel(FleetMission mission) {
  switch (mission) {
    case FleetMission::patrol:
      return QStringLiteral("دورية وحماية السواحل");
    case FleetMission::blockade:
      return QStringLiteral("حصار بحري");
    case FleetMission::escort:
      return QStringLiteral("فتح المضيق وحماية الملاحة");
    case FleetMission::closeStrait:
      return QStringLiteral("السيطرة على مضيق");
    case FleetMission::port:
      return QStringLiteral("في الميناء");
    // Leaves the switch to share the final return, which also keeps the function returning a label
    // for a value outside the enum.
    case FleetMission::breakBlockade:
      break;
  }
  return QStringLiteral("كسر الحصار");
}

// Lists the countries on the other side of the player's wars, each once and in the order first
// met. If one war is against 5 and another against 5 and 7, the result is 5, 7.
std::vector<int> fleetEnemies(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  std::vector<int> out;
  for (const War* war : state.warsOf(player)) {
    const bool attacking =
        std::find(war->attackers.begin(), war->attackers.end(), player) != war->attackers.end();
    // A player not among the attackers is taken to be a defender, so the attackers are then the
    // enemies. Reading the wrong side would offer blockades of our own allies.
    for (std::int64_t c : attacking ? war->defenders : war->attackers) {
      const int country = static_cast<int>(c);
      if (std::find(out.begin(), out.end(), country) == out.end()) out.push_back(country);
    }
  }
  return out;
}

// Whole numbers lose their decimals and others keep one: 5 gives "5" and 2.5 gives "2.5".
QString straitFeeText(double percent) {
  if (percent == std::floor(percent)) return QString::number(static_cast<long long>(percent));
  return QString::number(percent, 'f', 1);
}

// Returns a snapshot made of values, with no pointer back into the world, so the card can keep it
// after the fleet itself has changed or gone.
ForcesFleetView forcesFleetView(const GameController& controller, const Fleet& fleet) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  ForcesFleetView view;
  view.fleet = fleet.id;
  const QString id = QString::number(fleet.id);
  view.title = QStringLiteral("أسطول ") + _fleetProvince(state, fleet.base);
  view.power = QStringLiteral("قوة ") + QString::number(std::lround(sim.naval().fleetPower(fleet)));
  view.ships = unitEntriesLine(fleet.units);

  QString mission = QStringLiteral("المهمة: ") + fleetMissionLabel(fleet.mission);
  if (fleet.targetCountry) mission += QStringLiteral(" ضد ") + qtext(state.nameOf(*fleet.targetCountry));
  if (fleet.targetStrait) {
    mission += QStringLiteral(" — ");
    if (const StraitDef* strait = straitById(state, *fleet.targetStrait)) mission += qtext(strait->nameAr);
  }
  view.mission = std::move(mission);

  // Used twice below: each enemy may get a blockade chip, and the same list then keeps enemies out
  // of the chips for breaking a blockade.
  const std::vector<int> enemies = fleetEnemies(controller);
  const auto& atlasCountries = state.atlasRef().countries;
  for (int enemy : enemies) {
    // A landlocked country has no coast to blockade and gets no chip. The bounds come first
    // because the country number is used as an index into the atlas.
    if (enemy >= 0 && static_cast<std::size_t>(enemy) < atlasCountries.size() &&
        atlasCountries[static_cast<std::size_t>(enemy)].landlocked)
      continue;
    const QString name = qtext(state.nameOf(enemy));
    view.chips.push_back({.key = QStringLiteral("formation-fleet-") + id + QStringLiteral("-blockade-") +
                                 QString::number(enemy),
                          .label = QStringLiteral("حصار ") + name,
                          .mission = FleetMission::blockade,
                          .country = enemy,
                          .success = QStringLiteral("بدأ الحصار البحري على ") + name});
  }
  const NavalSystem& naval = sim.naval();
  // The position in state.countries is the country number, hence the index loop. What remains
  // after the tests is a living country that is neither us nor an enemy and is under some
  // blockade.
  for (std::size_t i = 0; i < state.countries.size(); ++i) {
    const int c = static_cast<int>(i);
    if (c == player || !state.countries[i].alive) continue;
    if (std::find(enemies.begin(), enemies.end(), c) != enemies.end()) continue;
    // A level of zero or below means there is nothing to break, so the chip appears only while a
    // blockade is in effect.
    if (!(naval.blockadeLevel(c) > 0)) continue;
    const QString name = qtext(state.nameOf(c));
    view.chips.push_back(
        {.key = QStringLiteral("formation-fleet-") + id + QStringLiteral("-break-") + QString::number(c),
         .label = QStringLiteral("كسر حصار ") + name,
         .mission = FleetMission::breakBlockade,
         .country = c,
         .success = QStringLiteral("انطلق الأسطول لكسر الحصار عن ") + name +
                    QStringLiteral(". يشتبك مع المحاصرين إن كنا في حرب معهم"),
         .sailing = true});
  }
  return view;
}

// Gives one row per strait of the atlas, in atlas order, whether it is held or open. The rows are
// a copy of the moment and do not follow later changes.
std::vector<StraitRowView> straitRows(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  const NavalSystem& naval = controller.sim().naval();
  std::vector<StraitRowView> rows;
  for (const StraitDef& strait : state.atlasRef().straits) {
    StraitRowView row;
    row.strait = strait.id;
    row.name = qtext(strait.nameAr);
    QString holder;
    const std::int64_t* held = state.straits.get(strait.id);
    // A strait without an entry and one with a negative holder both count as open. The null test
    // must come first, since the second reads through the pointer.
    if (!held || *held < 0) {
      holder = QStringLiteral("مفتوح");
    } else {
      // The sign carries the meaning: below 0 passage is barred, above 0 it is a fee in percent,
      // and 0 is free. A missing rule is read as 0, so -1 shows as barred and 2.5 as a 2.5% fee.
      const double r = naval.straitRule(strait.id, player).value_or(0);
      QString rule;
      if (r < 0)
        rule = QStringLiteral("منع المرور");
      else if (r > 0)
        rule = QStringLiteral("مرور برسوم ") + straitFeeText(r) + QStringLiteral("% من التجارة العابرة");
      else
        rule = QStringLiteral("مرور مجاني");
      holder = QStringLiteral("تسيطر عليه ") + qtext(state.nameOf(static_cast<int>(*held))) +
               QStringLiteral(" · لنا: ") + rule;
      // Only the holder may set passage rules, so this flag decides whether the strait's box gets
      // its third button.
      row.rules = *held == player;
    }
    // The share is stored as a fraction: 0.12 is shown as 12%, rounded to a whole percent.
    row.line = holder + QStringLiteral(" · ") + QString::number(std::lround(strait.tradeShare * 100)) +
               QStringLiteral("% من التجارة العالمية");
    rows.push_back(std::move(row));
  }
  return rows;
}

// ---- The card -----------------------------------------------------------------------------------

FleetCard::FleetCard(GameController& controller, const Fleet& fleet, QWidget* parent)
    : QWidget(parent), controller_(&controller), view_(forcesFleetView(controller, fleet)) {
  // Everything shown comes from view_, filled once in the initializer list. Nothing in this
  // constructor refreshes it, so a changed fleet needs a new card.
  const QString id = QString::number(view_.fleet);
  const QString key = QStringLiteral("formation-fleet-") + id;
  QVBoxLayout* column = formationCardTop(this, {.key = key,
                                                .icon = "anchor",
                                                .color = Kit::teal,
                                                .title = view_.title,
                                                .figure = view_.power,
                                                .figureSuffix = QStringLiteral("-power"),
                                                .detail = view_.ships,
                                                .detailSuffix = QStringLiteral("-ships")});
  column->addWidget(
      wrappedLabel(view_.mission, 12.5, 700, Kit::amber, key + QStringLiteral("-mission"), this));

  // The handlers can run long after this constructor, so they get guarded pointers that turn null
  // with their object instead of a bare this.
  QPointer<FleetCard> self(this);
  const QPointer<GameController> target(&controller);
  // Copied as a number: the fleet reference is not kept by any handler, and the id is all a
  // command needs to name the fleet.
  const std::int64_t fleetId = view_.fleet;
  auto* chips = new ChipWrap(6, this);
  chips->setObjectName(key + QStringLiteral("-chips"));
  auto* patrol =
      new ChoiceChip({.label = QStringLiteral("دورية"),
                      .onTap =
                          [target, fleetId] {
                            // The card shows the world's mission: a refusal shows as no change.
                            if (target && !target->disposed())
                              target->act(GameCommand::fleetMission(fleetId, FleetMission::patrol));
                          },
                      .color = argb(Kit::teal)},
                     chips);
  patrol->setObjectName(key + QStringLiteral("-patrol"));
  for (const FleetChipView& chip : view_.chips) {
    // The command is put together now and captured by value, so a tap sends the mission and
    // country the chip was labelled with, even if the wars have changed since.
    const GameCommand command = GameCommand::fleetMission(fleetId, chip.mission, chip.country);
    const QString success = chip.success;
    QWidget* holder = chips;
    auto* button = new ChoiceChip({.label = chip.label,
                                   .onTap =
                                       [self, target, command, success] {
                                         // The toast's widget is looked up at tap time from the
                                         // card, which is why a card already gone sends nothing.
                                         if (self) _sendFleet(answerContext(self), target, command, success);
                                       },
                                   .color = argb(chip.sailing ? Kit::sky : Kit::red)},
                                  holder);
    button->setObjectName(chip.key);
  }
  auto* straits = new ChoiceChip({.label = QStringLiteral("مضيق: حماية/سيطرة/رسوم"),
                                  .onTap =
                                      [self] {
                                        if (self) self->openStraits(self);
                                      },
                                  .color = argb(Kit::amber)},
                                 chips);
  straits->setObjectName(key + QStringLiteral("-straits"));
  column->addWidget(chips);
}

void FleetCard::paintEvent(QPaintEvent*) {
  paintForcesCard(this);
}

namespace {

/// A strait's box in the straits sheet: open and guard it, hold it, or set its passage rules. Each
/// closes the sheet first.
QWidget* _straitBox(const StraitRowView& row, const QPointer<SheetRoute>& route,
                    const QPointer<QWidget>& answer, const QPointer<GameController>& target,
                    std::int64_t fleetId, QWidget* body) {
  const QString key = QStringLiteral("strait-") + qtext(row.strait);
  auto* box = new QWidget(body);
  box->setObjectName(key);
  auto* inner = new QVBoxLayout(box);
  inner->setContentsMargins(12, 10, 12, 10);
  inner->setSpacing(6);
  inner->addWidget(new LineText(row.name, 14.5, 800, Qt::white, box));
  inner->addWidget(wrappedLabel(row.line, 12, 500, Kit::grey, key + QStringLiteral("-line"), box));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  // Local copies for the lambdas below, which capture by value and outlive both this call and the
  // row reference.
  const std::string strait = row.strait;
  const QString name = row.name;
  // Wraps a button's step so that the sheet closes before it runs. The route is guarded: if the
  // sheet is already gone the close is skipped and the step still runs. As the sheet is closed by
  // then, steps must report over the answer widget and not over anything inside the box.
  auto then = [route](std::function<void()> step) {
    return [route, step = std::move(step)] {
      if (route) route->close();
      step();
    };
  };
  auto* escort = new GhostButton(
      {.label = QStringLiteral("فتح وحماية"),
       .action = then([answer, target, fleetId, strait, name] {
         // The empty optional fills the country argument, because a strait mission is aimed by
         // strait id. The card's chips do the reverse and pass a country without a strait.
         _sendFleet(answer, target,
                    GameCommand::fleetMission(fleetId, FleetMission::escort, std::nullopt, strait),
                    QStringLiteral("انطلق الأسطول إلى ") + name + QStringLiteral(" ليفتحه ويحمي المرور فيه"));
       }),
       .icon = iconNamed("sailing"),
       .color = argb(Kit::teal),
       .compact = true},
      box);
  escort->setObjectName(key + QStringLiteral("-escort"));
  buttons->addWidget(escort);
  auto* hold = new GhostButton(
      {.label = QStringLiteral("سيطرة"),
       .action = then([answer, target, fleetId, strait, name] {
         _sendFleet(
             answer, target,
             GameCommand::fleetMission(fleetId, FleetMission::closeStrait, std::nullopt, strait),
             QStringLiteral("انطلق الأسطول إلى ") + name + QStringLiteral(": يسيطر عليه ما دام الأقوى فيه"));
       }),
       .icon = iconNamed("block"),
       .color = argb(Kit::red),
       .compact = true},
      box);
  hold->setObjectName(key + QStringLiteral("-hold"));
  buttons->addWidget(hold);
  // Built only for a strait the player held when the rows were read; opening the sheet again is
  // what updates it.
  if (row.rules) {
    auto* rules = new GhostButton({.label = QStringLiteral("قواعد المرور"),
                                   .action = then([answer, target, strait] {
                                     // Navigation needs both a living widget to start from and the
                                     // controller; if either is gone the tap just closes the
                                     // sheet.
                                     if (answer && target)
                                       navigate(answer, target.data(), ShowStraitRules{.strait = strait});
                                   }),
                                   .icon = iconNamed("tune"),
                                   .color = argb(Kit::amber),
                                   .compact = true},
                                  box);
    rules->setObjectName(key + QStringLiteral("-rules"));
    buttons->addWidget(rules);
  }
  buttons->addStretch(1);
  inner->addLayout(buttons);
  return box;
}

}  // namespace

void FleetCard::openStraits(QWidget* context) {
  if (!controller_) return;
  // Read once, before the sheet is shown. Shared ownership keeps the rows alive for the builder
  // lambda, which may still hold them after this function has returned.
  auto rows = std::make_shared<std::vector<StraitRowView>>(straitRows(*controller_));
  const QPointer<GameController> target(controller_);
  // The toasts go where the card's sheet is: a game day may rebuild the card meanwhile.
  const QPointer<QWidget> answer(answerContext(context));
  // Taken out of view_ so that the builder does not capture the card, which may be destroyed while
  // the sheet is open.
  const std::int64_t fleetId = view_.fleet;
  showGameSheet(
      context,
      [rows, target, answer, fleetId](SheetRoute& sheet) -> QWidget* {
        // scrollingColumn sets this pointer through its reference parameter, so the layout and its
        // parent widget can be used only after that call.
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(QStringLiteral("straits-sheet"));
        column->setSpacing(8);
        QWidget* body = column->parentWidget();
        column->addWidget(wrappedLabel(QString::fromUtf8(kStraitsExplanation), 12, 500, Kit::grey,
                                       QStringLiteral("straits-explanation"), body));
        // The sheet arrives as a plain reference, and the buttons need a pointer that turns null
        // when the sheet is destroyed.
        QPointer<SheetRoute> route(&sheet);
        for (const StraitRowView& row : *rows)
          column->addWidget(_straitBox(row, route, answer, target, fleetId, body));
        // Takes up the spare height, so a short list of boxes stays at the top instead of being
        // spread out.
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("المضائق الاستراتيجية"),
                              .icon = iconNamed("sailing"),
                              .iconColor = argb(Kit::amber),
                              .child = scroll});
      },
      0.7);
}

}  // namespace dravik
