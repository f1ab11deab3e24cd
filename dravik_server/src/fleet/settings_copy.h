#pragma once
// Copying the main server's shared settings to one node of the fleet: the
// bans, the administrators' keys, the foul words, the registry link and the
// push key. The shared records and their copies come through the wiring the
// server hands in.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fleet/node_manager.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>

namespace dravik {

class AdminKeys;
class SharedRecords;

class SettingsCopy {
 public:
  /// What the copy uses of the round server.
  struct Wiring {
    const std::unique_ptr<NodeManager>& nodes;
    ServerClock clock;
    ServerLog& log;
    StrandWork& strand;
    std::filesystem::path pushKeyFile;
    const std::string& publicUrl;
    const json::array& bans;
    const AdminKeys& keys;  // whether there is an owner key to copy
    /// The registry key, drawn and written when none is stored, and the shares of
    /// the bans, the bad words and the owner key; made after the copy.
    const std::unique_ptr<SharedRecords>& records;
  };

  explicit SettingsCopy(Wiring wiring);

  /// Copies the shared settings to the node. done gets none, or the error of
  /// the registry or push copy that failed, on the strand.
  void to(const std::string& id, std::function<void(std::optional<std::string>)> done);

 private:
  Wiring w_;
};

}  // namespace dravik
