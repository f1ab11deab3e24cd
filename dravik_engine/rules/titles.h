#pragma once
// Titles of online rounds: honorific badges a human player's country bears for
// what it holds now (the council's chair, a bloc's lead) and what it did this
// season, joined by the honours it was given. Never saved: computed on request.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dravik {

class GameState;

struct PlayerTitle {
  std::string id;
  std::string icon;  // emoji shown on the badge
  std::string name;
  std::string description;
  int weight;  // higher is better

  bool operator==(const PlayerTitle&) const = default;

  static const PlayerTitle& president();
  static const PlayerTitle& permanent();
  static const PlayerTitle& bloc();
  /// Shown by the chat beside the game owner's messages; never computed.
  static const PlayerTitle& admin();
  /// Shown by the chat beside another administrator's messages; never computed.
  static const PlayerTitle& mod();
};

/// What the titles read of a running world. The simulation fills it from its
/// council, world index and honours; tests fill it by hand.
struct TitleView {
  const GameState& state;
  std::optional<int> president;                          // the council's president now
  std::function<int(int)> controlledCount;               // provinces a country controls now
  std::function<std::vector<PlayerTitle>(int)> honours;  // a country's honours, in their own order
};

/// The titles of a country, best first; none offline or for a country that is
/// out of range, dead or not a player's.
std::vector<PlayerTitle> titlesOf(const TitleView& world, int country);
/// The best title, or none.
std::optional<PlayerTitle> topTitleOf(const TitleView& world, int country);

}  // namespace dravik
