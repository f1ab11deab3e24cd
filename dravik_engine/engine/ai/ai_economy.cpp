#include "engine/ai/ai_economy.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {

namespace {

// The floor of each budget line, in `BudgetLine` order: the same floors the politics step keeps.
constexpr double kMinimumShare[] = {0.006, 0.015, 0.015, 0.008, 0.005, 0.015, 0.001, 0.0005};
static_assert(std::size(kMinimumShare) == enumCount<BudgetLine>);

using L = BudgetLine;

}  // namespace

double AiEconomy::minimumShare(BudgetLine line) {
  return kMinimumShare[enumIndex(line)];
}

double AiEconomy::balanceRatio(const CountryState& country) {
  return finite(country.lastDayBalance) * 365 / std::max(finite(country.gdp), 1.0);
}

void AiEconomy::plan(int country, double threat) {
  _budget(country, threat);
  _construction(country, threat);
  _research(country, threat, 7 + country % 5);
  _trade(country);
}

void AiEconomy::_budget(int country, double threat) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const std::vector<CountryDef>& defs = sim_.atlas().countries;
  const double milPct =
      static_cast<std::size_t>(country) < defs.size() ? defs[static_cast<std::size_t>(country)].milPct : 0;

  double defense = milPct / 100 * (1 + 0.6 * threat);
  if (s.atWarAny(country)) defense = std::max(defense, 0.04);
  if (c.personality == AiPersonality::expansionist) defense *= 1.2;
  if (c.personality == AiPersonality::trader) defense *= 0.9;
  c.budget.insertOrAssign(L::defense, std::clamp(finite(defense), 0.004, 0.14));

  const double balance = balanceRatio(c);
  const double social = c.budget.valueOr(L::social, 0.05);
  if (balance < -0.04 && c.gdp > 0 && c.debt / c.gdp > 0.8) {
    c.budget.insertOrAssign(L::social, std::max(social * 0.94, 0.01));
    c.budget.insertOrAssign(L::infrastructure,
                            std::max(c.budget.valueOr(L::infrastructure, 0.025) * 0.95, 0.01));
  } else if (c.approval < 40 && balance > -0.05) {
    c.budget.insertOrAssign(L::social, std::min(social + 0.004, 0.2));
  } else if (balance > 0.03) {
    c.budget.insertOrAssign(L::infrastructure,
                            std::min(c.budget.valueOr(L::infrastructure, 0.025) + 0.002, 0.06));
    c.budget.insertOrAssign(L::research, std::min(c.budget.valueOr(L::research, 0.005) + 0.0005, 0.04));
  }
}

std::vector<std::string> AiEconomy::balanceBudget(int country) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const bool atWar = s.atWarAny(country);
  auto current = [&](BudgetLine line) { return c.budget.valueOr(line, minimumShare(line)); };
  auto set = [&](BudgetLine line, double share) {
    c.budget.insertOrAssign(line, std::max(minimumShare(line), share));
  };
  std::vector<std::string> lines;
  const double balance = balanceRatio(c);

  if (balance < -0.01 || c.treasury < 0.01 * c.gdp) {
    bool cut = false;
    for (BudgetLine line : {L::intelligence, L::research, L::infrastructure, L::defense, L::education}) {
      if (line == L::defense && atWar) continue;
      if (current(line) > 1.05 * minimumShare(line)) {
        set(line, current(line) * 0.9);
        cut = true;
      }
    }
    if (cut) lines.emplace_back("خفّض بنود الميزانية التي تحتمل الانتظار لإيقاف العجز");
  } else if (balance > 0.02) {
    if (c.approval >= 60 && c.stability >= 60) {
      set(L::infrastructure, std::min(current(L::infrastructure) + 0.002, 0.06));
      set(L::research, std::min(current(L::research) + 0.001, 0.04));
      lines.emplace_back("استثمر الفائض في البنية التحتية والبحث لرفع النمو");
    } else if (c.approval >= 60) {
      set(L::security, std::min(current(L::security) + 0.003, 0.06));
      lines.emplace_back("رفع ميزانية الأمن ليثبت الاستقرار");
    } else {
      set(L::social, std::min(current(L::social) + 0.004, 0.2));
      set(L::health, std::min(current(L::health) + 0.002, 0.1));
      lines.emplace_back("رفع الدعم والصحة ليرضى الشعب");
    }
  }

  if (atWar && current(L::defense) < 0.03) {
    c.budget.insertOrAssign(L::defense, 0.03);
    lines.emplace_back("رفع ميزانية الدفاع لأننا في حرب");
  }
  return lines;
}

