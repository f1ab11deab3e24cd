/*
 * Runs a repeating cycle for every bloc of an online game: draw a goal, measure it at the start,
 * judge it when the week ends, pay the prize, report to the leader, draw again. Nothing is kept in
 * the object itself; the goal, its starting value, the end day and the opening treasury are
 * numbers in the game state's stats, under keys built from the bloc's id. The daily step drives
 * the cycle, and closing must come before reporting, and reporting before the next goal, because
 * each step reads values that a later one overwrites.
 */
#include "engine/diplomacy/bloc_week.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/world_index.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "engine/diplomacy/bloc_members.h"
#include "engine/season/season_system.h"

namespace dravik {

namespace {

// Seven days of 24 hours, in real time; _week turns it into game days.
constexpr double kWeekHours = 168;
constexpr double kPrize = 500'000;
// The Arabic texts spell out the 5 regions and the 5% as literals, so a change to this or to
// kGrowth must be repeated in goalText and progressAr.
constexpr double kLandGain = 5;
constexpr double kGrowth = 1.05;
constexpr std::size_t kListed = 10;

// The suffixes in use are _k for the goal, _s for its starting measure, _u for the end day and _t
// for the treasury when the goal was set.
std::string key(const Bloc& bloc, const char* part) {
  return "bg_" + bloc.id + part;
}

/// The first names, at most ten, joined for the report.
std::string firstNames(const GameState& s, const std::vector<std::int64_t>& countries) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < countries.size() && i < kListed; ++i)
    names.push_back(s.nameOf(static_cast<int>(countries[i])));
  return joinTexts(names, "، ");
}

}  // namespace

BlocWeek::BlocWeek(Sim& sim) : sim_(sim) {}

const char* BlocWeek::goalText(BlocGoal goal) {
  switch (goal) {
    case BlocGoal::strait:
      return "امسكوا مضيقاً واحداً على الأقل بأسطول أحد الأعضاء";
    case BlocGoal::capital:
      return "أسقطوا عاصمة دولة من خارج التكتل";
    case BlocGoal::land:
      return "زيدوا أقاليم التكتل 5 أقاليم";
    case BlocGoal::economy:
      return "زيدوا اقتصاد أعضاء التكتل معاً 5%";
  }
  return "";
}

int BlocWeek::_week() const {
  return sim_.season()._realDays(kWeekHours);
}

void BlocWeek::daily() {
  GameState& s = sim_.state;
  if (!s.settings.online) return;
  for (Bloc& bloc : s.blocs) {
    const std::int64_t end = goalEnds(bloc);
    // A bloc with no stored end day has no past week to judge, so it goes straight to its first
    // goal.
    if (end < 0) {
      _setGoal(bloc);
    } else if (s.day >= end) {
      // _close first, so that the report's treasury includes a prize just won; _setGoal last,
      // since it replaces the start value and the treasury that the other two compare against.
      _close(bloc);
      _report(bloc);
      _setGoal(bloc);
    }
  }
}

std::optional<BlocGoal> BlocWeek::goalOf(const Bloc& bloc) const {
  const double* k = sim_.state.stats.get(key(bloc, "_k"));
  if (!k) return std::nullopt;
  // Stats hold doubles, so the number is rounded, then clamped to the four enum values 0 to 3
  // before the cast.
  return static_cast<BlocGoal>(std::clamp<long long>(std::llround(*k), 0, 3));
}

std::int64_t BlocWeek::goalEnds(const Bloc& bloc) const {
  const double* u = sim_.state.stats.get(key(bloc, "_u"));
  return u ? static_cast<std::int64_t>(std::llround(*u)) : -1;
}

