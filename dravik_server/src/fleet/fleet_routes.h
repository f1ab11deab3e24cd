#pragma once
// The owner's fleet routes on a main server: the fleet view with its health
// probes, the DNS link, adding, retrying, renaming, extra rounds, the
// settings copy, updates and removal. The router has passed the
// administration check; the fleet and the replies come through the wiring
// the server hands in.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fleet/node_manager.h"
#include "model/json_fwd.h"
#include "net/route_table.h"
#include "round_interfaces.h"
#include "route_answers.h"
#include "server_log.h"

namespace dravik {

class SettingsCopy;
class HttpClient;

class FleetRoutes {
 public:
  /// What the fleet routes use of the round server.
  struct Wiring {
    const std::unique_ptr<NodeManager>& nodes;
    HttpClient& http;  // the health probes run on its workers
    const std::string& publicUrl;
    ServerLog& log;
    StrandWork& strand;
    /// The replies given later, through the server's guard.
    RouteAnswers& answers;
    /// Copies the shared settings to a node.
    SettingsCopy& settingsCopy;
  };

  explicit FleetRoutes(Wiring wiring);

  void addRoutes(RouteTable& routes);

 private:
  void _fleetView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _linkCloudflare(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _addNode(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _retryNode(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _renameNode(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _addNodeRound(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _syncStores(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _updateNodes(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _removeNode(const HttpRequest& request, HttpReply reply, ReplyTo done);

  Wiring w_;
};

}  // namespace dravik
