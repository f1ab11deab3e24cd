#pragma once
// Our bases in another country: the treaty that allows one is negotiated
// first, then the province and the kind of base are picked and built.

#include <functional>

class QWidget;

namespace dravik {

class GameController;

/// Without a base treaty with the country, asks which treaty to seek and proposes it; with one,
/// asks for one of the country's provinces and the kind of base, and sends the base-building
/// command. `done` runs once when the flow is over, whatever its answer.
void startBaseAbroad(QWidget* context, GameController& controller, int country, std::function<void()> done = {});

}  // namespace dravik
