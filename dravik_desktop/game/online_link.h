#pragma once
// The controller's side of an online game: the round server's session, set
// once right after construction and closed with the game, and the newest of
// the administration's letters the player has seen. Single player has no
// session, and the day clock runs instead.

#include <QPointer>

#include <cstdint>

#include "game/online/online_session.h"

namespace dravik {

class OnlineLink {
 public:
  OnlineLink() = default;
  OnlineLink(const OnlineLink&) = delete;
  OnlineLink& operator=(const OnlineLink&) = delete;

  /// None in single player.
  OnlineSession* session() const { return session_.data(); }
  /// Set once, right after construction, in an online game; the controller closes it on dispose.
  void setSession(OnlineSession* session);
  /// Closes the session, if there is one; the controller's dispose.
  void close();
  /// The id of the newest administration letter the player has seen; 0 before any.
  std::int64_t adminSeen() const { return adminSeen_; }
  void setAdminSeen(std::int64_t id) { adminSeen_ = id; }

 private:
  QPointer<OnlineSession> session_;
  std::int64_t adminSeen_ = 0;
};

}  // namespace dravik
