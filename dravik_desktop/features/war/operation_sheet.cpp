/*
 * Builds the sheet of military operations and the card for a single one, and registers the
 * operation entries with the navigator. The game state is first read into view structs that settle
 * texts, colours, meters and buttons, and the widgets then draw from these. On each change signal
 * of the controller the sheet builds a whole new page, so cards are snapshots and are never
 * updated in place. Buttons carry ids and guarded pointers, since the card and the operation may
 * be gone by the time of a tap. The helpers for shares, log lines and place names also serve the
 * report.
 */
#include "features/war/operation_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/operation_phases.h"
#include "features/war/operation_report.h"
#include "features/war/operation_sheet_parts.h"
#include "features/war/operation_sheet_planner.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/counted.h"
#include "ui/dialog_route.h"
#include "ui/filled_button.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/operation_system.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Compared with a strict greater-than: at a knowledge of exactly 30 an enemy operation stays
// hidden, and just above it the operation shows.
constexpr double kHostileKnownAbove = 30;
constexpr int kOpMapZoom = 4;

/// Whether a line of an operation's log tells of a phase 1200 does not fight (its passing over).
bool _otherEraLine(const std::string& line) {
  if (!isMedieval()) return false;
  // The log holds finished text with no mark of its phase, so the wording itself is tested. This
  // prefix and phaseName must match what is written to the log, or the lines would come through
  // again.
  for (OpPhase phase : {OpPhase::cyber, OpPhase::air, OpPhase::missiles})
    if (line.starts_with("تجاوز مرحلة " + std::string(phaseName(phase)))) return true;
  return false;
}

// The day of the start is day 1: start 10 and today 12 give 3.
int _dayOf(const GameState& state, const MilitaryOperation& op) {
  return static_cast<int>(state.day) - op.startDay + 1;
}

/// One meter of an operation: its label, its bar and its share.
QWidget* _opMeterRow(const OpMeterView& m, const QString& name, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  // The row is named by its share, such as 45%, and not by its label.
  row->setAccessibleName(m.percent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  auto* label = new LineText(m.label, 11.5, 600, argb(Kit::grey), row);
  // The fixed widths of label and share leave the same space for the bar in every row, so bars
  // under one another line up.
  label->setFixedWidth(128);
  line->addWidget(label);
  // The bar gets the exact value, while the text beside it has been rounded to a whole percent.
  line->addWidget(new MeterBar(m.value, argb(m.color), 6, row), 1);
  auto* percent = new LineText(m.percent, 11.5, 700, Qt::white, row);
  percent->setAlignEnd(true);
  percent->setFixedWidth(38);
  line->addWidget(percent);
  return row;
}

/// An operation's orders: to the map, on to the next phase now, or cancel.
QWidget* _opButtons(GameController& controller, const OperationCardView& view, const QString& key,
                    QWidget* card) {
  // The callbacks below outlive this call, so they take copies: guarded pointers to the card and
  // the controller, and the operation's id instead of a pointer into the state.
  auto* buttons = new ChipWrap(6, card);
  const QPointer<GameController> target(&controller);
  const QPointer<QWidget> self(card);
  const std::int64_t id = view.id;
  if (view.mapButton) {
    // Copied because view belongs to the card and is only borrowed here.
    const int province = view.target;
    auto* map = new GhostButton(
        {.label = QStringLiteral("على الخريطة"),
         .action =
             [self, target, province] {
               if (self && target)
                 navigate(self, target.data(),
                          OpenMap{.province = province, .zoom = static_cast<double>(kOpMapZoom)});
             },
         .icon = iconNamed("map"),
         .color = argb(Kit::sky),
         .compact = true},
        buttons);
    map->setObjectName(key + QStringLiteral("-map"));
  }
  // Present only while the view allows it. The operation may still move on between drawing and
  // tap, so the command names it by id and leaves the outcome to runAct.
  if (view.nextButton) {
    auto* next = new GhostButton({.label = QStringLiteral("المرحلة التالية الآن"),
                                  .action =
                                      [self, target, id] {
                                        if (self && target)
                                          runAct(answerContext(self), *target, GameCommand::opNext(id));
                                      },
                                  .icon = iconNamed("skip_next"),
                                  .color = argb(Kit::amber),
                                  .compact = true},
                                 buttons);
    next->setObjectName(key + QStringLiteral("-next"));
  }
  if (view.cancelButton) {
    auto* cancel = new GhostButton({.label = QStringLiteral("إلغاء"),
                                    .action =
                                        [self, target, id] {
                                          if (self && target)
                                            runAct(answerContext(self), *target, GameCommand::opCancel(id));
                                        },
                                    .icon = iconNamed("cancel"),
                                    .color = argb(Kit::red),
                                    .compact = true},
                                   buttons);
    cancel->setObjectName(key + QStringLiteral("-cancel"));
  }
  return buttons;
}

}  // namespace

