/*
 * Moves each living country's approval, stability, legitimacy, corruption and influence a small
 * step a day. Approval and stability head for targets stored on the country, which are refreshed
 * every fifth day and whenever a budget is set; the targets for legitimacy and corruption are
 * worked out on the spot. The modifier rows are shared with the target calculation, and the same
 * influence gain drives both the daily income and the waiting time shown to players.
 */
#include "engine/politics/politics_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/season/season_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"
#include "rules/traits.h"

namespace dravik {

namespace {

// The least share of GDP each budget line keeps, in `BudgetLine` order.
constexpr double kBudgetMinimum[] = {0.006, 0.015, 0.015, 0.008, 0.005, 0.015, 0.001, 0.0005};
// The table is indexed by enum position, so a budget line added without a minimum must fail to
// build.
static_assert(std::size(kBudgetMinimum) == enumCount<BudgetLine>);
constexpr double kBudgetMaximum = 0.3;

// Share of the distance to the target covered each day.
constexpr double kApprovalPull = 0.02;
// If the target holds still, half the gap closes in about 46 days at 0.015, 86 at 0.008 and 173 at
// 0.004.
constexpr double kStabilityPull = 0.015;
constexpr double kLegitimacyPull = 0.008;
constexpr double kCorruptionPull = 0.004;

// Drops the fraction, so callers that want rounding round first.
std::string wholeText(double x) {
  return std::to_string(static_cast<std::int64_t>(x));
}

}  // namespace

PoliticsSystem::PoliticsSystem(Sim& sim) : sim_(sim) {}

// The order matters: budget floors come before the targets that read the shares, and the drift
// comes before unrest, which reads the approval just moved.
void PoliticsSystem::daily() {
  GameState& s = sim_.state;
  const bool fifthDay = s.day % 5 == 0;
  if (fifthDay)
    for (CountryState& c : s.countries)  // the dead too
      for (BudgetLine line : allValues<BudgetLine>())
        if (c.budget.valueOr(line, 0) < kBudgetMinimum[enumIndex(line)])
          c.budget.insertOrAssign(line, kBudgetMinimum[enumIndex(line)]);
  // Held between fifth days. A world that has none yet (new, or saved before
  // the targets were saved) computes them on its first step.
  if (fifthDay || std::none_of(s.countries.begin(), s.countries.end(),
                               [](const CountryState& c) { return c.approvalTarget.has_value(); }))
    _computeTargets();
  for (CountryState& c : s.countries)
    if (c.alive) _drift(c);
  if (s.day % 3 == 0) _updateUnrest();
}

// A country without a target is measured against its own value, so it does not move. Approval
// moves first, and the legitimacy goal below uses the new figure.
void PoliticsSystem::_drift(CountryState& c) {
  c.approval += (approvalTarget(c.index).value_or(c.approval) - c.approval) * kApprovalPull;
  c.stability += (stabilityTarget(c.index).value_or(c.stability) - c.stability) * kStabilityPull;

  // The form's legitimacy counts twice: here and again inside the modifier map.
  const GovernmentDef* form = governmentDef(c.government);
  const double formLegitimacy = form ? form->modifiers.valueOr("legitimacy", 0) : 0;
  const double legitimacy =
      std::clamp(50 + formLegitimacy + mods_.of(c)[kLegitimacy] + (c.approval - 50) * 0.3, 5.0, 98.0);
  c.legitimacy += (legitimacy - c.legitimacy) * kLegitimacyPull;

  const double security = c.budget.valueOr(BudgetLine::security, kUnsetSecurityShare);
  // Each 0.01 of security share above 0.015 takes 3 points off the corruption goal.
  const double corruption = std::clamp(
      sim_.season().incomeTier(c.index) * 5.0 + 18 + mods_.of(c)[kCorruption] - (security - 0.015) * 300, 2.0,
      95.0);
  c.corruption += (corruption - c.corruption) * kCorruptionPull;

  c.influence += influenceGain(c.index);
}

double PoliticsSystem::influenceGain(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // The floor of 0.1 keeps a zero or negative GDP out of the fractional power, where a negative
  // base would give NaN.
  const double billions = std::max(c.gdp / 1000, 0.1);
  double gain =
      (0.03 * std::pow(billions, 0.35) + 0.08 + c.prestige * 0.002) * (1 + mods_.of(c)[kInfluenceGain]);
  if (sim_.council().measureOn(country, "diplomacy")) gain /= 2;
  return gain;
}

std::string PoliticsSystem::influenceShort(int country, std::string_view action, double cost) const {
  const double held = sim_.state.countries.at(static_cast<std::size_t>(country)).influence;
  const double gain = influenceGain(country);
  // Assumes today's gain lasts: a cost of 50 with 32.5 held and 0.5 a day gives 35 days. The held
  // amount is cut, not rounded, so 49.9 never reads as enough for 50.
  const double days = gain > 0 ? std::ceil((cost - held) / gain) : 0;
  return std::string(action) + " يحتاج " + wholeText(roundHalfAway(cost)) + " نفوذاً ولديك " +
         wholeText(held) + ". يزيد النفوذ " + oneDecimal(gain) + " يومياً مع اقتصادك وهيبتك: يكفي بعد نحو " +
         wholeText(days) + " يوماً من أيام اللعبة";
}

double PoliticsSystem::budgetMinimum(BudgetLine line) {
  return kBudgetMinimum[enumIndex(line)];
}

// An out-of-range share is clamped, not refused: 0.5 becomes 0.3. Targets are recomputed at once
// instead of waiting for the fifth day.
void PoliticsSystem::setBudget(int country, BudgetLine line, double share) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  c.budget.insertOrAssign(line, std::clamp(share, kBudgetMinimum[enumIndex(line)], kBudgetMaximum));
  _computeTargets();
}

}  // namespace dravik
