// The base relation of a country pair: what blocs, pacts, trade, geography,
// government and sanctions give it; the weekly drift towards it; and how the
// world sees a country. Read from caches of the treaty and bloc lists so that a
// pass over every pair does not scan those lists per pair.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <map>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"

namespace dravik {

namespace {

struct Rivalry {
  std::string_view first;
  std::string_view second;
  double amount;
};

constexpr Rivalry kRivalries[] = {
    {"atlantic", "collective_security", -28},
    {"atlantic", "eurasian_bloc", -10},
};

constexpr double kDriftShare = 0.025;
constexpr double kReputationFloor = 60;
constexpr double kReputationRecovery = 0.15;

std::size_t pairOf(int a, int b, int n) {
  return static_cast<std::size_t>(std::min(a, b)) * static_cast<std::size_t>(n) +
         static_cast<std::size_t>(std::max(a, b));
}

bool binding(const Bloc& bloc) {
  return bloc.kind == "military" || bloc.kind == "comprehensive";
}

bool sanctionedBy(const GameState& s, int sanctioned, int by) {
  if (s.sanctions.empty()) return false;
  const std::vector<std::int64_t>* who = s.sanctions.get(sanctioned);
  return who && std::find(who->begin(), who->end(), by) != who->end();
}

/// Each distinct text as a number in order of first sight; an empty text is -1.
std::vector<int> numbered(const std::vector<CountryDef>& countries, std::string CountryDef::*field) {
  std::map<std::string, int, std::less<>> seen;
  std::vector<int> out;
  out.reserve(countries.size());
  for (const CountryDef& c : countries) {
    const std::string& text = c.*field;
    if (text.empty()) {
      out.push_back(-1);
      continue;
    }
    out.push_back(seen.try_emplace(text, static_cast<int>(seen.size())).first->second);
  }
  return out;
}

/// The fixed offset of a pair around its base relation, -15..15, from the world seed.
int pairOffset(std::int64_t seed, int i, int j) {
  const std::uint64_t k = static_cast<std::uint64_t>(seed + 7919 * static_cast<std::int64_t>(i) +
                                                     104729 * static_cast<std::int64_t>(j)) &
                          0xFFFF;
  return static_cast<int>(k % 31) - 15;
}

/// What binds or divides a pair, each term counted by the base relation.
struct PairTerms {
  int bindingBlocs = 0;  // shared military or comprehensive blocs
  int otherBlocs = 0;
  bool pact = false;
  bool freeTrade = false;
  bool sameSubregion = false;
  bool sameContinent = false;
  bool sameGovernment = false;
  bool neighbours = false;
  int sanctions = 0;  // one for each of the two that sanctions the other
  double rivalry = 0;

