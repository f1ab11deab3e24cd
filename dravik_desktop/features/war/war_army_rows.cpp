/*
 * Builds the war room's rows for armies and borders and the dialog that picks a province to
 * attack. For each of them a function first reads the game into a plain view, and the widget code
 * then lays that view out. The rows take their view in the constructor, so it shows the moment of
 * construction. A pressed chip either sends the command stored in it or opens another screen by
 * its key; a chosen target leads to the deploy sheet with the destination filled in.
 */
#include "features/war/war_army_rows.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_route.h"
#include "ui/forces_card.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/military_system.h"
#include "engine/war/supply_system.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

// The sign is tested first, because a negative index cast to an unsigned size would become a huge
// number.
bool _rowsValid(const GameState& state, int p) {
  return p >= 0 && static_cast<std::size_t>(p) < state.provinces.size();
}

// An invalid index falls back to the name the state gives for -1, so callers need no check of
// their own before they print a place.
QString _rowsProvince(const GameState& state, int p) {
  return _rowsValid(state, p) ? qtext(state.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr)
                              : qtext(state.nameOf(-1));
}

// The marker for uncounted provisions is ruled out before the comparison, so an army whose
// provisions are not counted is never reported as starving, whatever number the marker is. A
// counted store of exactly 0 does starve.
bool _rowsStarving(const Army& army) {
  return army.provisions != Army::kProvisionsUncounted && army.provisions <= 0;
}

}  // namespace

// ---- View models --------------------------------------------------------------------------------

ArmyRowView armyRowView(const GameController& controller, const Army& army, std::optional<int> capital) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  ArmyRowView view;
  view.army = army.id;
  view.name = qtext(army.name);
  // A sea target of 0 is a real province, hence the comparison with 0 and not a test for nonzero.
  // At sea the row names the destination alone; on land it names the present province and, if the
  // army is marching, the last stop of its path. A path of 4, 7, 9 from province 2 shows the names
  // of 2 and 9.
  const bool atSea = army.seaTarget >= 0;
  if (atSea) {
    view.location = QStringLiteral("في الطريق إلى ") + _rowsProvince(state, army.seaTarget);
  } else {
    view.location = _rowsProvince(state, army.province);
    if (!army.path.empty()) view.location += QStringLiteral(" ← ") + _rowsProvince(state, army.path.back());
  }
  view.subline = view.location + QStringLiteral(" · ") + countedSoldiers(army.soldiers()) +
                 QStringLiteral(" · قوة ") + Fmt::count(sim.military().armyPower(army));
  switch (army.stance) {
    case ArmyStance::balanced:
      view.stanceLabel = QStringLiteral("متوازن");
      view.stanceColor = Kit::grey;
      view.stanceIcon = iconNamed("balance");
      break;
    case ArmyStance::attack:
      view.stanceLabel = QStringLiteral("هجومي");
      view.stanceColor = Kit::red;
      view.stanceIcon = iconNamed("bolt");
      break;
    case ArmyStance::defend:
      view.stanceLabel = QStringLiteral("دفاعي");
      view.stanceColor = Kit::sky;
      view.stanceIcon = iconNamed("shield");
      break;
  }
  view.inOperation = army.operation.has_value();
  // An army in an operation gets its texts and stance but no chips. ArmyRow relies on the same
  // flag to show a busy note in their place.
  if (view.inOperation) return view;

  const std::int64_t id = army.id;
  // Adds one chip in display order. A chip left without a command is handled by its key in run_,
  // so a new one of that sort needs a branch there as well; otherwise pressing it does nothing.
  auto chip = [&view](const char* key, const char* label, const char* icon, unsigned int color, bool enabled,
                      std::optional<GameCommand> command = std::nullopt, bool quiet = false) {
    view.chips.push_back({.key = QString::fromUtf8(key),
                          .label = QString::fromUtf8(label),
                          .icon = iconNamed(icon),
                          .color = color,
                          .enabled = enabled,
                          .command = std::move(command),
                          .quiet = quiet});
  };
  chip("army-map", "على الخريطة", "map", Kit::sky, true);
  chip("army-move", "تحريك", "open_with", Kit::sky, !atSea);
  // Appears only while the player is at war with someone, since the picker lists provinces of
  // enemies alone. At sea it is shown but disabled, like the move chip.
  if (state.atWarAny(state.player)) chip("army-target", "هاجم هدفاً", "gps_fixed", Kit::red, !atSea);
  // Left out when no capital is known or the army already stands in it. Its command is ready-made,
  // so no screen opens between press and order.
  if (capital && army.province != *capital)
    chip("army-home", "العاصمة", "home", Kit::amber, !atSea, GameCommand::armyOrder(id, ArmyOrder::home));
  // Both stances stay in the row, the one taken unpressable: a change of stance moves no chip after them.
  const auto stance = [&](const char* key, const char* label, const char* icon, unsigned int color,
                          ArmyStance taken, ArmyOrder order) {
    // The current stance gets neither an enabled state nor a command, so pressing it cannot send
    // an order that changes nothing.
    const bool other = army.stance != taken;
    chip(key, label, icon, color, other,
         other ? std::optional<GameCommand>(GameCommand::armyOrder(id, order)) : std::nullopt);
  };
  stance("army-defend", "دفاعي", "shield", Kit::sky, ArmyStance::defend, ArmyOrder::defend);
  stance("army-attack", "هجومي", "bolt", Kit::red, ArmyStance::attack, ArmyOrder::attack);
  if (!army.path.empty())
    chip("army-hold", "توقف", "stop", Kit::grey, true, GameCommand::armyOrder(id, ArmyOrder::hold));
  // Supply chips exist only for an army that the supply system counts as abroad. Hunger changes
  // the first chip's label and colour, but the command stays the same.
  if (sim.supply().abroad(army)) {
    const bool starving = _rowsStarving(army);
    chip("army-resupply", starving ? "إمداد (جائع!)" : "إمداد", "local_shipping",
         starving ? Kit::red : Kit::green, true, GameCommand::resupply(id));
    // A toggle: the label shows the present setting and the command carries its opposite, so a
    // chip with the tick sends false. It is fixed when the view is built, so a row that outlives
    // the change would send the same value again.
    chip("army-auto", army.autoSupply ? "إمداد تلقائي ✓" : "إمداد تلقائي", "autorenew",
         army.autoSupply ? Kit::green : Kit::grey, true, GameCommand::autoSupply(id, !army.autoSupply), true);
  }
  if (state.settings.online)
    chip("army-guard", army.allyGuard ? "مساندة الحلفاء ✓" : "مساندة الحلفاء", "groups",
         army.allyGuard ? Kit::sky : Kit::grey, true, GameCommand::allyGuard(id, !army.allyGuard));
  chip("army-details", "التفاصيل", "info", Kit::grey, true);
  return view;
}

