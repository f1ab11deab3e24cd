// The approval and stability every country's politics pull toward, and the
// approval breakdown they come from.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/politics/politics_system.h"
#include "model/enum_table.h"

namespace dravik {

namespace {

// Targets stop short of 0 and 100, so neither figure is ever pulled all the way to an extreme.
double clampTarget(double x) {
  return std::clamp(x, 2.0, 98.0);
}

}  // namespace

// An index out of range gives none instead of throwing, the same answer as for a target not yet
// computed.
std::optional<double> PoliticsSystem::approvalTarget(int country) const {
  const std::vector<CountryState>& all = sim_.state.countries;
  if (country < 0 || country >= static_cast<int>(all.size())) return std::nullopt;
  return all[static_cast<std::size_t>(country)].approvalTarget;
}

std::optional<double> PoliticsSystem::stabilityTarget(int country) const {
  const std::vector<CountryState>& all = sim_.state.countries;
  if (country < 0 || country >= static_cast<int>(all.size())) return std::nullopt;
  return all[static_cast<std::size_t>(country)].stabilityTarget;
}

// Every cause of approval in display order, handed to `add` as (label, points).
// The daily targets only sum the points, so they build no map and no texts.
template <class Add>
void PoliticsSystem::_eachApprovalCause(const CountryState& c, Add&& add) const {
  const GameState& s = sim_.state;
  const auto share = [&c](BudgetLine line) { return c.budget.valueOr(line, 0); };
  // Growth of 2% is neutral and 5% adds 7.5 points; the gain stops at 8, while a shrinking economy
  // can cost up to 15.
  add("النمو الاقتصادي", std::clamp((c.growth - 0.02) * 250, -15.0, 8.0));
  add("البطالة", -(c.unemployment - 0.05) * 150);
  // Only inflation above 3% counts: 8% costs 6 points, and lower inflation earns nothing.
  add("التضخم", -std::max(0.0, c.inflation - 0.03) * 120);
  add("الخدمات والدعم",
      std::clamp((share(BudgetLine::social) + share(BudgetLine::health) - 0.07) * 250, -20.0, 10.0));
  add("التعليم", std::clamp((share(BudgetLine::education) - 0.03) * 200, -6.0, 4.0));
  add("القوانين والتقنيات", mods_.of(c)[kApproval]);
  const double services = sim_.economy().countryEffect(c.index, "approval");
  // The effect is diluted by the square root of the population: the same services count half as
  // much at 3 million people and a tenth at 99 million, compared with a tiny country.
  add("المرافق العامة", std::min(12.0, services * 10 / std::sqrt(c.population / 1'000'000 + 1)));
  add("نقص الغذاء والوقود والكهرباء", -(c.shortage[enumIndex(Good::food)] * 25 +
                                        c.shortage[enumIndex(Good::fuel)] * 12 + (1 - c.powerRatio) * 20));
  add("إنهاك الحرب", -c.exhaustion * 0.25);
  const std::vector<int>& owned = sim_.index.owned(c.index);
  // Guards the division and leaves the row out for a country that owns no province. With 3 of 12
  // provinces occupied the cost is 6.25 points.
  if (!owned.empty()) {
    const auto occupied = std::count_if(owned.begin(), owned.end(), [&s](int p) {
      return s.provinces[static_cast<std::size_t>(p)].occupier >= 0;
    });
    add("أراضٍ محتلة", -static_cast<double>(occupied) / static_cast<double>(owned.size()) * 25);
  }
  add("الفساد", 3 - c.corruption / 10);
  const std::int64_t self = c.index;
  // Only defenders in an active war get this bonus, and it is given once however many such wars
  // there are.
  if (std::any_of(s.wars.begin(), s.wars.end(), [self](const War& w) {
        return w.active && std::find(w.defenders.begin(), w.defenders.end(), self) != w.defenders.end();
      }))
    add("الالتفاف الوطني", 5.0);
  const double debtRatio = c.gdp > 0 ? c.debt / c.gdp : 0;
  // Needs both an empty treasury and debt at the borrowing limit; with no GDP the ratio counts as
  // 0.
  if (c.treasury <= 0 && debtRatio >= sim_.economy().borrowLimit(c.index)) add("أزمة مالية", -12.0);
}

// The rows leave out the base of 50 and the factions' share, so their sum is not the target.
// Labels serve as keys, so two causes must not share one.
OrderedMap<std::string, double> PoliticsSystem::approvalBreakdown(const CountryState& c) const {
  OrderedMap<std::string, double> out;
  _eachApprovalCause(c, [&out](const char* label, double points) { out.insertOrAssign(label, points); });
  return out;
}

// Dead countries are skipped and keep whatever target they last had.
void PoliticsSystem::_computeTargets() {
  GameState& s = sim_.state;
  for (CountryState& c : s.countries) {
    if (!c.alive) continue;
    double points = 50;
    _eachApprovalCause(c, [&points](const char*, double value) { points += value; });
    const double factions =
        std::accumulate(c.factions.begin(), c.factions.end(), 0.0) / static_cast<double>(c.factions.size());
    // Causes weigh three quarters and the plain average of the factions one quarter: 60 points
    // with factions at 40 give 55.
    c.approvalTarget = clampTarget(points * 0.75 + factions * 0.25);

    const std::vector<int>& owned = sim_.index.owned(c.index);
    double unrest = 0;
    for (int p : owned) unrest += s.provinces[static_cast<std::size_t>(p)].unrest;
    if (!owned.empty()) unrest /= static_cast<double>(owned.size());
    const double security = c.budget.valueOr(BudgetLine::security, kUnsetSecurityShare);
    // Reads current approval, not its target, so stability follows approval with a delay. Approval
    // and legitimacy of 50 with a security share of 0.015 give 15 + 35 + 10 + 6 = 66 before
    // modifiers, unrest and exhaustion.
    c.stabilityTarget = clampTarget(c.approval * 0.3 + 35 + c.legitimacy * 0.2 + security * 400 +
                                    mods_.of(c)[kStability] - unrest / 3 - c.exhaustion * 0.2);
  }
}

}  // namespace dravik
