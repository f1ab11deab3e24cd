// The computer countries' week on the states' market: they buy offers they
// need and put some of their surplus goods or spare arms up for sale.
#include <algorithm>
#include <cmath>

#include "engine/core/sim.h"
#include "engine/economy/bazaar_system.h"

namespace dravik {

namespace {

// Over the reference price: an item worth 100 is not bought above 110.
constexpr double kHighestMarkup = 1.1;
constexpr double kArmsBuyChance = 0.25;
constexpr double kGoodsBuyChance = 0.4;
constexpr double kArmsBuyerReserve = 0.02;  // of its GDP
constexpr std::size_t kComputerOffersCap = 24;
constexpr int kSellTries = 4;
constexpr std::size_t kOwnOffersCap = 2;
constexpr double kSurplusDays = 45;
constexpr double kArmsDraw = 0.8;
// The least a depot must hold of a type before any of it is offered.
constexpr std::int64_t kSpareArms = 4;
constexpr double kOfferedShare = 0.2;

}  // namespace

// Gathers the living countries without a player once for both halves. The empty case must stop
// here, since _aiSell draws a random index from the list.
void BazaarSystem::_aiWeek() {
  const GameState& s = sim_.state;
  std::vector<int> computers;
  for (int c = 0; c < s.n(); ++c)
    if (s.countries[static_cast<std::size_t>(c)].alive && !s.isPlayer(c)) computers.push_back(c);
  if (computers.empty()) return;
  _aiBuy(computers);
  _aiSell(computers);
}

void BazaarSystem::_aiBuy(const std::vector<int>& computers) {
  GameState& s = sim_.state;
  // A copy, because buy takes finished offers out of the real list during the loop.
  const std::vector<TradeOffer> board = s.offers;
  for (const TradeOffer& copy : board) {
    if (copy.day >= s.day) continue;
    // The tiny floor only keeps the limit above 0 for an item without a reference price.
    if (copy.price > kHighestMarkup * std::max(refPrice(copy.item), 0.000000001)) continue;
    // Drawn only for offers that passed the tests above, so reordering them changes the sequence
    // of random numbers.
    if (s.rng.nextDouble() >= (copy.isWeapon() ? kArmsBuyChance : kGoodsBuyChance)) continue;
    // The offer as it stands now: an earlier purchase this week may have taken part of it.
    auto it =
        std::find_if(s.offers.begin(), s.offers.end(), [&](const TradeOffer& o) { return o.id == copy.id; });
    if (it == s.offers.end()) continue;
    const TradeOffer offer = *it;
    const std::optional<Good> good = goodOf(offer.item);
    std::vector<int> needy;
    for (int c : computers) {
      if (c == offer.seller) continue;
      const CountryState& cs = s.countries[static_cast<std::size_t>(c)];
      // A good is needed when it is short or traded for; arms only ask for money, more than 2,000
      // in the treasury at a GDP of 100,000.
      const bool needs = good ? cs.shortage[enumIndex(*good)] > 0 || cs.traded[enumIndex(*good)] > 0
                              : cs.treasury > kArmsBuyerReserve * cs.gdp;
      if (needs) needy.push_back(c);
    }
    // Computers take all that is left of an offer, so a buyer must afford the whole of it.
    const std::vector<int> candidates = freeBuyers(offer, offer.quantity, needy);
    if (candidates.empty()) continue;
    const int buyer =
        candidates[static_cast<std::size_t>(s.rng.nextInt(static_cast<std::int64_t>(candidates.size())))];
    (void)buy(buyer, offer.id, offer.quantity);
  }
}

void BazaarSystem::_aiSell(const std::vector<int>& computers) {
  GameState& s = sim_.state;
  const std::size_t computerOffers =
      static_cast<std::size_t>(std::count_if(s.offers.begin(), s.offers.end(), [&](const TradeOffer& o) {
        return !s.isPlayer(static_cast<int>(o.seller));
      }));
  // Checked once before the tries: with 23 offers standing, up to 4 more can still be added.
  if (computerOffers >= kComputerOffersCap) return;
  for (int attempt = 0; attempt < kSellTries; ++attempt) {
    const int seller =
        computers[static_cast<std::size_t>(s.rng.nextInt(static_cast<std::int64_t>(computers.size())))];
    if (offersOf(seller).size() >= kOwnOffersCap) continue;
    const CountryState& c = s.countries[static_cast<std::size_t>(seller)];
    std::vector<Good> surplus;
    for (std::size_t g = 0; g < enumCount<Good>; ++g)
      if (c.produced[g] > 0 && c.stock[g] > kSurplusDays * c.produced[g])
        surplus.push_back(static_cast<Good>(g));
    // With surplus goods, arms come up in about one try in five; without any, the try goes to arms
    // and no number is drawn.
    const bool arms = surplus.empty() || s.rng.nextDouble() >= kArmsDraw;
    std::string key;
    double quantity = 0;
    if (arms) {
      std::vector<UnitType> spare;
      for (const auto& [type, count] : c.depot)
        if (weaponForSale(type) && count >= kSpareArms) spare.push_back(type);
      if (spare.empty()) continue;
      const UnitType type =
          spare[static_cast<std::size_t>(s.rng.nextInt(static_cast<std::int64_t>(spare.size())))];
      key = "u:" + std::string(toName(type));
      // A fifth rounded down, but at least one: 4 pieces offer 1, 23 offer 4.
      quantity = std::max(1.0, std::floor(kOfferedShare * static_cast<double>(c.depotCount(type))));
    } else {
      const Good good =
          surplus[static_cast<std::size_t>(s.rng.nextInt(static_cast<std::int64_t>(surplus.size())))];
      key = "g:" + std::string(toName(good));
      quantity = kOfferedShare * c.stock[enumIndex(good)];
    }
    // Falls between 0.92 and 1.15 of the reference, inside the band list accepts. Above 1.1 other
    // computers pass the offer over.
    const double price = refPrice(key) * (0.92 + 0.23 * s.rng.nextDouble());
    (void)list(seller, key, quantity, price);
  }
}

}  // namespace dravik
