#include "world_cut.h"

#include <optional>

#include "model/game_state.h"
#include "model/json_util.h"
#include "model/run_jobs.h"
#include "net/worker_pool.h"
#include "online/public_world.h"
#include "tree_memory.h"
#include "world_diff.h"

namespace dravik {

namespace {

constexpr std::size_t kPatchArenaBlock = std::size_t{64} << 10;

}  // namespace

RunJobs jobsOn(WorkerPool* workers) {
  if (!workers) return {};
  return [workers](std::size_t count, const std::function<void(std::size_t)>& job) {
    workers->forEach(count, job);
  };
}

RunJobs jobsBehindQueued(WorkerPool* workers) {
  if (!workers) return {};
  return [workers](std::size_t count, const std::function<void(std::size_t)>& job) {
    workers->forEach(count, job, false);
  };
}

std::shared_ptr<const json::object> cutFullState(TreeMemory& memory, WorkerPool* workers,
                                                 const GameState& state) {
  const RunJobs run = jobsOn(workers);
  return memory.build([&] { return state.toJson(run); });
}

std::shared_ptr<const json::object> cutPublicWorld(TreeMemory& memory, WorkerPool* workers, const json::object& full) {
  const RunJobs run = jobsOn(workers);
  return memory.build([&] { return publicWorld(full, run); });
}

json::array worldDelta(WorkerPool* workers, const json::object& last, const json::object& full) {
  // Moved into the kept deltas and read by later flushes on other threads.
  const JsonArena heap{json::storage_ptr()};
  return publicWorldDelta(last, full, jobsOn(workers));
}

WorldCut cutWorld(TreeMemory& memory, WorkerPool* workers, const json::object& full,
                  const json::object* last) {
  std::shared_ptr<const json::object> pub = cutPublicWorld(memory, workers, full);
  if (!last) return {std::move(pub), json::array()};
  // Without workers, in an arena of its own that the deltas keep alive: they
  // are only ever moved, never copied node by node.
  std::optional<JsonArena> arena;
  if (!workers) arena.emplace(kPatchArenaBlock);
  json::array patches = diffOnWorkers(workers, *last, *pub);
  return {std::move(pub), std::move(patches)};
}

}  // namespace dravik