// Rounds to the nearest whole percent, halves away from zero: 0.456 gives 46% and 0.125 gives 13%.
// Nothing is clamped, so 1.2 would read 120%.
QString opPercentOf(double share) {
  return QString::number(std::lround(share * 100)) + QStringLiteral("%");
}

// Reads the log from its end, so the result has the newest line first. The limit counts only lines
// that are kept: with limit 2 and a log of a, b, c where c is left out, the result is b, a.
QStringList opNewestLog(const std::vector<std::string>& log, std::size_t limit) {
  QStringList out;
  for (auto it = log.rbegin(); it != log.rend() && static_cast<std::size_t>(out.size()) < limit; ++it)
    if (!_otherEraLine(*it)) out << qtext(*it);
  return out;
}

QString opPlaceOf(const GameController& controller, int province) {
  const GameState& state = controller.state();
  // A number outside the province list, negative ones included, gets the name that nameOf gives
  // for -1, so placeName is only asked about provinces that exist.
  if (province < 0 || static_cast<std::size_t>(province) >= state.provinces.size())
    return qtext(state.nameOf(-1));
  return qtext(controller.sim().strikes().placeName(province));
}

QLabel* opLogLine(const QString& line, const QString& name, QWidget* parent) {
  QLabel* label = wrappedLabel(QStringLiteral("• ") + line, 11.5, 500, 0xFFCBD5E1, name, parent);
  // Qt mirrors the leading edge, so in a right-to-left layout the line starts at the right; top
  // alignment keeps the bullet beside the first line when the text wraps.
  label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
  return label;
}

// ---- One operation --------------------------------------------------------------------------------

