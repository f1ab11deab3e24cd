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
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>

namespace dravik {

class SettingsCopy {
 public:
  /// Copies one shared record to the node alone; done runs on the strand.
  using Share = std::function<void(const std::optional<std::string>& node, std::function<void()> done)>;

  /// What the copy uses of the round server.
  struct Wiring {
    const std::unique_ptr<NodeManager>& nodes;
    ServerClock clock;
    ServerLog& log;
    std::function<void(std::function<void()>)> post;  // runs work on the strand
    std::filesystem::path pushKeyFile;
    const std::string& publicUrl;
    const json::array& bans;
    const std::string& adminChatKey;  // the owner key's stored form, empty when none
    /// The registry key, drawn and written when none is stored.
    std::function<std::string()> registryKey;
    Share shareBans;
    Share shareBadWords;
    Share shareAdminChat;
  };

  explicit SettingsCopy(Wiring wiring);

  /// Copies the shared settings to the node. done gets none, or the error of
  /// the registry or push copy that failed, on the strand.
  void to(const std::string& id, std::function<void(std::optional<std::string>)> done);

 private:
  Wiring w_;
};

}  // namespace dravik
