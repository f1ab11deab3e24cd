/*
 * Carries out a deployment and pays for it. deploy() takes a plan, prices its supplies, and
 * refuses before touching the army if the treasury or the route fails. An airlift is put in
 * transit right here, while marches and voyages are handed to MilitarySystem. The later legs of a
 * sea deployment wait in embarkAt and landingGoal until afterArrival() uses them up one at a time.
 * Methods that can refuse return the reason as text, and an empty optional means success.
 */
#include "engine/war/deploy_system.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/goods.h"

namespace dravik {

DeploySystem::DeploySystem(Sim& sim) : sim_(sim) {}

// All or nothing: if the treasury cannot cover the transport money plus the goods missing from
// stock, nothing is changed and the text explains the shortfall.
std::optional<std::string> DeploySystem::consume(int country, const GoodMap& goods, std::string_view label,
                                                 double money) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const double bill = supplyBill(country, goods);
  if (c.treasury >= money + bill) {
    for (const auto& [good, quantity] : goods) {
      const std::size_t gi = enumIndex(good);
      // With 30 in stock and 50 needed, 30 is taken and the other 20 has been priced into the
      // bill. The inner max keeps the clamp's bounds in order when stock is negative.
      c.stock[gi] -= std::clamp(quantity, 0.0, std::max(0.0, c.stock[gi]));
      c.consumed[gi] += quantity;
    }
    c.treasury -= money + bill;
    // Only goods bought in count; a bill the stocks cover writes no line.
    if (bill > 0) c.ledger.insertOrAssign("military", c.ledger.valueOr("military", 0) - bill);
    return std::nullopt;
  }
  std::string text = "لا تكفي الموارد لـ" + std::string(label) + ": نحتاج " + suppliesText(goods) +
                     ". ما ينقص المخزون يُشترى من السوق العالمي بـ" + actions::wholeMillions(bill) + " مليون";
  if (money > 0) text += " فوق " + actions::wholeMillions(money) + " مليون للنقل";
  return text + "، والخزينة لا تكفي";
}

// Only the shortfall is priced, with a quarter on top: 50 needed, 30 in stock and a price of 2
// give 20 * 2 * 1.25 = 50. Negative stock counts as none.
double DeploySystem::supplyBill(int country, const GoodMap& goods) const {
  const GameState& state = sim_.state;
  if (country < 0 || country >= state.n()) return 0;
  const CountryState& c = state.countries[static_cast<std::size_t>(country)];
  double bill = 0;
  for (const auto& [good, quantity] : goods) {
    const double missing = std::max(0.0, quantity - std::max(0.0, c.stock[enumIndex(good)]));
    bill += missing * sim_.economy().price(good) * 1.25;
  }
  return bill;
}

std::string DeploySystem::suppliesText(const GoodMap& goods) const {
  std::string text;
  for (const auto& [good, quantity] : goods) {
    if (!text.empty()) text += "، ";
    text += goodAmount(good, quantity) + " " + goodDef(good).name;
  }
  return text;
}

std::optional<std::string> DeploySystem::deploy(Army& army, int province, DeployMode mode) {
  const DeployPlan chosen = plan(army, province, mode);
  if (chosen.blocker) return chosen.blocker;
  const GoodMap bill = supplies(army, province, mode, chosen.days);
  const int owner = army.owner;
  const std::string label = "نقل " + army.name;
  CountryState& country = sim_.state.countries.at(static_cast<std::size_t>(owner));
  const double lift = mode == DeployMode::air ? chosen.cost : 0;
  // This is the same test consume() makes, so the call is certain to refuse and serves only to
  // build the message.
  if (!bill.empty() && country.treasury < lift + supplyBill(owner, bill))
    return consume(owner, bill, label, lift);

  if (mode == DeployMode::air) {
    // The plan has already made sure the treasury covers the charge.
    if (bill.empty()) {
      country.treasury -= chosen.cost;
    } else {
      consume(owner, bill, "الجسر الجوي", chosen.cost);
    }
    // Has to run before airlift is set below, because it resets that flag.
    _clearOrders(army);
    army.path.clear();
    army.moveProgress = 0;
    army.legDays = 0;
    // Airlifts share the voyage fields, and the airlift flag tells the two apart. The days left
    // and the total start equal.
    army.seaTarget = province;
    army.seaDaysLeft = army.transitDays = chosen.days;
    army.transitFrom = army.province;
    army.amphibious = false;
    army.airlift = true;
    sim_.index.rebuild();
    return std::nullopt;
  }

  // Whatever the march or the voyage would refuse is asked before anything changes, so a refused
  // deployment leaves the army's earlier orders as they were.
  MilitarySystem& military = sim_.military();
  // The mode is tested first because land plans leave embark empty; a sea plan without a blocker
  // has both ports set.
  const bool sailNow = mode == DeployMode::sea && army.province == *chosen.embark;
  std::vector<int> path;
  if (sailNow) {
    if (std::optional<std::string> refusal = military.voyageCheck(army, *chosen.landing)) return refusal;
  } else {
    const int goal = mode == DeployMode::land ? province : *chosen.embark;
    if (std::optional<std::string> refusal = military.marchCheck(army, goal, path)) return refusal;
  }

  _clearOrders(army);
  if (sailNow) {
    military.startVoyage(army, *chosen.landing);
  } else {
    military.startMarch(army, std::move(path));
  }
  // Set after _clearOrders(), which would wipe them. A landingGoal of -1 means the voyage ends at
  // the target and no inland march follows.
  if (mode == DeployMode::sea) {
    const int landing = *chosen.landing;
    if (!sailNow) army.embarkAt = landing;
    army.landingGoal = province == landing ? -1 : province;
  }
  // The result can be dropped, since the treasury was found sufficient before any order changed.
  if (!bill.empty()) consume(owner, bill, label);
  return std::nullopt;
}

void DeploySystem::afterArrival(Army& army) {
  if (army.seaTarget >= 0) return;
  if (army.path.empty() && army.embarkAt >= 0) {
    // The order is cleared before it is tried, so a refused voyage is not attempted again on the
    // next arrival.
    const int landing = std::exchange(army.embarkAt, -1);
    if (std::optional<std::string> refusal = sim_.military().transportArmy(army, landing)) {
      // Without this the next arrival would send the army towards the inland goal although it
      // never sailed.
      army.landingGoal = -1;
      sim_.notify(army.owner, SimNotice(NoticeKind::warning, army.name + " لم تبحر: " + *refusal,
                                        {.province = army.province}));
    }
    // landingGoal is kept for the call that follows the voyage.
    return;
  }
  if (army.landingGoal >= 0) {
    const int goal = std::exchange(army.landingGoal, -1);
    if (std::optional<std::string> refusal = sim_.military().moveArmy(army, goal))
      sim_.notify(army.owner, SimNotice(NoticeKind::warning, army.name + " لم تكمل الطريق: " + *refusal,
                                        {.province = army.province}));
  }
}

// Leaves path and seaTarget alone, so an airlift resets the march fields itself.
void DeploySystem::_clearOrders(Army& army) {
  army.embarkAt = -1;
  army.landingGoal = -1;
  army.airlift = false;
}

}  // namespace dravik
