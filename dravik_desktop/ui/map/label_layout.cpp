/*
 * Places labels greedily against a growing list of taken boxes: place and nudge try spots in order
 * with free and record the winner with reserve. A box once taken is not moved again, so the order
 * of calls decides who gets the room.
 */
#include "ui/map/label_layout.h"

#include <algorithm>
#include <numeric>

namespace dravik {

bool LabelLayout::free(const QRectF& box, int group) const {
  // A negative group gets no exemption: two boxes of group -1 still block each other.
  return std::none_of(taken_.begin(), taken_.end(), [&](const Taken& t) {
    return (group < 0 || t.group != group) && t.box.intersects(box);
  });
}

int LabelLayout::place(const std::vector<QRectF>& places, int group) {
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (!free(places[i], group)) continue;
    reserve(places[i], group);
    return static_cast<int>(i);
  }
  return -1;
}

QRectF LabelLayout::nudge(const QRectF& box, double step, int reach, int group) {
  std::vector<QRectF> places{box};
  for (int k = 1; k <= reach; ++k) {
    places.push_back(box.translated(0, k * step));
    places.push_back(box.translated(0, -k * step));
  }
  // Beside each of those rows, when all are full: a badge among the names of a crowded coast.
  const double across = box.width() + std::max(step - box.height(), 0.0);
  // Counted before the loop, which appends to places. A box 40 by 10 with a step of 12 shifts
  // sideways by 42; with a reach of 2, the 5 rows give 15 spots.
  const std::size_t rows = places.size();
  for (std::size_t i = 0; i < rows; ++i) {
    places.push_back(places[i].translated(across, 0));
    places.push_back(places[i].translated(-across, 0));
  }
  const int at = place(places, group);
  if (at >= 0) return places[static_cast<std::size_t>(at)];
  reserve(box, group);
  return box;
}

std::vector<int> placeLabels(const std::vector<LabelCandidate>& candidates) {
  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return candidates[a].rank < candidates[b].rank; });
  std::vector<int> out(candidates.size(), -1);
  LabelLayout layout;
  // Stored under the candidate's own index, not its turn in the sorted order.
  for (std::size_t i : order) out[i] = layout.place(candidates[i].places);
  return out;
}

}  // namespace dravik
