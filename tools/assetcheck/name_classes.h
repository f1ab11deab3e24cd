#pragma once
// Names that pass the letter checks yet are no place names as an Arabic atlas prints them: a
// word doubled by a slip, an English or foreign generic word spelt out in Arabic letters, a
// bare compass word where the atlas names such divisions with a noun ("الإقليم الشمالي"), a
// province named as its whole country, a city listed twice, a district record that carries its
// city's population as a city of its own, and the slips of a letter-by-letter
// reading of a romanised name: the Mongolian х written ه, an English "sh" read as س and ه, and a
// Chinese name whose apostrophe parts two syllables run together into one word.

#include <string>
#include <vector>

#include "data/world_atlas.h"

namespace dravik::assetcheck {

/// One "world.json: …" line per finding over the modern atlas. cityEnglish holds the cities'
/// English names in atlas order (the atlas keeps only the Arabic ones); a city beyond its end is
/// read by its Arabic name alone.
std::vector<std::string> checkNameClasses(const WorldAtlas& atlas,
                                          const std::vector<std::string>& cityEnglish = {});

/// The doubled and spelt-out words and the cities listed twice over the atlas of 1200, one
/// "medieval1200.json: …" line per finding.
std::vector<std::string> checkMedievalNameClasses(const WorldAtlas& medieval);

}  // namespace dravik::assetcheck
