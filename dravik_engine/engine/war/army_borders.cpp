// Border threats and spreading a country's armies over its borders.

#include <algorithm>
#include <cmath>
#include <set>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/military_system.h"

namespace dravik {

namespace {

constexpr int kMostSplits = 300;

}  // namespace

// Lists the provinces the country controls that touch another country's land, most threatened
// first.
std::vector<BorderThreat> ArmyCommand::borders(int country) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  // The threat of one neighbouring country is the same along the whole border: asked once.
  std::vector<double> neighbourThreat(s.countries.size(), -1);
  const auto threatOf = [&](int h) {
    // -1 marks a neighbour not asked about yet; every real threat is positive, so a stored one is
    // returned directly.
    double& t = neighbourThreat[static_cast<std::size_t>(h)];
    if (t >= 0) return t;
    if (s.atWar(country, h)) {
      t = 11;
    } else if (s.allied(country, h)) {
      t = 0.2;
    } else {
      // A relation of -30 gives 5, 0 gives 2 and 20 gives 1.
      const double r = s.relation(country, h);
      t = r < -20 ? 5 : r < 20 ? 2 : 1;
    }
    return t;
  };
  std::vector<BorderThreat> out;
  for (int c : sim_.index.controlled(country)) {
    bool border = false;
    double threat = 0;
    for (int e : atlas.provinces[static_cast<std::size_t>(c)].neighbors) {
      const int h = s.provinces[static_cast<std::size_t>(e)].controller();
      if (h < 0 || h == country) continue;
      border = true;
      // Added once for each adjoining province: two held by an enemy at war give 22. An army of
      // the holder with power 4000 standing there adds 2 more.
      threat += threatOf(h);
      for (const Army& army : sim_.index.armiesAt(e))
        if (army.owner == h) threat += MilitarySystem::powerOf(army.units) / 2000;
    }
    if (border) out.push_back({c, threat});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const BorderThreat& a, const BorderThreat& b) { return a.threat > b.threat; });
  return out;
}

// Splits armies until there is one for each border province, posts the nearest ones to the most
// threatened provinces, then finds places for the rest. Returns the moves ordered, the provinces
// guarded and the border provinces in all.
std::tuple<int, int, int> ArmyCommand::guardBorders(int country) {
  const std::vector<BorderThreat> border = borders(country);
  if (border.empty()) return {0, 0, 0};
  MilitarySystem& military = sim_.military();
  const WorldAtlas& atlas = sim_.atlas();

  // By id with the strength to the nearest whole number: a split grows the army list and moves its armies.
  struct Force {
    std::int64_t id;
    double strength;
  };
  const auto strengthOf = [](const Army& army) { return std::round(MilitarySystem::powerOf(army.units)); };
  const auto strongestFirst = [](std::vector<Force>& forces) {
    std::stable_sort(forces.begin(), forces.end(),
                     [](const Force& a, const Force& b) { return a.strength > b.strength; });
  };
  std::vector<Force> forces;
  for (Army* army : commandable(country)) forces.push_back({army->id, strengthOf(*army)});

  // Each pass splits one army, the strongest that can be split. The loop also ends when none can
  // be.
  for (int pass = 0; !forces.empty() && forces.size() < border.size() && pass < kMostSplits; ++pass) {
    strongestFirst(forces);
    bool split = false;
    for (Force& f : forces) {
      Army* made = military.splitArmy(*sim_.index.armyById(f.id));
      if (!made) continue;
      made->stance = ArmyStance::defend;
      const Force added{made->id, strengthOf(*made)};
      // f must be updated before push_back, which may move the elements of forces and leave f
      // dangling.
      f.strength = strengthOf(*sim_.index.armyById(f.id));
      forces.push_back(added);
      split = true;
      break;
    }
    if (!split) break;
  }
  strongestFirst(forces);

  std::vector<std::int64_t> unassigned;
  // Strongest first, and the stable sort by distance below keeps that order between armies equally
  // far away.
  for (const Force& f : forces) unassigned.push_back(f.id);
  std::set<int> guarded;
  int moves = 0;
  // The army takes the post when it can get there; true when it did.
  const auto post = [&](Army& army, int province) {
    // Read before the order is given, since an army already in place is not counted as a move.
    const bool elsewhere = army.province != province;
    // sendTo returns a reason on refusal, so a value here means the army cannot go.
    if (sendTo(army, province)) return false;
    army.stance = ArmyStance::defend;
    guarded.insert(province);
    if (elsewhere) ++moves;
    return true;
  };

  for (std::size_t i = 0; i < forces.size(); ++i) {
    // The index wraps round: five armies on three provinces aim at 0, 1, 2, 0, 1, so the extra
    // ones double up where the threat is highest.
    const int target = border[i % border.size()].province;
    std::vector<std::pair<double, std::int64_t>> byDistance;
    for (std::int64_t id : unassigned)
      byDistance.emplace_back(atlas.distanceKm(sim_.index.armyById(id)->province, target), id);
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // If the nearest army cannot get there, the next nearest is tried; each turn posts at most
    // one.
    for (const auto& [km, id] : byDistance) {
      if (!post(*sim_.index.armyById(id), target)) continue;
      std::erase(unassigned, id);
      break;
    }
  }
  // Armies left over from failed turns try every border province in order of threat. One that
  // reaches none is halted where it stands.
  for (std::int64_t id : unassigned) {
    Army& army = *sim_.index.armyById(id);
    const bool posted = std::any_of(border.begin(), border.end(),
                                    [&](const BorderThreat& b) { return post(army, b.province); });
    if (!posted) army.path.clear();
  }
  return {moves, static_cast<int>(guarded.size()), static_cast<int>(border.size())};
}

}  // namespace dravik
