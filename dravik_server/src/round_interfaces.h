#pragma once
// What the server's objects ask of the round server, grouped by what it
// answers. The server, or an object of its own, implements each of them; an
// object takes the ones it uses by reference, so a reader follows a named class
// instead of a lambda wired by position. Every call is made on the round's strand.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/json_fwd.h"
#include "online/utc_time.h"

#include <boost/json/object.hpp>

namespace dravik {

struct GameRound;
struct PlayerRecord;
struct RoundInfo;
class SaveQueue;
class Session;

/// Who plays the current round, and as what.
class RoundMembers {
 public:
  /// Leads a country in the current round.
  virtual bool leads(const PlayerRecord& account) const = 0;
  /// Serves in a country's ruling team in the current round.
  virtual bool assists(const PlayerRecord& account) const = 0;
  /// The country the account acts for: the one it leads, else the one it assists.
  virtual std::optional<int> countryOf(const PlayerRecord& account) const = 0;
  /// The accounts of the current round that lead a country, in account order.
  virtual std::vector<PlayerRecord*> humans() const = 0;
  /// The accounts registered for the current round.
  virtual std::vector<PlayerRecord*> registered() const = 0;
  /// Whether a link of the token is open.
  virtual bool online(const std::string& token) const = 0;
  /// The leaders whose country lives, highest season points first, with the points.
  virtual std::vector<std::pair<PlayerRecord*, double>> standings() const = 0;
  /// The smaller of the player limit and the living countries that hold land.
  virtual int capacity() const = 0;

 protected:
  ~RoundMembers() = default;
};

/// How a change is kept: marked, saved, journaled, and answered once on the disk.
class RoundKeeping {
 public:
  /// Marks the round or the accounts changed; the clock saves them later.
  virtual void markChanged() = 0;
  /// Queues one save of the round as it is now.
  virtual std::shared_future<void> save() = 0;
  /// Commits the round and the accounts, then runs then on the strand with whether it was written.
  virtual void commitThen(std::function<void(bool written)> then) = 0;
  /// Runs then on the strand once every write queued so far has run; written is
  /// false when a write failed since since (a failedWrites() taken before the change).
  virtual void whenWritten(std::uint64_t since, std::function<void(bool written)> then) = 0;
  /// Failed writes of the round and of the accounts since the start; never goes down.
  virtual std::uint64_t failedWrites() const = 0;
  /// Whether a change can be kept now; a change it cannot keep is refused before it runs.
  virtual bool canKeep() const = 0;
  /// Appends an accepted game command of the country to the round's journal.
  virtual void journalCommand(int country, const json::object& cmd) = 0;
  /// Appends an administrators' post of the world channel, which the replay posts again.
  virtual void journalPost(const std::string& posted) = 0;
  /// Runs then once what the journal holds so far is on the disk.
  virtual void whenKept(std::function<void(bool written)> then) = 0;
  /// Writes the text to the file atomically behind every write queued so far;
  /// a failure is logged as what and counted in failedWrites().
  virtual std::shared_future<void> writeQueued(std::filesystem::path file, std::string text,
                                               std::string what) = 0;
  /// "ok", or "failing since " + when saving began to fail.
  virtual std::string savingState() const = 0;
  /// The one queue every write runs on, in order: an object's write of a file of its own goes behind it.
  virtual SaveQueue& queue() = 0;
  /// Counts a failed write of a file beside the save (the winners, the campaigns' list) in failedWrites().
  virtual std::atomic<std::uint64_t>& failedSaves() = 0;

 protected:
  ~RoundKeeping() = default;
};

/// Work handed to the round's strand.
class StrandWork {
 public:
  /// Runs the work on the round's strand.
  virtual void post(std::function<void()> work) = 0;
  /// True where round work may run.
  virtual bool onStrand() const = 0;
  /// Runs the work on the strand after the delay.
  virtual void after(std::chrono::milliseconds delay, std::function<void()> work) = 0;

 protected:
  ~StrandWork() = default;
};

/// The board places the round's public information carries unless asked for more.
inline constexpr std::size_t kBoardPlaces = 20;

/// Whether the round is open to whom, and what the server says about itself.
class RoundStatus {
 public:
  virtual bool inMaintenance() const = 0;
  /// In maintenance with the round closed to everyone.
  virtual bool closed() const = 0;
  virtual std::string maintenanceText() const = 0;
  /// When the owner's maintenance ends, as he set it, or null.
  virtual json::value maintenanceUntil() const = 0;
  /// The least build a client may play with: the Windows client's, or a phone's.
  virtual std::int64_t minBuild(bool desktop) const = 0;
  virtual bool registrationOpen() const = 0;
  virtual UtcTime registrationEnds() const = 0;
  /// The round's public information with this many board places; callers reach it through this
  /// interface, whose default board an override does not repeat.
  virtual RoundInfo roundInfo(std::size_t board = kBoardPlaces) const = 0;
  /// {"maintenance": ..., "minBuild": the phone minimum}.
  virtual json::object status() const = 0;
  /// Whether this server is the main server of a fleet.
  virtual bool isHub() const = 0;

 protected:
  ~RoundStatus() = default;
};

/// What reaches a player outside his link's answers.
class AccountNotices {
 public:
  /// A notice to the account, queued when he is away.
  virtual void tell(PlayerRecord& account, std::string text) = 0;
  /// Sends the account his wallet with the message.
  virtual void pushWallet(PlayerRecord& account, const std::string& message) = 0;
  /// Sends the notices the last change made; the tokens they went to.
  virtual std::set<std::string> routeNotices() = 0;

 protected:
  ~AccountNotices() = default;
};

/// Changes to an account the server makes for the objects.
class AccountChanges {
 public:
  /// A fresh random code of the length.
  virtual std::string newCode(std::size_t length) = 0;
  /// The account's referral code, made on first use.
  virtual std::string refCodeOf(PlayerRecord& account) = 0;
  /// Writes the account's name as its country's leader in the world.
  virtual void crown(const PlayerRecord& account) = 0;
  /// Gives the account a new token, closing the links of the old one with the message.
  virtual void renewToken(PlayerRecord& account, const std::string& message) = 0;

 protected:
  ~AccountChanges() = default;
};

/// The server's record of the open links: which account each serves, and from where.
class SessionBook {
 public:
  /// Lists the session under its account, once greeted.
  virtual void attach(Session& session, PlayerRecord& account) = 0;
  /// Takes the session off every list it is on.
  virtual void detach(Session& session) = 0;
  /// Keeps the address an account was seen from.
  virtual void sawIp(const PlayerRecord& account, const std::string& address) = 0;
  /// When the account's recent commands arrived, over all its links: the budget is the account's.
  virtual std::deque<UtcTime>& commandTimesOf(const PlayerRecord& account) = 0;

 protected:
  ~SessionBook() = default;
};

/// The round's own steps, as the owner orders them.
class RoundSteps {
 public:
  virtual void startRound() = 0;
  virtual std::optional<std::string> updateRound(const json::object& changes) = 0;
  virtual GameRound& newRound(std::int64_t id, bool announce) = 0;
  virtual void openRegistration(UtcTime start, bool announce) = 0;
  virtual void resetRound(std::optional<UtcTime> start, bool announce) = 0;
  virtual void syncProtection() = 0;

 protected:
  ~RoundSteps() = default;
};

}  // namespace dravik
