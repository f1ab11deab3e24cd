// One country's gestures towards another: money aid within a cap per window,
// state visits, condemnations and sanctions of its own.

#include <algorithm>
#include <cmath>

#include "engine/core/chat_filter.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/economy_system.h"
#include "engine/politics/politics_system.h"
#include "engine/season/transfer_guard.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// Amounts are in millions, as the messages say, so this is 100 billion per window.
constexpr double kAidCap = 100'000;
constexpr int kOfflineWindowDays = 30;
constexpr std::int64_t kVisitWaitDays = 90;
constexpr double kVisitInfluence = 10;
constexpr double kVisitCost = 20;
constexpr double kCondemnInfluence = 5;

// The bare key holds the sum sent in the current window, and the same key with _d the day that
// window opened.
std::string windowKey(int country) {
  return "tx_" + std::to_string(country);
}

}  // namespace

int DiplomacySystem::transferWindowDays() const {
  const GameSettings& settings = sim_.state.settings;
  if (settings.online && settings.minutesPerDay > 0) {
    // The number of game days in one real day: at 10 minutes per game day the window is 144 days.
    // Offline games, and online ones with no day length set, use 30.
    return static_cast<int>(std::llround(1440 / settings.minutesPerDay));
  }
  return kOfflineWindowDays;
}

double DiplomacySystem::transferred(int country) const {
  const GameState& s = sim_.state;
  // The far-past default makes a country that has never sent anything look like one whose window
  // has run out.
  const double start = s.stats.valueOr(windowKey(country) + "_d", -1e9);
  // The window is fixed from its first transfer and does not slide. Opened on day 100 with 144
  // days, it still counts on day 244, and on day 245 the sum reads as zero.
  if (static_cast<double>(s.day) - start > transferWindowDays()) return 0;
  return s.stat(windowKey(country));
}

// Sends money in two stages: refusals first, then the bookkeeping, payment and goodwill. Neither
// treasury is changed directly here; the sum goes through the guard's pay.
std::optional<std::string> DiplomacySystem::sendAid(int country, int receiver, std::string_view reason,
                                                    double amount) {
  GameState& s = sim_.state;
  // Turns away NaN and infinity as well as zero and negative sums, before they reach the
  // comparisons below.
  if (!std::isfinite(amount) || !(amount > 0)) return std::string("مبلغ غير صالح");
  if (receiver == country) return std::string("لا يمكن فعل ذلك مع دولتك");
  CountryState& from = s.countries.at(static_cast<std::size_t>(country));
  CountryState& to = s.countries.at(static_cast<std::size_t>(receiver));
  if (from.treasury < amount) return std::string("الخزينة لا تكفي");
  if (sim_.council().measureOn(country, "finance")) {
    return std::string("أموالنا مجمدة بعقوبات مجلس الأمن: لا تحويلات للخارج");
  }
  if (std::optional<std::string> blocked = sim_.guard().blocker(country, receiver, amount)) return blocked;
  const double sent = transferred(country);
  const double left = kAidCap - sent;
  // With 70,000 already sent, 30,000 still passes, while 40,000 is refused with a message naming
  // the 30,000 left. A remainder of 1 or less is reported as the cap being reached.
  if (amount > left) {
    if (left > 1) {
      return "المتبقي من حد التحويلات اليوم " + wholeNumber(left) +
             " مليون (100 مليار في اليوم الحقيقي لكل الدول معاً)";
    }
    return std::string("بلغت حد التحويلات اليوم (100 مليار في اليوم الحقيقي لكل الدول معاً)");
  }

  const std::string key = windowKey(country);
  // Zero means no window is open, since a recorded transfer is above zero. An expired window still
  // has its old sum in stats, so it must be cleared before adding.
  if (sent == 0) {
    s.stats[key] = 0;
    s.stats[key + "_d"] = static_cast<double>(s.day);
  }
  s.stats[key] += amount;
  sim_.council().violate(country, receiver, "finance",
                         "حوّلت " + wholeNumber(amount) + " مليون إلى " + s.nameOf(receiver));
  // Other players read the note.
  const std::string note = sim_.chatFilter->clean(reason).first;
  // The notice is sent here only when pay returns false.
  if (!sim_.guard().pay(country, receiver, "aid", note, amount)) {
    sim_.notify(receiver, SimNotice(NoticeKind::success, "وصلنا تحويل مالي بقيمة " + wholeNumber(amount) +
                                                             " مليون من " + s.nameOf(country) +
                                                             (note.empty() ? "" : ": " + note)));
  }
  // The gift is weighed against a thousandth of the receiver's GDP: 1,000 to an economy of 500,000
  // gives 1,000 / 500 * 2 + 3 = 7 points. The floor of 1 prevents division by zero, and 25 is the
  // most one gift can earn.
  s.addRelation(country, receiver, std::min(amount / std::max(to.gdp / 1000, 1.0) * 2 + 3, 25.0));
  // One point of influence per 200 sent, up to 30 points at 6,000.
  from.influence += std::min(amount / 200, 30.0);
  from.reputation = std::min(100.0, from.reputation + 1);
  return std::nullopt;
}

