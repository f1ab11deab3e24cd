#pragma once
// A player's game commands and gold item uses over his WebSocket link: who
// may do what, the gold charged only after the engine accepted, and who
// receives the changed world at once; with the no-gold rule and the store
// settings they follow. The round, the accounts and the round steps they need
// come through the wiring the server hands in.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/object.hpp>

namespace dravik {

class PlayerAnnouncements;
class PlayerRegistry;
class RoundBroadcast;
class Session;
struct PlayerRecord;

class CommandDesk {
 public:
  /// Answers a refusal, or none when done.
  using Answer = std::function<void(const std::optional<std::string>&)>;
  /// What the commands use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const RoundSettings& settings;
    const json::object& storeSettings;
    ServerClock clock;
    ServerLog& log;
    const StrandWork& strand;
    const RoundMembers& members;
    AccountNotices& notices;
    /// Sends the changed world at once to the players it reaches.
    RoundBroadcast& broadcast;
    /// Marks changes, refuses what cannot be kept, journals and commits the accepted commands.
    RoundKeeping& keeping;
    /// The paid announcements and the complaints, answered on the strand; made after the commands.
    const std::unique_ptr<PlayerAnnouncements>& announcements;
  };

  explicit CommandDesk(Wiring wiring);

  void command(Session& session, std::int64_t id, const json::object& cmd);
  void use(Session& session, std::int64_t id, const std::string& item,
           const std::optional<std::string>& text);

  bool noGold() const;
  std::string noGoldAr() const;
  std::int64_t freeDailyGold() const;
  /// The store settings' daily limit of the item, replacing its catalogue row's.
  std::optional<std::int64_t> storeLimit(std::string_view item) const;
  /// The tokens of the country's leader and assistants in the current round.
  std::vector<std::string> tokensOf(int country) const;
  bool onStrand() const { return w_.strand.onStrand(); }

 private:
  /// A paid item is told done only once its commit is on the disk, else that it failed.
  std::function<void(bool)> _paidWhenWritten(std::string name, Answer paid);

  Wiring w_;
};

}  // namespace dravik
