#pragma once
// The round owner's boosts of one country's output of a good or of electricity.
// A boost is a temporary modifier of the country under the label "دعم الإدارة",
// so it is saved with the world and acts through the economy's own modifiers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/country_records.h"

namespace dravik {

class Sim;

class OwnerBoost {
 public:
  /// The label that alone marks a temporary modifier as the owner's.
  static constexpr std::string_view kLabel = "دعم الإدارة";
  /// The last day of a boost without end.
  static constexpr std::int64_t kForever = std::int64_t{1} << 30;

  /// "powerOutput", then each good's name + "Output" in `Good` order, with the
  /// Arabic label of the current era.
  static std::vector<std::pair<std::string, std::string>> keys();
  static std::optional<std::string> labelOf(std::string_view key);

  /// Replaces the country's boost of the key; days above 0 last that many days
  /// from today, others without end. The refusal text, or none when done.
  static std::optional<std::string> set(Sim& sim, int country, std::string_view key, std::int64_t days,
                                        double percent);
  /// True when a boost of the key was removed.
  static bool remove(Sim& sim, int country, std::string_view key);
  /// Every boost still in force, dead countries included, in country order.
  static std::vector<std::pair<int, TempModifier>> all(const Sim& sim);
};

}  // namespace dravik
