#pragma once
// The public world's delta of one flush, remembering for the next what it
// read of its full state's records: most of the thousands of treaties,
// armies, wings and letters are the same day after day, and a record whose
// hash is the one it had in the last state is not compared or diffed again.

#include <memory>
#include <string>
#include <vector>

#include "model/json_fwd.h"
#include "model/json_scratch.h"
#include "online/public_world.h"

namespace dravik {

class WorkerPool;
struct SameProvinces;

/// Used by one delta at a time (the flushes' deltas, which follow one another).
class WorldDeltaMemo {
 public:
  /// The texts of worldDelta(workers, *last, *full, same), each writeJson
  /// of one delta as the frames write it. The records of last are skipped
  /// where the memo has their hashes from the delta that read last as its
  /// full state, and the memo then holds full's: a memo of another state
  /// than last, or of none, skips nothing. The deltas' trees are built in the
  /// memo's own memory and dropped unwalked.
  std::vector<std::string> texts(WorkerPool* workers, const std::shared_ptr<const json::object>& last,
                                 const std::shared_ptr<const json::object>& full,
                                 const SameProvinces* same = nullptr);

 private:
  // Not kept alive by the memo: a state it no longer finds is not the last one.
  std::weak_ptr<const json::object> of_;
  PwRecordHashes hashes_;
  PwRecordHashes next_;  // the next delta's, kept for its buffers
  // The deltas' trees: a day's thousands of small edits (a drifted matrix
  // cell is one) were as many mallocs and frees on the heap.
  JsonScratch scratch_;
};

}  // namespace dravik
