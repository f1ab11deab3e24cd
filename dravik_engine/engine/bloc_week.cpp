#include "engine/bloc_week.h"

namespace dravik {

BlocWeek::BlocWeek(Sim& sim) : sim_(sim) {}

void BlocWeek::daily() {
  // not yet: online: start and close the blocs' weekly goals
}

}  // namespace dravik
