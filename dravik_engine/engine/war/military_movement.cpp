// Marching over land: leg days, the path search, the march order, and the
// daily step that moves, lands and rests every army.

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/combat_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/land_search.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"

namespace dravik {

namespace {

// By Terrain, in its order.
constexpr double kTerrainFactor[] = {1, 1.25, 2, 1.4, 1.4, 2, 2, 1.6, 1.2};
// A terrain added to the enum without a factor here stops the build, instead of letting
// _legDaysWith read past the end of the table.
static_assert(std::size(kTerrainFactor) == enumCount<Terrain>);

constexpr std::int64_t kHeavyVehicles = 300;  // more than this slows an army
constexpr int kMostTaken = 2500;

/// The owner's right of entry and war with each controller, asked once per search.
class EntryCache {
 public:
  // Both memos start at -1, meaning not asked yet; 0 and 1 are kept answers.
  EntryCache(const GameState& state, int owner)
      : state_(state), owner_(owner), enter_(state.countries.size(), -1), war_(state.countries.size(), -1) {}
  bool canEnter(int c) {
    return known(enter_, c, [&] { return state_.canEnter(owner_, c); });
  }
  bool atWar(int c) {
    return known(war_, c, [&] { return state_.atWar(owner_, c); });
  }

 private:
  template <class F>
  bool known(std::vector<signed char>& memo, int c, F ask) {
    // A controller outside the country table has no slot, so the state is asked directly each
    // time.
    if (c < 0 || static_cast<std::size_t>(c) >= memo.size()) return ask();
    signed char& m = memo[static_cast<std::size_t>(c)];
    if (m < 0) m = ask() ? 1 : 0;
    return m == 1;
  }
  const GameState& state_;
  int owner_;
  std::vector<signed char> enter_;
  std::vector<signed char> war_;
};

bool validProvince(const GameState& state, int p) {
  return p >= 0 && static_cast<std::size_t>(p) < state.provinces.size();
}

}  // namespace

// The part of a leg's length that depends on the army alone, so findPath works it out once per
// search. From a base of 3, a movementSpeed of 0.2 gives 3 / 1.2 = 2.5, and more than 300 heavy
// vehicles raise that to 2.75.
double MilitarySystem::_legFactor(const Army& army) const {
  const GameState& s = sim_.state;
  double factor = 3;
  if (army.owner >= 0 && army.owner < s.n())
    factor /= 1 + s.countries[static_cast<std::size_t>(army.owner)].mod("movementSpeed");
  const std::int64_t heavy = army.count(UnitType::tankGen3) + army.count(UnitType::tankGen4) +
                             army.count(UnitType::selfPropelledGun);
  if (heavy > kHeavyVehicles) factor *= 1.1;
  return factor;
}

// Only the province being entered counts, not the one being left. Terrain 2, factor 3 and
// infrastructure 5 give 6 / 1.6 = 3.75 days; the clamp keeps a leg between 1 and 12 days.
double MilitarySystem::_legDaysWith(double factor, int province) const {
  const auto p = static_cast<std::size_t>(province);
  const double terrain = kTerrainFactor[enumIndex(sim_.atlas().provinces[p].terrain)];
  const auto infrastructure = static_cast<double>(sim_.state.provinces[p].infrastructure);
  return std::clamp(terrain * factor / (1 + 0.12 * infrastructure), 1.0, 12.0);
}

double MilitarySystem::legDays(const Army& army, int province) const {
  return _legDaysWith(_legFactor(army), province);
}

// An empty path means the army already stands on the target, while nullopt means no way was found.
// marchCheck refuses only the second.
std::optional<std::vector<int>> MilitarySystem::findPath(const Army& army, int target) const {
  const GameState& s = sim_.state;
  const int start = army.province;
  if (target == start) return std::vector<int>{};
  if (!validProvince(s, start) || !validProvince(s, target)) return std::nullopt;

  const double factor = _legFactor(army);
  EntryCache entry(s, army.owner);
  // Tells whether an army may go from d into e. Land without a controller, scarred land and closed
  // land are refused even as the target.
  const auto step = [&](int d, int e) {
    const ProvinceState& pe = s.provinces[static_cast<std::size_t>(e)];
    const int c = pe.controller();
    if (c < 0 || pe.nuclearScar || !entry.canEnter(c)) return false;
    // Never from one enemy-held province straight into another, except out of the start or into the target.
    if (d == start || e == target || !entry.atWar(c)) return true;
    // Both ends hold an enemy only when this second test fails. Going from home through enemy A
    // and enemy B to a target further on is refused at A to B, but passes if B is itself the
    // target.
    const int dc = s.provinces[static_cast<std::size_t>(d)].controller();
    return dc < 0 || !entry.atWar(dc);
  };
  return landSearch(sim_.atlas(), start, target, kMostTaken, step,
                    [&](int e) { return _legDaysWith(factor, e); });
}

// Returns the refusal text, or nullopt with path filled in; on refusal path is left untouched.
// Scarred land is tested before the search so that it gets its own text rather than the one for a
// missing road.
std::optional<std::string> MilitarySystem::marchCheck(const Army& army, int province,
                                                      std::vector<int>& path) const {
  const GameState& s = sim_.state;
  if (army.seaTarget >= 0) return "الجيش في البحر";
  if (validProvince(s, province) && s.provinces[static_cast<std::size_t>(province)].nuclearScar)
    return std::string(kGreyLandText);
  std::optional<std::vector<int>> found = findPath(army, province);
  if (!found) {
    const std::string name =
        validProvince(s, province) ? sim_.atlas().provinces[static_cast<std::size_t>(province)].nameAr : "";
    return "لا يوجد طريق بري متاح إلى " + name;
  }
  path = std::move(*found);
  return std::nullopt;
}

// Replaces a march already under way and drops its progress, and it also ends a retreat. The path
// is taken as given; moveArmy gets it from marchCheck first.
void MilitarySystem::startMarch(Army& army, std::vector<int> path) {
  army.path = std::move(path);
  army.moveProgress = 0;
  army.legDays = army.path.empty() ? 0 : legDays(army, army.path.front());
  army.retreating = false;
  sim_.state.tally(army.owner, "moves");
}

std::optional<std::string> MilitarySystem::moveArmy(Army& army, int province) {
  std::vector<int> path;
  if (std::optional<std::string> refusal = marchCheck(army, province, path)) return refusal;
  startMarch(army, std::move(path));
  return std::nullopt;
}

// Organization gains 0.07 a day at full supply and 0.02 with none. Morale is lifted no higher than
// 0.8 here, and morale already above that is left alone.
void MilitarySystem::_recover(Army& army) {
  if (army.seaTarget >= 0 || army.retreating || sim_.combat().inBattle(army)) return;
  army.organization = std::min(1.0, army.organization + 0.02 + 0.05 * army.supply);
  if (army.morale < 0.8) army.morale = std::min(0.8, army.morale + 0.02 * army.supply);
}

void MilitarySystem::dailyMovement() {
  GameState& s = sim_.state;
  for (Army& army : s.armies) {
    // A retreat with no path left is over. Clearing the flag before _recover lets the army rest on
    // the same day.
    if (army.retreating && army.path.empty() && army.seaTarget < 0) army.retreating = false;
    _recover(army);
  }

  // Arrivals start the next legs of deployments but never add or remove armies.
  // A march from one province to the next moves only the army lists; landings
  // and arrivals may do more, and refresh the whole index.
  bool entered = false;
  bool arrived = false;
  for (std::size_t i = 0; i < s.armies.size(); ++i) {
    Army& army = s.armies[i];
    if (army.seaTarget >= 0) {
      army.seaDaysLeft -= 1;
      // A crossing with one day left lands today. The continue at the end of this branch keeps a
      // landed army from also marching today.
      if (army.seaDaysLeft > 0) continue;
      entered = true;
      arrived = true;
      army.province = army.seaTarget;
      army.seaTarget = -1;
      if (army.amphibious) _landUnderFire(army);
      army.amphibious = false;
      const std::string& place = sim_.atlas().provinces[static_cast<std::size_t>(army.province)].nameAr;
      const std::string text = army.name + (army.airlift ? " وصلت جواً إلى " : " نزلت في ") + place;
      sim_.notify(army.owner, SimNotice(NoticeKind::war, text, {.province = army.province}));
      // Cleared only now, because the notice above chooses its wording by this flag.
      army.airlift = false;
      sim_.deploy().afterArrival(army);
      continue;
    }
    // Battle pins a marching army but not a retreating one.
    if (army.path.empty() || (!army.retreating && sim_.combat().inBattle(army))) continue;
    // A retreat gains a full day whatever the supply. Otherwise a supply of 0.6 gives 0.8 a day,
    // so a leg of 3.75 days takes five daily steps.
    army.moveProgress += army.retreating ? 1 : 0.5 + 0.5 * army.supply;
    if (army.moveProgress < army.legDays) continue;
    const int next = army.path.front();
    const ProvinceState& d = s.provinces[static_cast<std::size_t>(next)];
    // Neutral land does not stop a march already under way; closed or grey land does.
    if ((d.controller() >= 0 && !s.canEnter(army.owner, d.controller())) || d.nuclearScar) {
      // The army stays in the province it was leaving and the rest of its route is dropped.
      army.path.clear();
      army.moveProgress = 0;
      army.legDays = 0;
      continue;
    }
    entered = true;
    army.path.erase(army.path.begin());
    army.province = next;
    // Progress beyond the leg's length is not carried over. The next leg's length is fixed here,
    // so later changes to its infrastructure do not alter it.
    army.moveProgress = 0;
    army.legDays = army.path.empty() ? 0 : legDays(army, army.path.front());
    if (army.path.empty()) {
      army.retreating = false;
      arrived = true;
      sim_.deploy().afterArrival(army);
    }
  }
  // Rebuilding waits until the loop is over, so one rebuild serves every army that moved today.
  if (arrived) {
    sim_.index.rebuild();
  } else if (entered) {
    sim_.index.rebuildArmies();
  }
}

}  // namespace dravik
