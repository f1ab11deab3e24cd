// A strike's report: the engine's figures looked for after the launch, and the notice that shows
// them.

#include "features/navy_air/strikes_panel.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "ui/chip_wrap.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/later.h"
#include "ui/live_page.h"
#include "ui/still_shown.h"
#include "ui/strike_animation.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {

// ---- The report ---------------------------------------------------------------------------------

namespace {

/// One look at the world for the player's newest report with the text.
const StrikeReport* _matching(const GameState& state, const std::string& text) {
  // New reports sit at the end of the list, so the walk runs backwards and the latest match wins.
  // The result points into the world's own list: copy what you need before the world can change,
  // as _look does.
  for (auto it = state.strikeReports.rbegin(); it != state.strikeReports.rend(); ++it)
    if (it->attacker == state.player && it->text == text) return &*it;
  return nullptr;
}

// What one wait for a report carries from look to look. The guard and the controller are QPointers
// because the wait spans timer delays, and either object may be destroyed in between; the pointer
// then reads as null instead of dangling.
struct Poll {
  QPointer<QWidget> guard;
  QPointer<GameController> controller;
  std::string text;
  // Looks still allowed, counting the one in progress.
  int left = StrikesPanel::kPolls;
  std::function<void(StrikeFigures)> done;
};

// One step of the wait: it ends in silence, ends with an answer, or books the next step. The order
// matters, as the guard and controller are tested before the world is read.
void _look(const std::shared_ptr<Poll>& poll) {
  if (!stillShown(poll->guard) || !poll->controller) return;
  const QString text = qtext(poll->text);
  // Launched and intercepted are copied out of the report here, so the figures stay valid whatever
  // later happens to the world's list.
  if (const StrikeReport* r = _matching(poll->controller->state(), poll->text))
    return poll->done(
        {.ok = true, .measured = true, .launched = r->launched, .intercepted = r->intercepted, .text = text});
  // The count drops after a failed look, so 15 allows fifteen looks with fourteen waits between
  // them, about 14 × 150 = 2100 ms. The strike still counts as ok then, but unmeasured, with the
  // engine's sentence alone.
  if (--poll->left <= 0) return poll->done({.ok = true, .measured = false, .text = text});
  // The lambda's copy of the shared pointer keeps the poll alive until the next look. Looks cannot
  // overlap, since each one books its successor only when it has finished.
  runLater(poll->guard, StrikesPanel::kPollMs, [poll] { _look(poll); });
}

}  // namespace

// The first look happens at once, so `done` may run before this function returns, both for a
// refusal and for a report already in the world. Callers must have their own state ready before
// calling.
void reportStrike(QWidget* guard, GameController& controller, const CommandResult& result,
                  std::function<void(StrikeFigures)> done) {
  const std::string msg = result.msg.value_or(std::string());
  // An accepted command without a message is treated like a refusal, because the text is the key
  // by which the report is found.
  if (!result.ok || msg.empty()) {
    if (stillShown(QPointer<QWidget>(guard)) && done)
      done({.ok = false, .text = msg.empty() ? QStringLiteral("لم تنطلق الضربة") : qtext(msg)});
    return;
  }
  auto poll = std::make_shared<Poll>();
  poll->guard = guard;
  poll->controller = &controller;
  poll->text = msg;
  poll->done = std::move(done);
  _look(poll);
}

