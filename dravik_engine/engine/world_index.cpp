#include "engine/world_index.h"

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/sim.h"

namespace dravik {

namespace {

constexpr double kWorkingCondition = 0.2;  // a building at or below it does not work

const std::vector<int> kNoProvinces;
const std::set<int> kNoCountries;
const std::vector<std::uint32_t> kNoArmies;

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
  const WorldAtlas& atlas = state.atlasRef();
  const std::size_t n = state.countries.size();
  const auto inWorld = [n](int country) { return country >= 0 && static_cast<std::size_t>(country) < n; };

  // The atlas never changes under a Sim; its province records are large, so
  // the coastal flags are read from them once.
  if (coastal_.size() != state.provinces.size()) {
    coastal_.assign(state.provinces.size(), 0);
    for (std::size_t i = 0; i < coastal_.size() && i < atlas.provinces.size(); ++i)
      coastal_[i] = atlas.provinces[i].coastal;
  }

  resetLists(owned_, n);
  resetLists(controlled_, n);
  resetLists(airBases_, n);
  resetLists(navalBases_, n);
  resetLists(coasts_, n);

  for (std::size_t i = 0; i < state.provinces.size(); ++i) {
    const ProvinceState& p = state.provinces[i];
    const int province = static_cast<int>(i);
    if (inWorld(p.owner)) owned_[p.owner].push_back(province);
    const int controller = p.occupier >= 0 ? p.occupier : p.owner;
    if (!inWorld(controller)) continue;
    controlled_[controller].push_back(province);
    if (coastal_[i]) coasts_[controller].push_back(province);
    for (const BuildingInstance& b : p.buildings) {
      if (b.condition <= kWorkingCondition) continue;
      if (b.type == BuildingType::airBase) airBases_[controller].push_back(province);
      if (b.type == BuildingType::navalBase) navalBases_[controller].push_back(province);
    }
  }

  for (const ForeignBase& base : state.bases) {
    if (state.day < base.readyDay || !inWorld(base.owner)) continue;
    if (base.kind == BaseKind::air) airBases_[base.owner].push_back(base.province);
    if (base.kind == BaseKind::naval || base.kind == BaseKind::shipyard)
      navalBases_[base.owner].push_back(base.province);
  }

  rebuildArmies();
}

void WorldIndex::rebuildArmies() {
  GameState& state = sim_.state;
  resetLists(armiesAt_, state.provinces.size());
  armyById_.clear();
  armyById_.reserve(state.armies.size());
  for (std::uint32_t i = 0; i < state.armies.size(); ++i) {
    const Army& army = state.armies[i];
    armyById_[army.id] = i;
    if (army.seaTarget >= 0) continue;
    if (army.province >= 0 && static_cast<std::size_t>(army.province) < armiesAt_.size())
      armiesAt_[army.province].push_back(i);
  }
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
  return ArmyList(sim_.state.armies, entryOr(armiesAt_, province, kNoArmies));
}

Army* WorldIndex::armyById(std::int64_t id) const {
  std::vector<Army>& armies = sim_.state.armies;
  auto it = armyById_.find(id);
  if (it != armyById_.end() && it->second < armies.size() && armies[it->second].id == id)
    return &armies[it->second];
  // The list changed since the last rebuild: find the army the slow way rather than hand out another one.
  for (Army& army : armies)
    if (army.id == id) return &army;
  return nullptr;
}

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

const std::set<int>& WorldIndex::landNeighbors(int country) {
  if (!neighborCache_) neighborCache_ = _computeNeighbors();
  return entryOr(*neighborCache_, country, kNoCountries);
}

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
      neighbors[owner].insert(other);
      neighbors[other].insert(owner);
    }
  }
  return neighbors;
}

}  // namespace dravik
