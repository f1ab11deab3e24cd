#include "engine/ai/ai_system.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/war/defense_command.h"
#include "engine/war/military_system.h"
#include "engine/war/supply_system.h"
#include "engine/war/war_system.h"

namespace dravik {

namespace {

constexpr std::string_view kVicePresident = "نائب الرئيس: ";

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A minister's line without its leading title ("وزير الاقتصاد: ..." -> "..."), for the
// vice president, who speaks for all of them.
std::string withoutMinister(const std::string& line) {
  static constexpr std::string_view kMinister = "وزير ";
  static constexpr std::string_view kOffices[] = {"الاقتصاد", "البحث", "الدفاع"};
  std::string_view rest(line);
  if (!rest.starts_with(kMinister)) return line;
  rest.remove_prefix(kMinister.size());
  for (std::string_view office : kOffices) {
    if (!rest.starts_with(office)) continue;
    rest.remove_prefix(office.size());
    if (rest.starts_with(":")) rest.remove_prefix(1);
    if (rest.starts_with(" ")) rest.remove_prefix(1);
    return std::string(rest);
  }
  return line;
}

bool inWorld(const GameState& s, int country) {
  return country >= 0 && country < s.n();
}

// Both counts follow a verb or a preposition in the lines the ministers write.
std::string weaponsOrdered(std::int64_t n) {
  return countedText(n, nouns::weapon, CountCase::after);
}
std::string armiesAbroad(int n) {
  return countedText(n, nouns::army, CountCase::after);
}

}  // namespace

bool aiDue(std::int64_t day, std::int64_t every, std::int64_t cadence) {
  if (every <= 1) return true;
  cadence = std::max<std::int64_t>(cadence, 1);
  return floorDiv(day, every) != floorDiv(day - cadence, every);
}

AiSystem::AiSystem(Sim& sim) : sim_(sim), economy_(sim), military_(sim), diplomacy_(sim) {}

void AiSystem::daily() {
  GameState& s = sim_.state;
  const std::int64_t d = s.day;
  const bool even = d % 2 == 0;
  auto alive = [&](int c) { return inWorld(s, c) && s.countries[static_cast<std::size_t>(c)].alive; };

  // Idle armies of present humans at war hold their ground.
  if (s.settings.autoDefend && even) {
    for (int c : s.humanCountries()) {
      if (alive(c) && s.atWarAny(c)) military_.autoDefend(c);
    }
  }

  // Copied: the round server refills the set, and nothing here may change it under the walk.
  const std::vector<int> away = s.awayCountries;
  for (int c : away) {
    if (alive(c) && s.countries[static_cast<std::size_t>(c)].vicePresident) _vicePresident(c, d);
  }

  if (d % 3 == 0) {
    std::vector<int> served = s.humanCountries();
    if (s.settings.online) {
      for (int c = 0; c < s.n(); ++c) {
        if (s.isAway(c)) served.push_back(c);
      }
    }
    std::set<int> seen;
    for (int c : served) {
      if (!seen.insert(c).second) continue;
      if (alive(c) && !s.countries[static_cast<std::size_t>(c)].delegated.empty()) _ministers(c, d);
    }
  }

  for (int c = 0; c < s.n(); ++c) {
    if (!s.countries[static_cast<std::size_t>(c)].alive || s.isHuman(c)) continue;
    if (s.isAway(c)) {
      if (even && s.atWarAny(c)) military_.autoDefend(c);
      continue;
    }
    // The army cadence follows the war state from before the plan, even when the plan changes it.
    const bool atWar = s.atWarAny(c);
    if (d >= s.countries[static_cast<std::size_t>(c)].aiPlan) {
      s.countries[static_cast<std::size_t>(c)].aiPlan = d + planCadence(c);
      _plan(c);
    }
    if (d >= s.countries[static_cast<std::size_t>(c)].aiArmy) {
      // Army passes keep to the grid of the days their steps wait for (strikes on every sixth
      // day, peacetime posts on every tenth): even days at war, tenth days in peace.
      s.countries[static_cast<std::size_t>(c)].aiArmy = atWar ? d + 2 - d % 2 : (floorDiv(d, 10) + 1) * 10;
      military_.controlArmies(c);
    }
  }
}

void AiSystem::_plan(int country) {
  const double threat = computeThreat(country);
  economy_.plan(country, threat);
  military_.procure(country, threat);
  military_.organize(country);
  diplomacy_.plan(country, threat);
  _war(country);
  _peace(country);
  _intel(country);
}

double AiSystem::computeThreat(int country) {
  const GameState& s = sim_.state;
  if (!inWorld(s, country)) return 0;
  MilitarySystem& military = sim_.military();
  const double own = military.nationalPower(country) + 1;
  const std::set<int>& neighbors = sim_.index.landNeighbors(country);
  double threat = 0;
  for (int b : neighbors) {
    if (b == country || !inWorld(s, b) || !s.countries[static_cast<std::size_t>(b)].alive) continue;
    const double r = s.relation(country, b);
    const bool war = s.atWar(country, b);
    if (r >= 0 && !war) continue;
    const double weight = war ? 1.5 : -r / 100;
    threat += weight * (military.nationalPower(b) + 1) / own;
  }
  // Enemies beyond the land borders press less; one met in several wars counts in each.
  for (const War* w : s.warsOf(country)) {
    for (std::int64_t e : w->enemiesOf(country)) {
      const int enemy = static_cast<int>(e);
      if (!inWorld(s, enemy) || neighbors.contains(enemy)) continue;
      threat += 0.5 * (military.nationalPower(enemy) + 1) / own;
    }
  }
  if (!(threat > 0)) return 0;  // also a NaN from a broken power figure
  return std::min(threat, 3.0);
}

void AiSystem::_vicePresident(int country, std::int64_t day) {
  GameState& s = sim_.state;
  const double threat = computeThreat(country);
  std::vector<std::string> lines;
  if (s.atWarAny(country)) military_.autoDefend(country);
  if (day % 2 == 0) {
    for (std::string& line : economy_.planDelegated(country, threat, {"economy", "research"}))
      lines.push_back(std::move(line));
    for (std::string& line : economy_.balanceBudget(country)) lines.push_back(std::move(line));
    const MilitaryWork work = _militaryWork(country, threat);
    if (work.ordered > 0) lines.push_back("طلب " + weaponsOrdered(work.ordered) + " من المصانع");
    if (work.convoys > 0) lines.push_back("أرسل الإمداد إلى " + armiesAbroad(work.convoys) + " في الخارج");
    if (!work.armed.empty()) lines.push_back(work.armed);
  }
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  for (const std::string& line : lines) {
    std::string text = std::string(kVicePresident) + withoutMinister(line);
    const std::size_t window = std::min(c.ministerLog.size(), kLogRepeatWindow);
    const bool repeated =
        std::any_of(c.ministerLog.end() - static_cast<std::ptrdiff_t>(window), c.ministerLog.end(),
                    [&](const MinisterLogEntry& e) { return e.text == text; });
    if (!repeated) c.ministerLog.push_back({day, std::move(text)});
  }
  _trimLog(c);
}

void AiSystem::_ministers(int country, std::int64_t day) {
  GameState& s = sim_.state;
  const double threat = computeThreat(country);
  const std::vector<std::string> areaList = s.countries[static_cast<std::size_t>(country)].delegated;
  const std::set<std::string> areas(areaList.begin(), areaList.end());
  std::vector<std::string> lines = economy_.planDelegated(country, threat, areas);
  if (areas.contains("military")) {
    const MilitaryWork work = _militaryWork(country, threat);
    if (work.ordered > 0) lines.push_back("وزير الدفاع طلب " + weaponsOrdered(work.ordered) + " من المصانع");
    if (work.convoys > 0) {
      lines.push_back("وزير الدفاع أرسل الإمداد إلى " + armiesAbroad(work.convoys) + " في الخارج");
    }
    if (!work.armed.empty()) lines.push_back("وزير الدفاع: " + work.armed);
  }
  if (lines.empty()) return;
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  for (std::string& line : lines) c.ministerLog.push_back({day, std::move(line)});
  _trimLog(c);
}

AiSystem::MilitaryWork AiSystem::_militaryWork(int country, double threat) {
  MilitaryWork work;
  const std::int64_t before = _unitsOnOrder(country);
  military_.procure(country, threat);
  work.ordered = std::max<std::int64_t>(0, _unitsOnOrder(country) - before);
  work.convoys = std::max(0, sim_.supply().resupplyAll(country).first);
  DefenseCommand& defense = sim_.defense();
  if (!defense.shortfall(country).empty()) work.armed = defense.arm(country).first;
  return work;
}

std::int64_t AiSystem::_unitsOnOrder(int country) const {
  std::int64_t n = 0;
  for (const ProductionOrder& o : sim_.state.countries[static_cast<std::size_t>(country)].production) {
    n += std::max<std::int64_t>(0, o.remaining);
  }
  return n;
}

void AiSystem::_trimLog(CountryState& country) const {
  if (country.ministerLog.size() <= kLogLimit) return;
  country.ministerLog.erase(country.ministerLog.begin(),
                            country.ministerLog.end() - static_cast<std::ptrdiff_t>(kLogLimit));
}

double AiSystem::honorChance(int country, const War& war, bool defending) const {
  const GameState& s = sim_.state;
  const std::int64_t own = defending ? war.leaderD() : war.leaderA();
  const std::int64_t enemy = defending ? war.leaderA() : war.leaderD();
  double chance = defending ? 0.55 : 0.30;
  switch (s.countries.at(static_cast<std::size_t>(country)).personality) {
    case AiPersonality::loyal:
      chance += 0.25;
      break;
    case AiPersonality::isolationist:
      chance -= 0.30;
      break;
    case AiPersonality::opportunist:
      chance -= 0.10;
      break;
    default:
      break;
  }
  if (own >= 0) chance += s.relation(country, static_cast<int>(own)) / 250;
  if (enemy >= 0) {
    chance -= s.relation(country, static_cast<int>(enemy)) / 300;
    if (sim_.war().militaryRatio(static_cast<int>(enemy), country) > 2) chance -= 0.25;
  }
  if (s.atWarAny(country)) chance -= 0.20;
  if (!defending && !war.justified) chance -= 0.20;
  return std::clamp(chance, 0.05, 0.95);
}

bool AiSystem::willHonorCall(int country, const War& war, bool defending) {
  const double chance = honorChance(country, war, defending);
  return sim_.state.rng.nextDouble() < chance;
}

}  // namespace dravik
