#pragma once
// Memory for trees built again and again at about the same size: a save, a
// load, a round's daily snapshot. Each tree is built from the start of one
// buffer kept across builds, its pages already mapped, and dropped without a
// walk over its nodes. A build that needed more takes it from the heap and
// grows the buffer for the next one. Allocating a world's hundreds of
// thousands of nodes afresh each time cost more than building them.

#include <cstddef>
#include <optional>
#include <vector>

#include "model/json_fwd.h"

#include <boost/json/monotonic_resource.hpp>

namespace dravik {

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

 private:
  class CountingHeap final : public json::memory_resource {
   public:
    std::size_t taken = 0;

   private:
    void* do_allocate(std::size_t n, std::size_t align) override;
    void do_deallocate(void* p, std::size_t n, std::size_t align) override;
    bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }
  };

  std::vector<unsigned char> buffer_;
  CountingHeap overflow_;
  std::optional<json::monotonic_resource> memory_;
};

}  // namespace dravik
