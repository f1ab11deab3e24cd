#pragma once
// Online, the world a client holds mirrors the round server's: a decision
// card the player has just answered leaves the local list at once, so it is
// not shown again before the server's next state (which replaces the list).

namespace dravik {

class GameController;
struct PendingEvent;

/// Takes the answered card off the local world and notifies; nothing in single player, where the
/// engine removes it while it applies the answer.
void dropAnsweredEvent(GameController& controller, const PendingEvent& pending);

}  // namespace dravik
