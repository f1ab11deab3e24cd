#pragma once
// Open connections per remote address, for the listener and the links.

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "net/peer_ranges.h"
#include "net/request_reader.h"

namespace dravik {

// Connections of one address that have not shown what they are yet.
inline constexpr std::size_t kWaitingPerAddress = 16;

// Open connections per remote address. Those still waiting to show what they
// are (a request not yet read whole, a link before its greeting) are few per
// address, the oldest closed for a newer one, and left out of the cap on the
// others: an address's stalled sockets never shut its health checks and
// players out. A proxy the owner named carries every player at once and keeps
// its own limits per client: its address has no cap.
class AddressCounts {
 public:
  struct Waiting {
    std::function<void()> evict;
    bool evicted = false;
  };

  explicit AddressCounts(const std::vector<std::string>& proxies) {
    for (const std::string& proxy : proxies) uncapped_.insert(canonicalAddress(proxy));
  }

  /// Counts a new connection; false when the address holds its cap of the others.
  bool admit(const std::string& peer) {
    std::lock_guard lock(mutex_);
    if (_uncapped(peer)) return true;
    int& open = open_[peer];
    const auto held = waiting_.find(peer);
    const int waiting = held == waiting_.end() ? 0 : static_cast<int>(held->second.size());
    if (open - waiting >= kConnectionsPerAddress) return false;
    ++open;
    return true;
  }
  void release(const std::string& peer) {
    std::lock_guard lock(mutex_);
    if (_uncapped(peer)) return;
    if (--open_[peer] <= 0) open_.erase(peer);
  }
  /// The connection waits; `evict` closes it (from any thread) when newer ones crowd it out.
  std::shared_ptr<Waiting> wait(const std::string& peer, std::function<void()> evict) {
    auto waiting = std::make_shared<Waiting>();
    waiting->evict = std::move(evict);
    std::lock_guard lock(mutex_);
    if (_uncapped(peer)) return waiting;
    auto& list = waiting_[peer];
    list.push_back(waiting);
    // The evicted stay listed until they are gone, so they count against no cap meanwhile.
    std::size_t live = 0;
    for (const auto& w : list) live += w->evicted ? 0 : 1;
    if (live > kWaitingPerAddress) {
      for (const auto& w : list) {
        if (w->evicted) continue;
        w->evicted = true;
        w->evict();
        break;
      }
    }
    return waiting;
  }
  /// Listed while it lives. A stop destroys the connections' frames with their loop, before they
  /// reach their own `done`: an entry left behind would hold its executor past the loop's end.
  class Listed {
   public:
    Listed(AddressCounts& counts, const std::string& peer, std::shared_ptr<Waiting> waiting)
        : counts_(counts), peer_(peer), waiting_(std::move(waiting)) {}
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;
    ~Listed() { counts_.done(peer_, waiting_); }

   private:
    AddressCounts& counts_;
    const std::string& peer_;
    std::shared_ptr<Waiting> waiting_;
  };

  void done(const std::string& peer, const std::shared_ptr<Waiting>& waiting) {
    std::lock_guard lock(mutex_);
    const auto held = waiting_.find(peer);
    if (held == waiting_.end()) return;
    held->second.remove(waiting);
    if (held->second.empty()) waiting_.erase(held);
  }

 private:
  bool _uncapped(const std::string& peer) const { return uncapped_.contains(canonicalAddress(peer)); }

  std::set<std::string> uncapped_;
  std::mutex mutex_;
  std::map<std::string, int> open_;
  std::map<std::string, std::list<std::shared_ptr<Waiting>>> waiting_;
};

}  // namespace dravik
