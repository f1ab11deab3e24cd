// The weekly step: trade efficiency, the world price history and the slow
// repair of buildings away from the fighting.

#include <algorithm>
#include <stdexcept>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/naval_system.h"

namespace dravik {

namespace {

// However many penalties stack up, a country keeps a twentieth of normal trade, so the figure
// never reaches zero or turns negative.
constexpr double kMinEfficiency = 0.05;
constexpr double kMaxEfficiency = 1.6;
constexpr std::size_t kHistoryWeeks = 104;
constexpr std::int64_t kRepairAfterBattleDays = 14;
constexpr double kWeeklyRepair = 0.02;

}  // namespace

double EconomySystem::straitExposure(std::string_view strait, std::string_view countryId) {
  return NavalSystem::straitDependence(strait, countryId);
}

// Works out the figure for one country from scratch under whatever strait rules the caller passes,
// leaving the stored tradeEfficiency as it is. A country outside the state throws. Its counts must
// follow the same rules as those in updateTradeEfficiency, or the two would disagree.
double EconomySystem::tradeEfficiencyOf(int country, const StraitRuleFn& straitRule) const {
  const GameState& state = sim_.state;
  if (country < 0 || country >= state.n()) throw std::out_of_range("tradeEfficiencyOf: no such country");
  int economicBlocs = 0;
  for (const Bloc& bloc : state.blocs)
    economicBlocs +=
        bloc.economic() && std::find(bloc.members.begin(), bloc.members.end(), country) != bloc.members.end();
  const int freeTrade = state.countTreatiesOf(country, TreatyType::freeTrade);
  const double pipeline = _effectAt(country, _effectRow("pipeline"));
  return _tradeEfficiency(country, straitRule,
                          {.freeTradeTreaties = freeTrade,
                           .economicBlocs = economicBlocs,
                           .pipeline = pipeline,
                           .trade = _effectAt(country, _effectRow("trade"))});
}

// Sums bonuses first, then penalties, and clamps only at the end, so a large bonus can offset a
// blockade. With a tradeIncome modifier of 0.1, a trade effect of 0.05, two treaties and one bloc,
// e is 1 + 0.05 + 0.05 + 0.06 + 0.04 = 1.2. A blockade level of 0.5 against resistance 0.2 and
// pipeline 0.1 then takes 0.5 * 0.7 = 0.35, leaving 0.85.
double EconomySystem::_tradeEfficiency(int country, const StraitRuleFn& straitRule,
                                       const TradeCounts& counts) const {
  const GameState& state = sim_.state;
  const double pipeline = counts.pipeline;
  double e = 1 + 0.5 * _mod(country, DailyMod::tradeIncome) + counts.trade;
  // Added one by one, as the figure has always been summed.
  for (int k = counts.freeTradeTreaties; k > 0; --k) e += 0.03;
  for (int k = counts.economicBlocs; k > 0; --k) e += 0.04;
  e -= sim_.council().sanctionPressure(country);
  // Resistance and pipelines soften a blockade; they never turn it into a gain.
  e -= sim_.naval().blockadeLevel(country) *
       std::max(0.0, 1 - _mod(country, DailyMod::blockadeResist) - pipeline);
  const WorldAtlas& atlas = sim_.atlas();
  const std::string_view id = static_cast<std::size_t>(country) < atlas.countries.size()
                                  ? std::string_view(atlas.countries[country].id)
                                  : "";
  for (const auto& [strait, holder] : state.straits) {
    const double w = straitExposure(strait, id);
    if (!(w > 0)) continue;
    // A strait nobody holds costs nothing. For an exposure of 0.3 and a pipeline sum of 0.5, a 20
    // % toll costs 0.3 * 0.1 * 0.5 = 0.015, while closure costs 0.3 * 1 * 0.5 = 0.15. Pipelines
    // can spare at most four fifths of the loss.
    const double rule = straitRule(strait, country).value_or(0);
    const double loss = rule >= 0 ? rule / 100 * 0.5 : 1;
    e -= w * loss * std::clamp(1 - pipeline, 0.2, 1.0);
  }
  return std::clamp(e, kMinEfficiency, kMaxEfficiency);
}

void EconomySystem::updateTradeEfficiency() {
  const GameState& state = sim_.state;
  const NavalSystem& naval = sim_.naval();
  const StraitRuleFn rule = [&naval](std::string_view strait, int country) {
    return naval.straitRule(strait, country);
  };
  // Treaties and blocs counted for every country in one pass each: a signing
  // recomputes the whole world.
  const std::size_t n = state.countries.size();
  // Treaty parties and bloc members index the count arrays directly, so an id outside the country
  // list has to be dropped here.
  const auto inWorld = [n](std::int64_t c) { return c >= 0 && static_cast<std::uint64_t>(c) < n; };
  freeTradeCount_.assign(n, 0);
  for (const Treaty& t : state.treaties) {
    if (!t.active || t.type != TreatyType::freeTrade) continue;
    if (inWorld(t.a)) ++freeTradeCount_[static_cast<std::size_t>(t.a)];
    // A treaty naming the same country on both sides counts once for it.
    if (t.b != t.a && inWorld(t.b)) ++freeTradeCount_[static_cast<std::size_t>(t.b)];
  }
  economicBlocCount_.assign(n, 0);
  for (const Bloc& bloc : state.blocs) {
    if (!bloc.economic()) continue;
    for (auto m = bloc.members.begin(); m != bloc.members.end(); ++m)  // a member listed twice counts once
      if (inWorld(*m) && std::find(bloc.members.begin(), m, *m) == m)
        ++economicBlocCount_[static_cast<std::size_t>(*m)];
  }
  const auto pipelineRow = _effectRow("pipeline");
  const auto tradeRow = _effectRow("trade");
  // Nothing in the figure changes a building: the sums are made, if they are out of date,
  // at the first country that reads them, and read as they stand for the others.
  bool summed = false;
  for (CountryState& c : sim_.state.countries) {
    if (!c.alive) continue;
    const auto i = static_cast<std::size_t>(c.index);
    if (!summed) {
      // _freshEffect does no check of its own, so the sums must be current before the first read.
      // When the era has neither effect there is nothing to sum.
      if ((pipelineRow || tradeRow) && _effectsStale()) _sumEffects();
      summed = true;
    }
    c.tradeEfficiency = _tradeEfficiency(c.index, rule,
                                         {.freeTradeTreaties = freeTradeCount_[i],
                                          .economicBlocs = economicBlocCount_[i],
                                          .pipeline = _freshEffect(c.index, pipelineRow),
                                          .trade = _freshEffect(c.index, tradeRow)});
  }
}

// Trade efficiency is updated before the repairs, so the condition regained this week shows in it
// only at the next update.
void EconomySystem::weekly() {
  GameState& state = sim_.state;
  updateTradeEfficiency();

  for (Good good : allValues<Good>()) {
    std::vector<double>& history = state.market.history[enumIndex(good)];
    history.push_back(price(good));
    // Only the newest 104 prices stay; the oldest go from the front, keeping the history in time
    // order.
    if (history.size() > kHistoryWeeks)
      history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kHistoryWeeks));
  }

  bool repaired = false;
  for (ProvinceState& p : state.provinces) {
    // Each new battle restarts the wait: after fighting on day 100, repair can resume on day 114.
    if (state.day - p.lastCombat < kRepairAfterBattleDays) continue;
    // Write access through edit() is requested only when something is damaged, so intact provinces
    // are merely read.
    if (std::all_of(p.buildings.begin(), p.buildings.end(),
                    [](const BuildingInstance& b) { return b.condition >= 1; }))
      continue;
    for (BuildingInstance& b : p.buildings.edit()) {
      if (b.condition >= 1) continue;
      // A building at 0.5 needs 25 weekly repairs to be whole; the minimum stops one at 0.99 from
      // passing 1.
      b.condition = std::min(1.0, b.condition + kWeeklyRepair);
      repaired = true;
    }
  }
  // Effects scale with condition.
  if (repaired) invalidateEffects();
}

}  // namespace dravik
