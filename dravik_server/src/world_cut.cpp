#include "world_cut.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/game_state.h"
#include "model/game_state_tree.h"
#include "model/json_util.h"
#include "model/run_jobs.h"
#include "net/worker_pool.h"
#include "online/private_parts.h"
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

namespace {

// The lists a cut puts in their places, filled together in runs of entries
// on the jobs, in the tree's memory: one spread for them all, where each
// list's own spread woke every worker for a millisecond's work or less.
class ListFills {
 public:
  using Fill = std::function<void(json::array& out, std::size_t j)>;

  /// A list of n entries into its null place in the tree, entry j to be set by fill(out, j).
  void add(json::value& slot, std::size_t n, Fill fill) {
    json::array& out = slot.emplace_array();
    out.resize(n);
    const std::size_t length = jobRunLength(n);
    const std::size_t list = lists_.size();
    lists_.push_back({&out, std::move(fill)});
    for (std::size_t from = 0; from < n; from += length)
      runs_.push_back({list, from, std::min(n, from + length)});
  }

  void run(const RunJobs& run) {
    const json::storage_ptr memory = jsonStorage();
    runEach(run, runs_.size(), [&](std::size_t r) {
      const JsonArena inMemory{memory};
      const Run& at = runs_[r];
      const List& list = lists_[at.list];
      for (std::size_t j = at.from; j < at.to; ++j) list.fill(*list.out, j);
    });
  }

 private:
  struct List {
    json::array* out = nullptr;
    Fill fill;
  };
  struct Run {
    std::size_t list = 0;
    std::size_t from = 0;
    std::size_t to = 0;
  };
  std::vector<List> lists_;
  std::vector<Run> runs_;
};

// A table's number set in its null place: a value's own copy builds a
// temporary, swaps it in and destroys it, for each of the eighty thousand cells.
void _putCell(json::value& slot, const json::value& cell) {
  if (cell.is_double())
    slot = cell.get_double();
  else if (cell.is_int64())
    slot = cell.get_int64();
  else
    slot = cell;
}

// The cells of one table into its null place in the tree: from the memo's
// tree where the float is the same bits, so the same cell, else written.
void _putTable(json::value& slot, const std::vector<float>& now, const std::vector<float>* before,
               const json::object* beforeTree, std::string_view key, bool wholeAsIntegers, ListFills& fills) {
  const json::value* old = beforeTree ? beforeTree->if_contains(key) : nullptr;
  const json::array* cells = old && old->is_array() && before && old->get_array().size() == before->size()
                                 ? &old->get_array()
                                 : nullptr;
  const std::size_t common = cells ? std::min(cells->size(), now.size()) : 0;
  fills.add(
      slot, now.size(), [&now, before, cells, common, wholeAsIntegers](json::array& out, std::size_t j) {
        if (j < common && std::bit_cast<std::uint32_t>(now[j]) == std::bit_cast<std::uint32_t>((*before)[j]))
          _putCell(out[j], (*cells)[j]);
        else
          _putCell(out[j], tableCellJson(now[j], wholeAsIntegers));
      });
}

// -0 and 0 are equal numbers but not the same text.
bool _sameSigns(const ProvinceState& a, const ProvinceState& b) {
  const auto sign = [](double x) { return std::signbit(x); };
  if (sign(a.population) != sign(b.population) || sign(a.unrest) != sign(b.unrest) ||
      sign(a.siegeDays) != sign(b.siegeDays) || sign(a.builtGdp) != sign(b.builtGdp))
    return false;
  for (std::size_t i = 0; i < a.buildings.size(); ++i)
    if (sign(a.buildings[i].condition) != sign(b.buildings[i].condition)) return false;
  return !a.nuclearScar || (sign(a.nuclearScar->killed) == sign(b.nuclearScar->killed) &&
                            sign(a.nuclearScar->populationBefore) == sign(b.nuclearScar->populationBefore));
}

// The provinces into their null place: a record equal to the memo's is
// copied from the memo's tree, the others written; the memo takes the
// changed ones, and same[j] says which were copied.
void _putProvinces(json::value& slot, const std::vector<ProvinceState>& now,
                   std::vector<ProvinceState>& before, const json::object* beforeTree,
                   std::vector<char>& same, ListFills& fills) {
  const json::value* old = beforeTree ? beforeTree->if_contains("provinces") : nullptr;
  const json::array* records =
      old && old->is_array() && old->get_array().size() == before.size() ? &old->get_array() : nullptr;
  const std::size_t common = records ? std::min(before.size(), now.size()) : 0;
  same.assign(now.size(), 0);
  before.resize(now.size(), ProvinceState(0, -1, 0));
  fills.add(slot, now.size(), [&now, &before, records, common, &same](json::array& out, std::size_t j) {
    if (j < common && now[j] == before[j] && _sameSigns(now[j], before[j])) {
      out[j] = (*records)[j];
      same[j] = 1;
    } else {
      out[j] = now[j].toJson();
      before[j] = now[j];
    }
  });
}

// The public letters into their null place, in the state's order.
void _putPublicLetters(json::value& slot, const std::vector<LeaderMessage>& letters,
                       const std::vector<std::size_t>& open, ListFills& fills) {
  fills.add(slot, open.size(),
            [&letters, &open](json::array& out, std::size_t j) { out[j] = letters[open[j]].toJson(); });
}

// The countries into their null place, each without its history.
void _putCountries(json::value& slot, const std::vector<CountryState>& countries, ListFills& fills) {
  fills.add(slot, countries.size(),
            [&countries](json::array& out, std::size_t j) { out[j] = countries[j].toJsonWithoutHistory(); });
}

}  // namespace

