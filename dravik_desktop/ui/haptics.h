#pragma once
// Haptic feedback: a light selection click, a medium tap and a heavy impact. The desktop has
// no actuator, so the run's feedback goes nowhere; tests install a recorder.

namespace dravik {

enum class Haptic { selection, medium, heavy };

class HapticSink {
 public:
  virtual ~HapticSink() = default;
  virtual void impulse(Haptic kind) = 0;

  /// Installs a sink (nullptr: none). The caller keeps ownership.
  static void install(HapticSink* sink);
};

/// Requests one impulse from the installed sink, if any.
void haptic(Haptic kind);

}  // namespace dravik
