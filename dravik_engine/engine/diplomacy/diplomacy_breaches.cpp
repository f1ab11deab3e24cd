// Ending a treaty before its time: what a cancellation costs, the council's
// penalty for breaking a permanent treaty or closing a foreign base, and the
// request a permanent treaty with a human partner needs first.

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_terms.h"
#include "engine/economy/bonds_court.h"
#include "engine/economy/economy_system.h"
#include "engine/war/deploy_system.h"
#include "model/council.h"

namespace dravik {

// Groups treaty types into tiers that share the sanctioned measures and the two lengths of the
// sanction; both lengths shrink from the military pacts at the top to the mildest group. Since
// _punishBreach and breachPenaltyText both read this table, a changed tier alters the sanction and
// its description together.
BreachPenalty DiplomacySystem::breachPenalty(TreatyType type) {
  switch (type) {
    case TreatyType::defensePact:
    case TreatyType::nonAggression:
    case TreatyType::demilitarizedZone:
    case TreatyType::ceasefire:
      return {{"diplomacy", "arms"}, 24, 90};
    case TreatyType::baseRights:
    case TreatyType::navalPort:
    case TreatyType::militaryAccess:
    case TreatyType::transitRights:
      return {{"diplomacy", "air"}, 12, 60};
    case TreatyType::freeTrade:
    case TreatyType::supplyContract:
    case TreatyType::reparations:
      return {{"trade"}, 12, 60};
    case TreatyType::intelSharing:
    case TreatyType::techCooperation:
    case TreatyType::armsLimitation:
      return {{"diplomacy"}, 8, 45};
    case TreatyType::borderSettlement:
    case TreatyType::waterSharing:
    case TreatyType::vassal:
      return {{"diplomacy"}, 6, 30};
  }
  // Reached only by a value that matches no case above; it gets the mildest tier. The switch has
  // no default, so a compiler can warn when a new treaty type is left out.
  return {{"diplomacy"}, 6, 30};
}

// Picks between two lengths for the same term. Offline, or with no positive minutesPerDay, the
// fallback in game days applies, which also keeps the division below away from zero. Online the
// real hours are turned into game days: 12 hours at 30 minutes per day give 720 / 30 = 24 days.
int DiplomacySystem::_realDays(int fallbackDays, int realHours) const {
  const GameSettings& settings = sim_.state.settings;
  if (!settings.online || !(settings.minutesPerDay > 0)) return fallbackDays;
  // A slow round would round a short penalty down to nothing.
  return std::max(1, static_cast<int>(std::llround(realHours * 60.0 / settings.minutesPerDay)));
}

// Imposes the sanction and returns its description. Both sides take the tier and the day count
// from the same two functions, so the player reads the length that was really imposed.
std::string DiplomacySystem::_punishBreach(int country, TreatyType type) {
  const BreachPenalty penalty = breachPenalty(type);
  sim_.council().impose(country, ResolutionType::sanctions, penalty.measures,
                        _realDays(penalty.gameDays, penalty.realHours));
  return breachPenaltyText(type);
}

std::string DiplomacySystem::breachPenaltyText(TreatyType type) const {
  const BreachPenalty penalty = breachPenalty(type);
  const int days = _realDays(penalty.gameDays, penalty.realHours);
  std::string text;
  for (const std::string& m : penalty.measures) text += (text.empty() ? "" : " و") + measureName(m);
  const GameSettings& settings = sim_.state.settings;
  // The online span is computed back from the rounded day count, not from realHours, so rounding
  // and the one-day minimum show up in the text.
  const std::string length = settings.online && settings.minutesPerDay > 0
                                 ? realSpanAr(days * settings.realMinutesPerDay())
                                 : std::to_string(days) + " يوماً";
  return text + " لمدة " + length + " ترتفع وحدها بعدها";
}

// Ends the treaty in place: the entry stays in the list with active cleared and endDay set. The
// early return makes a second call harmless, so reputation and relations are charged once per
// treaty.
void DiplomacySystem::cancelTreaty(int country, Treaty& treaty) {
  if (!treaty.active) return;
  GameState& s = sim_.state;
  treaty.active = false;
  treaty.endDay = s.day;
  const int other = static_cast<int>(treaty.other(country));
  // Only these two types count as a breach here: 12 reputation and 30 relation points instead of 4
  // and 10. This is separate from the council's tiers in breachPenalty, which cover further types.
  const bool breach = treaty.type == TreatyType::defensePact || treaty.type == TreatyType::nonAggression;
  const std::string name = terms::treatyName(treaty.type);
  sim_.court().grievance(other, country, "breach",
                         "نقضت " + s.nameOf(country) + " معاهدة " + name + " معنا من طرف واحد");
  CountryState& actor = s.countries.at(static_cast<std::size_t>(country));
  // Reputation stops at zero: a country with 8 points that breaks a defense pact ends at 0, not at
  // -4.
  actor.reputation = std::max(0.0, actor.reputation - (breach ? 12 : 4));
  if (other >= 0 && other < s.n()) s.addRelation(country, other, breach ? -30 : -10);
  if (!s.settings.online) {
    s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                       s.nameOf(country) + " تلغي معاهدة " + name + " مع " + s.nameOf(other),
                       {.countries = {country, other}, .importance = breach ? 2 : 1}));
  }
  // Has to follow the clearing of active, so that the recalculation meets the treaty as already
  // ended.
  sim_.economy().updateTradeEfficiency();
}