void HistoryShelf::take(const GameState& state, const RunJobs& run) {
  marks_.take(state);
  const std::vector<HistoryMark>& marks = marks_.marks();
  const std::size_t n = state.countries.size();
  shelved_.resize(n, 0);
  lists_.resize(n);
  std::vector<std::size_t> changed;
  for (std::size_t c = 0; c < n; ++c)
    if (!lists_[c] || shelved_[c] != marks[c].id) changed.push_back(c);
  // Outlives the tree memory of the cut: every snapshot holding it shares it.
  const json::storage_ptr heap;
  std::vector<std::shared_ptr<const json::array>> written(changed.size());
  runEach(run, changed.size(), [&](std::size_t i) {
    const JsonArena onHeap{heap};
    written[i] = std::make_shared<const json::array>(recordsToJson(state.countries[changed[i]].history));
  });
  for (std::size_t i = 0; i < changed.size(); ++i) {
    lists_[changed[i]] = std::move(written[i]);
    shelved_[changed[i]] = marks[changed[i]].id;
  }
}

void LetterShelf::take(const GameState& state, const RunJobs& run) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  const std::vector<LeaderMessage>& now = state.messages;
  // Each private letter lined up with the shelved one of its id: both lists
  // rise by id (new letters take the next one), so one pass finds them, and a
  // letter out of that order is only written again.
  std::vector<std::size_t> at;   // by shelved letter: its place in now
  std::vector<std::size_t> was;  // and its place on the shelf before, or kNone
  at.reserve(records_.size() + 16);
  was.reserve(records_.size() + 16);
  std::size_t cursor = 0;
  bool inPlace = true;  // every letter where it was, none added or dropped
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (publicLetter(now[i])) continue;
    while (cursor < records_.size() && records_[cursor].id < now[i].id) ++cursor;
    const bool met = cursor < records_.size() && records_[cursor].id == now[i].id;
    inPlace = inPlace && met && cursor == at.size();
    at.push_back(i);
    was.push_back(met ? cursor++ : kNone);
  }
  inPlace = inPlace && at.size() == records_.size() && letters_;
  // Runs body(k) for every letter, in runs on the jobs.
  const std::size_t length = jobRunLength(at.size());
  const auto inRuns = [&](const auto& body) {
    runEach(run, (at.size() + length - 1) / length, [&](std::size_t r) {
      for (std::size_t k = r * length; k < std::min(at.size(), (r + 1) * length); ++k) body(k);
    });
  };
  std::vector<char> same(at.size(), 0);
  inRuns([&](std::size_t k) { same[k] = was[k] != kNone && records_[was[k]] == now[at[k]]; });
  if (inPlace && std::all_of(same.begin(), same.end(), [](char x) { return x != 0; })) return;

  // Outlives the tree memory of the cut: every snapshot holding it shares it.
  const json::storage_ptr heap;
  auto next = std::make_shared<KeptLetters>(at.size());
  inRuns([&](std::size_t k) {
    const JsonArena onHeap{heap};
    (*next)[k] = same[k] ? (*letters_)[was[k]] : std::make_shared<const json::value>(now[at[k]].toJson());
  });
  // The records follow: taken from their old places, copied where written anew.
  try {
    if (inPlace) {
      for (std::size_t k = 0; k < at.size(); ++k)
        if (!same[k]) records_[k] = now[at[k]];
    } else {
      std::vector<LeaderMessage> records(at.size());
      inRuns([&](std::size_t k) { records[k] = same[k] ? std::move(records_[was[k]]) : now[at[k]]; });
      records_ = std::move(records);
    }
  } catch (...) {
    // Some records may have changed or moved: none is trusted again.
    records_.clear();
    letters_.reset();
    throw;
  }
  letters_ = std::move(next);
}

