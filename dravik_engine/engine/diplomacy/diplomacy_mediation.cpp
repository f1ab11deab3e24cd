// A third country's offer to stop a war for 60 days. Computer leaders answer
// with one draw for all of them; human leaders are asked and the ceasefire
// starts with the last consent, kept in the statistics until then.

#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_terms.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// Price of one attempt. The refusal text in mediate spells out this 30, and the offer and result
// texts spell out the 60 days below, so a changed constant needs its texts changed too.
constexpr double kMediationInfluence = 30;
constexpr std::int64_t kCeasefireDays = 60;
constexpr int kMediationProposalDays = 15;

/// The two leaders of the war that count as human for a mediation: players,
/// other than the mediator, attackers' leader first.
std::vector<int> humanLeaders(const GameState& s, const War& war, int mediator) {
  std::vector<int> out;
  for (std::int64_t leader : {war.leaderA(), war.leaderD()}) {
    // A negative leader stands for no country and is skipped. A mediator of -1, as answerMediation
    // may pass, excludes nobody.
    if (leader >= 0 && leader != mediator && s.isPlayer(static_cast<int>(leader)))
      out.push_back(static_cast<int>(leader));
  }
  return out;
}

// Matches on the "mediation" key and not on "war", so another proposal that merely refers to the
// same war is left alone by the pending check and by the clean-up after a refusal.
bool mediationOf(const Proposal& p, const War& war) {
  const json::value* v = p.payload.if_contains("mediation");
  return v && v->is_number() && v->to_number<double>() == static_cast<double>(war.id);
}

std::string joined(const GameState& s, const std::vector<int>& countries) {
  std::string out;
  for (int c : countries) out += (out.empty() ? "" : " و") + s.nameOf(c);
  return out;
}

// Accepts whole numbers only: 12.0 gives 12, while 12.5, infinity or a missing key give nothing.
// The bound of 9e15 lies just under 2^53, up to which a double holds every integer exactly, and
// keeps the cast in range.
std::optional<std::int64_t> idOf(const json::object& payload, std::string_view key) {
  const json::value* v = payload.if_contains(key);
  if (!v || !v->is_number()) return std::nullopt;
  const double x = v->to_number<double>();
  if (!std::isfinite(x) || x != std::floor(x) || std::fabs(x) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(x);
}

std::string percent(double chance) {
  return std::to_string(static_cast<std::int64_t>(roundHalfAway(chance * 100)));
}

}  // namespace

// Name of the statistic that holds one leader's consent, for war 12 and country 3
// "mediation_12_3". The value 1 means yes; the underscore keeps war 1 with country 23 apart from
// war 12 with country 3.
std::string DiplomacySystem::_mediationKey(const War& war, int country) {
  return "mediation_" + std::to_string(war.id) + "_" + std::to_string(country);
}

// Returns a message when the attempt was refused or failed. An empty result means one of two
// things, told apart by waitingFor: nothing appended, the ceasefire has begun; leaders appended,
// their consent is still needed.
std::optional<std::string> DiplomacySystem::mediate(int country, War& war, std::vector<int>& waitingFor) {
  GameState& s = sim_.state;
  // A side cannot stand as the honest broker of its own war.
  if (war.involves(country)) return std::string("لا يمكن التوسط في حرب نحن طرف فيها");
  CountryState& mediator = s.countries.at(static_cast<std::size_t>(country));
  if (mediator.influence < kMediationInfluence) return std::string("تحتاج 30 نفوذاً");
  const std::vector<int> humans = humanLeaders(s, war, country);
  // One open offer blocks further mediation in this war, whoever sent it. The test comes before
  // the payment, so a blocked attempt costs nothing.
  const bool offerPending = std::any_of(s.proposals.begin(), s.proposals.end(), [&](const Proposal& p) {
    return std::find(humans.begin(), humans.end(), p.to) != humans.end() && mediationOf(p, war);
  });
  if (offerPending) return std::string("عرض وساطة في هذه الحرب ينتظر رد الأطراف");

  // Paid once all refusals are behind, but before the draw, so a failed mediation costs the full
  // amount as well.
  mediator.influence -= kMediationInfluence;
  const int a = static_cast<int>(war.leaderA()), d = static_cast<int>(war.leaderD());
  const auto figure = [&](int leader, auto field) {
    return leader >= 0 && leader < s.n() ? s.countries[static_cast<std::size_t>(leader)].*field : 0.0;
  };
  const auto relation = [&](int leader) {
    return leader >= 0 && leader < s.n() ? s.relation(country, leader) : 0.0;
  };
  // War exhaustion and the mediator's relations with both leaders raise the chance. Exhaustion of
  // 40 and 60 with relations of 30 and -60 gives 100 / 250 + 0.15 - 30 / 600 = 0.50. The clamp
  // leaves even a hopeless attempt 5% and caps the best at 85%.
  const double chance =
      std::clamp((figure(a, &CountryState::exhaustion) + figure(d, &CountryState::exhaustion)) / 250 + 0.15 +
                     (relation(a) + relation(d)) / 600,
                 0.05, 0.85);
  std::vector<int> computers;
  for (int leader : {a, d}) {
    if (leader >= 0 && std::find(humans.begin(), humans.end(), leader) == humans.end())
      computers.push_back(leader);
  }

  if (humans.empty()) {
    if (s.rng.nextDouble() >= chance)
      return "فشلت الوساطة هذه المرة (فرصة النجاح كانت " + percent(chance) + "%)";
    _ceasefire(country, war);
    return std::nullopt;
  }
  // With one human and one computer leader, the computer's refusal ends the attempt before the
  // human is asked. If both are human, the short circuit skips the draw and no random number is
  // used up.
  if (!computers.empty() && s.rng.nextDouble() >= chance) {
    return joined(s, computers) + " رفضت الوساطة (فرصة القبول كانت " + percent(chance) + "%)";
  }
  for (int leader : humans) {
    // Clears a yes left from an earlier round; otherwise it would count as consent to this new
    // offer.
    s.stats.erase(_mediationKey(war, leader));
    const std::vector<std::int64_t>& others = war.enemiesOf(leader);
    const int facing = others.empty() ? -1 : static_cast<int>(others.front());
    proposeTo("تعرض " + s.nameOf(country) + " وقف إطلاق النار 60 يوماً بينكم وبين " + s.nameOf(facing) +
                  "، دون شروط. يبدأ حين يوافق كل أطراف الحرب، ويُلغى إن رفض أحدهم.",
              country, "وساطة " + s.nameOf(country) + ": وقف إطلاق النار في " + war.name, leader,
              ProposalType::peace, {{"war", war.id}, {"mediation", war.id}, {"mediator", country}},
              kMediationProposalDays);
    waitingFor.push_back(leader);
  }
  return std::nullopt;
}