OperationCardView operationCardView(const GameController& controller, const MilitaryOperation& op,
                                    bool hostile, bool detailed, bool compact) {
  // The flags shape the result: hostile adds the owner's name and leaves the order buttons unset,
  // compact drops the meters and losses, and detailed only lengthens the log.
  const GameState& state = controller.state();
  const DoctrineDef& def = op.def();
  OperationCardView view;
  view.id = op.id;
  view.target = op.target;
  switch (op.status) {
    case OpStatus::active:
      // The side matters for the colour only while the operation runs; once over, the outcome
      // alone decides it.
      view.color = hostile ? Kit::red : Kit::amber;
      view.status = QStringLiteral("جارية · اليوم ") + QString::number(_dayOf(state, op));
      break;
    case OpStatus::success:
      view.color = Kit::green;
      view.status = QStringLiteral("نجحت");
      break;
    case OpStatus::failed:
      view.color = Kit::red;
      view.status = QStringLiteral("فشلت");
      break;
    case OpStatus::cancelled:
      view.color = Kit::grey;
      view.status = QStringLiteral("أُلغيت");
      break;
  }
  view.icon = hostile ? "warning" : "military_tech";
  view.title = qtext(op.name);
  // An enemy operation's name does not say whose it is, so the owner follows in brackets.
  if (hostile) view.title += QStringLiteral(" (") + qtext(state.nameOf(op.owner)) + QStringLiteral(")");
  view.subtitle = qtext(def.name) + QStringLiteral(" على ") + opPlaceOf(controller, op.target);
  view.phases = def.phases;
  // Also decides on the order buttons further down, since only a running operation can be advanced
  // or cancelled.
  const bool active = op.status == OpStatus::active;
  view.current = active ? op.phase : static_cast<int>(def.phases.size());
  // The 1200 era has no air war, so the meters for air defence and air control are left out, and
  // so is the line of sorties and losses.
  if (!compact && isMedieval()) {
    view.meters = {
        {QStringLiteral("التحصينات المحطمة"), op.fortBreak, Kit::amber, opPercentOf(op.fortBreak)},
        {QStringLiteral("جاهزية ساحة المعركة"), op.prep(), Kit::green, opPercentOf(op.prep())},
    };
  } else if (!compact) {
    view.meters = {
        {QStringLiteral("الدفاع الجوي المعطّل"), op.suppression, Kit::sky, opPercentOf(op.suppression)},
        {QStringLiteral("التحصينات المحطمة"), op.fortBreak, Kit::amber, opPercentOf(op.fortBreak)},
        {QStringLiteral("السيطرة الجوية"), op.airControl, Kit::teal, opPercentOf(op.airControl)},
        {QStringLiteral("جاهزية ساحة المعركة"), op.prep(), Kit::green, opPercentOf(op.prep())},
    };
    // Arabic has a dual: exactly 2 aircraft need the dual form of the word for lost, and every
    // other number here takes the singular feminine.
    view.losses = counted(op.sorties, nouns::sortie) + QStringLiteral(" · ") +
                  counted(op.planesLost, nouns::aircraft) +
                  (op.planesLost == 2 ? QStringLiteral(" مفقودتان · ") : QStringLiteral(" مفقودة · ")) +
                  counted(op.missilesFired, nouns::missile) + QStringLiteral(" (") +
                  counted(op.missilesHit, nouns::hit) + QStringLiteral(")");
  }
  // compact is tested first, so it wins over detailed: 1 line when compact, else 6 when detailed,
  // else 2.
  view.log = opNewestLog(op.log, compact ? 1 : detailed ? 6 : 2);
  // Orders belong to the player's side alone. The map button stays after the operation has ended,
  // since its target is still a place to look at.
  if (!hostile) {
    const PhaseDef* phase = op.current();
    view.mapButton = true;
    // Offered in any running phase but the ground one. current() can return null, so it is tested
    // before its phase is read; a running operation without a current phase keeps the button.
    view.nextButton = active && !(phase && phase->phase == OpPhase::ground);
    view.cancelButton = active;
  }
  return view;
}

