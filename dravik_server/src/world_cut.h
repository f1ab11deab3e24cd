#pragma once
// A broadcast's cut of the round: the full state and its public world, each
// built in pooled memory with its long lists written on the broadcast
// workers, and the deltas from the last public world. Without workers it all
// runs on the calling thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/json/array.hpp>

#include "model/json_fwd.h"
#include "model/proposals.h"
#include "model/province_state.h"
#include "model/run_jobs.h"
#include "online/history_marks.h"
#include "online/private_parts.h"

namespace dravik {

class TreeMemory;
class WorkerPool;
struct GameState;

/// Jobs on the pool's workers and the calling thread; none (this thread
/// alone) without a pool.
RunJobs jobsOn(WorkerPool* workers);
/// Jobs for work a flush's frames do not wait on: the calling thread takes
/// them at once, the workers only after the jobs queued before them.
RunJobs jobsBehindQueued(WorkerPool* workers);

/// The provinces of one full state whose records are those of another's.
struct SameProvinces {
  std::shared_ptr<const json::object> in;  // the state compared with
  std::vector<char> same;                  // by index: 1 where the record is the one in `in`
};

/// The countries' monthly histories in their save form, kept apart from the
/// full states: a history is most of its country's record and changes once a
/// month, yet writing it into every day's tree cost more than the rest of the
/// countries; the public world drops it and a mine writes it from its memo.
/// A list is written again only when its history's bits changed since the
/// last take; a list once written never changes, so the snapshots that hold
/// it share it.
class HistoryShelf {
 public:
  /// Brings the lists up to the state's histories, the changed ones written
  /// by the jobs, on the heap. On the state's thread, while it does not change.
  void take(const GameState& state, const RunJobs& run = RunJobs());
  /// By country index, as of the last take.
  const HistoryLists& lists() const { return lists_; }

 private:
  HistoryMarks marks_;
  std::vector<std::uint64_t> shelved_;  // by country: the mark its list was written for
  HistoryLists lists_;
};

/// Whether a letter is the public world's: on the forum or in the hall.
inline bool publicLetter(const LeaderMessage& m) {
  return m.to == kWorldChannel || m.to == kCouncilChannel;
}

/// The letters only the mines read (all but the public ones), kept apart from
/// the full states: they are thousands, a day adds and drops a few, and
/// writing them all into every day's tree was the largest part of the cut
/// after the countries. A letter is written again only when its record
/// differs from the one it was written from; a letter once written never
/// changes, so the snapshots that hold it share it.
class LetterShelf {
 public:
  /// Brings the letters up to the state's, the changed ones written by the
  /// jobs, on the heap. On the state's thread, while it does not change.
  void take(const GameState& state, const RunJobs& run = RunJobs());
  /// In the state's order, as of the last take.
  const std::shared_ptr<const KeptLetters>& letters() const { return letters_; }

 private:
  std::vector<LeaderMessage> records_;  // by place in letters_: the record it was written from
  std::shared_ptr<const KeptLetters> letters_;
};

/// The two country tables and the provinces of the last full state cut with
/// it, and the tree they were written into: a day changes few of the forty
/// thousand cells and of the three thousand provinces, and a cell whose
/// number, or a province whose record, is the same is copied from that tree
/// rather than written again. Used on one thread at a time.
struct TableMemo {
  std::shared_ptr<const json::object> tree;
  std::vector<float> relations, knowledge;  // as of the tree
  std::vector<ProvinceState> provinces;     // as of the tree
  /// When set, the cut writes each country's "history" as an empty list and
  /// the shelf holds the real ones (for PrivateParts and fullPrivatePart).
  std::optional<HistoryShelf> histories;
  /// When set, the cut's "messages" holds only the public letters and the
  /// shelf holds the others.
  std::optional<LetterShelf> letters;
};

/// privatePart(full, player) of a full state cut with its histories apart,
/// and its private letters too when `letters` is given.
json::object fullPrivatePart(const json::object& full, const HistoryLists& histories, int player,
                             const KeptLetters* letters = nullptr);

/// GameState::toJson of the state, which must not change until it returns.
/// With a memo, the tables' unchanged cells and the unchanged provinces come
/// from its tree, and the memo then holds the new tree, tables and
/// provinces; `same`, if given, gets which provinces were the memo's.
std::shared_ptr<const json::object> cutFullState(TreeMemory& memory, WorkerPool* workers,
                                                 const GameState& state, TableMemo* memo = nullptr,
                                                 SameProvinces* same = nullptr);

/// The public world of a full state.
std::shared_ptr<const json::object> cutPublicWorld(TreeMemory& memory, WorkerPool* workers,
                                                   const json::object& full);

/// The deltas from the public world of one full state to another's
/// (publicWorldDelta), in heap memory, without cutting either world. The
/// provinces `same` knows unchanged from `last` (when it was taken against
/// it) are not diffed.
json::array worldDelta(WorkerPool* workers, const json::object& last, const json::object& full,
                       const SameProvinces* same = nullptr);

struct WorldCut {
  std::shared_ptr<const json::object> pub;
  json::array patches;  // jsonDiffSteps, in heap memory; none when unchanged, or with nothing to diff from
};

/// The public world of a full state, and its deltas from last when there is one.
WorldCut cutWorld(TreeMemory& memory, WorkerPool* workers, const json::object& full,
                  const json::object* last);

}  // namespace dravik