// Pauses the war without ending it: on day 100 ceasefireUntil becomes 160 and active is untouched.
// Reputation is capped at 100, prestige is not. A mediator of -1 skips the rewards.
void DiplomacySystem::_ceasefire(int mediator, War& war) {
  GameState& s = sim_.state;
  war.ceasefireUntil = s.day + kCeasefireDays;
  if (mediator >= 0 && mediator < s.n()) {
    CountryState& c = s.countries[static_cast<std::size_t>(mediator)];
    c.prestige += 6;
    c.reputation = std::min(100.0, c.reputation + 6);
    s.tally(mediator, "mediations");
  }
  s.addNews(NewsItem(s.day, NewsKind::peace,
                     "وساطة " + s.nameOf(mediator) + " تنجح في وقف إطلاق النار في " + war.name,
                     {.countries = {mediator, war.leaderA(), war.leaderD()}, .importance = 2}));
}

// Handles one human leader's answer. Computer leaders are not consulted again, since their draw
// was already passed in mediate.
std::string DiplomacySystem::answerMediation(int country, const json::object& payload, bool accept) {
  GameState& s = sim_.state;
  const std::optional<std::int64_t> id = idOf(payload, "war");
  auto it =
      std::find_if(s.wars.begin(), s.wars.end(), [&](const War& w) { return id && w.active && w.id == *id; });
  if (it == s.wars.end()) return "انتهت هذه الحرب";
  War& war = *it;
  // An offer that names no mediator still stops the war; nobody is credited.
  const std::optional<int> named = terms::country(payload, "mediator");
  const int mediator = named && *named >= 0 && *named < s.n() ? *named : -1;
  const std::vector<int> humans = humanLeaders(s, war, mediator);
  // Drops the answering country, negative numbers and duplicates, so nobody is told twice and a
  // missing mediator is not notified.
  const auto others = [&](std::vector<int> list) {
    std::vector<int> out;
    for (int c : list) {
      if (c >= 0 && c != country && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
  };

  if (accept) {
    // Stored before the count below, so the answering leader is not listed as still waiting. With
    // two human leaders, the first yes leaves one name in the list and the second empties it,
    // which starts the ceasefire.
    s.stats[_mediationKey(war, country)] = 1;
    std::vector<int> waiting;
    for (int leader : humans) {
      if (s.stat(_mediationKey(war, leader)) != 1) waiting.push_back(leader);
    }
    if (!waiting.empty()) return "وافقنا. ينتظر وقف إطلاق النار موافقة " + joined(s, waiting);
    for (int leader : humans) s.stats.erase(_mediationKey(war, leader));
    _ceasefire(mediator, war);
    for (int c : others({mediator, static_cast<int>(war.leaderA()), static_cast<int>(war.leaderD())})) {
      sim_.notify(
          c, SimNotice(NoticeKind::success,
                       "نجحت وساطة " + s.nameOf(mediator) + ": وقف إطلاق النار في " + war.name + " 60 يوماً",
                       {.alert = true, .topic = "diplomacy"}));
    }
    return "بدأ وقف إطلاق النار 60 يوماً";
  }

  // One refusal withdraws the offers to all leaders of this war, and the stored consents go with
  // them, so a later yes cannot revive the round. Everything needed from the payload was read
  // above, before any proposal is erased.
  std::erase_if(s.proposals, [&](const Proposal& p) { return mediationOf(p, war); });
  for (int leader : humans) s.stats.erase(_mediationKey(war, leader));
  std::vector<int> told{mediator};
  told.insert(told.end(), humans.begin(), humans.end());
  for (int c : others(told)) {
    sim_.notify(c, SimNotice(NoticeKind::diplomacy,
                             "رفضت " + s.nameOf(country) + " وساطة وقف إطلاق النار في " + war.name,
                             {.alert = true, .topic = "diplomacy"}));
  }
  return "رفضنا الوساطة";
}

}  // namespace dravik
