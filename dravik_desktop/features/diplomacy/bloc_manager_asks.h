#pragma once
// What the bloc manager's flows ask and offer: the leave and expulsion questions, the amount read
// from the amount dialog, and the members and blocs its pickers list.

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "ui/dialog_service.h"

namespace dravik {

class GameController;
class GameState;
struct Bloc;

/// The leave or dissolve question, as it reads when the button is pressed.
ConfirmAsk blocLeaveAsk(const GameState& state, const Bloc& bloc);
/// The expulsion question.
ConfirmAsk blocKickAsk(const GameState& state, const Bloc& bloc, int member);
/// Millions from the amount dialog's text and unit; none unless it reads as a number above 0.
std::optional<double> blocAmount(const QString& typed, double unit);
/// The members the support picker offers: alive ones, in member order.
std::vector<int> blocSupportMembers(const GameState& state, const Bloc& bloc);
/// The other blocs, in world order, with which the bloc has no pact in force.
std::vector<std::string> blocWarCandidates(const GameController& controller, const Bloc& bloc);

}  // namespace dravik
