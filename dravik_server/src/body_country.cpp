// The country a request body names by its atlas id.

#include "body_country.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "net/body_fields.h"

namespace dravik {

// Letter case in the request does not matter: "abc" is looked up as "ABC". An index the atlas
// knows but that lies beyond this world's countries gives none, so callers can index the world
// with the result.
std::optional<int> bodyCountry(const json::object& body, const WorldAtlas& atlas, const GameState& world) {
  std::string id = bodyText(body, "country");
  std::transform(id.begin(), id.end(), id.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const std::optional<int> found = atlas.indexOf(std::string_view(id));
  if (!found || *found >= world.n()) return std::nullopt;
  return found;
}

}  // namespace dravik