double BlocWeek::_measure(const Bloc& bloc, BlocGoal goal) const {
  const GameState& s = sim_.state;
  double total = 0;
  switch (goal) {
    case BlocGoal::strait:
      // isMember adds 1 or 0, so the total is the number of straits held by members.
      for (const auto& [strait, holder] : s.straits) total += isMember(bloc, holder);
      break;
    case BlocGoal::capital:
      for (const CountryDef& def : s.atlasRef().countries) {
        // Capitals of the members themselves don't count, and a country whose capital index is
        // negative or past the province list is passed over before that index is used.
        if (isMember(bloc, def.index) || def.capitalProvince < 0 ||
            static_cast<std::size_t>(def.capitalProvince) >= s.provinces.size())
          continue;
        total += isMember(bloc, s.provinces[static_cast<std::size_t>(def.capitalProvince)].controller());
      }
      break;
    case BlocGoal::land:
      for (std::int64_t m : bloc.members)
        total += static_cast<double>(sim_.index.controlled(static_cast<int>(m)).size());
      break;
    case BlocGoal::economy:
      for (std::int64_t m : bloc.members) total += s.countries.at(static_cast<std::size_t>(m)).gdp;
      break;
  }
  return total;
}

bool BlocWeek::reached(const Bloc& bloc) const {
  const std::optional<BlocGoal> goal = goalOf(bloc);
  if (!goal) return false;
  const double start = sim_.state.stat(key(bloc, "_s"));
  const double now = _measure(bloc, *goal);
  switch (*goal) {
    case BlocGoal::strait:
      // The start value plays no part here: a strait already held when the week began meets the
      // goal.
      return now >= 1;
    case BlocGoal::capital:
      return now > start;
    case BlocGoal::land:
      return now >= start + kLandGain;
    case BlocGoal::economy:
      // With a starting sum of 2,000 the goal is met from 2,100 on.
      return now >= start * kGrowth;
  }
  return false;
}

std::string BlocWeek::progressAr(const Bloc& bloc) const {
  const std::optional<BlocGoal> goal = goalOf(bloc);
  if (!goal) return {};
  const double start = sim_.state.stat(key(bloc, "_s"));
  const double now = _measure(bloc, *goal);
  switch (*goal) {
    case BlocGoal::strait:
      return now >= 1 ? "بيدكم " + wholeNumber(now) + " مضيق" : "لا مضيق بيدكم بعد";
    case BlocGoal::capital:
      return "عواصم بيدكم " + wholeNumber(now) + " (كانت " + wholeNumber(start) + ")";
    case BlocGoal::land:
      return "زادت أقاليمكم " + wholeNumber(now - start) + " من " + "5";
    case BlocGoal::economy:
      // A start of 2,000 and 2,060 now read as 3.0%; a start of zero shows 0 instead of dividing
      // by it.
      return "نما اقتصادكم " + oneDecimal(start > 0 ? (now / start - 1) * 100 : 0) + "% من " + "5" + "%";
  }
  return {};
}

void BlocWeek::_setGoal(const Bloc& bloc) {
  GameState& s = sim_.state;
  // The 4 must equal the number of BlocGoal values, as must the upper bound in goalOf.
  const auto goal = static_cast<BlocGoal>(s.rng.nextInt(4));
  s.stats.insertOrAssign(key(bloc, "_k"), static_cast<double>(goal));
  // Measured with the same function that reached uses later, so the two numbers are comparable.
  s.stats.insertOrAssign(key(bloc, "_s"), _measure(bloc, goal));
  s.stats.insertOrAssign(key(bloc, "_u"), static_cast<double>(s.day + _week()));
  s.stats.insertOrAssign(key(bloc, "_t"), bloc.treasury);
  const std::string text = "هدف «" + bloc.name + "» لهذا الأسبوع: " + goalText(goal) + ". الجائزة " +
                           BlocAffairs::money(kPrize) + " لخزينة التكتل";
  for (std::int64_t m : bloc.members)
    sim_.notify(static_cast<int>(m), SimNotice(NoticeKind::diplomacy, text, {.topic = "diplomacy"}));
}

