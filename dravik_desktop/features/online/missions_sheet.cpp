/*
 * Shows the daily and weekly missions and lets the player claim their gold. Data moves one way:
 * loadMissions stores the answer, error and pending request in state_, missionsView turns those
 * into a plain view, and rebuild_ draws that view from scratch. A claim button calls loadMissions
 * again, and the reply to a claim replaces the whole list. One request runs at a time, tracked by
 * state_.inFlight, and each change of state must be followed by rebuild_ to become visible.
 */
#include "features/online/missions_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/round_gold.h"
#include "features/online/sheet_column.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/online/online_session.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "model/json_util.h"
#include "ui/counted.h"

namespace dravik {
namespace {

constexpr double kMissionsHeight = 0.75;

// Anything that is not a finite number reads as 0, so the divisions, clamps and roundings that use
// the result never meet NaN or infinity.
double _missionNumber(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || !isJsonNumber(*v)) return 0;
  const double real = jsonReal(*v);
  return std::isfinite(real) ? real : 0;
}

QString _missionText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? qtext(std::string_view(v->get_string())) : QString();
}

bool _missionFlag(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_bool() && v->get_bool();
}

/// The reward as the server wrote it: a whole number without a fraction.
QString _missionGold(const json::object& o) {
  const json::value* v = o.if_contains("gold");
  if (!v) return QStringLiteral("0");
  // Text is passed through unchanged, with no check that it holds a number.
  if (v->is_string()) return qtext(std::string_view(v->get_string()));
  if (v->is_int64()) return QString::number(v->get_int64());
  if (v->is_uint64()) return QString::number(v->get_uint64());
  if (v->is_double()) {
    const double d = v->get_double();
    if (!std::isfinite(d)) return QStringLiteral("0");
    // A real such as 50.0 is shown as "50", while 12.5 keeps its fraction. The 1e15 bound keeps
    // the cast well inside the range of qint64.
    return d == std::trunc(d) && std::abs(d) < 1e15 ? QString::number(static_cast<qint64>(d))
                                                    : QString::number(d);
  }
  return QStringLiteral("0");
}

QString _missionProgress(const QString& id, double progress, double target) {
  const qint64 whole = std::llround(target);
  // Growth is a percentage where tenths matter, so it is neither floored nor capped: 2.34 towards
  // 5 shows 2.3% of 5%.
  if (id == QStringLiteral("growth"))
    return QString::number(progress, 'f', 1) + QStringLiteral("% من ") + QString::number(whole) +
           QStringLiteral("%");
  // Rounds down so that a target never looks reached early: 3.9 of 5 shows 3. Going past the
  // target shows the target, so 7 of 5 reads 5 of 5, and negative progress shows 0. The inner
  // clamp keeps the cast to an integer in range.
  const qint64 reached = std::clamp<qint64>(
      static_cast<qint64>(std::floor(std::clamp(progress, -1e15, 1e15))), 0, std::max<qint64>(whole, 0));
  return QString::number(reached) + QStringLiteral(" من ") + QString::number(whole);
}

