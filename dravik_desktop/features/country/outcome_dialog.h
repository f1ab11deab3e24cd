#pragma once
// The end of a single-player game: the profile records the result (the country
// collected on a victory, the daily challenge's score, new achievements), then
// a dialog shows the outcome with four figures of the player's country and the
// ways on: continue after a victory, continue under a new government, or the
// main menu.

#include <QString>

#include <functional>
#include <vector>

#include "ui/icons.h"

class QWidget;

namespace dravik {

class GameController;
class GameState;
class Navigator;
class ProfileService;

enum class OutcomeWay { continuePlaying, newGovernment, mainMenu };

struct OutcomeTile {
  QString label;
  QString value;
  unsigned int color = 0;
};

struct OutcomeView {
  QString title;  // empty when the outcome has none
  QString body;
  Icon icon;
  unsigned int color = 0;
  std::vector<OutcomeTile> tiles;  // date, rank, GDP, battles won
  std::vector<std::pair<QString, OutcomeWay>> actions;
};

OutcomeView outcomeView(const GameState& state);

/// What the finished game leaves in the profile, before any dialog shows.
void recordOutcome(ProfileService& profile, const GameState& state);

/// Records the outcome, then (while `context` still stands) shows the dialog; `done` once it closed,
/// or right after the records when there is no window to show it in.
void showOutcomeDialog(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerOutcomeDialog(Navigator& navigator);

}  // namespace dravik
