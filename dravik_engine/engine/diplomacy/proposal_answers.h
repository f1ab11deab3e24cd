#pragma once
// A country's answer to a proposal addressed to it: a treaty, a marriage, a
// bloc pact, a peace, a call to arms, an arms deal, a loan, air hosting, a
// ransom, a joint operation, the end of a permanent treaty or a refugee's land.
// The "respond" row calls it; the executor may later forward its own member
// respondProposal here.

#include <cstdint>

#include "engine/commands/commands.h"

namespace dravik {

class Sim;

/// Finds the proposal by id among those addressed to the country and carries
/// out the answer: accepted or refused through the system that owns the matter,
/// or, for a treaty accepted with a price (or a supply contract with a unit
/// price), turned into a counter-offer. A payload that does not read is
/// answered as malformed before the proposal is touched, so it stays pending.
CommandResult respondProposal(Sim& sim, int country, std::int64_t id, bool accept, double price,
                              double unitPrice);

}  // namespace dravik