json::object fullPrivatePart(const json::object& full, const HistoryLists& histories, int player,
                             const KeptLetters* letters) {
  return PrivateParts(full, nullptr, nullptr, RunJobs(), &histories, letters).part(player);
}

std::shared_ptr<const json::object> cutFullState(TreeMemory& memory, WorkerPool* workers,
                                                 const GameState& state, TableMemo* memo,
                                                 SameProvinces* same) {
  const RunJobs run = jobsOn(workers);
  if (!memo) return memory.build([&] { return state.toJson(run); });
  std::vector<char> copied;
  std::vector<std::size_t> open;  // the public letters' places, when the others are kept apart
  std::shared_ptr<const json::object> full;
  try {
    full = memory.build([&] {
      const bool apart = memo->histories.has_value();
      const bool lettersApart = memo->letters.has_value();
      json::object o = stateTree(state, run, {false, false, !apart, !lettersApart});
      // Every slot in place before the first is taken: a key put in later
      // could move the others, and the fills hold them until they run.
      for (std::string_view key : {"countries", "provinces", "relations", "knowledge", "messages"}) o[key];
      ListFills fills;
      if (apart) _putCountries(o["countries"], state.countries, fills);
      if (lettersApart) {
        for (std::size_t i = 0; i < state.messages.size(); ++i)
          if (publicLetter(state.messages[i])) open.push_back(i);
        _putPublicLetters(o["messages"], state.messages, open, fills);
      }
      const json::object* before = memo->tree.get();
      _putProvinces(o["provinces"], state.provinces, memo->provinces, before, copied, fills);
      _putTable(o["relations"], state.relations, &memo->relations, before, "relations", false, fills);
      _putTable(o["knowledge"], state.knowledge, &memo->knowledge, before, "knowledge", true, fills);
      fills.run(run);
      return o;
    });
  } catch (...) {
    // The provinces may be taken in part: they no longer match the memo's tree.
    memo->provinces.clear();
    throw;
  }
  if (memo->histories) memo->histories->take(state, run);
  if (memo->letters) memo->letters->take(state, run);
  if (same) *same = {memo->tree, std::move(copied)};
  memo->tree = full;
  memo->relations = state.relations;
  memo->knowledge = state.knowledge;
  return full;
}

std::shared_ptr<const json::object> cutPublicWorld(TreeMemory& memory, WorkerPool* workers,
                                                   const json::object& full) {
  const RunJobs run = jobsOn(workers);
  return memory.build([&] { return publicWorld(full, run); });
}

json::array worldDelta(WorkerPool* workers, const json::object& last, const json::object& full,
                       const SameProvinces* same) {
  // Moved into the kept deltas and read by later flushes on other threads.
  const JsonArena heap{json::storage_ptr()};
  PwSameEntries known;
  if (same && same->in.get() == &last) known = {"provinces", &same->same};
  return publicWorldDelta(last, full, jobsOn(workers), known);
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
