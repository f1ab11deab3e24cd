#pragma once
// The switches a single-player game can turn: the world's pauses and its idle
// armies' defence, sent as commands, and the profile's haptics, kept on this
// machine. The settings sheet lists them and the pause line beside the clock
// offers the one that paused the game.

#include <QString>

#include <vector>

namespace dravik {

class GameController;

struct SettingSwitch {
  QString key;  // "w", "e", "p", "d" of the world's settings, or "haptics" of the profile
  QString title;
  QString subtitle;  // empty: none
  bool on = false;
};

/// The five switches in their order, with the values in force.
std::vector<SettingSwitch> settingSwitches(const GameController& controller);
/// Sends the world's switch as a command, or stores the profile's; the sheet redraws from what holds after.
void changeSetting(GameController& controller, const QString& key, bool on);

}  // namespace dravik
