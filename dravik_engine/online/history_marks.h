#pragma once
// Which countries' monthly histories changed from one broadcast to the next.
// A history is the largest part of a player's mine and changes once a month,
// yet the mine's memo could only tell an unchanged one by reading every entry
// of the full state's copy. Taken with the state the full state is written
// from, a country's mark stays while its history is the same to the bit and
// is new whenever it changed; a mark is never given twice, by any instance,
// so a text written for a mark is the text of that history wherever it is met.

#include <cstdint>
#include <vector>

#include "model/country_records.h"

namespace dravik {

struct GameState;

class HistoryMarks {
 public:
  /// Compares each country's history with the one of the last take. Run on
  /// the state's own thread, right before or after its toJson.
  void take(const GameState& state);
  /// By country index, as of the last take.
  const std::vector<std::uint64_t>& marks() const { return marks_; }

 private:
  std::vector<std::vector<CountrySnapshot>> last_;
  std::vector<std::uint64_t> marks_;
};

}  // namespace dravik
