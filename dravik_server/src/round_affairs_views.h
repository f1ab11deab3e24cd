#pragma once
// The owner's small views of a running round: waiting and running welcome
// gifts, open court cases and the newspaper, the market's bans and additions
// with the tradable items, and the owner's truce. Read-only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

namespace dravik {

class OwnerMessages;
struct PlayerRecord;
struct WorldAtlas;

class AffairsViews {
 public:
  /// What the views use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;         // the current round; a reset replaces it
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    const RoundMembers& members;
    /// When a game day began, as the owner's record reads it.
    const OwnerMessages& ownerMessages;
  };

  explicit AffairsViews(Wiring wiring);

  json::object welcome() const;
  json::object affairs() const;
  json::object market() const;
  /// {"from", "until", "active"} while the owner's truce has not ended, else null.
  json::value ownerTruce() const;

 private:
  GameRound& _round() const { return *w_.round; }

  Wiring w_;
};

}  // namespace dravik
