// A broadcast's cut on the workers: the full state and public world written
// with their long lists on jobs are the trees one thread writes, and the
// deltas found key by key and the long lists in runs, from the two worlds or
// from the two full states, are jsonDiffSteps'; the
// pool's forEach behind them runs every item once, even when no worker is free,
// and so do the jobs that wait behind the queued ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/sim.h"
#include "model/json_util.h"
#include "net/worker_pool.h"
#include "online/delta.h"
#include "online/public_world.h"
#include "rules/era.h"
#include "server_fixture.h"
#include "tree_memory.h"
#include "world_cut.h"
#include "world_diff.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

TEST(WorldDiff, TheWorkersDeltaIsTheDiffsOwnOnTheRealWorld) {
  ServerFixture fx(true);
  fx.open();
  fx.leader(0, "d1");
  fx.leader(7, "d2");
  GameRound& round = fx.server->round();
  const ScopedEra era(round.state().era);
  WorkerPool pool(3);
  const auto world = [&] { return publicWorld(round.state().toJson()); };
  const auto same = [&](const json::object& last, const json::object& now) {
    EXPECT_EQ(writeJson(diffOnWorkers(&pool, last, now)), writeJson(jsonDiffSteps(last, now)));
  };
  json::object last = world();
  for (int day = 0; day < 3; ++day) {
    round.sim->tick();
    const json::object now = world();
    same(last, now);
    last = now;
  }
  // Edits a day rarely makes: lists that shrink and grow, a key gone, a key new, the keys reordered.
  const auto edited = [&](auto edit) {
    json::object now = last;
    edit(now);
    return now;
  };
  same(last, last);
  same(last, edited([](json::object& w) { w["provinces"].as_array().pop_back(); }));
  same(last, edited([](json::object& w) {
         w["countries"].as_array().push_back(w["countries"].as_array().front());
       }));
  same(last, edited([](json::object& w) { w["countries"].as_array()[3].as_object()["treasury"] = 1.5; }));
  same(last, edited([](json::object& w) { w.erase("knowledge"); }));
  // A week's drift of a matrix, every cell, and a list changed only at its two ends: each
  // list's deltas are joined once all its runs are done, whichever worker ends last.
  same(last, edited([](json::object& w) {
         for (json::value& cell : w["relations"].as_array()) cell = cell.to_number<double>() + 0.25;
       }));
  same(last, edited([](json::object& w) {
         json::array& cells = w["knowledge"].as_array();
         cells.front() = 7;
         cells.back() = 7;
       }));
  same(last, edited([](json::object& w) { w["added"] = json::array{1, 2}; }));
  // Long lists of their own: every entry changed in place travels as edits,
  // a capped log that moved on travels whole, and so does one that also grew.
  const auto numbers = [](int from, int to) {
    json::array out;
    for (int n = from; n < to; ++n) out.push_back(n);
    return out;
  };
  const auto withLog = [&](json::array log) {
    json::object w = last;
    w["log"] = std::move(log);
    return w;
  };
  same(withLog(numbers(0, 300)), withLog(numbers(1000, 1300)));
  same(withLog(numbers(0, 300)), withLog(numbers(3, 303)));
  same(withLog(numbers(0, 300)), withLog(numbers(2, 400)));
  same(withLog(numbers(0, 300)), withLog(numbers(0, 301)));
  // A list whose head reads as moved on (its first entry is the old second)
  // is counted before its deltas are made; with few or under half of its
  // entries changed it still travels as edits, records' edits nested.
  const auto changedAt = [](json::array list, std::vector<std::size_t> at) {
    for (std::size_t j : at) list[j] = -static_cast<std::int64_t>(j) - 1;
    list[0] = 1;
    return list;
  };
  std::vector<std::size_t> underHalf;
  for (std::size_t j = 1; j <= 120; ++j) underHalf.push_back(j);
  same(withLog(numbers(0, 300)), withLog(changedAt(numbers(0, 300), {150, 299})));
  same(withLog(numbers(0, 300)), withLog(changedAt(numbers(0, 300), underHalf)));
  const auto records = [](int from, int to) {
    json::array out;
    for (int n = from; n < to; ++n) out.push_back(json::object{{"n", n}, {"t", "entry"}});
    return out;
  };
  same(withLog(records(0, 300)), withLog(records(2, 302)));
  json::array headMoved = records(0, 300);
  headMoved[0] = headMoved[1];
  headMoved[77].as_object()["t"] = "edited";
  same(withLog(records(0, 300)), withLog(std::move(headMoved)));
  same(last, edited([](json::object& w) {
         json::object out;
         for (const auto& kv : w) {
           out.emplace(kv.key(), kv.value());
           if (kv.key() == "bases") out.emplace("hon", json::object{{"3", json::array{"x"}}});
         }
         w = std::move(out);
       }));
  same(last, edited([](json::object& w) {
         json::value first = w.begin()->value();
         const std::string key(w.begin()->key());
         w.erase(key);
         w[key] = std::move(first);
       }));
}