// The view is worked out before the widgets are made, and op itself is not stored, so the card can
// outlast the operation in the list.
OperationCard::OperationCard(GameController& controller, const MilitaryOperation& op, bool hostile,
                             bool detailed, bool compact, QWidget* parent)
    : QWidget(parent), view_(operationCardView(controller, op, hostile, detailed, compact)) {
  // Every child's name starts with this key, for example op-12-title, so that cards standing on
  // one page can be told apart.
  const QString key = QStringLiteral("op-") + QString::number(view_.id);
  setObjectName(key);
  setAccessibleName(view_.title);
  const QColor color = argb(view_.color);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);

  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(iconNamed(view_.icon), 22, color, this), 0, Qt::AlignTop);
  auto* names = new QVBoxLayout;
  names->setSpacing(1);
  auto* title = new LineText(view_.title, kitFont(15, 900), Qt::white, this);
  title->setObjectName(key + QStringLiteral("-title"));
  names->addWidget(title);
  auto* sub = new LineText(view_.subtitle, kitFont(12, 500), argb(Kit::grey), this);
  sub->setObjectName(key + QStringLiteral("-sub"));
  names->addWidget(sub);
  // The names take the spare width, and the status keeps the width of its own text at the far end.
  head->addLayout(names, 1);
  auto* status = new LineText(view_.status, 12.5, 800, color, this);
  status->setObjectName(key + QStringLiteral("-status"));
  head->addWidget(status, 0, Qt::AlignTop);
  column->addLayout(head);

  // The timeline gets the full phase list and filters it by era itself, so current must stay an
  // index into that full list.
  column->addWidget(new PhaseTimeline(view_.phases, view_.current, this, key + QStringLiteral("-timeline")));

  for (std::size_t i = 0; i < view_.meters.size(); ++i)
    column->addWidget(
        _opMeterRow(view_.meters[i], key + QStringLiteral("-meter-") + QString::number(i), this));
  // Empty for compact cards and in the 1200 era, where no line is added.
  if (!view_.losses.isEmpty()) {
    auto* losses = new LineText(view_.losses, kitFont(11, 500), argb(Kit::grey), this);
    losses->setObjectName(key + QStringLiteral("-losses"));
    column->addWidget(losses);
  }
  for (qsizetype i = 0; i < view_.log.size(); ++i)
    column->addWidget(opLogLine(view_.log[i], key + QStringLiteral("-log-") + QString::number(i), this));

  // Without this test a card with no orders would still hold an empty row and the spacing above
  // it.
  if (view_.mapButton || view_.nextButton || view_.cancelButton)
    column->addWidget(_opButtons(controller, view_, key, this));
}

// Draws only the background and border; the texts and meters are child widgets painted on top. The
// inset of 0.6 is half the pen's 1.2, so the border lies wholly inside the widget and is not cut
// at the edges.
void OperationCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(withAlpha(view_.color, 0.55), 1.2));
  p.setBrush(mixColor(eraCardColor(), argb(view_.color), 0.05));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 14, 14);
}

// ---- The operations sheet -------------------------------------------------------------------------

OperationsSheetView operationsSheetView(const GameController& controller) {
  // The lists hold pointers into state.militaryOps and not copies, so the view must be used before
  // that list can change.
  const GameState& state = controller.state();
  const int player = state.player;
  OperationsSheetView view;
  view.atWar = state.atWarAny(player);
  // An enemy operation is listed only while it is running, is aimed at the player and comes from a
  // country the player knows well enough. One that has ended drops out of this list.
  for (const MilitaryOperation& op : state.militaryOps)
    if (op.status == OpStatus::active && op.defender == player && op.owner != player &&
        state.knows(player, op.owner) > kHostileKnownAbove)
      view.hostile.push_back(&op);
  // Walks the list backwards, so later entries come first. All the player's operations are taken,
  // whatever their status.
  for (auto it = state.militaryOps.rbegin(); it != state.militaryOps.rend(); ++it)
    if (it->owner == player) view.own.push_back(&*it);
  return view;
}

OperationSheetOperations::OperationSheetOperations(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("operations"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // The scroll page is made once and stays; rebuild needs it in place, so this comes before the
  // first call.
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("operations-scroll"));
  frame->addWidget(scroll_);
  // Qt drops the connection when either object is destroyed, so the slot cannot run on a deleted
  // sheet.
  connect(&controller, &GameController::changed, this, &OperationSheetOperations::rebuild);
  rebuild();
}

void OperationSheetOperations::rebuild() {
  // Guards the dereference in build_, which takes the controller as present.
  if (!controller_) return;
  scroll_->setPage(build_());
}