// The limits are tested from the top and include their own value: 10 is a war front, 9.9 and 4 are
// danger, 3.9 is quiet.
BorderLevel borderLevel(double threat) {
  if (threat >= 10) return {QStringLiteral("جبهة حرب"), Kit::red};
  if (threat >= 4) return {QStringLiteral("خطر"), Kit::amber};
  return {QStringLiteral("هادئة"), Kit::green};
}

BorderRowView borderRowView(const GameController& controller, int province, double threat) {
  const GameState& state = controller.state();
  BorderRowView view;
  view.province = province;
  view.name = _rowsProvince(state, province);
  view.level = borderLevel(threat);
  QStringList names;
  if (_rowsValid(state, province)) {
    // Holds the countries already named, so one that controls three of the neighbouring provinces
    // appears once, at its first place in the neighbour list.
    std::set<int> seen;
    for (int n : state.atlasRef().provinces[static_cast<std::size_t>(province)].neighbors) {
      if (!_rowsValid(state, n)) continue;
      const int holder = state.provinces[static_cast<std::size_t>(n)].controller();
      // The order of the tests matters: insert runs last and only for a foreign holder, so land
      // without a holder and our own land never enter the set.
      if (holder < 0 || holder == state.player || !seen.insert(holder).second) continue;
      names << qtext(state.nameOf(holder));
    }
    // An army of ours standing in the province covers it. Failing that, one whose path ends there
    // counts too, while one merely passing through does not.
    for (const Army& a : controller.sim().index.armiesAt(province))
      if (a.owner == state.player) view.covered = true;
    if (!view.covered)
      for (const Army& a : state.armies)
        if (a.owner == state.player && !a.path.empty() && a.path.back() == province) {
          view.covered = true;
          break;
        }
  }
  view.line = QStringLiteral("مع ") + names.join(QStringLiteral("، ")) + QStringLiteral(" · ") +
              (view.covered ? QStringLiteral("محمية بجيش") : QStringLiteral("بلا جيش"));
  return view;
}

