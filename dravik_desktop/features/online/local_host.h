#pragma once
// The friends-match round server running inside this client: at most one.
// While one runs, the game page leaves the display awake when it closes.

namespace dravik {

class LocalHost {
 public:
  // not yet: serves a friends match on the local network
  LocalHost();
  ~LocalHost();
  LocalHost(const LocalHost&) = delete;
  LocalHost& operator=(const LocalHost&) = delete;

  /// The host running now, or nullptr.
  static LocalHost* running();
};

}  // namespace dravik
