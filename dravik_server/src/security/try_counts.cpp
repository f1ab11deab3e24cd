/*
 * Keeps a sliding window of try times per key in a hash map, beside a list of pointers to the
 * map's keys ordered by latest try. A new try moves its key to the back, so expiry and eviction
 * both take from the front. Removals go through _drop, which keeps map and list in step.
 */
#include "security/try_counts.h"

#include <algorithm>

namespace dravik {

namespace {

// Expired keys dropped per try, at most: more than one try adds, so the table keeps up.
constexpr int kDroppedPerTry = 4;

}  // namespace

TryCounts::TryCounts(std::size_t limit, std::chrono::microseconds window, std::size_t keys)
    : limit_(std::max<std::size_t>(limit, 1)), window_(window), cap_(std::max<std::size_t>(keys, 1)) {}

void TryCounts::_drop(Map::iterator it) {
  order_.erase(it->second.order);
  keys_.erase(it);
}

std::size_t TryCounts::recent(const std::string& key, UtcTime now) {
  const auto it = keys_.find(key);
  if (it == keys_.end()) return 0;
  std::vector<UtcTime>& times = it->second.times;
  const auto fresh = std::find_if(times.begin(), times.end(), [&](UtcTime t) { return now - t <= window_; });
  times.erase(times.begin(), fresh);
  if (times.empty()) {
    _drop(it);
    return 0;
  }
  return times.size();
}

void TryCounts::add(const std::string& key, UtcTime at) {
  for (int i = 0; i < kDroppedPerTry && !order_.empty(); ++i) {
    const auto oldest = keys_.find(*order_.front());
    if (at - oldest->second.times.back() <= window_) break;
    _drop(oldest);
  }
  auto it = keys_.find(key);
  if (it == keys_.end()) {
    // At the cap, the key tried longest ago gives up its place even if its tries still count.
    if (keys_.size() >= cap_) _drop(keys_.find(*order_.front()));
    it = keys_.emplace(key, Entry{}).first;
    // Rehashing does not move the map's elements, so this pointer holds until the entry is erased.
    it->second.order = order_.insert(order_.end(), &it->first);
  } else {
    order_.splice(order_.end(), order_, it->second.order);
  }
  std::vector<UtcTime>& times = it->second.times;
  times.push_back(at);
  if (times.size() > limit_) times.erase(times.begin());
}

void TryCounts::forgive(const std::string& key, UtcTime at) {
  const auto it = keys_.find(key);
  if (it == keys_.end()) return;
  std::vector<UtcTime>& times = it->second.times;
  const auto t = std::find(times.rbegin(), times.rend(), at);
  if (t == times.rend()) return;
  // A reverse iterator's base() lies one past its element, so the step forward is needed to erase
  // the match itself.
  times.erase(std::next(t).base());
  if (times.empty()) _drop(it);
}

}  // namespace dravik
