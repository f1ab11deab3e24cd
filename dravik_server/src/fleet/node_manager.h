#pragma once
// The main server's fleet: its further servers and extra rounds, the linked
// DNS account and the main server's display name, kept in "nodes.json",
// "main.json" and "cloudflare.json" of the data folder. Every change is
// written before the operation returns.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fleet/node_record.h"
#include "model/json_fwd.h"
#include "server_clock.h"

namespace dravik {

class HttpClient;

struct Cloudflare {
  std::string token;
  std::string zone;
  std::string domain;
};

class NodeManager {
 public:
  using Log = std::function<void(std::string_view)>;
  /// The relay's answer: the node's status and body bytes.
  using Answer = std::function<void(int status, std::string body)>;

  NodeManager(std::filesystem::path dataDir, Log log, ServerClock clock, HttpClient& http);

  /// Reads the three files; one that exists but cannot be read or decoded throws.
  void load();
  /// Writes every record to "nodes.json" atomically (owner-only mode).
  void save() const;

  const std::vector<NodeRecord>& records() const { return records_; }
  std::vector<NodeRecord>& records() { return records_; }
  NodeRecord* byId(std::string_view id);
  const std::optional<Cloudflare>& cloudflare() const { return cloudflare_; }
  const std::string& mainName() const { return mainName_; }
  std::filesystem::path bundle() const;

  /// "السيرفر الرئيسي" for the main server's address, else an ordinal by the
  /// order machines were added, "سيرفر" when the address is no node machine.
  std::string machineName(const std::string& ip) const;
  std::string hostOf(const NodeRecord& record) const { return machineName(record.ip); }
  /// The machines a round can be opened on: the main one, then every ready full server.
  json::array machines();
  /// None when done, else the Arabic refusal.
  std::optional<std::string> rename(const std::string& id, const std::string& name);

  /// The main server's own address, looked up once.
  std::optional<std::string> mainIp();

  /// Calls the node's administration route with its token: 15 s to connect,
  /// 60 s for the answer's head. A failure answers 502 with the Arabic error.
  /// The answer comes on a worker.
  void forward(const NodeRecord& node, const std::string& method, const std::string& path, std::string body,
               Answer done);

 private:
  std::filesystem::path dataDir_;
  Log log_;
  ServerClock clock_;
  HttpClient& http_;
  std::vector<NodeRecord> records_;
  std::optional<Cloudflare> cloudflare_;
  std::string mainName_ = "جولة 1";
  std::optional<std::string> mainIp_;
};

/// The error text of a relayed answer: none for 200, else its JSON "error"
/// when that is a text, else "HTTP " + status.
std::optional<std::string> relayError(int status, const std::string& body);

}  // namespace dravik
