#include "world_diff.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "model/json_util.h"
#include "model/run_jobs.h"
#include "net/worker_pool.h"
#include "online/delta.h"

namespace dravik {

namespace {

// A list this long is diffed in runs of entries on several workers.
constexpr std::size_t kCutListFrom = 64;

// jsonDiff's depths: the worlds are at 1, their values at 2, a list's entries at 3.
constexpr int kValueDepth = 2;
constexpr int kEntryDepth = 3;

struct DiffKey {
  const json::value* old = nullptr;  // null: a key last lacks, which the join writes whole
  const json::value* now = nullptr;
  bool cut = false;         // a long list, diffed in runs
  bool countFirst = false;  // a cut list that may travel whole: its runs only count
  json::value delta;
  std::vector<json::value> entries;  // a cut list's entries' deltas
  std::vector<char> differs;         // a counted list's entries that changed
  std::atomic<std::size_t> runsLeft{0};
  std::atomic<std::size_t> changed{0};  // entries with a delta, over the runs
};

struct DiffRun {
  std::size_t key = 0;
  std::size_t from = 0;
  std::size_t to = 0;
};

// The keys of now as jobs: a long list's runs of entries first, then each other key whole.
std::vector<DiffRun> _runsOf(const json::object& last, const json::object& now, std::vector<DiffKey>& keys) {
  std::vector<DiffRun> runs;
  std::vector<DiffRun> wholeKeys;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const json::key_value_pair& kv = now.begin()[i];
    DiffKey& k = keys[i];
    k.now = &kv.value();
    k.old = last.if_contains(kv.key());
    if (!k.old) continue;
    const std::size_t common = k.old->is_array() && k.now->is_array()
                                   ? std::min(k.old->get_array().size(), k.now->get_array().size())
                                   : 0;
    if (common < kCutListFrom) {
      wholeKeys.push_back({i, 0, 0});
      continue;
    }
    k.cut = true;
    // A list that may travel whole (a capped log moved on, or a matrix whose
    // head happens to read so) is counted before any delta is made: on a
    // week's drift its runs built forty thousand entry deltas the join dropped.
    k.countFirst = jsonListMayTravelWhole(k.old->get_array(), k.now->get_array());
    if (k.countFirst)
      k.differs.resize(common);
    else
      k.entries.resize(common);
    // A matrix's forty thousand numbers in runs of 32 made two thousand jobs
    // of a microsecond each, most of the diff's time spent handing them out.
    const std::size_t length = jobRunLength(common);
    for (std::size_t j = 0; j < common; j += length) {
      runs.push_back({i, j, std::min(common, j + length)});
      k.runsLeft.fetch_add(1, std::memory_order_relaxed);
    }
  }
  // The long lists' runs go first: the worker ending a list's last run joins
  // its entries' deltas (a matrix's week of drift is forty thousand map
  // inserts on one thread) while the others go on with the rest.
  runs.insert(runs.end(), wholeKeys.begin(), wholeKeys.end());
  return runs;
}

void _diffRun(WorkerPool* pool, DiffKey& k, const DiffRun& run) {
  JsonArena onHeap{json::storage_ptr()};
  if (!k.cut) {
    k.delta = jsonDiffAt(*k.old, *k.now, kValueDepth);
    return;
  }
  const json::array& a = k.old->get_array();
  const json::array& b = k.now->get_array();
  std::size_t changed = 0;
  if (k.countFirst) {
    for (std::size_t j = run.from; j < run.to; ++j) {
      k.differs[j] = !jsonDeltaSame(a[j], b[j]);
      changed += k.differs[j];
    }
  } else {
    for (std::size_t j = run.from; j < run.to; ++j) {
      k.entries[j] = jsonDiffAt(a[j], b[j], kEntryDepth);
      if (!k.entries[j].is_null()) ++changed;
    }
  }
  k.changed.fetch_add(changed, std::memory_order_relaxed);
  // The last run of the list sees every other's entries (acq_rel on the count).
  if (k.runsLeft.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  // From the count, a list that travels whole or did not change skips the
  // walk through its tens of thousands of entries. A counted list that
  // travels as edits has its changed entries' deltas made here.
  const EntryDeltas entry =
      k.countFirst ? EntryDeltas([&](std::size_t j) {
        return k.differs[j] ? jsonDiffAt(a[j], b[j], kEntryDepth) : json::value(nullptr);
      })
                   : EntryDeltas([&k](std::size_t j) { return std::move(k.entries[j]); });
  k.delta = jsonDiffFrom(a, b, entry, k.changed.load(std::memory_order_relaxed));
  // The unused deltas are freed behind the flush, not on its way.
  if (!k.countFirst) pool->run([unused = std::move(k.entries)] {});
}

}  // namespace

json::array diffOnWorkers(WorkerPool* pool, const json::object& last, const json::object& now) {
  if (!pool) return jsonDiffSteps(last, now);
  std::vector<DiffKey> keys(now.size());
  const std::vector<DiffRun> runs = _runsOf(last, now, keys);
  // Every delta in heap memory: moved into the join, one from another
  // thread's arena would be copied node by node.
  JsonArena heap{json::storage_ptr()};
  pool->forEach(runs.size(), [&](std::size_t r) { _diffRun(pool, keys[runs[r].key], runs[r]); });
  return jsonDiffStepsFrom(last, now, [&keys](std::size_t i) { return std::move(keys[i].delta); });
}

}  // namespace dravik
