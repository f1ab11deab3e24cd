// The day's sums of building effects by country: every effect name the era's
// buildings carry, summed over the provinces each country controls, kept while
// the buildings and their controllers stand.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "rules/buildings.h"
#include "rules/era.h"

namespace dravik {

namespace {

// Every effect name the era's buildings carry, numbered, and each type's
// non-zero effects by number: the daily sums of all names take one pass.
struct EffectTable {
  TextMap<std::size_t> row;
  std::array<std::vector<std::pair<std::size_t, double>>, enumCount<BuildingType>> perType;
};

EffectTable effectTableOf(Era era) {
  EffectTable table;
  for (const auto& [type, def] : buildingDefsOf(era)) {
    for (const auto& [name, value] : def.effects) {
      const std::size_t row = table.row.try_emplace(name, table.row.size()).first->second;
      if (value != 0) table.perType[enumIndex(type)].emplace_back(row, value);
    }
  }
  return table;
}

const EffectTable& effectTable() {
  // One guarded static for both eras: the staleness check asks for the table thousands of times a day.
  static const std::array<EffectTable, 2> tables{effectTableOf(Era::modern), effectTableOf(Era::medieval)};
  return tables[isMedieval() ? 1 : 0];
}

// Summed as ProvinceState::effect does: province by province, each name's
// buildings in their order. A building's effects go to its province's sums,
// which go to its controller's once the province's buildings are done.
void addEffects(const EffectTable& table, const BuildingInstance& b, std::vector<double>& inProvince,
                std::vector<std::size_t>& touched) {
  for (const auto& [r, value] : table.perType[enumIndex(b.type)]) {
    if (inProvince[r] == 0 && std::find(touched.begin(), touched.end(), r) == touched.end())
      touched.push_back(r);
    inProvince[r] += value * static_cast<double>(b.level) * b.condition;
  }
}

}  // namespace

// ---- building effects -----------------------------------------------------------------------

double EconomySystem::countryEffect(int country, std::string_view key) const {
  return _countryEffect(country, key);
}

std::optional<std::size_t> EconomySystem::_effectRow(std::string_view key) {
  const EffectTable& table = effectTable();
  const auto row = table.row.find(key);
  if (row == table.row.end()) return std::nullopt;
  return row->second;
}

double EconomySystem::_countryEffect(int country, std::string_view key) const {
  return _effectAt(country, _effectRow(key));
}

double EconomySystem::_effectAt(int country, std::optional<std::size_t> row) const {
  const GameState& state = sim_.state;
  // A name no building carries sums to 0 everywhere.
  if (!row || country < 0 || country >= state.n()) return 0;
  if (_effectsStale()) _sumEffects();
  return _freshEffect(country, row);
}

double EconomySystem::_freshEffect(int country, std::optional<std::size_t> row) const {
  const GameState& state = sim_.state;
  if (!row || country < 0 || country >= state.n()) return 0;
#ifndef NDEBUG
  if (_effectsStale()) throw std::logic_error("building effects read as fresh while out of date");
#endif
  return effectSums_[*row * state.countries.size() + static_cast<std::size_t>(country)];
}

bool EconomySystem::_effectsStale() const {
  return effectDay_ != sim_.state.day || effectStamp_ != BuildingList::newestStamp() ||
         effectSums_.size() != effectTable().row.size() * sim_.state.countries.size();
}

void EconomySystem::_sumEffects() const {
  const GameState& state = sim_.state;
  const EffectTable& table = effectTable();
  const std::size_t n = state.countries.size();
  // Controllers are looked at on a new day and after invalidateEffects(); in
  // between only the buildings that took a new stamp are summed again.
  const bool controllers = effectDay_ != state.day;
  effectDay_ = state.day;
  effectStamp_ = BuildingList::newestStamp();
  // A country's sums are folded again, in province order, only when one of its
  // provinces changed its sums or controller since the last fold; otherwise they stand.
  bool all = effectSums_.size() != table.row.size() * n;
  if (provinceEffectsTable_ != &table || provinceEffects_.size() != state.provinces.size()) {
    provinceEffects_.assign(state.provinces.size(), ProvinceEffects{});
    provinceEffectsTable_ = &table;
    all = true;
  }
  std::vector<char> refold(n, 0);
  bool any = false;
  const auto touch = [&refold, &any](int country) {
    if (country < 0) return;
    refold[static_cast<std::size_t>(country)] = 1;
    any = true;
  };
  const int countries = state.n();
  // The walk reads both lists through plain pointers: a mark in refold may alias anything,
  // and would have every step read the vectors' bounds again.
  const ProvinceState* const provinces = state.provinces.data();
  ProvinceEffects* const caches = provinceEffects_.data();
  const std::size_t provinceCount = state.provinces.size();
  for (std::size_t pi = 0; pi < provinceCount; ++pi) {
    const ProvinceState& p = provinces[pi];
    ProvinceEffects& cached = caches[pi];
    const bool same = cached.stamp == p.buildings.stamp();
#ifndef NDEBUG
    // A stamp that stood still over a changed list is a writer that got round it.
    if (same && !(cached.from == p.buildings.items()))
      throw std::logic_error("province " + std::to_string(pi) + " changed its buildings without a new stamp");
#endif
    if (same && !controllers) continue;
    const int c = p.occupier >= 0 ? p.occupier : p.owner;
    const int to = !p.buildings.empty() && c >= 0 && c < countries ? c : -1;
    if (cached.to != to) {
      touch(cached.to);
      touch(to);
    }
    cached.to = to;
    if (same) continue;
    cached.stamp = p.buildings.stamp();
#ifndef NDEBUG
    cached.from = p.buildings.items();
#endif
    effectInProvince_.assign(table.row.size(), 0.0);
    effectTouched_.clear();
    for (const BuildingInstance& b : p.buildings) addEffects(table, b, effectInProvince_, effectTouched_);
    provinceSums_.clear();
    for (std::size_t r : effectTouched_) provinceSums_.emplace_back(r, effectInProvince_[r]);
    // A list written to but left as it was changes nothing.
    if (provinceSums_ == cached.sums) continue;
    cached.sums.swap(provinceSums_);
    touch(to);
  }
  if (all) {
    effectSums_.assign(table.row.size() * n, 0.0);
    refold.assign(n, 1);
  } else if (any) {
    for (std::size_t c = 0; c < n; ++c)
      if (refold[c])
        for (std::size_t r = 0; r < table.row.size(); ++r) effectSums_[r * n + c] = 0.0;
  } else {
    return;
  }
  // The touched countries' cells start again from 0 and take the same figures in the
  // same province order as in a fold of the whole table; the others stand.
  for (const ProvinceEffects& cached : provinceEffects_) {
    const auto to = static_cast<std::size_t>(cached.to);
    if (cached.to < 0 || to >= n || !refold[to]) continue;
    for (const auto& [r, value] : cached.sums) effectSums_[r * n + to] += value;
  }
}

void EconomySystem::invalidateEffects() {
  effectDay_ = -1;
}

}  // namespace dravik