TargetPickerView targetPickerView(const GameController& controller, const Army& army) {
  const GameState& state = controller.state();
  const WorldAtlas& atlas = state.atlasRef();
  // Without an online session the enemy's garrisons may be shown. With one, the text calls them
  // secret and the colour must not give them away either.
  const bool offline = controller.online().session() == nullptr;
  const std::int64_t soldiers = army.soldiers();
  TargetPickerView view;
  view.title = QStringLiteral("هدف ") + qtext(army.name);

  std::map<int, std::int64_t> garrison;
  // Adds up the soldiers of all armies at war with us in each province, so two armies of 3000 and
  // 2000 make a garrison of 5000. Armies at sea are left out because they do not defend the
  // province they are recorded in.
  for (const Army& a : state.armies)
    if (a.seaTarget < 0 && state.atWar(state.player, a.owner)) garrison[a.province] += a.soldiers();

  struct Target {
    int province;
    double km;
  };
  std::vector<Target> targets;
  // If the army's own province is invalid, each distance is 0 and the stable sort leaves the
  // targets in province order.
  const bool fromValid = _rowsValid(state, army.province);
  for (std::size_t p = 0; p < state.provinces.size(); ++p) {
    const ProvinceState& province = state.provinces[p];
    const int holder = province.controller();
    // Keeps only provinces that somebody holds, that carry no nuclear scar and whose holder is at
    // war with the player. The holder is the one in control, so land an enemy occupies is a target
    // too.
    if (holder < 0 || province.nuclearScar || !state.atWar(state.player, holder)) continue;
    const int at = static_cast<int>(p);
    targets.push_back({at, fromValid ? atlas.distanceKm(army.province, at) : 0.0});
  }
  // Equal distances keep province order.
  std::stable_sort(targets.begin(), targets.end(),
                   [](const Target& a, const Target& b) { return a.km < b.km; });
  // With no targets the view has a title but neither intro nor rows; pickTarget recognises this by
  // the empty rows.
  if (targets.empty()) return view;

  view.intro =
      QStringLiteral("جيشك ") + countedSoldiers(soldiers) + QStringLiteral(". اختر إقليماً ثم طريق الوصول.");
  // The list is already sorted by distance, so the cap keeps the nearest targets and drops the far
  // ones.
  for (std::size_t i = 0; i < targets.size() && i < kTargetRows; ++i) {
    const int p = targets[i].province;
    const int holder = state.provinces[static_cast<std::size_t>(p)].controller();
    // Looked up with find, because a province without an enemy army has no entry; it counts as 0
    // men.
    const auto found = garrison.find(p);
    const std::int64_t men = found == garrison.end() ? 0 : found->second;
    TargetRow row;
    row.province = p;
    row.garrison = men;
    // Red warns that the garrison outnumbers this army: 12000 against 10000 is red, while equal
    // numbers stay amber. Online the mark is amber throughout, so it reveals nothing about the
    // secret garrison.
    row.color = offline && men > soldiers ? Kit::red : Kit::amber;
    row.title = _rowsProvince(state, p) + QStringLiteral(" · ") + qtext(state.nameOf(holder));
    double km = 0;
    if (fromValid) {
      const ProvinceDef& a = atlas.provinces[static_cast<std::size_t>(army.province)];
      const ProvinceDef& b = atlas.provinces[static_cast<std::size_t>(p)];
      km = haversineKm(a.lon, a.lat, b.lon, b.lat);
    }
    QString garrisonText;
    if (!offline)
      garrisonText = QStringLiteral("حاميتها سرية");
    else if (men > 0)
      garrisonText = QStringLiteral("حامية ") + countedSoldiers(men);
    else
      garrisonText = QStringLiteral("بلا حامية");
    row.subtitle = QString::number(std::llround(km)) + QStringLiteral(" كم · ") + garrisonText;
    view.rows.push_back(std::move(row));
  }
  return view;
}

// ---- Army row -----------------------------------------------------------------------------------

