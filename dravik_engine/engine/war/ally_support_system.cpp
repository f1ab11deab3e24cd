/*
 * Sends the idle ally guards of away countries to the fronts of allies who are defending in a war.
 * daily pairs each free army with the calls for help, ranks the fronts by distance and tries them
 * until one send succeeds. A send may bring the country into the ally's war, then deploys the army
 * and tells both countries. It also clears the army's guard flag, so the same army is not chosen
 * again the next day.
 */
#include "engine/war/ally_support_system.h"

#include <algorithm>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/deploy_system.h"
#include "engine/war/war_system.h"
#include "model/game_state.h"

namespace dravik {

namespace {

template <class List, class T>
bool listed(const List& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::string modeWord(DeployMode mode) {
  switch (mode) {
    case DeployMode::land:
      return "برّاً";
    case DeployMode::sea:
      return "بحراً";
    case DeployMode::air:
      return "جوّاً";
  }
  return "";
}

}  // namespace

AllySupportSystem::AllySupportSystem(Sim& sim) : sim_(sim) {}

// The pointers lead into the state's own army list, so they hold only while that list keeps its
// armies in place.
std::vector<Army*> AllySupportSystem::standing(int country) {
  GameState& s = sim_.state;
  std::vector<Army*> out;
  for (Army& army : s.armies) {
    // An army that is marching, at sea or in an operation is left out, so no order under way is
    // overwritten.
    if (army.owner != country || !army.allyGuard || army.isEmpty() || !army.path.empty() ||
        army.seaTarget >= 0 || army.operation)
      continue;
    if (army.province < 0 || army.province >= static_cast<int>(s.provinces.size())) continue;
    if (s.provinces[static_cast<std::size_t>(army.province)].controller() != country) continue;
    out.push_back(&army);
  }
  return out;
}

std::vector<std::pair<int, War*>> AllySupportSystem::callsFor(int country) {
  GameState& s = sim_.state;
  std::vector<std::pair<int, War*>> out;
  for (War& war : s.wars) {
    // A country that attacks in this war cannot be called to the defenders' side of it.
    if (!war.active || listed(war.attackers, country)) continue;
    for (const std::int64_t d : war.defenders) {
      const int ally = static_cast<int>(d);
      if (ally == country || ally < 0 || ally >= s.n() || !s.countries[static_cast<std::size_t>(ally)].alive)
        continue;
      // Either tie is enough. An ally defending in two wars is listed twice, once with each war.
      if (s.hasTreaty(country, ally, TreatyType::defensePact) || s.sameMilitaryBloc(country, ally))
        out.emplace_back(ally, &war);
    }
  }
  return out;
}

std::optional<int> AllySupportSystem::front(int ally, const War& war, const Army& army) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const std::vector<std::int64_t>& enemies = war.enemiesOf(ally);
  const auto enemyHeld = [&](int p) {
    return listed(enemies, s.provinces[static_cast<std::size_t>(p)].controller());
  };
  std::optional<int> best;
  double bestKm = 0;
  for (const int p : sim_.index.controlled(ally)) {
    if (s.provinces[static_cast<std::size_t>(p)].nuclearScar) continue;
    const std::vector<int>& neighbors = atlas.provinces[static_cast<std::size_t>(p)].neighbors;
    bool facing = std::any_of(neighbors.begin(), neighbors.end(), enemyHeld);
    // No neighbour is enemy held, but an enemy army standing inside the province itself also makes
    // it a front.
    if (!facing) {
      for (const Army& other : sim_.index.armiesAt(p))
        if (listed(enemies, other.owner)) facing = true;
    }
    if (!facing) continue;
    const double km = atlas.distanceKm(army.province, p);
    // The strict comparison keeps the first province found when two are equally far.
    if (!best || km < bestKm) {
      best = p;
      bestKm = km;
    }
  }
  if (best) return best;
  const int capital = atlas.countries[static_cast<std::size_t>(ally)].capitalProvince;
  if (capital >= 0 && capital < static_cast<int>(s.provinces.size()) &&
      s.provinces[static_cast<std::size_t>(capital)].controller() == ally)
    return capital;
  return std::nullopt;
}

bool AllySupportSystem::_send(int country, Army& army, int ally, War& war, int province) {
  GameState& s = sim_.state;
  WarSystem& wars = sim_.war();
  const bool inWar = war.involves(country);
  // A result from canJoin is a reason against joining, so it ends the attempt before anything has
  // changed.
  if (!inWar && wars.canJoin(war, country, true)) return false;
  std::optional<DeployMode> mode;
  {
    // The planner must see the country as the ally's co-belligerent; it stands
    // among the defenders only while the plans are drawn, whatever happens in them.
    struct Stand {
      // The destructor takes the country out again on every way out of the block, an exception
      // included. added is false for a country already in the war, which must keep its place. The
      // block closes before joinWar, so the real joining starts from the true list of defenders.
      std::vector<std::int64_t>& side;
      int country;
      bool added;
      ~Stand() {
        if (added) std::erase(side, country);
      }
    };
    if (!inWar) war.defenders.push_back(country);
    const Stand stand{war.defenders, country, !inWar};
    // The first mode without a blocker wins, in the order land, sea, air; days and cost are not
    // compared.
    for (const DeployMode m : {DeployMode::land, DeployMode::sea, DeployMode::air}) {
      if (!sim_.deploy().plan(army, province, m).blocker) {
        mode = m;
        break;
      }
    }
  }
  if (!mode) return false;
  // Joining waits until a route is known, so a country is not drawn into a war by an army that has
  // no way to get there.
  if (!inWar && !wars.joinWar(war, country, true)) return false;
  if (sim_.deploy().deploy(army, province, *mode)) return false;
  army.allyGuard = false;
  const std::vector<std::int64_t>& enemies = war.enemiesOf(ally);
  // The list of enemies may be empty, and front() needs at least one entry, hence the general
  // wording.
  const std::string enemy = enemies.empty() ? "أعدائها" : s.nameOf(static_cast<int>(enemies.front()));
  const std::string place = sim_.atlas().provinces[static_cast<std::size_t>(province)].nameAr;
  sim_.notify(country, SimNotice(NoticeKind::war,
                                 "أثناء غيابك: أرسلنا " + army.name + " " + modeWord(*mode) + " لمساندة " +
                                     s.nameOf(ally) + " في حربها ضد " + enemy + "، إلى " + place,
                                 {.province = province, .alert = true}));
  sim_.notify(ally, SimNotice(NoticeKind::success,
                              s.nameOf(country) + " أرسلت " + army.name + " لمساندتنا، إلى " + place,
                              {.province = province}));
  return true;
}

void AllySupportSystem::daily() {
  GameState& s = sim_.state;
  if (!s.settings.online || s.awayCountries.empty()) return;
  // A copy, so the loop keeps its footing if the list changes while armies are being sent.
  const std::vector<int> away = s.awayCountries;
  for (const int c : away) {
    if (c < 0 || c >= s.n() || !s.countries[static_cast<std::size_t>(c)].alive) continue;
    const std::vector<Army*> armies = standing(c);
    if (armies.empty() || callsFor(c).empty()) continue;
    for (Army* army : armies) {
      struct Candidate {
        int ally;
        War* war;
        int province;
        double km;
      };
      std::vector<Candidate> candidates;
      // Calls are gathered afresh for each army, because sending the previous one may have changed
      // the wars.
      for (const auto& [ally, war] : callsFor(c)) {
        if (std::optional<int> p = front(ally, *war, *army))
          candidates.push_back({ally, war, *p, sim_.atlas().distanceKm(army->province, *p)});
      }
      // Nearest front first; equal distances keep the order of the wars.
      std::stable_sort(candidates.begin(), candidates.end(),
                       [](const Candidate& a, const Candidate& b) { return a.km < b.km; });
      for (const Candidate& k : candidates)
        if (_send(c, *army, k.ally, *k.war, k.province)) break;
    }
  }
}

}  // namespace dravik
