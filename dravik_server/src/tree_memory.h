#pragma once
// Memory for a broadcast's big trees of one kind, the full states or their
// public worlds: each is built in a buffer of its own whose pages stay mapped from one
// broadcast to the next, and is dropped without a walk over its nodes. The
// buffer goes back to the pool when the tree's last holder lets go, on
// whichever thread that is; beyond the buffers the pool keeps, it is freed.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "model/json_fwd.h"

namespace dravik {

class JsonScratch;

class TreeMemory {
 public:
  /// Keeps up to `keptFree` buffers free for the next trees.
  explicit TreeMemory(std::size_t keptFree = 1);
  ~TreeMemory();
  TreeMemory(const TreeMemory&) = delete;
  TreeMemory& operator=(const TreeMemory&) = delete;

  /// The tree `make` builds (with jsonStorage()), in a buffer of the pool. Safe from any thread.
  std::shared_ptr<const json::object> build(const std::function<json::object()>& make);
  /// The buffers kept free, taken out of the pool: freed when the holder lets go.
  /// Trees still held keep theirs and hand them back as usual.
  std::shared_ptr<const void> takeFree();

 private:
  struct Pool {
    std::size_t keptFree = 0;
    std::mutex lock;
    std::vector<std::unique_ptr<JsonScratch>> free;
  };
  std::shared_ptr<Pool> pool_;
};

}  // namespace dravik