// Works in two steps, with endBy in the treaty's terms as the memory between them. The first call
// records the country and asks the partner; a later call by the same country finds its own number
// there and breaks the treaty alone. If the partner calls in between, endBy is overwritten and the
// first country has to ask again. Expects an active treaty, because the penalty is imposed before
// cancelTreaty looks at that flag.
std::string DiplomacySystem::endPermanent(int country, Treaty& treaty) {
  GameState& s = sim_.state;
  const int other = static_cast<int>(treaty.other(country));
  const std::string name = terms::treatyName(treaty.type);
  const std::string actor = s.nameOf(country), partner = s.nameOf(other);
  if (terms::country(treaty.terms, "endBy") == country) {
    // The sanction comes first: should the council fail, the treaty still stands.
    const std::string penalty = _punishBreach(country, treaty.type);
    cancelTreaty(country, treaty);
    // The deployment step runs at once, after the treaty has gone inactive, instead of waiting for
    // its next daily turn.
    if (hostsBases(treaty.type)) sim_.deploy().daily();
    s.addNews(NewsItem(s.day, NewsKind::diplomacy,
                       "مجلس الأمن يعاقب " + actor + " لنقضها معاهدة " + name + " الدائمة مع " + partner,
                       {.countries = {country, other}, .importance = 2}));
    sim_.notify(other, SimNotice(NoticeKind::diplomacy,
                                 "نقضت " + actor + " معاهدة " + name +
                                     " الدائمة معنا من طرف واحد، وفرض عليها مجلس الأمن عقوبات",
                                 {.alert = true}));
    return "نقضت معاهدة " + name + " الدائمة من طرف واحد: فرض مجلس الأمن عليك " + penalty +
           "، أو حين يرفعها المجلس بقرار";
  }
  treaty.terms["endBy"] = country;
  // The partner has 30 game days to answer offline, or 24 real hours online. The payload carries
  // the treaty's id, so the answer can be tied to this treaty.
  proposeTo(
      "المعاهدة الدائمة لا تنتهي إلا بموافقة الطرفين. إن وافقت تنتهي الآن بلا عقوبات على أحد، وإن رفضت تبقى "
      "سارية. وإن نقضتها " +
          actor + " من طرفها وحدها فرض عليها مجلس الأمن عقوبات فوراً.",
      country, actor + " تطلب إنهاء معاهدة " + name + " الدائمة", other, ProposalType::aid,
      {{"endTreaty", treaty.id}}, _realDays(30, 24));
  return "أُرسل طلب إنهاء معاهدة " + name + " إلى " + partner +
         ": المعاهدة الدائمة لا تنتهي إلا بموافقة الطرفين. إن رفض أو تأخر، فإلغاؤها مرة ثانية ينقضها من طرفك "
         "وحدك، "
         "ويفرض عليك مجلس الأمن عقوبات فوراً";
}

// The host's one-step way out: unlike endPermanent it asks for no consent. The guest is read from
// treaty.a, so the host must be the other side. Returns the penalty's description for the caller
// to show.
std::string DiplomacySystem::hostClosesBase(int host, Treaty& treaty) {
  GameState& s = sim_.state;
  const int guest = static_cast<int>(treaty.a);
  // The sanction comes first: should the council fail, the base treaty still stands.
  std::string penalty = _punishBreach(host, treaty.type);
  cancelTreaty(host, treaty);
  s.addNews(NewsItem(
      s.day, NewsKind::diplomacy,
      "مجلس الأمن يعاقب " + s.nameOf(host) + " لإغلاقها قاعدة " + s.nameOf(guest) + " العسكرية قبل موعدها",
      {.countries = {host, guest}, .importance = 2}));
  sim_.notify(guest,
              SimNotice(NoticeKind::diplomacy,
                        "ألغت " + s.nameOf(host) +
                            " معاهدة قاعدتنا العسكرية: عادت قواتنا من القاعدة إلى الوطن، وفرض مجلس الأمن "
                            "عليها عقوبات",
                        {.alert = true}));
  // Runs after the cancellation for the same reason as in endPermanent: the deployment step must
  // find the base treaty inactive.
  sim_.deploy().daily();
  return penalty;
}

}  // namespace dravik
