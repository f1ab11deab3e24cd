#pragma once
// The top bar's note of why the clock stopped by itself: the pause icon, what
// stopped it, and the settings switch for that kind of stop, one tap away.

#include <QPointer>
#include <QWidget>

#include <optional>

#include "game/pause_cause.h"

namespace dravik {

class GameController;
class LineText;
class SwitchRow;

/// What the note shows: hidden while the clock runs or the player paused it.
struct PauseReasonView {
  bool shown = false;
  QString text;
  QString switchTitle;  // empty: no switch governs this stop
  bool switchOn = false;
};

PauseReasonView pauseReasonView(const GameController& controller);

class PauseReason : public QWidget {
  Q_OBJECT

 public:
  explicit PauseReason(GameController& controller, QWidget* parent = nullptr);
  void refresh();
  const PauseReasonView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<GameController> controller_;
  PauseReasonView view_;
  LineText* text_ = nullptr;
  SwitchRow* switch_ = nullptr;
};

}  // namespace dravik
