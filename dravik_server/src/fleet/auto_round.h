#pragma once
// The automatic rounds of a main server: when every open round of the plain
// mode in the fleet is full, one more opens on the machine with the fewest.
// The fleet, the round settings and the registry's view come through the
// wiring the server hands in.

#include <functional>
#include <memory>

#include "fleet/node_manager.h"
#include "model/json_fwd.h"
#include "round_settings.h"
#include "server_log.h"

#include <boost/json/object.hpp>

namespace dravik {

class AutoRounds {
 public:
  /// What the automatic rounds use of the round server.
  struct Wiring {
    const std::unique_ptr<NodeManager>& nodes;
    const RoundSettings& settings;
    ServerLog& log;
    std::function<void(std::function<void()>)> post;  // runs work on the strand
    std::function<bool()> onStrand;
    /// Whether this server is the main server of a fleet.
    std::function<bool()> isHub;
    /// This server's own round as the registry shows it to an unknown player.
    std::function<json::object()> ownState;
  };

  explicit AutoRounds(Wiring wiring);

  /// One pass; done (for tests) runs at its end, on the strand.
  void pass(std::function<void()> done = {});
  /// A pass is on its way: the next one waits for it.
  bool busy = false;

  /// For the strand check.
  bool onStrand() const { return w_.onStrand(); }

 private:
  Wiring w_;
};

}  // namespace dravik
