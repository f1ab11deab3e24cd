#include "model/json_scratch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#include <boost/json/memory_resource.hpp>
#include <boost/json/storage_ptr.hpp>

namespace dravik {

namespace {

// A thread's stretch of the buffer, big enough that taking one is rare; its
// start on a line of its own, so two threads never write one cache line.
constexpr std::size_t kStretch = std::size_t{64} << 10;
constexpr std::size_t kLine = 64;
// What a build past the buffer takes from the heap at a time.
constexpr std::size_t kHeapBlock = std::size_t{1} << 20;
// Memories a thread carves from at once (a save while a snapshot is built).
constexpr std::size_t kCarvesKept = 4;

// Every memory has a number of its own, never reused: a thread's carve
// left over from a memory since reset cannot be mistaken for the new one's.
std::atomic<std::uint64_t> lastEpoch{0};

struct Carve {
  std::uint64_t epoch = 0;
  unsigned char* next = nullptr;
  unsigned char* end = nullptr;
};

thread_local std::array<Carve, kCarvesKept> carves;

// An alignment is a power of two: a mask, where a remainder by it took two
// divisions on every node of a tree.
unsigned char* alignUp(unsigned char* p, std::size_t align) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  return p + ((std::uintptr_t{0} - at) & (align - 1));
}

}  // namespace

// One build's memory over the scratch's buffer.
class ScratchMemory final : public json::memory_resource {
 public:
  ScratchMemory(unsigned char* base, std::size_t size) : base_(base), size_(size), epoch_(++lastEpoch) {}
  ~ScratchMemory() override {
    for (void* block : heap_) ::operator delete(block, std::align_val_t(kLine));
  }
  ScratchMemory(const ScratchMemory&) = delete;
  ScratchMemory& operator=(const ScratchMemory&) = delete;

  /// Bytes taken from the heap once the buffer ran out.
  std::size_t overflow() const { return heapTaken_; }

 private:
  void* do_allocate(std::size_t n, std::size_t align) override {
    Carve* carve = nullptr;
    for (Carve& c : carves)
      if (c.epoch == epoch_) {
        carve = &c;
        break;
      }
    if (carve) {
      unsigned char* p = alignUp(carve->next, align);
      if (p + n <= carve->end) {
        carve->next = p + n;
        return p;
      }
    }
    const std::size_t need = n + align;
    // A big node has a stretch of its own, leaving the thread's stretch as it is.
    if (need > kStretch / 4) return alignUp(_take(need).first, align);
    if (!carve) {
      // The memory carved from longest ago makes room.
      std::move_backward(carves.begin(), carves.end() - 1, carves.end());
      carve = &carves.front();
    }
    const auto [stretch, size] = _take(kStretch);
    carve->epoch = epoch_;
    carve->end = stretch + size;
    unsigned char* p = alignUp(stretch, align);
    carve->next = p + n;
    return p;
  }

  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }

  // At least n bytes on a line of their own, and how many: from the buffer
  // while it lasts, then a block of the heap that a stretch fills whole.
  std::pair<unsigned char*, std::size_t> _take(std::size_t n) {
    const std::size_t size = (n + kLine - 1) / kLine * kLine;
    std::size_t at = used_.load(std::memory_order_relaxed);
    while (at + size <= size_) {
      if (used_.compare_exchange_weak(at, at + size, std::memory_order_relaxed)) return {base_ + at, size};
    }
    const std::size_t block = n == kStretch ? std::max(size, kHeapBlock) : size;
    std::lock_guard hold(heapLock_);
    heap_.push_back(::operator new(block, std::align_val_t(kLine)));
    heapTaken_ += block;
    return {static_cast<unsigned char*>(heap_.back()), block};
  }

  unsigned char* const base_;  // on a line's start
  const std::size_t size_;
  const std::uint64_t epoch_;
  std::atomic<std::size_t> used_{0};
  std::mutex heapLock_;
  std::vector<void*> heap_;
  std::size_t heapTaken_ = 0;
};

}  // namespace dravik

// Trees in a scratch are dropped without a walk over their nodes.
template <>
struct boost::json::is_deallocate_trivial<dravik::ScratchMemory> : std::true_type {};

namespace dravik {

JsonScratch::JsonScratch() = default;
JsonScratch::~JsonScratch() = default;

json::storage_ptr JsonScratch::reset() {
  const std::size_t overflow = memory_ ? memory_->overflow() : 0;
  memory_.reset();  // gives back what it took from the heap
  if (overflow > 0) {
    const std::size_t need = buffer_.size() + overflow;
    buffer_ = std::vector<unsigned char>(need + need / 4 + kLine);
  }
  unsigned char* base = buffer_.empty() ? nullptr : alignUp(buffer_.data(), kLine);
  const std::size_t size =
      buffer_.empty() ? 0 : buffer_.size() - static_cast<std::size_t>(base - buffer_.data());
  memory_ = std::make_unique<ScratchMemory>(base, size);
  return json::storage_ptr(memory_.get());
}

}  // namespace dravik
