#pragma once
// Helpers of the computer war, peace and intelligence decisions
// (AiSystem::_war, _peace and _intel), open to tests.

#include "model/enums.h"

namespace dravik {

class GameState;
class Sim;
struct PeaceTerms;
struct War;

/// How many wars computer countries may start in a year at the difficulty.
int aiWarCap(Difficulty difficulty);
/// How much more a present human victim attracts a computer attacker at the difficulty.
double aiHumanVictimFactor(Difficulty difficulty);
/// Wars of the world's list, active or ended, started in the last 365 days by a
/// first attacker that is not a present human.
int aiWarsThisYear(const GameState& state);
/// The attacker's strength with its pact partners against the defender's with its
/// pact partners and its military blocs.
double aiCoalitionRatio(Sim& sim, int attacker, int defender);
/// Peace offered to the enemy leader: a computer settles it at once by chance, a
/// player receives a proposal.
void aiOfferPeace(Sim& sim, War& war, int from, int to, const PeaceTerms& terms, bool winnerIsAttacker);

}  // namespace dravik
