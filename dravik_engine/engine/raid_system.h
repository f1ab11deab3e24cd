#pragma once
// Raids of armies on provinces.

#include <cstdint>
#include <string>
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
  explicit RaidSystem(Sim& sim);

  /// (succeeded, text): a refusal, the report, or a report of failure beginning "فشلت".
  std::pair<bool, std::string> raid(Army& army, int province, RaidKind kind);

 private:
  Sim& sim_;
};

}  // namespace dravik
