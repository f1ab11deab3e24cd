#pragma once
// The player's record across games, kept in the preference store and read
// from it on every query: experience and rank, achievements, the countries won
// with, talents, campaigns, the daily challenge's streak and best scores, the
// daily gift cycle, the sound, music and haptics switches, the first-run
// walkthrough and the client's own statistics of online rounds.

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/haptics.h"

class QSettings;

namespace dravik {

class GameState;
struct AchievementDef;

class ProfileService : public QObject, public HapticSwitch {
  Q_OBJECT

 public:
  using Today = std::function<QDate()>;

  /// A profile over `store`; `today` gives the local date (the system's when empty).
  explicit ProfileService(std::unique_ptr<QSettings> store, Today today = {});
  ~ProfileService() override;

  /// The run's profile over the application's own preference store, made on the first call.
  static ProfileService& load();
  /// The run's profile, or nullptr before `load`.
  static ProfileService* instance();
  /// The run's profile's haptics switch, on before `load`: the kit's, set at start-up.
  static const HapticSwitch& runHapticSwitch();

  /// The local date as year × 10000 + month × 100 + day.
  static std::int64_t dailySeed(QDate date = QDate::currentDate());
  /// "2026-3-7" for 7 March 2026.
  static QString dayKey(QDate date);

  // ---- queries --------------------------------------------------------------------------------
  std::int64_t xp() const;
  std::int64_t campaigns() const;
  std::int64_t dailyStreak() const;
  std::int64_t giftDay() const;
  std::int64_t giftTotal() const;
  /// The best daily-challenge score of a day key; 0 when none.
  std::int64_t dailyBest(const QString& dayKey) const;
  QStringList unlocked() const;  // in unlock order
  QStringList flags() const;     // in order of first victory
  QString rankName() const;
  bool giftReady() const;
  bool sound() const;
  bool music() const;
  bool haptics() const override;
  bool tutorialDone() const;
  std::optional<QString> ownStats(const QString& key) const;

  /// Talent id to level, in stored order.
  std::vector<std::pair<QString, int>> talents() const;
  int talentLevel(const QString& id) const;
  /// One point per rank threshold reached after the first (0 to 9).
  int talentPointsEarned() const;
  int talentPointsFree() const;

  // ---- changes --------------------------------------------------------------------------------
  void addXp(std::int64_t n);
  /// The achievements newly reached in `state`, in table order; a check that throws is skipped.
  std::vector<const AchievementDef*> evaluate(const GameState& state);
  std::vector<const AchievementDef*> evaluate(const GameState& state,
                                              const std::vector<AchievementDef>& defs);
  void recordVictory(const GameState& state);
  /// Keeps the day's best score and counts the streak. `seedDay` is the challenge's
  /// day (its seed, yyyymmdd), so a challenge finished after midnight counts for the day it was played.
  void recordDaily(std::int64_t score, std::int64_t seedDay);
  /// The experience granted; 0 when the gift was already claimed today.
  std::int64_t claimGift();
  void startedCampaign();
  void setSound(bool on);
  void setMusic(bool on);
  void setHaptics(bool on);
  void setTutorialDone();
  void saveOwnStats(const QString& key, const QString& jsonText);
  /// False, storing nothing, when no point is free or the talent is at level 3.
  bool upgradeTalent(const QString& id);

  static constexpr int kTalentMaxLevel = 3;

 Q_SIGNALS:
  void changed();

 private:
  std::int64_t integer(const QString& key) const;
  bool boolean(const QString& key, bool fallback) const;
  void addToList(const QString& key, const QStringList& items);
  QDate today() const;

  std::unique_ptr<QSettings> store_;
  Today today_;
};

}  // namespace dravik
