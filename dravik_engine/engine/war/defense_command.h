#pragma once
// Air-defence sites: armies made only of batteries, spread over the home
// provinces, armed with interceptors and reinforced from the depot.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/map_types.h"

namespace dravik {

class Sim;
struct Army;

class DefenseCommand {
 public:
  explicit DefenseCommand(Sim& sim);

  /// An army with at least one unit, all of them batteries.
  static bool isSite(const Army& army);
  /// The country's sites not on a sea voyage, in army order.
  std::vector<Army*> sites(int country) const;
  /// Depot stock of the type plus the type's units in the country's sites.
  std::int64_t owned(int country, UnitType type) const;
  /// Interceptors still missing after stock and orders; only positive entries.
  UnitMap shortfall(int country) const;

  void daily();
  /// (done text, refusal): exactly one is set; the text is empty with a refusal.
  std::pair<std::string, std::optional<std::string>> arm(int country);
  std::optional<std::string> reinforce(int country, std::int64_t siteArmyId, const UnitMap& batteries);
  /// (sites made, refusal).
  std::pair<int, std::optional<std::string>> spread(int country);

 private:
  // An army's owner and name, kept from one day's check to the next to reuse the space.
  struct NameKey {
    std::int64_t owner;
    std::size_t hash;
    std::string_view name;
  };

  Sim& sim_;
  std::vector<NameKey> nameKeys_;
};

}  // namespace dravik
