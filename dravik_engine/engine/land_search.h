#pragma once
// The cheapest-first search over the atlas's land neighbours that both the
// march path and the access check run, each with its own rule for a step.

#include <cstddef>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "data/world_atlas.h"

namespace dravik {

/// The provinces from the first step to the target (start left out), or none
/// when the target was not reached. The open set is ordered by cost, then by
/// province index; a province keeps the first predecessor that reached it at
/// its best cost; the search ends when the target is taken or when a take
/// beyond mostTaken comes. allowed(d, e) says whether a step from d into e may
/// be made; stepDays(e) prices it.
template <class Allowed, class StepDays>
std::optional<std::vector<int>> landSearch(const WorldAtlas& atlas, int start, int target, int mostTaken,
                                           Allowed allowed, StepDays stepDays) {
  const std::size_t n = atlas.provinces.size();
  std::vector<double> best(n, std::numeric_limits<double>::infinity());
  std::vector<int> from(n, -1);
  std::set<std::pair<double, int>> open{{0.0, start}};
  best[static_cast<std::size_t>(start)] = 0;
  int taken = 0;
  while (!open.empty()) {
    const auto [cost, d] = *open.begin();
    open.erase(open.begin());
    if (d == target || ++taken > mostTaken) break;
    if (cost > best[static_cast<std::size_t>(d)]) continue;
    for (int e : atlas.provinces[static_cast<std::size_t>(d)].neighbors) {
      if (!allowed(d, e)) continue;
      const double next = cost + stepDays(e);
      if (next < best[static_cast<std::size_t>(e)]) {
        best[static_cast<std::size_t>(e)] = next;
        from[static_cast<std::size_t>(e)] = d;
        open.emplace(next, e);
      }
    }
  }
  if (from[static_cast<std::size_t>(target)] < 0) return std::nullopt;
  std::vector<int> path;
  for (int p = target; p != start; p = from[static_cast<std::size_t>(p)]) path.push_back(p);
  return std::vector<int>(path.rbegin(), path.rend());
}

}  // namespace dravik
