/*
 * Derives the missions of a round from the world seed and the calendar, and measures a country's
 * progress in them. Real minutes become game days, the days since the season start give a week or
 * day index, and that index with the seed picks rows from a fixed table. Nothing is stored here,
 * so two worlds with the same seed, settings, day and season start get the same missions. The
 * caller supplies the baseline that progress() compares with measure().
 */
#include "engine/season/mission_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "model/rng.h"
#include "model/season_record.h"
#include "model/state_ranges.h"

namespace dravik {

namespace {

constexpr double kWeekMinutes = 10080;
constexpr double kDayMinutes = 1440;
constexpr std::size_t kWeeklyChosen = 3;
constexpr std::size_t kDailyChosen = 2;

// Game days of a span of real minutes: at least 1, and within a day count for an absurdly fast round.
std::int64_t missionSpanDays(double minutesPerDay, double minutes, std::int64_t without) {
  // The negated test also catches NaN. At 10 real minutes per game day a week is 10080 / 10 = 1008
  // days; the small subtraction stops division noise from adding one more.
  if (!(minutesPerDay > 0)) return without;
  const double days = std::ceil(minutes / minutesPerDay - 1e-9);
  return static_cast<std::int64_t>(std::clamp(days, 1.0, static_cast<double>(kMaxSavedDay)));
}

// A non-negative remainder, so a day before the season start still counts down from the length.
std::int64_t missionLeft(std::int64_t since, std::int64_t length) {
  // With a length of 7, day 9 is 2 days in and leaves 5, while day -1 is treated as 6 days in and
  // leaves 1.
  const std::int64_t into = ((since % length) + length) % length;
  return length - into;
}

// The table shuffled by a fresh generator of the seed, walked from the end, first `take` rows.
// The world's own generator is never touched.
std::vector<MissionDef> missionDraw(const std::vector<MissionDef>& table, std::uint64_t seed,
                                    std::size_t take) {
  // Works on a copy, as the table is shared by all callers. The result depends on row order and
  // row count, so adding, removing or moving a row changes the missions drawn from existing seeds.
  std::vector<MissionDef> rows = table;
  GameRng rng(seed);
  for (std::size_t n = rows.size(); n >= 2; --n) {
    const auto r = static_cast<std::size_t>(rng.nextInt(static_cast<std::int64_t>(n)));
    std::swap(rows[r], rows[n - 1]);
  }
  rows.resize(std::min(take, rows.size()));
  return rows;
}

}  // namespace

MissionSystem::MissionSystem(Sim& sim) : sim_(sim) {}

// Built on first use and kept for the life of the program, so the returned reference stays valid.
// Each id must be one that measure() knows, otherwise its counter stays at 0.
const std::vector<MissionDef>& MissionSystem::weeklyTable() {
  static const std::vector<MissionDef> rows = {
      {"battles", "اربح 3 معارك", "انتصر في معارك برية ضد أعدائك", 3, 60, "military_tech"},
      {"treaties", "وقّع معاهدتين", "تجارة حرة، دفاع مشترك، عدم اعتداء… من ملف أي دولة", 2, 40, "handshake"},
      {"growth", "ارفع اقتصادك 5%", "ابنِ منشآت تنتج وتصدّر، وحافظ على الاستقرار", 5, 60, "trending_up"},
      {"build", "ابنِ أو رقِّ 5 مستويات منشآت", "من «المنشآت»: كل مستوى جديد أو ترقية يُحسب", 5, 40, "apartment"},
      {"research", "أكمل مستويين من البحث", "من «البحث العلمي»: أي فرع يُحسب", 2, 50, "science"},
      {"land", "اكسب محافظة جديدة", "بالحرب أو بشراء أرض من سوق الأراضي", 1, 80, "flag"},
      {"ops", "نفّذ عملية عسكرية ناجحة", "من «غرفة الحرب»: عملية هجومية تحقق هدفها", 1, 60, "military_tech"},
      {"council", "مرّر قراراً في مجلس الأمن", "قدّم مشروع قرار ووافق عليه الأعضاء الدائمون", 1, 50, "gavel"},
      {"happy", "شعب راضٍ ومستقر 3 أيام", "رضا 60 واستقرار 55 على الأقل، أيام حقيقية", 3, 40, "favorite"},
  };
  return rows;
}

const std::vector<MissionDef>& MissionSystem::dailyTable() {
  static const std::vector<MissionDef> rows = {
      {"battles", "اربح معركة", "انتصر في معركة برية واحدة", 1, 15, "military_tech"},
      {"build", "ابنِ أو رقِّ مستويين", "من «المنشآت»: أي بناء أو ترقية", 2, 10, "apartment"},
      {"research", "أكمل مستوى بحث", "من «البحث العلمي»: أي فرع", 1, 15, "science"},
      {"treaties", "وقّع معاهدة", "أي معاهدة مع أي دولة", 1, 10, "handshake"},
      {"land", "اكسب إقليماً", "بالحرب أو من سوق الأراضي", 1, 20, "flag"},
  };
  return rows;
}

std::int64_t MissionSystem::weekDays() const {
  return missionSpanDays(sim_.state.settings.minutesPerDay, kWeekMinutes, 7);
}

std::int64_t MissionSystem::dayDays() const {
  return missionSpanDays(sim_.state.settings.minutesPerDay, kDayMinutes, 1);
}

std::int64_t MissionSystem::_sinceStart() const {
  const GameState& s = sim_.state;
  // The stored start is a double: a non-finite value counts as 0, and clamping comes before the
  // cast because converting an out-of-range double to an integer is undefined. The result is
  // negative before the season starts.
  const double start = s.stats.valueOr("seasonStart", 0);
  const double whole =
      std::isfinite(start) ? std::trunc(std::clamp(start, -1.0 * kMaxSavedDay, 1.0 * kMaxSavedDay)) : 0;
  return s.day - static_cast<std::int64_t>(whole);
}

std::int64_t MissionSystem::week() const {
  // Whole weeks passed: 15 days with a 7-day week give index 2. Days before the start stay in week
  // 0.
  return std::max<std::int64_t>(0, _sinceStart() / weekDays());
}

std::int64_t MissionSystem::dayIndex() const {
  return std::max<std::int64_t>(0, _sinceStart() / dayDays());
}

std::int64_t MissionSystem::daysLeft() const {
  return missionLeft(_sinceStart(), weekDays());
}

std::int64_t MissionSystem::dailyDaysLeft() const {
  return missionLeft(_sinceStart(), dayDays());
}

std::vector<MissionDef> MissionSystem::current() const {
  // Unsigned, so a seed near the ends of its range wraps instead of overflowing.
  const auto seed = static_cast<std::uint64_t>(sim_.state.seed) * 31u + static_cast<std::uint64_t>(week());
  return missionDraw(weeklyTable(), seed, kWeeklyChosen);
}

std::vector<MissionDef> MissionSystem::currentDaily() const {
  // Seed 5 on day 2 gives 5 * 57 + 2 * 7919 = 16123. Changing a multiplier changes every daily
  // choice.
  const auto seed =
      static_cast<std::uint64_t>(sim_.state.seed) * 57u + static_cast<std::uint64_t>(dayIndex()) * 7919u;
  return missionDraw(dailyTable(), seed, kDailyChosen);
}

double MissionSystem::measure(int country, std::string_view id) const {
  const GameState& s = sim_.state;
  if (country < 0 || country >= s.n()) return 0;
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  // These four counters come from the live world and can fall as well as rise; the ones below come
  // from the season record, and a country without a record has 0.
  if (id == "growth") return c.gdp;
  if (id == "build") return sim_.season().facilityLevels(country);
  if (id == "research") return static_cast<double>(SeasonSystem::_tech(c));
  if (id == "land") return static_cast<double>(sim_.index.controlled(country).size());
  const SeasonRecord* record = s.seasonRecords.get(country);
  if (!record) return 0;
  if (id == "battles") return record->battlesWon;
  if (id == "treaties") return record->treatiesSigned;
  if (id == "ops") return record->operationsWon;
  if (id == "council") return record->resolutionsPassed;
  if (id == "happy") return record->goodDays;
  return 0;
}

double MissionSystem::progress(int country, const MissionDef& def, double baseline) const {
  const double value = measure(country, def.id);
  double gained = value - baseline;
  if (def.id == "growth") {
    // Growth is a percentage, not a difference: from 200 to 210 is 5. Without a positive baseline
    // there is nothing to compare with, so it is 0.
    gained = baseline > 0 ? (value / baseline - 1) * 100 : 0;
  } else if (def.id == "happy") {
    const double minutesPerDay = sim_.state.settings.minutesPerDay;
    // Good days are counted in game days but the target is in real days. At 480 minutes per game
    // day, 9 good days are divided by 3 and give 3.
    if (minutesPerDay > 0) gained /= kDayMinutes / minutesPerDay;
  }
  return gained > 0 ? gained : 0;
}

}  // namespace dravik
