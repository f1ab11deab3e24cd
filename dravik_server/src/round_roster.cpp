/*
 * Answers every question from the live round and account records and keeps no copy of its own. A
 * seat or registration counts only while the round number stored in the account equals the current
 * round's id, so entries from an earlier round drop out without being cleared. humans filters
 * through leads, and standings ranks what humans returns. standings and capacity read the world
 * without checking for a round, so one must exist before they are called.
 */
#include "round_roster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "game_round.h"
#include "player_registry.h"
#include "session_ledger.h"

namespace dravik {

bool RoundRoster::leads(const PlayerRecord& account) const {
  return w_.round && account.round == w_.round->id && account.country.has_value();
}

bool RoundRoster::assists(const PlayerRecord& account) const {
  return w_.round && account.aRnd == w_.round->id && account.aOf.has_value();
}

std::optional<int> RoundRoster::countryOf(const PlayerRecord& account) const {
  // Leading is tested first, so an account that both leads and assists gets the country it leads.
  if (leads(account)) return static_cast<int>(*account.country);
  if (assists(account)) return static_cast<int>(*account.aOf);
  return std::nullopt;
}

std::vector<PlayerRecord*> RoundRoster::humans() const {
  std::vector<PlayerRecord*> out;
  for (const auto& a : w_.players->all())
    if (leads(*a)) out.push_back(a.get());
  return out;
}

std::vector<PlayerRecord*> RoundRoster::registered() const {
  std::vector<PlayerRecord*> out;
  for (const auto& r : w_.players->all())
    if (r->reg && w_.round && r->round == w_.round->id) out.push_back(r.get());
  return out;
}

bool RoundRoster::online(const std::string& token) const {
  // A token whose entry is still in the ledger but holds no session counts as offline, like an
  // unknown one.
  auto it = w_.ledger.sessions.find(token);
  return it != w_.ledger.sessions.end() && !it->second.empty();
}

std::vector<std::pair<PlayerRecord*, double>> RoundRoster::standings() const {
  const GameState& world = w_.round->state();
  SeasonSystem season(*w_.round->sim);
  std::vector<std::pair<PlayerRecord*, double>> out;
  for (PlayerRecord* a : humans()) {
    const int c = static_cast<int>(*a->country);
    if (c < 0 || c >= static_cast<int>(world.countries.size()) || !world.countries[c].alive) continue;
    out.emplace_back(a, season.points(c));
  }
  // Equal points as every board shows them (whole) go to the better world rank, then by name:
  // both are on the board too, where the order of the accounts is not.
  auto shown = [](double points) { return std::isfinite(points) ? std::llround(points) : 0LL; };
  // A rank of zero or below sorts last. The index needs no check here, because the loop above let
  // only valid countries through.
  auto rank = [&](const PlayerRecord* a) {
    const std::int64_t r = world.countries[static_cast<std::size_t>(*a->country)].rank;
    return r > 0 ? r : std::numeric_limits<std::int64_t>::max();
  };
  // Points of 100.4 and 99.6 both show as 100, so the rank decides between them. Non-finite points
  // count as 0, since comparing a NaN directly would break the strict ordering the sort relies on.
  std::stable_sort(out.begin(), out.end(), [&](const auto& x, const auto& y) {
    if (shown(x.second) != shown(y.second)) return shown(x.second) > shown(y.second);
    if (rank(x.first) != rank(y.first)) return rank(x.first) < rank(y.first);
    return x.first->name < y.first->name;
  });
  return out;
}

// Counts the countries that are alive and own at least one province, then caps that by the round's
// limit: with maxPlayers 8 and five such countries the answer is 5.
int RoundRoster::capacity() const {
  const GameState& world = w_.round->state();
  std::vector<bool> holds(world.countries.size(), false);
  for (const auto& p : world.provinces)
    if (p.owner >= 0 && p.owner < static_cast<int>(holds.size())) holds[p.owner] = true;
  int living = 0;
  for (std::size_t c = 0; c < world.countries.size(); ++c)
    living += world.countries[c].alive && holds[c] ? 1 : 0;
  return std::min(w_.round->maxPlayers, living);
}

}  // namespace dravik
