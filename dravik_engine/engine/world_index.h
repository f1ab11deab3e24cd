#pragma once
// Derived lookups of the world that nearly every system asks many times a day:
// the provinces each country owns and controls, its coasts and working bases,
// the armies standing in each province and every army by id. Rebuilt from the
// state at the start of every tick and after every command; never saved.
//
// Armies are held as positions in the state's army list, so an army appended or
// removed since the last rebuild never leaves a dangling reference: a position
// past the end of the list is skipped, and a lookup by id checks the id.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "model/position_view.h"

namespace dravik {

class Sim;
struct Army;

/// The armies at some positions of the live army list, in list order.
using ArmyList = PositionView<Army>;

class WorldIndex {
 public:
  /// Empty until the first rebuild; reads nothing of the state here.
  explicit WorldIndex(Sim& sim);

  void rebuild();
  /// Only the army lists, after armies were made, split, merged or removed and nothing else moved.
  void rebuildArmies();

  // Per country, in province order; empty for a country outside the list
  // (for example the owner -1 of neutral land).
  const std::vector<int>& owned(int country) const;
  /// The provinces the country controls: occupied ones by their occupier, else by their owner.
  const std::vector<int>& controlled(int country) const;
  const std::vector<int>& coasts(int country) const;
  /// Provinces with a working air base (condition above 0.2) the country controls,
  /// then its foreign air bases that are ready.
  const std::vector<int>& airBases(int country) const;
  const std::vector<int>& navalBases(int country) const;

  /// The armies standing in the province (armies at sea are not there), in army order.
  ArmyList armiesAt(int province) const;
  /// Any army of the state, at sea or not; nullptr for an unknown id.
  Army* armyById(std::int64_t id) const;
  /// The armies standing in the province whose owner is at war with the country.
  std::vector<Army*> hostileArmiesAt(int province, int country) const;
  /// Every army of the country, at sea or not, read from the state itself.
  std::vector<Army*> armiesOf(int country) const;

  /// The countries owning a province that borders one of the country's own by
  /// land. Cached across rebuilds until invalidateBorders.
  const std::set<int>& landNeighbors(int country);
  /// Called whenever a province changes its owner.
  void invalidateBorders() { neighborCache_.reset(); }
  /// The land-neighbour sets of every country, fresh and not cached.
  std::vector<std::set<int>> _computeNeighbors() const;

 private:
  Sim& sim_;
  std::vector<std::vector<int>> owned_;
  std::vector<std::vector<int>> controlled_;
  // Armies standing in province p: armyPositions_[armiesAtStart_[p], armiesAtStart_[p + 1]).
  std::vector<std::uint32_t> armiesAtStart_;
  std::vector<std::uint32_t> armyPositions_;
  std::vector<std::pair<std::int64_t, std::uint32_t>> armyById_;  // sorted by id, then position
  std::vector<std::vector<int>> airBases_;
  std::vector<std::vector<int>> navalBases_;
  std::vector<std::vector<int>> coasts_;
  std::optional<std::vector<std::set<int>>> neighborCache_;
  std::vector<char> coastal_;  // by province, from the atlas
};

}  // namespace dravik
