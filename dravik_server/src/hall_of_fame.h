#pragma once
// The hall of fame: the last rounds of this server and of every server of its
// fleet, the winners of each, built from the history files and kept a while.
// The fleet, the calls out and this server's history come through the wiring
// the server hands in.

#include <functional>
#include <memory>
#include <optional>

#include "fleet/node_manager.h"
#include "model/json_fwd.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>

namespace dravik {

class RoundEnd;
class HttpClient;

class HallOfFame {
 public:
  /// What the hall of fame uses of the round server.
  struct Wiring {
    const std::unique_ptr<NodeManager>& nodes;
    HttpClient& http;  // the other servers' histories are asked on its workers
    ServerClock clock;
    ServerLog& log;
    StrandWork& strand;
    /// The rounds' history; made after the hall.
    const std::unique_ptr<RoundEnd>& roundEnd;
  };

  explicit HallOfFame(Wiring wiring);

  /// The merged history of this server and the fleet's, newest first, cached 10 minutes; done on the strand.
  void get(std::function<void(json::array)> done);
  /// The history changed: the next get builds the hall again.
  void forget() { hall_.reset(); }

 private:
  Wiring w_;
  std::optional<json::array> hall_;
  UtcTime built_{};
};

}  // namespace dravik
