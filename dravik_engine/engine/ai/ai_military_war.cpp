// Land armies of the computer countries in peace and at war, and the automatic
// defence that idle armies of any country at war get.

#include <algorithm>
#include <deque>

#include "data/world_atlas.h"
#include "engine/ai/ai_military.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/war/combat_system.h"
#include "engine/war/military_system.h"
#include "engine/war/operation_system.h"

namespace dravik {

namespace {

constexpr int kDeepestExpansion = 5;  // targets lie at most one step further
constexpr std::size_t kNearestOwnReach = 200;
constexpr double kHealthy = 0.3;
constexpr double kDefendOrganisation = 0.45;
constexpr double kDefendSupply = 0.35;

int controllerOf(const GameState& s, int province) {
  return s.provinces[static_cast<std::size_t>(province)].controller();
}

bool onMarch(const Army& a) {
  return !a.path.empty();
}

}  // namespace

std::vector<int> AiMilitary::_enemies(int country) const {
  const GameState& s = sim_.state;
  std::vector<int> out;
  for (const War* w : s.warsOf(country)) {
    if (w->ceasefireUntil >= s.day) continue;
    for (const std::int64_t e : w->enemiesOf(country)) {
      const int enemy = static_cast<int>(e);
      if (enemy != country && std::find(out.begin(), out.end(), enemy) == out.end()) out.push_back(enemy);
    }
  }
  return out;
}

std::vector<char> AiMilitary::_enemyMask(const std::vector<int>& enemies) const {
  std::vector<char> mask(sim_.state.countries.size(), 0);
  for (const int e : enemies)
    if (e >= 0 && static_cast<std::size_t>(e) < mask.size()) mask[static_cast<std::size_t>(e)] = 1;
  return mask;
}

double AiMilitary::_strengthOf(int province, const std::vector<char>& isEnemy) const {
  double total = 0;
  for (const Army& a : sim_.index.armiesAt(province))
    if (a.owner >= 0 && static_cast<std::size_t>(a.owner) < isEnemy.size() &&
        isEnemy[static_cast<std::size_t>(a.owner)])
      total += sim_.military().armyPower(a);
  return total;
}

void AiMilitary::controlArmies(int country) {
  GameState& s = sim_.state;
  const std::vector<int> enemies = _enemies(country);
  std::vector<Army*> armies;
  for (Army& a : s.armies)
    if (a.owner == country && a.seaTarget < 0 && !a.retreating) armies.push_back(&a);
  if (armies.empty()) return;
  if (enemies.empty()) {
    _peacetimePositions(country, armies);
    return;
  }
  _warPositions(country, armies, enemies);
  if (s.day % 6 == 0) _strikes(country, enemies);
  _fleets(country, enemies);
  _airMissions(country, enemies);
}

void AiMilitary::_peacetimePositions(int country, const std::vector<Army*>& armies) {
  const GameState& s = sim_.state;
  if (s.day % 10 != 0) return;
  const WorldAtlas& atlas = sim_.atlas();

  // Each border province once, in the order first found, with its worst neighbour's hostility.
  // The posts go to the second idle army on, the first holding the capital: with fewer
  // than two there is nothing to fill, and the walk over every province's neighbours is spared.
  const auto idle = std::count_if(armies.begin(), armies.end(),
                                  [](const Army* a) { return !onMarch(*a) && a->seaTarget < 0; });
  std::vector<std::pair<int, double>> posts;
  if (idle >= 2) {
    for (const int p : sim_.index.controlled(country)) {
      double worst = 0;
      for (const int n : atlas.provinces[static_cast<std::size_t>(p)].neighbors) {
        const int x = controllerOf(s, n);
        if (x < 0 || x == country) continue;
        const double relation = s.relation(country, x);
        if (relation < 0) worst = std::max(worst, -relation);
      }
      if (worst > 0) posts.emplace_back(p, worst);
    }
    std::stable_sort(posts.begin(), posts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
  }

  const int capital = atlas.countries.at(static_cast<std::size_t>(country)).capitalProvince;
  std::size_t taken = 0;
  for (Army* a : armies) {
    if (onMarch(*a) || a->seaTarget >= 0) continue;
    ++taken;
    const int place = taken >= 2 && taken - 2 < posts.size() ? posts[taken - 2].first : capital;
    if (a->province == place || place < 0 || controllerOf(s, place) != country) continue;
    sim_.military().moveArmy(*a, place);
  }
}

void AiMilitary::_warPositions(int country, const std::vector<Army*>& armies,
                               const std::vector<int>& enemies) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  MilitarySystem& mil = sim_.military();
  OperationSystem& ops = sim_.ops();

  // Pressure on own land, in the order first pressed.
  std::vector<std::pair<int, double>> pressure;
  const auto press = [&](int p, double amount) {
    for (auto& [province, total] : pressure)
      if (province == p) {
        total += amount;
        return;
      }
    pressure.emplace_back(p, amount);
  };
  const std::vector<char> isEnemy = _enemyMask(enemies);
  for (const int e : enemies)
    for (const Army& a : s.armies) {
      if (a.owner != e || a.seaTarget >= 0) continue;
      const double strength = mil.armyPower(a);
      if (controllerOf(s, a.province) == country) press(a.province, strength);
      for (const int n : atlas.provinces[static_cast<std::size_t>(a.province)].neighbors)
        if (controllerOf(s, n) == country) press(n, strength / 2);
    }

  std::vector<Army*> sorted = armies;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const Army* a, const Army* b) { return mil.armyPower(*a) > mil.armyPower(*b); });

  std::vector<std::int64_t> reserved;
  for (const CoalitionOperation& op : s.coalitionOps) {
    if (op.done) continue;
    for (const auto& [id, owner] : op.armies)
      if (owner == country) reserved.push_back(id);
  }
  const auto isReserved = [&](const Army* a) {
    return std::find(reserved.begin(), reserved.end(), a->id) != reserved.end();
  };

  const int capital = atlas.countries.at(static_cast<std::size_t>(country)).capitalProvince;
  const auto capitalPressure =
      std::find_if(pressure.begin(), pressure.end(), [&](const auto& row) { return row.first == capital; });
  if (capitalPressure != pressure.end() && capitalPressure->second > 0) {
    const auto guard =
        std::find_if(sorted.begin(), sorted.end(), [&](const Army* a) { return !isReserved(a); });
    if (guard != sorted.end()) {
      if ((*guard)->province != capital) mil.moveArmy(**guard, capital);
      reserved.push_back((*guard)->id);
    }
  }

  const auto hardest = std::max_element(pressure.begin(), pressure.end(), [](const auto& a, const auto& b) {
    return a.second < b.second;  // the first of equal pressures wins
  });
  for (Army* a : sorted) {
    if (isReserved(a)) continue;
    Army& army = *a;
    if (army.organization >= kHealthy && army.supply >= kHealthy) {
      if (sim_.combat().inBattle(army) || ops.busy(army.id)) continue;
      if (onMarch(army) && s.rng.chance(0.7)) continue;
      if (const std::optional<int> target = _bestTarget(country, army, enemies)) {
        ops.aiConsider(country, army.id, *target);
        if (!ops.busy(army.id)) mil.moveArmy(army, *target);
      } else if (hardest != pressure.end() && hardest->second > 0 && army.province != hardest->first) {
        mil.moveArmy(army, hardest->first);
      }
    } else if (controllerOf(s, army.province) != country) {
      if (const std::optional<int> home = _nearestOwn(country, army.province)) mil.moveArmy(army, *home);
    }
  }
}

