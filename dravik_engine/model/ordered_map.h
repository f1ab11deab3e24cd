#pragma once
// A map that keeps its keys in insertion order. Saved forms write maps in their
// order, so a map read from a save and written again gives the same text, and
// the order of a world's maps never depends on hashing. Small maps are searched
// in order; once a map holds kIndexFrom keys it also keeps a hash index, so
// large maps (the statistics map holds per-country keys of every system) stay
// quick in the daily tick. The index is kept up by every change, never built
// by a lookup, so a constant map can be read from several threads.
// Keys must not be changed through iterators.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dravik {

template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> rows) {
    for (const auto& [k, v] : rows) insertOrAssign(k, v);
  }

  static constexpr std::size_t kIndexFrom = 32;

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  void clear() {
    rows_.clear();
    index_.clear();
  }

  iterator begin() { return rows_.begin(); }
  iterator end() { return rows_.end(); }
  const_iterator begin() const { return rows_.begin(); }
  const_iterator end() const { return rows_.end(); }

  iterator find(const K& key) { return rows_.begin() + position(key); }
  const_iterator find(const K& key) const { return rows_.begin() + position(key); }
  bool contains(const K& key) const { return find(key) != end(); }

  const V* get(const K& key) const {
    auto it = find(key);
    return it == end() ? nullptr : &it->second;
  }
  V* get(const K& key) {
    auto it = find(key);
    return it == end() ? nullptr : &it->second;
  }
  /// The value under key, or fallback when the key is absent.
  V valueOr(const K& key, V fallback) const {
    const V* v = get(key);
    return v ? *v : fallback;
  }
  const V& at(const K& key) const {
    const V* v = get(key);
    if (!v) throw std::out_of_range("OrderedMap::at: no such key");
    return *v;
  }

  /// The value under key; a missing key is appended with a default value.
  V& operator[](const K& key) {
    if (V* v = get(key)) return *v;
    append(key, V{});
    return rows_.back().second;
  }
  void insertOrAssign(const K& key, V value) {
    if (V* v = get(key)) {
      *v = std::move(value);
    } else {
      append(key, std::move(value));
    }
  }
  /// Appends a key the caller has just looked for and not found, without a second search.
  V& appendAbsent(const K& key, V value) {
#ifndef NDEBUG
    if (contains(key)) throw std::logic_error("OrderedMap::appendAbsent: the key is there");
#endif
    append(key, std::move(value));
    return rows_.back().second;
  }
  /// Removes the key, keeping the order of the others; returns whether it was there.
  bool erase(const K& key) {
    auto it = find(key);
    if (it == end()) return false;
    rows_.erase(it);
    reindex();
    return true;
  }
  template <class Pred>
  std::size_t eraseIf(Pred pred) {
    auto it = std::remove_if(rows_.begin(), rows_.end(), pred);
    std::size_t n = static_cast<std::size_t>(rows_.end() - it);
    rows_.erase(it, rows_.end());
    if (n > 0) reindex();
    return n;
  }

  bool operator==(const OrderedMap& o) const {
    return rows_ == o.rows_;
  }

 private:
  // The position of key, or size() when absent.
  std::size_t position(const K& key) const {
    if (!index_.empty()) {
      auto it = index_.find(key);
      return it == index_.end() ? rows_.size() : it->second;
    }
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const value_type& r) { return r.first == key; });
    return static_cast<std::size_t>(it - rows_.begin());
  }
  void append(const K& key, V value) {
    rows_.emplace_back(key, std::move(value));
    if (!index_.empty()) {
      index_.emplace(key, rows_.size() - 1);
    } else if (rows_.size() >= kIndexFrom) {
      reindex();
    }
  }
  void reindex() {
    index_.clear();
    if (rows_.size() < kIndexFrom) return;
    index_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].first, i);
  }

  std::vector<value_type> rows_;
  std::unordered_map<K, std::size_t> index_;  // empty below kIndexFrom keys
};

}  // namespace dravik
