#pragma once
// The operations room: what changed since the player's previous visit. Each
// opening compares the world with the "ops" snapshot of the last opening,
// then writes a new one; nothing else in the game changes.

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "features/game/advisor.h"
#include "ui/icons.h"

class QWidget;

namespace dravik {

class GameController;

using OpsSnapshot = std::map<std::string, double>;

/// The "ops" statistics as they stand, then the new snapshot written in their place.
OpsSnapshot takeOpsSnapshot(GameController& controller);

/// A span of game days: real time online when a game day has real minutes, else game days.
QString agoText(double days, bool online, double minutesPerDay);

struct OpsChip {
  QString label;
  QString value;
  unsigned int color = 0;
};

struct OpsTip {
  Icon icon;
  unsigned int color = 0;
  QString text;
  std::optional<Advice> advice;  // tapping opens its focus
};

/// Up to three tips: enemies at the borders, the treasury's runway, sanctions, then advice; else all clear.
std::vector<OpsTip> opsTips(const GameController& controller);

struct OpsSection {
  QString title;  // with its count
  Icon icon;
  unsigned int color = 0;
  std::vector<QString> lines;
};

struct OpsReport {
  QString header;
  std::vector<OpsChip> chips;
  std::vector<OpsTip> tips;
  std::vector<OpsSection> alerts;
  std::vector<QString> unionLines;
  bool nothing = false;  // no recent alert and no union move
};

/// The room's content against the previous visit's snapshot `was`.
OpsReport opsReport(const GameController& controller, const OpsSnapshot& was);

/// Takes the snapshot and shows the room at 0.92 of the window; `done` when it closes.
void showOpsRoom(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
