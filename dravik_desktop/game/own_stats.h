#pragma once
// The statistics keys that belong to the client rather than to the world: the
// guide's progress, goals, mutes and marks of what was read. They are carried
// from each online world to the next and kept in the profile per round and
// player, so they survive a restart.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace dravik {

class GameController;

class OwnStats {
 public:
  explicit OwnStats(GameController& game) : game_(game) {}
  OwnStats(const OwnStats&) = delete;
  OwnStats& operator=(const OwnStats&) = delete;

  static bool isOwn(std::string_view key);
  /// Writes one of the client's own keys; false (nothing written) for any other key.
  bool set(const std::string& key, double value);
  /// Removes one of the client's own keys; false (nothing removed) for any other key.
  bool clear(const std::string& key);
  /// "<round id>.<player>" online once the round is known, else none.
  std::optional<QString> key() const;
  /// Keeps the own keys in the profile under `key`; nothing offline or when they have not changed.
  void save();
  /// Reads back what `save` kept for this round and player.
  void restore();

 private:
  GameController& game_;
  QString savedJson_;
};

}  // namespace dravik
