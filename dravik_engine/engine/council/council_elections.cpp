// The yearly election of the council's elected seats (single player): each
// region fills its open seats from its best campaigners; a computer country
// may still lose its turn, the player wins only close to the best score.

#include <algorithm>
#include <cmath>
#include <map>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/council/council_regions.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/diplomacy_system.h"

namespace dravik {

namespace {

constexpr std::int64_t kElectionEvery = 365;
// Two election periods, so a seat won at one election is still held at the next.
constexpr std::int64_t kSeatDays = 730;
constexpr double kPlayerShare = 0.85;
constexpr double kComputerChance = 0.75;

}  // namespace

// GDP is floored at 1 before the root, so a zero or negative one adds 0.02 instead of failing. A
// GDP of 1,000,000 gives 20; world opinion 50, reputation 60 and prestige 40 add 15, 12 and 8, for
// 55 before the campaign stat.
double CouncilSystem::campaignScore(int country) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  return std::sqrt(std::max(c.gdp, 1.0)) * 0.02 + sim_.diplomacy().worldOpinion(country) * 0.3 +
         c.reputation * 0.2 + c.prestige * 0.2 + s.stat("campaign_" + std::to_string(country));
}

void CouncilSystem::_election() {
  GameState& s = sim_.state;
  CouncilState& council = s.council;
  council.nextElection = s.day + kElectionEvery;
  // Gathered first and erased afterwards, so the map is not changed while it is being walked. The
  // seats must go before the held ones are counted, or they would not come open in this election.
  std::vector<std::int64_t> ended;
  for (const auto& [member, until] : council.elected)
    if (until <= s.day) ended.push_back(member);
  for (std::int64_t member : ended) council.elected.erase(member);

  const auto regionOf = [&](std::int64_t c) {
    return seatRegion(s.atlasRef().countries.at(static_cast<std::size_t>(c)).continent);
  };
  std::map<std::string_view, int> held;
  for (const auto& [member, until] : council.elected) ++held[regionOf(member)];

  for (const SeatRegion& region : kSeatRegions) {
    // A region without members reads as 0 held. With 3 seats and 1 held, 2 are open.
    int open = region.seats - held[region.name];
    if (open <= 0) continue;
    std::vector<std::pair<int, double>> candidates;
    for (int c = 0; c < s.n(); ++c) {
      if (!s.countries[static_cast<std::size_t>(c)].alive || council.isMember(c) ||
          regionOf(c) != region.name)
        continue;
      candidates.emplace_back(c, campaignScore(c));
    }
    if (candidates.empty()) continue;
    // Stable, so equal scores keep country order and the lower index goes first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const double best = candidates.front().second;
    for (std::size_t i = 0; i < candidates.size() && open > 0; ++i) {
      const auto [country, score] = candidates[i];
      const bool player = s.isHuman(country);
      // With a best score of 80 a player needs 68, and the top candidate needs no comparison. Each
      // computer candidate reached takes one random draw and a player takes none, so changing the
      // order here changes later draws. There is a single pass: seats stay open if too many draws
      // fail.
      const bool wins =
          player ? (i == 0 || score >= kPlayerShare * best) : s.rng.nextDouble() < kComputerChance;
      if (!wins) continue;
      council.elected.insertOrAssign(country, s.day + kSeatDays);
      --open;
      if (!player) continue;
      s.addNews(NewsItem(s.day, NewsKind::council, s.nameOf(country) + " تفوز بمقعد في مجلس الأمن العالمي",
                         {.countries = {country}, .importance = 2}));
      sim_.notify(country,
                  SimNotice(NoticeKind::success, "فزنا بمقعد في مجلس الأمن العالمي لعامين", {.pause = true}));
      s.tally(country, "councilSeats");
    }
  }
}

}  // namespace dravik