ArmyRow::ArmyRow(GameController& controller, const Army& army, std::optional<int> capital, QWidget* parent)
    : QWidget(parent), controller_(controller), view_(armyRowView(controller, army, capital)) {
  // The army's id ends the object name of the row and of its named parts, which keeps the names
  // apart when many rows are on screen.
  const QString id = QString::number(view_.army);
  setObjectName(QStringLiteral("army-row-") + id);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(10, 8, 10, 10);
  column->setSpacing(8);

  const std::int64_t armyId = view_.army;
  // The press handler keeps guarded pointers and the id, not the army itself. The pointers turn
  // null when the controller or the row is destroyed, and the handler then does nothing.
  QPointer<GameController> target(&controller);
  QPointer<QWidget> self(this);
  auto* head = new EraCardButton(
      [self, target, armyId] {
        if (self && target) navigate(self, target.data(), ShowArmySheet{.army = armyId});
      },
      this);
  head->setObjectName(QStringLiteral("army-head-") + id);
  head->setText(view_.name);
  head->setCursor(Qt::PointingHandCursor);
  auto* line = new QHBoxLayout(head);
  line->setContentsMargins(4, 4, 4, 4);
  line->setSpacing(10);
  line->addWidget(new IconView(iconNamed("shield"), 24, argb(Kit::sky), head));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(view_.name, kitFont(15, 800), Qt::white, head));
  auto* sub = new LineText(view_.subline, kitFont(12, 500), argb(Kit::grey), head);
  sub->setObjectName(QStringLiteral("army-line-") + id);
  texts->addWidget(sub);
  line->addLayout(texts, 1);
  line->addWidget(new IconView(view_.stanceIcon, 18, argb(view_.stanceColor), head));
  auto* stance = new LineText(view_.stanceLabel, kitFont(12, 800), argb(view_.stanceColor), head);
  stance->setObjectName(QStringLiteral("army-stance-") + id);
  line->addWidget(stance);
  column->addWidget(head);

  if (view_.inOperation) {
    QLabel* note =
        plainLabel(QStringLiteral("مشغول في عملية عسكرية جارية"), 12.5, 700, argb(Kit::amber), this);
    note->setObjectName(QStringLiteral("army-busy-") + id);
    column->addWidget(note);
    // The row ends here for a busy army: its view has no chips, and an empty wrap would only take
    // up space.
    return;
  }
  auto* chips = new ChipWrap(6, this);
  for (const ArmyChip& chip : view_.chips) {
    std::function<void()> action;
    // A disabled chip keeps an empty action. An enabled one captures its own copy of the chip,
    // since the loop variable refers into the view; the row itself may be captured plainly because
    // the button is its descendant.
    if (chip.enabled) action = [this, chip] { run_(chip); };
    auto* button = new GhostButton({.label = chip.label,
                                    .action = std::move(action),
                                    .icon = chip.icon,
                                    .color = argb(chip.color),
                                    .compact = true},
                                   chips);
    button->setObjectName(chip.key + QStringLiteral("-") + id);
  }
  column->addWidget(chips);
}

void ArmyRow::paintEvent(QPaintEvent*) {
  paintForcesCard(this);
}

void ArmyRow::run_(const ArmyChip& chip) {
  const std::int64_t army = view_.army;
  // A stored command takes precedence over the key, so the keys below matter only for chips that
  // open a screen. They must match the keys given in armyRowView, without the id that the object
  // names add.
  if (chip.command) {
    runAct(answerContext(this), controller_, *chip.command, {.quiet = chip.quiet});
    return;
  }
  if (chip.key == QStringLiteral("army-map")) {
    navigate(this, &controller_, ShowArmyOnMap{.army = army});
  } else if (chip.key == QStringLiteral("army-move")) {
    navigate(this, &controller_, ShowDeploySheet{.army = army});
  } else if (chip.key == QStringLiteral("army-target")) {
    pickTarget(this, controller_, army);
  } else if (chip.key == QStringLiteral("army-details")) {
    navigate(this, &controller_, ShowArmySheet{.army = army});
  }
}

// ---- Border row ---------------------------------------------------------------------------------

BorderRow::BorderRow(GameController& controller, int province, double threat, QWidget* parent)
    : EraCard(parent), controller_(controller), view_(borderRowView(controller, province, threat)) {
  // Must be set before the labels are built, because their names are read back from it: province
  // 12 gives border-row-12-line and border-row-12-level.
  setObjectName(QStringLiteral("border-row-") + QString::number(province));
  setCursor(Qt::PointingHandCursor);
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(12, 8, 12, 8);
  line->setSpacing(10);
  line->addWidget(new IconView(iconNamed(view_.covered ? "verified_user" : "gpp_maybe"), 22,
                               argb(view_.covered ? Kit::green : Kit::grey), this));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(view_.name, kitFont(14, 800), Qt::white, this));
  auto* sub = new LineText(view_.line, kitFont(12, 500), argb(Kit::grey), this);
  sub->setObjectName(objectName() + QStringLiteral("-line"));
  texts->addWidget(sub);
  line->addLayout(texts, 1);
  auto* level = new LineText(view_.level.label, kitFont(13, 800), argb(view_.level.color), this);
  level->setObjectName(objectName() + QStringLiteral("-level"));
  line->addWidget(level);
}

