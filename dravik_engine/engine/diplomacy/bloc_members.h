#pragma once
// Small questions about bloc members shared by the bloc services.

#include <cstdint>
#include <string_view>

#include "model/game_state.h"

namespace dravik {

inline bool isMember(const Bloc& bloc, std::int64_t country) {
  for (std::int64_t m : bloc.members)
    if (m == country) return true;
  return false;
}

/// The Arabic name of a bloc kind ("military" is "حلف عسكري"); empty for a kind the game does not know.
std::string_view blocKindName(std::string_view kind);

/// The bloc with this id, or nullptr.
Bloc* findBloc(GameState& s, std::string_view id);

/// The single-player game stops its clock for notices to its own country.
inline bool pausesFor(const GameState& s, int country) {
  return !s.settings.online && country == s.player;
}

/// Takes the country out of the members and role holders; a departing leader
/// hands over to the member with the highest GDP (the earlier on a tie). An
/// emptied bloc leaves the world's list, so `bloc` must not be used after that.
/// Returns true when the bloc was removed.
bool dropMember(GameState& s, Bloc& bloc, std::int64_t country);

}  // namespace dravik
