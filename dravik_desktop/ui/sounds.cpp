#include "ui/sounds.h"

namespace dravik {
namespace {

SoundPlayer* gSoundPlayer = nullptr;

}  // namespace

void setSoundPlayer(SoundPlayer* player) {
  gSoundPlayer = player;
}

void sfx(Sfx effect) {
  if (gSoundPlayer) gSoundPlayer->play(effect);
}

}  // namespace dravik
