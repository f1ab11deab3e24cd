#pragma once
// Honours of online rounds: titles that change hands during a round, each held
// by the one player who leads the world in it at the last recompute. The
// holders live in the world's honours map, so they travel with saves and state.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dravik {

class Sim;

struct Honour {
  std::string id;  // also the stored form
  std::string icon;
  std::string title;
  std::string description;
  int weight;  // display order, higher first

  bool operator==(const Honour&) const = default;

  /// The 28 fixed honours, in table order.
  static const std::vector<Honour>& fixed();
};

class HonourSystem {
 public:
  explicit HonourSystem(Sim& sim);

  /// Online: recomputes once per real hour of the round, and every day while nobody holds any.
  void daily();
  /// Rebuilds the honours map from the present world.
  void recompute();
  /// The honours the country holds, highest weight first, equal weights in award
  /// order; ids nobody knows are skipped.
  std::vector<Honour> honoursOf(int country) const;
  /// A fixed honour, or the good honour of "king_" and a good's name; none otherwise.
  static std::optional<Honour> of(std::string_view id);

 private:
  /// The fixed rows by id, built on first use.
  static const std::unordered_map<std::string_view, const Honour*>& _byId();

  Sim& sim_;
};

}  // namespace dravik
