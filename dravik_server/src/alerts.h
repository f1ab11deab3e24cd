#pragma once
// Each account's alerts: the list of its newest 30 that the client reads, its
// phones and the push of an alert to them while the player is away. The round,
// the accounts, the outbound calls and the strand come through the wiring the
// server hands in.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game_round.h"
#include "model/ordered_map.h"
#include "net/route_table.h"
#include "push_sender.h"
#include "round_interfaces.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>

namespace dravik {

class HttpClient;
class PlayerRegistry;

class PlayerAlerts {
 public:
  /// What the alerts use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    ServerClock clock;
    ServerLog& log;
    HttpClient& http;  // runs the pushes on its outbound workers
    PushEndpoints endpoints;
    const RoundMembers& members;  // who has a link open now
    StrandWork& strand;
  };

  explicit PlayerAlerts(Wiring wiring);

  /// Keeps the alert in the account's list (the newest 30) and tries a push.
  void add(const std::string& token, const std::string& text, std::optional<std::int64_t> province,
           std::optional<std::string> topic = std::nullopt);
  /// The push client of a service-account file's text, on this server's endpoints; throws PushFormatError.
  std::unique_ptr<PushSender> senderOf(std::string_view text) const;
  /// The player's routes of the phones and the list.
  void addRoutes(RouteTable& routes);

  std::int64_t seq = 0;                                       // the last alert's id
  OrderedMap<std::string, json::array> lists;                 // by token, oldest first
  OrderedMap<std::string, std::vector<std::string>> devices;  // push devices by token
  bool listsDirty = false;
  bool devicesDirty = false;
  /// The push client; none while no service account is set up. Pushes in
  /// flight hold their own share, so replacing it drops nothing mid-send.
  std::shared_ptr<PushSender> sender;
  std::unordered_map<std::string, std::deque<UtcTime>> pushTimes;  // pushes of the last 10 minutes
  /// Pushes started and not yet finished (tests wait for none).
  std::atomic<int> pushesRunning{0};

 private:
  /// Sends the alert to the account's phones when it is offline and under the
  /// 10-minute limit; the sends run on the outbound workers.
  void _push(const std::string& token, const std::string& text, const std::optional<std::string>& topic);
  void _setDevice(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _list(const HttpRequest& request, HttpReply reply, ReplyTo done);

  Wiring w_;
};

}  // namespace dravik
