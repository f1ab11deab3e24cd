#pragma once
// Finishing a waiting item at once for gold in an online round: the small
// button beside the item and the confirmation and request behind it. The
// server prices and applies the rush; the client only asks.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/dialog_service.h"

namespace dravik {

class GameController;
class GhostButton;

/// The button's label for the key, none when no button shows (offline, no gold, not rushable, nearly done).
std::optional<QString> rushLabel(GameController& controller, const QString& key);

/// The confirmation of a rush of `days` with `gold` in hand; its accept is disabled when the gold falls
/// short.
ConfirmAsk rushAsk(double days, std::int64_t gold);

/// Asks, then sends the rush and toasts its result while `context` stands; `done` runs once at the end.
void rushNow(QWidget* context, GameController& controller, const QString& key,
             std::function<void()> done = {});

class RushButton : public QWidget {
  Q_OBJECT

 public:
  RushButton(GameController& controller, QString key, QWidget* parent = nullptr);

  void rebuild();

 private:
  QPointer<GameController> controller_;
  QString key_;
  GhostButton* button_ = nullptr;
  QString shown_;  // the label of `button_`
  bool waiting_ = false;
  bool shownWaiting_ = false;
};

}  // namespace dravik
