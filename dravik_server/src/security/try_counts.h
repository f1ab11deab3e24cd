#pragma once
// Recent failed tries per key (an address's group, a phone), for the guards
// that hold off guessers. Each key keeps its newest few times; the keys are
// kept in the order of their latest try, so the expired and, past the cap,
// the oldest leave from one end. A try costs the same however many keys are
// held: nothing walks the whole table.

#include <chrono>
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "online/utc_time.h"

namespace dravik {

class TryCounts {
 public:
  static constexpr std::size_t kDefaultKeys = std::size_t{1} << 16;

  /// Counts up to `limit` tries a key within `window`, for at most `keys` keys.
  TryCounts(std::size_t limit, std::chrono::microseconds window, std::size_t keys = kDefaultKeys);

  /// The key's tries within the window before now (one just the window old
  /// still counts), at most the limit.
  std::size_t recent(const std::string& key, UtcTime now);
  /// One more try of the key at `at`.
  void add(const std::string& key, UtcTime at);
  /// Takes back the key's try made at `at`, when it is still counted.
  void forgive(const std::string& key, UtcTime at);
  /// Keys held, the expired not yet dropped among them.
  std::size_t size() const { return keys_.size(); }

 private:
  struct Entry {
    std::vector<UtcTime> times;  // oldest first
    std::list<const std::string*>::iterator order;
  };
  using Map = std::unordered_map<std::string, Entry>;

  void _drop(Map::iterator it);

  std::size_t limit_;
  std::chrono::microseconds window_;
  std::size_t cap_;
  Map keys_;
  std::list<const std::string*> order_;  // the key tried longest ago first
};

}  // namespace dravik
