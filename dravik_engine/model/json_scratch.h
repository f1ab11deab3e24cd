#pragma once
// Memory for trees built again and again at about the same size: a save, a
// load, a round's daily snapshot. Each tree is built from the start of one
// buffer kept across builds, its pages already mapped, and dropped without a
// walk over its nodes. A build that needed more takes it from the heap and
// grows the buffer for the next one. Allocating a world's hundreds of
// thousands of nodes afresh each time cost more than building them.
//
// Several threads may build parts of one tree in it at once: each carves its
// nodes from a stretch of the buffer of its own, so a part moves into the
// tree without a copy.

#include <cstddef>
#include <memory>
#include <vector>

#include "model/json_fwd.h"

namespace dravik {

class ScratchMemory;

class JsonScratch {
 public:
  JsonScratch();
  ~JsonScratch();
  JsonScratch(const JsonScratch&) = delete;
  JsonScratch& operator=(const JsonScratch&) = delete;

  /// Frees everything handed out since the last reset (growing the buffer
  /// when that overflowed it) and starts again from the buffer's start. No
  /// tree built in the old memory may still be in use. The pointer does not
  /// own the memory: trees in it must not outlive this scratch.
  json::storage_ptr reset();
  /// The bytes the buffer holds.
  std::size_t bufferSize() const { return buffer_.size(); }

 private:
  std::vector<unsigned char> buffer_;
  std::unique_ptr<ScratchMemory> memory_;
};

}  // namespace dravik
