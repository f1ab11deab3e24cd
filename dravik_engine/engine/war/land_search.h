#pragma once
// The cheapest-first search over the atlas's land neighbours that both the
// march path and the access check run, each with its own rule for a step.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "data/world_atlas.h"

namespace dravik {

/// The working rows of a search, kept between searches on the thread: a search
/// reaches a few hundred provinces around its start, so filling two rows of the
/// whole map and growing a tree node by node cost more than the search itself.
/// Every row is back to unreached when a search returns.
struct LandSearchRows {
  std::vector<double> best;
  std::vector<int> from;
  std::vector<int> reached;
  std::vector<std::pair<double, int>> open;  // a heap, least first
};

inline LandSearchRows& landSearchRows(std::size_t provinces) {
  thread_local LandSearchRows rows;
  if (rows.best.size() != provinces) {
    rows.best.assign(provinces, std::numeric_limits<double>::infinity());
    rows.from.assign(provinces, -1);
  }
  return rows;
}

/// The provinces from the first step to the target (start left out), or none
/// when the target was not reached. The open set is ordered by cost, then by
/// province index; a province keeps the first predecessor that reached it at
/// its best cost; the search ends when the target is taken or when a take
/// beyond mostTaken comes. allowed(d, e) says whether a step from d into e may
/// be made; stepDays(e) prices it.
template <class Allowed, class StepDays>
std::optional<std::vector<int>> landSearch(const WorldAtlas& atlas, int start, int target, int mostTaken,
                                           Allowed allowed, StepDays stepDays) {
  LandSearchRows& rows = landSearchRows(atlas.provinces.size());
  std::vector<double>& best = rows.best;
  std::vector<int>& from = rows.from;
  rows.reached.clear();
  // Set back on every way out, a rule that throws included.
  struct SetBack {
    LandSearchRows& rows;
    ~SetBack() {
      for (const int p : rows.reached) {
        rows.best[static_cast<std::size_t>(p)] = std::numeric_limits<double>::infinity();
        rows.from[static_cast<std::size_t>(p)] = -1;
      }
    }
  } setBack{rows};
  // A province enters the open set again only at a lower cost, so no two entries are
  // equal and the heap takes them in the order of the sorted set it stands for.
  std::vector<std::pair<double, int>>& open = rows.open;
  const auto later = [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return b < a; };
  open.assign(1, {0.0, start});
  best[static_cast<std::size_t>(start)] = 0;
  rows.reached.push_back(start);
  int taken = 0;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), later);
    const auto [cost, d] = open.back();
    open.pop_back();
    if (d == target || ++taken > mostTaken) break;
    if (cost > best[static_cast<std::size_t>(d)]) continue;
    for (int e : atlas.provinces[static_cast<std::size_t>(d)].neighbors) {
      if (!allowed(d, e)) continue;
      const double next = cost + stepDays(e);
      if (next < best[static_cast<std::size_t>(e)]) {
        if (std::isinf(best[static_cast<std::size_t>(e)])) rows.reached.push_back(e);
        best[static_cast<std::size_t>(e)] = next;
        from[static_cast<std::size_t>(e)] = d;
        open.emplace_back(next, e);
        std::push_heap(open.begin(), open.end(), later);
      }
    }
  }
  std::optional<std::vector<int>> path;
  if (from[static_cast<std::size_t>(target)] >= 0) {
    std::vector<int> back;
    for (int p = target; p != start; p = from[static_cast<std::size_t>(p)]) back.push_back(p);
    path.emplace(back.rbegin(), back.rend());
  }
  return path;
}

}  // namespace dravik
