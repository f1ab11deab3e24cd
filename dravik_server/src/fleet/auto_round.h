#pragma once
// The automatic rounds of a main server: when every open round of the plain
// mode in the fleet is full, one more opens on the machine with the fewest.
// The fleet, the round settings and the registry's view come through the
// wiring the server hands in.

#include <functional>
#include <memory>

#include "fleet/node_manager.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "round_settings.h"
#include "server_log.h"

#include <boost/json/object.hpp>

namespace dravik {

class SharedRecords;

class AutoRounds {
 public:
  /// What the automatic rounds use of the round server.
  struct Wiring {
    const std::unique_ptr<NodeManager>& nodes;
    const RoundSettings& settings;
    ServerLog& log;
    StrandWork& strand;
    const RoundStatus& status;  // whether this server is the main server of a fleet
    /// This server's own round as the registry shows it to an unknown player; made after the rounds.
    const std::unique_ptr<SharedRecords>& records;
  };

  explicit AutoRounds(Wiring wiring);

  /// One pass; done (for tests) runs at its end, on the strand.
  void pass(std::function<void()> done = {});
  /// A pass is on its way: the next one waits for it.
  bool busy = false;

  /// For the strand check.
  bool onStrand() const { return w_.strand.onStrand(); }

 private:
  Wiring w_;
};

}  // namespace dravik
