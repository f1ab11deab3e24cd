/*
 * Keeps one out-of-date flag per page and calls the drawing function from show and changed; only
 * drawn lowers a flag.
 */
#include "ui/lazy_tabs.h"

#include <cstddef>
#include <utility>

namespace dravik {

LazyTabs::LazyTabs(int count, std::function<void(int)> draw, int current)
    : draw_(std::move(draw)),
      stale_(static_cast<std::size_t>(count > 0 ? count : 0), true),
      current_(current >= 0 && current < count ? current : 0) {}

bool LazyTabs::stale(int index) const {
  return index < 0 || index >= count() || stale_[static_cast<std::size_t>(index)];
}

void LazyTabs::show(int index) {
  if (index < 0 || index >= count()) return;
  // Set before drawing, so a drawing function that asks for current() already gets the new page.
  current_ = index;
  if (stale_[static_cast<std::size_t>(index)]) draw_(index);
}

void LazyTabs::changed() {
  stale_.assign(stale_.size(), true);
  if (count() > 0) draw_(current_);
}

void LazyTabs::drawn(int index) {
  if (index >= 0 && index < count()) stale_[static_cast<std::size_t>(index)] = false;
}

}  // namespace dravik
