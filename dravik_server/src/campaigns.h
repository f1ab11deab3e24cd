#pragma once
// The owner's campaigns of the current round: their list and its file, the
// day step the round clock runs, their view on the administration page and
// the campaign tool's routes. The round, the writes and the replies come
// through the wiring the server hands in, not through the server itself.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "campaign_runner.h"
#include "game_round.h"
#include "net/route_table.h"
#include "round_interfaces.h"
#include "route_answers.h"
#include "save_queue.h"
#include "server_clock.h"
#include "server_log.h"

namespace dravik {

class RoundBroadcast;
struct PlayerRecord;

class OwnerCampaigns {
 public:
  /// What the campaigns use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    ServerClock clock;
    ServerLog& log;
    std::filesystem::path file;
    const RoundMembers& members;  // the leaders of the current round
    AccountNotices& notices;      // the notices of the commands just run
    RoundBroadcast& broadcast;
    /// The caller's address, the guard and the answers that wait for the writes.
    RouteAnswers& answers;
    RoundKeeping& keeping;
  };

  explicit OwnerCampaigns(Wiring wiring);

  /// Takes the campaigns of the file's list; an entry that cannot be read is logged and skipped.
  void load(const json::array& list);
  /// One game day of every running campaign of the current round; saves the list when one changed.
  void day();
  /// Drops the campaigns of other rounds and writes the list; the future completes after the write.
  std::shared_future<void> save();
  /// A campaign as the administration page shows it.
  json::object view(const Campaign& campaign) const;
  /// The campaign tool's routes, all for the administration.
  void addRoutes(RouteTable& routes);

  /// The campaigns in the order of their start, other rounds' ones included until the next save.
  std::vector<Campaign> list;

 private:
  void _overview(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _country(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _give(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _attack(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _stop(const HttpRequest& request, HttpReply reply, ReplyTo done);
  GameRound& _round() const { return *w_.round; }
  /// Marks the world changed, broadcasts it and queues its save; the failed
  /// writes counted before that save, for answerWhenWritten.
  std::uint64_t _keepWorld();

  Wiring w_;
};

}  // namespace dravik
