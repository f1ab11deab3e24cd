/*
 * Holds the session only through a QPointer, so closing after the session has been destroyed does
 * nothing.
 */
#include "game/online_link.h"

#include "game/game_controller.h"

namespace dravik {

void OnlineLink::setSession(OnlineSession* session) {
  session_ = session;
}

void OnlineLink::close() {
  if (session_) session_->close();
}

}  // namespace dravik
