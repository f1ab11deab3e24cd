#pragma once
// The advisor: a fixed list of rules over the player's country, each turning
// a problem into one advice with its remedy and the panel that fixes it.
// Nothing is stored; every call reads the world as it is now.

#include <QString>

#include <optional>
#include <vector>

#include "ui/icons.h"
#include "ui/navigator.h"

class QWidget;

namespace dravik {

class GameController;

/// Declared in sort order: the most severe first.
enum class AdviceLevel { danger, warning, tip };

struct Advice {
  QString id;  // the rule's key, handed to openFocus as the advice id
  AdviceLevel level = AdviceLevel::tip;
  QString title;
  QString text;
  QString actionLabel;
  MissionFocus focus = MissionFocus::map;
  Icon icon;
  std::optional<QString> buildCategory;  // "energy", "agriculture", "industry"
};

/// "عاجل", "تنبيه", "نصيحة".
QString adviceLevelLabel(AdviceLevel level);
/// Red, amber, light blue.
unsigned int adviceLevelColor(AdviceLevel level);

/// The advice for the player's country, danger first, then warnings, then tips, each in rule order.
std::vector<Advice> adviseFor(const GameController& controller);

/// The advisor sheet at 0.85 of the window; `done` when it closes.
void showAdvisorSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
