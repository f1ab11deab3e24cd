/*
 * Turns commands into their two-key JSON form and back, filters unit counts for the factories and
 * defines the shared commands that carry no arguments. The writer and the reader mirror each
 * other, so a key changed in one must change in the other.
 */
#include "engine/commands/game_command.h"

#include "model/json_util.h"

namespace dravik {

json::object GameCommand::toJson() const {
  json::object o;
  o["t"] = t;
  o["a"] = a;
  return o;
}

GameCommand GameCommand::fromJson(const json::value& v) {
  JsonIn in(v);
  GameCommand c;
  c.t = in.text("t");
  // Without "a" the default empty object stays, so the result equals a command built with {}.
  if (in.has("a")) c.a = in.obj("a");
  return c;
}

json::object GameCommand::_units(const UnitMap& counts) {
  json::object out;
  for (const auto& [unit, count] : counts) {
    // Counts of 3, 0 and -2 leave one entry, the 3.
    if (count > 0) out.emplace(toName(unit), count);
  }
  return out;
}

// These are built during static initialisation, so static initialisers in other source files must
// not count on them being ready.
const GameCommand GameCommand::endProtection{"endProtection", {}};
const GameCommand GameCommand::armsProgram{"armsProgram", {}};
const GameCommand GameCommand::resupplyAll{"resupplyAll", {}};
const GameCommand GameCommand::wonderCancel{"wonderCancel", {}};
const GameCommand GameCommand::nukeRequest{"nukeRequest", {}};
const GameCommand GameCommand::nukeProgram{"nukeProgram", {}};
const GameCommand GameCommand::guardBorders{"guardBorders", {}};
const GameCommand GameCommand::defSpread{"defSpread", {}};
const GameCommand GameCommand::defArm{"defArm", {}};
const GameCommand GameCommand::goalReward{"goalReward", {}};
const GameCommand GameCommand::priceControls{"priceControls", {}};
const GameCommand GameCommand::absorbMoney{"absorbMoney", {}};
const GameCommand GameCommand::buyProtection{"buyProtection", {}};
const GameCommand GameCommand::campaign{"campaign", {}};

}  // namespace dravik
