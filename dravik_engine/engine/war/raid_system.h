#pragma once
// Special-forces raids of armies on enemy provinces.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/enum_table.h"

namespace dravik {

class Sim;
struct Army;

// What a special-forces raid goes for; saved and sent by name.
#define DRAVIK_RAID_KIND_VALUES(X) X(airBase) X(airDefense) X(command) X(sabotage)
DRAVIK_ENUM(RaidKind, DRAVIK_RAID_KIND_VALUES)

class RaidSystem {
 public:
  /// How the report of a raid that went but failed in the field begins.
  static constexpr std::string_view kFailedPrefix = "فشلت";

  explicit RaidSystem(Sim& sim);

  /// The army's special-forces regiments.
  static std::int64_t commandos(const Army& army);
  std::optional<std::string> canRaid(const Army& army, int province) const;
  /// 0.1..0.9; the lower bound for a province nobody holds.
  double chance(const Army& army, int province) const;
  /// (succeeded, text): a refusal, the report, or a report of failure beginning with kFailedPrefix.
  std::pair<bool, std::string> raid(Army& army, int province, RaidKind kind);

 private:
  std::string _succeed(int target, int province, RaidKind kind, const std::string& place);

  Sim& sim_;
};

}  // namespace dravik