  double sum() const {
    return bindingBlocs * 30 + otherBlocs * 18 + (pact ? 30 : 0) + (freeTrade ? 10 : 0) +
           (sameSubregion   ? 6
            : sameContinent ? 3
                            : 0) +
           (sameGovernment ? 4 : 0) - (neighbours ? 8 : 0) - sanctions * 25 + rivalry;
  }
};

/// The caches the base relation reads, as _buildCaches left them.
struct Cached {
  const std::vector<std::uint8_t>& pairFlags;
  const std::vector<int>& subregionOf;
  const std::vector<int>& continentOf;
};

/// The rivalry between two countries of their rival-bloc marks, each row's amount added in row order.
double rivalryOf(unsigned maskA, unsigned maskB) {
  double rivalry = 0;
  for (std::size_t row = 0; row < std::size(kRivalries); ++row) {
    const unsigned x = 1u << (2 * row), y = 2u << (2 * row);
    const bool aX = maskA & x, aY = maskA & y, bX = maskB & x, bY = maskB & y;
    if ((aX && !aY && bY && !bX) || (aY && !aX && bX && !bY)) rivalry += kRivalries[row].amount;
  }
  return rivalry;
}

// Every pair of marks two rows of rivals can give, for the weekly pass over all pairs.
constexpr std::size_t kRivalMarks = 1u << (2 * std::size(kRivalries));
static_assert(kRivalMarks <= 16, "a table of every pair of marks stays small");
using RivalryTable = std::array<double, kRivalMarks * kRivalMarks>;

RivalryTable rivalryTable() {
  RivalryTable table{};
  for (unsigned a = 0; a < kRivalMarks; ++a)
    for (unsigned b = 0; b < kRivalMarks; ++b) table[a * kRivalMarks + b] = rivalryOf(a, b);
  return table;
}

/// Fills in the terms the caches answer, with the pair's rivalry as given, and gives the sum of all terms.
double withCachedTerms(PairTerms& t, const Cached& cached, int a, int b, int n, std::uint8_t pactFlag,
                       std::uint8_t tradeFlag, double rivalry) {
  const std::uint8_t flags = cached.pairFlags[pairOf(a, b, n)];
  t.pact = flags & pactFlag;
  t.freeTrade = flags & tradeFlag;
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  // A record without a subregion or continent shares it with nobody.
  t.sameSubregion = cached.subregionOf[ua] >= 0 && cached.subregionOf[ua] == cached.subregionOf[ub];
  t.sameContinent = cached.continentOf[ua] >= 0 && cached.continentOf[ua] == cached.continentOf[ub];
  t.rivalry = rivalry;
  return t.sum();
}

}  // namespace

void DiplomacySystem::_buildCaches() const {
  const GameState& s = sim_.state;
  const int n = s.n();
  pairFlags_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  for (const Treaty& t : s.treaties) {
    if (!t.active || t.a == t.b || t.a < 0 || t.b < 0 || t.a >= n || t.b >= n) continue;
    std::uint8_t& flags = pairFlags_[pairOf(static_cast<int>(t.a), static_cast<int>(t.b), n)];
    if (t.type == TreatyType::defensePact) flags |= kPactFlag;
    if (t.type == TreatyType::freeTrade) flags |= kTradeFlag;
  }
  blocsOf_.assign(static_cast<std::size_t>(n), {});
  for (std::size_t b = 0; b < s.blocs.size(); ++b)
    for (std::int64_t member : s.blocs[b].members) {
      if (member < 0 || member >= n) continue;
      auto& list = blocsOf_[static_cast<std::size_t>(member)];
      if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
    }
  rivalBlocs_.assign(static_cast<std::size_t>(n), 0);
  for (int c = 0; c < n; ++c) {
    std::uint8_t mask = 0;
    for (std::size_t bloc : blocsOf_[static_cast<std::size_t>(c)]) {
      for (std::size_t row = 0; row < std::size(kRivalries); ++row) {
        if (s.blocs[bloc].id == kRivalries[row].first) mask |= static_cast<std::uint8_t>(1u << (2 * row));
        if (s.blocs[bloc].id == kRivalries[row].second) mask |= static_cast<std::uint8_t>(2u << (2 * row));
      }
    }
    rivalBlocs_[static_cast<std::size_t>(c)] = mask;
  }
  const std::vector<CountryDef>& defs = s.atlasRef().countries;
  subregionOf_ = numbered(defs, &CountryDef::subregion);
  continentOf_ = numbered(defs, &CountryDef::continent);
}

double DiplomacySystem::baseRelation(int a, int b) const {
  const GameState& s = sim_.state;
  const int n = s.n();
  if (blocsOf_.size() != static_cast<std::size_t>(n)) _buildCaches();
  PairTerms t;
  const auto& blocsB = blocsOf_.at(static_cast<std::size_t>(b));
  for (std::size_t bloc : blocsOf_.at(static_cast<std::size_t>(a))) {
    if (std::find(blocsB.begin(), blocsB.end(), bloc) == blocsB.end()) continue;
    ++(binding(s.blocs[bloc]) ? t.bindingBlocs : t.otherBlocs);
  }
  const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
  t.sameGovernment = s.countries[ua].government == s.countries[ub].government;
  t.neighbours = sim_.index.landNeighbors(a).contains(b);
  t.sanctions = sanctionedBy(s, a, b) + sanctionedBy(s, b, a);
  return withCachedTerms(t, {pairFlags_, subregionOf_, continentOf_}, a, b, n, kPactFlag, kTradeFlag,
                         rivalryOf(rivalBlocs_[ua], rivalBlocs_[ub]));
}

void DiplomacySystem::weekly() {
  _buildCaches();
  GameState& s = sim_.state;
  const int n = s.n();
  const auto un = static_cast<std::size_t>(n);

  // The live parts of the base relation, looked up once for the whole pass:
  // bloc memberships as bit sets, borders, forms of government and sanctions.
  const std::size_t words = (s.blocs.size() + 63) / 64;
  std::vector<std::uint64_t> members(un * words, 0), bindingBlocs(words, 0);
  for (std::size_t b = 0; b < s.blocs.size(); ++b) {
    if (binding(s.blocs[b])) bindingBlocs[b / 64] |= 1ull << (b % 64);
  }
  for (std::size_t c = 0; c < un; ++c)
    for (std::size_t b : blocsOf_[c]) members[c * words + b / 64] |= 1ull << (b % 64);
  std::vector<std::uint8_t> borders(un * un, 0), sanctioned(un * un, 0);
  for (int c = 0; c < n; ++c)
    for (int other : sim_.index.landNeighbors(c)) {
      if (other >= 0 && other < n)
        borders[static_cast<std::size_t>(c) * un + static_cast<std::size_t>(other)] = 1;
    }
  for (const auto& [target, by] : s.sanctions)
    for (std::int64_t c : by) {
      if (target >= 0 && target < n && c >= 0 && c < n && c != target)
        sanctioned[static_cast<std::size_t>(target) * un + static_cast<std::size_t>(c)] = 1;
    }
  std::map<std::string_view, int> governmentIds;
  std::vector<int> government(un);
  for (std::size_t c = 0; c < un; ++c) {
    government[c] =
        governmentIds.try_emplace(s.countries[c].government, static_cast<int>(governmentIds.size()))
            .first->second;
  }

  const Cached cached{pairFlags_, subregionOf_, continentOf_};
  static const RivalryTable rivalries = rivalryTable();

  // Who is at war with whom today, from one walk of the wars: as for
  // GameState::atWar, the first active war that sets a pair against each other decides.
  enum : std::uint8_t { kUnknown, kFighting, kCeasefire };
  std::vector<std::uint8_t> war(un * un, kUnknown);
  for (const War& w : s.wars) {
    if (!w.active) continue;
    const std::uint8_t mark = w.ceasefireUntil < s.day ? kFighting : kCeasefire;
    for (std::int64_t a : w.attackers)
      for (std::int64_t d : w.defenders) {
        if (a < 0 || d < 0 || a >= n || d >= n || a == d) continue;
        std::uint8_t& cell = war[pairOf(static_cast<int>(a), static_cast<int>(d), n)];
        if (cell == kUnknown) cell = mark;
      }
  }

  for (int i = 0; i < n; ++i) {
    const auto ui = static_cast<std::size_t>(i);
    if (!s.countries[ui].alive) continue;
    for (int j = i + 1; j < n; ++j) {
      const auto uj = static_cast<std::size_t>(j);
      if (!s.countries[uj].alive || war[pairOf(i, j, n)] == kFighting) continue;
      PairTerms t;
      for (std::size_t w = 0; w < words; ++w) {
        const std::uint64_t shared = members[ui * words + w] & members[uj * words + w];
        t.bindingBlocs += std::popcount(shared & bindingBlocs[w]);
        t.otherBlocs += std::popcount(shared & ~bindingBlocs[w]);
      }
      t.sameGovernment = government[ui] == government[uj];
      t.neighbours = borders[ui * un + uj];
      t.sanctions = sanctioned[ui * un + uj] + sanctioned[uj * un + ui];
      // The pair's two cells read and written in place, as relation and setRelation do
      // for two different countries: the pass visits every pair of the world.
      float& cell = s.relations[ui * un + uj];
      const double r = cell;
      const double rivalry = rivalries[rivalBlocs_[ui] * kRivalMarks + rivalBlocs_[uj]];
      const double target =
          withCachedTerms(t, cached, i, j, n, kPactFlag, kTradeFlag, rivalry) + pairOffset(s.seed, i, j);
      cell = static_cast<float>(std::clamp(r + (target - r) * kDriftShare, -100.0, 100.0));
      s.relations[uj * un + ui] = cell;
    }
  }

  for (CountryState& c : s.countries) {
    if (c.reputation < kReputationFloor)
      c.reputation = std::min(kReputationFloor, c.reputation + kReputationRecovery);
  }
}

double DiplomacySystem::worldOpinion(int country) const {
  const GameState& s = sim_.state;
  double sum = 0;
  int count = 0;
  for (int k = 0; k < s.n(); ++k) {
    if (k == country || !s.countries[static_cast<std::size_t>(k)].alive) continue;
    sum += s.relation(country, k);
    ++count;
  }
  return count ? sum / count : 0;
}

}  // namespace dravik
