// The single-player day clock and what follows each game day: toasts and
// alerts, sound, breaking news, map recolouring, the month's report and save,
// the rank celebration and the automatic pause.
#include "game/day_clock.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "game/services/audio_service.h"
#include "game/services/profile_service.h"
#include "ui/format.h"
#include "ui/haptics.h"
#include "ui/icons.h"
#include "ui/ui_clock.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "model/game_state.h"

namespace dravik {

DayClock::DayClock(GameController& game)
    : game_(game), clock_(UiClock::current()), timer_(clock_.createTimer()), lastTickMs_(clock_.nowMs()) {
  timer_->onTimeout = [this] { _onTimer(); };
}

DayClock::~DayClock() = default;

void DayClock::stop() {
  timer_->stop();
}

bool DayClock::_playing() const {
  return !game_.state().outcome.over();
}

void DayClock::setSpeed(int speed) {
  if (speed == speed_ || game_.online().session()) return;
  haptic(Haptic::selection);
  speed_ = speed;
  pauseCause_.reset();
  timer_->stop();
  if (speed_ > 0 && _playing() && !background_) {
    lastTickMs_ = clock_.nowMs();
    timer_->start(kDayMs.at(static_cast<std::size_t>(speed_)));
  }
  Q_EMIT game_.changed();
}

// Both the periodic day and the resume one-shot land here. The days keep their schedule: the
// timer fires late behind the interface's work of a day, and the next day is one interval after
// this one's time, not after the moment it ran.
void DayClock::_onTimer() {
  const qint64 interval = kDayMs.at(static_cast<std::size_t>(speed_));
  const qint64 now = clock_.nowMs();
  qint64 due = lastTickMs_ + interval;
  // A whole day behind (the machine stalled): the schedule starts again now rather than
  // running the missed days in a burst.
  if (now - due >= interval) due = now;
  lastTickMs_ = due;
  timer_->start(static_cast<int>(due + interval - now));
  _advance();
}

void DayClock::setBackground(bool background) {
  if (background == background_ || game_.disposed()) return;
  background_ = background;
  if (OnlineSession* session = game_.online().session()) {
    session->setBackground(background);
    return;
  }
  const qint64 now = clock_.nowMs();
  if (background) {
    elapsedMs_ = 0;
    if (timer_->isActive()) {
      timer_->stop();
      elapsedMs_ = now - lastTickMs_;
    }
    return;
  }
  if (speed_ <= 0 || !_playing() || timer_->isActive()) return;
  // The interrupted day completes with the rest of its interval; the rhythm goes on from there.
  const int interval = kDayMs.at(static_cast<std::size_t>(speed_));
  lastTickMs_ = now - elapsedMs_;
  timer_->start(static_cast<int>(std::max<qint64>(0, interval - elapsedMs_)));
}

double DayClock::dayFraction() const {
  if (const OnlineSession* session = game_.online().session()) {
    const std::optional<RoundInfo> round = session->round();
    if (!round || round->mpd <= 0) return 0;
    const double dayMs = round->mpd * 60000;
    return std::clamp(1 - static_cast<double>(session->nextDay().count()) / dayMs, 0.0, 1.0);
  }
  if (speed_ == 0) return 0;
  const double run = static_cast<double>(clock_.nowMs() - lastTickMs_);
  return std::clamp(run / kDayMs.at(static_cast<std::size_t>(speed_)), 0.0, 1.0);
}

void DayClock::_advance() {
  if (game_.disposed()) return;
  GameState& state = game_.sim_->state;
  const auto monthBefore = state.date().month();
  const bool overBefore = state.outcome.over();

  game_.sim_->tick();
  ++game_.revision_;

  std::optional<PauseCause> cause;
  bool alarm = false;
  bool good = false;
  for (SimNotice& queued : game_.sim_->notices) {
    auto notice = std::make_shared<const SimNotice>(std::move(queued));
    game_.alerts().record(state.date(), notice);
    game_.alerts().pushToast(notice);
    // A notice whose switch is off still shows but no longer stops the clock.
    if (!cause) cause = pauseCauseOf(*notice, state.settings);
    if (notice->kind == NoticeKind::war && notice->pause) haptic(Haptic::heavy);
    alarm = alarm || notice->kind == NoticeKind::war || notice->kind == NoticeKind::danger;
    good = good || notice->kind == NoticeKind::success || notice->kind == NoticeKind::construction;
  }
  if (alarm)
    sfx(Sfx::alert);
  else if (good)
    sfx(Sfx::success);
  game_.sim_->notices.clear();

  if (game_.breaking_.takeToday(state, game_.revision_)) haptic(Haptic::heavy);

  game_.alerts().trimToasts();
  if (!cause && !state.pendingEvents.empty() && state.settings.pauseEvents)
    cause = waitingCardsCause(*game_.sim_);

  game_.map().afterDay(state, game_.selection().mode());

  if (state.date().month() != monthBefore) {
    _monthly();
    _monthReport();
  } else if (!overBefore && state.outcome.over()) {
    // The ended world replaces the month's save, so the menu does not offer to continue a game already over.
    game_.autosave();
  }

  game_.guide().check();

  const CountryState& me = state.countries.at(static_cast<std::size_t>(state.player));
  // The day the world ends shows its outcome alone: a rise in rank drew its card under the dialog.
  if (!state.outcome.over() && lastRank_ > 0 && me.rank > 0 && me.rank < lastRank_) {
    game_.celebrate({.title = QStringLiteral("تقدّم في الترتيب العالمي!"),
                     .text = QString::fromStdString(state.nameOf(state.player)) +
                             QStringLiteral(" الآن في المركز #") + QString::number(me.rank),
                     .icon = iconNamed("trending_up"),
                     .color = QColor::fromRgba(0xFFF59E0B)});
  }
  if (me.rank > 0) lastRank_ = me.rank;

  if (!_playing() || cause) setSpeed(0);
  if (_playing() && cause) pauseCause_ = std::move(cause);
  Q_EMIT game_.changed();
}

void DayClock::_monthly() {
  game_.autosave();
  // Evaluated on this month's world; the news of new achievements comes on its own, after the day.
  std::vector<const AchievementDef*> unlocked = game_.profile().evaluate(game_.sim_->state);
  if (unlocked.empty()) return;
  QPointer<GameController> self(&game_);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [self, unlocked = std::move(unlocked)] {
        if (!self || self->disposed()) return;
        self->alerts().addAchievements(unlocked);
        Q_EMIT self->changed();
      },
      Qt::QueuedConnection);
}

