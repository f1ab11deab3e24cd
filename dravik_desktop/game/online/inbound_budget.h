#pragma once
// The memory a round link's messages may take on their way in: the frames
// that wait to be unpacked, the text they unpack to and the trees that text
// parses into, until each message is handed on to the assembler. A frame of a
// few kilobytes can unpack to tens of megabytes of text and ten times that in
// a tree, so the frame's size says nothing: what each message takes is
// counted as it is taken, against a cap of its own and against the link's
// budget, and a message that would pass either is refused before it grows.
//
// The counts are atomic: messages are unpacked on workers side by side.

#include <boost/json/storage_ptr.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/json_fwd.h"

namespace dravik {

/// A message that would take more memory than it may: what it holds so far is given back.
struct InboundTooLarge : std::length_error {
  using std::length_error::length_error;
};

/// What all the messages on their way in may hold together.
class InboundBudget {
 public:
  explicit InboundBudget(std::size_t total) : total_(total) {}
  InboundBudget(const InboundBudget&) = delete;
  InboundBudget& operator=(const InboundBudget&) = delete;

  /// Takes `bytes`; nothing, and false, when they do not fit.
  bool take(std::size_t bytes);
  void give(std::size_t bytes);
  std::size_t used() const { return used_.load(std::memory_order_relaxed); }
  std::size_t total() const { return total_; }
  /// The most that was ever held at once.
  std::size_t peak() const { return peak_.load(std::memory_order_relaxed); }

 private:
  const std::size_t total_;
  std::atomic<std::size_t> used_{0};
  std::atomic<std::size_t> peak_{0};
};

/// One message's share of a budget, at most `cap`: the memory its tree is built in, and the counts of
/// what it holds. The tree keeps the counts alive; once the message is handed on, `settle` takes its bytes
/// off the budget, as they belong to the link's working state from then on. Copies share the counts.
class InboundShare {
 public:
  InboundShare(std::shared_ptr<InboundBudget> budget, std::size_t cap);

  /// Counts `bytes` held outside the tree (the unpacked text); throws InboundTooLarge when they do not fit.
  void charge(std::size_t bytes);
  void release(std::size_t bytes);
  /// What may still be charged.
  std::size_t room() const;
  /// The message is handed on: what it holds leaves the budget, and nothing it takes later is counted.
  void settle();
  /// The memory to build the message's tree in; every block it takes is charged.
  const json::storage_ptr& storage() const { return storage_; }

  struct Counts;

 private:
  std::shared_ptr<Counts> counts_;
  json::storage_ptr storage_;
};

/// A state frame (gzip, UTF-8, a JSON object) unpacked within `share`: the text may take what the share
/// has room for, the tree what is left beside it. Throws for a frame that is not one, or too large.
json::object unpackStateFrame(std::string_view bytes, InboundShare& share);
/// A text frame's JSON within `share`. Throws for text that is not JSON, or too large.
json::value parseTextFrame(std::string_view text, InboundShare& share);

}  // namespace dravik
