#pragma once
// A map that keeps its keys in insertion order. Saved forms write maps in their
// order, so a map read from a save and written again gives the same text, and
// the order of a world's maps never depends on hashing.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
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

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  void clear() { rows_.clear(); }

  iterator begin() { return rows_.begin(); }
  iterator end() { return rows_.end(); }
  const_iterator begin() const { return rows_.begin(); }
  const_iterator end() const { return rows_.end(); }

  iterator find(const K& key) {
    return std::find_if(rows_.begin(), rows_.end(), [&](const value_type& r) { return r.first == key; });
  }
  const_iterator find(const K& key) const {
    return std::find_if(rows_.begin(), rows_.end(), [&](const value_type& r) { return r.first == key; });
  }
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
    rows_.emplace_back(key, V{});
    return rows_.back().second;
  }
  void insertOrAssign(const K& key, V value) {
    if (V* v = get(key)) {
      *v = std::move(value);
    } else {
      rows_.emplace_back(key, std::move(value));
    }
  }
  /// Removes the key, keeping the order of the others; returns whether it was there.
  bool erase(const K& key) {
    auto it = find(key);
    if (it == end()) return false;
    rows_.erase(it);
    return true;
  }
  template <class Pred>
  std::size_t eraseIf(Pred pred) {
    auto it = std::remove_if(rows_.begin(), rows_.end(), pred);
    std::size_t n = static_cast<std::size_t>(rows_.end() - it);
    rows_.erase(it, rows_.end());
    return n;
  }

  bool operator==(const OrderedMap&) const = default;

 private:
  std::vector<value_type> rows_;
};

}  // namespace dravik
