#pragma once
// The main server's fleet: its further servers and extra rounds, the linked
// DNS account and the main server's display name, kept in "nodes.json",
// "main.json" and "cloudflare.json" of the data folder. Every change is
// written before the operation returns.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fleet/dns_records.h"
#include "fleet/node_record.h"
#include "fleet/process_runner.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "server_clock.h"

namespace dravik {

class HttpClient;
class WorkerPool;

/// The refusal of a fleet operation that needs the DNS link before it is made.
inline constexpr const char* kNoDnsLinkAr = "اربط Cloudflare أولاً (الرمز والنطاق)";

/// The waits of going live; tests shorten them.
struct FleetTimes {
  std::chrono::milliseconds probeWait{6000};
  int probes = 20;
};

class NodeManager {
 public:
  using Log = std::function<void(std::string_view)>;
  /// The relay's answer: the node's status and body bytes.
  using Answer = std::function<void(int status, std::string body)>;

  /// Copies the shared settings to the node (by id); done runs on the strand with
  /// none, or the error of the copy that failed (already noted on the record).
  using SyncStore =
      std::function<void(const std::string& id, std::function<void(std::optional<std::string>)> done)>;

  struct Wiring {
    std::filesystem::path dataDir;  // the folder of the three files
    Log log;
    ServerClock clock;
    HttpClient& http;
  };
  explicit NodeManager(Wiring wiring);
  ~NodeManager();

  /// Reads the three files; one that exists but cannot be read or decoded throws.
  void load();
  /// Writes every record to "nodes.json" atomically (owner-only mode).
  void save() const;

  const std::vector<NodeRecord>& records() const { return records_; }
  std::vector<NodeRecord>& records() { return records_; }
  NodeRecord* byId(std::string_view id);
  const std::optional<Cloudflare>& cloudflare() const { return cloudflare_; }
  const std::string& mainName() const { return mainName_; }
  /// The owner gave the main server a name of its own.
  bool mainNamed() const { return mainNamed_; }
  std::filesystem::path bundle() const;

  /// "السيرفر الرئيسي" for the main server's address, else an ordinal by the
  /// order machines were added, "سيرفر" when the address is no node machine.
  std::string machineName(const std::string& ip) const;
  std::string hostOf(const NodeRecord& record) const { return machineName(record.ip); }
  /// The machines a round can be opened on: the main one, then every ready
  /// full server. Counts with the known main address: callers run whenMainIp first.
  json::array machines();
  /// None when done, else the Arabic refusal.
  std::optional<std::string> rename(const std::string& id, const std::string& name);

  /// The main server's own address: asked of the DNS link until found, then
  /// kept. Blocks on the call: off the strand only.
  std::optional<std::string> mainIp();
  /// The address as far as it is known, without asking.
  std::optional<std::string> knownMainIp() const;
  /// mainIp() on a fleet worker, then done on the strand.
  void whenMainIp(std::function<void()> done);

  /// Calls the node's administration route with its token: 15 s to connect,
  /// 60 s for the answer's head. A failure answers 502 with the Arabic error.
  /// The answer comes on a worker.
  void forward(const NodeRecord& node, const std::string& method, const std::string& path, std::string body,
               Answer done);

  // ---- the owner's operations and the fleet's background work -------------------------------
  void useRunner(std::shared_ptr<ProcessRunner> runner) { runner_ = std::move(runner); }
  /// Runs the fleet's answers on the owner's strand; until then they run at once.
  void useLoop(StrandWork& strand) { strand_ = &strand; }
  void useDnsApi(std::string api) { dnsApi_ = std::move(api); }
  void useSyncStore(SyncStore sync) { syncStore_ = std::move(sync); }
  FleetTimes times;

