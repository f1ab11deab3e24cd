#pragma once
// The joint operations that concern the player, as the land command lists
// them: target and attack day, organiser and participants, each committed
// army and whether it set out, and the way in for an invited country.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/diplomacy/coalition_sheet.h"

namespace dravik {

class GameController;
class GameState;
class Navigator;
struct Proposal;

struct CoalitionCard {
  std::int64_t operation = 0;
  QString headline;  // target · days to the attack
  QString people;    // organiser · participants
  std::vector<QString> armies;
  bool canJoin = false;  // invited and not yet taking part
};
/// The running operations the player takes part in or is invited to, in the world's order.
std::vector<CoalitionCard> coalitionCards(const GameState& state);

/// The first invitation of the player to the operation, none when it has gone.
const Proposal* coalitionInvitation(const GameState& state, std::int64_t operation);

/// Nothing at all without a card; else the section title and one card per operation.
class CoalitionList : public QWidget {
  Q_OBJECT

 public:
  explicit CoalitionList(GameController& controller, QWidget* parent = nullptr);

  const std::vector<CoalitionCard>& cards() const { return cards_; }

 private:
  void join_(std::int64_t operation);

  QPointer<GameController> controller_;
  std::vector<CoalitionCard> cards_;
};

}  // namespace dravik
