#pragma once
// Consistency checks over the static world, for what the readers accept
// without verifying: cross-references by id and index, symmetric neighbours,
// the agreement of the atlas's rings and arc sides with the geometry, and
// duplicate ids. Each fault is one line naming its file ("world.json: …").

#include <string>
#include <string_view>
#include <vector>

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "rules/events.h"

namespace dravik {

/// Countries, provinces, cities, straits, blocs, pacts and council of the modern atlas,
/// with the Arabic names below.
std::vector<std::string> checkAtlas(const WorldAtlas& atlas);

/// How many player-facing names of one kind are Arabic: not empty and without a Latin letter.
struct ArabicNameShare {
  std::string kind;  // "countries", "capitals", "provinces" or "cities"
  std::size_t arabic = 0;
  std::size_t total = 0;
};
/// The shares of the country, capital, province and city names, in that order.
std::vector<ArabicNameShare> arabicNameShares(const WorldAtlas& atlas);
/// One fault per player-facing name of the modern atlas that is empty or holds a Latin letter.
std::vector<std::string> checkArabicNames(const WorldAtlas& atlas);
/// The geometry against the atlas it was made with: one side pair per arc of
/// every level, every ring's references resolve, lie beside their province and close.
std::vector<std::string> checkGeometry(const WorldAtlas& atlas, const WorldGeometry& geometry);
/// The atlas of 1200: its kingdoms, their capitals and overlords, owners and cities.
std::vector<std::string> checkMedievalAtlas(const WorldAtlas& medieval);
/// No two events of a catalogue share an id, and every condition and effect is one the
/// event system knows (see eventCatalogFaults); file names the catalogue in the lines.
std::vector<std::string> checkEventCatalog(std::string_view file, const EventCatalog& catalog);

/// Every check over a complete set of assets, in the order above.
std::vector<std::string> checkAssets(const WorldAtlas& atlas, const WorldGeometry& geometry,
                                     const WorldAtlas& medieval, const EventCatalog& events,
                                     const EventCatalog& medievalEvents);

}  // namespace dravik
