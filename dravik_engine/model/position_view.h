#pragma once
// A view of some records of a live list, named by their positions in it. Caches
// keep positions rather than pointers, so a record appended since the cache was
// built (which may move the list in memory) never leaves a dangling reference;
// a position past the end of the list is skipped.

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace dravik {

template <class T>  // T may be const-qualified for a read-only view
class PositionView {
 public:
  using List = std::conditional_t<std::is_const_v<T>, const std::vector<std::remove_const_t<T>>,
                                  std::vector<std::remove_const_t<T>>>;

  PositionView(List& list, std::span<const std::uint32_t> positions) : list_(&list), positions_(positions) {}

  class iterator {
   public:
    using value_type = std::remove_const_t<T>;
    using difference_type = std::ptrdiff_t;
    iterator(const PositionView* view, std::size_t i) : view_(view), i_(i) { skip(); }
    T& operator*() const { return (*view_->list_)[view_->positions_[i_]]; }
    T* operator->() const { return &**this; }
    iterator& operator++() {
      ++i_;
      skip();
      return *this;
    }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    void skip() {
      while (i_ < view_->positions_.size() && view_->positions_[i_] >= view_->list_->size()) ++i_;
    }
    const PositionView* view_;
    std::size_t i_;
  };

  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, positions_.size()}; }
  bool empty() const { return begin() == end(); }
  std::size_t size() const {
    std::size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
  }

 private:
  List* list_;
  std::span<const std::uint32_t> positions_;
};

}  // namespace dravik
