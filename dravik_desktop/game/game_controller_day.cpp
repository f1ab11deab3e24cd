// The single-player day clock and what follows each game day: toasts and
// alerts, sound, breaking news, map recolouring, the month's report and save,
// the rank celebration and the automatic pause.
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
#include "engine/sim.h"
#include "engine/texts.h"
#include "model/game_state.h"

namespace dravik {

bool GameController::_playing() const { return !sim_->state.outcome.over(); }

void GameController::setSpeed(int speed) {
  if (speed == speed_ || session_) return;
  haptic(Haptic::selection);
  speed_ = speed;
  pauseCause_.reset();
  timer_->stop();
  if (speed_ > 0 && _playing() && !background_) {
    lastTickMs_ = clock_.nowMs();
    timer_->start(kDayMs.at(static_cast<std::size_t>(speed_)));
  }
  Q_EMIT changed();
}

// Both the periodic day and the resume one-shot land here. The days keep their schedule: the
// timer fires late behind the interface's work of a day, and the next day is one interval after
// this one's time, not after the moment it ran.
void GameController::_onTimer() {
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

void GameController::setBackground(bool background) {
  if (background == background_ || disposed_) return;
  background_ = background;
  if (session_) {
    session_->setBackground(background);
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

double GameController::dayFraction() const {
  if (session_) {
    const std::optional<RoundInfo> round = session_->round();
    if (!round || round->mpd <= 0) return 0;
    const double dayMs = round->mpd * 60000;
    return std::clamp(1 - static_cast<double>(session_->nextDay().count()) / dayMs, 0.0, 1.0);
  }
  if (speed_ == 0) return 0;
  const double run = static_cast<double>(clock_.nowMs() - lastTickMs_);
  return std::clamp(run / kDayMs.at(static_cast<std::size_t>(speed_)), 0.0, 1.0);
}

std::int64_t GameController::controlHash(const GameState& state) {
  std::int64_t h = 17;
  for (const ProvinceState& p : state.provinces) {
    h = (h * 31 + p.controller() + 7 * p.owner + (p.nuclearScar ? 13 : 0)) & ((std::int64_t{1} << 30) - 1);
  }
  return h;
}

bool GameController::modeIsDynamic(MapMode mode, std::int64_t day) {
  switch (mode) {
    case MapMode::diplomacy:
    case MapMode::alliances:
      return day % 7 == 0;
    case MapMode::economy:
    case MapMode::unrest:
      return day % 15 == 0;
    default:
      return false;
  }
}

void GameController::_advance() {
  if (disposed_) return;
  GameState& state = sim_->state;
  const auto monthBefore = state.date().month();
  const bool overBefore = state.outcome.over();

  sim_->tick();
  ++revision_;

  std::optional<PauseCause> cause;
  bool alarm = false;
  bool good = false;
  for (SimNotice& queued : sim_->notices) {
    auto notice = std::make_shared<const SimNotice>(std::move(queued));
    alerts_.record(state.date(), notice);
    alerts_.pushToast(notice);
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
  sim_->notices.clear();

  for (const NewsItem& item : state.news) {
    if (item.day != state.day) break;
    if (item.importance >= 3) {
      breaking_ = std::make_shared<const NewsItem>(item);
      breakingAt_ = revision_;
      haptic(Haptic::heavy);
      break;
    }
  }

  alerts_.trimToasts();
  if (!cause && !state.pendingEvents.empty() && state.settings.pauseEvents) cause = waitingCardsCause(*sim_);

  const std::int64_t hash = controlHash(state);
  if (hash != lastControlHash_ || modeIsDynamic(selection_.mode(), state.day)) {
    lastControlHash_ = hash;
    ++mapVersion_;
  }

  if (state.date().month() != monthBefore) {
    _monthly();
    _monthReport();
  } else if (!overBefore && state.outcome.over()) {
    // The ended world replaces the month's save, so the menu does not offer to continue a game already over.
    autosave();
  }

  guide_.check();

  const CountryState& me = state.countries.at(static_cast<std::size_t>(state.player));
  // The day the world ends shows its outcome alone: a rise in rank drew its card under the dialog.
  if (!state.outcome.over() && lastRank_ > 0 && me.rank > 0 && me.rank < lastRank_) {
    celebrate({.title = QStringLiteral("تقدّم في الترتيب العالمي!"),
               .text = QString::fromStdString(state.nameOf(state.player)) + QStringLiteral(" الآن في المركز #") +
                       QString::number(me.rank),
               .icon = iconNamed("trending_up"),
               .color = QColor::fromRgba(0xFFF59E0B)});
  }
  if (me.rank > 0) lastRank_ = me.rank;

  if (!_playing() || cause) setSpeed(0);
  if (_playing() && cause) pauseCause_ = std::move(cause);
  Q_EMIT changed();
}

void GameController::_monthly() {
  autosave();
  // Evaluated on this month's world; the news of new achievements comes on its own, after the day.
  std::vector<const AchievementDef*> unlocked = profile_.evaluate(sim_->state);
  if (unlocked.empty()) return;
  QPointer<GameController> self(this);
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [self, unlocked = std::move(unlocked)] {
        if (!self || self->disposed_) return;
        self->alerts_.addAchievements(unlocked);
        Q_EMIT self->changed();
      },
      Qt::QueuedConnection);
}

void GameController::_monthReport() {
  const GameState& state = sim_->state;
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

  const auto monthEnded = std::chrono::year_month_day(std::chrono::sys_days(state.date()) - std::chrono::days(1));
  const QString text = QStringLiteral("تقرير ") + Fmt::monthYear(monthEnded) + QStringLiteral(": ") +
                       parts.join(QStringLiteral(" · "));
  alerts_.pushToast(std::make_shared<const SimNotice>(NoticeKind::info, text.toStdString()));
}

}  // namespace dravik
