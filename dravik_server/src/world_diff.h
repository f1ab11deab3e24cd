#pragma once
// The delta between two public worlds, found on the broadcast workers: each
// key's values apart, and the long lists (countries, provinces) in runs of
// entries, then joined as one jsonDiff.

#include "model/json_fwd.h"

namespace dravik {

class WorkerPool;

/// jsonDiff(last, now), in heap memory; with no pool, on this thread alone.
json::value diffOnWorkers(WorkerPool* pool, const json::object& last, const json::object& now);

}  // namespace dravik
