#pragma once
// A tabbed sheet draws a page when it is first shown, and again when it is shown
// after the game changed; a change draws only the page on screen, so a day of the
// game costs one page, not all of them.

#include <functional>
#include <vector>

namespace dravik {

class LazyTabs {
 public:
  /// `count` pages, all out of date, `current` the current one (the first when it is no page).
  /// `draw(index)` draws a page and says so with `drawn(index)`; a page it leaves undrawn stays
  /// out of date.
  LazyTabs(int count, std::function<void(int index)> draw, int current = 0);

  int count() const { return static_cast<int>(stale_.size()); }
  int current() const { return current_; }
  /// True for a page out of date, and for an index that is no page.
  bool stale(int index) const;

  /// Makes `index` current (an index that is no page does nothing), drawing it first when out of date.
  void show(int index);
  /// The game changed: every page is out of date and the current one is drawn again.
  void changed();
  /// Called by the drawing: `index` is up to date.
  void drawn(int index);

 private:
  std::function<void(int)> draw_;
  std::vector<bool> stale_;
  int current_ = 0;
};

}  // namespace dravik
