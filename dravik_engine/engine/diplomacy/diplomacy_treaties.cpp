// The daily life of treaties: bloc members keep access to each other's land,
// signed terms move money and goods, treaties past their end day end, old ones
// leave the list and unanswered proposals expire.

#include <algorithm>

#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_terms.h"
#include "engine/economy/economy_system.h"

namespace dravik {

namespace {

constexpr std::int64_t kBaseTreatyDays = 30 * 365;
constexpr std::int64_t kEndedTreatyKeptDays = 400;
constexpr double kModernTribute = 0.005;
constexpr double kMedievalTribute = 0.012;

/// Moves up to the amount from the payer's treasury to the payee's; never
/// more than the payer holds, never below 0. Returns what moved.
double pay(CountryState& payer, CountryState& payee, double amount) {
  const double paid = std::clamp(amount, 0.0, std::max(payer.treasury, 0.0));
  payer.treasury -= paid;
  payee.treasury += paid;
  return paid;
}

// The types whose terms move money or goods every day; the others work through the
// checks that read them. Most of the list is bloc access and trade pacts, and a day
// would otherwise call the execution for each of its thousands of treaties.
bool movesEachDay(TreatyType type) {
  switch (type) {
    case TreatyType::reparations:
    case TreatyType::supplyContract:
    case TreatyType::baseRights:
    case TreatyType::navalPort:
    case TreatyType::transitRights:
    case TreatyType::vassal:
      return true;
    default:
      return false;
  }
}

}  // namespace

void DiplomacySystem::daily() {
  GameState& s = sim_.state;
  blocAccess();
  for (Treaty& t : s.treaties) {
    if (!t.active) continue;
    // The end day first: most treaties have none, and the type's question is a call.
    if (t.endDay && hostsBases(t.type) && *t.endDay < t.startDay + kBaseTreatyDays) {
      t.endDay = t.startDay + kBaseTreatyDays;
    }
    if (t.endDay && *t.endDay < s.day) {
      t.active = false;
      const std::string name = terms::treatyName(t.type);
      const int a = static_cast<int>(t.a), b = static_cast<int>(t.b);
      for (auto [party, other] : {std::pair{a, b}, std::pair{b, a}}) {
        sim_.notify(party,
                    SimNotice(NoticeKind::diplomacy, "انتهت معاهدة " + name + " مع " + s.nameOf(other)));
      }
      continue;
    }
    if (movesEachDay(t.type)) _executeTreaty(t);
  }
  // Ended treaties keep the cache; removed ones move the positions it holds.
  if (std::erase_if(s.treaties, [&](const Treaty& t) {
        return !t.active && t.endDay && s.day - *t.endDay > kEndedTreatyKeptDays;
      }) > 0)
    s.invalidateTreaties();

  // Online the days a player is away do not run down the proposals sent to them.
  if (s.settings.online) {
    for (Proposal& p : s.proposals) {
      if (p.to >= 0 && p.to < s.n() && s.isAway(static_cast<int>(p.to))) ++p.expires;
    }
  }
  std::erase_if(s.proposals, [&](const Proposal& p) { return p.expires < s.day; });
}

void DiplomacySystem::_executeTreaty(Treaty& t) {
  GameState& s = sim_.state;
  const int n = s.n();
  if (t.a < 0 || t.b < 0 || t.a >= n || t.b >= n) return;
  CountryState& a = s.countries[static_cast<std::size_t>(t.a)];
  CountryState& b = s.countries[static_cast<std::size_t>(t.b)];
  switch (t.type) {
    case TreatyType::reparations:
      pay(b, a, terms::real(t.terms, "perDay"));
      break;
    case TreatyType::supplyContract: {
      const std::optional<Good> good = terms::good(t.terms);
      const std::optional<int> seller = terms::country(t.terms, "seller");
      if (!good || (seller != t.a && seller != t.b)) break;
      CountryState& from = *seller == t.a ? a : b;
      CountryState& to = *seller == t.a ? b : a;
      const auto g = static_cast<std::size_t>(*good);
      const double moved = std::clamp(terms::real(t.terms, "qty"), 0.0, std::max(from.stock[g], 0.0));
      from.stock[g] -= moved;
      to.stock[g] += moved;
      const double price = std::min(terms::real(t.terms, "price"), supplyMaxPrice(*good));
      pay(to, from, moved * price * terms::paymentShare(*good));
      break;
    }
    case TreatyType::baseRights:
    case TreatyType::navalPort:
    case TreatyType::transitRights:
      pay(a, b, std::min(terms::real(t.terms, "feePerDay"), maxFee(static_cast<int>(t.a))));
      break;
    case TreatyType::vassal: {
      const double share = s.medieval() ? kMedievalTribute : kModernTribute;
      const double paid = pay(b, a, b.gdp * share / 365);
      if (s.medieval()) {
        s.medievalState.tribute[t.b] += paid;
        b.ledger["tribute"] -= paid;
        a.ledger["tribute"] += paid;
      }
      break;
    }
    default:
      break;  // the other types work through the checks that read them
  }
}

void DiplomacySystem::blocAccess() {
  GameState& s = sim_.state;
  const int n = s.n();
  const auto cell = [n](std::int64_t x, std::int64_t y) {
    return static_cast<std::size_t>(std::min(x, y)) * static_cast<std::size_t>(n) +
           static_cast<std::size_t>(std::max(x, y));
  };
  const auto valid = [&](std::int64_t c) {
    return c >= 0 && c < n && s.countries[static_cast<std::size_t>(c)].alive;
  };
  // One cell per pair: whether a bloc needs it, and whether a treaty covers it. The
  // cells stay 0 between runs, and a run visits and clears only those it marked:
  // a pass over all n x n would cost more than the few thousand bloc pairs.
  constexpr std::uint8_t kNeeded = 1, kCovered = 2;
  const std::size_t cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  if (accessCells_.size() != cells) accessCells_.assign(cells, 0);
  accessMarked_.clear();
  const auto mark = [&](std::size_t at, std::uint8_t flag) {
    if (accessCells_[at] == 0) accessMarked_.push_back(at);
    accessCells_[at] |= flag;
  };
  // The pairs the blocs need follow from their living members alone, which change a
  // few times a year: they are marked again only when those members differ from the
  // last run's, and otherwise set from the cells that run marked.
  std::vector<std::int64_t>& live = accessLive_;
  live.clear();
  live.push_back(n);
  for (const Bloc& bloc : s.blocs) {
    for (std::int64_t m : bloc.members)
      if (valid(m)) live.push_back(m);
    live.push_back(-1);
  }
  if (live != accessLiveBefore_) {
    for (std::size_t from = 1; from < live.size();) {
      std::size_t to = from;
      while (live[to] >= 0) ++to;
      for (std::size_t i = from; i < to; ++i)
        for (std::size_t j = i + 1; j < to; ++j)
          if (live[j] != live[i]) mark(cell(live[i], live[j]), kNeeded);
      from = to + 1;
    }
    accessNeeded_ = accessMarked_;
    accessLiveBefore_.swap(live);
  } else {
    for (std::size_t at : accessNeeded_) accessCells_[at] = kNeeded;
    accessMarked_ = accessNeeded_;
  }

  for (Treaty& t : s.treaties) {
    if (!t.active || t.type != TreatyType::militaryAccess) continue;
    const bool inside = t.a >= 0 && t.b >= 0 && t.a < n && t.b < n;
    // A pair a bloc needs and nothing covers yet is covered by this treaty whether it
    // was made for the bloc or signed on its own: only elsewhere does the flag decide.
    if (inside && accessCells_[cell(t.a, t.b)] == kNeeded) {
      accessCells_[cell(t.a, t.b)] |= kCovered;
      continue;
    }
    if (!terms::flag(t.terms, "bloc")) {
      if (inside) mark(cell(t.a, t.b), kCovered);
      continue;
    }
    t.active = false;
    t.endDay = s.day;
  }
  // The pairs still uncovered, in the order of (smaller, larger) country.
  std::vector<std::size_t>& uncovered = accessUncovered_;
  uncovered.clear();
  for (std::size_t at : accessMarked_) {
    if (accessCells_[at] == kNeeded) uncovered.push_back(at);
    accessCells_[at] = 0;
  }
  std::sort(uncovered.begin(), uncovered.end());
  for (std::size_t at : uncovered) {
    Treaty t;
    t.id = s.newId();
    t.type = TreatyType::militaryAccess;
    t.a = static_cast<std::int64_t>(at / static_cast<std::size_t>(n));
    t.b = static_cast<std::int64_t>(at % static_cast<std::size_t>(n));
    t.startDay = s.day;
    t.terms["bloc"] = true;
    s.treaties.push_back(std::move(t));
  }
  // Ended treaties keep the cache; new ones must be seen.
  if (!uncovered.empty()) s.invalidateTreaties();
}

}  // namespace dravik