  /// Checks the pair with the provider on a worker; on the strand writes
  /// "cloudflare.json" and replaces the link, then done(none or the Arabic refusal).
  void saveCloudflare(const std::string& token, const std::string& domain,
                      std::function<void(std::optional<std::string>)> done);
  /// Records a new machine and starts its installation; the record or the refusal.
  std::pair<NodeRecord*, std::optional<std::string>> add(const std::string& ip, const std::string& name,
                                                         const std::string& password, int sshPort);
  void retry(NodeRecord& record, const std::string& password);
  /// Records an extra round on the machine ("main" or a ready full server's id)
  /// and starts it. Uses the known main address: callers run whenMainIp first.
  std::pair<NodeRecord*, std::optional<std::string>> addRound(const std::string& machine,
                                                              const std::string& name,
                                                              const std::string& mode = "sim");
  /// Brings every node to this server's version, one machine after the other.
  void updateAll();
  /// Drops the record at once; stops an extra round, deletes the DNS name and,
  /// with the machine's last node, its host key in the background, then done
  /// on the strand. Failures are logged only.
  void remove(NodeRecord& record, std::function<void()> done);
  std::string _nextDomain() const;
  /// GET https://domain/health: the JSON object of a 200 answer, else none.
  std::optional<json::object> _get(const NodeRecord& record) const;
  /// Kills running tools and ends the background work; nothing starts after it.
  void shutDown();
  /// Waits until no background work runs (tests).
  void waitForJobs();

  // The steps, run on a fleet worker.
  ProcessResult _run(const std::string& tool, const std::vector<std::string>& args,
                     const ProcessEnv& env = {});
  std::vector<std::string> _sshOpts(bool batch = true) const;
  ProcessResult _ssh(const NodeRecord& record, const std::string& command);
  ProcessResult _scp(const NodeRecord& record, const std::vector<std::filesystem::path>& files,
                     const std::string& remoteFolder);
  void _ensureKey();
  /// Drops the machine's entries from "known_hosts" (its address, with the port when not 22).
  void _forgetHost(const NodeRecord& record);
  std::filesystem::path _keyFile() const { return dataDir_ / "ssh" / "id_ed25519"; }
  std::vector<std::filesystem::path> _seedFilesFor(const NodeRecord& record) const;

 private:
  struct Gone {};     // the record was removed: its work stops
  struct Stopped {};  // the server is stopping
  void _job(std::function<void()> work);
  void _onLoop(const std::function<void()>& work);
  /// The record's copy; throws Gone once it is no longer listed.
  NodeRecord _copy(const std::string& id);
  /// Changes the listed record on the strand and saves; throws Gone once it is not listed.
  void _change(const std::string& id, const std::function<void(NodeRecord&)>& change);
  void _note(const std::string& id, const std::string& text);
  void _fail(const std::string& id, const std::string& text);
  std::optional<Cloudflare> _dns() const;
  void _pause(std::chrono::milliseconds wait);
  bool _step(const std::string& id, const std::string& title, const std::function<ProcessResult()>& action,
             const std::string& secret = {});
  void _install(const std::string& id, const std::string& password);
  void _installRound(const std::string& id);
  void _goLive(const std::string& id);
  void _updateAll();
  std::string _newId();
  void _saveAdded();
  /// A new record installing now, with its id, name and domain taken.
  NodeRecord _freshRecord(const std::string& name, const std::string& ip, int ssh);

 private:
  std::filesystem::path dataDir_;
  Log log_;
  ServerClock clock_;
  HttpClient& http_;
  std::vector<NodeRecord> records_;
  std::optional<Cloudflare> cloudflare_;
  std::string mainName_ = "جولة 1";
  bool mainNamed_ = false;
  std::optional<std::string> mainIp_;
  mutable std::mutex mutex_;  // the link and the main address, read by the workers
  std::shared_ptr<ProcessRunner> runner_;
  StrandWork* strand_ = nullptr;
  SyncStore syncStore_;
  std::string dnsApi_ = kDefaultDnsApi;
  std::atomic<bool> stopping_{false};
  std::mutex jobsMutex_;
  std::condition_variable jobsDone_;
  int jobsRunning_ = 0;
  std::unique_ptr<WorkerPool> jobs_;
};

/// The error text of a relayed answer: none for 200, else its JSON "error"
/// when that is a text, else "HTTP " + status.
std::optional<std::string> relayError(int status, const std::string& body);

}  // namespace dravik
