// The war decision of a computer country: choosing a neighbour, the build-up
// and the declaration once the preparation is over.
#include "engine/ai/ai_war.h"

#include <set>
#include <string>

#include "engine/ai/ai_system.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"

namespace dravik {

namespace {

constexpr double kDeclareRatio = 1.25;
constexpr double kTargetChance = 0.08;
constexpr std::int64_t kClaimDays = 400;
constexpr std::int64_t kPrepDays = 30;
constexpr std::int64_t kWarYearDays = 364;

struct Temper {
  double aggression;
  double ratio;  // the coalition ratio needed to attack
};

Temper temperOf(AiPersonality p, bool victimAtWar) {
  switch (p) {
    case AiPersonality::trader:
      return {0.1, 3.0};
    case AiPersonality::expansionist:
      return {1.0, 1.5};
    case AiPersonality::opportunist:
      return {0.7, victimAtWar ? 1.2 : 2.0};
    case AiPersonality::loyal:
      return {0.2, 3.0};
    case AiPersonality::isolationist:
      return {0.05, 3.0};
    case AiPersonality::superpower:
      return {0.45, 2.0};
    case AiPersonality::mediator:
      return {0.05, 3.0};
  }
  return {0, 3.0};
}

bool alive(const GameState& s, int country) {
  return country >= 0 && country < s.n() && s.countries[static_cast<std::size_t>(country)].alive;
}

}  // namespace

int aiWarCap(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::easy:
      return 1;
    case Difficulty::normal:
      return 2;
    case Difficulty::hard:
      return 3;
    case Difficulty::nightmare:
      return 4;
  }
  return 2;
}

double aiHumanVictimFactor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::easy:
      return 0.5;
    case Difficulty::normal:
      return 1.0;
    case Difficulty::hard:
      return 1.3;
    case Difficulty::nightmare:
      return 1.8;
  }
  return 1.0;
}

int aiWarsThisYear(const GameState& s) {
  int count = 0;
  for (const War& w : s.wars) {
    if (w.startDay < s.day - kWarYearDays) continue;
    const std::int64_t first = w.leaderA();
    if (first >= 0 && first < s.n() && s.isHuman(static_cast<int>(first))) continue;
    ++count;
  }
  return count;
}

double aiCoalitionRatio(Sim& sim, int attacker, int defender) {
  const GameState& s = sim.state;
  MilitarySystem& military = sim.military();
  const auto pactPower = [&](int country, double share) {
    double sum = 0;
    for (const Treaty* t : s.treatiesOf(country))
      if (t->type == TreatyType::defensePact)
        sum += share * military.nationalPower(static_cast<int>(t->other(country)));
    return sum;
  };
  const double attack = military.nationalPower(attacker) + 1 + pactPower(attacker, 0.3);
  double defence = military.nationalPower(defender) + 1 + pactPower(defender, 0.6);
  for (const Bloc* b : s.blocsOf(defender)) {
    if (b->kind != "military" && b->kind != "comprehensive") continue;
    for (const std::int64_t m : b->members)
      if (m != defender) defence += 0.25 * military.nationalPower(static_cast<int>(m));
  }
  return attack / defence;
}

void AiSystem::_war(int country) {
  GameState& s = sim_.state;
  WarSystem& war = sim_.war();
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const std::int64_t d = s.day;

  if (c.aiTarget) {
    const int t = *c.aiTarget;
    if (!alive(s, t) || war.canDeclare(country, t)) {
      c.aiTarget.reset();
      return;
    }
    if (d < c.aiPrep) return;
    c.aiTarget.reset();
    // A coalition grown too strong during the build-up calls the war off.
    if (aiCoalitionRatio(sim_, country, t) < kDeclareRatio) return;
    War& declared = war.declare(country, t, WarGoalType::annexProvinces);
    war.callAllies(declared, country);
    return;
  }

  if (s.atWarAny(country) || aiWarsThisYear(s) >= aiWarCap(s.difficulty)) return;
  if (!(s.rng.nextDouble() < kTargetChance * temperOf(c.personality, false).aggression)) return;
  if (c.stability < 40 || c.approval < 35 || (c.gdp > 0 && c.debt / c.gdp > 1.8)) return;

  std::optional<int> choice;
  double best = 0;
  const std::set<int> neighbours = sim_.index.landNeighbors(country);
  for (const int n : neighbours) {
    if (war.canDeclare(country, n)) continue;
    const CountryState& other = s.countries.at(static_cast<std::size_t>(n));
    if (other.warheads > 0 && c.warheads <= 0 && !(s.rng.nextDouble() < 0.1)) continue;
    const double r = s.relation(country, n);
    const bool claim = war.hasCasusBelli(country, n);
    if (r > -15 && !claim) continue;
    const double ratio = aiCoalitionRatio(sim_, country, n);
    const double needed = temperOf(c.personality, s.atWarAny(n)).ratio * (claim ? 0.85 : 1.0);
    if (ratio < needed) continue;
    double score = ratio - needed - r / 100 + (claim ? 0.5 : 0.0);
    if (s.isHuman(n)) score *= aiHumanVictimFactor(s.difficulty);
    if (score > best) {
      best = score;
      choice = n;
    }
  }
  if (!choice) return;
  const int t = *choice;
  c.aiTarget = t;
  c.aiPrep = d + kPrepDays + s.rng.nextInt(kPrepDays);
  if (!war.hasCasusBelli(country, t)) c.casusBelli[t] = d + kClaimDays;

  const bool humanVictim = s.isHuman(t);
  const int player = s.player;
  const bool playerSees =
      player >= 0 && player < s.n() &&
      (s.knows(player, country) > 30 || sim_.index.landNeighbors(player).contains(country));
  if (humanVictim || playerSees) {
    s.addNews(NewsItem(d, NewsKind::military,
                       "حشود عسكرية لـ" + s.nameOf(country) + " قرب حدود " + s.nameOf(t),
                       {.bodyAr = "تقارير عن تصعيد إعلامي وتحركات مدرعة.",
                        .countries = {country, t},
                        .importance = humanVictim ? 3 : 1}));
  }
  if (humanVictim)
    sim_.notify(
        t, SimNotice(NoticeKind::danger, "استخباراتنا: " + s.nameOf(country) + " تحشد قواتها على حدودنا!",
                     {.pause = true, .topic = "war"}));
}

}  // namespace dravik
