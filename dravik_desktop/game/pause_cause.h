#pragma once
// Why the single-player clock stopped by itself, and the settings switch that
// governs that kind of stop, so the top bar can say it and offer the switch.

#include <QString>

#include <optional>

#include "engine/core/sim_notice.h"

namespace dravik {

class Sim;
struct GameSettings;

struct PauseCause {
  QString text;  // what stopped the clock, in the player's words
  QString key;   // the settings switch ("w", "e" or "p"); empty when none governs it

  bool operator==(const PauseCause&) const = default;
};

/// The switch of a notice that asks for a pause: "w" for military events, "e" for
/// decision cards and the world crises that ask the player for an answer, "p" for
/// arriving offers; empty for the rest, which always stop the clock.
QString pauseSwitchOf(const SimNotice& notice);
/// Whether the switch is on; a notice that no switch governs always pauses.
bool pauseSwitchOn(const GameSettings& settings, const QString& key);
/// What a pausing notice says in the top bar, or none when its switch is off.
std::optional<PauseCause> pauseCauseOf(const SimNotice& notice, const GameSettings& settings);
/// The cause of a stop for the decision cards still waiting: the first card's title.
PauseCause waitingCardsCause(const Sim& sim);

}  // namespace dravik
