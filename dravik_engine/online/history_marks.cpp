#include "online/history_marks.h"

#include <atomic>
#include <cstring>
#include <type_traits>

#include "model/game_state.h"

namespace dravik {

namespace {

// Compared as bytes: equal bytes are equal bits in every field, so 0.0 and
// -0.0 (written apart) differ. A field added with padding would compare
// padding too; then this needs a field-by-field comparison.
static_assert(std::is_trivially_copyable_v<CountrySnapshot>);
static_assert(sizeof(CountrySnapshot) == 7 * 8, "CountrySnapshot holds its seven fields without padding");

bool sameBits(const std::vector<CountrySnapshot>& a, const std::vector<CountrySnapshot>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(CountrySnapshot)) == 0);
}

std::uint64_t newMark() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void HistoryMarks::take(const GameState& state) {
  const std::size_t n = state.countries.size();
  last_.resize(n);
  marks_.resize(n, 0);
  for (std::size_t c = 0; c < n; ++c) {
    const std::vector<CountrySnapshot>& history = state.countries[c].history;
    if (marks_[c] && sameBits(history, last_[c])) continue;
    last_[c] = history;
    marks_[c] = newMark();
  }
}

}  // namespace dravik
