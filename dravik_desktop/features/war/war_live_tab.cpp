/*
 * Turns the current world into a scrolling page of what is under way for the player in war,
 * followed by recent results. liveTabView reads the state into plain rows and lists of operations,
 * build_ gives each list that is not empty a heading and its widgets, and rebuild puts the
 * finished page into the scroll area. The rows change nothing in the world directly: their buttons
 * carry a prepared command to runAct or open the map. The view points at operations inside the
 * state, so it is meant for one build and not for keeping.
 */
#include "features/war/war_live_tab.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/fleet_card.h"
#include "features/war/battle_report_sheet.h"
#include "features/war/operation_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/rush.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/format.h"
#include "ui/live_page.h"
#include "ui/navigator.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/war/army_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "rules/era.h"
#include "rules/intel_ops.h"
#include "rules/units.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

// Compared with a strict greater-than: at exactly 30 an enemy's operation against us stays hidden,
// and it appears once our knowledge of that country passes this value.
constexpr double kKnownAbove = 30;
// These limits count the rows kept, not the entries looked at, so strikes, battles and operations
// that do not concern the player use up none of the places.
constexpr std::size_t kShownStrikes = 5;
constexpr std::size_t kShownBattles = 20;
constexpr std::size_t kShownFinished = 3;
// Bounds only the leg an army is marching now; the legs after it are added without a cap.
constexpr double kLegCap = 99;

