#pragma once
// The modern atlas's names as an Arabic atlas prints them: plain letters of the
// Arabic alphabet without vowel marks, tatweel or invisible characters, no
// "X، Y" qualifier, one name per place within a country, and each capital
// named as its capital city is.

#include <string>
#include <vector>

#include "data/world_atlas.h"

namespace dravik::assetcheck {

/// One fault line ("world.json: …") per offending country, capital, province or
/// city name; two provinces or two cities of one country with one name; a
/// country whose capital name is not its capital city's.
std::vector<std::string> checkNames(const WorldAtlas& atlas);

}  // namespace dravik::assetcheck
