#pragma once
// Moments of an online round (its start, its end, the next day change) as the
// round server writes them into its files and messages: UTC to the
// microsecond, as ISO-8601 text. The engine has no clock; whoever holds one
// passes the moment in.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dravik {

using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

/// "2026-03-01T08:30:00.250Z": milliseconds, or six fraction digits when the
/// moment has microseconds. Years outside 0 to 9999 take a sign and six digits.
std::string writeUtcTime(UtcTime t);

/// An ISO-8601 date ("2026-03-01") with an optional time after "T" or a space:
/// "HH:MM", optional ":SS" and a fraction of 0 to 9 digits after "." or ","
/// (digits past the microseconds are dropped), then "Z", an offset ("+03:00",
/// "+0300", "+03") or nothing, which reads as UTC. None for any other text and
/// for a field out of its range (month 13, 31 April, hour 24, offset 24:00).
std::optional<UtcTime> parseUtcTime(std::string_view text);

}  // namespace dravik
