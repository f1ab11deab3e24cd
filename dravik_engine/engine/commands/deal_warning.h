#pragma once
// Before an online client sends a command, the warning that the command deals
// with a country under council sanctions. dealOf recognises the dealings and
// their sanction fields; the council decides whether the partner is sanctioned
// and words the warning. Nothing is changed. CommandExecutor::dealWarning
// forwards here.

#include <optional>
#include <string>
#include <vector>

namespace dravik {

class GameState;
class Sim;
struct GameCommand;

/// The partner of a dealing and the sanction fields ("arms", "finance",
/// "diplomacy", "trade", "energy", "air") it falls under, in the order asked.
struct Dealing {
  int partner = -1;  // -1 when the command names none
  std::vector<std::string> measures;
  bool operator==(const Dealing&) const = default;
};

/// None when the command is no dealing, or names an offer, land sale or
/// proposal that is not there.
std::optional<Dealing> dealOf(const GameState& state, const GameCommand& command);

/// The council's warning for the command sent by the country, or none.
std::optional<std::string> dealWarning(const Sim& sim, int country, const GameCommand& command);

}  // namespace dravik
