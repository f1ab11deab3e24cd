// Pages drawn on first show: what a show, a change of the game and a page that
// could not draw leave to draw.
#include <gtest/gtest.h>

#include <vector>

#include "ui/lazy_tabs.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

struct LazyTabsRun {
  std::vector<int> draws;
  bool canDraw = true;
  LazyTabs tabs{3, [this](int index) {
                  draws.push_back(index);
                  if (canDraw) tabs.drawn(index);
                }};
};

TEST(LazyTabsTest, DrawsAPageOnlyWhenShownOutOfDate) {
  struct Step {
    const char* what;
    int show;  // -99: the game changed
    std::vector<int> draws;
    int current;
  };
  const Step steps[] = {
      {"the first page on opening", 0, {0}, 0},
      {"a new page", 2, {2}, 2},
      {"a page already drawn", 0, {}, 0},
      {"a change draws the page on screen only", -99, {0}, 0},
      {"a page out of date since the change", 2, {2}, 2},
      {"a page never shown", 1, {1}, 1},
      {"no page: nothing, the current one kept", 3, {}, 1},
      {"below the first", -1, {}, 1},
  };
  LazyTabsRun run;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    run.draws.clear();
    if (s.show == -99)
      run.tabs.changed();
    else
      run.tabs.show(s.show);
    EXPECT_EQ(run.draws, s.draws);
    EXPECT_EQ(run.tabs.current(), s.current);
  }
}

TEST(LazyTabsTest, APageItCouldNotDrawIsDrawnAgainNextTime) {
  LazyTabsRun run;
  run.canDraw = false;
  run.tabs.show(1);
  EXPECT_TRUE(run.tabs.stale(1));
  run.canDraw = true;
  run.tabs.show(1);
  EXPECT_FALSE(run.tabs.stale(1));
  EXPECT_EQ(run.draws, (std::vector<int>{1, 1}));
  // Indexes that are no page count as out of date and are never drawn.
  EXPECT_TRUE(run.tabs.stale(-1));
  EXPECT_TRUE(run.tabs.stale(3));
  run.tabs.drawn(7);
  EXPECT_EQ(run.tabs.count(), 3);
}

TEST(LazyTabsTest, StartsOnTheGivenPageWithoutDrawingIt) {
  struct Case {
    int current;
    int expected;
  };
  for (const Case c : {Case{2, 2}, Case{0, 0}, Case{3, 0}, Case{-1, 0}}) {
    SCOPED_TRACE(c.current);
    std::vector<int> draws;
    LazyTabs tabs(
        3, [&draws](int index) { draws.push_back(index); }, c.current);
    EXPECT_EQ(tabs.current(), c.expected);
    EXPECT_TRUE(draws.empty());
    // A change before any show draws the page the sheet opens on, not the first.
    tabs.changed();
    EXPECT_EQ(draws, std::vector<int>{c.expected});
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