// The real world with one leader, cut on three workers in memory kept from
// cut to cut, as the flushes cut it.
struct RealWorldCuts {
  explicit RealWorldCuts(const std::string& device) {
    fx.open();
    fx.leader(0, device);
  }
  GameRound& round() { return fx.server->round(); }
  std::shared_ptr<const json::object> full() { return cutFullState(fullMemory, &pool, round().state()); }
  WorldCut cut(const json::object& fullState, const json::object* last) {
    return cutWorld(worldMemory, &pool, fullState, last);
  }

  ServerFixture fx{true};
  WorkerPool pool{3};
  TreeMemory fullMemory, worldMemory;
};

// Day after day in the same pooled memory, as the flushes take it.
TEST(WorldCut, TheCutOnTheWorkersIsTheOneThreadCutOnTheRealWorld) {
  RealWorldCuts cuts("c1");
  GameRound& round = cuts.round();
  const ScopedEra era(round.state().era);
  std::shared_ptr<const json::object> last, lastFull;
  json::object lastAlone;
  for (int day = 0; day < 3; ++day) {
    round.sim->tick();
    const json::object fullAlone = round.state().toJson();
    const json::object worldAlone = publicWorld(fullAlone);
    const std::shared_ptr<const json::object> full = cuts.full();
    WorldCut cut = cuts.cut(*full, last.get());
    EXPECT_EQ(writeJson(*full), writeJson(fullAlone)) << day;
    EXPECT_EQ(writeJson(*cut.pub), writeJson(worldAlone)) << day;
    if (last) {
      const std::string expected = writeJson(jsonDiffSteps(lastAlone, worldAlone));
      EXPECT_EQ(writeJson(cut.patches), expected) << day;
      EXPECT_EQ(writeJson(worldDelta(&cuts.pool, *lastFull, *full)), expected)
          << day << ", from the full states";
    } else {
      EXPECT_TRUE(cut.patches.empty());
    }
    last = cut.pub;
    lastFull = full;
    lastAlone = worldAlone;
  }
}

// The tables' cells copied from the last cut where their numbers stayed:
// step after step with one memo, as the flushes cut, on the workers and on
// this thread, each cut is the state's own save form.
TEST(WorldCut, TheTablesCutFromTheLastCutAreTheOnesWrittenAnew) {
  RealWorldCuts cuts("t1");
  GameRound& round = cuts.round();
  const ScopedEra era(round.state().era);
  GameState& state = round.state();
  struct Step {
    const char* name;
    std::function<void(TableMemo&)> change;
  };
  const Step steps[] = {
      {"the first cut, nothing held", [](TableMemo&) {}},
      {"a day", [&](TableMemo&) { round.sim->tick(); }},
      {"cells drifted",
       [&](TableMemo&) {
         state.relations[5] += 0.25f;
         state.relations[6] = -12.3f;
         state.knowledge[7] = 33.5f;
         state.knowledge[8] = 40.0f;
       }},
      {"a drifted cell whole again, one made negative zero",
       [&](TableMemo&) {
         state.relations[5] = 3.0f;
         state.knowledge[7] = 34.0f;
         state.relations[9] = -0.0f;
       }},
      {"every cell drifted",
       [&](TableMemo&) {
         for (float& x : state.relations) x = x / 3.0f + 0.1f;
         for (float& x : state.knowledge) x = x * 0.7f;
       }},
      {"a memo whose tables are not its tree's",
       [&](TableMemo& memo) {
         memo.relations.resize(10);
         state.relations[11] = 7.75f;
       }},
      {"a memo without a tree",
       [&](TableMemo& memo) {
         memo.tree.reset();
         state.knowledge[12] = 2.25f;
       }},
  };
  TableMemo onWorkers, alone;
  TreeMemory aloneMemory;
  for (const Step& step : steps) {
    step.change(onWorkers);
    step.change(alone);
    const std::string expected = writeJson(state.toJson());
    EXPECT_EQ(writeJson(*cutFullState(cuts.fullMemory, &cuts.pool, state, &onWorkers)), expected)
        << step.name;
    EXPECT_EQ(writeJson(*cutFullState(aloneMemory, nullptr, state, &alone)), expected)
        << step.name << ", one thread";
    EXPECT_EQ(onWorkers.relations, state.relations) << step.name;
    EXPECT_EQ(alone.knowledge, state.knowledge) << step.name;
  }
}

