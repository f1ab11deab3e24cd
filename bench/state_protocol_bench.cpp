// The state protocol of an online round on world2026 at day 120 with its
// letter stores full and long player histories: the server's day snapshot,
// the private parts and their texts, the frames and their compression (on
// workers, as the server packs them), and the client's assembly and reading.
// Each benchmark starts at day 120; each repetition ticks a day untimed and
// times one run; p50 and p99 are over the repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data/gzip.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "net/worker_gzip.h"
#include "net/worker_pool.h"
#include "online/delta.h"
#include "online/history_marks.h"
#include "online/private_parts.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_assembler.h"
#include "online/state_message.h"
#include "online/state_snapshot.h"
#include "support/percentiles.h"
#include "support/real_world.h"
#include "tree_memory.h"
#include "world_cut.h"
#include "world_delta_memo.h"

namespace {

using namespace dravik;

constexpr int kRepetitions = 100;

template <class B>
B* percentiles(B* b) {
  return bench::percentiles(b, kRepetitions);
}

// world2026 online with 100 players, ticked to day 120, the letter stores
// filled to their caps and the players' monthly histories at 240 entries:
// its save text, from which every benchmark starts.
struct Start {
  std::string text;
  std::vector<int> players;
  std::shared_ptr<const WorldAtlas> atlas;
  std::shared_ptr<const EventCatalog> catalog;
};

const Start& start() {
  static const Start out = [] {
    Start made;
    std::unique_ptr<Sim> sim = realWorld2026(0);
    GameState& s = sim->state;
    s.settings.online = true;
    s.settings.minutesPerDay = 10;
    for (int c = 0; c < s.n() && made.players.size() < 100; ++c)
      if (s.countries[static_cast<std::size_t>(c)].alive) made.players.push_back(c);
    s.humans = made.players;
    s.players = made.players;
    while (s.day < 120) sim->tick();
    std::int64_t id = s.nextId;
    const auto letter = [&](int from, std::int64_t to, std::optional<std::string> bloc) {
      LeaderMessage m;
      m.id = id++;
      m.day = s.day;
      m.from = from;
      m.to = to;
      m.text = "رسالة بين القادة عن الحدود والتجارة والتحالفات في هذا الموسم";
      m.bloc = std::move(bloc);
      s.messages.push_back(std::move(m));
    };
    const std::vector<int>& players = made.players;
    const std::size_t n = players.size();
    for (std::size_t i = 0; i < 8000; ++i) letter(players[i % n], players[(i * 7 + 3) % n], std::nullopt);
    for (int i = 0; i < 200; ++i) letter(players[static_cast<std::size_t>(i) % n], -1, std::nullopt);
    for (int i = 0; i < 200; ++i) letter(players[static_cast<std::size_t>(i) % n], -4, std::nullopt);
    for (const Bloc& b : s.blocs)
      for (int i = 0; i < 200 && !b.members.empty(); ++i)
        letter(b.members[static_cast<std::size_t>(i) % b.members.size()], -3, b.id);
    s.nextId = id;
    for (const int p : players) {
      CountryState& c = s.countries[static_cast<std::size_t>(p)];
      CountrySnapshot last = c.history.empty() ? CountrySnapshot{} : c.history.back();
      while (c.history.size() < 240) c.history.push_back(last);
    }
    made.text = s.toText();
    made.atlas = s.atlas;
    made.catalog = sim->catalog;
    return made;
  }();
  return out;
}

std::vector<const json::value*> pointersTo(const json::array& deltas) {
  std::vector<const json::value*> out;
  for (const json::value& d : deltas) out.push_back(&d);
  return out;
}

// The round as a benchmark plays it on from day 120.
struct Round {
  std::uint64_t id = 0;  // each round played from day 120 has its own
  std::unique_ptr<Sim> sim;
  std::vector<int> players;
  RoundInfo info;
  std::int64_t seq = 0;
  StateSnapshot snap;  // the full state, its public world and the deltas from the one before
  MineMemo memo;       // the mines' history texts, kept from day to day as the server keeps them
  const json::object& full() const { return snap.full(); }
  const json::object& world() const { return snap.world(); }
  std::vector<const json::value*> deltas() { return pointersTo(snap.deltas()); }
};

std::unique_ptr<Round> roundAtStart() {
  const Start& from = start();
  static std::uint64_t rounds = 0;
  auto r = std::make_unique<Round>();
  r->id = ++rounds;
  r->sim = std::make_unique<Sim>(GameState::fromText(from.text, from.atlas), from.catalog);
  r->players = from.players;
  // The snapshot's memory grows to the world's size over its first takes.
  for (int warm = 0; warm < 3; ++warm) r->snap.take(r->sim->state);
  return r;
}

std::unique_ptr<Round>& current() {
  static std::unique_ptr<Round> out;
  return out;
}

Round& round() {
  return *current();
}

// Called first by every benchmark with its name: a new one starts back at
// day 120, while its next repetition (each calls the function anew) plays on.
Round& roundOf(std::string_view benchmark) {
  static std::string running;
  if (!current() || benchmark != running) {
    running = benchmark;
    current().reset();
    current() = roundAtStart();
  }
  return round();
}

// Ticks a day and takes its snapshot.
void advanceDay(bool snapshot) {
  Round& r = round();
  r.sim->tick();
  ++r.seq;
  if (snapshot) r.snap.take(r.sim->state);
}

void nextDay(benchmark::State& st, bool snapshot = true) {
  st.PauseTiming();
  advanceDay(snapshot);
  st.ResumeTiming();
}

// The server's "wd" text over the deltas.
std::string wdText(std::int64_t from, std::int64_t seq, const std::vector<const json::value*>& patches,
                   const RoundInfo& info) {
  return wdMessageBytes(from, seq, patches, info.toJson());
}

// The server's broadcast workers, which write the snapshot's long lists and
// pack the frames.
WorkerPool& workers() {
  static WorkerPool pool(broadcastWorkerCount());
  return pool;
}

// The server's snapshot of a day, as its flush takes it: the save form and
// its public world in pooled memory, their long lists written on the
// workers, and the delta from yesterday's found there too.
void BM_DaySnapshot(benchmark::State& st) {
  Round& r = roundOf(__func__);
  static TreeMemory fullMemory, worldMemory;
  std::shared_ptr<const json::object> last;
  // The pools' buffers grow to the world's size over their first cuts.
  for (int warm = 0; warm < 3; ++warm)
    last =
        cutWorld(worldMemory, &workers(), *cutFullState(fullMemory, &workers(), r.sim->state), nullptr).pub;
  for (auto _ : st) {
    nextDay(st, false);
    std::shared_ptr<const json::object> full = cutFullState(fullMemory, &workers(), r.sim->state);
    WorldCut cut = cutWorld(worldMemory, &workers(), *full, last.get());
    benchmark::DoNotOptimize(cut.patches);
    // The server keeps the delta and drops yesterday's trees off its loop.
    st.PauseTiming();
    last = std::move(cut.pub);
    cut.patches.clear();
    full.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_DaySnapshot)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The flush's snapshot of a day as it is taken now: the save form, and the
// public world's delta read from it and yesterday's, no public world cut.
void BM_DaySnapshotDeltaFromStates(benchmark::State& st) {
  Round& r = roundOf(__func__);
  static TreeMemory fullMemory;
  TableMemo tables;
  std::shared_ptr<const json::object> last;
  for (int warm = 0; warm < 3; ++warm) last = cutFullState(fullMemory, &workers(), r.sim->state, &tables);
  for (auto _ : st) {
    nextDay(st, false);
    std::shared_ptr<const json::object> full = cutFullState(fullMemory, &workers(), r.sim->state, &tables);
    json::array patches = worldDelta(&workers(), *last, *full);
    benchmark::DoNotOptimize(patches);
    st.PauseTiming();
    last = std::move(full);
    patches.clear();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_DaySnapshotDeltaFromStates)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The flush's save form alone, on this thread, in the pooled memory it is
// cut in, its tables from yesterday's where unchanged.
void BM_DayFullStateOneThread(benchmark::State& st) {
  Round& r = roundOf(__func__);
  static TreeMemory fullMemory;
  TableMemo tables;
  for (int warm = 0; warm < 2; ++warm) cutFullState(fullMemory, nullptr, r.sim->state, &tables);
  for (auto _ : st) {
    nextDay(st, false);
    std::shared_ptr<const json::object> full = cutFullState(fullMemory, nullptr, r.sim->state, &tables);
    benchmark::DoNotOptimize(full);
    st.PauseTiming();
    full.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_DayFullStateOneThread)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The public world's delta alone, from yesterday's save form to today's, on
// this thread: the work the flush spreads over its workers, without the wait
// for them.
void BM_DayDeltaFromStatesOneThread(benchmark::State& st) {
  Round& r = roundOf(__func__);
  static TreeMemory fullMemory;
  std::shared_ptr<const json::object> last = cutFullState(fullMemory, nullptr, r.sim->state);
  for (auto _ : st) {
    st.PauseTiming();
    advanceDay(false);
    std::shared_ptr<const json::object> full = cutFullState(fullMemory, nullptr, r.sim->state);
    st.ResumeTiming();
    json::array patches = worldDelta(nullptr, *last, *full);
    benchmark::DoNotOptimize(patches);
    st.PauseTiming();
    last = std::move(full);
    patches.clear();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_DayDeltaFromStatesOneThread)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The same on one thread, as the engine takes it.
void BM_DaySnapshotOneThread(benchmark::State& st) {
  roundOf(__func__);
  for (auto _ : st) {
    nextDay(st, false);
    Round& r = round();
    r.snap.take(r.sim->state);
    benchmark::DoNotOptimize(r.snap.deltas());
  }
}
BENCHMARK(BM_DaySnapshotOneThread)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The index once, then every player's mine: on the workers, as the server's
// flush writes them, or on this thread.
void hundredPlayersMines(benchmark::State& st, bool onWorkers) {
  std::atomic<std::size_t> bytes{0};
  for (auto _ : st) {
    nextDay(st);
    Round& r = round();
    bytes = 0;
    const RunJobs run = onWorkers ? jobsBehindQueued(&workers()) : RunJobs();
    const PrivateParts parts(r.full(), &r.memo, &r.snap.historyMarks(), run);
    const auto mine = [&](std::size_t i) {
      bytes += parts.mineText(r.players[i], json::array(), r.seq).size();
    };
    if (onWorkers) {
      parts.writeLetters(run);
      workers().forEach(r.players.size(), mine);
    } else {
      for (std::size_t i = 0; i < r.players.size(); ++i) mine(i);
    }
  }
  st.counters["bytesPerPlayer"] =
      static_cast<double>(bytes.load()) / static_cast<double>(round().players.size());
}

void BM_MinePartsHundredPlayers(benchmark::State& st) {
  roundOf(__func__);
  hundredPlayersMines(st, true);
}
BENCHMARK(BM_MinePartsHundredPlayers)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

void BM_MinePartsHundredPlayersOneThread(benchmark::State& st) {
  roundOf(__func__);
  hundredPlayersMines(st, false);
}
BENCHMARK(BM_MinePartsHundredPlayersOneThread)->Apply([](benchmark::internal::Benchmark* b) {
  percentiles(b);
});

// 1,000 recipients seated on 194 countries: one text per country, handed to
// each of its assistants.
void BM_MinePartsThousandRecipients(benchmark::State& st) {
  roundOf(__func__);
  for (auto _ : st) {
    nextDay(st);
    Round& r = round();
    const int seated = std::min(194, r.sim->state.n());
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(seated));
    const PrivateParts parts(r.full(), &r.memo, &r.snap.historyMarks());
    for (int c = 0; c < seated; ++c) texts.push_back(parts.mineText(c, json::array(), r.seq));
    std::size_t sent = 0;
    for (int recipient = 0; recipient < 1000; ++recipient)
      sent += texts[static_cast<std::size_t>(recipient % seated)].size();
    benchmark::DoNotOptimize(sent);
  }
}
BENCHMARK(BM_MinePartsThousandRecipients)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The server's loop for one broadcast at 1,000 recipients: the day's snapshot
// and then the mines of the seated countries, one text each for its assistants.
void BM_SnapshotAndThousandRecipientMines(benchmark::State& st) {
  roundOf(__func__);
  for (auto _ : st) {
    nextDay(st, false);
    Round& r = round();
    r.snap.take(r.sim->state);
    const int seated = std::min(194, r.sim->state.n());
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(seated));
    const PrivateParts parts(r.full(), &r.memo, &r.snap.historyMarks());
    for (int c = 0; c < seated; ++c) texts.push_back(parts.mineText(c, json::array(), r.seq));
    std::size_t sent = 0;
    for (int recipient = 0; recipient < 1000; ++recipient)
      sent += texts[static_cast<std::size_t>(recipient % seated)].size();
    benchmark::DoNotOptimize(sent);
  }
}
BENCHMARK(BM_SnapshotAndThousandRecipientMines)->Apply([](benchmark::internal::Benchmark* b) {
  percentiles(b);
});

// A broadcast's work off the sockets, as the flush does it on the server's
// workers: the history marks, the full state cut against yesterday's memo
// (the countries' histories and the private letters kept apart, written
// when they change) spread over the workers, the public world's delta from
// yesterday's full state as its texts and the mines' index each in one job,
// and the mines of the 194 seated countries that 1,000 links share, one job
// per worker. With the histories and letters in the tree, it is the work as
// it was before they were kept apart, for the comparison.
// What the server keeps from one broadcast to the next, kept here across the
// repetitions (each one runs the benchmark's function anew) while the round
// plays on: made anew with a round, it measured every mine with a memo that
// had never seen a history or a letter.
struct BroadcastKept {
  std::uint64_t round = 0;
  TableMemo tables;
  HistoryMarks marks;
  MineMemo mines;
  WorldDeltaMemo deltas;
  std::shared_ptr<const json::object> last;
};

void broadcastWork(benchmark::State& st, std::string_view name, bool historiesApart) {
  Round& r = roundOf(name);
  static TreeMemory fullMemory;
  static std::unique_ptr<BroadcastKept> keptFor;
  if (!keptFor || keptFor->round != r.id) {
    keptFor.reset();
    keptFor = std::make_unique<BroadcastKept>();
    keptFor->round = r.id;
    if (historiesApart) {
      keptFor->tables.histories.emplace();
      keptFor->tables.letters.emplace();
    }
  }
  BroadcastKept& kept = *keptFor;
  TableMemo& tables = kept.tables;
  HistoryMarks& marks = kept.marks;
  MineMemo& mines = kept.mines;
  std::shared_ptr<const json::object>& last = kept.last;
  for (int warm = 0; !last && warm < 3; ++warm) {
    marks.take(r.sim->state);
    last = cutFullState(fullMemory, &workers(), r.sim->state, &tables, nullptr);
    // The mines' memo meets the round's histories and letters once, as a server's first broadcast does.
    const std::vector<HistoryMark> taken = marks.marks();
    const HistoryLists histories = historiesApart ? tables.histories->lists() : HistoryLists();
    const std::shared_ptr<const KeptLetters> letters = historiesApart ? tables.letters->letters() : nullptr;
    const PrivateParts parts(*last, &mines, &taken, jobsOn(&workers()), historiesApart ? &histories : nullptr,
                             letters.get());
    for (int c = 0; c < std::min(194, r.sim->state.n()); ++c)
      benchmark::DoNotOptimize(parts.mineText(c, json::array(), r.seq));
  }
  std::size_t deltaBytes = 0, mineBytes = 0;
  // The process's CPU time (every worker's) spent in each step, summed over the repetitions.
  double cutCpu = 0, deltaCpu = 0, minesCpu = 0;
  // The workers' hand-offs over the repetitions: spreads and their items, jobs queued, sleeping workers
  // woken.
  std::size_t spreads = 0, items = 0, jobs = 0, wakes = 0;
  const auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  for (auto _ : st) {
    nextDay(st, false);
    const WorkerPool::Tally before = workers().tally();
    const double t0 = cpuNow();
    marks.take(r.sim->state);
    SameProvinces same;
    std::shared_ptr<const json::object> full =
        cutFullState(fullMemory, &workers(), r.sim->state, &tables, &same);
    const HistoryLists histories = historiesApart ? tables.histories->lists() : HistoryLists();
    const std::shared_ptr<const KeptLetters> letters = historiesApart ? tables.letters->letters() : nullptr;
    const double t1 = cpuNow();
    // The delta and the mines' index are each one job of the flush's, on one thread.
    std::vector<std::string> texts = kept.deltas.texts(nullptr, last, full, &same);
    const double t2 = cpuNow();
    const std::vector<HistoryMark> taken = marks.marks();
    const PrivateParts parts(*full, &mines, &taken, RunJobs(), historiesApart ? &histories : nullptr,
                             letters.get());
    parts.writeLetters(RunJobs());
    const int seated = std::min(194, r.sim->state.n());
    std::vector<std::string> mineTexts(static_cast<std::size_t>(seated));
    workers().forEach(
        mineTexts.size(),
        [&](std::size_t c) { mineTexts[c] = parts.mineText(static_cast<int>(c), json::array(), r.seq); },
        false);
    const double t3 = cpuNow();
    const WorkerPool::Tally after = workers().tally();
    spreads += after.spreads - before.spreads;
    items += after.items - before.items;
    jobs += after.jobs - before.jobs;
    wakes += after.wakes - before.wakes;
    cutCpu += t1 - t0;
    deltaCpu += t2 - t1;
    minesCpu += t3 - t2;
    deltaBytes = 0;
    for (const std::string& t : texts) deltaBytes += t.size();
    mineBytes = 0;
    for (const std::string& t : mineTexts) mineBytes += t.size();
    st.PauseTiming();
    last = std::move(full);
    st.ResumeTiming();
  }
  st.counters["deltaBytes"] = static_cast<double>(deltaBytes);
  st.counters["mineBytes"] = static_cast<double>(mineBytes);
  const double n = static_cast<double>(st.iterations());
  st.counters["cutCpuMs"] = cutCpu / n;
  st.counters["deltaCpuMs"] = deltaCpu / n;
  st.counters["minesCpuMs"] = minesCpu / n;
  st.counters["cpuMs"] = (cutCpu + deltaCpu + minesCpu) / n;
  st.counters["spreads"] = static_cast<double>(spreads) / n;
  st.counters["items"] = static_cast<double>(items) / n;
  st.counters["jobs"] = static_cast<double>(jobs) / n;
  st.counters["wakes"] = static_cast<double>(wakes) / n;
}

void BM_BroadcastWork(benchmark::State& st) {
  broadcastWork(st, __func__, true);
}
BENCHMARK(BM_BroadcastWork)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

void BM_BroadcastWorkHistoriesInTree(benchmark::State& st) {
  broadcastWork(st, __func__, false);
}
BENCHMARK(BM_BroadcastWorkHistoriesInTree)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The frames are written and packed as the server does it: on its broadcast
// workers, their long lists and maps written in runs, a huge one packed in
// pieces on several at once.
std::string packOnWorkers(std::string text) {
  std::promise<std::shared_ptr<const std::string>> done;
  gzipOnWorkers(workers(), std::make_shared<const std::string>(std::move(text)),
                [&done](std::shared_ptr<const std::string> member, std::optional<std::string> failure) {
                  if (failure) member = std::make_shared<const std::string>();
                  done.set_value(std::move(member));
                });
  return *done.get_future().get();
}

void BM_WorldFrame(benchmark::State& st) {
  roundOf(__func__);
  std::size_t raw = 0, packed = 0;
  for (auto _ : st) {
    nextDay(st);
    Round& r = round();
    std::string text = worldMessageBytes(r.world(), r.info, r.seq, jobsOn(&workers()));
    raw = text.size();
    const std::string frame = packOnWorkers(std::move(text));
    packed = frame.size();
  }
  st.counters["rawBytes"] = static_cast<double>(raw);
  st.counters["gzipBytes"] = static_cast<double>(packed);
}
BENCHMARK(BM_WorldFrame)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

void BM_DayDeltaFrame(benchmark::State& st) {
  roundOf(__func__);
  std::size_t raw = 0, packed = 0;
  for (auto _ : st) {
    nextDay(st);
    Round& r = round();
    std::string text = wdMessageBytes(r.seq - 1, r.seq, r.deltas(), r.info.toJson(), jobsOn(&workers()));
    raw = text.size();
    const std::string frame = packOnWorkers(std::move(text));
    packed = frame.size();
  }
  st.counters["rawBytes"] = static_cast<double>(raw);
  st.counters["gzipBytes"] = static_cast<double>(packed);
}
BENCHMARK(BM_DayDeltaFrame)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The client's UI thread: the frames are decoded on a worker beforehand. One
// assembler follows the round day after day, as a client's does: each add of
// a day also takes yesterday's private part off.
void BM_ClientAddDayDelta(benchmark::State& st) {
  static StateAssembler assembler;
  Round& r = roundOf(__func__);
  const int player = r.players.front();
  if (assembler.lastSeq() < 0) {
    assembler.add(decodeStateMessage(encodeWorldMessage(r.world(), r.info, r.seq)));
    assembler.add(decodeStateMessage(
        gzipCompress(encodeMineMessage(privatePart(r.full(), player), json::array(), r.seq))));
  }
  for (auto _ : st) {
    st.PauseTiming();
    if (assembler.worldSeq() != r.seq) st.SkipWithError("the assembler lost the round");
    advanceDay(true);
    json::object wd = decodeStateMessage(gzipCompress(wdText(r.seq - 1, r.seq, r.deltas(), r.info)));
    json::object mine = decodeStateMessage(
        gzipCompress(encodeMineMessage(privatePart(r.full(), player), json::array(), r.seq)));
    st.ResumeTiming();
    assembler.add(std::move(wd));
    benchmark::DoNotOptimize(assembler.add(std::move(mine)));
  }
}
BENCHMARK(BM_ClientAddDayDelta)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// A world on joining or after a gap, into a new assembler (dropping a held
// world is left out: a client can hand it to a worker).
void BM_ClientAddWorld(benchmark::State& st) {
  roundOf(__func__);
  for (auto _ : st) {
    nextDay(st);
    st.PauseTiming();
    Round& r = round();
    auto assembler = std::make_unique<StateAssembler>();
    json::object world = decodeStateMessage(encodeWorldMessage(r.world(), r.info, r.seq));
    json::object mine = decodeStateMessage(
        gzipCompress(encodeMineMessage(privatePart(r.full(), r.players.front()), json::array(), r.seq)));
    st.ResumeTiming();
    assembler->add(std::move(world));
    benchmark::DoNotOptimize(assembler->add(std::move(mine)));
    st.PauseTiming();
    assembler.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_ClientAddWorld)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// The client's helpers for the state's long lists: Qt's global pool, a
// thread per core, with the interface thread taking its share.
WorkerPool& clientPool() {
  static WorkerPool pool(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  return pool;
}

// The assembled state read into the GameState the client shows, its long
// lists on the client's helpers or all on one thread. Dropping the state it
// replaces and the assembler's tree is left out, as above.
void clientReadState(benchmark::State& st, bool onHelpers) {
  const RunJobs run = onHelpers ? RunJobs([](std::size_t count, const std::function<void(std::size_t)>& job) {
    clientPool().forEach(count, job);
  })
                                : RunJobs();
  for (auto _ : st) {
    nextDay(st);
    st.PauseTiming();
    Round& r = round();
    auto assembler = std::make_unique<StateAssembler>();
    assembler->add(decodeStateMessage(encodeWorldMessage(r.world(), r.info, r.seq)));
    const json::object* state = assembler->add(decodeStateMessage(
        gzipCompress(encodeMineMessage(privatePart(r.full(), r.players.front()), json::array(), r.seq))));
    st.ResumeTiming();
    std::optional<GameState> mirror(readState(*state, r.sim->state.atlas, run));
    st.PauseTiming();
    mirror.reset();
    assembler.reset();
    st.ResumeTiming();
  }
}

void BM_ClientReadState(benchmark::State& st) {
  roundOf(__func__);
  clientReadState(st, true);
}
BENCHMARK(BM_ClientReadState)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

void BM_ClientReadStateOneThread(benchmark::State& st) {
  roundOf(__func__);
  clientReadState(st, false);
}
BENCHMARK(BM_ClientReadStateOneThread)->Apply([](benchmark::internal::Benchmark* b) { percentiles(b); });

// Where a day's delta weighs: the bytes of its whole-value edits, by the key
// of the field they replace (list entries count under the list's key).
void weighDelta(const json::value& d, const std::string& key, std::map<std::string, std::size_t>& out) {
  if (!d.is_object()) return;
  const json::object& o = d.get_object();
  if (const json::value* whole = o.if_contains("=")) out[key] += writeJson(*whole).size();
  if (const json::value* m = o.if_contains("m"); m && m->is_object())
    for (const auto& kv : m->get_object()) weighDelta(kv.value(), std::string(kv.key()), out);
  if (const json::value* l = o.if_contains("l"); l && l->is_object())
    if (const json::value* i = l->get_object().if_contains("i"); i && i->is_object())
      for (const auto& kv : i->get_object()) weighDelta(kv.value(), key, out);
}

// Frame sizes of a month's first day, 30 days of deltas in one "wd" and a
// 120-day delta, and the heaviest keys of a plain day's delta (printed).
void BM_DeltaSizes(benchmark::State& st) {
  roundOf(__func__);
  for (auto _ : st) {
    st.PauseTiming();
    Round& r = round();
    std::vector<json::array> days;
    const json::value start = jsonCopy(r.world());
    json::array plain, firstOfMonth;
    for (int d = 0; d < 120; ++d) {
      r.sim->tick();
      ++r.seq;
      r.snap.take(r.sim->state);
      days.push_back(std::move(r.snap.deltas()));
      if (r.sim->state.date().day() == std::chrono::day{1}) firstOfMonth = days.back();
    }
    plain = days[days.size() / 2 + 3];
    if (r.sim->state.date().day() == std::chrono::day{1}) plain = days[days.size() / 2 + 4];
    const auto packed = [&](const std::vector<const json::value*>& p) {
      return static_cast<double>(gzipCompress(wdText(0, 1, p, r.info)).size());
    };
    std::vector<const json::value*> thirty;
    for (std::size_t i = days.size() - 30; i < days.size(); ++i)
      for (const json::value& d : days[i]) thirty.push_back(&d);
    const json::array whole = jsonDiffSteps(start.get_object(), r.world());
    st.counters["plainDayWdGzip"] = packed(pointersTo(plain));
    st.counters["firstOfMonthWdGzip"] = packed(pointersTo(firstOfMonth));
    st.counters["thirtyPatchWdGzip"] = packed(thirty);
    st.counters["delta120WdGzip"] = packed(pointersTo(whole));
    st.counters["worldGzip"] = static_cast<double>(encodeWorldMessage(r.world(), r.info, r.seq).size());
    std::map<std::string, std::size_t> weights;
    for (const json::value& d : plain) weighDelta(d, "(root)", weights);
    std::vector<std::pair<std::size_t, std::string>> ranked;
    for (const auto& [k, w] : weights) ranked.emplace_back(w, k);
    std::sort(ranked.rbegin(), ranked.rend());
    std::fprintf(stderr, "heaviest keys of a day's delta (bytes of replaced values):\n");
    for (std::size_t i = 0; i < ranked.size() && i < 10; ++i)
      std::fprintf(stderr, "  %-16s %zu\n", ranked[i].second.c_str(), ranked[i].first);
    st.ResumeTiming();
  }
}
BENCHMARK(BM_DeltaSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
