#pragma once
// Haptic feedback: a light selection click, a medium pulse and a heavy impact.
// The desktop has no actuator, so the run's feedback goes nowhere; tests
// install a recorder. Every pulse follows the profile's "haptics" switch, which
// the kit reads through HapticSwitch: the profile service is one.

namespace dravik {

enum class Haptic { selection, medium, heavy };

/// Whether the player wants haptic feedback.
class HapticSwitch {
 public:
  virtual ~HapticSwitch() = default;
  virtual bool haptics() const = 0;
};

class HapticSink {
 public:
  virtual ~HapticSink() = default;
  virtual void impulse(Haptic kind) = 0;

  /// Installs a sink (nullptr: none). The caller keeps ownership.
  static void install(HapticSink* sink);
  /// The profile whose switch the pulses follow: a running game's, else (nullptr) the run's profile.
  static void follow(const HapticSwitch* profile);
  static const HapticSwitch* followed();
  /// The run's profile's switch, set at start-up; none reads as on.
  static void setRunSwitch(const HapticSwitch* runSwitch);
};

/// Requests one impulse from the installed sink, if any, while the switch is on.
void haptic(Haptic kind);

}  // namespace dravik
