#pragma once
// The routes anyone may call: health, the round, history and hall of fame,
// status and versions, the server list, the announcement, the client
// downloads and the fleet registry's question. They change nothing of the
// round; the version answer keeps the app builds it read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "model/json_fwd.h"
#include "net/route_table.h"
#include "round_interfaces.h"

namespace dravik {

struct GameRound;
class HallOfFame;
class NodeManager;
class RoundEnd;
struct RoundInfo;
struct RoundSettings;
struct ServerConfig;
class SharedRecords;

class PublicRoutes {
 public:
  struct Wiring {
    const ServerConfig& config;
    const std::unique_ptr<GameRound>& round;
    const RoundSettings& settings;
    const std::unique_ptr<NodeManager>& nodes;  // the fleet's ready nodes join the server list
    RoundStatus& status;
    RoundKeeping& keeping;  // the saving state /health reports
    RoundEnd& roundEnd;
    HallOfFame& hallOfFame;
    SharedRecords& records;
    // The builds the app file names, which the version answer reads again.
    std::int64_t& minBuild;
    std::int64_t& pcMinBuild;
    /// The bound port, for a download address on a plain-HTTP server.
    std::function<int()> port;
  };

  explicit PublicRoutes(Wiring wiring);

  void addRoutes(RouteTable& routes);

 private:
  json::object _appInfo(const HttpRequest& request);
  void _healthView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _roundInfoView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _publicHistoryView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _hallView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _publicStatusView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _versionView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _serversView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _announceView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _phoneDownload(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _pcDownload(const HttpRequest& request, HttpReply reply, ReplyTo done);
  /// The client file of the data folder at the path as an attachment, or 404.
  void _download(HttpReply reply, ReplyTo done, std::string_view path, const char* type, const char* name);
  void _registryWhere(const HttpRequest& request, HttpReply reply, ReplyTo done);
  std::filesystem::path _dataFile(std::string_view name) const;

  Wiring w_;
};

}  // namespace dravik