// Builds the rows of one list in the received order. A missing list, or one that is not an array,
// gives no rows, and entries that are not objects are skipped.
std::vector<MissionRowView> _missionRows(const json::object& received, std::string_view list, bool daily,
                                         const std::optional<QString>& inFlight) {
  std::vector<MissionRowView> rows;
  const json::value* missions = received.if_contains(list);
  if (!missions || !missions->is_array()) return rows;
  for (const json::value& entry : missions->get_array()) {
    if (!entry.is_object()) continue;
    const json::object& m = entry.get_object();
    MissionRowView row;
    row.id = _missionText(m, "id");
    row.daily = daily;
    // The prefix keeps a daily and a weekly mission with the same id apart: "growth" becomes
    // "d:growth" in the daily list. loadMissions builds the same form for inFlight, so both places
    // must change together.
    row.key = daily ? QStringLiteral("d:") + row.id : row.id;
    row.name = _missionText(m, "name");
    row.how = _missionText(m, "how");
    const json::value* icon = m.if_contains("icon");
    row.icon = iconFor(icon && icon->is_string() ? std::string_view(icon->get_string()) : std::string_view());
    const QString gold = _missionGold(m);
    row.reward = QStringLiteral("+") + gold + QStringLiteral(" ذهب");
    const double target = _missionNumber(m, "target");
    const double progress = _missionNumber(m, "progress");
    // Progress 3 of 4 fills 0.75. A target of 0 or less shows a full bar instead of dividing by
    // it, though done still comes from the server's own flag.
    row.fill = target <= 0 ? 1.0 : std::clamp(progress / target, 0.0, 1.0);
    row.done = _missionFlag(m, "done");
    row.paid = _missionFlag(m, "paid");
    row.progress = _missionProgress(row.id, progress, target);
    // A label exists just for a reward that is earned and not yet collected. The row being claimed
    // shows an ellipsis, and any request under way, even a plain load, disables the button on
    // every row.
    if (!row.paid && row.done) {
      row.claimLabel = inFlight == row.key ? QStringLiteral("…")
                                           : QStringLiteral("استلم ") + gold + QStringLiteral(" ذهب");
      row.claimEnabled = !inFlight;
    }
    row.highlighted = row.done && !row.paid;
    rows.push_back(std::move(row));
  }
  return rows;
}

/// A mission's card, its border amber while its reward waits.
class MissionsSheetMissionCard : public QWidget {
 public:
  MissionsSheetMissionCard(bool highlighted, QWidget* parent) : QWidget(parent), highlighted_(highlighted) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half the thicker pen's width, so the 1.5 pixel border lies inside the widget
    // and is not cut off at its edges.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(highlighted_ ? QPen(argb(Kit::amber), 1.5) : QPen(withAlpha(0xFFFFFFFF, 0.08), 1));
    p.setBrush(eraCardColor());
    p.drawRoundedRect(box, 14, 14);
  }

 private:
  bool highlighted_;
};

}  // namespace

// Picks the unit by size: 30.4 hours is passed on as a span of 30 hours, 1.5 becomes 2 hours, and
// 0.01 becomes 1 minute because minutes round up. Negative or non-finite input counts as 0
// minutes.
QString missionTimeLeft(double hours) {
  const double h = std::isfinite(hours) ? std::max(0.0, hours) : 0.0;
  // Days and their hours as every span of real time is counted ("6 أيام و5 ساعات"), not "6.2 يوم".
  if (h >= 24) return remainingText(std::chrono::hours(std::llround(h)));
  if (h >= 1) return counted(std::llround(h), nouns::hour);
  return counted(static_cast<long long>(std::ceil(h * 60)), nouns::minute);
}

MissionsView missionsView(const std::optional<json::object>& received, const std::optional<QString>& error,
                          const std::optional<QString>& inFlight) {
  MissionsView view;
  // An error wins over data already received, so a list kept in state_ stays hidden for as long as
  // the error is set.
  if (error) {
    view.error = error;
    return view;
  }
  if (!received) {
    view.waiting = true;
    return view;
  }
  view.daily = _missionRows(*received, "daily", true, inFlight);
  view.weekly = _missionRows(*received, "list", false, inFlight);
  // The daily heading is set just when there are daily rows, and rebuild_ uses it to decide
  // whether to draw that section. The weekly heading is set even for an empty list.
  if (!view.daily.empty())
    view.dailyTitle = QStringLiteral("مهام اليوم · تتجدد بعد ") +
                      missionTimeLeft(_missionNumber(*received, "dailyHoursLeft"));
  view.weeklyTitle =
      QStringLiteral("مهام الأسبوع · تتجدد بعد ") + missionTimeLeft(_missionNumber(*received, "hoursLeft"));
  return view;
}

// ---- The sheet --------------------------------------------------------------------------------------

