/*
 * Writes the change between two full states as one text per delta, reusing record hashes when
 * calls form a chain.
 */
#include "world_delta_memo.h"

#include <utility>

#include "model/json_util.h"
#include "world_cut.h"

namespace dravik {

std::vector<std::string> WorldDeltaMemo::texts(WorkerPool* workers,
                                               const std::shared_ptr<const json::object>& last,
                                               const std::shared_ptr<const json::object>& full,
                                               const SameProvinces* same) {
  // An expired or unset of_ locks to null, which never matches the last dereferenced below.
  const bool known = of_.lock() == last;
  // Of no state until the delta is done: a failed one leaves the hashes part taken.
  of_.reset();
  PwSameEntries provinces;
  if (same && same->in == last) provinces = {"provinces", &same->same};
  const JsonArena inScratch{scratch_.reset()};
  const json::array patches =
      publicWorldDelta(*last, *full, jobsOn(workers), provinces, known ? &hashes_ : nullptr, &next_);
  std::swap(hashes_, next_);
  // After texts(A, B) this is B: texts(B, C) reuses the hashes, texts(A, C) passes null.
  of_ = full;
  std::vector<std::string> out;
  out.reserve(patches.size());
  for (const json::value& p : patches) out.push_back(writeJson(p));
  return out;
}

}  // namespace dravik
