/*
 * Changes a country's form of government in one step. The refusals all come before the first
 * write, so a refused call leaves the country untouched; after them the cost is paid, the election
 * is scheduled, modifiers are recomputed and the news is published.
 */
#include "engine/politics/government_reform.h"

#include <algorithm>

#include "engine/core/sim.h"
#include "rules/traits.h"

namespace dravik {

namespace {

constexpr double kReformStabilityCost = 15;
constexpr double kLegitimacyShift = 10;
constexpr std::int64_t kFirstElectionDays = 730;

}  // namespace

std::optional<std::string> reformGovernment(Sim& sim, int country, std::string_view governmentId) {
  CountryState& c = sim.state.countries.at(static_cast<std::size_t>(country));
  if (governmentId == c.government) return std::string("هذا هو نظام الحكم الحالي");
  const GovernmentDef* form = governmentDef(governmentId);
  if (!form) return std::string("نظام غير معروف");
  if (c.influence < kReformInfluence) return std::string("الإصلاح الدستوري يحتاج 120 نفوذاً");
  if (c.stability < kReformMinStability) return std::string("الاستقرار منخفض جداً لإصلاح دستوري");

  // A form counts as elected when it has an election interval; this decides both the legitimacy
  // shift and the election date.
  const bool elected = form->electionYears > 0;
  c.influence -= kReformInfluence;
  c.government = form->id;
  // Refused below 45, so stability stays at 30 or more without a clamp.
  c.stability -= kReformStabilityCost;
  c.legitimacy = std::clamp(c.legitimacy + (elected ? kLegitimacyShift : -kLegitimacyShift), 0.0, 100.0);
  // An elected form first votes 730 days from now; -1 stands for no election.
  c.election = elected ? sim.state.day + kFirstElectionDays : -1;
  // Has to follow the change of government, so that the modifiers are worked out from the new
  // form.
  sim.recomputeModifiers(c);
  sim.state.addNews(NewsItem(sim.state.day, NewsKind::politics,
                             sim.state.nameOf(country) + " تتحول إلى " + form->name,
                             {.countries = {country}, .importance = 2}));
  return std::nullopt;
}

}  // namespace dravik
