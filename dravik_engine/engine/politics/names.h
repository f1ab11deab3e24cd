#pragma once
// Leader names drawn from regional pools, and the title shown before a
// leader's name, which follows the form of government alone.

#include <span>
#include <string>
#include <string_view>

namespace dravik {

class GameRng;
struct CountryDef;

/// First names and family names of one region; the draw picks by position.
struct NamePool {
  std::span<const std::string_view> first;
  std::span<const std::string_view> family;
};

/// The pool of a country, by its code first, then by continent and subregion.
const NamePool& _pool(const CountryDef& country);

/// A new name from the country's pool: exactly two draws, first name then
/// family name; a military leader's name is prefixed "الجنرال ". A leader who
/// replaces another is someone else: when the draws give the name of the one
/// `replacing`, the next family name of the pool is taken instead.
std::string leaderNameFor(const CountryDef& country, GameRng& rng, bool military = false,
                          std::string_view replacing = {});

/// The Arabic title before the leader's name; empty for the medieval forms.
std::string_view leaderTitle(std::string_view governmentId);

}  // namespace dravik
