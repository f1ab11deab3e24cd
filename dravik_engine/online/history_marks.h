#pragma once
// Which countries' monthly histories changed from one broadcast to the next.
// A history is the largest part of a player's mine and changes once a month,
// yet the mine's memo could only tell an unchanged one by reading every entry
// of the full state's copy. Taken with the state the full state is written
// from, a country's mark stays while its history is the same to the bit and
// is new whenever it changed; a mark is never given twice, by any instance,
// so a text written for a mark is the text of that history wherever it is met.
// A new mark also says how much of the history before it the new one kept: a
// month adds an entry at the end and, at the cap, drops the oldest, so a text
// of the old history's entries serves nearly all of the new one unread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/country_records.h"

namespace dravik {

struct GameState;

struct HistoryMark {
  std::uint64_t id = 0;
  /// The mark of the history this one came from, when it kept a run of it (0
  /// when not): entries [0, kept) are that one's [dropped, dropped + kept), bit for bit.
  std::uint64_t from = 0;
  std::size_t dropped = 0;
  std::size_t kept = 0;
};

class HistoryMarks {
 public:
  /// Compares each country's history with the one of the last take. Run on
  /// the state's own thread, right before or after its toJson.
  void take(const GameState& state);
  /// By country index, as of the last take.
  const std::vector<HistoryMark>& marks() const { return marks_; }

 private:
  std::vector<std::vector<CountrySnapshot>> last_;
  std::vector<HistoryMark> marks_;
};

}  // namespace dravik
