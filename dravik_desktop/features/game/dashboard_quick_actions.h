#pragma once
// The dashboard's quick actions: a grid of tiles, each leading to one of the country's affairs, six a
// row on a wide screen and four on a narrow one.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace dravik {

class GameController;

/// A quick action tile: its label, colour and where it leads.
struct QuickAction {
  QString label;
  QString icon;
  unsigned int color = 0;
  std::function<void(QWidget* context, GameController&)> open;
  int badge = 0;
};
std::vector<QuickAction> quickActions(GameController& controller);
/// Six a row above 600 pixels, else four.
int quickColumns(int width);
QWidget* quickActionsCard(GameController& controller, QWidget* parent);

}  // namespace dravik
