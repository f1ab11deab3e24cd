#pragma once
// The private parts of one full state for every player at once. The round
// server writes a "mine" for each seated country after each broadcast; read
// player by player, every list of the world (thousands of letters) would be
// walked once per player. The index walks each list once and keeps, per
// country, the records of its private part in the full state's order.
//
// part(p) equals privatePart(full, p), and mineText(p, …) equals
// encodeMineMessage(privatePart(full, p), …) byte for byte; the text is
// written straight from the full state's records, without a copy of them.
// The full state must outlive the index and stay unchanged. Const members may
// run on several workers at once.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "model/json_util.h"

namespace dravik {

class PrivateParts {
 public:
  /// Fails as privatePart does when "proposals", "pending" or "intel" is
  /// not a list, a bloc lacks its member list or "countries" is not a list.
  explicit PrivateParts(const json::object& full);

  /// One player's private part. Fails with std::out_of_range for a player
  /// outside the countries and std::invalid_argument when its record is not a map.
  json::object part(int player) const;
  /// Its "forces": the hidden fields of its armies, wings, fleets and bases
  /// by id, its battles and operations whole.
  json::object ownForces(int player) const;
  /// The letters of its part, in the full state's order (pointers into it).
  const std::vector<const json::value*>& letters(int player) const;
  /// The text of {"op": "mine", "seq", "mine": part(player), "notices"}.
  std::string mineText(int player, const json::array& notices, std::int64_t seq) const;

 private:
  using Records = std::vector<const json::value*>;
  struct Own {
    Records proposals, pending, intel, letters, battles, mops, blog, amail, fut, streaty;
    Records forces[4];  // armies, air, fleets, bases owned
    std::vector<const json::key_value_pair*> tally;
  };

  const json::object& country(int player) const;
  json::object forces(const Own& own) const;
  /// The text of each private letter, by its place in "messages": a letter
  /// goes to two countries or to a bloc's members, and is written once for
  /// all of their mines. Written on the first use.
  const std::vector<std::string>& letterTexts() const;

  const json::object& full_;
  std::vector<Own> own_;  // by country index
  mutable std::once_flag lettersWritten_;
  mutable std::vector<std::string> letterTexts_;
};

}  // namespace dravik
