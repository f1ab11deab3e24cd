/*
 * Sums up a military operation in a dialog: its outcome, length, phases, figures and latest log
 * lines. operationReportView copies what is needed out of the game state, and showOperationReport
 * draws from that copy, so the open dialog does not depend on the operation still being in the
 * list. The caller's callback runs when the dialog closes, or directly if it could not be shown.
 */
#include "features/war/operation_report.h"

#include <QBoxLayout>
#include <QLabel>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/operation_phases.h"
#include "features/war/operation_sheet_parts.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/dialog_route.h"
#include "ui/filled_button.h"
#include "ui/format.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/widgets.h"

#include "model/game_state.h"
#include "model/operations.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Counts the lines shown; lines that opNewestLog leaves out do not use up a place.
constexpr std::size_t kReportLog = 4;

}  // namespace

// An operation still running is accepted too: its length then goes up to today and its timeline
// stops at the phase in progress.
OperationReportView operationReportView(const GameController& controller, const MilitaryOperation& op) {
  const GameState& state = controller.state();
  const DoctrineDef& def = op.def();
  OperationReportView view;
  QString word;
  switch (op.status) {
    case OpStatus::active:
      word = QStringLiteral("جارية");
      view.color = Kit::grey;
      break;
    case OpStatus::success:
      word = QStringLiteral("نجاح");
      view.color = Kit::green;
      break;
    case OpStatus::failed:
      word = QStringLiteral("فشل");
      view.color = Kit::red;
      break;
    case OpStatus::cancelled:
      word = QStringLiteral("أُلغيت");
      view.color = Kit::grey;
      break;
  }
  // Only success has an icon of its own; the other outcomes share one and differ by word and
  // colour.
  view.icon = op.status == OpStatus::success ? "emoji_events" : "flag";
  view.title = qtext(op.name) + QStringLiteral(": ") + word;
  // Without an end day the length runs to today. Both ends count, hence the + 1 below: start 10
  // and end 12 make 3 days, and an operation over on its first day makes 1.
  const int last = op.endDay ? *op.endDay : static_cast<int>(state.day);
  view.line = qtext(def.name) + QStringLiteral(" على ") + opPlaceOf(controller, op.target) +
              QStringLiteral(" · ") + counted(last - op.startDay + 1, nouns::day);
  view.phases = def.phases;
  // Success points one past the last phase, so with 4 phases current is 4 and every chip reads as
  // done. Any other outcome keeps the phase reached, which shows where it stopped.
  view.current = op.status == OpStatus::success ? static_cast<int>(def.phases.size()) : op.phase;
  // The 1200 era fights without aircraft or missiles, so their figures would have nothing to tell;
  // days fought and battle preparation stand instead.
  if (isMedieval()) {
    view.stats = {
        {QStringLiteral("يوم قتال"), Fmt::count(last - op.startDay + 1), "calendar_month"},
        {QStringLiteral("تمهيد المعركة"), opPercentOf(op.prep()), "trending_up"},
    };
  } else {
    view.stats = {
        {QStringLiteral("طلعة جوية"), Fmt::count(op.sorties), "flight"},
        {QStringLiteral("صاروخ أصاب"),
         QString::number(op.missilesHit) + QStringLiteral("/") + QString::number(op.missilesFired), "rocket"},
        {QStringLiteral("طائرة مفقودة"), QString::number(op.planesLost), "airplanemode_inactive"},
        {QStringLiteral("تمهيد المعركة"), opPercentOf(op.prep()), "trending_up"},
    };
  }
  // Goes through the shared helper so that report and card drop the same lines.
  view.log = opNewestLog(op.log, kReportLog);
  return view;
}

void showOperationReport(QWidget* context, GameController& controller, const MilitaryOperation& op,
                         std::function<void()> done) {
  haptic(Haptic::heavy);
  // The view is a copy, and op is not used after this line, so the reference need only be valid
  // during this call.
  const OperationReportView view = operationReportView(controller, op);
  // Copies done, because the dialog outlives this function.
  auto* route = new DialogRoute(true, [done](const QVariant&) {
    if (done) done();
  });
  route->setObjectName(QStringLiteral("op-report"));
  QWidget* box = route->box();
  box->setFixedWidth(380 + 48);
  QBoxLayout* content = route->content();
  content->setSpacing(8);
  auto* icon = new IconView(iconNamed(view.icon), 46, argb(view.color), box);
  icon->setObjectName(QStringLiteral("op-report-icon"));
  content->addWidget(icon, 0, Qt::AlignHCenter);
  QLabel* title =
      centredLabel(wrappedLabel(view.title, 17, 900, 0xFFFFFFFF, QStringLiteral("op-report-title"), box));
  content->addWidget(title);
  content->addWidget(
      centredLabel(wrappedLabel(view.line, 12, 500, Kit::grey, QStringLiteral("op-report-line"), box)));
  content->addWidget(new PhaseTimeline(view.phases, view.current, box, QStringLiteral("op-report-timeline")));
  auto* stats = new QHBoxLayout;
  stats->setSpacing(6);
  // Each cell gets the same stretch, so two figures or four share the full width evenly.
  for (std::size_t i = 0; i < view.stats.size(); ++i) {
    const OpStatView& s = view.stats[i];
    auto* cell = new QWidget(box);
    cell->setObjectName(QStringLiteral("op-report-stat-") + QString::number(i));
    // The cell is named by its value; the label is a separate text inside it.
    cell->setAccessibleName(s.value);
    auto* lines = new QVBoxLayout(cell);
    lines->setContentsMargins(0, 4, 0, 4);
    lines->setSpacing(2);
    lines->addWidget(new IconView(iconNamed(s.icon), 18, argb(Kit::grey), cell), 0, Qt::AlignHCenter);
    lines->addWidget(centredLabel(plainLabel(s.value, 15, 900, Qt::white, cell)));
    lines->addWidget(centredLabel(plainLabel(s.label, 10, 600, argb(Kit::grey), cell)));
    stats->addWidget(cell, 1);
  }
  content->addLayout(stats);
  for (qsizetype i = 0; i < view.log.size(); ++i)
    content->addWidget(opLogLine(view.log[i], QStringLiteral("op-report-log-") + QString::number(i), box));
  content->addSpacing(6);
  // Guarded, as the button's callback must not keep a plain pointer to a dialog that may already
  // be deleted.
  const QPointer<DialogRoute> shown(route);
  // The button only closes the route. done then runs from the route's closing callback, so calling
  // it here as well would run it twice.
  auto* ok = new FilledButton({.label = QStringLiteral("حسناً"),
                               .action =
                                   [shown] {
                                     if (shown) shown->close();
                                   },
                               .expand = true},
                              box);
  ok->setObjectName(QStringLiteral("op-report-ok"));
  content->addWidget(ok);
  // Without a dialog on screen there is no closing to wait for, so a caller that continues in done
  // would otherwise be left hanging.
  if (!showDialogRoute(context, route) && done) done();
}

}  // namespace dravik
