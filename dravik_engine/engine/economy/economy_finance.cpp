// Public finance: every country's daily taxes, income, budget, upkeep and
// interest, the repayment of debt from a surplus, and the cover of a deficit
// by borrowing or, past the borrowing limit, by unpaid wages.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "data/world_atlas.h"
#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/naval_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/era.h"

namespace dravik {

namespace {

struct Canal {
  const char* strait;
  const char* country;  // atlas id of the country that earns its tolls
  double perDay;
};

constexpr Canal kCanals[] = {
    {"suez", "EGY", 25},
    {"panama", "PAN", 13},
};

// Ships avoid the Red Sea while its southern gate is closed.
constexpr const char* kRedSeaGate = "bab_el_mandeb";
constexpr double kRedSeaClosedShare = 0.3;

// Days between two warnings about unpaid wages.
constexpr std::int64_t kUnpaidWarningDays = 15;

// Each type's upkeep weight side by side, so the daily sum over every building
// reads one small array instead of a catalogue row per building. NaN marks a
// type the era's catalogue has no row for.
using UpkeepTable = std::array<double, enumCount<BuildingType>>;

// Relies on the catalogue rows standing in enum order. A row whose position differs from its
// type's index leaves NaN there, and buildingUpkeep then falls back to buildingDef for that type.
UpkeepTable upkeepTableOf(Era era) {
  UpkeepTable table;
  table.fill(std::numeric_limits<double>::quiet_NaN());
  const BuildingDefMap& defs = buildingDefsOf(era);
  for (std::size_t i = 0; i < defs.size() && i < table.size(); ++i) {
    const auto row = defs.begin() + static_cast<std::ptrdiff_t>(i);
    if (enumIndex(row->first) == i) table[i] = row->second.upkeep;
  }
  return table;
}

// Both tables live for the whole run, so their addresses can serve as the era's mark in the upkeep
// cache.
const UpkeepTable& upkeepTable() {
  static const UpkeepTable modern = upkeepTableOf(Era::modern);
  static const UpkeepTable medieval = upkeepTableOf(Era::medieval);
  return isMedieval() ? medieval : modern;
}

// Without a positive GDP the ratio is 0, so such a country counts as below its borrowing limit.
double debtRatio(const CountryState& c) {
  return c.gdp > 0 ? c.debt / c.gdp : 0.0;
}

// The day's ledger holds a few lines; most are told apart by length and first
// letter before they are compared whole.
bool sameLine(const std::string& line, std::string_view key) {
  // The empty check comes first because key[0] may not be read on an empty view.
  return line.size() == key.size() && (key.empty() || line[0] == key[0]) && line == key;
}

double ledgerLine(const CountryState& c, std::string_view key) {
  for (const auto& [line, value] : c.ledger)
    if (sameLine(line, key)) return value;
  return 0;
}

// Replaces the line's value, unlike _ledger, which adds to it. A line not yet in the ledger is
// appended.
void setLedger(CountryState& c, std::string_view key, double amount) {
  for (auto& [line, value] : c.ledger) {
    if (sameLine(line, key)) {
      value = amount;
      return;
    }
  }
  c.ledger.appendAbsent(std::string(key), amount);
}

}  // namespace

// Yearly tax take as a share of GDP. With tax 0.3, corruption 25, stability 50 and no modifiers it
// is 0.3 * 0.9 * 0.85 = 0.2295. Stability moves only the last 30%, so at 0 the country still
// collects 70%.
double EconomySystem::taxShare(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  return c.tax * (1 + _mod(country, DailyMod::taxRate)) *
         (1 - c.corruption / 250 + _mod(country, DailyMod::taxEfficiency)) * (0.7 + 0.3 * c.stability / 100);
}

// Keeps the last sum per country and reuses it while the era's table, the list of controlled
// provinces and each province's building stamp are unchanged. Any write to buildings must
// therefore give the list a new stamp, or the old upkeep stands.
double EconomySystem::buildingUpkeep(int country) const {
  const UpkeepTable& table = upkeepTable();
  const auto upkeepOf = [&table](BuildingType type) {
    const double weight = table[enumIndex(type)];
    return std::isnan(weight) ? buildingDef(type).upkeep : weight;
  };
  const std::vector<int>& land = sim_.index.controlled(country);
  const std::vector<ProvinceState>& provinces = sim_.state.provinces;
  UpkeepSum* kept = nullptr;
  if (country >= 0) {
    if (upkeepSums_.size() <= static_cast<std::size_t>(country))
      upkeepSums_.resize(static_cast<std::size_t>(country) + 1);
    kept = &upkeepSums_[static_cast<std::size_t>(country)];
    bool same = kept->table == &table && kept->from.size() == land.size();
    // Provinces are compared position by position, so a reordered list also leads to a new sum.
    for (std::size_t k = 0; same && k < land.size(); ++k)
      same = kept->from[k].first == land[k] &&
             kept->from[k].second == provinces[static_cast<std::size_t>(land[k])].buildings.stamp();
    if (same) return kept->upkeep;
  }
  double upkeep = 0;
  for (int p : land) {
    // A quarter of the type's weight per level: weight 2 at level 4 costs 2 a day. Condition plays
    // no part, so a damaged building costs as much as a sound one.
    for (const BuildingInstance& b : provinces[static_cast<std::size_t>(p)].buildings)
      upkeep += upkeepOf(b.type) * static_cast<double>(b.level) * 0.25;
  }
  if (kept) {
    kept->table = &table;
    kept->from.clear();
    // The stamps are stored with the sum they belong to; the next call tests against them.
    for (int p : land) kept->from.emplace_back(p, provinces[static_cast<std::size_t>(p)].buildings.stamp());
    kept->upkeep = upkeep;
  }
  return upkeep;
}

double EconomySystem::_canalIncome(int country) const {
  const auto& countries = sim_.atlas().countries;
  if (country < 0 || static_cast<std::size_t>(country) >= countries.size()) return 0;
  const std::string& id = countries[static_cast<std::size_t>(country)].id;
  // A negative rule for country -1 is read as closed to everyone; no rule means open.
  const auto closedToAll = [this](const char* strait) {
    const std::optional<double> rule = sim_.naval().straitRule(strait, -1);
    return rule && *rule < 0;
  };
  double income = 0;
  for (const Canal& canal : kCanals) {
    if (id != canal.country) continue;
    if (sim_.state.straits.get(canal.strait) && closedToAll(canal.strait)) continue;
    double amount = canal.perDay;
    // Suez still earns with the southern gate closed, but 25 falls to 7.5 before the modifier.
    if (std::string_view(canal.strait) == "suez" && closedToAll(kRedSeaGate)) amount *= kRedSeaClosedShare;
    // Dividing by 25 makes one point of the modifier worth one unit a day on a fully open Suez: 5
    // points turn 25 into 30.
    income += amount * (1 + _mod(country, DailyMod::transitIncome) / 25);
  }
  return income;
}

namespace {

// Credits the owner, not the occupier, and skips provinces without a valid owner.
void sumBuiltGdp(const GameState& state, std::vector<double>& built) {
  built.assign(state.countries.size(), 0.0);
  for (const ProvinceState& p : state.provinces) {
    if (p.owner >= 0 && static_cast<std::size_t>(p.owner) < built.size())
      built[static_cast<std::size_t>(p.owner)] += p.builtGdp;
  }
}

}  // namespace

std::vector<double> EconomySystem::builtGdpByCountry() const {
  std::vector<double> built;
  sumBuiltGdp(sim_.state, built);
  return built;
}

// The limit is a debt to GDP ratio, not an amount. A starting debt of 150% gives 2.3; anything up
// to 120% gets the floor of 2.0.
double EconomySystem::borrowLimit(int country) const {
  const auto& countries = sim_.atlas().countries;
  const double debtPct = country >= 0 && static_cast<std::size_t>(country) < countries.size()
                             ? countries[static_cast<std::size_t>(country)].debtPct
                             : 0;
  return std::max(2.0, debtPct / 100 + 0.8);
}

// Books one day for each living country: income and costs move the treasury, part of a surplus
// pays off debt, and cover deals with what is still negative. Building effects must be fresh
// before the loop, since _freshEffect does not refresh them.
void EconomySystem::dailyFinance() {
  GameState& state = sim_.state;
  sumBuiltGdp(state, builtGdp_);
  const std::vector<double>& built = builtGdp_;
  const bool ownerTruce = sim_.council().ownerTruceActive();
  const auto tourismRow = _effectRow("tourismIncome");
  const auto exportRow = _effectRow("exportIncome");
  const auto transitRow = _effectRow("transitIncome");
  // No building changes while the books are kept: the sums are made once for every country.
  if (_effectsStale()) _sumEffects();
  for (std::size_t ci = 0; ci < state.countries.size(); ++ci) {
    CountryState& c = state.countries[ci];
    if (!c.alive) continue;
    const int i = static_cast<int>(ci);
    // The market already moved this money through the treasury when it posted the two lines, so it
    // enters lastDayBalance only. Adding it to net would count it twice.
    const double trade = ledgerLine(c, "exports") + ledgerLine(c, "imports");
    const double taxes = c.gdp * taxShare(i) / 365;
    // Spending follows GDP without the built part, so new factories don't raise the budget's cost;
    // the base never drops under a tenth of GDP.
    const double base = std::max(0.1 * c.gdp, c.gdp - built[ci]);

    const double weight = 0.4 + 0.6 * c.stability / 100;
    const double tourism = multiplierOf(_mod(i, DailyMod::tourism));
    const double other = c.gdp * 0.01 / 365 * tourism * weight +
                         _freshEffect(i, tourismRow) * tourism * weight +
                         _freshEffect(i, exportRow) * c.tradeEfficiency +
                         _freshEffect(i, transitRow) * c.tradeEfficiency + _canalIncome(i);

    double shares = _mod(i, DailyMod::subsidySpend);
    for (const auto& [line, share] : c.budget) {
      // The defense line costs nothing while the owner truce is active.
      if (line == BudgetLine::defense && ownerTruce) continue;
      shares += share;
    }
    const double spending = shares * base / 365;
    const double upkeep = buildingUpkeep(i);

    // Debt at 1.1 of GDP and inflation 0.05 give 0.5 * 0.04 + 0.02 + 0.02 = 0.06 a year before the
    // modifier. Debt up to 0.6 of GDP adds nothing to the rate.
    const double rate = std::clamp((std::max(0.0, debtRatio(c) - 0.6) * 0.04 + 0.02 + c.inflation * 0.4) *
                                       (1 + _mod(i, DailyMod::debtInterest)),
                                   0.002, 0.25);
    c.interest = rate;
    const double interest = c.debt * rate / 365;

    const double net = taxes + other - spending - upkeep - interest;
    c.treasury += net;
    c.lastDayBalance = trade + net;
    setLedger(c, "taxes", taxes);
    setLedger(c, "other", other);
    setLedger(c, "spending", -spending);
    setLedger(c, "upkeep", -upkeep);
    setLedger(c, "interest", -interest);

    // A tenth of the day's surplus, capped at the debt left: a net of 50 repays 5. Trade isn't
    // part of net here.
    const double repaid = net > 0 && c.debt > 0 ? std::min(c.debt, 0.1 * net) : 0.0;
    c.debt -= repaid;
    c.treasury -= repaid;
    setLedger(c, "debtRepay", -repaid);

    // Comes after the repayment, which may itself take the treasury below zero. GDP grows last, so
    // the whole day is reckoned on one figure.
    cover(i);
    c.gdp *= 1 + c.growth / 365;
  }
}

// Brings a negative treasury back to 0. Below the borrowing limit the gap becomes debt; past it
// the gap is not carried forward, and approval, stability and army organization pay for it.
void EconomySystem::cover(int country) {
  GameState& state = sim_.state;
  if (country < 0 || country >= state.n()) return;
  CountryState& c = state.countries[static_cast<std::size_t>(country)];
  if (!(c.treasury < 0)) return;
  const double deficit = -c.treasury;
  c.treasury = 0;
  // Tested before the deficit is added, so one large deficit may carry the debt beyond the limit.
  if (debtRatio(c) < borrowLimit(country)) {
    c.debt += deficit;
    return;
  }

  c.approval = std::max(0.0, c.approval - 0.4);
  c.stability = std::max(0.0, c.stability - 0.25);
  for (Army* army : sim_.index.armiesOf(country)) {
    // Unpaid wages stop at 0.3; an army already lower is left as it is, not lifted to it.
    if (army->organization > 0.3) army->organization = std::max(0.3, army->organization - 0.01);
  }

  // Holds the day of the last warning. Only the notice waits 15 days; the penalties above apply on
  // every call that gets this far.
  const std::string key = "unpaid_" + std::to_string(country);
  const double* warned = state.stats.get(key);
  if (warned && static_cast<double>(state.day) - *warned < kUnpaidWarningDays) return;
  state.stats.insertOrAssign(key, static_cast<double>(state.day));
  sim_.notify(
      country,
      SimNotice(NoticeKind::danger,
                "الخزينة فارغة ولا أحد يقرضنا: رواتب متأخرة بقيمة " + actions::wholeMillions(deficit) +
                    " مليون، الشعب غاضب والجيش يفقد معنوياته. خفّض الإنفاق أو اقترض من البنك الدولي",
                {.alert = true}));
}

std::optional<std::string> EconomySystem::repayPublicDebt(int country, double amount) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  if (!(c.debt > 0)) return "لا دين عام على الدولة";
  if (!std::isfinite(amount) || amount <= 0) return "اكتب المبلغ";
  // Cut to the debt before the treasury is checked, so asking for more than is owed simply clears
  // it.
  amount = std::min(amount, c.debt);
  if (!(c.treasury >= amount)) return "الخزينة لا تكفي لهذا المبلغ";
  c.treasury -= amount;
  c.debt -= amount;
  return std::nullopt;
}

// Recounts the population and covers negative treasuries without booking another day of taxes or
// spending.
void EconomySystem::settle() {
  _countPeople();
  for (int i = 0; i < sim_.state.n(); ++i)
    if (sim_.state.countries[static_cast<std::size_t>(i)].alive) cover(i);
}

// People count for the province's owner even under occupation. Countries no longer alive keep
// their last figure.
void EconomySystem::_countPeople() {
  GameState& state = sim_.state;
  std::vector<double>& people = people_;
  people.assign(state.countries.size(), 0.0);
  for (const ProvinceState& p : state.provinces) {
    if (p.owner >= 0 && static_cast<std::size_t>(p.owner) < people.size())
      people[static_cast<std::size_t>(p.owner)] += p.population;
  }
  for (std::size_t i = 0; i < people.size(); ++i)
    if (state.countries[i].alive) state.countries[i].population = people[i];
}

}  // namespace dravik
