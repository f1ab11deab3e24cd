#pragma once
// What the map screen shows and whether it moves, read from the game alone: the pick bar's line for the
// picked province, the refusal of a province the player may not build in, and whether the map's
// clock has anything to draw.

#include <QString>

#include <cstdint>
#include <optional>

#include "ui/navigator.h"

namespace dravik {

class GameController;
class GameState;

/// Whether `province` is one of the world's provinces (an index into its list).
bool isWorldProvince(const GameState& state, std::int64_t province);

/// The refusal of `pickOwnProvince` for a province, none when it is acceptable.
std::optional<QString> ownProvinceRefusal(const GameState& state, int province);

/// What the pick bar shows for the picked province (none: nothing picked yet).
struct PickBarModel {
  QString title;
  std::optional<QString> reason;  // the validator's refusal
  bool canConfirm = false;
};
PickBarModel pickBarModel(const GameState& state, const MapPick& pick, std::optional<int> picked);

/// Whether the map's overlay clock runs: a pick, or, while time runs, the player's battles, active
/// operations, armies on the move, strikes of today or yesterday, or anything selected.
bool mapAnimating(const GameController& controller, std::optional<int> picked);
/// The same, leaving out the selection and the pick: something beyond their glow moves.
bool mapAnimatingBeyondSelection(const GameController& controller);

}  // namespace dravik
