#include "game/online/inbound_budget.h"

#include <boost/json/memory_resource.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "data/gzip.h"
#include "model/json_parse_depth.h"
#include "model/json_util.h"
#include "online/state_message.h"

namespace dravik {
namespace {

std::string _mib(std::size_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

// Gives back what the unpacked text held once it is gone, on every path out.
struct TextCharge {
  InboundShare& share;
  std::size_t bytes;
  ~TextCharge() { share.release(bytes); }
};

// The tree's first block: most of a state's tree in one piece (a state's tree is some five times its text),
// never more than the share has room for.
std::size_t _firstBlock(std::size_t textBytes, const InboundShare& share, std::size_t perByte) {
  return std::max<std::size_t>(1024, std::min(textBytes * perByte + 1024, share.room()));
}

}  // namespace

bool InboundBudget::take(std::size_t bytes) {
  std::size_t used = used_.load(std::memory_order_relaxed);
  do {
    if (bytes > total_ - used) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
  std::size_t peak = peak_.load(std::memory_order_relaxed);
  while (used + bytes > peak && !peak_.compare_exchange_weak(peak, used + bytes, std::memory_order_relaxed)) {
  }
  return true;
}

void InboundBudget::give(std::size_t bytes) {
  used_.fetch_sub(bytes, std::memory_order_relaxed);
}

struct InboundShare::Counts {
  Counts(std::shared_ptr<InboundBudget> b, std::size_t c) : budget(std::move(b)), cap(c) {}
  ~Counts() {
    if (!settled.load()) budget->give(held.load());
  }

  void charge(std::size_t bytes) {
    if (settled.load()) return;
    if (bytes > cap - held.load()) throw InboundTooLarge("it would unpack past " + _mib(cap));
    if (!budget->take(bytes))
      throw InboundTooLarge("the messages on their way in would hold more than " + _mib(budget->total()));
    held += bytes;
  }
  void release(std::size_t bytes) {
    if (settled.load()) return;
    held -= bytes;
    budget->give(bytes);
  }

  std::shared_ptr<InboundBudget> budget;
  const std::size_t cap;
  std::atomic<std::size_t> held{0};
  std::atomic<bool> settled{false};
};

namespace {

// The memory of one message's tree: the heap's, each block counted against the message's share. A block
// carries its own size before it, as what it is given back with is not always what it was taken with
// (the arena asks for its blocks with a header of its own and returns them without).
class CountedMemory final : public json::memory_resource {
 public:
  explicit CountedMemory(std::shared_ptr<InboundShare::Counts> counts) : counts_(std::move(counts)) {}

 private:
  static constexpr std::size_t kHead = 64;  // the size, and room for any alignment up to a cache line

  void* do_allocate(std::size_t bytes, std::size_t align) override {
    if (align > kHead || bytes > std::numeric_limits<std::size_t>::max() - kHead) throw std::bad_alloc();
    const std::size_t total = bytes + kHead;
    counts_->charge(total);
    try {
      auto* block = static_cast<unsigned char*>(::operator new(total, std::align_val_t(kHead)));
      std::memcpy(block, &total, sizeof total);
      return block + kHead;
    } catch (...) {
      counts_->release(total);
      throw;
    }
  }
  void do_deallocate(void* p, std::size_t, std::size_t) override {
    unsigned char* block = static_cast<unsigned char*>(p) - kHead;
    std::size_t total = 0;
    std::memcpy(&total, block, sizeof total);
    ::operator delete(block, std::align_val_t(kHead));
    counts_->release(total);
  }
  bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }

  std::shared_ptr<InboundShare::Counts> counts_;
};

}  // namespace

InboundShare::InboundShare(std::shared_ptr<InboundBudget> budget, std::size_t cap)
    : counts_(std::make_shared<Counts>(std::move(budget), cap)),
      storage_(json::make_shared_resource<CountedMemory>(counts_)) {}

void InboundShare::charge(std::size_t bytes) {
  counts_->charge(bytes);
}

void InboundShare::release(std::size_t bytes) {
  counts_->release(bytes);
}

std::size_t InboundShare::room() const {
  const Counts& c = *counts_;
  if (c.settled.load()) return c.cap;
  const std::size_t used = c.budget->used();
  const std::size_t free = used < c.budget->total() ? c.budget->total() - used : 0;
  return std::min(c.cap - c.held.load(), free);
}

void InboundShare::settle() {
  if (counts_->settled.exchange(true)) return;
  counts_->budget->give(counts_->held.exchange(0));
}

json::object unpackStateFrame(std::string_view bytes, InboundShare& share) {
  // The text may take all the room there is; what it does not use is given back at once.
  const std::size_t limit = std::min(kStateMessageMaxBytes, share.room());
  share.charge(limit);
  std::string text;
  try {
    text = gzipDecompress(bytes, limit);
  } catch (...) {
    share.release(limit);
    throw;
  }
  share.release(limit - text.size());
  const TextCharge held{share, text.size()};
  json::value v = parseJson(text,
                            json::make_shared_resource<json::monotonic_resource>(
                                _firstBlock(text.size(), share, 6), share.storage()),
                            kStateMessageMaxDepth);
  if (!v.is_object()) throw JsonFormatError("", "a state message is not a JSON object");
  return std::move(v.get_object());
}

json::value parseTextFrame(std::string_view text, InboundShare& share) {
  share.charge(text.size());
  const TextCharge held{share, text.size()};
  return parseJson(text, json::make_shared_resource<json::monotonic_resource>(
                             _firstBlock(text.size(), share, 4), share.storage()));
}

}  // namespace dravik
