#include "engine/land_system.h"

#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

LandSystem::LandSystem(Sim& sim) : sim_(sim) {}

void LandSystem::daily() {
  // not yet: close auctions, end reservations and seller truces, and list foreclosed land
}

void LandSystem::seize([[maybe_unused]] int province) {
  // not yet: take a pledged province for the World Bank and offer it back to its former owner
}

bool LandSystem::sellerBlocked(int country, int province) const {
  const GameState& state = sim_.state;
  if (province < 0 || province >= static_cast<int>(state.provinces.size())) return false;
  auto underTruce = [&](const ProvinceState& p) { return p.soldBy == country && state.day < p.sellerUntil; };
  const ProvinceState& sold = state.provinces[static_cast<std::size_t>(province)];
  if (!underTruce(sold)) return false;
  if (sold.owner < 0) return true;  // the bank holds it
  // The truce protects the land only while its new owner keeps some land of its own.
  for (int pi : sim_.index.owned(sold.owner)) {
    const ProvinceState& p = state.provinces[static_cast<std::size_t>(pi)];
    if (!underTruce(p) && p.occupier < 0 && !p.nuclearScar) return true;
  }
  return false;
}

std::optional<std::string> LandSystem::sellToBank([[maybe_unused]] int country,
                                                  [[maybe_unused]] int province) {
  // not yet: sell a province to the World Bank
  return notAvailableYet();
}

std::optional<std::string> LandSystem::list([[maybe_unused]] int seller, [[maybe_unused]] int province,
                                            [[maybe_unused]] double price) {
  // not yet: open an auction of a province
  return notAvailableYet();
}

std::optional<std::string> LandSystem::cancel([[maybe_unused]] int country,
                                              [[maybe_unused]] std::int64_t saleId) {
  // not yet: withdraw a sale
  return notAvailableYet();
}

std::optional<std::string> LandSystem::buy([[maybe_unused]] int country,
                                           [[maybe_unused]] std::int64_t saleId) {
  // not yet: buy a province at its fixed price
  return notAvailableYet();
}

std::optional<std::string> LandSystem::bid([[maybe_unused]] int country, [[maybe_unused]] std::int64_t saleId,
                                           [[maybe_unused]] double amount) {
  // not yet: bid in an auction
  return notAvailableYet();
}

}  // namespace dravik
