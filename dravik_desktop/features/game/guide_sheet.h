#pragma once
// The beginner guide sheet: the thirteen steps with the player's progress, the
// current step's how and why, a jump to where it is done, skipping or resuming
// the guide and replaying the walkthrough. It only shows and steers; the
// controller detects the steps and claims their rewards.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "features/game/missions.h"

namespace dravik {

class GameController;
class SheetRoute;

/// One step as its card shows it.
struct GuideStep {
  const GuideMission* def = nullptr;
  int position = 0;  // from 0
  bool done = false;
  bool current = false;
  unsigned int color = 0;
  /// The how and why lines, none when the card shows only its head.
  std::optional<QString> how;
  std::optional<QString> why;
};

struct GuideView {
  int paid = 0;
  int total = 0;
  QString title;
  double progress = 0;  // paid ÷ total
  double stepMoney = 0;
  double finaleMoney = 0;
  QString summary;
  std::vector<GuideStep> steps;
  bool hidden = false;
  QString skipLabel;
};

GuideView guideView(const GameController& controller);

/// A bold light blue label, a space, then the text, wrapped as one paragraph.
class GuideSheetLine : public QWidget {
  Q_OBJECT

 public:
  GuideSheetLine(QString label, QString text, QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  const QString& text() const { return text_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QString text_;
};

/// The card of one step; "أرني" stands on the current card only and runs `show`.
class StepCard : public QWidget {
  Q_OBJECT

 public:
  StepCard(const GameController& controller, const GuideMission& def, int position, bool done, bool current,
           std::function<void()> show, QWidget* parent = nullptr);

  bool done() const { return done_; }
  bool current() const { return current_; }
  unsigned int color() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool done_;
  bool current_;
};

/// The sheet's body; it follows the controller while open and opens a step's place from `opener`.
class Guide : public QWidget {
  Q_OBJECT

 public:
  Guide(GameController& controller, QPointer<QWidget> opener, SheetRoute* sheet);

  void rebuild();

 private:
  void showFocus_(MissionFocus focus);
  void replay_();

  QPointer<GameController> controller_;
  QPointer<QWidget> opener_;
  SheetRoute* sheet_;
};

/// The guide sheet at 0.92 of the window; `done` when it closes.
void showGuide(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
