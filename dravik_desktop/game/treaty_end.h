#pragma once
// Ending a treaty before its time. With a computer partner the command goes at
// once; with a player on the other side he is first told what it costs, in the
// engine's own measures, since the other side may take it to the court.

#include <functional>
#include <optional>

#include "ui/dialog_service.h"

class QWidget;

namespace dravik {

class GameController;
struct Treaty;

/// The question to ask before the player cancels `treaty`, or none when the command goes at once.
std::optional<ConfirmAsk> treatyEndAsk(const GameController& controller, const Treaty& treaty);

/// Runs `send` at once when there is no question, else after a yes while `context` is still shown.
void askThenSend(QWidget* context, const std::optional<ConfirmAsk>& ask, std::function<void()> send);

}  // namespace dravik
