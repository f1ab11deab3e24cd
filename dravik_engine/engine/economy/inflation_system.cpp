/*
 * Breaks a country's inflation into signed shares, sums them into a target, and offers two player
 * measures against it. Absorption pays treasury money to lower the current inflation at once,
 * while price controls add temporary modifiers that also slow growth. Both measures keep their
 * limits in the shared stats table under per-country keys, measured in game days that match one
 * real day.
 */
#include "engine/economy/inflation_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/economy/crisis_system.h"
#include "engine/season/season_system.h"

namespace dravik {

namespace {

// This label also identifies the modifiers: controlsOn finds them by it, so both entries pushed by
// priceControls must carry it.
constexpr char kControlsLabel[] = "تثبيت الأسعار";
constexpr int kAbsorbsPerRealDay = 3;

std::string statKey(const char* prefix, int country) {
  return prefix + std::to_string(country);
}

}  // namespace

InflationSystem::InflationSystem(Sim& sim) : sim_(sim) {}

// Shares below the small thresholds are left out of the list, and so out of the target as well.
std::vector<InflationCause> InflationSystem::causes(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const double food = c.shortage[enumIndex(Good::food)];
  const double fuel = c.shortage[enumIndex(Good::fuel)];
  std::vector<InflationCause> out;
  out.push_back({"base", "المستوى الطبيعي لكل اقتصاد", 0.02, "لا يحتاج علاجاً"});
  if (food > 0.001)
    out.push_back({"food", "نقص الغذاء", 0.06 * food, "اشترِ غذاء من سوق اللعبة أو ابنِ مزارع"});
  if (fuel > 0.001) out.push_back({"fuel", "نقص الوقود", 0.06 * fuel, "اشترِ وقوداً أو ابنِ مصافي"});
  if (1 - c.powerRatio > 0.001)
    out.push_back({"power", "نقص الكهرباء", 0.06 * (1 - c.powerRatio), "ابنِ محطات كهرباء أو أمّن وقودها"});
  const double ratio = c.gdp > 0 ? c.debt / c.gdp : 0;
  // Only debt above 1.2 times GDP counts: debt 150 on GDP 100 gives 0.02 * 0.3 = 0.006. Without
  // GDP the ratio is taken as 0.
  if (const double d = 0.02 * std::max(0.0, ratio - 1.2); d > 0.0001)
    out.push_back({"debt", "الدين فوق 120% من الناتج", d, "سدّد جزءاً من الدين من المالية"});
  if (const double imported = sim_.crisis().importedInflation(country); imported > 0.0001) {
    out.push_back({"world", "تضخم مستورد من العالم (أسعار الطاقة والغذاء)", imported,
                   "قلّل وارداتك من النفط والغذاء، أو اعقد عقوداً آجلة بسعر ثابت"});
  }
  if (const double m = c.mod("inflation"); std::abs(m) > 0.0001) {
    if (m > 0)
      out.push_back({"policy", "قوانين وأحداث ترفعه", m, "راجع السياسة النقدية والدعم في القوانين"});
    else
      out.push_back({"policy", "قوانين وإجراءات تخفضه", m, "تعمل لصالحك"});
  }
  return out;
}

double InflationSystem::target(int country) const {
  double sum = 0;
  for (const InflationCause& cause : causes(country)) sum += cause.share;
  // Resistance scales the sum instead of being subtracted: a sum of 0.05 with resistance 0.2 gives
  // 0.04.
  return sum * (1 - resistance(country));
}

double InflationSystem::resistance(int country) const {
  return sim_.state.countries.at(static_cast<std::size_t>(country)).mod("inflationResist");
}

double InflationSystem::absorbPrice(int country) const {
  return 0.01 * sim_.state.countries.at(static_cast<std::size_t>(country)).gdp;
}

int InflationSystem::absorbedToday(int country) const {
  const GameState& state = sim_.state;
  const double* windowStart = state.stats.get(statKey("infa_d_", country));
  if (!windowStart) return 0;
  // The window runs from its first absorption, not from a calendar day. Once it has passed the old
  // counter is ignored, and the next absorption overwrites it.
  if (static_cast<double>(state.day) - *windowStart >= sim_.season()._realDays(24)) return 0;
  return static_cast<int>(std::llround(state.stats.valueOr(statKey("infa_n_", country), 0)));
}

std::optional<std::string> InflationSystem::absorb(int country) {
  GameState& state = sim_.state;
  CountryState& c = state.countries.at(static_cast<std::size_t>(country));
  // The negated comparison also refuses a NaN, as does the treasury check below.
  if (!(c.inflation > 0)) return "لا تضخم لنخفّضه";
  const int made = absorbedToday(country);
  if (made >= kAbsorbsPerRealDay) return "امتصاص السيولة 3 مرات في اليوم الحقيقي";
  const double price = absorbPrice(country);
  if (!(c.treasury >= price)) return "الخزينة لا تكفي";
  c.treasury -= price;
  // Each use takes off one percentage point and stops at zero.
  c.inflation = std::max(0.0, c.inflation - 0.01);
  // Only the first absorption sets the window's start. If a real day is 24 game days, uses on days
  // 100, 110 and 123 block further ones until day 124.
  if (made == 0) state.stats.insertOrAssign(statKey("infa_d_", country), static_cast<double>(state.day));
  state.stats.insertOrAssign(statKey("infa_n_", country), made + 1);
  return std::nullopt;
}

bool InflationSystem::controlsOn(int country) const {
  const GameState& state = sim_.state;
  const auto& temp = state.countries.at(static_cast<std::size_t>(country)).tempModifiers;
  return std::any_of(temp.begin(), temp.end(), [&](const TempModifier& t) {
    return t.label == kControlsLabel && t.until >= state.day;
  });
}

std::optional<std::string> InflationSystem::priceControls(int country) {
  GameState& state = sim_.state;
  CountryState& c = state.countries.at(static_cast<std::size_t>(country));
  if (controlsOn(country)) return "تثبيت الأسعار سارٍ الآن";
  const int realDay = sim_.season()._realDays(24);
  const std::string lastKey = statKey("infc_", country);
  // The wait rests on the stored start day, so it holds even when the modifiers are no longer in
  // the list.
  if (const double* last = state.stats.get(lastKey); last && static_cast<double>(state.day) - *last < realDay)
    return "تثبيت الأسعار مرة في اليوم الحقيقي";
  const std::int64_t until = state.day + realDay;
  c.tempModifiers.push_back({"inflation", -0.03, until, kControlsLabel});
  // The price of the measure: growth drops by one point for as long as inflation is held down by
  // three.
  c.tempModifiers.push_back({"gdpGrowth", -0.01, until, kControlsLabel});
  state.stats.insertOrAssign(lastKey, static_cast<double>(state.day));
  // Must follow both pushes, so that the recomputation sees the new entries.
  sim_.recomputeModifiers(c);
  return std::nullopt;
}

}  // namespace dravik