// A cut with the histories kept apart: each country's record holds an empty
// "history" and the shelf the real one, which step after step, on the workers
// and on this thread, is the state's own; a list is written again exactly
// when its history changed, and a list once given stays as it was.
TEST(WorldCut, TheHistoriesKeptApartAreWrittenAgainWhenTheyChange) {
  RealWorldCuts cuts("h1");
  GameRound& round = cuts.round();
  const ScopedEra era(round.state().era);
  GameState& state = round.state();
  std::vector<CountrySnapshot>& history = state.countries[1].history;
  const struct {
    const char* name;
    std::function<void()> change;
    bool rewritten;  // whether country 1's list is a new one
  } steps[] = {
      {"the first cut", [] {}, true},
      {"unchanged", [] {}, false},
      {"a month added",
       [&] {
         history.push_back({30, 100.5, 5.5, 60, 10, 3, 2});
       },
       true},
      {"a day", [&] { round.sim->tick(); }, false},
      {"a figure set to zero", [&] { history.back().approval = 0.0; }, true},
      {"zero turned to minus zero, equal but written apart", [&] { history.back().approval = -0.0; }, true},
      {"set to what it was", [&] { history.back().approval = -0.0; }, false},
      {"two months added",
       [&] {
         history.push_back({60, 101.5, 5.5, 60, 10, 3, 2});
         history.push_back({90, 102.5, 5.5, 60, 10, 3, 2});
       },
       true},
      {"the oldest dropped", [&] { history.erase(history.begin()); }, true},
      {"emptied", [&] { history.clear(); }, true},
      {"still empty", [] {}, false},
  };
  TableMemo onWorkers, alone;
  onWorkers.histories.emplace();
  alone.histories.emplace();
  TreeMemory aloneMemory;
  std::shared_ptr<const json::array> last;
  json::array lastText;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    json::object expected = state.toJson();
    for (TableMemo* memo : {&onWorkers, &alone}) {
      const bool workers = memo == &onWorkers;
      const json::object full =
          *cutFullState(workers ? cuts.fullMemory : aloneMemory, workers ? &cuts.pool : nullptr, state, memo);
      const HistoryLists& lists = memo->histories->lists();
      ASSERT_EQ(lists.size(), state.countries.size());
      json::object joined = full;
      json::array& countries = joined.at("countries").as_array();
      for (std::size_t c = 0; c < countries.size(); ++c) {
        json::value& kept = countries[c].as_object().at("history");
        ASSERT_EQ(kept, json::array()) << "country " << c << "'s record holds its history";
        kept = *lists[c];
      }
      EXPECT_EQ(writeJson(joined), writeJson(expected)) << (workers ? "on the workers" : "one thread");
    }
    const std::shared_ptr<const json::array> now = onWorkers.histories->lists()[1];
    if (last) {
      EXPECT_EQ(now != last, step.rewritten);
      EXPECT_EQ(*last, lastText) << "a list given before changed";
    }
    last = now;
    lastText = *now;
  }
}

