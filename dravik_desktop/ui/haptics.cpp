#include "ui/haptics.h"

#include "game/services/profile_service.h"

namespace dravik {
namespace {

HapticSink* gSink = nullptr;
const ProfileService* gFollowed = nullptr;

}  // namespace

void HapticSink::install(HapticSink* sink) { gSink = sink; }

void HapticSink::follow(const ProfileService* profile) { gFollowed = profile; }

const ProfileService* HapticSink::followed() { return gFollowed; }

// Before any profile exists the switch reads as on, its default.
void haptic(Haptic kind) {
  const ProfileService* profile = gFollowed ? gFollowed : ProfileService::instance();
  if (profile && !profile->haptics()) return;
  if (gSink) gSink->impulse(kind);
}

}  // namespace dravik