void AiEconomy::_trade(int country) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const double days = s.atWarAny(country) ? 60 : 30;
  for (Good g : {Good::food, Good::fuel, Good::munitions, Good::medicine}) c.reserveDays[enumIndex(g)] = days;
}

void AiEconomy::_fixShortages(int country, std::vector<std::string>& lines) {
  EconomySystem& economy = sim_.economy();
  for (Good g : {Good::food, Good::fuel}) {
    const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
    const std::size_t i = enumIndex(g);
    const double shortage = finite(c.shortage[i]);
    if (shortage <= 0.01) continue;
    const double need = std::max(finite(c.civilDemand[i]), finite(c.consumed[i]));
    double quantity = need * shortage * 30;
    const double price = economy.price(g) * 1.15;
    const double allowance = 0.1 * c.treasury;
    if (price > 0 && quantity * price > allowance) quantity = allowance / price;
    if (!(quantity >= 1)) continue;
    if (economy.buyGood(country, g, quantity)) continue;
    lines.push_back("وزير الاقتصاد اشترى " + goodAmount(g, quantity) + " " + goodDef(g).name + " لسد النقص");
  }
}

void AiEconomy::_payDebt(int country, std::vector<std::string>& lines) {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const double cushion = 0.05 * c.gdp;
  if (!(c.debt > 0) || !(c.lastDayBalance > 0) || !(c.treasury >= cushion)) return;
  const double amount = std::min(c.debt, (c.treasury - cushion) * 0.25);
  if (!(amount >= 10)) return;
  if (sim_.economy().repayPublicDebt(country, amount)) return;
  lines.push_back("وزير الاقتصاد سدّد " + std::to_string(std::llround(amount)) + " مليون من الدين العام");
}

std::vector<std::string> AiEconomy::planDelegated(int country, double threat) {
  const std::vector<std::string>& areas =
      sim_.state.countries.at(static_cast<std::size_t>(country)).delegated;
  return planDelegated(country, threat, std::set<std::string>(areas.begin(), areas.end()));
}

std::vector<std::string> AiEconomy::planDelegated(int country, double threat,
                                                  const std::set<std::string>& areas) {
  GameState& s = sim_.state;
  std::vector<std::string> lines;
  if (areas.contains("economy")) {
    const std::vector<ConstructionProject> before =
        s.countries.at(static_cast<std::size_t>(country)).construction;
    _budget(country, threat);
    _fixShortages(country, lines);
    _construction(country, threat, 4, 0.4);
    // The projects this pass started: those of the list not matched by one that was there before.
    std::vector<bool> matched(before.size(), false);
    std::string names;
    for (const ConstructionProject& p : s.countries[static_cast<std::size_t>(country)].construction) {
      bool old = false;
      for (std::size_t i = 0; i < before.size() && !old; ++i) {
        if (!matched[i] && before[i].province == p.province && before[i].type == p.type &&
            before[i].level == p.level) {
          matched[i] = old = true;
        }
      }
      if (old) continue;
      if (!names.empty()) names += "، ";
      names += buildingDef(p.type).name;
    }
    if (!names.empty()) lines.push_back("وزير الاقتصاد بدأ بناء: " + names);
    _trade(country);
    _payDebt(country, lines);
  }
  if (areas.contains("research")) {
    auto running = [&] {
      const CountryState& c = s.countries[static_cast<std::size_t>(country)];
      return c.research.size() + c.capWorks().size();
    };
    const std::size_t before = running();
    _research(country, threat);
    sim_.facilities().aiExpand(s.countries[static_cast<std::size_t>(country)]);
    const std::size_t after = running();
    if (after > before) {
      const bool expanding = s.countries[static_cast<std::size_t>(country)].capWork.has_value();
      lines.push_back("وزير البحث شغّل " + std::to_string(after - before) + " خانة بحث" +
                      (expanding ? " (منها توسعة سعة المنشآت)" : ""));
    }
  }
  return lines;
}

}  // namespace dravik
