#pragma once
// One delayed step on the UiClock, tied to an owner: when the owner goes first,
// the step never runs.

#include <functional>

class QObject;

namespace dravik {

/// Runs `step` once after `ms` milliseconds of the UiClock unless `owner` is destroyed before.
void runLater(QObject* owner, int ms, std::function<void()> step);

}  // namespace dravik
