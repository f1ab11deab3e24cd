#include "engine/transfer_guard.h"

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

bool TransferGuard::pay([[maybe_unused]] int payer, [[maybe_unused]] int payee,
                        [[maybe_unused]] std::string_view kind, [[maybe_unused]] std::string_view note,
                        [[maybe_unused]] double amount) {
  // not yet: take from the payer, log it, credit the payee or hold it an hour; needs the state, pays nothing
  // now
  return false;
}

}  // namespace dravik
