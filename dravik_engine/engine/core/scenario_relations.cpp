// Blocs, defence pacts, relations, free trade, the council and knowledge of the modern build.

#include <algorithm>
#include <cstddef>
#include <set>

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/scenario_tables.h"
#include "engine/core/sim.h"
#include "engine/council/council_regions.h"
#include "engine/diplomacy/diplomacy_system.h"

namespace dravik {

namespace {

// The draw for elected seats is held among this many of a region's largest economies.
constexpr std::size_t kCandidatesPerRegion = 12;
constexpr std::int64_t kShortTerm = 730;
constexpr std::int64_t kLongTerm = 1'460;
constexpr std::int64_t kFirstElection = 365;
// Each member of an economic bloc trades freely with the next five of the list.
constexpr std::size_t kFreeTradeReach = 5;

// Leaves the treaty lookup stale: callers add their whole batch and then call invalidateTreaties
// once.
void addTreaty(GameState& s, TreatyType type, int a, int b) {
  Treaty t;
  t.id = s.newId();
  t.type = type;
  t.a = a;
  t.b = b;
  s.treaties.push_back(std::move(t));
}

}  // namespace

std::string_view ScenarioBuilder::_group(std::string_view continent) {
  return seatRegion(continent);
}

// The multipolar scenario returns before the pacts as well, so it starts with neither blocs nor
// defence pacts. Members whose id the atlas does not know are left out, and a bloc with none left
// is not created.
void ScenarioBuilder::_initBlocs(std::string_view scenario) {
  if (scenario == "multipolar") return;
  GameState& s = state();
  for (const BlocDef& def : atlas->blocs) {
    std::vector<std::int64_t> members;
    for (const std::string& id : def.members)
      if (const std::optional<int> c = atlas->indexOf(std::string_view(id))) members.push_back(*c);
    if (members.empty()) continue;
    // The member with the highest GDP leads; on a tie the one listed first stays leader.
    std::int64_t leader = members.front();
    for (std::int64_t m : members)
      if (s.countries[static_cast<std::size_t>(m)].gdp > s.countries[static_cast<std::size_t>(leader)].gdp)
        leader = m;
    Bloc& bloc = s.blocs.emplace_back();
    bloc.id = def.id;
    bloc.name = def.name;
    bloc.kind = def.kind;
    bloc.color = def.color;
    bloc.members = std::move(members);
    bloc.leader = leader;
    bloc.founded = 0;
  }
  for (const auto& [first, second] : atlas->defensePacts) {
    const std::optional<int> a = atlas->indexOf(std::string_view(first));
    const std::optional<int> b = atlas->indexOf(std::string_view(second));
    // A pact of a country with itself binds nobody.
    if (a && b && *a != *b) addTreaty(s, TreatyType::defensePact, *a, *b);
  }
  s.invalidateTreaties();
}

// Needs the blocs from _initBlocs, as free trade is derived from their member lists.
void ScenarioBuilder::_initRelations(Sim& sim, std::string_view scenario) {
  GameState& s = sim.state;
  const int n = s.n();
  const bool random = scenario == "random_world";
  // Base relations come before the free trade below, so they count no free trade.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      // The random world maps a draw from 0 to 1 onto -60 to 60. Otherwise the pair's base
      // relation shifts by -15 to 15, fixed by the seed. Each pair is visited once with i below j;
      // changing the loop order would hand the random draws to other pairs.
      const double relation = random ? rng.nextDouble() * 120 - 60
                                     : sim.diplomacy().baseRelation(i, j) + pairJitter(i, j, s.seed, 31);
      s.setRelation(i, j, relation);
    }
  for (std::size_t b = 0; b < s.blocs.size(); ++b) {
    if (!s.blocs[b].economic()) continue;
    const std::vector<std::int64_t> members = s.blocs[b].members;
    // The reach does not wrap around the end of the list. In a bloc of seven, 20 of the 21 pairs
    // get a treaty and just the first and last members have none, so the order of members matters.
    for (std::size_t a = 0; a < members.size(); ++a)
      for (std::size_t c = a + 1; c < members.size() && c <= a + kFreeTradeReach; ++c)
        if (members[a] != members[c])
          addTreaty(s, TreatyType::freeTrade, static_cast<int>(members[a]), static_cast<int>(members[c]));
  }
  s.invalidateTreaties();
}

