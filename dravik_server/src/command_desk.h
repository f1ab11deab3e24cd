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
#include "round_settings.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/object.hpp>

namespace dravik {

class PlayerRegistry;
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
    /// True where round work may run.
    std::function<bool()> onStrand;
    /// Leads a country in the current round.
    std::function<bool(const PlayerRecord&)> leads;
    /// Serves in a country's ruling team in the current round.
    std::function<bool(const PlayerRecord&)> assists;
    /// The country the account acts for in the current round.
    std::function<std::optional<int>(const PlayerRecord&)> countryOf;
    /// Sends the notices the last change made; the tokens they went to.
    std::function<std::set<std::string>()> routeNotices;
    /// Asks for a broadcast to these tokens, or to everyone.
    std::function<void(std::optional<std::set<std::string>>)> broadcast;
    /// Marks the round changed.
    std::function<void()> markChanged;
    /// Whether a change can be kept on the disk now; a change it cannot keep is refused before it runs.
    std::function<bool()> canKeep;
    /// Writes an accepted game command of the country into the round's journal.
    std::function<void(int country, const json::object& cmd)> journal;
    /// Runs the work once what the journal holds so far is on the disk.
    std::function<void(std::function<void(bool written)>)> whenKept;
    /// Commits the round and the accounts, then runs the answer with whether it was written.
    std::function<void(std::function<void(bool written)>)> commitThen;
    /// A paid announcement and a complaint, answered on the strand.
    std::function<void(PlayerRecord&, int country, const std::string& text, Answer)> announce;
    std::function<void(PlayerRecord&, int country, const std::string& text, Answer)> complain;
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
  bool onStrand() const { return w_.onStrand(); }

 private:
  /// A paid item is told done only once its commit is on the disk, else that it failed.
  std::function<void(bool)> _paidWhenWritten(std::string name, Answer paid);

  Wiring w_;
};

}  // namespace dravik
