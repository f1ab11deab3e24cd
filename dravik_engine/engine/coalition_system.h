#pragma once
// Joint operations of allied armies.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dravik {

class Sim;
struct War;

class CoalitionSystem {
 public:
  explicit CoalitionSystem(Sim& sim);

  void daily();
  std::optional<std::string> join(int country, std::int64_t operationId,
                                  const std::vector<std::int64_t>& armies);
  std::optional<std::string> joinDefault(int country, std::int64_t operationId);
  std::pair<std::optional<std::string>, std::string> launch(int country, War& war, int province,
                                                            const std::vector<std::int64_t>& armies,
                                                            int days);

 private:
  Sim& sim_;
};

}  // namespace dravik
