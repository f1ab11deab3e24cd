#pragma once
// The country a request body names by its atlas id, as the owner's routes read it.

#include <optional>

#include "model/json_fwd.h"

namespace dravik {

class GameState;
struct WorldAtlas;

/// The body's "country", an atlas id in any case, as a country of the world; none when unknown.
std::optional<int> bodyCountry(const json::object& body, const WorldAtlas& atlas, const GameState& world);

}  // namespace dravik
