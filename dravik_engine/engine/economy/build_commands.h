#pragma once
// Whether a country may start a building, what it costs and how long it takes,
// and the construction orders themselves: build, upgrade, demolish, cancel.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/enum_table.h"
#include "model/enums.h"

namespace dravik {

class Sim;
struct BuildingDef;
struct BuildingInstance;
struct ConstructionProject;
struct CountryState;

/// The answer of the construction check.
struct BuildCheck {
  bool ok = false;
  std::string msg;  // the Arabic refusal; empty when ok
  double cost = 0;  // millions
  int days = 0;     // at least 1 when ok
  int level = 1;    // the level the building reaches
  // Refused for what the country lacks, not the site: a first level refused so is
  // refused in every other province of the country until the world moves.
  bool countryWide = false;
};

/// Working buildings of each type, indexed by enumIndex(BuildingType).
using BuildingCounts = std::array<int, enumCount<BuildingType>>;

class BuildCommands {
 public:
  explicit BuildCommands(Sim& sim);

  BuildCheck check(int country, int province, BuildingType type);
  /// The same answer without keeping the day's building count, which a view's question must not freeze.
  BuildCheck check(int country, int province, BuildingType type) const;
  /// The same answer without the refusal's text, for a planner that reads only whether,
  /// for how much and whether another site would do: making the texts was most of a refusal.
  BuildCheck quietCheck(int country, int province, BuildingType type);
  /// What a first level needs of the country rather than of the site: the era, the bases, the
  /// category's room, the research, the prerequisites, the national capacity and the price.
  /// A planner asking about many sites of one country reads them once per type; it holds
  /// only while nothing changes, so a start or any other change needs a fresh one.
  class FirstLevels {
   public:
    explicit FirstLevels(int country) : country_(country) {}

   private:
    friend class BuildCommands;
    enum class Verdict : char { unread, refusedBeforeSite, beforeSitePassed, refusedAfterSite, open };
    struct Entry {
      Verdict verdict = Verdict::unread;
      double cost = 0;
    };
    int country_;
    std::array<Entry, enumCount<BuildingType>> entries_{};
  };
  /// quietCheck's answer, with the country's part of a first level read from `firstLevels`.
  BuildCheck quietCheck(int province, BuildingType type, FirstLevels& firstLevels);
  std::optional<std::string> build(int country, int province, BuildingType type);
  std::optional<std::string> upgrade(int country, int province, const BuildingInstance& building);
  double upgradeCost(int country, const BuildingInstance& building) const;
  void demolish(int country, int province, const BuildingInstance& building);
  void cancel(int country, const ConstructionProject& project);
  int constructionCapacity(const CountryState& country) const;
  int busy(const CountryState& country) const;
  int baseLimit(int country) const;
  int basesBuilt(int country) const;
  double repeatFactor(int country, BuildingType type);
  std::vector<std::string> missingPrereqs(int country, BuildingType type);
  /// Counted once per game day: buildings finished or damaged later that day count the next day.
  const BuildingCounts& owned(int country);
  /// The count `owned` answers now, for a view: not kept, so the day's count is not frozen by asking.
  BuildingCounts owned(int country) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> reformGovernment(int country, std::string_view government);

 private:
  template <bool kTexts, class Counts>
  BuildCheck _check(int country, int province, BuildingType type, const Counts& counts,
                    FirstLevels* firstLevels = nullptr) const;
  template <bool kTexts>
  std::optional<BuildCheck> _refusedBeforeSite(int country, BuildingType type, const BuildingDef& def) const;
  template <bool kTexts, class Counts>
  std::optional<BuildCheck> _refusedAfterSite(int country, BuildingType type, const BuildingDef& def,
                                              int level, const Counts& counts) const;
  double _repeatFactor(int country, BuildingType type, const BuildingCounts& have) const;
  static std::vector<std::string> _missingPrereqs(BuildingType type, const BuildingCounts& have);
  double _materialCost(const BuildingDef& def, int level, const CountryState& country) const;
  BuildingCounts _count(int country) const;
  static std::string _branchName(std::string_view branch);
  static std::string _depositName(std::string_view key);

  Sim& sim_;
  std::unordered_map<int, BuildingCounts> ownedCache_;
  std::int64_t ownedCacheDay_ = -1;
};

}  // namespace dravik
