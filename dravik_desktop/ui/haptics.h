#pragma once
// Haptic feedback: a light selection click, a medium pulse and a heavy impact.
// The desktop has no actuator, so the run's feedback goes nowhere; tests
// install a recorder. Every pulse follows the profile's "haptics" switch.

namespace dravik {

class ProfileService;

enum class Haptic { selection, medium, heavy };

class HapticSink {
 public:
  virtual ~HapticSink() = default;
  virtual void impulse(Haptic kind) = 0;

  /// Installs a sink (nullptr: none). The caller keeps ownership.
  static void install(HapticSink* sink);
  /// The profile whose switch the pulses follow: a running game's, else (nullptr) the run's profile.
  static void follow(const ProfileService* profile);
  static const ProfileService* followed();
};

/// Requests one impulse from the installed sink, if any, while the switch is on.
void haptic(Haptic kind);

}  // namespace dravik
