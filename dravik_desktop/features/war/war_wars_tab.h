#pragma once
// The war room's overview of war and peace: a card for each war we fight, the
// other wars of the world with mediation, and the newest ended wars. From a
// card we offer peace or leave, call the allies, pick a joint target or open
// the attack planner; every action goes to the engine as a command.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "features/war/war_wars_tab_view.h"

#include "engine/commands/game_command.h"
#include "engine/war/war_system.h"
#include "model/wars.h"

namespace dravik {

class GameController;
class GameState;

/// The wars tab, built afresh with the war room.
class WarWarsTabWars : public QWidget {
  Q_OBJECT

 public:
  explicit WarWarsTabWars(GameController& controller, QWidget* parent = nullptr);

  const WarsTabView& view() const { return view_; }

 private:
  QPointer<GameController> controller_;
  WarsTabView view_;
};

/// One war of ours.
class WarCard : public QWidget {
  Q_OBJECT

 public:
  WarCard(GameController& controller, War war, QWidget* parent = nullptr);

  const WarCardView& view() const { return view_; }

 private:
  /// The joint target sheet, or a toast when no enemy province stands on the front.
  void _operation();
  void _peace();
  QWidget* statGrid_(const QString& name, QWidget* box);
  QWidget* orders_(QWidget* box);

  QPointer<GameController> controller_;
  War war_;
  WarCardView view_;
};

}  // namespace dravik