// The provinces copied from the last cut where their records stayed: step
// after step with one memo, on the workers and on this thread, each cut is
// the state's own save form, the copied ones are marked, and the delta that
// skips the marked ones is the delta of the two states in full.
TEST(WorldCut, TheProvincesCutFromTheLastCutAreTheOnesWrittenAnew) {
  RealWorldCuts cuts("p1");
  GameRound& round = cuts.round();
  const ScopedEra era(round.state().era);
  GameState& state = round.state();
  ASSERT_GT(state.provinces.size(), 20u);
  ASSERT_FALSE(state.provinces[3].buildings.empty());
  struct Step {
    const char* name;
    std::function<void(TableMemo&)> change;
    std::vector<std::size_t> changed;  // provinces that must not be marked as copied
    bool anyCopied = true;
  };
  const Step steps[] = {
      {"the first cut, nothing held", [](TableMemo&) {}, {}, false},
      {"a day", [&](TableMemo&) { round.sim->tick(); }, {}},
      {"a number and a building changed",
       [&](TableMemo&) {
         state.provinces[1].unrest += 0.5;
         state.provinces[3].buildings.edit()[0].condition = 0.5;
       },
       {1, 3}},
      {"a number made negative zero",
       [&](TableMemo&) {
         state.provinces[2].siegeDays = 0.0;
         state.provinces[4].siegeDays = -0.0;
       },
       {4}},
      {"a combat's day and a strike's scar",
       [&](TableMemo&) {
         state.provinces[5].lastCombat = state.day + 1;
         state.provinces[6].nuclearScar = NuclearScar{1, state.day, 10.0, state.provinces[6].population};
       },
       {5, 6}},
      {"a memo whose provinces are not its tree's",
       [&](TableMemo& memo) {
         memo.provinces.resize(10, state.provinces[0]);
         state.provinces[11].population += 1;
       },
       {11},
       false},
      {"a memo without a tree",
       [&](TableMemo& memo) {
         memo.tree.reset();
         state.provinces[12].population += 1;
       },
       {12},
       false},
  };
  TableMemo onWorkers, alone;
  TreeMemory aloneMemory;
  std::shared_ptr<const json::object> last;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change(onWorkers);
    step.change(alone);
    const std::string expected = writeJson(state.toJson());
    SameProvinces same, sameAlone;
    const std::shared_ptr<const json::object> full =
        cutFullState(cuts.fullMemory, &cuts.pool, state, &onWorkers, &same);
    EXPECT_EQ(writeJson(*full), expected);
    EXPECT_EQ(writeJson(*cutFullState(aloneMemory, nullptr, state, &alone, &sameAlone)), expected)
        << "one thread";
    EXPECT_EQ(same.same, sameAlone.same);
    ASSERT_EQ(same.same.size(), state.provinces.size());
    for (std::size_t p : step.changed) EXPECT_FALSE(same.same[p]) << "province " << p;
    EXPECT_EQ(std::count(same.same.begin(), same.same.end(), 1) > 0, step.anyCopied);
    if (last) {
      const std::string delta = writeJson(worldDelta(&cuts.pool, *last, *full));
      EXPECT_EQ(writeJson(worldDelta(&cuts.pool, *last, *full, &same)), delta);
      // Marks taken against another state say nothing of this one's provinces.
      SameProvinces elsewhere{full, std::vector<char>(state.provinces.size(), 1)};
      EXPECT_EQ(writeJson(worldDelta(&cuts.pool, *last, *full, &elsewhere)), delta);
    }
    last = full;
  }
}

// The first flush after a start, or a day a battle or a transfer brings back
// one of the world's optional lists, puts a key ahead of keys the last world
// holds: the day's change travels with what follows it, not the whole world.
TEST(WorldCut, AListBackInTheMiddleOfTheWorldTravelsWithWhatFollowsIt) {
  RealWorldCuts cuts("h1");
  GameRound& round = cuts.round();
  const ScopedEra era(round.state().era);
  round.sim->tick();
  const std::shared_ptr<const json::object> lastFull = cuts.full();
  const std::shared_ptr<const json::object> last = cuts.cut(*lastFull, nullptr).pub;
  ASSERT_FALSE(last->contains("hon"));
  round.state().honours.insertOrAssign(3, {"king_oil"});
  round.sim->tick();
  const std::shared_ptr<const json::object> full = cuts.full();
  const WorldCut cut = cuts.cut(*full, last.get());
  EXPECT_EQ(writeJson(worldDelta(&cuts.pool, *lastFull, *full)), writeJson(cut.patches));
  const std::string world = writeJson(*cut.pub);
  ASSERT_LT(world.find("\"bases\""), world.find("\"hon\""));
  ASSERT_LT(world.find("\"hon\""), world.find("\"mops\""));
  ASSERT_EQ(cut.patches.size(), 2u);
  EXPECT_LT(writeJson(cut.patches).size(), world.size() / 5);
  json::value assembled(*last);
  jsonPatchAll(assembled, json::array(cut.patches));
  EXPECT_EQ(writeJson(assembled), world);
}

