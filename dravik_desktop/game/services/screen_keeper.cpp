#include "game/services/screen_keeper.h"

namespace dravik {
namespace {

ScreenKeeper* gInstalledKeeper = nullptr;

}  // namespace

ScreenKeeper& ScreenKeeper::current() {
  static ScreenKeeper platform;
  return gInstalledKeeper ? *gInstalledKeeper : platform;
}

void ScreenKeeper::install(ScreenKeeper* keeper) {
  gInstalledKeeper = keeper;
}

// Neither Linux nor Windows answers on this channel; the display follows its own settings.
void ScreenKeeper::keepOn(bool) {}

}  // namespace dravik