void DayClock::_monthReport() {
  const GameState& state = game_.sim_->state;
  const CountryState& me = state.countries.at(static_cast<std::size_t>(state.player));
  const CountrySnapshotLite now{.treasury = me.treasury, .approval = me.approval, .rank = me.rank};
  const std::optional<CountrySnapshotLite> before = std::exchange(lastMonth_, now);
  if (!before) return;

  const double approvalChange = now.approval - before->approval;
  QStringList parts = {
      QStringLiteral("الخزينة ") + Fmt::money(now.treasury - before->treasury, true),
      QStringLiteral("الرضا ") + (approvalChange >= 0 ? QStringLiteral("+") : QString()) +
          QString::fromStdString(oneDecimal(approvalChange)),
  };
  if (now.rank != before->rank && before->rank > 0)
    parts << QStringLiteral("الترتيب ") + QString::number(before->rank) + QStringLiteral(" ← ") +
                 QString::number(now.rank);

  const auto monthEnded =
      std::chrono::year_month_day(std::chrono::sys_days(state.date()) - std::chrono::days(1));
  const QString text = QStringLiteral("تقرير ") + Fmt::monthYear(monthEnded) + QStringLiteral(": ") +
                       parts.join(QStringLiteral(" · "));
  game_.alerts().pushToast(std::make_shared<const SimNotice>(NoticeKind::info, text.toStdString()));
}

}  // namespace dravik
