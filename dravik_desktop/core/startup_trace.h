#pragma once
// One log line per step of the start-up (the process's start, the first frame,
// the world data parsed, the menu on screen), each with the milliseconds since
// the client library was loaded, so a slow start shows where the time went.

#include <QString>

class QWidget;

namespace dravik {

/// Logs "startup: <step> +<ms> ms" the first time a step is marked; later marks of it do nothing.
void markStartup(const QString& step);
/// Marks `step` when `widget` paints for the first time.
void markFirstPaint(QWidget* widget, const QString& step);

}  // namespace dravik