void BlocWeek::_close(Bloc& bloc) {
  GameState& s = sim_.state;
  if (reached(bloc)) {
    bloc.treasury += kPrize;
    s.addNews(
        NewsItem(s.day, NewsKind::diplomacy,
                 "تكتل «" + bloc.name + "» يبلغ هدف الأسبوع وينال " + BlocAffairs::money(kPrize) + " لخزينته",
                 {.countries = bloc.members, .importance = 3}));
    const std::string text = "بلغ «" + bloc.name + "» هدف الأسبوع! دخلت خزينته " + BlocAffairs::money(kPrize);
    for (std::int64_t m : bloc.members)
      sim_.notify(static_cast<int>(m),
                  SimNotice(NoticeKind::success, text, {.alert = true, .topic = "diplomacy"}));
    return;
  }
  const std::string text = "انتهى أسبوع «" + bloc.name + "» دون بلوغ هدفه";
  for (std::int64_t m : bloc.members)
    sim_.notify(static_cast<int>(m), SimNotice(NoticeKind::info, text, {.topic = "diplomacy"}));
}

void BlocWeek::_report(const Bloc& bloc) {
  const GameState& s = sim_.state;
  // Entries dated on this day itself still count; for a week of 84 days closing on day 200 the
  // report covers day 116 onwards.
  const std::int64_t since = s.day - _week();
  // Parallel lists: sums[i] belongs to donors[i], in the order of first gifts. A donor who has
  // since left the bloc stays listed.
  std::vector<std::int64_t> donors;
  std::vector<double> sums;
  for (const BlocEntry& e : bloc.log) {
    if (e.outflow || e.day < since) continue;
    auto it = std::find(donors.begin(), donors.end(), e.member);
    if (it == donors.end()) {
      donors.push_back(e.member);
      sums.push_back(e.amount);
    } else {
      sums[static_cast<std::size_t>(it - donors.begin())] += e.amount;
    }
  }
  std::vector<std::int64_t> idle, absent;
  // Absence from war is reported only while at least one member is fighting; in peace the list
  // stays empty.
  const bool atWar = std::any_of(bloc.members.begin(), bloc.members.end(),
                                 [&](std::int64_t m) { return s.atWarAny(static_cast<int>(m)); });
  for (std::int64_t m : bloc.members) {
    if (std::find(donors.begin(), donors.end(), m) == donors.end()) idle.push_back(m);
    if (atWar && !s.atWarAny(static_cast<int>(m))) absent.push_back(m);
  }
  // Without a stored opening treasury the present one stands in, and the change reads as zero.
  const double previous = s.stats.valueOr(key(bloc, "_t"), bloc.treasury);

  std::string text = "تقرير «" + bloc.name + "» الأسبوعي: ";
  if (donors.empty()) {
    text += "لم يتبرع أحد. ";
  } else {
    std::vector<std::string> gifts;
    for (std::size_t i = 0; i < donors.size(); ++i)
      gifts.push_back(s.nameOf(static_cast<int>(donors[i])) + " " + BlocAffairs::money(sums[i]));
    text += "تبرّع " + joinTexts(gifts, "، ") + ". ";
  }
  if (!idle.empty()) text += "لم يتبرع: " + firstNames(s, idle) + ". ";
  if (!absent.empty()) text += "لم يشارك في حروب التكتل: " + firstNames(s, absent) + ". ";
  // The sign is written apart from the amount, which is made positive: a fall from 900,000 to
  // 700,000 gives a minus and then 200,000.
  text += "الخزينة " + BlocAffairs::money(bloc.treasury) + " (" + (bloc.treasury >= previous ? "+" : "-") +
          BlocAffairs::money(std::abs(bloc.treasury - previous)) + " هذا الأسبوع).";
  sim_.notify(static_cast<int>(bloc.leader),
              SimNotice(NoticeKind::diplomacy, text, {.alert = true, .topic = "diplomacy"}));
}

}  // namespace dravik