QString _livePlace(const GameState& state, int p) {
  // The number is tested against the world's provinces before it indexes the atlas, so callers may
  // pass a bad one and get the text of nameOf(-1).
  if (p < 0 || static_cast<std::size_t>(p) >= state.provinces.size()) return qtext(state.nameOf(-1));
  return qtext(state.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
}

QString _liveDate(const GameState& state, std::int64_t day) {
  return Fmt::date(dateOfDay(state.era, day));
}

QString _livePlural(UnitType type) {
  // A type that the unit table rejects with out_of_range is shown by the text of its type, so one
  // odd delivery does not stop the whole page from being built.
  try {
    return qtext(unitDef(type).plural);
  } catch (const std::out_of_range&) {
    return qtext(toName(type));
  }
}

QString _percent(double share) {
  // Takes a share of 1, not of 100, and rounds to the nearest whole: 0.456 gives 46%. It does not
  // clamp, so a share outside 0 to 1 shows as it is.
  return QString::number(std::lround(100 * share)) + QStringLiteral("%");
}

LiveRowView _armyRow(const GameState& state, const Sim& sim, const Army& a) {
  LiveRowView row;
  const QString id = QString::number(a.id);
  row.key = QStringLiteral("live-army-") + id;
  // seaTarget marks a crossing by air as well as by sea; `airlift` tells the two apart for the
  // icon and the wording.
  const bool transit = a.seaTarget >= 0;
  // The first that applies wins: the crossing's target, the landing goal, then the end of the
  // path. A path of 12, 15, 20 with no landing goal gives 20. The path must be tested for
  // emptiness before back(), which is undefined on an empty one; such an army is shown at its own
  // province.
  const int destination = transit              ? a.seaTarget
                          : a.landingGoal >= 0 ? a.landingGoal
                          : a.path.empty()     ? a.province
                                               : a.path.back();
  row.icon = iconNamed(!transit ? "directions_walk" : a.airlift ? "flight" : "directions_boat");
  row.color = Kit::sky;
  row.title = qtext(a.name) + QStringLiteral(" ← ") + _livePlace(state, destination);
  const QString mode = !transit    ? QStringLiteral("برّاً من ") + _livePlace(state, a.province)
                       : a.airlift ? QStringLiteral("جوّاً")
                                   : QStringLiteral("بحراً");
  row.sub = mode + QStringLiteral(" · يصل خلال ") + Fmt::days(Live::daysToArrive(sim, a)) +
            QStringLiteral(" · ") + countedSoldiers(a.soldiers());
  if (transit) {
    // With 10 transit days and 4 left the progress is 1 - 4/10, or 60%. If the full length is not
    // recorded, the days left stand in for it and the bar starts at 0. When both are zero there is
    // no progress at all, which also avoids dividing by zero.
    const double total = a.transitDays > 0 ? a.transitDays : a.seaDaysLeft;
    if (total > 0) row.progress = 1 - a.seaDaysLeft / total;
  } else {
    // Only a march over land gets the button to halt; an army in a crossing has just the map
    // button below.
    row.actions.push_back({.key = QStringLiteral("live-hold-") + id,
                           .label = QStringLiteral("أوقف الحركة"),
                           .icon = iconNamed("pan_tool"),
                           .command = GameCommand::armyOrder(a.id, ArmyOrder::hold),
                           .success = QStringLiteral("توقف ") + qtext(a.name) + QStringLiteral(" مكانه")});
  }
  row.actions.push_back({.key = QStringLiteral("live-army-map-") + id,
                         .label = QStringLiteral("على الخريطة"),
                         .icon = iconNamed("map"),
                         .mapProvince = destination});
  row.armySheet = a.id;
  return row;
}

LiveRowView _battleRow(const GameState& state, const BattleRecord& b, std::size_t at) {
  const int player = state.player;
  const bool attacked = b.attacker == player;
  // An ally's win counts as ours. The -1 of a battle without a winner is sorted out first, so it
  // is not passed to allied() as if it were a country.
  const bool victory = b.winner != -1 && (b.winner == player || state.allied(player, b.winner));
  // Relies on the caller passing only battles in which the player is one of the two sides: whoever
  // did not attack is taken for the defender, and the losses below are split by the same rule.
  const int enemy = attacked ? b.defender : b.attacker;
  const std::int64_t ours = attacked ? b.attackerCasualties : b.defenderCasualties;
  const std::int64_t theirs = attacked ? b.defenderCasualties : b.attackerCasualties;
  LiveRowView row;
  row.key = QStringLiteral("live-battle-") + QString::number(at);
  row.icon = iconNamed(victory ? "emoji_events" : "heart_broken");
  row.color = victory ? Kit::green : Kit::red;
  row.title = (victory ? QStringLiteral("انتصار") : QStringLiteral("هزيمة")) + QStringLiteral(" في ") +
              _livePlace(state, b.province) + QStringLiteral(" ") +
              (attacked ? QStringLiteral("هجوماً على") : QStringLiteral("دفاعاً أمام")) + QStringLiteral(" ") +
              qtext(state.nameOf(enemy));
  row.sub = QStringLiteral("خسائرنا ") + countedSoldiers(ours) + QStringLiteral(" · خسائر العدو ") +
            countedSoldiers(theirs) + QStringLiteral(" · دامت ") + Fmt::days(b.days) + QStringLiteral(" · ") +
            _liveDate(state, b.day) + QStringLiteral(" · اضغط للتقرير الكامل");
  // The row carries the record itself instead of its place in the log, so the report opened by a
  // click does not depend on the log staying as it was.
  row.battle = b;
  return row;
}

/// A tinted row: icon, bold title over a grey line, the share and its bar, the buttons under it.
class LiveRow : public QWidget {
 public:
  LiveRow(GameController& controller, const LiveRowView& view, QWidget* parent)
      : QWidget(parent), controller_(&controller), view_(view) {
    setObjectName(view.key);
    const QColor color = argb(view.color);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(new IconView(view.icon, 22, color, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new LineText(view.title, kitFont(14, 800), Qt::white, this);
    title->setObjectName(view.key + QStringLiteral("-title"));
    texts->addWidget(title);
    texts->addWidget(wrappedLabel(view.sub, 12, 500, Kit::grey, view.key + QStringLiteral("-sub"), this));
    line->addLayout(texts, 1);
    if (view.progress) {
      QLabel* share = plainLabel(_percent(*view.progress), 13, 800, color, this);
      share->setObjectName(view.key + QStringLiteral("-share"));
      line->addWidget(share, 0, Qt::AlignTop);
    }
    column->addLayout(line);
    if (view.progress) {
      // The bar is clamped to its range while the percentage above shows the raw share, so a value
      // slightly out of bounds cannot draw past the ends of the bar.
      auto* bar = new MeterBar(std::clamp(*view.progress, 0.0, 1.0), color, 5, this);
      bar->setObjectName(view.key + QStringLiteral("-bar"));
      column->addWidget(bar);
    }
    // The strip of buttons is made only when it will hold something; otherwise an empty one would
    // still take the column's spacing.
    if (!view.actions.empty() || !view.rushKey.isEmpty()) {
      auto* chips = new ChipWrap(6, this);
      QPointer<QWidget> self(this);
      QPointer<GameController> target(&controller);
      for (const LiveAction& action : view.actions) {
        auto* button = new GhostButton(
            {.label = action.label,
             .action =
                 [self, target, action] {
                   if (!self || !target) return;
                   // A command takes precedence over a map target; an action with neither does
                   // nothing.
                   if (action.command)
                     runAct(answerContext(self), *target, *action.command, {.success = action.success});
                   else if (action.mapProvince)
                     navigate(self, target.data(), OpenMap{.province = *action.mapProvince});
                 },
             .icon = action.icon,
             .color = color,
             .compact = true},
            chips);
        button->setObjectName(action.key);
      }
      if (!view.rushKey.isEmpty()) {
        auto* rush = new RushButton(controller, view.rushKey, chips);
        rush->setObjectName(view.key + QStringLiteral("-rush"));
      }
      column->addWidget(chips);
    }
    // The same three fields that mouseReleaseEvent reacts to. A new kind of click target has to be
    // added in both places, or the cursor and the behaviour will disagree.
    if (view.armySheet || view.battle || view.mapProvince) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = argb(view_.color);
    p.setPen(QPen(withOpacity(color, 0.35), 1));
    p.setBrush(withOpacity(color, 0.07));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && controller_ && rect().contains(event->position().toPoint())) {
      // Only the first target that is set opens: the army's sheet, then the battle report, then
      // the map. The rows built here set at most one of them, so the order matters only if a row
      // is given more.
      if (view_.armySheet)
        navigate(this, controller_.data(), ShowArmySheet{.army = *view_.armySheet});
      else if (view_.battle)
        showBattleReport(this, *controller_, *view_.battle);
      else if (view_.mapProvince)
        navigate(this, controller_.data(), OpenMap{.province = *view_.mapProvince});
    }
    QWidget::mouseReleaseEvent(event);
  }

 private:
  QPointer<GameController> controller_;
  LiveRowView view_;
};

/// One operation as the shared card, under the name the tab has always given it.
QWidget* _operationCard(GameController& controller, const MilitaryOperation& op, bool hostile, bool detailed,
                        bool compact, QWidget* parent) {
  // The three flags are easy to swap, as they are all bool: hostile, detailed, compact. Enemy
  // operations pass true, false, true; our running ones false, true, false; finished ones false,
  // false, true.
  auto* card = new OperationCard(controller, op, hostile, detailed, compact, parent);
  card->setObjectName(QStringLiteral("live-op-") + QString::number(op.id));
  return card;
}

}  // namespace

// ---- The view model -----------------------------------------------------------------------------

double Live::daysToArrive(const Sim& sim, const Army& army) {
  // A crossing has its own countdown, so the path is not looked at.
  if (army.seaTarget >= 0) return army.seaDaysLeft;
  // The current leg counts for what is left of it, and progress beyond its length gives 0 rather
  // than negative days.
  double days = std::clamp(army.legDays - army.moveProgress, 0.0, kLegCap);
  // Starts at 1 because path[0] is the leg already counted above. A leg of 4 days with 1.5 done,
  // followed by legs of 2 and 3, gives 2.5 + 2 + 3 = 7.5 days. An empty path skips the loop.
  for (std::size_t i = 1; i < army.path.size(); ++i) days += sim.military().legDays(army, army.path[i]);
  return days;
}

namespace {

/// Our air wings striking and our fleets on a mission, each with the order that calls it back.
std::vector<LiveRowView> _liveMissionRows(const GameState& state, int player) {
  std::vector<LiveRowView> rows;
  for (const AirWing& w : state.airWings) {
    // Wings on other missions are left out, and so is a strike without a target, since the target
    // is read just below.
    if (w.owner != player || w.mission != AirMission::strike || !w.target) continue;
    LiveRowView row;
    row.key = QStringLiteral("live-wing-") + QString::number(w.id);
    row.icon = iconNamed("flight");
    row.color = Kit::violet;
    row.title = QStringLiteral("سرب يقصف ") + _livePlace(state, *w.target);
    row.sub = QStringLiteral("من قاعدة ") + _livePlace(state, w.base) + QStringLiteral(" · جاهزية ") +
              _percent(w.readiness);
    // Stopping is an ordinary mission change: the wing is sent to support, after which it fails
    // the test above and its row is gone at the next build.
    row.actions.push_back({.key = QStringLiteral("live-wing-stop-") + QString::number(w.id),
                           .label = QStringLiteral("أوقف القصف"),
                           .icon = iconNamed("flight_land"),
                           .command = GameCommand::wingMission(w.id, AirMission::support),
                           .success = QStringLiteral("عاد السرب إلى دعم الجبهات")});
    rows.push_back(std::move(row));
  }
  for (const Fleet& f : state.fleets) {
    // Patrol and port count as rest, so only fleets doing something else get a row. The row's
    // button sends them back to patrol, which takes them off this list.
    if (f.owner != player || f.mission == FleetMission::patrol || f.mission == FleetMission::port) continue;
    LiveRowView row;
    row.key = QStringLiteral("live-fleet-") + QString::number(f.id);
    row.icon = iconNamed("directions_boat");
    row.color = Kit::violet;
    row.title = fleetMissionLabel(f.mission);
    if (f.targetCountry)
      row.title += QStringLiteral(" على ") + Fmt::afterPreposition(qtext(state.nameOf(*f.targetCountry)));
    row.sub = QStringLiteral("أسطول من ") + _livePlace(state, f.base);
    row.actions.push_back({.key = QStringLiteral("live-fleet-patrol-") + QString::number(f.id),
                           .label = QStringLiteral("عودة للدورية"),
                           .icon = iconNamed("anchor"),
                           .command = GameCommand::fleetMission(f.id, FleetMission::patrol),
                           .success = QStringLiteral("عاد الأسطول إلى الدورية")});
    rows.push_back(std::move(row));
  }
  return rows;
}

/// Our intelligence operations under way.
std::vector<LiveRowView> _liveIntelRows(const GameState& state, const Sim& sim, int player) {
  std::vector<LiveRowView> rows;
  // The catalogue of the world's own era, whatever the thread was last set to.
  ScopedEra era(state.era);
  std::size_t at = 0;
  for (const IntelOp& op : state.intelOps) {
    if (op.owner != player) continue;
    // The catalogue may have no entry for the type. The row is then titled with the type's own
    // text and has no progress, as the full duration is unknown; a duration of 0 is left out too,
    // so nothing is divided by it.
    const IntelOpDef* def = intelOpDef(op.type);
    LiveRowView row;
    row.key = QStringLiteral("live-intel-") + QString::number(at++);
    row.icon = iconNamed("visibility");
    row.color = Kit::teal;
    row.title = (def ? qtext(def->name) : qtext(toName(op.type))) + QStringLiteral(" في ") +
                qtext(state.nameOf(op.target));
    row.sub = QStringLiteral("تنتهي خلال ") + Fmt::days(op.daysLeft) + QStringLiteral(" · فرصة النجاح ") +
              _percent(sim.intel().successChance(player, op.target, op.type));
    if (def && def->days > 0) row.progress = 1 - op.daysLeft / def->days;
    rows.push_back(std::move(row));
  }
  return rows;
}

/// The arms on their way to us, the soonest first.
std::vector<LiveRowView> _liveShipmentRows(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  std::vector<LiveRowView> rows;
  // Indexes the countries directly, so the player's number must be a valid one here; there is no
  // bounds test as there is for provinces.
  const CountryState& own = state.countries[static_cast<std::size_t>(player)];
  // Positions are sorted, not the deliveries, because the row's name and the rush key both use the
  // place in the country's own list. Arrival days 30, 12, 30 give the order 1, 0, 2, and the first
  // row is still called live-shipment-1.
  std::vector<std::size_t> order(own.deliveries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Due the same day: list order.
  std::stable_sort(order.begin(), order.end(), [&own](std::size_t a, std::size_t b) {
    return own.deliveries[a].arrivalDay < own.deliveries[b].arrivalDay;
  });
  const bool online = controller.online().session() != nullptr;
  for (std::size_t i : order) {
    const ArmsDelivery& d = own.deliveries[i];
    LiveRowView row;
    row.key = QStringLiteral("live-shipment-") + QString::number(i);
    row.icon = iconNamed("local_shipping");
    row.color = Kit::amber;
    row.title = Fmt::count(static_cast<double>(d.count)) + QStringLiteral(" ") + _livePlural(d.unit);
    row.sub = QStringLiteral("من ") +
              (d.seller == -1 ? QStringLiteral("السوق العالمي") : qtext(state.nameOf(d.seller))) +
              QStringLiteral(" · تصل خلال ") + Fmt::days(static_cast<double>(d.arrivalDay - state.day));
    // Offline the key stays empty, and LiveRow then makes no rush button.
    if (online) row.rushKey = QStringLiteral("rush:delivery:") + QString::number(i);
    rows.push_back(std::move(row));
  }
  return rows;
}

/// Our latest strikes, the newest first.
std::vector<LiveRowView> _liveStrikeRows(const GameState& state, int player) {
  std::vector<LiveRowView> rows;
  // Walks from the end, as the newest reports stand last. The test compares before it decrements,
  // so three reports are visited as 2, 1, 0, and an empty list ends at once without the unsigned
  // index wrapping inside the body.
  for (std::size_t i = state.strikeReports.size(); i-- > 0 && rows.size() < kShownStrikes;) {
    const StrikeReport& r = state.strikeReports[i];
    if (r.attacker != player) continue;
    // The share that got through: 8 launched and 3 intercepted give 5/8, shown as 63%. With none
    // launched it is set to 0 instead of dividing by zero.
    const double hit = r.launched > 0
                           ? static_cast<double>(r.launched - r.intercepted) / static_cast<double>(r.launched)
                           : 0;
    LiveRowView row;
    row.key = QStringLiteral("live-strike-") + QString::number(i);
    row.icon = iconNamed("rocket_launch");
    row.color = Kit::red;
    row.title = QStringLiteral("ضربة على ") + _livePlace(state, r.target);
    row.sub = QStringLiteral("أُطلق ") + QString::number(r.launched) + QStringLiteral(" واعتُرض ") +
              QString::number(r.intercepted) + QStringLiteral(" (") + _percent(hit) +
              QStringLiteral(" أصابت) · ") + _liveDate(state, r.day);
    row.mapProvince = r.target;
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

LiveTabView liveTabView(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  LiveTabView view;

  for (const MilitaryOperation& op : state.militaryOps) {
    // Our own operations need no such knowledge test. Both lists hold pointers into
    // state.militaryOps, so they are good only until that list changes.
    if (op.status == OpStatus::active && op.defender == player && state.knows(player, op.owner) > kKnownAbove)
      view.enemyOps.push_back(&op);
    if (op.owner == player && op.status == OpStatus::active) view.ourOps.push_back(&op);
  }
  // An army counts as moving when it is in a crossing or still has a path; one standing in its
  // province has neither and gets no row.
  for (const Army& a : state.armies)
    if (a.owner == player && (a.seaTarget >= 0 || !a.path.empty()))
      view.armies.push_back(_armyRow(state, sim, a));

  view.missions = _liveMissionRows(state, player);
  view.intel = _liveIntelRows(state, sim, player);
  view.shipments = _liveShipmentRows(controller);
  view.strikes = _liveStrikeRows(state, player);

  // Same backward walk as for the strikes. The index goes along as the row's name, so each row
  // keeps a distinct one even though other countries' battles are skipped.
  for (std::size_t i = state.battleLog.size(); i-- > 0 && view.battles.size() < kShownBattles;) {
    const BattleRecord& b = state.battleLog[i];
    if (b.attacker == player || b.defender == player) view.battles.push_back(_battleRow(state, b, i));
  }

  for (std::size_t i = state.militaryOps.size(); i-- > 0 && view.finishedOps.size() < kShownFinished;) {
    const MilitaryOperation& op = state.militaryOps[i];
    if (op.owner == player && op.status != OpStatus::active) view.finishedOps.push_back(&op);
  }

  // Battles and finished operations are left out on purpose of meaning: the hint says that nothing
  // is under way, so it can stand above sections that report what is over.
  view.emptyHint = view.enemyOps.empty() && view.ourOps.empty() && view.armies.empty() &&
                   view.missions.empty() && view.intel.empty() && view.shipments.empty() &&
                   view.strikes.empty();
  return view;
}

// ---- The tab ------------------------------------------------------------------------------------

Live::Live(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("war-live"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("war-live-scroll"));
  frame->addWidget(scroll_);
  // Must come last: rebuild puts the page into scroll_, which has to exist by then.
  rebuild();
}

void Live::rebuild() {
  // build_ dereferences the controller without a test of its own, so this check is what protects
  // it. With the controller gone, the page already shown stays as it is.
  if (!controller_) return;
  scroll_->setPage(build_());
}

QWidget* Live::build_() {
  GameController& controller = *controller_;
  // The view lives only as long as this call. Each LiveRow copies its part of it, while the
  // operation cards are given the operation in the state itself.
  const LiveTabView view = liveTabView(controller);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("war-live-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);

  // Adds the heading to the column at the moment of the call, so the calls below fix the order of
  // the page. Each section must call this before adding its rows, and only when its list has some,
  // or a bare heading would remain.
  auto section = [&](const char* key, const QString& title, const char* icon, unsigned int color) {
    auto* heading = new SectionTitle(title, iconNamed(icon), nullptr, argb(color), page);
    heading->setObjectName(QString::fromUtf8(key));
    heading->setAccessibleName(title);
    column->addWidget(heading);
  };
  auto rows = [&](const std::vector<LiveRowView>& list) {
    for (const LiveRowView& row : list) column->addWidget(new LiveRow(controller, row, page));
  };
  // Takes the label as UTF-8 bytes and decodes it as such, which Arabic text in a plain char
  // literal needs.
  auto count = [](const char* label, std::size_t n) {
    return QString::fromUtf8(label) + QStringLiteral(" (") + QString::number(n) + QStringLiteral(")");
  };

  // Does not return early: battle reports and finished operations may still follow below the hint.
  if (view.emptyHint) {
    const QString text =
        QStringLiteral("لا شيء جارٍ الآن. أوامر الجيوش والعمليات والضربات تظهر هنا مع تقدّمها ونتيجتها.");
    auto* hint = new EmptyHint(text, iconNamed("pending_actions"), page);
    hint->setObjectName(QStringLiteral("live-empty"));
    hint->setAccessibleName(text);
    column->addWidget(hint);
  }
  if (!view.enemyOps.empty()) {
    section("live-enemy-ops", QStringLiteral("عمليات معادية ضدنا"), "warning", Kit::red);
    for (const MilitaryOperation* op : view.enemyOps)
      column->addWidget(_operationCard(controller, *op, true, false, true, page));
  }
  if (!view.ourOps.empty()) {
    section("live-our-ops", count("عملياتنا العسكرية", view.ourOps.size()), "military_tech", Kit::amber);
    for (const MilitaryOperation* op : view.ourOps)
      column->addWidget(_operationCard(controller, *op, false, true, false, page));
  }
  if (!view.armies.empty()) {
    section("live-armies", count("جيوش في الطريق", view.armies.size()), "directions_walk", Kit::sky);
    rows(view.armies);
  }
  if (!view.missions.empty()) {
    section("live-missions", QStringLiteral("مهام الطيران والأساطيل"), "flight", Kit::violet);
    rows(view.missions);
  }
  if (!view.intel.empty()) {
    section("live-intel", QStringLiteral("عمليات استخباراتية"), "visibility", Kit::teal);
    rows(view.intel);
  }
  if (!view.shipments.empty()) {
    section("live-shipments", QStringLiteral("شحنات سلاح في الطريق"), "local_shipping", Kit::amber);
    rows(view.shipments);
  }
  if (!view.strikes.empty()) {
    section("live-strikes", QStringLiteral("نتائج آخر ضرباتنا"), "rocket_launch", Kit::red);
    rows(view.strikes);
  }
  if (!view.battles.empty()) {
    section("live-battles", QStringLiteral("تقارير المعارك"), "emoji_events", Kit::amber);
    rows(view.battles);
  }
  if (!view.finishedOps.empty()) {
    section("live-finished", QStringLiteral("عمليات انتهت"), "history", Kit::grey);
    for (const MilitaryOperation* op : view.finishedOps)
      column->addWidget(_operationCard(controller, *op, false, false, true, page));
  }
  // Takes up the spare height, so a short page keeps its rows at the top instead of spreading them
  // out.
  column->addStretch(1);
  return page;
}

}  // namespace dravik
