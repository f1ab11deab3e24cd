// The peace decision of a computer country: terms that follow the war score,
// separate peace for tired allies and white peace for lost or stalled wars.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/ai/ai_system.h"
#include "engine/ai/ai_war.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/politics/dynasty_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"

namespace dravik {

namespace {

constexpr std::int64_t kMinWarDays = 45;
constexpr std::int64_t kStalemateDays = 365;
constexpr std::int64_t kKhanateDays = 540;
constexpr int kOfferDays = 15;

War* activeWar(GameState& s, std::int64_t id) {
  for (War& w : s.wars)
    if (w.id == id) return w.active ? &w : nullptr;
  return nullptr;
}

/// The occupied provinces the winner asks for: its own conquests, most populous
/// first, as many as the score pays for; capitals are never asked for.
std::vector<int> provincesToAnnex(Sim& sim, const War& war, int country, double score) {
  const GameState& s = sim.state;
  std::vector<int> side;
  for (const std::int64_t m : war.alliesOf(country)) side.push_back(static_cast<int>(m));
  std::vector<int> held;
  for (const int p : sim.war().occupiedBy(war, side))
    if (s.provinces[static_cast<std::size_t>(p)].occupier == country) held.push_back(p);
  std::stable_sort(held.begin(), held.end(), [&s](int a, int b) {
    return s.provinces[static_cast<std::size_t>(a)].population >
           s.provinces[static_cast<std::size_t>(b)].population;
  });
  std::vector<int> taken;
  double total = 0;
  for (const int p : held) {
    if (s.atlasRef().provinces.at(static_cast<std::size_t>(p)).capital) continue;
    const double cost = 6 + s.provinces[static_cast<std::size_t>(p)].population / 2'000'000;
    if (total + cost > score + 10) break;
    total += cost;
    taken.push_back(p);
  }
  return taken;
}

}  // namespace

void aiOfferPeace(Sim& sim, War& war, int from, int to, const PeaceTerms& terms, bool winnerIsAttacker) {
  GameState& s = sim.state;
  if (!s.isPlayer(to)) {
    const double chance = sim.war().acceptance(war, terms, to);
    if (s.rng.nextDouble() < chance) sim.war().makePeace(war, terms, winnerIsAttacker);
    return;
  }
  const std::string name = s.nameOf(from);
  const auto annexed = static_cast<long long>(terms.annex.size());
  const std::string provinces = "ضم " + countedText(annexed, nouns::occupiedProvince, CountCase::after);
  std::string demand =
      terms.annex.empty() ? "تعويضات " + wholeNumber(terms.reparations) + " مليون" : provinces;
  // A vassal demand asks no reparations; the offer must not hide the vassalage it carries.
  if (terms.vassal) demand = terms.annex.empty() ? "التبعية السياسية" : provinces + " والتبعية السياسية";
  const std::string text = terms.white ? "تقترح " + name + " سلاماً أبيض والعودة لحدود ما قبل الحرب."
                                       : "تطالب " + name + " بـ" + demand + " مقابل إنهاء الحرب.";
  json::array annex;
  for (const int p : terms.annex) annex.push_back(p);
  sim.diplomacy().proposeTo(text, from, "عرض سلام من " + name, to, ProposalType::peace,
                            json::object{{"war", war.id},
                                         {"white", terms.white},
                                         {"annex", std::move(annex)},
                                         {"reparations", terms.reparations},
                                         {"vassal", terms.vassal},
                                         {"winnerIsAttacker", winnerIsAttacker}},
                            kOfferDays);
}

void AiSystem::_peace(int country) {
  GameState& s = sim_.state;
  std::vector<std::int64_t> ids;
  for (const War* w : s.warsOf(country)) ids.push_back(w->id);
  const PeaceTerms white{.white = true};

  for (const std::int64_t id : ids) {
    // An earlier offer of this pass may have ended it.
    War* found = activeWar(s, id);
    if (!found) continue;
    War& war = *found;
    const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
    const bool leadsAttack = war.leaderA() == country;
    if (!leadsAttack && war.leaderD() != country) {
      if (c.exhaustion > 70 && s.rng.nextDouble() < 0.3) sim_.war().leaveWar(war, country);
      continue;
    }
    const std::int64_t age = s.day - war.startDay;
    if (age < kMinWarDays) continue;
    const std::vector<std::int64_t>& enemies = war.enemiesOf(country);
    if (enemies.empty() || enemies.front() < 0 || enemies.front() >= s.n()) continue;
    const int enemy = static_cast<int>(enemies.front());
    const double score = leadsAttack ? war.score : -war.score;

    if (s.medieval() && c.government == "khanate" && c.personality == AiPersonality::expansionist &&
        score >= 30 && score < 70 && age < kKhanateDays)
      continue;

    if (score >= 30) {
      const std::vector<int> taken = provincesToAnnex(sim_, war, country, score);
      PeaceTerms terms;
      MilitarySystem& military = sim_.military();
      DynastySystem& dynasty = sim_.dynasty();
      if (s.medieval() && score >= 45 &&
          (military.nationalPower(country) + 1) / (military.nationalPower(enemy) + 1) >= 2 &&
          !dynasty.overlordOf(enemy) && dynasty.overlordOf(country) != enemy) {
        if (!taken.empty()) terms.annex = {taken.front()};
        terms.vassal = true;
      } else {
        terms.annex = taken;
        if (taken.empty())
          terms.reparations = std::max(0.0, 0.02 * s.countries.at(static_cast<std::size_t>(enemy)).gdp);
      }
      aiOfferPeace(sim_, war, country, enemy, terms, leadsAttack);
    } else if (score <= -35 || c.exhaustion > 65) {
      aiOfferPeace(sim_, war, country, enemy, white, !leadsAttack);
    } else if (age > kStalemateDays && std::abs(score) < 15 && s.rng.nextDouble() < 0.3) {
      aiOfferPeace(sim_, war, country, enemy, white, leadsAttack);
    }
  }
}

}  // namespace dravik
