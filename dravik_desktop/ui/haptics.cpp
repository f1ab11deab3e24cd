#include "ui/haptics.h"

namespace dravik {
namespace {

HapticSink* gSink = nullptr;
const HapticSwitch* gFollowed = nullptr;
const HapticSwitch* gRunSwitch = nullptr;

}  // namespace

void HapticSink::install(HapticSink* sink) {
  gSink = sink;
}

void HapticSink::follow(const HapticSwitch* profile) {
  gFollowed = profile;
}

const HapticSwitch* HapticSink::followed() {
  return gFollowed;
}

void HapticSink::setRunSwitch(const HapticSwitch* runSwitch) {
  gRunSwitch = runSwitch;
}

// Before any profile exists the switch reads as on, its default.
void haptic(Haptic kind) {
  const HapticSwitch* profile = gFollowed ? gFollowed : gRunSwitch;
  if (profile && !profile->haptics()) return;
  if (gSink) gSink->impulse(kind);
}

}  // namespace dravik
