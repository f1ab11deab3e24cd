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
#include <span>
#include <utility>
#include <vector>

#include "model/position_view.h"
#include "model/stamped_list.h"

namespace dravik {

class Sim;
struct Army;
struct BuildingInstance;
using BuildingList = StampedList<BuildingInstance>;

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
  const std::set<int>& landNeighbors(int country) const;
  /// Called whenever a province changes its owner.
  void invalidateBorders() { neighborCache_.reset(); }
  /// The province's land neighbours as the atlas gives them; empty past the atlas.
  std::span<const int> provinceNeighbors(int province) const;
  /// Whether the atlas makes the province a home province of some country: one it
  /// names, whether or not that country is in the atlas.
  bool hasHome(int province) const;
  /// Whether the province is one of the country's home provinces by the atlas
  /// (its id is the one the province names).
  bool isHomeOf(int province, int country) const;
  /// Whether the province is some country's home province but not the owner's:
  /// hasHome(province) && !isHomeOf(province, owner), read inline, as the daily
  /// capacity pass asks it of every province.
  bool heldAwayFromHome(int province, int owner) const {
    if (province < 0 || static_cast<std::size_t>(province) >= homeOf_.size()) return false;
    const int home = homeOf_[static_cast<std::size_t>(province)];
    if (home == kNoHome) return false;
    if (owner < 0 || static_cast<std::size_t>(owner) >= idOf_.size()) return true;
    return home < 0 || home != idOf_[static_cast<std::size_t>(owner)];
  }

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
  std::vector<std::uint32_t> armyNext_;  // rebuildArmies' fill positions, kept for their memory
  std::vector<std::vector<int>> airBases_;
  std::vector<std::vector<int>> navalBases_;
  std::vector<std::vector<int>> coasts_;
  // Filled by whoever asks first: the same answer at any time until invalidateBorders.
  mutable std::optional<std::vector<std::set<int>>> neighborCache_;
  // Read from the atlas once: it never changes under a Sim, and its province records are large.
  void _readAtlas();
  std::vector<char> coastal_;                 // by province
  std::vector<std::uint32_t> neighborStart_;  // province p's neighbours: neighbors_[start[p], start[p + 1])
  std::vector<int> neighbors_;
  // The home country of each province and the id of each country, as the first
  // country index bearing that id; kNoHome where a province names none, kNoSuchId
  // where it names an id no country bears.
  static constexpr int kNoHome = -1;
  static constexpr int kNoSuchId = -2;
  std::vector<int> homeOf_;
  std::vector<int> idOf_;

  // The working bases in each province's buildings, with the stamp of the list
  // they were counted from: most provinces' buildings stand still from one
  // rebuild to the next.
  struct WorkingBases {
    std::uint64_t stamp = ~std::uint64_t{0};  // a stamp no list takes
    std::uint32_t air = 0;
    std::uint32_t naval = 0;
  };
  const WorkingBases& _workingBases(std::size_t province, const BuildingList& buildings);
  std::vector<WorkingBases> workingBases_;  // by province

  // What the province lists were last made from: while no province changed its
  // owner, occupier or working bases they stand, and a rebuild redoes only the
  // foreign bases, which follow each country's own in its base lists.
  struct SeenProvince {
    int owner = -1;
    int occupier = -1;
    std::uint64_t buildings = 0;
  };
  /// Whether the lists stand; the buildings that changed without moving them are taken as seen.
  bool _provinceListsStand();
  void _rebuildProvinceLists();
  std::vector<SeenProvince> seen_;  // by province
  std::vector<std::pair<std::size_t, std::size_t>>
      provinceBases_;  // by country: own air and naval bases listed
};

}  // namespace dravik
