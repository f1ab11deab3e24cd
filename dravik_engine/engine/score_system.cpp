/*
 * Turns the state of the living countries into comparable scores: monthly() gathers raw figures,
 * scales each against the largest among the living, sums them by weight and ranks the sums. The
 * passes must keep this order, because scaling needs the raw row of every living country and
 * ranking needs finished scores. A country's index doubles as its position in the state's list and
 * in the raw table. Results go to the countries, the breakdowns, the histories of human countries
 * and the player's statistics.
 */
#include "engine/score_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/military_system.h"
#include "engine/sim.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// The raw rows, the weights and the fields of ScoreBreakdown share one index order. The weights
// sum to 1, so a country that leads in all six components scores 1000.
constexpr std::size_t kComponents = 6;
// Economy, military, diplomacy, technology, stability, prestige.
constexpr std::array<double, kComponents> kWeights = {0.25, 0.2, 0.2, 0.15, 0.1, 0.1};
constexpr std::size_t kMostSnapshots = 240;

// The mean relation of every other living country with the country. Relations
// are read as a save keeps them (one decimal), so a reloaded world ranks alike.
double worldOpinion(const GameState& s, int country) {
  double sum = 0;
  int others = 0;
  for (const CountryState& c : s.countries)
    if (c.alive && c.index != country) {
      sum += roundTo(s.relation(c.index, country), 1);
      ++others;
    }
  return others > 0 ? sum / others : 0;
}

}  // namespace

ScoreSystem::ScoreSystem(Sim& sim) : sim_(sim) {}

void ScoreSystem::checkOutcome() {
  // not yet: the daily end check of a single-player game
}

void ScoreSystem::monthly() {
  GameState& s = sim_.state;
  const std::size_t n = s.countries.size();
  std::vector<std::array<double, kComponents>> raw(n, std::array<double, kComponents>{});
  const std::vector<std::int64_t> council = s.council.members();
  for (CountryState& c : s.countries) {
    if (!c.alive) continue;
    std::array<double, kComponents>& r = raw[static_cast<std::size_t>(c.index)];
    // The root narrows the gap between large and small: a GDP of 400 against a leader's 1600 gives
    // 20 against 40, hence 500 economy points instead of 250.
    r[0] = std::sqrt(std::max(c.gdp, 0.0));
    // Stored on the country as well, since the history snapshot further down reads it.
    c.militaryPower = sim_.military().nationalPower(c.index);
    r[1] = std::sqrt(std::max(c.militaryPower, 0.0));
    double pacts = 0;
    for (const Treaty* t : s.treatiesOf(c.index))
      pacts += t->type == TreatyType::defensePact || t->type == TreatyType::freeTrade;
    double ledMembers = 0;
    for (const Bloc& b : s.blocs)
      if (b.leader == c.index) ledMembers += static_cast<double>(b.members.size());
    const bool seat = std::find(council.begin(), council.end(), c.index) != council.end();
    // Opinion of -100..100 is shifted to 0..100 first. Opinion 20, two pacts, a led bloc of 6, a
    // seat and reputation 50 give 60 + 4 + 9 + 10 + 10 = 93.
    r[2] = (worldOpinion(s, c.index) + 100) / 2 + 2 * pacts + 1.5 * ledMembers + (seat ? 10 : 0) +
           0.2 * c.reputation;
    double levels = 0;
    for (const auto& [branch, level] : c.tech) levels += static_cast<double>(level);
    r[3] = 4 * levels;
    r[4] = (c.approval + c.stability) / 2;
    const bool nuclear = static_cast<std::size_t>(c.index) < s.atlas->countries.size() &&
                         s.atlas->countries[static_cast<std::size_t>(c.index)].nuclear;
    r[5] = c.prestige + (nuclear ? 10 : 0);
  }
  std::array<double, kComponents> largest;
  // The tiny floor keeps the division defined when no country has anything in a component; 0 /
  // 1e-9 is then 0.
  largest.fill(1e-9);
  for (const auto& r : raw)
    for (std::size_t k = 0; k < kComponents; ++k) largest[k] = std::max(largest[k], r[k]);

  std::vector<int> living;
  for (CountryState& c : s.countries) {
    if (!c.alive) {
      c.score = 0;
      continue;
    }
    ScoreBreakdown b;
    const std::array<double, kComponents>& r = raw[static_cast<std::size_t>(c.index)];
    std::array<double, kComponents> v{};
    for (std::size_t k = 0; k < kComponents; ++k) v[k] = 1000 * r[k] / largest[k];
    b = {v[0], v[1], v[2], v[3], v[4], v[5]};
    breakdowns[c.index] = b;
    c.score = 0;
    for (std::size_t k = 0; k < kComponents; ++k) c.score += kWeights[k] * v[k];
    living.push_back(c.index);
  }
  const auto at = [&s](int i) -> CountryState& { return s.countries[static_cast<std::size_t>(i)]; };
  // Equal scores keep the order of the country list and still get different ranks.
  std::stable_sort(living.begin(), living.end(), [&](int a, int b) { return at(a).score > at(b).score; });
  for (std::size_t i = 0; i < living.size(); ++i) at(living[i]).rank = static_cast<std::int64_t>(i) + 1;

  for (int h : s.humanCountries()) {
    if (h < 0 || static_cast<std::size_t>(h) >= n) continue;
    CountryState& c = at(h);
    c.history.push_back({s.day, c.gdp, c.treasury, c.approval, c.militaryPower, c.score, c.rank});
    if (c.history.size() > kMostSnapshots) c.history.erase(c.history.begin());
  }

  if (s.player < 0 || static_cast<std::size_t>(s.player) >= n) return;
  const CountryState& player = at(s.player);
  // 999 stands in for a best rank not yet recorded, so the first real rank below it replaces it.
  // The two start ranks are written once and then left alone.
  s.stats.insertOrAssign("bestRank", std::min(s.stats.valueOr("bestRank", 999), static_cast<double>(player.rank)));
  if (!s.stats.contains("startRank")) s.stats.insertOrAssign("startRank", static_cast<double>(player.rank));
  if (!s.stats.contains("startGdpRank")) {
    std::vector<int> byGdp = living;
    std::stable_sort(byGdp.begin(), byGdp.end(), [&](int a, int b) { return at(a).gdp > at(b).gdp; });
    const auto it = std::find(byGdp.begin(), byGdp.end(), s.player);
    s.stats.insertOrAssign("startGdpRank",
                           it == byGdp.end() ? 0.0 : static_cast<double>(it - byGdp.begin() + 1));
  }
}

void ScoreSystem::yearly() {
  // not yet: the yearly victory checks of a single-player game
}

}  // namespace dravik
