#pragma once
// World crises and world inflation.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;

class CrisisSystem {
 public:
  explicit CrisisSystem(Sim& sim);

  void daily();
  void monthly();
  double commodityIndex() const;
  double importedInflation(int country) const;
  double importShare(int country, const std::vector<Good>& goods) const;
  std::pair<std::optional<std::string>, std::string> respond(int country, std::int64_t crisisId,
                                                             std::string_view option);
  double worldInflation() const;

 private:
  Sim& sim_;
};

}  // namespace dravik
