#pragma once
// The world of 1200: the modern provinces, outlines and straits with the
// kingdoms of "medieval1200.json" as countries, and the kingdoms' dynastic data
// attached to the built atlas.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/world_atlas.h"

namespace dravik {

struct KingdomInfo {
  int dev = 0;  // 0..3
  std::string dynasty;
  std::string title;
  std::string ruler;
  int born = 0;
  std::optional<std::string> heir;
  int heirBorn = 0;                     // 0 when the file gives none
  std::string personality;              // saved name of an AiPersonality, kept as written
  std::optional<std::string> overlord;  // country id
};

/// Builds the atlas of 1200 from the modern atlas and the medieval file's text;
/// throws JsonFormatError on malformed input and never returns a partial atlas.
WorldAtlas buildMedievalAtlas(const WorldAtlas& modern, std::string_view text);

/// The kingdoms, in country order, of an atlas built by buildMedievalAtlas (or a
/// copy of one); nullptr for every other atlas.
const std::vector<KingdomInfo>* kingdomsOf(const WorldAtlas& atlas);

}  // namespace dravik
