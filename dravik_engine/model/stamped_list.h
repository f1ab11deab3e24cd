#pragma once
// A list stamped on every change (a province's buildings) so that what is made from
// them (the effect sums) knows when to be made again without comparing lists.
//
// Entries are read only; every way in that changes the list or one of its
// entries takes a fresh stamp first, so a reader never moves it. Stamps are
// unique across the process and a copy keeps its original's, so two lists with
// the same stamp hold the same buildings; 0 is the stamp of a list never written.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace dravik {

template <class T>
class StampedList {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  StampedList() = default;
  StampedList(std::initializer_list<T> items) : items_(items), stamp_(_next()) {}
  StampedList(std::vector<T> items) : items_(std::move(items)), stamp_(_next()) {}
  StampedList(const StampedList&) = default;
  StampedList& operator=(const StampedList&) = default;
  StampedList(StampedList&& o) noexcept : items_(std::move(o.items_)), stamp_(std::exchange(o.stamp_, 0)) {
    o.items_.clear();
  }
  StampedList& operator=(StampedList&& o) noexcept {
    items_ = std::move(o.items_);
    stamp_ = std::exchange(o.stamp_, 0);
    o.items_.clear();
    return *this;
  }

  /// The one way to change the list: the stamp moves before the caller writes.
  std::vector<T>& edit() {
    stamp_ = _next();
    return items_;
  }
  const std::vector<T>& items() const { return items_; }
  operator const std::vector<T>&() const { return items_; }
  std::uint64_t stamp() const { return stamp_; }
  /// The newest stamp given to any list: a cache that saw this one has seen every change.
  static std::uint64_t newestStamp() { return last_.load(std::memory_order_relaxed); }

  bool empty() const { return items_.empty(); }
  size_type size() const { return items_.size(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const T& operator[](size_type i) const { return items_[i]; }
  const T& at(size_type i) const { return items_.at(i); }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }

  // Changes that say so; an entry is changed in place through edit().
  void push_back(T item) { edit().push_back(std::move(item)); }
  template <class... A>
  T& emplace_back(A&&... a) {
    return edit().emplace_back(std::forward<A>(a)...);
  }
  void pop_back() { edit().pop_back(); }
  void clear() { edit().clear(); }
  void resize(size_type n) { edit().resize(n); }
  template <class... A>
  void assign(A&&... a) {
    edit().assign(std::forward<A>(a)...);
  }
  iterator erase(const_iterator at) { return edit().erase(at); }
  iterator erase(const_iterator first, const_iterator last) { return edit().erase(first, last); }

  friend bool operator==(const StampedList& a, const StampedList& b) { return a.items_ == b.items_; }
  friend bool operator==(const StampedList& a, const std::vector<T>& b) { return a.items_ == b; }

 private:
  static std::uint64_t _next() { return last_.fetch_add(1, std::memory_order_relaxed) + 1; }

  inline static std::atomic<std::uint64_t> last_{0};
  std::vector<T> items_;
  std::uint64_t stamp_ = 0;
};

}  // namespace dravik
