/*
 * Turns the state's provinces, foreign bases and armies into lists that answer by country,
 * province or army id. A rebuild first reads the atlas if the province count changed, then
 * compares each province with what was last seen to decide whether the province lists can stay,
 * appends the foreign bases that are ready, and indexes the armies last. Lookups into these lists
 * answer empty for an index outside them. Border sets live apart from this cycle: the first
 * request computes them and they stay until invalidateBorders.
 */
#include "engine/core/world_index.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "data/world_atlas.h"
#include "engine/core/sim.h"

namespace dravik {

namespace {

constexpr double kWorkingCondition = 0.2;  // a building at or below it does not work

// Shared empties with static lifetime, so a lookup that misses can still return a reference.
const std::vector<int> kNoProvinces;
const std::set<int> kNoCountries;

// Returns a reference either into `lists` or to `none`, so `none` must outlive the caller's use of
// the result; a temporary would dangle.
template <class List>
const List& entryOr(const std::vector<List>& lists, int i, const List& none) {
  return i >= 0 && static_cast<std::size_t>(i) < lists.size() ? lists[static_cast<std::size_t>(i)] : none;
}

// Keeps each inner list's memory: the index is rebuilt every tick and after every command.
template <class T>
void resetLists(std::vector<std::vector<T>>& lists, std::size_t n) {
  lists.resize(n);
  for (auto& list : lists) list.clear();
}

}  // namespace

WorldIndex::WorldIndex(Sim& sim) : sim_(sim) {}

void WorldIndex::rebuild() {
  GameState& state = sim_.state;
  const std::size_t n = state.countries.size();
  const auto inWorld = [n](int country) { return country >= 0 && static_cast<std::size_t>(country) < n; };

  // The first rebuild of a world with provinces gets here with coastal_ empty and so reads the
  // atlas. It must come before the province lists are made, as they index coastal_ by province.
  if (coastal_.size() != state.provinces.size()) _readAtlas();

  if (_provinceListsStand()) {
    // Only the foreign bases can have changed: they follow each list's own provinces.
    for (std::size_t c = 0; c < n; ++c) {
      // Cuts off the foreign bases appended last time. A country with 2 own air bases and 1
      // foreign one has 3 entries; the cut leaves 2, and the loop below appends the foreign one
      // again if it still counts. Without the cut they would pile up with each rebuild.
      airBases_[c].resize(provinceBases_[c].first);
      navalBases_[c].resize(provinceBases_[c].second);
    }
  } else {
    _rebuildProvinceLists();
  }

  for (const ForeignBase& base : state.bases) {
    // Readiness depends on the day, so this is checked afresh on each rebuild: a base with
    // readyDay 10 is listed from day 10 on. A province is listed once per foreign base, so it can
    // appear more than once.
    if (state.day < base.readyDay || !inWorld(base.owner)) continue;
    if (base.kind == BaseKind::air) airBases_[base.owner].push_back(base.province);
    if (base.kind == BaseKind::naval || base.kind == BaseKind::shipyard)
      navalBases_[base.owner].push_back(base.province);
  }

  rebuildArmies();
}

// Compares each province with its record in seen_ and answers false at the first change that could
// move a list. Records already updated by then do no harm, since the full rebuild that follows a
// false answer rewrites all of them.
bool WorldIndex::_provinceListsStand() {
  const GameState& state = sim_.state;
  if (seen_.size() != state.provinces.size() || provinceBases_.size() != state.countries.size()) return false;
  const std::size_t n = state.countries.size();
  // Most rebuilds find nothing changed: the walk over what was seen stays a tight one.
  const auto firstUnlike = [&](std::size_t from) {
    for (std::size_t i = from; i < state.provinces.size(); ++i) {
      const ProvinceState& p = state.provinces[i];
      const SeenProvince& seen = seen_[i];
      if (seen.owner != p.owner || seen.occupier != p.occupier || seen.buildings != p.buildings.stamp())
        return i;
    }
    return state.provinces.size();
  };
  // The scan stops at each province that differs, judges it, and resumes at the next one if the
  // change left the lists alone.
  for (std::size_t i = firstUnlike(0); i < state.provinces.size(); i = firstUnlike(i + 1)) {
    const ProvinceState& p = state.provinces[i];
    SeenProvince& seen = seen_[i];
    if (seen.owner != p.owner || seen.occupier != p.occupier) return false;
    // New buildings stand the lists as they are unless they hold other working bases
    // than those counted: a farm or a school finished on the first of the month
    // otherwise made every list of the world again.
    const int controller = p.occupier >= 0 ? p.occupier : p.owner;
    if (controller >= 0 && static_cast<std::size_t>(controller) < n) {
      // A copy, not a reference: _workingBases overwrites this same entry, and the comparison
      // below would otherwise compare the new count with itself.
      const WorkingBases counted = workingBases_[i];
      // The old count is evidence only if it was taken from the building list the province lists
      // were made from.
      if (counted.stamp != seen.buildings) return false;
      const WorkingBases& now = _workingBases(i, p.buildings);
      if (now.air != counted.air || now.naval != counted.naval) return false;
    }
    // Taken as seen, so the next rebuild does not stop here again. This also covers a province
    // without a listed controller, whose bases are in nobody's list.
    seen.buildings = p.buildings.stamp();
  }
  return true;
}

// Walks the provinces in index order, which is what gives the lists their province order.
void WorldIndex::_rebuildProvinceLists() {
  GameState& state = sim_.state;
  const std::size_t n = state.countries.size();
  const auto inWorld = [n](int country) { return country >= 0 && static_cast<std::size_t>(country) < n; };

  resetLists(owned_, n);
  resetLists(controlled_, n);
  resetLists(airBases_, n);
  resetLists(navalBases_, n);
  resetLists(coasts_, n);
  workingBases_.resize(state.provinces.size());
  seen_.resize(state.provinces.size());

  for (std::size_t i = 0; i < state.provinces.size(); ++i) {
    const ProvinceState& p = state.provinces[i];
    // Recorded before the skip below, so provinces nobody in the list controls are compared next
    // time too.
    seen_[i] = {p.owner, p.occupier, p.buildings.stamp()};
    const int province = static_cast<int>(i);
    if (inWorld(p.owner)) owned_[p.owner].push_back(province);
    // With owner 3 and occupier 5 the province goes into owned_[3], but into controlled_[5], and
    // its coast and bases count for 5 as well.
    const int controller = p.occupier >= 0 ? p.occupier : p.owner;
    if (!inWorld(controller)) continue;
    controlled_[controller].push_back(province);
    if (coastal_[i]) coasts_[controller].push_back(province);
    // Listed once for each working base it holds.
    const WorkingBases& bases = _workingBases(i, p.buildings);
    if (bases.air > 0) airBases_[controller].insert(airBases_[controller].end(), bases.air, province);
    if (bases.naval > 0) navalBases_[controller].insert(navalBases_[controller].end(), bases.naval, province);
  }
  // Must be taken before rebuild appends foreign bases: these lengths mark where each country's
  // own bases end.
  provinceBases_.resize(n);
  for (std::size_t c = 0; c < n; ++c) provinceBases_[c] = {airBases_[c].size(), navalBases_[c].size()};
}

// Counts a province's working bases, or returns the kept count while the stamp matches. The
// reference points at the kept entry, which the next count for the same province overwrites.
// workingBases_ must already be sized to the provinces.
const WorldIndex::WorkingBases& WorldIndex::_workingBases(std::size_t province,
                                                          const BuildingList& buildings) {
  WorkingBases& seen = workingBases_[province];
  // A list's stamp names its buildings: a province whose list kept its stamp
  // since the last look has the same working bases.
  if (seen.stamp == buildings.stamp()) return seen;
  seen = {buildings.stamp(), 0, 0};
  for (const BuildingInstance& b : buildings) {
    if (b.condition <= kWorkingCondition) continue;
    if (b.type == BuildingType::airBase) ++seen.air;
    if (b.type == BuildingType::navalBase) ++seen.naval;
  }
  return seen;
}

// Flattens the atlas into plain arrays. The neighbours of all provinces lie end to end in
// neighbors_: if province 0 borders 1 and 2, and province 1 borders 0, the starts are 0, 2, 3 and
// the list is 1, 2, 0.
void WorldIndex::_readAtlas() {
  const std::size_t provinces = sim_.state.provinces.size();
  const WorldAtlas& atlas = sim_.state.atlasRef();
  coastal_.assign(provinces, 0);
  neighborStart_.assign(provinces + 1, 0);
  neighbors_.clear();
  homeOf_.assign(provinces, kNoHome);
  std::unordered_map<std::string_view, int> firstWithId;
  // try_emplace keeps the first index for an id, so ids a, b, a give 0, 1, 0. Countries sharing an
  // id thus get the same number, and home checks compare integers instead of text.
  idOf_.assign(atlas.countries.size(), 0);
  for (std::size_t c = 0; c < atlas.countries.size(); ++c)
    idOf_[c] = firstWithId.try_emplace(atlas.countries[c].id, static_cast<int>(c)).first->second;
  for (std::size_t i = 0; i < provinces; ++i) {
    // Written before the skip below, so a province past the end of the atlas gets an empty range
    // rather than a wrong one.
    neighborStart_[i] = static_cast<std::uint32_t>(neighbors_.size());
    if (i >= atlas.provinces.size()) continue;
    const ProvinceDef& def = atlas.provinces[i];
    coastal_[i] = def.coastal;
    neighbors_.insert(neighbors_.end(), def.neighbors.begin(), def.neighbors.end());
    if (def.country) {
      const auto it = firstWithId.find(*def.country);
      // The two negative marks differ on purpose: kNoSuchId still counts as having a home in
      // hasHome, though no country matches it in isHomeOf.
      homeOf_[i] = it == firstWithId.end() ? kNoSuchId : it->second;
    }
  }
  // The closing entry lets the last province find its end the same way as the others.
  neighborStart_[provinces] = static_cast<std::uint32_t>(neighbors_.size());
}

std::span<const int> WorldIndex::provinceNeighbors(int province) const {
  // There is one more start than provinces: with 3 provinces the size is 4, so 2 passes and 3 is
  // refused. Before the atlas is read the size is 0 and everything is refused.
  if (province < 0 || static_cast<std::size_t>(province) + 1 >= neighborStart_.size()) return {};
  const auto p = static_cast<std::size_t>(province);
  return {neighbors_.data() + neighborStart_[p], neighbors_.data() + neighborStart_[p + 1]};
}

bool WorldIndex::hasHome(int province) const {
  return province >= 0 && static_cast<std::size_t>(province) < homeOf_.size() &&
         homeOf_[static_cast<std::size_t>(province)] != kNoHome;
}

bool WorldIndex::isHomeOf(int province, int country) const {
  if (province < 0 || static_cast<std::size_t>(province) >= homeOf_.size()) return false;
  if (country < 0 || static_cast<std::size_t>(country) >= idOf_.size()) return false;
  const int home = homeOf_[static_cast<std::size_t>(province)];
  // Testing home >= 0 rules out both negative marks before the ids are compared.
  return home >= 0 && home == idOf_[static_cast<std::size_t>(country)];
}

// A counting sort by province. With 3 provinces and armies standing in 2, 0, 2, the counts 0, 1,
// 0, 2 sum up to the starts 0, 1, 1, 3, and the positions come out as 1, 0, 2.
void WorldIndex::rebuildArmies() {
  const std::vector<Army>& armies = sim_.state.armies;
  const std::size_t provinces = sim_.state.provinces.size();
  // Both passes must use this same test; an army counted but not filled, or the reverse, would
  // shift the ranges.
  const auto standing = [provinces](const Army& a) {
    return a.seaTarget < 0 && a.province >= 0 && static_cast<std::size_t>(a.province) < provinces;
  };
  // Counted, then filled in army order: each province's armies keep the list's order.
  armiesAtStart_.assign(provinces + 1, 0);
  for (const Army& a : armies)
    if (standing(a)) ++armiesAtStart_[static_cast<std::size_t>(a.province) + 1];
  for (std::size_t p = 1; p <= provinces; ++p) armiesAtStart_[p] += armiesAtStart_[p - 1];
  armyPositions_.resize(armiesAtStart_[provinces]);
  std::vector<std::uint32_t>& next = armyNext_;
  next.assign(armiesAtStart_.begin(), armiesAtStart_.end() - 1);
  armyById_.clear();
  armyById_.reserve(armies.size());
  bool sorted = true;
  for (std::uint32_t i = 0; i < armies.size(); ++i) {
    const Army& a = armies[i];
    // Equal ids leave the flag alone: positions rise through the loop, so such pairs are already
    // in order.
    if (!armyById_.empty() && armyById_.back().first > a.id) sorted = false;
    armyById_.emplace_back(a.id, i);
    if (standing(a)) armyPositions_[next[static_cast<std::size_t>(a.province)]++] = i;
  }
  // Armies are made with rising ids, so the list is almost always in id order already.
  if (!sorted) std::sort(armyById_.begin(), armyById_.end());
}

const std::vector<int>& WorldIndex::owned(int country) const {
  return entryOr(owned_, country, kNoProvinces);
}

const std::vector<int>& WorldIndex::controlled(int country) const {
  return entryOr(controlled_, country, kNoProvinces);
}

const std::vector<int>& WorldIndex::coasts(int country) const {
  return entryOr(coasts_, country, kNoProvinces);
}

const std::vector<int>& WorldIndex::airBases(int country) const {
  return entryOr(airBases_, country, kNoProvinces);
}

const std::vector<int>& WorldIndex::navalBases(int country) const {
  return entryOr(navalBases_, country, kNoProvinces);
}

ArmyList WorldIndex::armiesAt(int province) const {
  if (province < 0 || static_cast<std::size_t>(province) + 1 >= armiesAtStart_.size())
    return ArmyList(sim_.state.armies, {});
  const auto p = static_cast<std::size_t>(province);
  return ArmyList(sim_.state.armies,
                  std::span<const std::uint32_t>(armyPositions_)
                      .subspan(armiesAtStart_[p], armiesAtStart_[p + 1] - armiesAtStart_[p]));
}

Army* WorldIndex::armyById(std::int64_t id) const {
  std::vector<Army>& armies = sim_.state.armies;
  // Of armies sharing an id, the last in the list answers.
  const auto it = std::upper_bound(armyById_.begin(), armyById_.end(), id,
                                   [](std::int64_t key, const auto& entry) { return key < entry.first; });
  // The entry before the upper bound is the last with this id: among 3, 5, 5, 8 a search for 5
  // stops at 8 and steps back to the second 5. The position and the id are then checked against
  // the live list, in that order, as the list may have shrunk or shifted since.
  if (it != armyById_.begin() && std::prev(it)->first == id && std::prev(it)->second < armies.size() &&
      armies[std::prev(it)->second].id == id)
    return &armies[std::prev(it)->second];
  // The list changed since the last rebuild: find the army the slow way rather than hand out another one.
  for (Army& army : armies)
    if (army.id == id) return &army;
  // An unknown id gets here after a walk over the whole list, so a miss costs far more than a hit.
  return nullptr;
}

// The pointers lead into the state's army vector; adding or removing armies can invalidate them,
// so don't keep them across such a change.
std::vector<Army*> WorldIndex::hostileArmiesAt(int province, int country) const {
  std::vector<Army*> hostile;
  for (Army& army : armiesAt(province))
    if (sim_.state.atWar(army.owner, country)) hostile.push_back(&army);
  return hostile;
}

std::vector<Army*> WorldIndex::armiesOf(int country) const {
  std::vector<Army*> mine;
  for (Army& army : sim_.state.armies)
    if (army.owner == country) mine.push_back(&army);
  return mine;
}

// A const call may fill the cache. The returned reference into it lasts until invalidateBorders,
// which whoever changes an owner must call, since a rebuild does not refresh these sets.
const std::set<int>& WorldIndex::landNeighbors(int country) const {
  if (!neighborCache_) neighborCache_ = _computeNeighbors();
  return entryOr(*neighborCache_, country, kNoCountries);
}

// Goes by owner and not occupier, so an occupation alone moves no border.
std::vector<std::set<int>> WorldIndex::_computeNeighbors() const {
  const GameState& state = sim_.state;
  const WorldAtlas& atlas = state.atlasRef();
  const std::size_t n = state.countries.size();
  const auto inWorld = [n](int country) { return country >= 0 && static_cast<std::size_t>(country) < n; };
  const std::size_t provinces = std::min(state.provinces.size(), atlas.provinces.size());

  std::vector<std::set<int>> neighbors(n);
  for (std::size_t p = 0; p < provinces; ++p) {
    const int owner = state.provinces[p].owner;
    if (!inWorld(owner)) continue;
    for (int q : atlas.provinces[p].neighbors) {
      if (q < 0 || static_cast<std::size_t>(q) >= state.provinces.size()) continue;
      const int other = state.provinces[q].owner;
      if (!inWorld(other) || other == owner) continue;
      // Entered on both sides, so a border the atlas lists from one province only still makes the
      // two countries neighbours of each other.
      neighbors[owner].insert(other);
      neighbors[other].insert(owner);
    }
  }
  return neighbors;
}

}  // namespace dravik
