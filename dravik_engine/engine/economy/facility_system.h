#pragma once
// Building capacity per category and its expansions. Every category but
// infrastructure is capped: a new building may only start while the country's
// count of that category is below its capacity. Capacity is the start figure,
// a bonus for land taken from other homelands, a small-country bonus, and the
// expansions researched in the research slots.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/enum_table.h"
#include "model/enums.h"

namespace dravik {

class Sim;
struct BuildingDef;
struct CapWork;
struct CountryState;

class FacilitySystem {
 public:
  explicit FacilitySystem(Sim& sim);

  /// Every category but infrastructure, in enumeration order.
  static std::vector<BuildingCategory> cappedCategories();

  // ---- country size
  /// Atlas provinces whose home is the country; 10 for an index outside the atlas.
  int homeProvinces(int country) const;
  /// 10 less the home provinces, at least 0 (read by the world market too).
  int smallBonus(int country) const;
  /// Extra building levels and simultaneous building projects of a small country.
  int smallSteps(int country) const;
  int maxExpansionsFor(int country) const;
  int perExpansionFor(int country) const;

  // ---- capacity
  /// Completed expansions of the category.
  int level(int country, BuildingCategory category) const;
  int base(int country, BuildingCategory category) const;
  int cap(int country, BuildingCategory category) const;
  /// Standing buildings of the category plus new ones under construction; upgrades do not count.
  int count(int country, BuildingCategory category) const;
  int landBonus(int country, BuildingCategory category) const;
  int maxLevel(int country, const BuildingDef& def) const;
  /// Whether the category's capacity is used up: what blocker explains in words.
  bool full(int country, BuildingCategory category) const;
  /// The refusal of a new building of the category, or none.
  std::optional<std::string> blocker(int country, BuildingCategory category) const;

  /// While the returned hold lives, the country's standing buildings are counted
  /// once, for a caller checking many sites with nothing completed meanwhile. A hold
  /// for the country already held leaves the outer hold's count in place.
  class CountHold {
   public:
    ~CountHold() {
      if (owner_) system_.held_.reset();
    }
    CountHold(const CountHold&) = delete;
    CountHold& operator=(const CountHold&) = delete;

   private:
    friend class FacilitySystem;
    CountHold(const FacilitySystem& system, bool owner) : system_(system), owner_(owner) {}
    const FacilitySystem& system_;
    bool owner_;
  };
  [[nodiscard]] CountHold holdCounts(int country) const;

  /// The daily refresh: who took which province, then every country's base capacity.
  void ensureCaps();
  void _trackTaken();

  // ---- expansions
  std::optional<std::string> start(int country, BuildingCategory category);
  /// No category: the first running expansion. A category without one changes nothing.
  void cancel(int country, std::optional<BuildingCategory> category);
  /// Work amount of the next expansion; 0 at the maximum.
  double cost(int country, BuildingCategory category) const;
  /// Game days the next expansion takes; 0 at the maximum.
  double days(int country, BuildingCategory category) const;
  double daysLeft(int country, const CapWork& work) const;
  std::optional<CapWork> workOn(int country, BuildingCategory category) const;
  /// One day of progress on the running expansion of the work's category.
  void _work(CountryState& country, const CapWork& work);
  void _finishIfDone(CountryState& country, const CapWork& work, double cost);
  void _drop(CountryState& country, const CapWork& work);
  /// Adds a share (0..1) of the work amount at once.
  void rush(CountryState& country, const CapWork& work, double share);
  /// A computer country's choice: one expansion at a time, in a full production category.
  void aiExpand(CountryState& country);

 private:
  using PerCategory = std::array<int, enumCount<BuildingCategory>>;

  int _owned(int country, BuildingCategory category) const;
  PerCategory _ownedAll(int country) const;
  PerCategory _landBonusAll(int country) const;
  CapWork* _live(CountryState& country, BuildingCategory category);

  Sim& sim_;
  mutable std::vector<int> homeProvinces_;                   // by country, built on first use
  mutable std::optional<std::pair<int, PerCategory>> held_;  // see holdCounts
};

}  // namespace dravik
