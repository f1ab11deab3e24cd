#include "features/game/screen_keeper.h"

namespace dravik {
namespace {

ScreenKeeper* gInstalled = nullptr;

}  // namespace

ScreenKeeper& ScreenKeeper::current() {
  static ScreenKeeper platform;
  return gInstalled ? *gInstalled : platform;
}

void ScreenKeeper::install(ScreenKeeper* keeper) {
  gInstalled = keeper;
}

// Neither Linux nor Windows answers on this channel; the display follows its own settings.
void ScreenKeeper::keepOn(bool) {}

}  // namespace dravik
