#pragma once
// The beginner guide: thirteen fixed steps, each with a test on the live game,
// and the card that shows the current one under the top bar; the sheet of all
// steps is guide_sheet.h. The controller's guide passes the steps
// (BeginnerGuide::check).

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/icons.h"
#include "ui/navigator.h"

namespace dravik {

class GameController;

struct GuideMission {
  using Check = std::function<bool(const GameController&)>;

  std::optional<QString> onlineHowText;
  std::optional<QString> onlineWhyText;
  Check onlineCheck;  // none: `check` decides online too
  QString id;
  QString title;
  QString howText;
  QString whyText;
  Icon icon;
  MissionFocus focus = MissionFocus::map;
  Check check;

  QString how(const GameController& controller) const;
  QString why(const GameController& controller) const;
};

/// The thirteen steps in order, made once.
const std::vector<GuideMission>& missionDefs();

/// The card's fill: the era's panel colour at 90 %.
QColor missionCardFill();

/// The card of the current step: a header that folds it, and when open the bar, how, why and its buttons.
class MissionCard : public QWidget {
  Q_OBJECT

 public:
  explicit MissionCard(GameController& controller, QWidget* parent = nullptr);

  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  /// Follows the controller's current step.
  void rebuild();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  GameController& controller_;
  bool expanded_ = true;
  QStringList shown_;  // what the widgets show; a rebuild that would show the same keeps them
};

}  // namespace dravik
