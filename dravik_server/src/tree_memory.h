#pragma once
// Memory for a broadcast's big trees of one kind, the full states or their
// public worlds: each is built in a buffer of its own whose pages stay mapped from one
// broadcast to the next, and is dropped without a walk over its nodes. The
// buffer goes back to the pool when the tree's last holder lets go, on
// whichever thread that is.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "model/json_fwd.h"

namespace dravik {

class JsonScratch;

class TreeMemory {
 public:
  TreeMemory();
  ~TreeMemory();
  TreeMemory(const TreeMemory&) = delete;
  TreeMemory& operator=(const TreeMemory&) = delete;

  /// The tree `make` builds (with jsonStorage()), in a buffer of the pool. Safe from any thread.
  std::shared_ptr<const json::object> build(const std::function<json::object()>& make);

 private:
  struct Pool {
    std::mutex lock;
    std::vector<std::unique_ptr<JsonScratch>> free;
  };
  std::shared_ptr<Pool> pool_;
};

}  // namespace dravik
