/*
 * Keeps the lists behind toasts, alerts and announcements. The log and the important alerts grow
 * at the front, the toasts and both waiting queues at the back, so trimming cuts opposite ends but
 * drops the oldest either way. Dismissing a toast and the guide and link notices emit `changed`
 * themselves; recording, receiving and queueing do not, so their caller has to notify the views.
 */
#include "game/alert_log.h"

#include <algorithm>
#include <utility>

namespace dravik {

std::vector<AlertEntry> AlertLog::warAlerts() const {
  std::vector<AlertEntry> out;
  for (const AlertEntry& e : important_)
    if (!e.notice->topic || *e.notice->topic == "war") out.push_back(e);
  return out;
}

int AlertLog::unread() const {
  // With 130 entries and 10 read, the 120 left show as 99.
  return std::clamp(static_cast<int>(log_.size()) - read_, 0, 99);
}

void AlertLog::dismissToast(const NoticePtr& notice) {
  // Compares pointers, not texts: of two toasts with the same wording, only the one given goes.
  const auto at = std::find(toasts_.begin(), toasts_.end(), notice);
  if (at == toasts_.end()) return;
  toasts_.erase(at);
  Q_EMIT changed();
}

void AlertLog::guideNotice(const QString& text) {
  _toast(NoticeKind::success, text);
}

void AlertLog::linkNotice(const QString& text) {
  _toast(NoticeKind::danger, text);
}

void AlertLog::_toast(NoticeKind kind, const QString& text) {
  pushToast(std::make_shared<const SimNotice>(kind, text.toStdString()));
  trimToasts();
  Q_EMIT changed();
}

void AlertLog::announcementShown() {
  if (!announcements_.empty()) announcements_.erase(announcements_.begin());
}

void AlertLog::addAchievements(const std::vector<const AchievementDef*>& unlocked) {
  achievements_.insert(achievements_.end(), unlocked.begin(), unlocked.end());
}

const AchievementDef* AlertLog::takeAchievement() {
  if (achievements_.empty()) return nullptr;
  const AchievementDef* oldest = achievements_.front();
  achievements_.erase(achievements_.begin());
  return oldest;
}

void AlertLog::record(std::chrono::year_month_day date, const NoticePtr& notice) {
  const AlertEntry entry{date, notice};
  log_.insert(log_.begin(), entry);
  if (log_.size() > kAlertLogLimit) {
    log_.resize(kAlertLogLimit);
    read_ = std::clamp(read_, 0, static_cast<int>(kAlertLogLimit));
  }
  if (notice->alert) {
    important_.insert(important_.begin(), entry);
    if (important_.size() > kImportantLimit) important_.resize(kImportantLimit);
  }
}

void AlertLog::trimToasts() {
  // With six toasts and a limit of four, the first two go. The size check also keeps `end() -
  // kToastLimit` inside the vector.
  if (toasts_.size() > kToastLimit) toasts_.erase(toasts_.begin(), toasts_.end() - kToastLimit);
}

void AlertLog::receive(std::chrono::year_month_day date, NoticePtr notice) {
  // Recorded first, because either branch below moves the pointer away.
  record(date, notice);
  if (!std::string_view(notice->text).starts_with(kAnnouncementLead)) {
    pushToast(std::move(notice));
    return;
  }
  announcements_.push_back(std::move(notice));
  if (announcements_.size() > kAnnouncementLimit)
    announcements_.erase(announcements_.begin(), announcements_.end() - kAnnouncementLimit);
}

}  // namespace dravik