QWidget* OperationSheetOperations::build_() {
  GameController& controller = *controller_;
  // A local on purpose: its operation pointers are good for this one build, and no callback below
  // captures it.
  const OperationsSheetView view = operationsSheetView(controller);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("operations-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  const QPointer<QWidget> self(this);
  const QPointer<GameController> target(&controller);
  // Peace only takes away the planning button. The lists below are shown either way, so operations
  // of a past war can still be read.
  if (view.atWar) {
    auto* plan = new PrimaryButton({.label = QStringLiteral("خطة هجوم جديدة"),
                                    .action =
                                        [self, target] {
                                          if (self && target)
                                            navigate(self, target.data(), ShowOperationPlanner{});
                                        },
                                    .icon = iconNamed("add"),
                                    .color = argb(Kit::red),
                                    .expand = true},
                                   page);
    plan->setObjectName(QStringLiteral("ops-new-plan"));
    column->addWidget(plan);
  } else {
    column->addWidget(wrappedLabel(QStringLiteral("العمليات تحتاج حرباً قائمة."), 13, 600, Kit::grey,
                                   QStringLiteral("ops-peace"), page));
  }
  // With no known enemy operation the whole section is missing, title included, while our own
  // section keeps its title and shows a hint when empty.
  if (!view.hostile.empty()) {
    auto* title = new SectionTitle(QStringLiteral("عمليات معادية ضدنا"), iconNamed("warning"), nullptr,
                                   argb(Kit::red), page);
    title->setObjectName(QStringLiteral("ops-hostile-title"));
    column->addWidget(title);
    for (const MilitaryOperation* op : view.hostile)
      column->addWidget(new OperationCard(controller, *op, true, false, false, page));
  }
  auto* own =
      new SectionTitle(QStringLiteral("عملياتنا"), iconNamed("flag"), nullptr, argb(Kit::amber), page);
  own->setObjectName(QStringLiteral("ops-own-title"));
  column->addWidget(own);
  if (view.own.empty()) {
    // The hint names the order of arms that the era fights: in 1200 the fleet and then the armies,
    // otherwise air, missiles, sea and infantry.
    const QString text =
        isMedieval() ? QStringLiteral("لا عمليات بعد. خطّط هجوماً متكاملاً: الأسطول ثم الجيوش.")
                     : QStringLiteral("لا عمليات بعد. خطّط هجوماً متكاملاً: طيران ثم صواريخ ثم بحر ثم مشاة.");
    auto* hint = new EmptyHint(text, iconNamed("military_tech"), page);
    hint->setObjectName(QStringLiteral("ops-empty"));
    hint->setAccessibleName(text);
    column->addWidget(hint);
  }
  // A running operation gets the detailed card with up to 6 log lines; one that is over gets 2,
  // which keeps a long history short.
  for (const MilitaryOperation* op : view.own)
    column->addWidget(new OperationCard(controller, *op, false, op->status == OpStatus::active, false, page));
  // Keeps the cards at the top when they do not fill the page.
  column->addStretch(1);
  return page;
}

// The panel calls the builder to make the body, and done is moved into it to run as its closing
// callback.
void showOperations(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("operations-sheet"),
                              {.title = QStringLiteral("العمليات العسكرية"),
                               .icon = iconNamed("military_tech"),
                               .iconColor = argb(Kit::red),
                               .child = new OperationSheetOperations(controller)});
      },
      std::move(done));
}

// ---- Registration ---------------------------------------------------------------------------------

void registerOperationSheet(Navigator& navigator) {
  // From here on, an entry handed to navigate opens the matching sheet; the planning button above
  // depends on the ShowOperationPlanner line.
  addGameEntry<ShowOperations>(navigator, showOperations);
  addGameEntry<ShowOperationPlanner>(navigator, showOperationPlanner);
  addGameEntry<ShowOperationReport>(navigator, [](QWidget* window, GameController& controller,
                                                  const ShowOperationReport& entry, auto done) {
    const GameState& state = controller.state();
    // The entry carries only an id, so the operation is looked up when the entry is opened and not
    // when it was made.
    const auto op = std::find_if(state.militaryOps.begin(), state.militaryOps.end(),
                                 [&entry](const MilitaryOperation& o) { return o.id == entry.operation; });
    // Pruned since it ended: there is nothing left to tell.
    if (op == state.militaryOps.end()) return done();
    // The iterator points into the live list, which is enough here because the report copies what
    // it shows before its dialog opens.
    showOperationReport(window, controller, *op, done);
  });
}

}  // namespace dravik
