// Declaring a war: the new war with its effects on relations, reputation,
// legitimacy, approval, treaties and the news. The declaration checks nothing;
// callers that need a check ask canDeclare first.

#include <algorithm>
#include <string>

#include "engine/bonds_court.h"
#include "engine/council_system.h"
#include "engine/real_time.h"
#include "engine/sim.h"
#include "engine/war_system.h"
#include "rules/traits.h"

namespace dravik {

namespace {

constexpr double kWarRelation = -60;
constexpr double kUnjustifiedReputation = 20;
constexpr double kUnjustifiedLegitimacy = 10;
constexpr double kWorldDisapproval = 12;
constexpr double kRallyApproval = 8;
constexpr double kTreatyGraceHours = 72;

}  // namespace

bool WarSystem::hasCasusBelli(int country, int target) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (const std::int64_t* until = c.casusBelli.get(target); until && *until >= s.day) return true;
  const std::vector<int>& owned = sim_.index.owned(country);
  return std::any_of(owned.begin(), owned.end(),
                     [&](int p) { return s.provinces[static_cast<std::size_t>(p)].occupier == target; });
}

War& WarSystem::declare(int attacker, int target, WarGoalType goal) {
  GameState& s = sim_.state;
  const bool justified = hasCasusBelli(attacker, target) || goal == WarGoalType::liberate;
  const std::string attackerName = s.nameOf(attacker);
  const std::string targetName = s.nameOf(target);
  const auto between = [attacker, target](const Treaty& t) {
    return (t.a == attacker && t.b == target) || (t.a == target && t.b == attacker);
  };

  // A war soon after a treaty between the two ended is a grievance of the target.
  const std::int64_t since = s.day - realtime::seasonDays(s.settings, kTreatyGraceHours);
  for (const Treaty& t : s.treaties) {
    if (t.active || !between(t) || t.endDay.value_or(-1) < since) continue;
    sim_.court().grievance(target, attacker, "attack",
                           "هاجمتنا " + attackerName + " بعد انتهاء معاهدة " + treatyNames().at(t.type) +
                               " بيننا بقليل");
    break;
  }

  War war;
  war.id = s.newId();
  war.name = "حرب " + attackerName + " و" + targetName;
  war.attackers = {attacker};
  war.defenders = {target};
  war.startDay = s.day;
  war.goal = goal;
  war.justified = justified;
  s.wars.push_back(std::move(war));
  const std::size_t position = s.wars.size() - 1;

  s.setRelation(attacker, target, std::min(s.relation(attacker, target), kWarRelation));
  for (Treaty& t : s.treaties) {
    if (!t.active || !between(t)) continue;
    t.active = false;
    t.endDay = s.day;
  }
  s.invalidateTreaties();

  CountryState& a = s.countries.at(static_cast<std::size_t>(attacker));
  const GovernmentDef* form = governmentDef(a.government);
  const double cost = form ? form->modifiers.valueOr("warDeclarationCost", 0) : 0;
  if (justified) {
    a.legitimacy = std::max(a.legitimacy - 8 * cost, 0.0);
  } else {
    a.reputation = std::max(a.reputation - kUnjustifiedReputation, 0.0);
    a.legitimacy = std::max(a.legitimacy - (kUnjustifiedLegitimacy + 20 * cost), 0.0);
    for (int c = 0; c < s.n(); ++c)
      if (c != attacker && c != target && s.countries[static_cast<std::size_t>(c)].alive)
        s.setRelation(c, attacker, s.relation(c, attacker) - kWorldDisapproval);
  }
  CountryState& t = s.countries.at(static_cast<std::size_t>(target));
  t.approval = std::min(t.approval + kRallyApproval, 100.0);

  std::string body = justified ? "الهدف المعلن: " + warGoalNames().at(goal)
                               : std::string("إعلان حرب دون مبرر يثير إدانة دولية واسعة.");
  s.addNews(NewsItem(s.day, NewsKind::war, "عاجل: " + attackerName + " تعلن الحرب على " + targetName,
                     {.bodyAr = std::move(body), .countries = {attacker, target}, .importance = 3}));
  sim_.notify(target, SimNotice(NoticeKind::war, attackerName + " أعلنت الحرب علينا!", {.pause = true, .alert = true}));
  // not yet: the target's defenders called in
  sim_.council().onWarDeclared(s.wars[position].id);
  // not yet: the leaders' statements and letters
  s.tally(attacker, "warsDeclared");
  return s.wars[position];
}

}  // namespace dravik
