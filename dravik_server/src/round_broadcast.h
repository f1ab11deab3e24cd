#pragma once
// The world broadcast: every connected player's sessions get the public world
// (whole, or as deltas from what each last held) and the player's private
// part under one sequence number. It owns the snapshots, the kept deltas, the
// cached world, the trees' memory and the workers that cut and compress; the
// round, the sessions and the accounts come through the wiring.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game_round.h"
#include "model/json_fwd.h"
#include "online/history_marks.h"
#include "online/private_parts.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "server_clock.h"
#include "server_log.h"
#include "tree_memory.h"
#include "world_cut.h"
#include "world_delta_memo.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class PlayerRegistry;
class WorkerPool;
class Session;
class SessionLedger;
struct PlayerRecord;
struct RoundInfo;

class RoundBroadcast {
 public:
  /// What the broadcast uses of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    SessionLedger& ledger;  // the open sessions by token, and the notices queued until a state takes them
    ServerClock clock;
    ServerLog& log;
    const RoundMembers& members;  // the country each account acts for
    const RoundStatus& status;    // the round's summary every frame carries
    StrandWork& strand;
    RoundKeeping& keeping;  // a frame goes once every change made so far is on the disk
  };

  struct Snapshot {
    std::shared_ptr<const json::object> pub;
    std::int64_t seq = 0;
    std::shared_ptr<const json::object> full;  // its countries' histories and private letters are kept apart
    HistoryLists histories;                    // of full, by country
    std::shared_ptr<const KeptLetters> letters;
  };
  struct WorldCache {
    UtcTime at{};
    std::int64_t seq = 0;
    std::shared_ptr<const std::string> bytes;
    std::shared_ptr<const json::object> full;  // the state the frame was cut from
    HistoryLists histories;                    // of full, by country
    std::shared_ptr<const KeptLetters> letters;
  };

  explicit RoundBroadcast(Wiring wiring);
  ~RoundBroadcast();
  RoundBroadcast(const RoundBroadcast&) = delete;
  RoundBroadcast& operator=(const RoundBroadcast&) = delete;

  /// Starts the workers and sizes the trees' memory on the round as it is, before the first players come.
  void startWorkers();
  /// Ends the workers' threads: their jobs post back into the server.
  void stopWorkers();

  /// Asks for a broadcast to these tokens, or to everyone; returns at once.
  void request(std::optional<std::set<std::string>> only = std::nullopt);
  void flush();
  /// The whole world and the session's private part, at once.
  void sendStateTo(Session& session);
  Snapshot snapshot();
  /// The deltas from snapshot from to snapshot to, oldest first; none past what is kept.
  std::optional<json::array> chain(std::int64_t from, std::int64_t to) const;
  /// No broadcast is scheduled, running or waiting for the one running.
  bool idle() const { return !broadcastScheduled && !flushing_ && !flushQueued_; }

  std::int64_t worldSeq = 0;
  // The last snapshot's full state: the next snapshot's delta starts from its public world.
  std::optional<std::pair<std::shared_ptr<const json::object>, std::int64_t>> lastState;
  // seq to (from, the deltas from its world to seq's, applied in turn; none when unchanged),
  // shared with the flushes that write them into frames on the workers. Kept
  // as their JSON texts: as trees the forty of them held six times the memory.
  using PatchTexts = std::vector<std::string>;
  using KeptDeltas = std::map<std::int64_t, std::pair<std::int64_t, std::shared_ptr<const PatchTexts>>>;
  KeptDeltas deltas;
  std::optional<WorldCache> worldCache;
  // The full states' memory and the public worlds', kept from flush to flush;
  // apart, each buffer settles at the size of one kind of tree. A flush builds
  // its state while the last one is held: one buffer free is enough. A public
  // world is cut only for a whole world, whose buffer goes with the cached one.
  TreeMemory fullMemory_;
  TreeMemory worldMemory_;
  TableMemo tableMemo_;       // the country tables and provinces of the last full state cut, on the strand
  WorldDeltaMemo deltaMemo_;  // the flushes' deltas' (never the greetings' snapshots')
  MineMemo mineMemo;          // the mines' texts from the last flush, for the next
  HistoryMarks historyMarks;  // taken with each flush's full state, on the strand
  std::optional<std::set<std::string>> broadcastTargets = std::set<std::string>{};  // none: everyone
  bool broadcastScheduled = false;
  std::int64_t flushes = 0;  // flushes that sent a snapshot
  /// Called on the strand as a flush takes its snapshot (the broadcast bench times from here).
  std::function<void(std::int64_t seq)> onFlushStart;

 private:
  struct FlushJob;  // one flush on its way, shared with the workers that write its frames and mines
  /// Writes and compresses the job's frames and mines on the workers, or here without them.
  void _flushWork(const std::shared_ptr<FlushJob>& job);
  void _flushInTurn(const std::shared_ptr<FlushJob>& job);
  /// On a worker: the mines' index, then the mines, a few per job.
  void _flushMines(const std::shared_ptr<FlushJob>& job);
  /// On the strand: keeps the flush's world and its deltas, then plans and compresses the frames.
  void _flushWorld(const std::shared_ptr<FlushJob>& job, PatchTexts patches);
  /// One delta frame per starting point the sessions hold, the whole world at most once.
  void _planFrames(FlushJob& job);
  /// Planned frame i's text; the whole world is cut here, off the strand.
  std::string _frameText(const FlushJob& job, std::size_t i, const RunJobs& run);
  void _packFrames(const std::shared_ptr<FlushJob>& job);
  /// Keeps a snapshot's world and its deltas from the one before (from), unless newer ones came meanwhile.
  void _keepWorld(std::int64_t seq, std::optional<std::int64_t> from,
                  std::shared_ptr<const json::object> full, PatchTexts patches);
  /// On the strand: the frames are done (or failed); accounts whose mines are done are served.
  void _flushFrames(const std::shared_ptr<FlushJob>& job, std::optional<std::string> failure);
  /// On the strand: one account's mine is done (or failed); served when the frames are too.
  void _flushMine(const std::shared_ptr<FlushJob>& job, std::size_t i,
                  std::shared_ptr<const std::string> text, std::optional<std::string> failure);
  void _flushSendTo(FlushJob& job, std::size_t i);
  void _flushStep(FlushJob& job);
  /// Drops a reference on a broadcast worker, where freeing the last one costs the strand nothing.
  void _dropOffStrand(std::shared_ptr<const void> held);
  /// The round's full state, its tables' unchanged cells taken from the last one cut.
  std::shared_ptr<const json::object> _cutFull(SameProvinces* same = nullptr);
  void _cacheWorld(WorldCache cache);
  /// Sizes the broadcast's tree buffers on the round as it is, before the first players come.
  void _warmBroadcastMemory();
  /// The cached world's state and its buffers, taken out to be freed.
  std::shared_ptr<const void> _dropCachedWorld();
  void _flushDone();

  Wiring w_;
  bool flushing_ = false;
  bool flushQueued_ = false;
  std::vector<std::shared_ptr<const void>> flushDrops_;  // let go of during the flush, freed at its end
  std::unique_ptr<WorkerPool> zippers_;
};

}  // namespace dravik
