#pragma once
// Joint operations of allied armies.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/deploy_system.h"

namespace dravik {

class Sim;
struct Army;
struct War;

class CoalitionSystem {
 public:
  explicit CoalitionSystem(Sim& sim);

  void daily();
  std::optional<std::string> join(int country, std::int64_t operationId,
                                  const std::vector<std::int64_t>& armies);
  std::optional<std::string> joinDefault(int country, std::int64_t operationId);
  /// Whether the army has a deployment plan to the province; the mode of the
  /// plan found, the plan itself belongs to the deployment rules.
  std::optional<DeployMode> planFor(const Army& army, int province) const;
  std::pair<std::optional<std::string>, std::string> launch(int country, War& war, int province,
                                                            const std::vector<std::int64_t>& armies,
                                                            int days);

 private:
  Sim& sim_;
};

}  // namespace dravik
