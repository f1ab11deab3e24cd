/*
 * Turns each query and change of the player's record into reads and writes of one QSettings store,
 * so a stored value shows in the next query without any cache to refresh. Getters fall back to a
 * default when a key is absent, and most changes write everything first and then emit `changed`.
 * Days are handled as unpadded text keys, which `dayKey` writes and `dateOfKey` reads back.
 * Talents and ranks are not stored as points: the points earned follow from the experience, and
 * the free ones from the stored talent levels.
 */
#include "game/services/profile_service.h"

#include <QSettings>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "data/world_atlas.h"
#include "game/services/talents.h"
#include "model/game_state.h"
#include "rules/achievements.h"

namespace dravik {
namespace {

// Experience granted at each position of the gift cycle. `claimGift` wraps its position with a
// literal 7, so the length here and that number must change together.
constexpr std::array<std::int64_t, 7> kGiftCycle = {40, 50, 60, 80, 100, 120, 250};

// These names are the keys under which existing players' values are stored; renaming one makes its
// old value read as absent.
const QString kXp = QStringLiteral("xp");
const QString kAchievements = QStringLiteral("achievements");
const QString kFlags = QStringLiteral("flags");
const QString kTalents = QStringLiteral("talents");
const QString kCampaigns = QStringLiteral("campaigns");
const QString kDailyStreak = QStringLiteral("dailyStreak");
const QString kDailyLast = QStringLiteral("dailyLast");
const QString kGiftDay = QStringLiteral("giftDay");
const QString kGiftLast = QStringLiteral("giftLast");
const QString kGiftTotal = QStringLiteral("giftTotal");

std::unique_ptr<ProfileService>& processProfile() {
  static std::unique_ptr<ProfileService> profile;
  return profile;
}

// Parses what `dayKey` writes: month and day without leading zeros, as in "2026-3-7". Empty or
// malformed text gives an invalid date, which `recordDaily` checks for.
QDate dateOfKey(const QString& key) {
  return QDate::fromString(key, QStringLiteral("yyyy-M-d"));
}

}  // namespace

ProfileService::ProfileService(std::unique_ptr<QSettings> store, Today today)
    : store_(std::move(store)), today_(std::move(today)) {
  if (!today_) today_ = [] { return QDate::currentDate(); };
}

ProfileService::~ProfileService() = default;

ProfileService& ProfileService::load() {
  auto& profile = processProfile();
  // A default QSettings takes its location from the organisation and application names set on
  // QCoreApplication, so those have to be set before the first call.
  if (!profile) profile = std::make_unique<ProfileService>(std::make_unique<QSettings>());
  return *profile;
}

ProfileService* ProfileService::instance() {
  return processProfile().get();
}

namespace {

// Looks the run's profile up on every pulse: it is made only when the menu loads it.
class RunProfileHaptics final : public HapticSwitch {
 public:
  bool haptics() const override {
    const ProfileService* profile = ProfileService::instance();
    return !profile || profile->haptics();
  }
};

}  // namespace

const HapticSwitch& ProfileService::runHapticSwitch() {
  static const RunProfileHaptics runSwitch;
  return runSwitch;
}

// For 7 March 2026 this is 20260000 + 300 + 7 = 20260307; `recordDaily` takes the same digits
// apart again.
std::int64_t ProfileService::dailySeed(QDate date) {
  return std::int64_t{date.year()} * 10000 + date.month() * 100 + date.day();
}

// Each date has exactly one spelling, so days can be compared as text. The text is also part of
// the stored "daily_" keys.
QString ProfileService::dayKey(QDate date) {
  return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QDate ProfileService::today() const {
  return today_();
}

// An absent key and a value that is not a number both read as 0.
std::int64_t ProfileService::integer(const QString& key) const {
  return store_->value(key, 0).toLongLong();
}

bool ProfileService::boolean(const QString& key, bool fallback) const {
  return store_->value(key, fallback).toBool();
}

// ---- queries ----------------------------------------------------------------------------------

std::int64_t ProfileService::xp() const {
  return integer(kXp);
}
std::int64_t ProfileService::campaigns() const {
  return integer(kCampaigns);
}
std::int64_t ProfileService::dailyStreak() const {
  return integer(kDailyStreak);
}
std::int64_t ProfileService::giftDay() const {
  return integer(kGiftDay);
}
std::int64_t ProfileService::giftTotal() const {
  return integer(kGiftTotal);
}
std::int64_t ProfileService::dailyBest(const QString& key) const {
  return integer(QStringLiteral("daily_") + key);
}
QStringList ProfileService::unlocked() const {
  return store_->value(kAchievements).toStringList();
}
QStringList ProfileService::flags() const {
  return store_->value(kFlags).toStringList();
}
QString ProfileService::rankName() const {
  return QString::fromStdString(commanderRank(xp()));
}
// A store without a claim gives empty text, which equals no day key, so the first gift is ready at
// once.
bool ProfileService::giftReady() const {
  return store_->value(kGiftLast).toString() != dayKey(today());
}
bool ProfileService::sound() const {
  return boolean(QStringLiteral("sound"), true);
}
bool ProfileService::music() const {
  return boolean(QStringLiteral("music"), true);
}
bool ProfileService::haptics() const {
  return boolean(QStringLiteral("haptics"), true);
}
bool ProfileService::tutorialDone() const {
  return boolean(QStringLiteral("tutorialDone"), false);
}

// Nothing when the key was never saved, which keeps that case apart from saved empty text.
std::optional<QString> ProfileService::ownStats(const QString& key) const {
  const QVariant v = store_->value(QStringLiteral("own.") + key);
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

// Reads entries of the form "id:level". An entry without exactly one colon is skipped, a level
// that is not a whole number counts as 0, and a repeated id keeps its first place but takes the
// last level: "a:1", "b:x", "a:2" give a at 2, then b at 0.
std::vector<std::pair<QString, int>> ProfileService::talents() const {
  std::vector<std::pair<QString, int>> levels;
  for (const QString& entry : store_->value(kTalents).toStringList()) {
    const QStringList parts = entry.split(QLatin1Char(':'));
    if (parts.size() != 2) continue;
    bool whole = false;
    int level = parts[1].toInt(&whole);
    if (!whole) level = 0;
    auto it =
        std::find_if(levels.begin(), levels.end(), [&](const auto& row) { return row.first == parts[0]; });
    if (it != levels.end()) {
      it->second = level;
    } else {
      levels.emplace_back(parts[0], level);
    }
  }
  return levels;
}

int ProfileService::talentLevel(const QString& id) const {
  for (const auto& [talent, level] : talents()) {
    if (talent == id) return level;
  }
  return 0;
}

int ProfileService::talentPointsEarned() const {
  const std::int64_t points = xp();
  // The first rank gives no point, so counting starts at the second; the rank table must not be
  // empty for `begin() + 1` to be valid.
  const auto& ranks = commanderRanks();
  return static_cast<int>(std::count_if(ranks.begin() + 1, ranks.end(),
                                        [&](const CommanderRank& r) { return points >= r.threshold; }));
}

// Can be negative when the stored levels add up to more than the points earned, so callers test
// for `<= 0` and not for 0.
int ProfileService::talentPointsFree() const {
  int spent = 0;
  for (const auto& row : talents()) spent += row.second;
  return talentPointsEarned() - spent;
}

// ---- changes ----------------------------------------------------------------------------------

void ProfileService::addToList(const QString& key, const QStringList& items) {
  // Items already in the list keep their place and new ones go to the end. The check runs against
  // the growing list, so a duplicate within `items` is added once too.
  QStringList list = store_->value(key).toStringList();
  for (const QString& item : items) {
    if (!list.contains(item)) list.append(item);
  }
  store_->setValue(key, list);
}

void ProfileService::addXp(std::int64_t n) {
  store_->setValue(kXp, QVariant::fromValue<qlonglong>(xp() + n));
  Q_EMIT changed();
}

std::vector<const AchievementDef*> ProfileService::evaluate(const GameState& state) {
  return evaluate(state, achievementDefs());
}

// The returned pointers point into `defs`, so that table must outlive the result.
std::vector<const AchievementDef*> ProfileService::evaluate(const GameState& state,
                                                            const std::vector<AchievementDef>& defs) {
  const QStringList done = unlocked();
  std::vector<const AchievementDef*> reached;
  for (const AchievementDef& def : defs) {
    if (done.contains(QString::fromStdString(def.id))) continue;
    try {
      if (def.check(state)) reached.push_back(&def);
    } catch (const std::exception&) {
      // Counts as not reached; the next evaluation tries again.
    }
  }
  // With nothing newly reached, the store stays untouched and `changed` is not emitted; the
  // winning country is then not added here either, while `recordVictory` adds it regardless of
  // achievements.
  if (reached.empty()) return reached;
  QStringList ids;
  std::int64_t points = 0;
  for (const AchievementDef* def : reached) {
    ids.append(QString::fromStdString(def->id));
    points += def->points;
  }
  addToList(kAchievements, ids);
  // Written directly instead of through `addXp`, which would emit `changed` before the country of
  // a victory is stored.
  store_->setValue(kXp, QVariant::fromValue<qlonglong>(xp() + points));
  if (state.outcome.status == "victory") {
    addToList(kFlags, {QString::fromStdString(state.atlasRef().countries.at(state.player).id)});
  }
  Q_EMIT changed();
  return reached;
}

void ProfileService::recordVictory(const GameState& state) {
  addToList(kFlags, {QString::fromStdString(state.atlasRef().countries.at(state.player).id)});
  Q_EMIT changed();
}

void ProfileService::recordDaily(std::int64_t score, std::int64_t seedDay) {
  // Splits the digits of the seed: 20260307 gives 2026, then 202603 % 100 = 3, then 7.
  QDate day(static_cast<int>(seedDay / 10000), static_cast<int>(seedDay / 100 % 100),
            static_cast<int>(seedDay % 100));
  if (!day.isValid()) day = today();  // an edited save's seed: count it for today
  const QString key = dayKey(day);
  const QString scoreKey = QStringLiteral("daily_") + key;
  // A day without a score reads as 0, so a score of 0 or less is never stored.
  if (score > integer(scoreKey)) store_->setValue(scoreKey, QVariant::fromValue<qlonglong>(score));
  const QString last = store_->value(kDailyLast).toString();
  const QDate lastDay = dateOfKey(last);
  // A challenge of an earlier day finished late keeps its score but does not move the streak back.
  if (last != key && !(lastDay.isValid() && day < lastDay)) {
    // With "2026-2-28" as the last day, a challenge of 1 March 2026 looks one day back, finds the
    // same key and adds 1 to the streak; after a gap the streak restarts at 1. A second result for
    // the same day does not get here.
    const bool consecutive = last == dayKey(day.addDays(-1));
    store_->setValue(kDailyStreak, QVariant::fromValue<qlonglong>(consecutive ? dailyStreak() + 1 : 1));
    store_->setValue(kDailyLast, key);
  }
  Q_EMIT changed();
}

std::int64_t ProfileService::claimGift() {
  if (!giftReady()) return 0;
  const std::int64_t position = giftDay();
  // The double modulo keeps the index within 0 to 6 even for a negative stored position: -1
  // becomes 6 and grants 250.
  const std::int64_t amount = kGiftCycle[static_cast<std::size_t>(((position % 7) + 7) % 7)];
  store_->setValue(kGiftLast, dayKey(today()));
  store_->setValue(kGiftDay, QVariant::fromValue<qlonglong>((position + 1) % 7));
  store_->setValue(kGiftTotal, QVariant::fromValue<qlonglong>(giftTotal() + 1));
  // Comes last because it emits `changed`: listeners then already see the gift as claimed and the
  // cycle moved on.
  addXp(amount);
  return amount;
}

// Stores the count without emitting `changed`.
void ProfileService::startedCampaign() {
  store_->setValue(kCampaigns, QVariant::fromValue<qlonglong>(campaigns() + 1));
}

void ProfileService::setSound(bool on) {
  store_->setValue(QStringLiteral("sound"), on);
  Q_EMIT changed();
}

void ProfileService::setMusic(bool on) {
  store_->setValue(QStringLiteral("music"), on);
  Q_EMIT changed();
}

void ProfileService::setHaptics(bool on) {
  store_->setValue(QStringLiteral("haptics"), on);
  Q_EMIT changed();
}

void ProfileService::setTutorialDone() {
  store_->setValue(QStringLiteral("tutorialDone"), true);
  Q_EMIT changed();
}

// The text is stored as given, without parsing, and `ownStats` hands it back the same way.
void ProfileService::saveOwnStats(const QString& key, const QString& jsonText) {
  store_->setValue(QStringLiteral("own.") + key, jsonText);
}

bool ProfileService::upgradeTalent(const QString& id) {
  const auto& defs = talentDefs();
  const bool known = std::any_of(defs.begin(), defs.end(), [&](const TalentDef& d) { return d.id == id; });
  if (!known || talentPointsFree() <= 0) return false;
  auto levels = talents();
  auto it = std::find_if(levels.begin(), levels.end(), [&](const auto& row) { return row.first == id; });
  // The new row exists only in this local copy, so returning below still leaves the store
  // unchanged.
  if (it == levels.end()) it = levels.insert(levels.end(), {id, 0});
  if (it->second >= kTalentMaxLevel) return false;
  ++it->second;
  // The whole list is written anew from the parsed levels, so entries that `talents` skipped or
  // merged disappear from the store here.
  QStringList stored;
  for (const auto& [talent, level] : levels)
    stored.append(talent + QLatin1Char(':') + QString::number(level));
  store_->setValue(kTalents, stored);
  Q_EMIT changed();
  return true;
}

}  // namespace dravik
