// Training batches of infantry and the manpower that bounds them.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/war/military_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr double kTrainingDays = 60;
constexpr double kRefundShare = 0.75;
constexpr double kDefaultConscription = 0.025;
// So high that manpower does not bind in practice, yet finite, so the room left can still be
// computed.
constexpr double kMoneyBoundCap = 1'000'000'000'000;

}  // namespace

// Manpower is tested before money, and nothing changes until both suffice. The batch is then paid
// in full and its length fixed, so later changes to the training effect do not alter the days
// stored here.
std::optional<std::string> MilitarySystem::trainSoldiers(int country, std::int64_t soldiers) {
  if (soldiers < 1) return "اختر عدد الجنود";
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const double room = manpowerCap(c) - soldiersInService(country);
  if (room < static_cast<double>(soldiers)) {
    // Room is negative when the country already has more soldiers than its cap allows, for
    // instance after the cap fell; the message then shows 0.
    const auto left = static_cast<std::int64_t>(std::max(0.0, std::round(room)));
    return "لا تكفي القوى البشرية: المتاح " + _fmt(left) + " — غيّر قانون التجنيد";
  }
  const double price = static_cast<double>(soldiers) * unitDef(UnitType::infantry).cost;
  if (c.treasury < price) return "الخزينة لا تكفي";
  const double days = trainingDays(country);
  c.treasury -= price;
  c.training.push_back(TrainingBatch{.soldiers = soldiers, .days = days});
  return std::nullopt;
}

double MilitarySystem::trainingDays(int country) const {
  const double shortening = sim_.economy().countryEffect(country, "training");
  // An effect of 0.2 gives 48 days. The bounds keep it between 30 and 60, so a negative effect
  // does not lengthen training.
  return kTrainingDays * std::clamp(1 - shortening, 0.5, 1.0);
}

// Pays back three quarters of the infantry cost, however far the batch has come. Later batches
// move down one place, so indexes a caller kept from before are out of date.
std::pair<double, std::optional<std::string>> MilitarySystem::cancelTraining(int country, int batchIndex) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  if (batchIndex < 0 || static_cast<std::size_t>(batchIndex) >= c.training.size())
    return {0.0, "دفعة التدريب غير موجودة"};
  const auto at = c.training.begin() + batchIndex;
  // Must be read before the erase, which invalidates the iterator.
  const double refund = kRefundShare * static_cast<double>(at->soldiers) * unitDef(UnitType::infantry).cost;
  c.training.erase(at);
  c.treasury += refund;
  return {refund, std::nullopt};
}

// Soldiers still in training count as well as those in the depot and armies, so several batches
// ordered in a row cannot together pass the cap.
double MilitarySystem::soldiersInService(int country) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  auto soldiers = static_cast<double>(c.depotCount(UnitType::infantry));
  for (const TrainingBatch& b : c.training) soldiers += static_cast<double>(b.soldiers);
  for (const Army& a : s.armies)
    if (a.owner == country) soldiers += static_cast<double>(a.soldiers());
  return soldiers;
}

double MilitarySystem::manpowerCap(const CountryState& c) const {
  if (manpowerByMoney(c.index)) return kMoneyBoundCap;
  const double conscription = c.mod("conscription");
  // A conscription modifier of exactly 0 is taken as not set. A population of 10000000 then yields
  // 250000 soldiers, or 300000 with a manpower bonus of 0.2.
  const double rate = conscription == 0 ? kDefaultConscription : conscription;
  return c.population * rate * (1 + c.mod("manpower"));
}

// In online games a player's country is limited by its treasury alone, while computer-run
// countries keep the population limit.
bool MilitarySystem::manpowerByMoney(int country) const {
  return sim_.state.settings.online && sim_.state.isPlayer(country);
}

}  // namespace dravik
