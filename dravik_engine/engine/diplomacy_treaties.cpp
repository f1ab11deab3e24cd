// The daily life of treaties: bloc members keep access to each other's land,
// signed terms move money and goods, treaties past their end day end, old ones
// leave the list and unanswered proposals expire.

#include <algorithm>

#include "engine/diplomacy_system.h"
#include "engine/economy_system.h"
#include "engine/sim.h"
#include "engine/treaty_terms.h"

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

}  // namespace

void DiplomacySystem::daily() {
  GameState& s = sim_.state;
  blocAccess();
  for (Treaty& t : s.treaties) {
    if (!t.active) continue;
    if (hostsBases(t.type) && t.endDay && *t.endDay < t.startDay + kBaseTreatyDays) {
      t.endDay = t.startDay + kBaseTreatyDays;
    }
    if (t.endDay && *t.endDay < s.day) {
      t.active = false;
      const std::string name = terms::treatyName(t.type);
      const int a = static_cast<int>(t.a), b = static_cast<int>(t.b);
      for (auto [party, other] : {std::pair{a, b}, std::pair{b, a}}) {
        sim_.notify(party, SimNotice(NoticeKind::diplomacy, "انتهت معاهدة " + name + " مع " + s.nameOf(other)));
      }
      continue;
    }
    _executeTreaty(t);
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
    case TreatyType::reparations: pay(b, a, terms::real(t.terms, "perDay")); break;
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
    default: break;  // the other types work through the checks that read them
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
  // One cell per pair: whether a bloc needs it, and whether a treaty covers it.
  constexpr std::uint8_t kNeeded = 1, kCovered = 2;
  std::vector<std::uint8_t> pair(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0);
  std::vector<std::int64_t> live;
  for (const Bloc& bloc : s.blocs) {
    live.clear();
    for (std::int64_t m : bloc.members)
      if (valid(m)) live.push_back(m);
    for (std::size_t i = 0; i < live.size(); ++i)
      for (std::size_t j = i + 1; j < live.size(); ++j)
        if (live[j] != live[i]) pair[cell(live[i], live[j])] |= kNeeded;
  }

  bool added = false;
  for (Treaty& t : s.treaties) {
    if (!t.active || t.type != TreatyType::militaryAccess) continue;
    const bool inside = t.a >= 0 && t.b >= 0 && t.a < n && t.b < n;
    if (!terms::flag(t.terms, "bloc")) {
      if (inside) pair[cell(t.a, t.b)] |= kCovered;
      continue;
    }
    if (inside && pair[cell(t.a, t.b)] == kNeeded) {
      pair[cell(t.a, t.b)] |= kCovered;
      continue;
    }
    t.active = false;
    t.endDay = s.day;
  }
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) {
      if (pair[cell(a, b)] != kNeeded) continue;
      Treaty t;
      t.id = s.newId();
      t.type = TreatyType::militaryAccess;
      t.a = a;
      t.b = b;
      t.startDay = s.day;
      t.terms["bloc"] = true;
      s.treaties.push_back(std::move(t));
      added = true;
    }
  }
  // Ended treaties keep the cache; new ones must be seen.
  if (added) s.invalidateTreaties();
}

}  // namespace dravik
