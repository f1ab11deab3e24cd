/*
 * Turns each living country's budget into daily research points, splits them evenly over its
 * running branches and raises tech levels. The running slots live in the country's own research
 * list, which start, cancel, addPoints and the daily step all edit, so a slot pointer must not be
 * kept across those calls. The daily step pays the points and hands each paid branch to
 * _checkDone, the one place where a level is granted and its slot removed. Goal rewards also add
 * points to slots but leave completion to the next check.
 */
#include "engine/economy/research_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/season/season_system.h"
#include "rules/research.h"

namespace dravik {

namespace {

// A branch at this level takes no further research: start refuses it, addPoints ignores it and
// _checkDone drops its slot.
constexpr int kTopLevel = 5;
// Crossed strictly: a GDP of exactly 150,000 still has one slot, while 2,000,000 passes two
// thresholds and has three.
constexpr double kSlotThresholds[] = {150'000, 1'200'000, 7'000'000};  // GDP in millions
// Taken from each partner's own points, not from its stored daily total, so cooperation bonuses do
// not feed on each other.
constexpr double kCooperationShare = 0.15;

// The pointer goes into the research vector, so adding or erasing a slot makes it invalid. Null
// when the branch is not running.
ResearchSlot* slotOf(CountryState& c, TechBranch branch) {
  auto it = std::find_if(c.research.begin(), c.research.end(),
                         [branch](const ResearchSlot& s) { return s.branch == branch; });
  return it == c.research.end() ? nullptr : &*it;
}

void removeSlots(CountryState& c, TechBranch branch) {
  std::erase_if(c.research, [branch](const ResearchSlot& s) { return s.branch == branch; });
}

// Callers make sure the branch is below kTopLevel first, because this asks for the level above the
// current one.
double nextCost(const CountryState& c, TechBranch branch) {
  return techDef(branch, static_cast<int>(c.techLevel(branch)) + 1).cost();
}

std::string statKey(const char* prefix, int country) {
  return prefix + std::to_string(country);
}

}  // namespace

int researchSlotCount(const CountryState& c) {
  int slots = 1;
  for (double threshold : kSlotThresholds) slots += c.gdp > threshold;
  return slots;
}

bool researchSlotFree(const CountryState& c) {
  // Each capacity expansion counts as 0 or 1. addPoints can open a slot beyond the limit, so the
  // test is "less than" and stays false when the country is overbooked.
  const std::size_t busy = c.research.size() + c.capWork.has_value() + c.capWork2.has_value();
  return busy < static_cast<std::size_t>(researchSlotCount(c));
}

ResearchSystem::ResearchSystem(Sim& sim) : sim_(sim) {}

double ResearchSystem::pointsPerDay(const CountryState& c) const {
  const double r = c.budget.valueOr(BudgetLine::research, 0.005);
  const double e = c.budget.valueOr(BudgetLine::education, 0.04);
  // With a GDP of 1,000,000 and the fallback shares, the budget gives 0.005 * 1,000,000 / 365 *
  // 0.018 = 0.25, the constant 1 and education 0.8: about 2.05 points before country effects and
  // multipliers.
  const double base =
      r * c.gdp / 365 * 0.018 + 1 + sim_.economy().countryEffect(c.index, "research") + e * 20;
  // Stacked research-speed penalties stop at 0: progress is never drained.
  const double points = base * multiplierOf(mods_.of(c)[0]) * sim_.state.settings.researchSpeed *
                        sim_.season().catchUp(c.index);
  // The comparison is also false for a value that is not a number, which therefore becomes 0 as
  // well.
  return points > 0 ? points : 0.0;
}

void ResearchSystem::daily() {
  GameState& state = sim_.state;
  // One pass over the treaties for the whole day instead of one per country; the
  // step changes no treaty, so the lists stand for the day.
  partners_.clear();
  for (const Treaty& t : state.treaties) {
    if (!t.active || t.type != TreatyType::techCooperation) continue;
    // A treaty gives one entry to each side. The second test skips a treaty whose two sides are
    // the same country, which would otherwise count twice.
    if (t.a >= 0 && t.a < state.n())
      partners_.emplace_back(static_cast<int>(t.a), static_cast<int>(t.other(t.a)));
    if (t.b != t.a && t.b >= 0 && t.b < state.n())
      partners_.emplace_back(static_cast<int>(t.b), static_cast<int>(t.other(t.b)));
  }
  // Grouping by country lets the loop below walk the list once. Stability keeps treaty order
  // inside a group, so the bonuses are added in the same order each time.
  std::stable_sort(partners_.begin(), partners_.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  // The cursor only moves forward, which works because it expects the countries in ascending index
  // order. Entries left behind by a country that is skipped as dead are passed over by the next
  // living one.
  auto next = partners_.begin();
  for (CountryState& c : state.countries) {
    while (next != partners_.end() && next->first < c.index) ++next;
    if (!c.alive) continue;
    double day = pointsPerDay(c);
    for (; next != partners_.end() && next->first == c.index; ++next) {
      const int partner = next->second;
      if (partner >= 0 && partner < state.n())
        day += kCooperationShare * pointsPerDay(state.countries[static_cast<std::size_t>(partner)]);
    }
    // Stored before the check for running research, so the figure is refreshed even for a country
    // with no slot in use.
    c.researchPerDay = day;
    // Expansions run on time, not on points.
    for (const CapWork& work : c.capWorks()) sim_.facilities()._work(c, work);
    if (c.research.empty()) continue;
    // Fixed before any branch is paid: 12 points over three branches give 4 each, even if the
    // first one finishes and leaves the list.
    const double share = day / static_cast<double>(c.research.size());
    running_.clear();
    for (const ResearchSlot& s : c.research) running_.push_back(s.branch);
    for (TechBranch branch : running_) {
      // Looked up again on each turn, because completing the previous branch erases its slot and
      // shifts the others.
      ResearchSlot* slot = slotOf(c, branch);
      if (!slot) continue;
      slot->points += share;
      _checkDone(c, branch);
    }
  }
}

// Grants at most one level per call, and does nothing when the branch has no slot.
void ResearchSystem::_checkDone(CountryState& c, TechBranch branch) {
  ResearchSlot* slot = slotOf(c, branch);
  if (!slot) return;
  const int next = static_cast<int>(c.techLevel(branch)) + 1;
  if (next > kTopLevel) {
    removeSlots(c, branch);
    return;
  }
  const TechDef& tech = techDef(branch, next);
  if (slot->points < tech.cost()) return;
  // The level is written before the modifiers are recomputed, so the recompute runs on the new
  // level. The slot pointer is dead once the slot is removed.
  c.tech.insertOrAssign(branch, next);
  removeSlots(c, branch);
  sim_.recomputeModifiers(c);
  const std::string& branchName = techBranchNames().at(enumIndex(branch));
  sim_.notify(c.index, SimNotice(NoticeKind::success,
                                 "إنجاز علمي: " + tech.name + " (" + branchName + " — المستوى " +
                                     std::to_string(next) + ")",
                                 {.pause = true, .alert = true, .topic = "research"}));
  GameState& state = sim_.state;
  // Levels 4 and 5 make world news, with importance 1 and 2. Lower levels notify the owner alone.
  if (next >= 4) {
    state.addNews(NewsItem(state.day, NewsKind::science,
                           state.nameOf(c.index) + " تحقق اختراقاً تقنياً: " + tech.name,
                           {.countries = {c.index}, .importance = next == kTopLevel ? 2 : 1}));
  }
  state.tally(c.index, "techs");
}

void ResearchSystem::addPoints(int country, TechBranch branch, double points) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  ResearchSlot* slot = slotOf(c, branch);
  if (!slot) {
    if (c.techLevel(branch) >= kTopLevel) return;
    c.research.push_back(ResearchSlot{.branch = branch, .points = 0});
    // Taken after the insertion, since growing the vector may move its elements.
    slot = &c.research.back();
  }
  slot->points += points;
  _checkDone(c, branch);
}

double ResearchSystem::etaDays(const CountryState& c, TechBranch branch) const {
  if (c.techLevel(branch) >= kTopLevel) return 0;
  double gathered = 0;
  for (const ResearchSlot& s : c.research)
    if (s.branch == branch) gathered = s.points;
  // The floor of 0.01 keeps the division valid at zero research. With nothing running the divisor
  // is 1, so an idle country is judged on its full points. Cooperation bonuses are not counted.
  const double rate =
      std::max(0.01, pointsPerDay(c) / std::max<double>(1, static_cast<double>(c.research.size())));
  return (nextCost(c, branch) - gathered) / rate;
}

// Returns the refusal text, or nothing on success. A new slot starts at zero points.
std::optional<std::string> ResearchSystem::start(int country, TechBranch branch) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const std::vector<TechBranch>& era = eraTechBranches();
  if (std::find(era.begin(), era.end(), branch) == era.end()) return "هذا الفرع لا يُعرف في هذا العصر";
  if (c.techLevel(branch) >= kTopLevel) return "هذا الفرع مكتمل";
  if (slotOf(c, branch)) return "قيد البحث بالفعل";
  if (!researchSlotFree(c)) return "كل خانات البحث مشغولة (" + std::to_string(researchSlotCount(c)) + ")";
  c.research.push_back(ResearchSlot{.branch = branch, .points = 0});
  return std::nullopt;
}

void ResearchSystem::cancel(int country, TechBranch branch) {
  removeSlots(sim_.state.countries.at(static_cast<std::size_t>(country)), branch);
}

GoalReward ResearchSystem::goalReward(int country) {
  GameState& state = sim_.state;
  CountryState& c = state.countries.at(static_cast<std::size_t>(country));
  const GameSettings& settings = state.settings;
  // 20 real minutes online, a game day otherwise.
  const double cooldown = settings.online && settings.minutesPerDay > 0 ? 20 / settings.minutesPerDay : 1;
  const std::string dayKey = statKey("gr_d_", country);
  const std::string countKey = statKey("gr_n_", country);
  const double today = static_cast<double>(state.day);
  // With 5 real minutes per day the cooldown is 20 / 5 = 4 days: after a claim on day 10 the next
  // is accepted on day 14. A refusal leaves both the count and the date untouched.
  if (const double* last = state.stats.get(dayKey); last && today - *last < cooldown)
    return GoalReward{.refusal = "استلمت مكافأة هدف قبل قليل: أكمل الهدف التالي"};

  const double claims = state.stats.valueOr(countKey, 0) + 1;
  state.stats.insertOrAssign(countKey, claims);
  state.stats.insertOrAssign(dayKey, today);
  return pay_(c, std::fmod(claims, 5) == 0);
}

GoalReward ResearchSystem::goalClaim(int country) {
  GameState& state = sim_.state;
  CountryState& c = state.countries.at(static_cast<std::size_t>(country));
  // The client's goals count their claims here; the chest follows the same count.
  const double stored = state.stats.valueOr("goalsDone", 0);
  // A stored 4 becomes 5 and pays the chest. A negative or invalid count restarts at 1.
  const double claims = (stored >= 0 ? std::round(stored) : 0) + 1;  // a count not a number starts again
  state.stats.insertOrAssign("goalsDone", claims);
  return pay_(c, std::fmod(claims, 5) == 0);
}

GoalReward ResearchSystem::pay_(CountryState& c, bool big) {
  // A GDP of 1,000,000 pays 4,000, or 12,000 for a chest. The cap of 60,000 is reached at a GDP of
  // 15,000,000, or 5,000,000 for a chest.
  double amount = c.gdp * (big ? 0.012 : 0.004);
  if (!(amount >= 40)) amount = 40;  // a GDP that is not a number pays the minimum
  amount = std::min(amount, 60000.0);
  c.treasury += amount;
  c.influence += big ? 40 : 12;
  if (big) {
    // Branches at the top level are skipped because they have no next cost. A slot filled past its
    // cost here is completed by the next _checkDone, not by this call.
    for (ResearchSlot& s : c.research)
      if (c.techLevel(s.branch) < kTopLevel) s.points += nextCost(c, s.branch) / 4;
  }
  return GoalReward{.big = big, .amount = amount};
}

}  // namespace dravik