TEST(WorkerPoolForEach, RunsEveryItemOnceAndThrowsTheFirstFailureAfterAll) {
  WorkerPool pool(3);
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{500}}) {
    std::vector<std::atomic<int>> runs(n);
    pool.forEach(n, [&](std::size_t i) { runs[i].fetch_add(1); });
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i].load(), 1) << n << " item " << i;
  }
  std::atomic<int> ran{0};
  EXPECT_THROW(pool.forEach(50,
                            [&](std::size_t i) {
                              ran.fetch_add(1);
                              if (i % 10 == 3) throw std::runtime_error("item failed");
                            }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 50);
}

// Copies queued at once run once each, in their place: those for runNext
// ahead of every job waiting, the others behind.
TEST(WorkerPool, RunsEachCopyOnceInItsTurn) {
  WorkerPool pool(1);
  std::promise<void> release;
  std::shared_future<void> held = release.get_future().share();
  std::promise<void> busy;
  pool.run([held, &busy] {
    busy.set_value();
    held.wait();
  });
  busy.get_future().wait();
  std::mutex lock;
  std::string order;
  const auto mark = [&](char c) {
    return [&lock, &order, c] {
      std::lock_guard hold(lock);
      order += c;
    };
  };
  std::promise<void> last;
  pool.run(mark('a'));
  pool.runNext(mark('b'), 3);
  pool.run(mark('c'), 2);
  pool.run(mark('d'), 0);
  pool.run([&last] { last.set_value(); });
  release.set_value();
  last.get_future().wait();
  EXPECT_EQ(order, "bbbacc");
}

// The tally counts what was handed over: each copy queued, each spread with
// its items and the helpers it queued, and no more wakes than jobs.
TEST(WorkerPool, TalliesItsHandOffs) {
  WorkerPool pool(2);
  std::promise<void> ran;
  std::atomic<int> left{3};
  pool.run(
      [&] {
        if (--left == 0) ran.set_value();
      },
      3);
  pool.run([] {}, 0);
  ran.get_future().wait();
  WorkerPool::Tally t = pool.tally();
  EXPECT_EQ(t.spreads, 0u);
  EXPECT_EQ(t.jobs, 3u);
  pool.forEach(10, [](std::size_t) {});
  pool.forEach(1, [](std::size_t) {});
  t = pool.tally();
  EXPECT_EQ(t.spreads, 2u);
  EXPECT_EQ(t.items, 11u);
  EXPECT_EQ(t.jobs, 5u);  // two helpers for the ten items, none for the one the caller takes
  EXPECT_LE(t.wakes, t.jobs);
}

// Called from a job while every other worker waits: the caller does it all itself.
TEST(WorkerPoolForEach, FinishesFromInsideAJobWhenNoWorkerIsFree) {
  WorkerPool pool(2);
  std::promise<void> release;
  std::shared_future<void> held = release.get_future().share();
  pool.run([held] { held.wait(); });
  std::promise<int> sum;
  pool.run([&] {
    std::atomic<int> total{0};
    pool.forEach(100, [&](std::size_t i) { total.fetch_add(static_cast<int>(i)); });
    sum.set_value(total.load());
  });
  EXPECT_EQ(sum.get_future().get(), 4950);
  release.set_value();
}

// Jobs behind the queued ones: every job once, a failure after all, and all
// of them on the caller while every worker is busy.
TEST(JobsBehindQueued, RunEveryJobOnceEvenWhileNoWorkerIsFree) {
  WorkerPool pool(2);
  const RunJobs run = jobsBehindQueued(&pool);
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{500}}) {
    std::vector<std::atomic<int>> runs(n);
    run(n, [&](std::size_t i) { runs[i].fetch_add(1); });
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i].load(), 1) << n << " jobs, job " << i;
  }
  EXPECT_THROW(run(50,
                   [](std::size_t i) {
                     if (i == 7) throw std::runtime_error("job failed");
                   }),
               std::runtime_error);

  std::promise<void> release;
  std::shared_future<void> held = release.get_future().share();
  std::promise<void> bothBusy[2];
  for (std::promise<void>& busy : bothBusy)
    pool.run([held, &busy] {
      busy.set_value();
      held.wait();
    });
  for (std::promise<void>& busy : bothBusy) busy.get_future().wait();
  std::atomic<int> sum{0};
  run(100, [&](std::size_t i) { sum.fetch_add(static_cast<int>(i)); });
  EXPECT_EQ(sum.load(), 4950);
  release.set_value();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
