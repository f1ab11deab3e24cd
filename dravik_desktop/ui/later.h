#pragma once
// Delayed steps tied to an owner: when the owner goes first, the step never
// runs. One waits on the UiClock; one waits for a widget's first frame.

#include <functional>

class QObject;
class QWidget;

namespace dravik {

/// Runs `step` once after `ms` milliseconds of the UiClock unless `owner` is destroyed before.
void runLater(QObject* owner, int ms, std::function<void()> step);

/// Runs `step` once on the turn of the event loop after `widget` is first painted, so the frame
/// it was painted for is shown first: what lies below the fold can follow the first frame. Never
/// runs when `widget` is destroyed before.
void afterFirstPaint(QWidget* widget, std::function<void()> step);

}  // namespace dravik