std::optional<int> AiMilitary::_bestTarget(int country, const Army& army,
                                           const std::vector<int>& enemies) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const MilitarySystem& mil = sim_.military();
  const std::vector<char> isEnemy = _enemyMask(enemies);
  const double power = mil.armyPower(army);
  const auto enemyLand = [&](int controller) {
    return controller >= 0 && static_cast<std::size_t>(controller) < isEnemy.size() &&
           isEnemy[static_cast<std::size_t>(controller)];
  };

  std::vector<int>& depth = depth_;
  if (depth.size() != atlas.provinces.size()) depth.assign(atlas.provinces.size(), -1);
  reached_.clear();
  frontier_.clear();
  const auto reach = [&](int province, int steps) {
    depth[static_cast<std::size_t>(province)] = steps;
    reached_.push_back(province);
  };
  frontier_.push_back(army.province);
  reach(army.province, 0);
  std::optional<int> best;
  double bestScore = 0;
  for (std::size_t next = 0; next < frontier_.size(); ++next) {
    const int d = frontier_[next];
    const int e = depth[static_cast<std::size_t>(d)];
    if (e > kDeepestExpansion) continue;
    for (const int n : atlas.provinces[static_cast<std::size_t>(d)].neighbors) {
      if (depth[static_cast<std::size_t>(n)] >= 0) continue;
      const int controller = controllerOf(s, n);
      if (controller < 0 || !s.canEnter(country, controller)) continue;
      reach(n, e + 1);
      if (!enemyLand(controller)) {
        frontier_.push_back(n);
        continue;
      }
      const ProvinceState& ps = s.provinces[static_cast<std::size_t>(n)];
      double score = ps.population / 1'000'000 + 5 - 2.5 * e;
      if (atlas.provinces[static_cast<std::size_t>(n)].capital) score += 30;
      if (ps.owner == country) score += 15;
      const double defence = _strengthOf(n, isEnemy);
      if (defence > 0.85 * power) score -= 40 * defence / std::max(power, 1.0);
      for (const Army& own : sim_.index.armiesAt(n))
        if (own.owner == country) score -= 6;
      if (!best || score > bestScore) {
        best = n;
        bestScore = score;
      }
    }
  }
  for (const int province : reached_) depth[static_cast<std::size_t>(province)] = -1;
  if (best && bestScore > -5) return best;
  return std::nullopt;
}