MissionsSheet::MissionsSheet(GameController& controller, std::optional<OnlineApi> api, QWidget* parent)
    : QWidget(parent), controller_(&controller), api_(std::move(api)) {
  setObjectName(QStringLiteral("missions"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Starts the first load at once. It calls rebuild_ itself, so the frame's layout has to exist by
  // now.
  loadMissions();
}

// Loads the list, or claims one mission when claim holds its id without the daily prefix. Without
// a session or an api it shows the offline hint and sends nothing.
void MissionsSheet::loadMissions(std::optional<QString> claim, bool daily) {
  OnlineSession* session = controller_ ? controller_->online().session() : nullptr;
  if (!session || !api_) {
    state_.error = qtext(kMissionsOfflineText);
    return rebuild_();
  }
  // A second call while one is pending is dropped, not queued, so a repeated click cannot send the
  // same claim twice.
  if (state_.inFlight) return;
  const bool claiming = claim.has_value();
  // A plain load stores an empty string rather than no value: the request counts as pending, yet
  // no particular mission is marked as being claimed.
  state_.inFlight = claiming ? (daily ? QStringLiteral("d:") + *claim : *claim) : QString();
  // Redraws before the request goes out, so the spinner or the disabled claim buttons appear while
  // waiting.
  rebuild_();
  const QPointer<MissionsSheet> self(this);
  // Passing this as the context runs the continuation in the widget's thread. Taking the QFuture
  // instead of its value means it also runs after a failure, which result() then rethrows into the
  // catch below.
  api_->missions(session->token(), claim, daily).then(this, [self, claiming](QFuture<json::object> answer) {
    // The sheet may have been closed during the request, so self is checked before any member is
    // touched.
    if (!stillShown(self.data())) return;
    try {
      self->state_.view = answer.result();
      self->state_.error.reset();
      if (claiming) showToast(self, QStringLiteral("استلمت الجائزة ذهباً 🎉"));
    } catch (const OnlineException& e) {
      // A failed claim keeps the list on screen and reports in a toast. A failed load, or a
      // failure with no list yet, puts the message in place of the list.
      if (!claiming || !self->state_.view)
        self->state_.error = e.message;
      else
        showToast(self, e.message, true);
    }
    // Cleared on success and on failure alike, and before the redraw; otherwise the claim buttons
    // would stay disabled and later loads would be dropped.
    self->state_.inFlight.reset();
    self->rebuild_();
  });
}

// Builds one card whose object names all end in row.key, so widgets of a daily and a weekly
// mission with the same id stay distinguishable.
QWidget* MissionsSheet::row_(const MissionRowView& row, QWidget* parent) {
  auto* card = new MissionsSheetMissionCard(row.highlighted, parent);
  card->setObjectName(QStringLiteral("mission-") + row.key);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(row.icon, 20, argb(Kit::amber), card));
  QLabel* name = plainLabel(row.name, 14, 800, Qt::white, card);
  name->setObjectName(QStringLiteral("mission-name-") + row.key);
  head->addWidget(name, 1);
  QLabel* reward = plainLabel(row.reward, 12.5, 800, argb(Kit::amber), card);
  reward->setObjectName(QStringLiteral("mission-reward-") + row.key);
  head->addWidget(reward);
  column->addLayout(head);
  column->addWidget(
      wrappedLabel(row.how, 12, 500, Kit::grey, QStringLiteral("mission-how-") + row.key, card));
  auto* meter = new MeterBar(row.fill, argb(row.done ? Kit::green : Kit::amber), 7, card);
  meter->setObjectName(QStringLiteral("mission-meter-") + row.key);
  column->addWidget(meter);
  auto* foot = new QHBoxLayout;
  QLabel* progress = plainLabel(row.progress, 12.5, 700, Qt::white, card);
  progress->setObjectName(QStringLiteral("mission-progress-") + row.key);
  foot->addWidget(progress);
  foot->addStretch(1);
  if (row.paid) {
    QLabel* paid = plainLabel(QStringLiteral("استلمت الجائزة ✓"), 12.5, 800, argb(Kit::green), card);
    paid->setObjectName(QStringLiteral("mission-paid-") + row.key);
    foot->addWidget(paid);
  } else if (row.claimLabel) {
    const QPointer<MissionsSheet> self(this);
    // Copied because row refers into shown_, which rebuild_ replaces as soon as the click starts a
    // request. The plain id is kept, not the key, since loadMissions adds the prefix itself.
    const QString id = row.id;
    const bool daily = row.daily;
    auto* claim = new PrimaryButton({.label = *row.claimLabel,
                                     .action = row.claimEnabled ? std::function<void()>([self, id, daily] {
                                       if (self) self->loadMissions(id, daily);
                                     })
                                                                : std::function<void()>(),
                                     .icon = iconNamed("redeem"),
                                     .color = argb(Kit::amber),
                                     .compact = true},
                                    card);
    claim->setObjectName(QStringLiteral("mission-claim-") + row.key);
    claim->setEnabled(row.claimEnabled);
    foot->addWidget(claim);
  }
  column->addLayout(foot);
  return card;
}

// Recomputes the view and fills a fresh column instead of updating widgets in place, so no pointer
// to a card or button should be kept across calls.
void MissionsSheet::rebuild_() {
  shown_ = missionsView(state_.view, state_.error, state_.inFlight);
  QVBoxLayout* column = freshSheetColumn(content_, this, QStringLiteral("missions-list"));
  QWidget* body = column->parentWidget();
  column->addWidget(wrappedLabel(
      QStringLiteral("مهمتان يومياً وثلاث مهام أسبوعياً، نفسها لكل اللاعبين. أنجزها واستلم جائزتها ذهباً."),
      12.5, 500, Kit::grey, QStringLiteral("missions-intro"), body));
  if (shown_.error) {
    auto* hint = new EmptyHint(*shown_.error, iconNamed("cloud_off"), body);
    hint->setObjectName(QStringLiteral("missions-error"));
    column->addWidget(hint);
  } else if (shown_.waiting) {
    auto* spinner = new QProgressBar(body);
    spinner->setObjectName(QStringLiteral("missions-spinner"));
    // An equal minimum and maximum of 0 puts the Qt progress bar into its busy animation, which
    // suits a wait of unknown length.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 4);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  } else {
    if (shown_.dailyTitle) {
      auto* title = new SectionTitle(*shown_.dailyTitle, iconNamed("today"), nullptr, argb(Kit::teal), body);
      title->setObjectName(QStringLiteral("missions-daily-title"));
      column->addWidget(title);
      for (const MissionRowView& row : shown_.daily) column->addWidget(row_(row, body));
    }
    auto* title =
        new SectionTitle(shown_.weeklyTitle, iconNamed("date_range"), nullptr, argb(Kit::amber), body);
    title->setObjectName(QStringLiteral("missions-weekly-title"));
    column->addWidget(title);
    for (const MissionRowView& row : shown_.weekly) column->addWidget(row_(row, body));
  }
  column->addStretch(1);
}

void showWeeklyMissions(QWidget* context, GameController& controller, std::function<void()> done,
                        std::optional<OnlineApi> api) {
  // Wraps done so that an empty callback can be called too. It runs right here when the sheet is
  // refused, and is otherwise handed on to the panel.
  auto over = [done = std::move(done)] {
    if (done) done();
  };
  OnlineSession* session = controller.online().session();
  // Checked before the guide records the visit, so a round without gold shows a toast and does not
  // count as having opened the missions.
  if (session && roundWithoutGold(*session)) {
    showToast(context, qtext(kNoGoldText), true);
    return over();
  }
  controller.guide().visit(QStringLiteral("missions"));
  // An api given by the caller takes precedence. With neither an api nor a session the panel still
  // opens, and the sheet then shows its offline hint.
  if (session && !api) api = sessionApi(*session);
  showPanelSheet(
      context, controller, kMissionsHeight,
      [api](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("missions-sheet"),
                              {.title = QStringLiteral("المهام"),
                               .icon = iconNamed("task_alt"),
                               .iconColor = argb(Kit::amber),
                               .child = new MissionsSheet(controller, api)});
      },
      std::move(over));
}

void registerMissionsSheet(Navigator& navigator) {
  addGameEntry<ShowWeeklyMissions>(navigator, [](QWidget* window, GameController& controller, auto done) {
    showWeeklyMissions(window, controller, done);
  });
}

}  // namespace dravik
