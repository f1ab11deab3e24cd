#pragma once
// The daily challenge: one country, one scenario and the hard difficulty, all
// drawn from the date alone, so every player starts the same world that day.

#include <QString>

#include <cstdint>
#include <string_view>

namespace dravik {

struct WorldAtlas;

struct DailyPick {
  std::int64_t seed = 0;
  int country = 0;  // atlas index
  std::string_view scenario;
};

/// The country is one of the 21st to 90th largest economies (equal GDPs in atlas
/// order), the scenario one of the six modern ones, both by the seed.
DailyPick dailyPick(const WorldAtlas& atlas, std::int64_t seed);

/// The text of the challenge's dialog.
QString dailyText(const WorldAtlas& atlas, const DailyPick& pick, std::int64_t streak);

}  // namespace dravik