// Widgets are added strictly from top to bottom, so the position of each call here is the position
// on screen.
DialogRoute* showStrikeNotice(QWidget* context, const StrikeNotice& notice, const QString& text,
                              const std::function<void(QBoxLayout* content, QWidget* box)>& middle) {
  auto* route = new DialogRoute(true, {});
  route->setObjectName(notice.name);
  if (notice.fill != 0) route->setFill(argb(notice.fill));
  QBoxLayout* content = route->content();
  QWidget* box = route->box();
  content->addWidget(new IconView(iconNamed(notice.icon), notice.iconSize, argb(notice.iconColor), box), 0,
                     Qt::AlignHCenter);
  if (notice.afterIcon > 0) content->addSpacing(notice.afterIcon);
  QLabel* heading = centredLabel(plainLabel(notice.title, notice.titleSize, 900, Qt::white, box));
  heading->setObjectName(QStringLiteral("dialog-title"));
  content->addWidget(heading);
  content->addSpacing(notice.afterTitle);
  // Called during the build, before this function returns, so a callback may capture the caller's
  // locals by reference.
  if (middle) middle(content, box);
  QLabel* body = centredLabel(plainLabel(text, 13, 500, Qt::white, box));
  body->setObjectName(QStringLiteral("dialog-text"));
  // Keeps QLabel from guessing the format and reading markup into the text it is handed.
  body->setTextFormat(Qt::PlainText);
  content->addWidget(body);
  content->addSpacing(notice.afterText);
  auto* ok = new PrimaryButton({.label = QStringLiteral("حسناً"), .action = [route] { route->close(); }}, box);
  ok->setObjectName(QStringLiteral("dialog-ok"));
  content->addWidget(ok, 0, Qt::AlignHCenter);
  return showDialogRoute(context, route) ? route : nullptr;
}

// A refused strike gets the block icon, the red colour and a title without the place; the body
// text then carries the reason.
QWidget* showStrikeReport(QWidget* context, const QString& place, const StrikeFigures& figures) {
  const StrikeNotice notice{
      .name = QStringLiteral("strike-report"),
      .icon = figures.ok ? "local_fire_department" : "block",
      .iconColor = figures.ok ? Kit::amber : Kit::red,
      .title = figures.ok ? QStringLiteral("تقرير الضربة: ") + place : QStringLiteral("لم تنطلق الضربة"),
      .afterIcon = 6,
      .afterTitle = 10,
      .afterText = 16,
  };
  // The reference capture holds because showStrikeNotice runs the callback before it returns and
  // does not keep it.
  return showStrikeNotice(context, notice, figures.text, [&figures](QBoxLayout* content, QWidget* box) {
    // Figures nobody measured are not drawn: only the engine's sentence stands then.
    if (figures.ok && figures.measured && figures.launched > 0) {
      auto* scene = new StrikeAnimation(static_cast<int>(figures.launched),
                                        static_cast<int>(figures.intercepted), 150, box);
      scene->setObjectName(QStringLiteral("strike-animation"));
      scene->setMinimumWidth(320);
      content->addWidget(scene);
      content->addSpacing(10);
      // Builds one figure tile. The value also becomes the accessible name, formatted exactly as
      // on screen.
      auto tile = [box](const QString& name, const QString& label, std::int64_t value, const char* icon,
                        unsigned int color) {
        auto* t = new StatTile({.label = label,
                                .value = Fmt::count(static_cast<double>(value)),
                                .icon = iconNamed(icon),
                                .color = argb(color)},
                               box);
        t->setObjectName(name);
        t->setAccessibleName(Fmt::count(static_cast<double>(value)));
        return t;
      };
      auto* tiles = new QHBoxLayout;
      tiles->setSpacing(8);
      tiles->addWidget(tile(QStringLiteral("strike-launched"), QStringLiteral("أُطلق"), figures.launched,
                            "rocket_launch", Kit::amber));
      tiles->addWidget(tile(QStringLiteral("strike-intercepted"), QStringLiteral("اعتُرض"),
                            figures.intercepted, "shield", 0xFF7DD3FC));
      // Hits are not reported separately but derived: 12 launched and 5 intercepted show 7.
      tiles->addWidget(tile(QStringLiteral("strike-hit"), QStringLiteral("أصاب"),
                            figures.launched - figures.intercepted, "gps_fixed", Kit::red));
      content->addLayout(tiles);
      content->addSpacing(10);
    }
  });
}

}  // namespace dravik
