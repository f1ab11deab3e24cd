#pragma once
// The royal court of the 1200 campaign: the player's house with ruler, heir,
// regency and throne crisis; its marriages and the choice of a new house; fealty
// and tribute with the actions to ask for fealty, release a vassal or revolt;
// the sieges that concern the player; the rulers of the leading houses. The
// sheet follows the game live and acts through "marry", "treaty" and
// "cancelTreaty".

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/diplomacy/court_sheet_model.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"

namespace dravik {

class GameController;
class LivePage;

/// A grey explanatory line.
class Note : public QLabel {
  Q_OBJECT

 public:
  explicit Note(const QString& text, QWidget* parent = nullptr);
};

/// The sheet's body, rebuilt on every change of the controller.
class CourtSheet : public QWidget {
  Q_OBJECT

 public:
  explicit CourtSheet(GameController& controller, QWidget* parent = nullptr);

  void tick();
  /// The choice of a house; the chosen one is asked while the sheet is still shown.
  void pickBride();
  /// Asks, then ends the vassal treaty that binds the player.
  void revoltAgainst(std::int64_t treaty, const QString& overlord);

 private:
  QWidget* _crown(const CrownView& crown, QWidget* parent);
  QWidget* _row(const CourtRowView& row, const QString& name, QWidget* parent);
  void _send(const GameCommand& command);

  QPointer<GameController> controller_;
  LivePage* scroll_ = nullptr;
};

/// Records the visit "court" and opens the sheet at 0.92 of the window; `done` when it closes.
void showCourtSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerCourtSheet(Navigator& navigator);

}  // namespace dravik
