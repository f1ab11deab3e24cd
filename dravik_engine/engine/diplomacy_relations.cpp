// The base relation of a country pair: what blocs, pacts, trade, geography,
// government and sanctions give it. Read from caches of the treaty and bloc
// lists so that a pass over every pair does not scan those lists per pair.

#include <algorithm>
#include <cstddef>

#include "data/world_atlas.h"
#include "engine/diplomacy_system.h"
#include "engine/sim.h"

namespace dravik {

namespace {

// A penalty between members of two blocs named by id, given when each country belongs to one of
// the two and not to both.
struct Rivalry {
  std::string_view first;
  std::string_view second;
  double amount;
};

constexpr Rivalry kRivalries[] = {
    {"atlantic", "collective_security", -28},
    {"atlantic", "eurasian_bloc", -10},
};

// One key for both orders of a pair, unique while both indices are below n: with n = 200, (7, 2)
// and (2, 7) both give 2 * 200 + 7 = 407. The cast comes first so the product is computed in 64
// bits.
std::int64_t pairOf(int a, int b, int n) {
  return static_cast<std::int64_t>(std::min(a, b)) * n + std::max(a, b);
}

bool sanctionedBy(const GameState& s, int sanctioned, int by) {
  const std::vector<std::int64_t>* who = s.sanctions.get(sanctioned);
  return who && std::find(who->begin(), who->end(), by) != who->end();
}

}  // namespace

// Empties and refills all three caches. baseRelation calls it only when the country count differs
// from the cached size, so after a treaty or bloc changes it must be called for the change to
// show.
void DiplomacySystem::_buildCaches() const {
  const GameState& s = sim_.state;
  const int n = s.n();
  pactPairs_.clear();
  tradePairs_.clear();
  for (const Treaty& t : s.treaties) {
    if (!t.active || t.a == t.b || t.a < 0 || t.b < 0 || t.a >= n || t.b >= n) continue;
    const std::int64_t key = pairOf(static_cast<int>(t.a), static_cast<int>(t.b), n);
    if (t.type == TreatyType::defensePact) pactPairs_.insert(key);
    if (t.type == TreatyType::freeTrade) tradePairs_.insert(key);
  }
  blocsOf_.assign(static_cast<std::size_t>(n), {});
  for (std::size_t b = 0; b < s.blocs.size(); ++b)
    for (std::int64_t member : s.blocs[b].members) {
      if (member < 0 || member >= n) continue;
      auto& list = blocsOf_[static_cast<std::size_t>(member)];
      // A member listed twice in a bloc is kept once, or the bonus for that shared bloc would be
      // added twice.
      if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
    }
}

double DiplomacySystem::baseRelation(int a, int b) const {
  const GameState& s = sim_.state;
  const int n = s.n();
  if (blocsOf_.size() != static_cast<std::size_t>(n)) _buildCaches();
  const auto& blocsA = blocsOf_.at(static_cast<std::size_t>(a));
  const auto& blocsB = blocsOf_.at(static_cast<std::size_t>(b));
  double r = 0;
  for (std::size_t bloc : blocsA) {
    if (std::find(blocsB.begin(), blocsB.end(), bloc) == blocsB.end()) continue;
    const std::string& kind = s.blocs[bloc].kind;
    // Added per shared bloc: one military bloc and one of a kind not named here give 30 + 18 = 48.
    r += kind == "military" || kind == "comprehensive" ? 30 : 18;
  }
  const std::int64_t key = pairOf(a, b, n);
  if (pactPairs_.contains(key)) r += 30;
  if (tradePairs_.contains(key)) r += 10;

  const CountryDef& da = s.atlasRef().countries.at(static_cast<std::size_t>(a));
  const CountryDef& db = s.atlasRef().countries.at(static_cast<std::size_t>(b));
  // A record without a subregion or continent shares it with nobody.
  if (!da.subregion.empty() && da.subregion == db.subregion)
    r += 6;
  else if (!da.continent.empty() && da.continent == db.continent)
    r += 3;
  if (s.countries[static_cast<std::size_t>(a)].government == s.countries[static_cast<std::size_t>(b)].government)
    r += 4;
  if (sim_.index.landNeighbors(a).contains(b)) r -= 8;
  if (sanctionedBy(s, a, b)) r -= 25;
  if (sanctionedBy(s, b, a)) r -= 25;

  const auto memberOf = [&](const std::vector<std::size_t>& list, std::string_view id) {
    return std::any_of(list.begin(), list.end(), [&](std::size_t bloc) { return s.blocs[bloc].id == id; });
  };
  for (const Rivalry& row : kRivalries) {
    const bool aX = memberOf(blocsA, row.first), aY = memberOf(blocsA, row.second);
    const bool bX = memberOf(blocsB, row.first), bY = memberOf(blocsB, row.second);
    // Being in both blocs cancels the row. Rows add up: a country in atlantic alone facing one in
    // both collective_security and eurasian_bloc loses 28 + 10 = 38.
    if ((aX && !aY && bY && !bX) || (aY && !aX && bX && !bY)) r += row.amount;
  }
  return r;
}

}  // namespace dravik