void BorderRow::mouseReleaseEvent(QMouseEvent* event) {
  // Acts on release and only inside the row, so a press can be called off by dragging away before
  // letting go.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    navigate(this, &controller_, OpenMap{.province = view_.province});
  QWidget::mouseReleaseEvent(event);
}

// ---- Target picker ------------------------------------------------------------------------------

void pickTarget(QWidget* context, GameController& controller, std::int64_t armyId) {
  const Army* army = controller.sim().index.armyById(armyId);
  // The army may have gone since its row was drawn. The id is looked up afresh, and without an
  // army no dialog opens.
  if (!army) return;
  // Read once for the dialog, so the list does not follow changes in the war while it is open.
  const TargetPickerView view = targetPickerView(controller, *army);
  auto* route = new DialogRoute(true, [](const QVariant&) {});
  route->setObjectName(QStringLiteral("target-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(360);
  QLabel* heading = plainLabel(view.title, 17, 900, Qt::white, box);
  heading->setObjectName(QStringLiteral("target-title"));
  route->content()->addWidget(heading);
  route->content()->addSpacing(8);
  if (view.rows.empty()) {
    route->content()->addWidget(
        dialogText(QStringLiteral("لا أقاليم معادية الآن"), QStringLiteral("target-none"), box));
  } else {
    route->content()->addWidget(
        wrappedLabel(view.intro, 12.5, 500, Kit::grey, QStringLiteral("target-intro"), box));
    route->content()->addSpacing(6);
    QPointer<GameController> target(&controller);
    QPointer<QWidget> caller(context);
    auto* scroll = new QScrollArea(box);
    makeClearScroll(scroll);
    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    for (const TargetRow& row : view.rows) {
      const int province = row.province;
      // Closes the dialog first and then opens the deploy sheet with the army and the destination
      // set. Choosing a target sends no order by itself. If the controller is gone, the press
      // merely closes the dialog.
      auto* button = new EraCardButton(
          [route, target, caller, armyId, province] {
            route->close();
            if (target) navigate(caller, target.data(), ShowDeploySheet{.army = armyId, .dest = province});
          },
          rows);
      button->setObjectName(QStringLiteral("target-") + QString::number(province));
      button->setText(row.title);
      button->setCursor(Qt::PointingHandCursor);
      auto* line = new QHBoxLayout(button);
      line->setContentsMargins(10, 6, 10, 6);
      line->setSpacing(8);
      auto* mark = new IconView(iconNamed("gps_fixed"), 20, argb(row.color), button);
      mark->setObjectName(QStringLiteral("target-mark-") + QString::number(province));
      line->addWidget(mark);
      auto* texts = new QVBoxLayout;
      texts->setSpacing(1);
      texts->addWidget(new LineText(row.title, 13.5, 800, Qt::white, button));
      auto* sub = new LineText(row.subtitle, 11.5, 500, argb(Kit::grey), button);
      sub->setObjectName(QStringLiteral("target-line-") + QString::number(province));
      texts->addWidget(sub);
      line->addLayout(texts, 1);
      list->addWidget(button);
    }
    // The scroll area takes ownership of the rows, which is why they were made without a parent.
    // It comes after the layout is filled, as the height below is taken from the finished rows.
    scroll->setWidget(rows);
    scroll->setObjectName(QStringLiteral("target-rows"));
    // A short list gets its full height and a long one stops at 420 and scrolls: rows of 300 ask
    // for 300, rows of 900 for 420.
    scroll->setMinimumHeight(std::min(rows->sizeHint().height(), 420));
    route->content()->addWidget(scroll, 1);
  }
  route->content()->addSpacing(10);
  auto* close = new GhostButton(
      {.label = QStringLiteral("إغلاق"), .action = [route] { route->close(); }, .compact = true}, box);
  close->setObjectName(QStringLiteral("target-close"));
  route->content()->addWidget(close, 0, Qt::AlignTrailing);
  showDialogRoute(context, route);
}

}  // namespace dravik
