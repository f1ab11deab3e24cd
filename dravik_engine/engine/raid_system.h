#pragma once
// Raids of armies on provinces.

#include <cstdint>
#include <string>
#include <utility>

namespace dravik {

class Sim;
struct Army;

enum class RaidKind : std::uint8_t;

class RaidSystem {
 public:
  explicit RaidSystem(Sim& sim);

  /// (succeeded, text): a refusal, the report, or a report of failure beginning "فشلت".
  std::pair<bool, std::string> raid(Army& army, int province, RaidKind kind);

 private:
  Sim& sim_;
};

}  // namespace dravik
