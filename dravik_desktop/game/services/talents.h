#pragma once
// The player's lasting bonuses for new single-player campaigns: five talents
// of up to three levels, bought with the points that commander ranks bring
// (see ProfileService). A campaign started with talents on applies every
// talent above level 0 once to the player's country of the new world.

#include <QString>

#include <cstdint>
#include <vector>

namespace dravik {

class Sim;

struct TalentDef {
  QString id;  // key in the profile
  QString title;
  QString text;         // one level's effect
  char16_t icon;        // codepoint of the Material icon shown on the sheet
  std::uint32_t color;  // ARGB
  /// Changes the player's country of a new world for level 1 to 3.
  void (*apply)(Sim& sim, int level);
};

/// The five talents, in sheet order.
const std::vector<TalentDef>& talentDefs();

}  // namespace dravik
