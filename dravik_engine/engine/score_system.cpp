#include "engine/score_system.h"

namespace dravik {

ScoreSystem::ScoreSystem(Sim& sim) : sim_(sim) {}

void ScoreSystem::checkOutcome() {
  // not yet: the daily end check of a single-player game
}

void ScoreSystem::monthly() {
  // not yet: recompute scores and ranks, snapshot human countries, record the player's ranks
}

void ScoreSystem::yearly() {
  // not yet: the yearly victory checks of a single-player game
}

}  // namespace dravik
