#pragma once
// What a round server's mines keep from one broadcast for the next, and the
// prints its texts are checked against.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/json_util.h"

namespace dravik {

class MineText;
class PrivateParts;

/// What one broadcast's mines keep for the next: the text of each country's
/// history entries and of each private letter, with the record each was
/// written from. A history grows at its end and drops its oldest entry at its
/// cap, and a letter once sent stays as it is, so from one day to the next
/// nearly every record comes back unchanged; a text is reused only when its
/// record equals the one it came from, field by field, so any change is
/// written anew. Kept by the round server (and its benchmark) across days; it
/// serves one index at a time (the last one's letters point into it).
class MineMemo {
 public:
  MineMemo() = default;
  MineMemo(const MineMemo&) = delete;
  MineMemo& operator=(const MineMemo&) = delete;

 private:
  friend class MineText;
  friend class PrivateParts;
  // A record's text and, after it, its print: the record's kinds, keys and
  // scalars' bits in one flat run of bytes, which a record of a later day is
  // compared with in one pass (a copy of the tree would be dozens of small
  // blocks scattered over the heap). Outlives the snapshot it came from.
  struct Entry {
    std::string bytes;
    std::size_t textSize = 0;
    std::string_view text() const { return {bytes.data(), textSize}; }
    /// Whether `record` writes this entry's text: it matches the print.
    bool writes(const json::value& record) const;
    /// Written from `record`, text and print (`expected` sizes the text's first buffer).
    void write(const json::value& record, std::size_t expected);
  };
  struct Country {
    std::mutex lock;  // assistants of one country may be written on two workers
    std::vector<Entry> history;
    // The history's entries joined, as last written, and the mark of the
    // history they were written from (0 when unmarked).
    std::string joined;
    std::uint64_t joinedMark = 0;
    std::atomic<std::size_t> lastSize{0};  // of its last mine: the next one's buffer is sized from it
  };
  Country& country(std::size_t c);

  std::mutex sizing_;
  std::vector<std::unique_ptr<Country>> countries_;
  std::vector<Entry> letters_;  // the private letters with whole-number ids, as last met
  std::vector<std::pair<std::int64_t, std::size_t>> letterIds_;  // their places by id, sorted, each id once
};

}  // namespace dravik
