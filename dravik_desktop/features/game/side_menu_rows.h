#pragma once
// What the game screen's drawer lists: its header, its rows in their fixed order with their badges,
// and the game-wide steps some rows take (leaving the game, the music and sound switches).

#include <QString>

#include <functional>
#include <utility>
#include <vector>

#include "ui/icons.h"
#include "ui/navigator.h"

class QWidget;

namespace dravik {

class GameController;

/// One line of the list: a group heading, an entry, or the divider before leaving.
struct SideMenuRow {
  enum class Kind { heading, entry, divider };
  using Action = std::function<void(QWidget* context, GameController& controller)>;

  Kind kind = Kind::entry;
  QString key;  // an entry's name: its view is "side-" + key
  QString label;
  Icon icon;
  unsigned int color = 0;
  QString badge;  // empty: none
  bool enabled = true;
  Action action;
};

/// A row's action that opens `entry` through the navigator.
template <class E>
SideMenuRow::Action rowTo(E entry) {
  return [entry = std::move(entry)](QWidget* context, GameController& controller) {
    navigate(context, &controller, entry);
  };
}

struct SideMenuHeader {
  QString country;   // the player's country, or "أرض محايدة"
  QString subtitle;  // the kind of game
};

/// What the menu adds to the world: whether the exit's save is still running, and who hears of it.
struct SideMenuInputs {
  bool leaving = false;
  std::function<void(bool leaving)> leavingChanged;
};

SideMenuHeader sideMenuHeader(const GameController& controller);
/// The list in its fixed order, with only the rows whose conditions hold.
std::vector<SideMenuRow> sideMenuRows(GameController& controller, SideMenuInputs inputs = {});

/// Closes every sheet and dialog of `window` and every page above the main menu; saves nothing.
void returnToMainMenu(QWidget* window);
/// Flips the "music" preference, follows it with the music and toasts the new state on the window.
void toggleMusic(QWidget* context, GameController& controller);
/// Flips the "sound" preference and toasts the new state on the window.
void toggleSound(QWidget* context, GameController& controller);
/// Pauses, saves to "auto" in single player, then returns to the main menu. A failed save keeps
/// the game open with an error toast; `done` tells whether the game was left.
void leaveGame(QWidget* context, GameController& controller, std::function<void(bool left)> done = {});

}  // namespace dravik
