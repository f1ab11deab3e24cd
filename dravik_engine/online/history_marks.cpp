#include "online/history_marks.h"

#include <algorithm>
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
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(CountrySnapshot)) == 0);
}

std::uint64_t newMark() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// How many of the oldest entries a new history may have dropped and still be
// told to follow the old one (a capped history drops one a month).
constexpr std::size_t kDroppedAtMost = 4;

// The longest run of `before`, from one of its first entries, that `now`
// starts with, and where it started; kept 0 when there is none.
HistoryMark following(const std::vector<CountrySnapshot>& now, const std::vector<CountrySnapshot>& before) {
  HistoryMark out;
  for (std::size_t dropped = 0; dropped <= kDroppedAtMost && dropped < before.size(); ++dropped) {
    const std::size_t kept = std::min(now.size(), before.size() - dropped);
    if (kept == 0) break;
    if (std::memcmp(now.data(), before.data() + dropped, kept * sizeof(CountrySnapshot)) == 0) {
      out.dropped = dropped;
      out.kept = kept;
      return out;
    }
  }
  return out;
}

}  // namespace

void HistoryMarks::take(const GameState& state) {
  const std::size_t n = state.countries.size();
  last_.resize(n);
  marks_.resize(n);
  for (std::size_t c = 0; c < n; ++c) {
    const std::vector<CountrySnapshot>& history = state.countries[c].history;
    HistoryMark& mark = marks_[c];
    if (mark.id && sameBits(history, last_[c])) continue;
    HistoryMark next = mark.id ? following(history, last_[c]) : HistoryMark{};
    if (next.kept) next.from = mark.id;
    next.id = newMark();
    mark = next;
    last_[c] = history;
  }
}

}  // namespace dravik
