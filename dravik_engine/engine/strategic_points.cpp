#include "engine/strategic_points.h"

namespace dravik {

StrategicPoints::StrategicPoints(Sim& sim) : sim_(sim) {}

void StrategicPoints::daily() {
  // not yet: award the day's site points of an online round
}

}  // namespace dravik
