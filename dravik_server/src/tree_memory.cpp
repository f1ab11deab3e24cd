/*
 * Builds each JSON tree in a scratch buffer drawn from a shared pool and ties the buffer's return
 * to the release of the tree's last pointer.
 */
#include "tree_memory.h"

#include <optional>

#include "model/json_scratch.h"
#include "model/json_util.h"

namespace dravik {

TreeMemory::TreeMemory(std::size_t keptFree) : pool_(std::make_shared<Pool>()) {
  pool_->keptFree = keptFree;
}
TreeMemory::~TreeMemory() = default;

std::shared_ptr<const json::object> TreeMemory::build(const std::function<json::object()>& make) {
  struct Held {
    // Shared, so a tree may outlive the TreeMemory that built it.
    std::shared_ptr<Pool> pool;
    std::unique_ptr<JsonScratch> scratch;
    std::optional<json::object> tree;
    ~Held() {
      // Must precede the hand-back: another thread may take and reset the buffer at once.
      tree.reset();  // on memory it does not share: no walk
      std::lock_guard hold(pool->lock);
      if (pool->free.size() < pool->keptFree) pool->free.push_back(std::move(scratch));
    }
  };
  auto held = std::make_shared<Held>();
  held->pool = pool_;
  {
    std::lock_guard hold(pool_->lock);
    if (!pool_->free.empty()) {
      held->scratch = std::move(pool_->free.back());
      pool_->free.pop_back();
    }
  }
  if (!held->scratch) held->scratch = std::make_unique<JsonScratch>();
  {
    // Runs outside the lock, so builds can overlap; if make throws, Held still returns the buffer.
    JsonArena arena{held->scratch->reset()};
    held->tree.emplace(make());
  }
  // Points at the tree but counts references on Held.
  return std::shared_ptr<const json::object>(held, &*held->tree);
}

std::shared_ptr<const void> TreeMemory::takeFree() {
  auto freed = std::make_shared<std::vector<std::unique_ptr<JsonScratch>>>();
  std::lock_guard hold(pool_->lock);
  freed->swap(pool_->free);
  return freed;
}

}  // namespace dravik
