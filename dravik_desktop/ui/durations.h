#pragma once
// Spans of game days as the panels write them: game days in single player,
// real time in an online round that runs on a real clock. Each panel family
// keeps its own wording and rounding; they share when real time applies.

#include <QString>

namespace dravik {

struct GameSettings;

namespace durations {

/// Real minutes of one game day: "mpd" divided by the pace when the pace is above 0.
double realMinutesPerDay(const GameSettings& settings);
/// True in an online round whose game day lasts some real time.
bool realTime(const GameSettings& settings);

/// Building, research and expansion times: `Fmt::days`, or `remainingText` of the minutes rounded up.
QString playTime(const GameSettings& settings, double days);
/// A wonder's time: "متوقف" when endless, else like `playTime` with the minutes rounded to the nearest.
QString span(const GameSettings& settings, double days);
/// An army's provisions: `Fmt::days`, followed online by its real hours or minutes.
QString provisionsTime(const GameSettings& settings, double days);
/// The world institutions' times: days, or whole real hours, or whole real days from 48 hours on.
QString durationLeft(const GameSettings& settings, double days);
/// A flight time: `Fmt::days`, or the real minutes rounded up.
QString flightTime(const GameSettings& settings, double days);

}  // namespace durations
}  // namespace dravik
