/*
 * Turns the record of one battle into the report the player reads, told from the player's side.
 * showBattleReport opens the panel and builds the report widget, whose constructor has
 * battleReportView sort the attacker's and defender's figures into ours and the enemy's. The
 * widget then draws the outcome, the two loss tiles and, when the record lists the forces, one
 * table per side, with rows prepared by sideRows. The view is worked out once, when the widget is
 * built, and the title and icon of the panel are taken from that same view.
 */
#include "features/war/battle_report_sheet.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "rules/units.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

// A province index outside the map falls back to the name the state gives for -1, so the title
// still has something to show.
QString _reportPlace(const GameState& state, int p) {
  if (p < 0 || static_cast<std::size_t>(p) >= state.provinces.size()) return qtext(state.nameOf(-1));
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
}

// unitDef throws for a type it has no definition for. The type's internal name is used then, so
// one unknown type in a record costs a nice label and not the whole report.
QString _reportName(UnitType type) {
  try {
    return qtext(unitDef(type).name);
  } catch (const std::out_of_range&) {
    return qtext(toName(type));
  }
}

/// A centred number in bold, or the grey header text.
QLabel* _reportCell(const QString& text, double size, int weight, unsigned int color, QWidget* parent) {
  QLabel* label = plainLabel(text, size, weight, argb(color), parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// The engaged forces decide which rows exist: a type that appears only among the losses gets none.
// Types without losses count as 0 lost.
std::vector<SideRow> sideRows(const UnitMap& engaged, const UnitMap& lost) {
  std::vector<SideRow> rows;
  for (const auto& [type, count] : engaged) {
    const std::int64_t gone = lost.valueOr(type, 0);
    // The remainder never goes below 0. With 50 engaged and 12 lost, 38 are left; a record giving
    // 10 engaged and 12 lost shows 0 left, while the lost column still says 12.
    rows.push_back({.type = type,
                    .name = _reportName(type),
                    .engaged = count,
                    .lost = gone,
                    .left = std::max<std::int64_t>(0, count - gone)});
  }
  // Largest contingent first. The sort is stable, so types with equal numbers keep the order they
  // had in the record.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SideRow& a, const SideRow& b) { return a.engaged > b.engaged; });
  return rows;
}

// Picks each figure by one question, whether the player was the attacker. If not, the player's
// side is taken to be the defender's and the attacker is the enemy, so a battle between two other
// countries would also be told from the defender's side.
BattleReportView battleReportView(const GameState& state, const BattleRecord& r) {
  BattleReportView view;
  const int player = state.player;
  view.weAttacked = r.attacker == player;
  // A winner of -1 means nobody won and is ruled out before the alliance is looked up. A win by an
  // ally of the player counts as our victory.
  view.victory = r.winner != -1 && (r.winner == player || state.allied(player, r.winner));
  view.enemy = view.weAttacked ? r.defender : r.attacker;
  const QString enemyName = qtext(state.nameOf(view.enemy));
  view.title = QStringLiteral("تقرير معركة ") + _reportPlace(state, r.province);
  // The sentence is put together from two independent choices, won or lost and attacking or
  // defending, followed by the enemy's name, the length of the battle and its date. A battle
  // without a winner takes the lost wording, since victory is false.
  view.outcome = (view.victory ? QStringLiteral("انتصرنا") : QStringLiteral("هُزمنا")) + QStringLiteral(" ") +
                 (view.weAttacked ? QStringLiteral("في هجومنا على") : QStringLiteral("في الدفاع أمام")) +
                 QStringLiteral(" ") + enemyName + QStringLiteral(" · دامت ") + Fmt::days(r.days) +
                 QStringLiteral(" · ") + Fmt::date(dateOfDay(state.era, r.day));
  // Each pair below swaps the same two sides. When the player attacked, attackerCasualties are
  // ours and defenderCasualties the enemy's; otherwise it is the reverse. A new figure has to
  // follow the same pattern or the report mixes the sides.
  const std::int64_t ourSoldiers = view.weAttacked ? r.attackerCasualties : r.defenderCasualties;
  const std::int64_t enemySoldiers = view.weAttacked ? r.defenderCasualties : r.attackerCasualties;
  const double ourEquipment = view.weAttacked ? r.attackerLoss : r.defenderLoss;
  const double enemyEquipment = view.weAttacked ? r.defenderLoss : r.attackerLoss;
  view.ourSoldiers = countedSoldiers(ourSoldiers);
  view.enemySoldiers = countedSoldiers(enemySoldiers);
  view.ourEquipment = QStringLiteral("معدات بقيمة ") + Fmt::money(ourEquipment);
  view.enemyEquipment = QStringLiteral("معدات بقيمة ") + Fmt::money(enemyEquipment);
  view.ourEngaged = view.weAttacked ? r.attackerForces : r.defenderForces;
  view.ourLost = view.weAttacked ? r.attackerLostUnits : r.defenderLostUnits;
  view.enemyEngaged = view.weAttacked ? r.defenderForces : r.attackerForces;
  view.enemyLost = view.weAttacked ? r.defenderLostUnits : r.attackerLostUnits;
  // One side with listed forces is enough for the detailed layout. The other side then shows its
  // own note that nothing is known.
  view.detailed = !r.attackerForces.empty() || !r.defenderForces.empty();
  view.enemyTitle = QStringLiteral("قوات ") + enemyName;
  return view;
}

// ---- One side -----------------------------------------------------------------------------------

BattleReportSheetSide::BattleReportSheetSide(const UnitMap& engaged, const UnitMap& lost, QWidget* parent)
    : QWidget(parent) {
  // Draws one side as a table of four columns: the weapon, then how many were engaged, lost and
  // left. The rows arrive already sorted and with the remainder worked out.
  const std::vector<SideRow> rows = sideRows(engaged, lost);
  if (rows.empty()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QLabel* none = plainLabel(QStringLiteral("لا معلومات"), 13, 500, argb(Kit::grey), this);
    none->setObjectName(QStringLiteral("side-none"));
    column->addWidget(none);
    // Returning here matters, because a widget takes only one layout and the grid below would be a
    // second one.
    return;
  }
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  // The name column gets two shares of the width and each number column one. With 500 pixels to
  // divide, that is about 200 for the name and 100 for each number, as long as the contents fit.
  grid->setColumnStretch(0, 2);
  for (int c = 1; c <= 3; ++c) grid->setColumnStretch(c, 1);
  auto* weapon = plainLabel(QStringLiteral("السلاح"), 11.5, 600, argb(Kit::grey), this);
  grid->addWidget(weapon, 0, 0);
  grid->addWidget(_reportCell(QStringLiteral("في المعركة"), 11.5, 600, Kit::grey, this), 0, 1);
  grid->addWidget(_reportCell(QStringLiteral("خسر"), 11.5, 600, Kit::grey, this), 0, 2);
  grid->addWidget(_reportCell(QStringLiteral("بقي"), 11.5, 600, Kit::grey, this), 0, 3);
  // Row 0 of the grid holds the headers, so the units start at 1.
  int line = 1;
  for (const SideRow& row : rows) {
    // Built from the type's internal name rather than the translated one, so the object names do
    // not depend on the wording shown. The number cells add their own endings to it.
    const QString key = QStringLiteral("side-row-") + qtext(toName(row.type));
    auto* name = new QWidget(this);
    name->setObjectName(key);
    auto* head = new QHBoxLayout(name);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(6);
    head->addWidget(new IconView(unitIcon(row.type), 18, argb(Kit::sky), name));
    // Icon and name share one widget because they sit in a single grid cell. The name takes the
    // stretch, so the icon keeps its size.
    head->addWidget(new LineText(row.name, kitFont(13, 700), Qt::white, name), 1);
    grid->addWidget(name, line, 0);
    QLabel* engagedLabel =
        _reportCell(Fmt::count(static_cast<double>(row.engaged)), 13, 600, 0xFFFFFFFF, this);
    engagedLabel->setObjectName(key + QStringLiteral("-engaged"));
    grid->addWidget(engagedLabel, line, 1);
    QLabel* lostLabel = _reportCell(Fmt::count(static_cast<double>(row.lost)), 13, 800, Kit::red, this);
    lostLabel->setObjectName(key + QStringLiteral("-lost"));
    grid->addWidget(lostLabel, line, 2);
    QLabel* leftLabel = _reportCell(Fmt::count(static_cast<double>(row.left)), 13, 800, Kit::green, this);
    leftLabel->setObjectName(key + QStringLiteral("-left"));
    grid->addWidget(leftLabel, line, 3);
    ++line;
  }
}

// ---- The sheet ----------------------------------------------------------------------------------

BattleReport::BattleReport(GameController& controller, BattleRecord record, QWidget* parent)
    : QWidget(parent), record_(std::move(record)), view_(battleReportView(controller.state(), record_)) {
  setObjectName(QStringLiteral("battle-report"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* column = nullptr;
  // scrollingColumn also sets column, which is null until then. The column's parent is the widget
  // that scrolls, and everything added below is given that parent so that it moves with the
  // content.
  QScrollArea* scroll = scrollingColumn(column, 14, this);
  column->setSpacing(12);
  QWidget* body = column->parentWidget();

  column->addWidget(wrappedLabel(view_.outcome, 14.5, 800, view_.victory ? Kit::green : Kit::red,
                                 QStringLiteral("battle-outcome"), body));

  // The colours of the two tiles mark whose losses they are and not who won: ours are red and the
  // enemy's green even after a victory.
  auto* ours = new StatTile({.label = QStringLiteral("خسائرنا"),
                             .value = view_.ourSoldiers,
                             .icon = iconNamed("shield"),
                             .color = argb(Kit::red),
                             .sub = view_.ourEquipment});
  ours->setObjectName(QStringLiteral("battle-ours"));
  auto* theirs = new StatTile({.label = QStringLiteral("خسائر العدو"),
                               .value = view_.enemySoldiers,
                               .icon = iconNamed("gps_fixed"),
                               .color = argb(Kit::green),
                               .sub = view_.enemyEquipment});
  theirs->setObjectName(QStringLiteral("battle-enemy"));
  // Always two columns, however narrow the sheet.
  column->addWidget(new StatGrid({ours, theirs}, 100000, body));

  // The tables need the forces by type. A record without them on both sides gets a short note in
  // their place, and the totals in the tiles above remain the only figures.
  if (view_.detailed) {
    column->addWidget(
        new SectionTitle(QStringLiteral("قواتنا"), iconNamed("flag"), nullptr, argb(Kit::sky), body));
    auto* ourSide = new BattleReportSheetSide(view_.ourEngaged, view_.ourLost, body);
    ourSide->setObjectName(QStringLiteral("battle-side-ours"));
    column->addWidget(ourSide);
    auto* enemyTitle =
        new SectionTitle(view_.enemyTitle, iconNamed("outlined_flag"), nullptr, argb(Kit::red), body);
    enemyTitle->setObjectName(QStringLiteral("battle-enemy-title"));
    column->addWidget(enemyTitle);
    auto* enemySide = new BattleReportSheetSide(view_.enemyEngaged, view_.enemyLost, body);
    enemySide->setObjectName(QStringLiteral("battle-side-enemy"));
    column->addWidget(enemySide);
  } else {
    column->addWidget(
        wrappedLabel(QStringLiteral("هذه معركة من قبل التقارير المفصّلة: فيها الخسائر الإجمالية فقط."), 12.5,
                     500, Kit::grey, QStringLiteral("battle-old-note"), body));
  }

  // The button is clicked later, so its action holds guarded pointers and a copy of the province
  // number instead of references into this constructor.
  QPointer<GameController> target(&controller);
  QPointer<QWidget> self(this);
  const int province = record_.province;
  auto* map = new GhostButton({.label = QStringLiteral("مكان المعركة على الخريطة"),
                               .action =
                                   [self, target, province] {
                                     // Both are checked because either can be gone by then: the
                                     // report is the context to navigate from and the controller
                                     // is what the map needs.
                                     if (self && target)
                                       navigate(self, target.data(), OpenMap{.province = province});
                                   },
                               .icon = iconNamed("map"),
                               .expand = true},
                              body);
  map->setObjectName(QStringLiteral("battle-map"));
  column->addWidget(map);
  // Takes up the height left over in a tall window, which keeps the content together at the top.
  column->addStretch(1);
  frame->addWidget(scroll);
}

// Opens the report at 0.85 of the window. The record is copied into the builder function, so the
// caller's reference only has to last for this call, and done is moved on to the panel without
// being called here.
void showBattleReport(QWidget* context, GameController& controller, const BattleRecord& record,
                      std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.85,
      [record](GameController& controller) -> QWidget* {
        // Created before the frame, because the frame's title, icon and colour are read from the
        // report's view. It is then passed in as the frame's child.
        auto* report = new BattleReport(controller, record);
        const bool victory = report->view().victory;
        return namedGameSheet(QStringLiteral("battle-report-sheet"),
                              {.title = report->view().title,
                               .icon = iconNamed(victory ? "emoji_events" : "heart_broken"),
                               .iconColor = argb(victory ? Kit::green : Kit::red),
                               .child = report});
      },
      std::move(done));
}

}  // namespace dravik
