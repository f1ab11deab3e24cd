#pragma once
// Places a map's labels so that none covers another: the most important first,
// each at the first of its places (its own, then smaller or shifted ones) that
// is still free, and dropped when none is.

#include <QRectF>

#include <vector>

namespace dravik {

/// Screen boxes already taken; each new box goes at the first of its places that meets none of them.
/// Boxes of one group (a group of 0 or more) may meet each other: a deliberate fan of markers.
class LabelLayout {
 public:
  /// The index of the place taken, or -1 when every place meets a box already taken.
  int place(const std::vector<QRectF>& places, int group = -1);
  /// A box no later label may meet, placed whatever it covers.
  void reserve(const QRectF& box, int group = -1) { taken_.push_back({box, group}); }
  bool free(const QRectF& box, int group = -1) const;
  /// The box moved by whole steps below or above, nearest first (below before above), to the first spot
  /// that is free, or else beside one of those spots (right, then left, nearest row first) with the gap a
  /// step leaves between rows; taken there. None of these free: taken where it is.
  QRectF nudge(const QRectF& box, double step, int reach, int group = -1);

 private:
  struct Taken {
    QRectF box;
    int group;
  };
  std::vector<Taken> taken_;
};

/// One label to place: its rank (lower goes first) and the boxes it may take, best first.
struct LabelCandidate {
  int rank = 0;
  std::vector<QRectF> places;
};

/// For each candidate, the index of its place or -1 when it is dropped. Lower ranks are placed
/// first and, within a rank, the order given; a label is never dropped for one placed after it.
std::vector<int> placeLabels(const std::vector<LabelCandidate>& candidates);

}  // namespace dravik
