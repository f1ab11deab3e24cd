#pragma once
// What the game has told the player and what the player has seen of it: the
// toasts on the map, the log of every notice with its date, the important ones
// kept apart, how far the player has read, and what waits for a dialog of its
// own (the paid announcements, the achievements of the month, the world's
// outcome).

#include <QObject>
#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/sim_notice.h"

namespace dravik {

struct AchievementDef;

/// Held once and shared by the toasts and both alert lists, so a toast tile keys on the notice itself.
using NoticePtr = std::shared_ptr<const SimNotice>;

struct AlertEntry {
  std::chrono::year_month_day date;  // the world's date when recorded
  NoticePtr notice;
};

class AlertLog : public QObject {
  Q_OBJECT

 public:
  static constexpr std::size_t kAlertLogLimit = 200;
  static constexpr std::size_t kImportantLimit = 60;
  static constexpr std::size_t kToastLimit = 4;
  /// Paid announcements waiting for their dialog; older ones beyond it are only in the log.
  static constexpr std::size_t kAnnouncementLimit = 5;
  /// How the server opens a player's paid announcement to the round.
  static constexpr std::string_view kAnnouncementLead = "📢 إعلان من ";

  const std::vector<NoticePtr>& toasts() const { return toasts_; }  // oldest first
  const std::vector<AlertEntry>& log() const { return log_; }       // newest first
  const std::vector<AlertEntry>& important() const { return important_; }
  /// The important alerts about war or about nothing in particular, newest first.
  std::vector<AlertEntry> warAlerts() const;
  /// The players' paid announcements not yet shown in their dialog, oldest first.
  const std::vector<NoticePtr>& announcements() const { return announcements_; }

  /// Log entries not read yet, 0 … 99.
  int unread() const;
  /// How many of the log's entries count as read.
  int read() const { return read_; }
  /// The reports screen showed the whole log.
  void markRead() { read_ = static_cast<int>(log_.size()); }
  /// For tests that start from a given count of read entries; views use `markRead`.
  void setReadForTests(int read) { read_ = read; }

  /// Takes one notice off the toast column.
  void dismissToast(const NoticePtr& notice);
  /// A success notice of the guide in the toast column; the log stays as it is.
  void guideNotice(const QString& text);
  /// A danger notice of the online link in the toast column (the link has ended, and why).
  void linkNotice(const QString& text);
  /// The oldest waiting announcement was shown: it leaves the queue (it stays in the log).
  void announcementShown();

  /// The achievements unlocked and not yet celebrated, oldest first.
  const std::vector<const AchievementDef*>& newAchievements() const { return achievements_; }
  void addAchievements(const std::vector<const AchievementDef*>& unlocked);
  /// Takes the oldest achievement waiting to be celebrated; null when none waits.
  const AchievementDef* takeAchievement();
  /// Whether the dialog of the world's outcome has been shown; a later outcome clears it to show again.
  bool outcomeShown() const { return outcomeShown_; }
  void setOutcomeShown(bool shown) { outcomeShown_ = shown; }

  /// Logs a notice of the world dated `date`; alerts are kept among the important ones too.
  void record(std::chrono::year_month_day date, const NoticePtr& notice);
  /// Adds a toast; `trimToasts` keeps the column to its limit once a batch is in.
  void pushToast(NoticePtr notice) { toasts_.push_back(std::move(notice)); }
  void trimToasts();
  /// A notice of the round server: logged, then a toast, except a paid announcement, which waits for
  /// its own dialog that stays until it is read rather than a toast that a sheet covers and that goes
  /// by itself.
  void receive(std::chrono::year_month_day date, NoticePtr notice);

 Q_SIGNALS:
  void changed();

 private:
  void _toast(NoticeKind kind, const QString& text);

  std::vector<NoticePtr> toasts_;
  std::vector<NoticePtr> announcements_;
  std::vector<AlertEntry> log_;
  std::vector<AlertEntry> important_;
  int read_ = 0;
  std::vector<const AchievementDef*> achievements_;
  bool outcomeShown_ = false;
};

}  // namespace dravik
