#pragma once
// The sound effects the kit's controls make: a button's or a tab's tap, the
// celebration's fanfare. The kit only names them; what plays them is the player
// the program sets at start-up (the audio service, which follows the profile's
// switches and owns the sound files). Before a player is set an effect is silent.

#include <array>

namespace dravik {

enum class Sfx { tap, success, alert, coin, explosion, launch, fanfare };
inline constexpr std::array<Sfx, 7> kAllSfx = {Sfx::tap,       Sfx::success, Sfx::alert,  Sfx::coin,
                                               Sfx::explosion, Sfx::launch,  Sfx::fanfare};

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(Sfx effect) = 0;
};

/// Sets the player that `sfx` plays on (nullptr: none). The caller keeps ownership.
void setSoundPlayer(SoundPlayer* player);

/// Plays one effect on the player set, if any.
void sfx(Sfx effect);

}  // namespace dravik
