#pragma once
// Asks the platform to keep the display awake while a game is open. The
// desktop hosts register no handler for it, so the default does nothing;
// tests put a recording keeper in place.

namespace dravik {

class ScreenKeeper {
 public:
  virtual ~ScreenKeeper() = default;

  /// The keeper installed, else the platform's one.
  static ScreenKeeper& current();
  /// Puts `keeper` in place of the platform's one; nullptr goes back to it.
  static void install(ScreenKeeper* keeper);

  /// "keepOn" on the channel "dravik/screen"; any failure is ignored.
  virtual void keepOn(bool on);
};

}  // namespace dravik
