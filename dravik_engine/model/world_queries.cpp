// The questions every system asks the world: relations, humans and players,
// statistics, wars, treaties, blocs and who may enter whose land.
#include <algorithm>

#include "data/world_atlas.h"
#include "model/game_state.h"

namespace dravik {

namespace {

template <class List, class T>
bool contains(const List& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---- relations and knowledge -----------------------------------------------------------------

double GameState::relation(int a, int b) const {
  if (a == b) return 100;
  return relations[static_cast<std::size_t>(a) * countries.size() + static_cast<std::size_t>(b)];
}

void GameState::setRelation(int a, int b, double value) {
  if (a == b) return;
  const float v = static_cast<float>(std::clamp(value, -100.0, 100.0));
  const std::size_t n = countries.size();
  relations[static_cast<std::size_t>(a) * n + static_cast<std::size_t>(b)] = v;
  relations[static_cast<std::size_t>(b) * n + static_cast<std::size_t>(a)] = v;
}

void GameState::addRelation(int a, int b, double amount) {
  setRelation(a, b, relation(a, b) + amount);
}

double GameState::knows(int a, int b) const {
  if (a == b) return 100;
  return knowledge[static_cast<std::size_t>(a) * countries.size() + static_cast<std::size_t>(b)];
}

void GameState::setKnows(int a, int b, double value) {
  if (a == b) return;
  knowledge[static_cast<std::size_t>(a) * countries.size() + static_cast<std::size_t>(b)] =
      static_cast<float>(std::clamp(value, 0.0, 100.0));
}

// ---- humans and players ----------------------------------------------------------------------

bool GameState::isHuman(int country) const {
  return settings.online ? contains(humans, country) : country == player;
}

bool GameState::isPlayer(int country) const {
  return settings.online ? contains(players, country) || contains(humans, country) : country == player;
}

bool GameState::isAway(int country) const {
  return settings.online && contains(players, country) && !contains(humans, country);
}

// ---- statistics ------------------------------------------------------------------------------

void GameState::tally(int country, std::string_view name) {
  if (settings.online) {
    if (!isPlayer(country)) return;
    stats["t:" + std::string(name) + ":" + std::to_string(country)] += 1;
  } else if (country == player) {
    stats[std::string(name)] += 1;
  }
}

double GameState::statOf(std::string_view name) const {
  if (settings.online) return stat("t:" + std::string(name) + ":" + std::to_string(player));
  return stat(std::string(name));
}

std::string GameState::nameOf(int country) const {
  if (country < 0 || static_cast<std::size_t>(country) >= atlas->countries.size()) return "أرض محايدة";
  return atlas->countries[static_cast<std::size_t>(country)].nameAr;
}

// ---- wars ------------------------------------------------------------------------------------

namespace {

bool onEitherSide(const War& w, int country) {
  return contains(w.attackers, static_cast<std::int64_t>(country)) ||
         contains(w.defenders, static_cast<std::int64_t>(country));
}

}  // namespace

bool GameState::atWar(int a, int b) const {
  // Any such war: a ceasefire in one of two wars between the pair leaves them at war in the other.
  return std::any_of(wars.begin(), wars.end(),
                     [&](const War& w) { return w.active && w.ceasefireUntil < day && w.areEnemies(a, b); });
}

bool GameState::atWarAny(int country) const {
  return std::any_of(wars.begin(), wars.end(),
                     [&](const War& w) { return w.active && onEitherSide(w, country); });
}

std::vector<const War*> GameState::warsOf(int country) const {
  std::vector<const War*> out;
  for (const War& w : wars) {
    if (w.active && onEitherSide(w, country)) out.push_back(&w);
  }
  return out;
}

std::vector<War*> GameState::warsOf(int country) {
  std::vector<War*> out;
  for (War& w : wars) {
    if (w.active && onEitherSide(w, country)) out.push_back(&w);
  }
  return out;
}

const War* GameState::warBetween(int a, int b) const {
  for (const War& w : wars) {
    if (w.active && w.areEnemies(a, b)) return &w;
  }
  return nullptr;
}

War* GameState::warBetween(int a, int b) {
  return const_cast<War*>(static_cast<const GameState*>(this)->warBetween(a, b));
}

// ---- treaties, blocs, entry ------------------------------------------------------------------

namespace {

/// Counts per slot into slot + 1, then turns them into the slots' starts.
void startsFromCounts(std::vector<std::uint32_t>& start) {
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
}

}  // namespace

const GameState::TreatyCache& GameState::treatyCache() const {
  if (!treatyCache_) {
    auto cache = std::make_shared<TreatyCache>();
    TreatyCache& c = *cache;
    const std::size_t n = countries.size();
    const auto known = [n](std::int64_t party) { return party >= 0 && static_cast<std::size_t>(party) < n; };

    // Within a country and within a pair, treaties keep their list order.
    c.countryStart.assign(n + 1, 0);
    c.pairStart.assign(n + 1, 0);
    for (const Treaty& t : treaties) {
      if (!t.active) continue;
      if (known(t.a)) ++c.countryStart[static_cast<std::size_t>(t.a) + 1];
      if (t.b != t.a && known(t.b)) ++c.countryStart[static_cast<std::size_t>(t.b) + 1];
      if (known(t.a) && known(t.b)) ++c.pairStart[static_cast<std::size_t>(std::min(t.a, t.b)) + 1];
    }
    startsFromCounts(c.countryStart);
    startsFromCounts(c.pairStart);
    c.countryPositions.resize(c.countryStart[n]);
    c.pairPositions.resize(c.pairStart[n]);
    c.pairOther.resize(c.pairStart[n]);
    std::vector<std::uint32_t> nextOfCountry(c.countryStart.begin(), c.countryStart.end() - 1);
    // Pair runs come out sorted by the higher party, and in list order within a
    // pair, by filing the treaties higher party by higher party.
    std::vector<std::uint32_t> highStart(n + 1, 0);
    for (std::size_t i = 0; i < treaties.size(); ++i) {
      const Treaty& t = treaties[i];
      const auto at = static_cast<std::uint32_t>(i);
      if (!t.active) continue;
      if (known(t.a)) c.countryPositions[nextOfCountry[static_cast<std::size_t>(t.a)]++] = at;
      if (t.b != t.a && known(t.b)) c.countryPositions[nextOfCountry[static_cast<std::size_t>(t.b)]++] = at;
      if (known(t.a) && known(t.b)) ++highStart[static_cast<std::size_t>(std::max(t.a, t.b)) + 1];
    }
    startsFromCounts(highStart);
    std::vector<std::uint32_t> byHigh(highStart[n]);
    std::vector<std::uint32_t> nextOfHigh(highStart.begin(), highStart.end() - 1);
    for (std::size_t i = 0; i < treaties.size(); ++i) {
      const Treaty& t = treaties[i];
      if (t.active && known(t.a) && known(t.b))
        byHigh[nextOfHigh[static_cast<std::size_t>(std::max(t.a, t.b))]++] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t> nextOfPair(c.pairStart.begin(), c.pairStart.end() - 1);
    for (std::size_t high = 0; high < n; ++high) {
      for (std::uint32_t k = highStart[high]; k < highStart[high + 1]; ++k) {
        const Treaty& t = treaties[byHigh[k]];
        const std::uint32_t slot = nextOfPair[static_cast<std::size_t>(std::min(t.a, t.b))]++;
        c.pairPositions[slot] = byHigh[k];
        c.pairOther[slot] = static_cast<std::int32_t>(high);
      }
    }
    c.filed.reserve(treaties.size());
    for (const Treaty& t : treaties) c.filed.push_back({t.a, t.b, t.active});
    treatyCache_ = std::move(cache);
  }
  return *treatyCache_;
}

void GameState::invalidateStaleTreaties() {
  if (!treatyCache_) return;
  const TreatyCache& c = *treatyCache_;
  bool current = c.filed.size() == treaties.size() && c.countryStart.size() == countries.size() + 1;
  for (std::size_t i = 0; current && i < treaties.size(); ++i) {
    const Treaty& t = treaties[i];
    const TreatyCache::Filed& f = c.filed[i];
    // A treaty ended since the build stays filed: every reader tests the flag.
    current = t.a == f.a && t.b == f.b && (!t.active || f.active);
  }
  if (!current) treatyCache_.reset();
}

void GameState::noteTreatyAdded() {
  // A cache shared with a copy of this world, or one that missed other changes, is dropped.
  if (!treatyCache_ || treatyCache_.use_count() > 1 || treaties.empty() ||
      treatyCache_->filed.size() + 1 != treaties.size() || !treaties.back().active) {
    treatyCache_.reset();
    return;
  }
  TreatyCache& cache = *treatyCache_;
  const Treaty& t = treaties.back();
  const std::size_t n = cache.countryStart.size() - 1;
  cache.filed.push_back({t.a, t.b, t.active});
  const auto at = static_cast<std::uint32_t>(treaties.size() - 1);
  const auto known = [n](std::int64_t party) { return party >= 0 && static_cast<std::size_t>(party) < n; };
  const auto file = [&](std::int64_t party) {
    if (!known(party)) return;
    const auto c = static_cast<std::size_t>(party);
    cache.countryPositions.insert(cache.countryPositions.begin() + cache.countryStart[c + 1], at);
    for (std::size_t k = c + 1; k <= n; ++k) ++cache.countryStart[k];
  };
  file(t.a);
  if (t.b != t.a) file(t.b);
  if (!known(t.a) || !known(t.b)) return;

  // The newest treaty is the last of its pair and of each party.
  const auto low = static_cast<std::size_t>(std::min(t.a, t.b));
  const auto high = static_cast<std::int32_t>(std::max(t.a, t.b));
  const auto slot = std::upper_bound(cache.pairOther.begin() + cache.pairStart[low],
                                     cache.pairOther.begin() + cache.pairStart[low + 1], high) -
                    cache.pairOther.begin();
  cache.pairOther.insert(cache.pairOther.begin() + slot, high);
  cache.pairPositions.insert(cache.pairPositions.begin() + slot, at);
  for (std::size_t k = low + 1; k <= n; ++k) ++cache.pairStart[k];
}

TreatyView GameState::treatiesBetween(int a, int b) const {
  const TreatyCache& cache = treatyCache();
  const std::size_t n = cache.pairStart.size() - 1;
  if (a < 0 || b < 0 || static_cast<std::size_t>(std::max(a, b)) >= n) return TreatyView(treaties, {});
  const auto low = static_cast<std::size_t>(std::min(a, b));
  const auto first = cache.pairOther.begin() + cache.pairStart[low];
  const auto [from, to] = std::equal_range(first, cache.pairOther.begin() + cache.pairStart[low + 1],
                                           static_cast<std::int32_t>(std::max(a, b)));
  return TreatyView(treaties, std::span<const std::uint32_t>(cache.pairPositions)
                                  .subspan(static_cast<std::size_t>(from - cache.pairOther.begin()),
                                           static_cast<std::size_t>(to - from)));
}

bool GameState::hasTreaty(int a, int b, TreatyType type) const {
  for (const Treaty& t : treatiesBetween(a, b)) {
    if (t.active && t.type == type) return true;
  }
  return false;
}

std::vector<char> GameState::treatyPartners(int country, TreatyType type) const {
  const TreatyCache& cache = treatyCache();
  // The country's run files every position the pair runs file for it, under the parties
  // as filed: the partner is taken from those, and the flag and type from the list, as
  // treatiesBetween's view reads them (a position past the list's end is skipped).
  const std::size_t n = cache.countryStart.size() - 1;
  std::vector<char> partner(n, 0);
  if (country < 0 || static_cast<std::size_t>(country) >= n) return partner;
  const auto c = static_cast<std::size_t>(country);
  for (std::uint32_t k = cache.countryStart[c]; k < cache.countryStart[c + 1]; ++k) {
    const std::uint32_t at = cache.countryPositions[k];
    if (at >= treaties.size() || !treaties[at].active || treaties[at].type != type) continue;
    const TreatyCache::Filed& filed = cache.filed[at];
    const std::int64_t other = filed.a == country ? filed.b : filed.a;
    if (other >= 0 && static_cast<std::size_t>(other) < n) partner[static_cast<std::size_t>(other)] = 1;
  }
  return partner;
}

std::vector<const Treaty*> GameState::treatiesOf(int country) const {
  std::vector<const Treaty*> out;
  const TreatyCache& cache = treatyCache();
  // A treaty added since the build is seen too: then the list is read whole.
  if (cache.filed.size() == treaties.size() && country >= 0 &&
      static_cast<std::size_t>(country) + 1 < cache.countryStart.size()) {
    const auto c = static_cast<std::size_t>(country);
    for (std::uint32_t k = cache.countryStart[c]; k < cache.countryStart[c + 1]; ++k) {
      const std::uint32_t i = cache.countryPositions[k];
      if (treaties[i].active) out.push_back(&treaties[i]);
    }
    return out;
  }
  for (const Treaty& t : treaties) {
    if (t.active && (t.a == country || t.b == country)) out.push_back(&t);
  }
  return out;
}

int GameState::countTreatiesOf(int country, TreatyType type) const {
  const TreatyCache& cache = treatyCache();
  int n = 0;
  if (cache.filed.size() == treaties.size() && country >= 0 &&
      static_cast<std::size_t>(country) + 1 < cache.countryStart.size()) {
    const auto c = static_cast<std::size_t>(country);
    for (std::uint32_t k = cache.countryStart[c]; k < cache.countryStart[c + 1]; ++k) {
      const Treaty& t = treaties[cache.countryPositions[k]];
      n += t.active && t.type == type;
    }
    return n;
  }
  for (const Treaty& t : treaties) n += t.active && t.type == type && (t.a == country || t.b == country);
  return n;
}

std::vector<const Bloc*> GameState::blocsOf(int country) const {
  std::vector<const Bloc*> out;
  for (const Bloc& b : blocs) {
    if (contains(b.members, static_cast<std::int64_t>(country))) out.push_back(&b);
  }
  return out;
}

bool GameState::sameMilitaryBloc(int a, int b) const {
  return std::any_of(blocs.begin(), blocs.end(), [&](const Bloc& bloc) {
    return bloc.military() && contains(bloc.members, static_cast<std::int64_t>(a)) &&
           contains(bloc.members, static_cast<std::int64_t>(b));
  });
}

bool GameState::allied(int a, int b) const {
  return a == b || hasTreaty(a, b, TreatyType::defensePact) || sameMilitaryBloc(a, b);
}

bool GameState::canEnter(int mover, int owner) const {
  if (mover == owner) return true;
  if (owner < 0) return false;
  if (atWar(mover, owner)) return true;
  if (hasTreaty(mover, owner, TreatyType::militaryAccess)) return true;
  for (const War& w : wars) {
    if (!w.active) continue;
    const std::vector<std::int64_t>* side = nullptr;
    if (contains(w.attackers, static_cast<std::int64_t>(mover))) {
      side = &w.attackers;
    } else if (contains(w.defenders, static_cast<std::int64_t>(mover))) {
      side = &w.defenders;
    }
    if (side && contains(*side, static_cast<std::int64_t>(owner))) return true;
  }
  return false;
}

const ForeignBase* GameState::baseAt(int owner, int province) const {
  for (const ForeignBase& b : bases) {
    if (b.owner == owner && b.province == province && b.readyDay <= day) return &b;
  }
  return nullptr;
}

}  // namespace dravik
