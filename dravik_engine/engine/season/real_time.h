#pragma once
// Real time of online rounds as game days and back. A round that sets its real
// minutes per game day ("mpd") runs on real time; the conversions differ on
// purpose, so each rule has its own function: the day counts use "mpd" before
// the round's pace, the texts of time left use the minutes after the pace, and
// each has its own fallback for a world without real time.

#include <string>

namespace dravik {

struct GameSettings;

namespace realtime {

/// True when the round sets its real minutes per game day.
bool on(const GameSettings& settings);

/// Game days of one real day: at least 1; 30 without real time.
int realDay(const GameSettings& settings);
/// Game days of that many real hours: at least 1; the hours themselves without real time.
int realHours(const GameSettings& settings, int hours);
/// Game days of a world truce (three real hours); 3 without real time.
int truceDays(const GameSettings& settings);
/// Game days of real hours for the round's season rules: without real time,
/// whole days of the hours plus one (24 hours give 2, 1 hour gives 1).
int seasonDays(const GameSettings& settings, double hours);
/// Game days of real hours for the nuclear rules; the fallback days without real time.
int nuclearDays(const GameSettings& settings, int hours, int fallbackDays);
/// The term of sanctions for an unpermitted nuclear programme: 360 real hours, else 15 days.
int illicitDays(const GameSettings& settings);

/// Arabic text of the real time that game days take at the round's pace:
/// minutes below an hour, else whole hours rounded up.
std::string timeLeftText(const GameSettings& settings, int days);

}  // namespace realtime
}  // namespace dravik