std::optional<int> AiMilitary::_nearestOwn(int country, int province) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  std::vector<char> seen(atlas.provinces.size(), 0);
  std::deque<int> queue{province};
  seen[static_cast<std::size_t>(province)] = 1;
  std::size_t seenCount = 1;
  while (!queue.empty()) {
    const int d = queue.front();
    queue.pop_front();
    if (d != province && controllerOf(s, d) == country) return d;
    if (seenCount >= kNearestOwnReach) continue;
    for (const int n : atlas.provinces[static_cast<std::size_t>(d)].neighbors) {
      if (seen[static_cast<std::size_t>(n)]) continue;
      seen[static_cast<std::size_t>(n)] = 1;
      ++seenCount;
      queue.push_back(n);
    }
  }
  return std::nullopt;
}

void AiMilitary::autoDefend(int country) {
  GameState& s = sim_.state;
  const std::vector<int> enemies = _enemies(country);
  if (enemies.empty()) return;
  const WorldAtlas& atlas = sim_.atlas();
  MilitarySystem& mil = sim_.military();
  const std::vector<char> isEnemy = _enemyMask(enemies);
  const auto enemyLand = [&](int controller) {
    return controller >= 0 && static_cast<std::size_t>(controller) < isEnemy.size() &&
           isEnemy[static_cast<std::size_t>(controller)];
  };

  std::vector<int> sentTo;
  for (Army& army : s.armies) {
    if (army.owner != country || army.seaTarget >= 0 || army.moving() || army.retreating) continue;
    if (sim_.combat().inBattle(army)) continue;
    if (army.organization < kDefendOrganisation || army.supply < kDefendSupply) continue;
    const double power = mil.armyPower(army);
    std::optional<int> best;
    double bestScore = 0;
    for (const int n : atlas.provinces[static_cast<std::size_t>(army.province)].neighbors) {
      if (std::find(sentTo.begin(), sentTo.end(), n) != sentTo.end()) continue;
      const ProvinceState& ps = s.provinces[static_cast<std::size_t>(n)];
      const double enemy = _strengthOf(n, isEnemy);
      double score = 0;
      if (ps.controller() == country && enemy > 0 && power >= 0.6 * enemy) {
        score = power / (enemy + 1) + 3;
      } else if (ps.owner == country && enemyLand(ps.controller()) && power >= 1.2 * enemy) {
        score = 2 + (atlas.provinces[static_cast<std::size_t>(n)].capital ? 5 : 0);
      }
      if (score > bestScore) {
        best = n;
        bestScore = score;
      }
    }
    if (!best || mil.moveArmy(army, *best)) continue;
    sentTo.push_back(*best);
    sim_.notify(country, SimNotice(NoticeKind::info,
                                   army.name + " " + movesVerb(army.name) + " تلقائياً للدفاع عن " +
                                       atlas.provinces[static_cast<std::size_t>(*best)].nameAr,
                                   {.province = *best}));
  }
}

}  // namespace dravik
