#include "engine/ai/ai_diplomacy.h"

#include "engine/sim.h"

namespace dravik {

void AiDiplomacy::plan(int, double) {
  // not yet: treaties, aid, sanctions, blocs and proposals to humans
}

}  // namespace dravik