// Permanent members are settled first because the regional draws must leave them out.
void ScenarioBuilder::_initCouncil() {
  GameState& s = state();
  CouncilState& council = s.council;
  council.permanent.clear();
  council.elected.clear();
  for (const std::string& id : atlas->councilPermanent)
    if (const std::optional<int> c = atlas->indexOf(std::string_view(id))) council.permanent.push_back(*c);
  const auto permanent = [&council](int c) {
    return std::find(council.permanent.begin(), council.permanent.end(), c) != council.permanent.end();
  };

  // Alternates with every seat filled and carries over between regions: three seats filled with
  // 730, 1,460 and 730 make the next region start at 1,460. This staggers the ends of the terms.
  std::int64_t term = kShortTerm;
  for (const SeatRegion& region : kSeatRegions) {
    std::vector<int> candidates;
    for (int c = 0; c < s.n(); ++c)
      if (!permanent(c) && _group(atlas->countries[static_cast<std::size_t>(c)].continent) == region.name)
        candidates.push_back(c);
    // Sorting has to come before the cut below, or the cut would keep the lowest indices instead
    // of the largest economies. Equal GDP keeps index order.
    std::stable_sort(candidates.begin(), candidates.end(), [&s](int a, int b) {
      return s.countries[static_cast<std::size_t>(a)].gdp > s.countries[static_cast<std::size_t>(b)].gdp;
    });
    if (candidates.size() > kCandidatesPerRegion) candidates.resize(kCandidatesPerRegion);
    for (int seat = 0; seat < region.seats && !candidates.empty(); ++seat) {
      // A single candidate left takes the seat without a draw.
      const auto pick = static_cast<std::size_t>(rng.nextInt(static_cast<std::int64_t>(candidates.size())));
      council.elected.insertOrAssign(candidates[pick], term);
      // Removing the winner stops one country from taking two seats. A region that runs out of
      // candidates leaves its other seats empty.
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
      term = term == kShortTerm ? kLongTerm : kShortTerm;
    }
  }
  council.nextElection = kFirstElection;
}

// Knowledge is set per direction, since the satellites counted are those of j, the country that
// knows. It reads the bloc lists, so the blocs must exist by then. A land neighbour in a shared
// bloc, seen with 3 satellites, gets 35 + 15 + 18 = 68; the highest start is 80.
void ScenarioBuilder::_initKnowledge(Sim& sim) {
  GameState& s = sim.state;
  const int n = s.n();
  // Bloc positions per country, gathered once so that the pair loop need not search every member
  // list.
  std::vector<std::vector<std::size_t>> blocsOf(static_cast<std::size_t>(n));
  for (std::size_t b = 0; b < s.blocs.size(); ++b)
    for (std::int64_t m : s.blocs[b].members)
      if (m >= 0 && m < n) blocsOf[static_cast<std::size_t>(m)].push_back(b);
  // Sharing several blocs counts the same as sharing one.
  const auto shareBloc = [&blocsOf](int j, int k) {
    const auto& mine = blocsOf[static_cast<std::size_t>(j)];
    const auto& theirs = blocsOf[static_cast<std::size_t>(k)];
    return std::any_of(mine.begin(), mine.end(), [&](std::size_t b) {
      return std::find(theirs.begin(), theirs.end(), b) != theirs.end();
    });
  };
  for (int j = 0; j < n; ++j) {
    const auto satellites =
        static_cast<double>(s.countries[static_cast<std::size_t>(j)].depotCount(UnitType::spySatellite));
    // Five satellites reach the cap; more add nothing.
    const double fromSpace = std::min(6 * satellites, 30.0);
    const std::set<int>& neighbors = sim.index.landNeighbors(j);
    for (int k = 0; k < n; ++k) {
      if (k == j) continue;
      double x = neighbors.contains(k) ? 35 : 15;
      if (shareBloc(j, k)) x += 15;
      s.setKnows(j, k, x + fromSpace);
    }
  }
}

}  // namespace dravik
