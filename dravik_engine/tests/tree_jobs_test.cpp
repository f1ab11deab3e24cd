// Trees built by jobs on several threads: a scratch's memory taken from by
// several threads at once, and the save form and public world whose long
// lists are written by jobs, which must be the trees one thread writes; and
// a tree's text with its long lists written by jobs, which must be the text
// one thread writes; and a save read with its long lists on jobs, which must
// be the state, or the failure, of one thread's reading.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <boost/json/monotonic_resource.hpp>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/json_scratch.h"
#include "model/json_text_jobs.h"
#include "model/json_util.h"
#include "online/public_world.h"
#include "rules/era.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Runs the jobs on a few threads, each taking the next job not yet taken.
RunJobs onThreads(int threads) {
  return [threads](std::size_t count, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
      running.emplace_back([&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
      });
    for (std::thread& t : running) t.join();
  };
}

// The jobs last to first on this thread: no entry may depend on another's job.
void backwards(std::size_t count, const std::function<void(std::size_t)>& job) {
  for (std::size_t i = count; i-- > 0;) job(i);
}

// Four threads fill their lists in one scratch at once, with nodes small and
// big; the lists move into one tree without a copy. The first round starts
// with no buffer, so it runs on the heap; the second in the grown buffer.
TEST(JsonScratch, SeveralThreadsBuildOneTreeInIt) {
  constexpr int kThreads = 4;
  constexpr std::size_t kEntries = 3000;
  JsonScratch scratch;
  for (int round = 0; round < 2; ++round) {
    const json::storage_ptr memory = scratch.reset();
    std::vector<json::array> lists;
    for (int t = 0; t < kThreads; ++t) lists.emplace_back(memory);
    std::vector<std::thread> running;
    for (int t = 0; t < kThreads; ++t)
      running.emplace_back([&, t] {
        JsonArena arena{memory};
        json::array& list = lists[static_cast<std::size_t>(t)];
        for (std::size_t j = 0; j < kEntries; ++j) {
          json::object entry(jsonStorage());
          entry["t"] = t;
          entry["j"] = j;
          entry["name"] = "entry " + std::to_string(t) + "/" + std::to_string(j) + " of a list long enough";
          list.emplace_back(std::move(entry));
        }
        list.emplace_back(std::string(200'000, static_cast<char>('a' + t)));  // past a thread's stretch
      });
    for (std::thread& t : running) t.join();

    json::object tree(memory);
    std::vector<const json::value*> firstEntries;
    for (int t = 0; t < kThreads; ++t) {
      firstEntries.push_back(lists[static_cast<std::size_t>(t)].data());
      tree.emplace(std::to_string(t), std::move(lists[static_cast<std::size_t>(t)]));
    }
    for (int t = 0; t < kThreads; ++t) {
      const json::array& list = tree.at(std::to_string(t)).as_array();
      EXPECT_EQ(list.data(), firstEntries[static_cast<std::size_t>(t)]) << "moved without a copy";
      ASSERT_EQ(list.size(), kEntries + 1);
      for (std::size_t j = 0; j < kEntries; ++j) {
        const json::object& e = list[j].as_object();
        ASSERT_EQ(e.at("t").as_int64(), t);
        ASSERT_EQ(e.at("j").as_uint64(), j);
        ASSERT_EQ(e.at("name").as_string(),
                  "entry " + std::to_string(t) + "/" + std::to_string(j) + " of a list long enough");
      }
      EXPECT_EQ(list.back().as_string(), std::string(200'000, static_cast<char>('a' + t))) << round;
    }
  }
}

// Bytes taken from the heap, for a tree's own measure.
class CountingHeap final : public json::memory_resource {
 public:
  std::size_t taken = 0;

 private:
  void* do_allocate(std::size_t n, std::size_t align) override {
    taken += n;
    return ::operator new(n, std::align_val_t(align));
  }
  void do_deallocate(void* p, std::size_t, std::size_t align) override {
    ::operator delete(p, std::align_val_t(align));
  }
  bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }
};

// A build that overflowed grows the buffer by what it used, about once: the
// buffer stays within twice what a growing arena takes for the same tree, and
// does not grow again once the tree fits.
TEST(JsonScratch, GrowsToTheTreeItHeld) {
  const auto build = [](const json::storage_ptr& memory) {
    JsonArena arena{memory};
    json::array list(jsonStorage());
    for (int j = 0; j < 20000; ++j) {
      json::object entry(jsonStorage());
      entry["j"] = j;
      entry["name"] = "entry " + std::to_string(j) + " with a name longer than a short text";
      list.emplace_back(std::move(entry));
    }
    return list;
  };
  CountingHeap heap;
  {
    json::monotonic_resource arena(std::size_t{1024}, json::storage_ptr(&heap));
    (void)build(json::storage_ptr(&arena));
  }
  JsonScratch scratch;
  (void)build(scratch.reset());  // no buffer yet: all of it from the heap
  (void)scratch.reset();
  const std::size_t grown = scratch.bufferSize();
  EXPECT_GT(grown, 0u);
  EXPECT_LE(grown, 2 * heap.taken);
  (void)build(scratch.reset());
  (void)scratch.reset();
  EXPECT_EQ(scratch.bufferSize(), grown);
}

// The whole world, as play leaves it, in both eras, written with its long
// lists on jobs: on four threads (whose own era is the default one) into a
// scratch and into the heap, and last job first.
TEST(TreeJobs, TheSaveFormAndPublicWorldAreTheOneThreadTrees) {
  struct World {
    std::shared_ptr<const WorldAtlas> atlas;
    const char* country;
    const char* scenario;
  };
  for (const World& w :
       {World{realWorldAtlas(), "USA", "world2026"}, World{realMedievalAtlas(), "FRA", "medieval1200"}}) {
    ScenarioBuilder builder(w.atlas, nullptr);
    std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, w.country, w.scenario, 7);
    const ScopedEra era(sim->state.era);
    while (sim->state.day < 20) sim->tick();
    const GameState& s = sim->state;
    const json::object full = s.toJson();
    const std::string fullText = writeJson(full);
    const std::string publicText = writeJson(publicWorld(full));

    JsonScratch scratch;
    for (const RunJobs& run : {onThreads(4), RunJobs(backwards)}) {
      for (int pass = 0; pass < 2; ++pass) {  // the scratch's first build spills to the heap
        JsonArena arena{scratch.reset()};
        const json::object tree = s.toJson(run);
        EXPECT_EQ(writeJson(tree), fullText) << w.scenario;
        EXPECT_EQ(writeJson(publicWorld(tree, run)), publicText) << w.scenario;
      }
      JsonArena heap{json::storage_ptr()};
      EXPECT_EQ(writeJson(s.toJson(run)), fullText) << w.scenario;
      EXPECT_EQ(writeJson(publicWorld(full, run)), publicText) << w.scenario;
    }
    // Read back with its long lists on jobs: the state one thread reads.
    const std::string readText = GameState::fromJson(full, w.atlas).toText();
    for (const RunJobs& run : {onThreads(4), RunJobs(backwards)})
      EXPECT_EQ(GameState::fromJson(full, w.atlas, run).toText(), readText) << w.scenario;
  }
}

// A save read with its long lists on jobs fails where the reading in order
// fails: the first broken entry of a list, even when a later job meets its
// own first, and a list's failure only after what is read before it, so a
// broken army is reported before a broken treaty. The thread's era is left
// as it was.
TEST(TreeJobs, AStateReadOnJobsFailsWhereTheReadingInOrderFails) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  const json::object save = sim->state.toJson();
  ASSERT_GE(save.at("provinces").as_array().size(), 400u);  // several jobs' worth
  ASSERT_FALSE(save.at("treaties").as_array().empty());
  ASSERT_FALSE(save.at("armies").as_array().empty());

  const auto breakEntry = [](json::object& o, const char* key, std::size_t i) {
    o.at(key).as_array().at(i) = 17;
  };
  const std::size_t lastTreaty = save.at("treaties").as_array().size() - 1;
  struct Case {
    const char* name;
    std::function<void(json::object&)> damage;
    const char* failure;  // how the message starts
  };
  const std::vector<Case> cases = {
      {"two broken countries",
       [&](json::object& o) {
         breakEntry(o, "countries", 40);
         breakEntry(o, "countries", 3);
       },
       "countries[3]: "},
      {"broken provinces in two jobs, the later first in the list order of jobs",
       [&](json::object& o) {
         breakEntry(o, "provinces", 390);
         breakEntry(o, "provinces", 130);
       },
       "provinces[130]: "},
      {"a broken country before missing provinces",
       [&](json::object& o) {
         breakEntry(o, "countries", 50);
         o.erase("provinces");
       },
       "countries[50]: "},
      {"missing provinces", [](json::object& o) { o.erase("provinces"); }, "provinces: "},
      {"provinces not a list", [](json::object& o) { o["provinces"] = 4; }, "provinces: "},
      {"a broken army before a broken treaty",
       [&](json::object& o) {
         breakEntry(o, "treaties", 0);
         breakEntry(o, "armies", 0);
       },
       "armies[0]: "},
      {"the last treaty broken", [&](json::object& o) { breakEntry(o, "treaties", lastTreaty); },
       "treaties["},
      {"no scenario and a broken treaty",
       [&](json::object& o) {
         o.erase("scenario");
         breakEntry(o, "treaties", 0);
       },
       "scenario: "},
  };
  const auto failureOf = [&](const json::value& v, const RunJobs& run) -> std::string {
    const ScopedEra era(Era::medieval);
    try {
      (void)GameState::fromJson(v, realWorldAtlas(), run);
    } catch (const JsonFormatError& e) {
      EXPECT_EQ(currentEra(), Era::medieval);
      return e.what();
    }
    return "read without a failure";
  };
  for (const Case& c : cases) {
    json::value broken(save);
    c.damage(broken.as_object());
    const std::string inOrder = failureOf(broken, RunJobs());
    EXPECT_EQ(inOrder.rfind(c.failure, 0), 0u) << c.name << ": " << inOrder;
    for (const RunJobs& run : {onThreads(4), RunJobs(backwards)})
      EXPECT_EQ(failureOf(broken, run), inOrder) << c.name;
  }
}

// Lists and maps around the lengths that are spread, long lists inside short
// ones and inside objects, a long list or map inside a long one (written by
// the outer one's job), a delta's long edits by index, and every kind of
// entry: the text is writeJson's, whatever runs the jobs and in whatever order.
TEST(TextJobs, ATreeWithLongListsAndMapsIsWrittenAsOneThreadWritesIt) {
  const auto numbers = [](std::size_t n) {
    json::array a;
    for (std::size_t j = 0; j < n; ++j)
      a.push_back(j % 3 == 0 ? json::value(0.1 * static_cast<double>(j)) : json::value(j));
    return a;
  };
  json::array mixed;
  for (int j = 0; j < 300; ++j) {
    if (j % 5 == 0)
      mixed.push_back(json::object{{"k", j}, {"s", "نص \"مقتبس\"\n"}, {"l", numbers(70)}});
    else if (j % 5 == 1)
      mixed.push_back(nullptr);
    else if (j % 5 == 2)
      mixed.push_back(j % 2 == 0);
    else if (j % 5 == 3)
      mixed.push_back(-1e300);
    else
      mixed.push_back(json::array{numbers(2), json::array{}});
  }
  const std::size_t edge = TextSpread::kSpreadFrom;
  // A delta's edits by index: {"0": {"=": …}, "1": …}, as many as asked.
  const auto edits = [](std::size_t n) {
    json::object o;
    for (std::size_t j = 0; j < n; ++j)
      o[std::to_string(j * 7)] = json::object{{"=", 0.5 + static_cast<double>(j)}};
    return o;
  };
  const std::size_t mapEdge = TextSpread::kSpreadMapsFrom;
  struct Case {
    const char* name;
    json::value tree;
  };
  const std::
      vector<Case>
          cases =
              {
                  {"a scalar", json::value(12.5)},
                  {"an empty list", json::array{}},
                  {"one short of spread", numbers(edge - 1)},
                  {"just spread", numbers(edge)},
                  {"one run and a little more", numbers(edge * 33 + 1)},
                  {"long lists in an object",
                   json::object{{"a", numbers(5000)}, {"b", json::object{{"c", numbers(edge)}}}, {"d", 1}}},
                  {"a long list in a short one",
                   json::array{json::array{}, numbers(edge * 2), json::object{}}},
                  {"entries of every kind, one holding long lists",
                   json::array{mixed, json::object{{"m", mixed}}}},
                  {"a map one short of spread", edits(mapEdge - 1)},
                  {"a spread map in a delta",
                   json::
                       object{{"m",
                               json::object{
                                   {"knowledge", json::object{{"l", json::object{{"n", 40401}, {"i", edits(mapEdge * 40 + 3)}}}}}}}}},
                  {"a spread map holding long lists, and one in a long list", json::
                                                                                  array{json::object{{"i",
                                                                                                      [&] {
                                                                                                        json::object
                                                                                                            o = edits(
                                                                                                                mapEdge);
                                                                                                        o["la"
                                                                                                          "s"
                                                                                                          "t"] =
                                                                                                            numbers(
                                                                                                                edge *
                                                                                                                3);
                                                                                                        return o;
                                                                                                      }()}},
                                                                                        numbers(edge),
                                                                                        json::array(
                                                                                            edge,
                                                                                            json::value(edits(
                                                                                                mapEdge)))}},
              };
  for (const Case& c : cases) {
    const std::string expected = writeJson(c.tree);
    for (const RunJobs& run : {RunJobs(), onThreads(4), RunJobs(backwards)}) {
      std::string shape;
      JsonText text(shape, 256);
      TextSpread spread(text);
      spread.value(c.tree);
      EXPECT_EQ(spread.finish(run), expected) << c.name;
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
