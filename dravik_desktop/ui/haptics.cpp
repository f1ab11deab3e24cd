#include "ui/haptics.h"

namespace dravik {
namespace {

HapticSink* gSink = nullptr;

}  // namespace

void HapticSink::install(HapticSink* sink) { gSink = sink; }

void haptic(Haptic kind) {
  if (gSink) gSink->impulse(kind);
}

}  // namespace dravik
