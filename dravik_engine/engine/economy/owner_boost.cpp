/*
 * Keeps the owner's boosts as labelled entries in a country's list of temporary modifiers, with no
 * store of its own. Setting checks the country, key and percentage before it touches the list,
 * then swaps the entry and recomputes the country's modifiers; removal erases and recomputes the
 * same way.
 */
#include "engine/economy/owner_boost.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "rules/goods.h"

namespace dravik {

namespace {

constexpr double kLowestPercent = -90;
constexpr double kHighestPercent = 1000;

// Both label and key must match, so a modifier of the same key from another source survives a
// replacement or removal.
bool boostOf(const TempModifier& m, std::string_view key) {
  return m.label == OwnerBoost::kLabel && m.key == key;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> OwnerBoost::keys() {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(1 + goodDefs().size());
  out.emplace_back("powerOutput", "الكهرباء");
  for (const Good g : allValues<Good>()) out.emplace_back(std::string(toName(g)) + "Output", goodDef(g).name);
  return out;
}

std::optional<std::string> OwnerBoost::labelOf(std::string_view key) {
  // The loop keeps the temporary list alive, so the label can be moved out of it.
  for (auto& [k, label] : keys())
    if (k == key) return std::move(label);
  return std::nullopt;
}

std::optional<std::string> OwnerBoost::set(Sim& sim, int country, std::string_view key, std::int64_t days,
                                           double percent) {
  GameState& s = sim.state;
  if (country < 0 || country >= s.n() || !s.countries[static_cast<std::size_t>(country)].alive)
    return std::string("الدولة غير موجودة");
  if (!labelOf(key)) return std::string("المادة غير معروفة");
  // NaN fails every range comparison, so the finiteness test must stand beside them.
  if (!std::isfinite(percent) || percent == 0 || percent < kLowestPercent || percent > kHighestPercent)
    return std::string("النسبة بين -90% و1000% وليست صفراً");
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  std::erase_if(c.tempModifiers, [key](const TempModifier& m) { return boostOf(m, key); });
  TempModifier boost;
  boost.key = std::string(key);
  boost.value = percent / 100;
  // Capping the days first keeps the sum from overflowing. On day 100, 30 days give until 130, and
  // day 130 still counts in all().
  boost.until = days > 0 ? std::min(s.day + std::min(days, kForever), kForever) : kForever;
  boost.label = std::string(kLabel);
  c.tempModifiers.push_back(std::move(boost));
  sim.recomputeModifiers(c);
  return std::nullopt;
}

// Unlike set(), this accepts a dead country, so its leftover boosts can be cleared.
bool OwnerBoost::remove(Sim& sim, int country, std::string_view key) {
  GameState& s = sim.state;
  if (country < 0 || country >= s.n()) return false;
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  if (std::erase_if(c.tempModifiers, [key](const TempModifier& m) { return boostOf(m, key); }) == 0)
    return false;
  sim.recomputeModifiers(c);
  return true;
}

std::vector<std::pair<int, TempModifier>> OwnerBoost::all(const Sim& sim) {
  const GameState& s = sim.state;
  std::vector<std::pair<int, TempModifier>> out;
  for (const CountryState& c : s.countries)
    for (const TempModifier& m : c.tempModifiers)
      if (m.label == kLabel && m.until >= s.day) out.emplace_back(static_cast<int>(c.index), m);
  return out;
}

}  // namespace dravik
