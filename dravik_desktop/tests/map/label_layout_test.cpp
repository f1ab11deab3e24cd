// Placing labels: whatever boxes go in, none of those placed meets another, the
// more important keep their place and a label takes the first of its places
// that is free.
#include <gtest/gtest.h>

#include <vector>

#include "ui/map/label_layout.h"

namespace dravik {
// Runs label boxes through the placer and compares the chosen places and the moved badges with
// tables. placeLabels takes a whole batch and answers in input order, while a LabelLayout is
// filled step by step: what reserve, place and nudge put down stands in the way of later calls, so
// the order of calls within a test matters. Each row of the badge table starts from a fresh
// layout.
inline namespace DRAVIK_UNITY_ID {

TEST(LabelLayoutTest, PlacesByRankWithoutOverlap) {
  const QRectF a(0, 0, 40, 10);
  const QRectF overA(30, 5, 40, 10);
  const QRectF smallA(0, 0, 20, 10);
  const QRectF away(100, 0, 40, 10);
  // Starts half a unit right of a's edge at 40, so the two come close without sharing any area.
  const QRectF touching(40.5, 0, 10, 10);
  struct Case {
    const char* name;
    // A rank, where the lower number wins, and the places in order of preference. With {2, a} and
    // {1, overA} the second goes first, and a, which shares 30..40 × 5..10 with it, is dropped:
    // {-1, 0}.
    std::vector<LabelCandidate> in;
    // Per candidate the index of the place it took, or -1 when it was dropped.
    std::vector<int> placed;
  };
  const std::vector<Case> cases = {
      {"apart, both stay", {{0, {a}}, {0, {away}}}, {0, 0}},
      {"the later of one rank goes", {{1, {a}}, {1, {overA}}}, {0, -1}},
      {"the higher rank stays though given later", {{2, {a}}, {1, {overA}}}, {-1, 0}},
      {"the next place when the first is taken", {{0, {a}}, {1, {overA, away}}}, {0, 1}},
      {"a smaller size that fits", {{0, {QRectF(25, 0, 40, 10)}}, {1, {a, smallA}}}, {0, 1}},
      {"no place free: dropped", {{0, {a}}, {0, {a, overA}}}, {0, -1}},
      {"a dropped label takes no room", {{0, {a}}, {1, {overA}}, {2, {QRectF(60, 0, 10, 10)}}}, {0, -1, 0}},
      {"side by side without a gap", {{0, {a}}, {0, {touching}}}, {0, 0}},
      {"no places", {{0, {}}}, {-1}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> got = placeLabels(c.in);
    EXPECT_EQ(got, c.placed);
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < got.size(); ++i)
      if (got[i] >= 0) boxes.push_back(c.in[i].places[static_cast<std::size_t>(got[i])]);
    // Checks the rule apart from the table, each pair once. QRectF::intersects is false for boxes
    // that only share an edge.
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << ' ' << j;
  }
}

TEST(LabelLayoutTest, AReservedBoxKeepsLaterLabelsOff) {
  LabelLayout layout;
  layout.reserve(QRectF(0, 0, 20, 20));
  // The first place shares 10..20 × 10..20 with the reserved box, so the second is taken: index 1.
  EXPECT_EQ(layout.place({QRectF(10, 10, 20, 20), QRectF(10, 30, 20, 20)}), 1);
  // Lies inside the box just placed at 10..30 × 30..50 and has no second place to try.
  EXPECT_EQ(layout.place({QRectF(15, 35, 5, 5)}), -1);
  EXPECT_TRUE(layout.free(QRectF(40, 0, 5, 5)));
}

TEST(LabelLayoutTest, ABadgeMovesToTheNearestFreeRowOrBesidePastOtherGroupsOnly) {
  const QRectF badge(0, 0, 40, 20);
  const QRectF below = badge.translated(0, 22);
  const QRectF above = badge.translated(0, -22);
  struct Case {
    const char* name;
    std::vector<QRectF> taken;
    double movedBy;          // vertical, in steps of 22
    int takenGroup = 3;      // the badge's own group is 7
    double movedAcross = 0;  // sideways, in its width and a gap of 2
  };
  const std::vector<QRectF> column = {badge, below, above, badge.translated(0, 44), badge.translated(0, -44)};
  // Adds the same five rows at x = 42 and x = -42, so all fifteen positions within reach are
  // taken.
  std::vector<QRectF> walledIn = column;
  for (const QRectF& row : column) {
    walledIn.push_back(row.translated(42, 0));
    walledIn.push_back(row.translated(-42, 0));
  }
  const std::vector<Case> cases = {
      {"free where it is", {QRectF(50, 0, 10, 10)}, 0},
      {"taken: one row below", {badge}, 1},
      {"below taken too: one row above", {badge, below}, -1},
      {"two rows each way taken: two below", {badge, below, above}, 2},
      {"no row free within reach: beside it, right first", column, 0, 3, 1},
      {"the right side taken too: left of it",
       {column[0], column[1], column[2], column[3], column[4], badge.translated(42, 0)},
       0,
       3,
       -1},
      {"only a row below is free beside: right of it",
       {column[0], column[1], column[2], column[3], column[4], badge.translated(42, 0),
        badge.translated(-42, 0)},
       1,
       3,
       1},
      {"nothing free within reach: stays", walledIn, 0},
      {"a fan of its own group may lie under it", {badge}, 0, 7},
      {"boxes of no group keep every badge off", {badge}, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelLayout layout;
    for (const QRectF& t : c.taken) layout.reserve(t, c.takenGroup);
    const QRectF went = badge.translated(42 * c.movedAcross, 22 * c.movedBy);
    EXPECT_EQ(layout.nudge(badge, 22, 2, 7), went);
    // Where it went is taken now for another group, even when it had to stay on another box.
    EXPECT_FALSE(layout.free(went, 8));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
