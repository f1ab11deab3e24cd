#pragma once
// Peace offered by a country at war to the leader of the other side: sent as a
// proposal to a human leader, settled at once by chance with a computer one.
// The "peace" row calls offerPeace; the executor may later forward its own
// members offerPeace and peaceTermsAr here.

#include <string>

#include "engine/commands/commands.h"
#include "engine/war/war_system.h"
#include "model/json_fwd.h"

namespace dravik {

class GameState;
class Sim;
struct War;

/// Trims the terms to what the country can hand over and offers them.
CommandResult offerPeace(Sim& sim, int country, War& war, const PeaceTerms& terms);

/// The terms as offered: only provinces the country itself occupies, in their
/// order; a white peace gives nothing; demilitarisation is never offered.
PeaceTerms offeredPeaceTerms(const GameState& state, int country, const PeaceTerms& terms);

/// The payload of the peace proposal for the offered terms.
json::object peaceProposalPayload(const War& war, int country, const PeaceTerms& offered);

/// The letter that presents the terms offered by the country, lines parted by "\n".
std::string peaceTermsAr(const GameState& state, const PeaceTerms& terms, int country);

}  // namespace dravik
