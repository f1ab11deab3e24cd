#pragma once
// Who may play the running round and where he sits: the join and the
// sign-up, the late seat of a leader whose country fell, the choice of a
// country, and the identity checks (device and phone bans, sign-up details)
// the join, the teams and the recovery share. The round, the accounts and the
// round steps it needs come through the wiring the server hands in.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "secure_random.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>

namespace dravik {

class PlayerRegistry;
class RoundEnd;
struct PlayerRecord;
struct WorldAtlas;

class RoundSeating {
 public:
  /// What the seating uses of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;        // the current round's world
    const std::shared_ptr<const WorldAtlas>& modernAtlas;  // residences are countries of today
    const RoundSettings& settings;
    const json::array& bans;  // the device ban list
    SecureRandom& random;
    ServerClock clock;
    ServerLog& log;
    const RoundMembers& members;
    const RoundStatus& status;  // whether late seats are still given
    AccountChanges& changes;    // names the leader's country after him
    RoundKeeping& keeping;
    /// Gives an account's details to its prize records written without them; made after the seating.
    const std::unique_ptr<RoundEnd>& roundEnd;
  };

  explicit RoundSeating(Wiring wiring);

  // ---- joining ----
  /// The account, seated or recognised, or none and the Arabic refusal.
  std::pair<PlayerRecord*, std::string> join(const std::string& device, std::string_view name,
                                             const std::string& country);
  /// The sign-up of the registration screen: its details checked and kept, the account signed up
  /// for the round in its registration phase, and its earlier prizes given the details.
  std::pair<PlayerRecord*, std::string> signUpWithDetails(const std::string& device,
                                                          const json::object& body);
  /// A country for a newcomer: a free one of the season pool, else any free living one with land.
  std::optional<int> pickCountry(const PlayerRecord& account);
  /// The countries nobody leads: the season pool's first, then the small, then the large, by atlas GDP.
  std::vector<int> freeCountries() const;

  // ---- identity ----
  static std::string cleanPhone(std::string_view phone);
  /// The phone's digits, the last 9 when there are more.
  static std::string phoneKey(std::string_view phone);
  /// Same keys, the first holding at least 7 digits.
  static bool samePhone(std::string_view a, std::string_view b);
  /// The device ban refusal when an entry of the ban list matches.
  std::optional<std::string> banOf(std::string_view device, std::string_view phone) const;
  /// The first refusal among the sign-up details of a request body.
  std::optional<std::string> detailsError(const json::object& body) const;
  /// Keeps the details of a body detailsError passed on the account: real name, phone, age,
  /// gender, residence and the time they were given.
  void takeDetails(PlayerRecord& account, const json::object& body);
  /// The account's kept name, else the one given.
  static std::string keptName(const PlayerRecord& account, const std::string& name);
  /// The refusal when an account (none for a new one) would take the given
  /// name into the round while another account of the round bears one that
  /// folds the same as the duplicate report folds names; none when it keeps
  /// its own name or the name is free.
  std::optional<std::string> nameTaken(const PlayerRecord* account, const std::string& name) const;

  // ---- where accounts stand ----
  /// The country of the account's team or of its request in the current round.
  std::optional<int> teamCountry(const PlayerRecord& account) const;
  /// The account leading the country in the current round, or null.
  PlayerRecord* ownerOf(int country) const;
  /// Leads a dead country that has no comeback coming.
  bool fell(const PlayerRecord& account) const;
  /// The signed-up accounts whose country has not fallen.
  int seated() const;
  /// The device or phone led a country whose land went to its liberator.
  bool outForGood(std::string_view device, std::string_view phone) const;
  /// Suspended, or serving a suspended leader.
  bool held(const PlayerRecord& account) const;
  bool hasLand(int country) const;

 private:
  /// Signs the account (none: a new one) up for the round in its registration phase.
  std::pair<PlayerRecord*, std::string> _signUp(PlayerRecord* account, const std::string& device,
                                                const std::string& name);
  /// Seats a signed-up account whose country fell; false when no country is left.
  bool _seatLate(PlayerRecord& account);
  GameRound& _round() const { return *w_.round; }
  const WorldAtlas& _atlas() const { return *w_.atlas; }

  Wiring w_;
};

}  // namespace dravik
