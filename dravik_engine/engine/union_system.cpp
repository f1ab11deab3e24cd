#include "engine/union_system.h"

#include "engine/sim.h"
#include "engine/unfinished.h"
#include "model/enum_table.h"

namespace dravik {

UnionSystem::UnionSystem(Sim& sim) : sim_(sim) {}

void UnionSystem::daily() {
  // not yet: online and modern: recompute each good's union and target; else clear them
}

std::optional<double> UnionSystem::target(Good good) const {
  const double* ratio = sim_.state.market.unionTargets.get(static_cast<std::int64_t>(enumIndex(good)));
  if (!ratio) return std::nullopt;
  return *ratio;
}

std::optional<std::string> UnionSystem::vote([[maybe_unused]] int country, [[maybe_unused]] Good good,
                                             [[maybe_unused]] double figure) {
  // not yet: vote on the union's target
  return notAvailableYet();
}

}  // namespace dravik