std::optional<std::string> DiplomacySystem::stateVisit(int country, int other) {
  GameState& s = sim_.state;
  // One number per ordered pair: 12 visiting 45 is 12,045 and the return visit 45,012, so the two
  // waits run separately. Pairs stay distinct while country indexes are below 1,000.
  const std::int64_t key = static_cast<std::int64_t>(country) * 1000 + other;
  if (const std::int64_t* last = s.visits.get(key); last && s.day - *last < kVisitWaitDays) {
    // Days still to wait: a visit on day 100 asked for again on day 130 gives 100 - 130 + 90 = 60.
    return "زيارة رسمية متاحة بعد " +
           countedText(*last - s.day + kVisitWaitDays, nouns::day, CountCase::after);
  }
  CountryState& visitor = s.countries.at(static_cast<std::size_t>(country));
  if (visitor.influence < kVisitInfluence)
    return sim_.politics().influenceShort(country, "الزيارة الرسمية", kVisitInfluence);
  if (visitor.treasury < kVisitCost) return std::string("الزيارة تكلف 20 مليون والخزينة لا تكفي");
  if (s.atWar(country, other)) return std::string("لا زيارات مع عدو");
  if (sim_.council().measureOn(country, "diplomacy"))
    return std::string("نحن تحت عزل دبلوماسي من مجلس الأمن");

  // Costs, the wait and the random draw come after the last check, so a refused visit costs
  // nothing and leaves the generator untouched.
  visitor.influence -= kVisitInfluence;
  visitor.treasury -= kVisitCost;
  s.visits.insertOrAssign(key, s.day);
  sim_.council().violate(country, other, "diplomacy", "زيارة رسمية إلى " + s.nameOf(other));
  // Gains at least 8 and less than 12 points.
  s.addRelation(country, other, 8 + 4 * s.rng.nextDouble());
  return std::nullopt;
}

std::optional<std::string> DiplomacySystem::condemn(int country, int target) {
  GameState& s = sim_.state;
  CountryState& from = s.countries.at(static_cast<std::size_t>(country));
  if (from.influence < kCondemnInfluence)
    return sim_.politics().influenceShort(country, "بيان الإدانة", kCondemnInfluence);
  from.influence -= kCondemnInfluence;
  s.addRelation(country, target, -10);
  CountryState& condemned = s.countries.at(static_cast<std::size_t>(target));
  condemned.reputation = std::max(0.0, condemned.reputation - 2);
  return std::nullopt;
}

void DiplomacySystem::sanction(int country, int target) {
  GameState& s = sim_.state;
  // The list under a target holds the countries that sanction it; the lookup creates an empty list
  // when there is none.
  std::vector<std::int64_t>& by = s.sanctions[target];
  // A repeated sanction ends here, without a second relations loss or news item.
  if (std::find(by.begin(), by.end(), country) != by.end()) return;
  by.push_back(country);
  s.addRelation(country, target, -20);
  s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                     s.nameOf(country) + " تفرض عقوبات اقتصادية على " + s.nameOf(target),
                     {.countries = {country, target}}));
  sim_.economy().updateTradeEfficiency();
}

void DiplomacySystem::liftSanction(int country, int target) {
  GameState& s = sim_.state;
  // Looks the list up without creating one for a target that was never sanctioned.
  std::vector<std::int64_t>* by = s.sanctions.get(target);
  if (!by) return;
  auto it = std::find(by->begin(), by->end(), country);
  // Only a sanction that was really in force earns goodwill when it ends.
  if (it == by->end()) return;
  by->erase(it);
  // Imposing cost 20 points and lifting returns 6, so a full round leaves relations 14 lower,
  // limits aside.
  s.addRelation(country, target, 6);
  sim_.economy().updateTradeEfficiency();
}

}  // namespace dravik
