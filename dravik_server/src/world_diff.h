#pragma once
// The delta between two public worlds, found on the broadcast workers: each
// key's values apart, and the long lists (countries, provinces) in runs of
// entries, then joined as jsonDiffSteps.

#include <boost/json/array.hpp>

#include "model/json_fwd.h"

namespace dravik {

class WorkerPool;

/// jsonDiffSteps(last, now), in heap memory; with no pool, on this thread alone.
json::array diffOnWorkers(WorkerPool* pool, const json::object& last, const json::object& now);

}  // namespace dravik
