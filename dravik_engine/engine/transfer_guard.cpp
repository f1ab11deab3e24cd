#include "engine/transfer_guard.h"

#include "engine/diplomacy_system.h"
#include "engine/sim.h"

namespace dravik {

TransferGuard::TransferGuard(Sim& sim) : sim_(sim) {}

void TransferGuard::daily() {
  // not yet: release held transfers whose hold has ended
}

std::optional<std::string> TransferGuard::blocker([[maybe_unused]] int payer, [[maybe_unused]] int payee,
                                                  [[maybe_unused]] double amount) const {
  // not yet: online between human players: the first-72-hours lock and the weekly cap
  return std::nullopt;
}

bool TransferGuard::isLinked([[maybe_unused]] int a, [[maybe_unused]] int b) const {
  // not yet: true when the server marked the players as linked accounts
  return false;
}

std::optional<std::string> TransferGuard::landBlocker([[maybe_unused]] int country) const {
  // not yet: online: no land offers to players in the first 72 hours
  return std::nullopt;
}

bool TransferGuard::pay(int payer, int payee, std::string_view kind, std::string_view note, double amount) {
  GameState& state = sim_.state;
  state.countries.at(static_cast<std::size_t>(payer)).treasury -= amount;
  sim_.diplomacy().logTransfer(payer, payee, kind, note, amount);
  // not yet: between two online human players, the weekly count and the hour's hold of
  // large or linked payments; until then every payment is credited at once.
  if (payee >= 0 && payee < state.n()) state.countries[static_cast<std::size_t>(payee)].treasury += amount;
  return false;
}

}  // namespace dravik
