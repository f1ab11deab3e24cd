// The world broadcast: every connected player's sessions get the public world
// (whole, or as deltas from what each last held) and the player's private
// part under one sequence number. Requests are debounced and flushes run one
// after the other; the public world's delta, the mines and the compression
// run off the round's strand, on the workers, in a few large jobs. The delta
// is read from the last snapshot's full state and this one's; the public
// world itself is cut only for a frame that carries it whole.

#include <malloc.h>
#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "data/gzip.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "net/worker_gzip.h"
#include "net/worker_pool.h"
#include "online/private_parts.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_message.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "session.h"
#include "session_ledger.h"
#include "world_cut.h"

namespace dravik {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::int64_t kDeltasKept = 40;
constexpr std::size_t kChainLimit = 30;
constexpr auto kDebounce = milliseconds(120);
constexpr auto kCacheAge = seconds(10);

// The deltas as the wd frames write them.
RoundBroadcast::PatchTexts _textsOf(const json::array& patches) {
  RoundBroadcast::PatchTexts out;
  out.reserve(patches.size());
  for (const json::value& p : patches) out.push_back(writeJson(p));
  return out;
}

json::array _takeNotices(std::unordered_map<std::string, std::deque<json::object>>& queues,
                         const std::string& token) {
  json::array out;
  auto it = queues.find(token);
  if (it == queues.end()) return out;
  for (auto& n : it->second) out.push_back(std::move(n));
  queues.erase(it);
  return out;
}

}  // namespace

RoundBroadcast::RoundBroadcast(Wiring wiring) : w_(std::move(wiring)) {
  // The countries' histories and the private letters are written only when
  // they change, apart from the full states: the mines read them there, the
  // public world drops them.
  tableMemo_.histories.emplace();
  tableMemo_.letters.emplace();
}

RoundBroadcast::~RoundBroadcast() = default;

void RoundBroadcast::startWorkers() {
  // Half the machine, the other half for the links and the round.
  zippers_ = std::make_unique<WorkerPool>(broadcastWorkerCount());
  _warmBroadcastMemory();
}

void RoundBroadcast::stopWorkers() {
  zippers_.reset();
}

RoundBroadcast::Snapshot RoundBroadcast::snapshot() {
  SameProvinces same;
  std::shared_ptr<const json::object> full = _cutFull(&same);
  const std::int64_t seq = ++worldSeq;
  const std::optional<std::pair<std::shared_ptr<const json::object>, std::int64_t>> base = lastState;
  std::shared_ptr<const json::object> pub = cutPublicWorld(worldMemory_, zippers_.get(), *full);
  PatchTexts patches = base ? _textsOf(worldDelta(zippers_.get(), *base->first, *full, &same)) : PatchTexts();
  _keepWorld(seq, base ? std::optional<std::int64_t>(base->second) : std::nullopt, full, std::move(patches));
  return {std::move(pub), seq, std::move(full), tableMemo_.histories->lists(), tableMemo_.letters->letters()};
}

void RoundBroadcast::_keepWorld(std::int64_t seq, std::optional<std::int64_t> from,
                                std::shared_ptr<const json::object> full, PatchTexts patches) {
  // A flush's world is cut on a worker: a greeting may have taken a newer snapshot meanwhile.
  if (from && seq > worldSeq - kDeltasKept) {
    deltas.emplace(seq, std::make_pair(*from, std::make_shared<const PatchTexts>(std::move(patches))));
    deltas.erase(seq - kDeltasKept);
  }
  if (!lastState || lastState->second < seq) {
    if (lastState) _dropOffStrand(std::move(lastState->first));
    lastState = std::make_pair(std::move(full), seq);
  }
}

std::shared_ptr<const json::object> RoundBroadcast::_cutFull(SameProvinces* same) {
  // The memo's last tree may be held by nothing else: freed off the strand.
  std::shared_ptr<const void> before = tableMemo_.tree;
  std::shared_ptr<const json::object> full =
      cutFullState(fullMemory_, zippers_.get(), w_.round->state(), &tableMemo_, same);
  _dropOffStrand(std::move(before));
  return full;
}

void RoundBroadcast::_dropOffStrand(std::shared_ptr<const void> held) {
  // The mines' index is freed node by node, and a tree's buffer the pool does
  // not keep is unmapped: on the strand's thread that held the round and the
  // links' writes for milliseconds. What a flush lets go of waits for its end
  // and goes in one job: each handed over alone woke a worker for a moment.
  if (!zippers_ || !held) return;
  if (flushing_) return flushDrops_.push_back(std::move(held));
  zippers_->run([held = std::move(held)]() mutable { held.reset(); });
}

void RoundBroadcast::_warmBroadcastMemory() {
  // A flush holds two full states at once (the last snapshot's and its own)
  // and a greeting one public world. A buffer's first tree spills into the
  // heap and its second one grows it, page by page: done here twice, the
  // first flushes find them at their size.
  try {
    for (int pass = 0; pass < 2; ++pass) {
      std::shared_ptr<const json::object> held[3];
      for (int i = 0; i < 2; ++i) held[i] = _cutFull();
      held[2] = cutPublicWorld(worldMemory_, zippers_.get(), *held[0]);
    }
  } catch (const std::exception& e) {
    // Only the first flushes are slower for it; a flush logs what fails in it.
    w_.log(std::string("broadcast warm-up failed: ") + e.what());
  }
}

std::shared_ptr<const void> RoundBroadcast::_dropCachedWorld() {
  // A cached world no greeting may take any more holds a whole state for
  // nothing, and the buffer its public world was cut in waits for the next
  // whole world, which may not come for hours. What the heap keeps free from
  // the burst of greetings goes back too (the caller trims it): the pages stayed resident.
  std::shared_ptr<const void> held =
      std::make_shared<std::pair<std::shared_ptr<const void>, std::shared_ptr<const void>>>(
          std::move(worldCache->full), worldMemory_.takeFree());
  worldCache.reset();
  return held;
}

void RoundBroadcast::_cacheWorld(WorldCache cache) {
  if (worldCache) _dropOffStrand(std::move(worldCache->full));
  worldCache = std::move(cache);
}

namespace {

// The kept patches from snapshot from to snapshot to, oldest first, in place;
// held gets the lists they lie in. The limit counts snapshots that changed
// the world, whether their change travels as one delta or two.
std::optional<std::vector<std::string_view>> _chainOf(
    const RoundBroadcast::KeptDeltas& deltas, std::int64_t from, std::int64_t to,
    std::vector<std::shared_ptr<const RoundBroadcast::PatchTexts>>* held = nullptr) {
  std::vector<std::string_view> out;
  std::size_t changes = 0;
  for (std::int64_t p = to; p != from;) {
    auto it = deltas.find(p);
    if (it == deltas.end() || changes >= kChainLimit) return std::nullopt;
    const RoundBroadcast::PatchTexts& patches = *it->second.second;
    if (!patches.empty()) {
      ++changes;
      if (held) held->push_back(it->second.second);
    }
    for (auto d = patches.rbegin(); d != patches.rend(); ++d) out.push_back(*d);
    p = it->second.first;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

std::optional<json::array> RoundBroadcast::chain(std::int64_t from, std::int64_t to) const {
  const std::optional<std::vector<std::string_view>> chain = _chainOf(deltas, from, to);
  if (!chain) return std::nullopt;
  json::array out;
  out.reserve(chain->size());
  for (std::string_view d : *chain) out.push_back(parseJson(d));
  return out;
}

void RoundBroadcast::request(std::optional<std::set<std::string>> only) {
  if (w_.ledger.sessions.empty()) return;
  if (!only) {
    broadcastTargets.reset();
  } else if (broadcastTargets) {
    broadcastTargets->insert(only->begin(), only->end());
  }
  if (broadcastScheduled) return;
  broadcastScheduled = true;
  w_.strand.after(kDebounce, [this] {
    if (flushing_) {
      flushQueued_ = true;
      return;
    }
    flush();
  });
}

// One flush on its way. The strand takes the full state; the workers cut its
// public world and write every account's mine, and compress the frames once
// the strand has planned them from the world's delta. Each account is served
// on the strand as soon as its mine and the frames are both done.
struct RoundBroadcast::FlushJob {
  struct Mine {
    std::string token;
    int country = 0;
    json::array notices;  // taken from the account's queue; put back when no session takes them
    std::shared_ptr<const std::string> text;
    bool ready = false;
  };
  Snapshot snap;  // no public world: the frame that carries it whole cuts it
  std::optional<std::pair<std::shared_ptr<const json::object>, std::int64_t>>
      base;            // the state the delta starts from
  SameProvinces same;  // the provinces the snapshot copied from the last one cut
  RoundInfo info;
  // A frame to write: the whole world, or the deltas from a seq, which held keeps.
  struct Planned {
    std::int64_t from = -1;
    std::vector<std::string_view> patches;
    std::vector<std::shared_ptr<const PatchTexts>> held;
  };
  std::map<std::int64_t, int> deltaSlot;  // starting seq to its frame's place, -1 for none
  int worldSlot = -1;
  json::value roundJson;  // the info, as every delta frame carries it
  std::vector<Planned> planned;
  std::vector<std::shared_ptr<const std::string>> frames;
  std::vector<Mine> mines;
  std::vector<HistoryMark> historyMarks;  // of the state the full snapshot was written from
  std::unique_ptr<PrivateParts> parts;    // built once on a worker, read by every mine
  /// Mine i, from the parts every mine shares; on a worker.
  std::shared_ptr<const std::string> mineText(std::size_t i) const {
    const Mine& m = mines[i];
    return std::make_shared<const std::string>(parts->mineText(m.country, m.notices, snap.seq));
  }
  // On the strand only:
  bool framesReady = false;
  bool kept = false;  // what the snapshot shows is on the disk
  bool failed = false;
  std::size_t waiting = 0;  // strand steps still to come: one per mine, one for the frames, one for the disk
};

void RoundBroadcast::_flushDone() {
  flushing_ = false;
  // Everything the flush let go of, and a cached world past its age, freed in one job.
  const bool trim = worldCache && w_.clock() - worldCache->at >= kCacheAge;
  if (trim) flushDrops_.push_back(_dropCachedWorld());
  if (zippers_ && !flushDrops_.empty()) {
    zippers_->run([held = std::move(flushDrops_), trim]() mutable {
      held.clear();
      if (trim) malloc_trim(0);
    });
  }
  flushDrops_.clear();
  if (flushQueued_) {
    flushQueued_ = false;
    flush();
  }
}

void RoundBroadcast::flush() {
  flushing_ = true;
  broadcastScheduled = false;
  const std::optional<std::set<std::string>> targets = std::move(broadcastTargets);
  broadcastTargets = std::set<std::string>{};
  try {
    std::set<std::string> kept;
    for (const auto& [token, list] : w_.ledger.sessions) {
      if (list.empty() || (targets && !targets->contains(token))) continue;
      const PlayerRecord* a = w_.players->byToken(token);
      if (a && w_.members.countryOf(*a)) kept.insert(token);
    }
    // The map's order is not the accounts': the registry's order keeps flushes repeatable.
    auto job = std::make_shared<FlushJob>();
    for (const auto& a : w_.players->all())
      if (kept.contains(a->token))
        job->mines.push_back({a->token, *w_.members.countryOf(*a), {}, nullptr, false});
    if (job->mines.empty()) return _flushDone();
    if (onFlushStart) onFlushStart(worldSeq + 1);  // the snapshot below takes this number
    // The summary first: reading the standings fills cached figures the snapshot then holds.
    job->info = w_.status.roundInfo();
    historyMarks.take(w_.round->state());  // first: toJson then reads the histories warm
    job->historyMarks = historyMarks.marks();
    job->snap.full = _cutFull(&job->same);
    job->snap.histories = tableMemo_.histories->lists();
    job->snap.letters = tableMemo_.letters->letters();
    job->snap.seq = ++worldSeq;
    job->base = lastState;
    ++flushes;
    for (FlushJob::Mine& m : job->mines) m.notices = _takeNotices(w_.ledger.noticeQueues, m.token);
    job->waiting = job->mines.size() + 2;
    _flushWork(job);
    // Nobody sees a change the disk does not hold yet: the frames wait for the journal's flush.
    w_.keeping.whenKept([this, job](bool) {
      job->kept = true;
      if (job->framesReady)
        for (std::size_t i = 0; i < job->mines.size(); ++i)
          if (job->mines[i].ready) _flushSendTo(*job, i);
      _flushStep(*job);
    });
  } catch (const std::exception& e) {
    w_.log(std::string("broadcast failed: ") + e.what());
    _flushDone();
  }
}

void RoundBroadcast::_flushWork(const std::shared_ptr<FlushJob>& job) {
  // No network, no workers: the caller's thread is the strand and does it all in turn.
  if (!zippers_) return _flushInTurn(job);
  const json::object* base = job->base ? job->base->first.get() : nullptr;

  // The public world's delta, handed to the strand to keep and plan the frames from.
  zippers_->run([this, job, base] {
    try {
      // Written here, and the delta's tree freed here, off the strand, in
      // this one job: spread over the workers, its dozens of runs cost a
      // fifth more CPU in hand-overs and cold caches, and the mines beside it
      // take about as long as it does on one.
      PatchTexts patches =
          base ? deltaMemo_.texts(nullptr, job->base->first, job->snap.full, &job->same) : PatchTexts();
      w_.strand.post(
          [this, job, patches = std::move(patches)]() mutable { _flushWorld(job, std::move(patches)); });
    } catch (const std::exception& e) {
      w_.strand.post([this, job, failure = std::string(e.what())] { _flushFrames(job, failure); });
    }
  });

  zippers_->run([this, job] { _flushMines(job); });
}

void RoundBroadcast::_flushInTurn(const std::shared_ptr<FlushJob>& job) {
  const json::object* base = job->base ? job->base->first.get() : nullptr;
  std::optional<PatchTexts> patches;
  std::optional<std::string> failure;
  try {
    patches = base ? deltaMemo_.texts(nullptr, job->base->first, job->snap.full, &job->same) : PatchTexts();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (patches)
    _flushWorld(job, std::move(*patches));
  else
    _flushFrames(job, std::move(failure));
  std::optional<std::string> indexFailure;
  try {
    job->parts = std::make_unique<PrivateParts>(*job->snap.full, &mineMemo, &job->historyMarks, RunJobs(),
                                                &job->snap.histories, job->snap.letters.get());
  } catch (const std::exception& e) {
    indexFailure = e.what();
  }
  for (std::size_t i = 0; i < job->mines.size(); ++i) {
    std::shared_ptr<const std::string> text;
    std::optional<std::string> why = indexFailure;
    if (!why) {
      try {
        text = job->mineText(i);
      } catch (const std::exception& e) {
        why = e.what();
      }
    }
    _flushMine(job, i, std::move(text), std::move(why));
  }
}

// The mines: the index and the letters every mine shares in this one job,
// then the mines by one job per worker, each taking the next mine until none
// is left, and all of them handed to the strand at once. Helped out by the
// workers, the index's lists and the letters were two spreads of small jobs
// each; handed over a few at a time, the mines woke a worker and the strand
// for each handful. The helpers queue behind the jobs waiting, so the cut
// and the frames keep their turn.
void RoundBroadcast::_flushMines(const std::shared_ptr<FlushJob>& job) {
  std::optional<std::string> failure;
  try {
    job->parts = std::make_unique<PrivateParts>(*job->snap.full, &mineMemo, &job->historyMarks, RunJobs(),
                                                &job->snap.histories, job->snap.letters.get());
    job->parts->writeLetters(RunJobs());
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure) {
    w_.strand.post([this, job, failure] {
      for (std::size_t i = 0; i < job->mines.size(); ++i) _flushMine(job, i, nullptr, failure);
    });
    return;
  }
  struct Written {
    std::shared_ptr<const std::string> text;
    std::optional<std::string> why;
  };
  std::vector<Written> written(job->mines.size());
  zippers_->forEach(
      written.size(),
      [&](std::size_t i) {
        try {
          written[i].text = job->mineText(i);
        } catch (const std::exception& e) {
          written[i].why = e.what();
        }
      },
      false);
  w_.strand.post([this, job, written = std::move(written)]() mutable {
    for (std::size_t i = 0; i < written.size(); ++i)
      _flushMine(job, i, std::move(written[i].text), std::move(written[i].why));
  });
}

void RoundBroadcast::_flushWorld(const std::shared_ptr<FlushJob>& job, PatchTexts patches) {
  try {
    _keepWorld(job->snap.seq, job->base ? std::optional<std::int64_t>(job->base->second) : std::nullopt,
               job->snap.full, std::move(patches));
    _planFrames(*job);
  } catch (const std::exception& e) {
    return _flushFrames(job, std::string(e.what()));
  }
  const std::size_t frameCount = job->planned.size();
  job->frames.resize(frameCount);
  if (!zippers_) {
    std::optional<std::string> failure;
    try {
      for (std::size_t i = 0; i < frameCount; ++i)
        job->frames[i] = std::make_shared<const std::string>(gzipCompress(_frameText(*job, i, {}), 6));
    } catch (const std::exception& e) {
      failure = e.what();
    }
    return _flushFrames(job, std::move(failure));
  }
  _packFrames(job);
}

void RoundBroadcast::_planFrames(FlushJob& job) {
  // What to write: one delta frame per starting point, the whole world at most once.
  job.roundJson = job.info.toJson();
  for (const FlushJob::Mine& m : job.mines) {
    auto it = w_.ledger.sessions.find(m.token);
    if (it == w_.ledger.sessions.end()) continue;
    for (const Session* s : it->second) {
      if (s->lastSeq && *s->lastSeq >= job.snap.seq) continue;  // served a newer snapshot meanwhile
      bool usesDelta = false;
      if (s->wantsDeltas && s->lastSeq) {
        const std::int64_t from = *s->lastSeq;
        if (!job.deltaSlot.contains(from)) {
          FlushJob::Planned frame{from, {}, {}};
          const auto chain =
              from < job.snap.seq ? _chainOf(deltas, from, job.snap.seq, &frame.held) : std::nullopt;
          if (chain) {
            frame.patches = std::move(*chain);
            job.deltaSlot[from] = static_cast<int>(job.planned.size());
            job.planned.push_back(std::move(frame));
          } else {
            job.deltaSlot[from] = -1;
          }
        }
        usesDelta = job.deltaSlot[from] >= 0;
      }
      if (!usesDelta && job.worldSlot < 0) {
        job.worldSlot = static_cast<int>(job.planned.size());
        job.planned.emplace_back();
      }
    }
  }
}

// The texts are written off the strand: the patches they read are held by
// the plan, the state the world is cut from by the job.
std::string RoundBroadcast::_frameText(const FlushJob& job, std::size_t i, const RunJobs& run) {
  const FlushJob::Planned& frame = job.planned[i];
  if (static_cast<int>(i) == job.worldSlot) {
    const std::shared_ptr<const json::object> pub =
        cutPublicWorld(worldMemory_, zippers_.get(), *job.snap.full);
    return worldMessageBytes(*pub, job.info, job.snap.seq, run);
  }
  return wdMessageBytes(frame.from, job.snap.seq, frame.patches, job.roundJson);
}

// The frames are packed on the workers, a big one in pieces on several at
// once, and handed back together once the last is done.
void RoundBroadcast::_packFrames(const std::shared_ptr<FlushJob>& job) {
  struct Frames {
    std::mutex lock;
    std::size_t left = 0;
    std::optional<std::string> failure;
  };
  const std::size_t frameCount = job->frames.size();
  auto frames = std::make_shared<Frames>();
  frames->left = frameCount;
  if (frameCount == 0) return _flushFrames(job, std::nullopt);
  auto packed = [this, job, frames](std::size_t i, std::shared_ptr<const std::string> member,
                                    std::optional<std::string> failure) {
    job->frames[i] = std::move(member);
    bool last = false;
    {
      std::lock_guard hold(frames->lock);
      if (failure && !frames->failure) frames->failure = std::move(failure);
      last = --frames->left == 0;
    }
    if (last) w_.strand.post([this, job, frames] { _flushFrames(job, frames->failure); });
  };
  for (std::size_t i = 0; i < frameCount; ++i) {
    zippers_->runNext([this, job, packed, i] {
      std::shared_ptr<const std::string> text;
      try {
        text = std::make_shared<const std::string>(_frameText(*job, i, jobsOn(zippers_.get())));
      } catch (const std::exception& e) {
        return packed(i, nullptr, std::string(e.what()));
      }
      gzipOnWorkers(
          *zippers_, std::move(text),
          [packed, i](std::shared_ptr<const std::string> member, std::optional<std::string> failure) {
            packed(i, std::move(member), std::move(failure));
          });
    });
  }
}

void RoundBroadcast::_flushFrames(const std::shared_ptr<FlushJob>& job, std::optional<std::string> failure) {
  if (failure) {
    w_.log("broadcast failed: " + *failure);
    job->failed = true;
  } else {
    job->framesReady = true;
    if (job->worldSlot >= 0)
      _cacheWorld(WorldCache{w_.clock(), job->snap.seq, job->frames[static_cast<std::size_t>(job->worldSlot)],
                             job->snap.full, job->snap.histories, job->snap.letters});
  }
  for (std::size_t i = 0; i < job->mines.size(); ++i)
    if (job->mines[i].ready && (job->kept || job->failed)) _flushSendTo(*job, i);
  _flushStep(*job);
}

void RoundBroadcast::_flushMine(const std::shared_ptr<FlushJob>& job, std::size_t i,
                                std::shared_ptr<const std::string> text, std::optional<std::string> failure) {
  FlushJob::Mine& m = job->mines[i];
  if (failure) w_.log("broadcast failed: " + *failure);
  m.text = std::move(text);
  m.ready = true;
  if ((job->framesReady && job->kept) || job->failed) _flushSendTo(*job, i);
  _flushStep(*job);
}

void RoundBroadcast::_flushStep(FlushJob& job) {
  if (--job.waiting != 0) return;
  // The index points into the full state: it goes first (a pair drops its
  // second member first), then the state's memory is handed out again.
  _dropOffStrand(
      std::make_shared<std::pair<std::shared_ptr<const json::object>, std::unique_ptr<PrivateParts>>>(
          std::move(job.snap.full), std::move(job.parts)));
  _flushDone();
}

void RoundBroadcast::_flushSendTo(FlushJob& job, std::size_t i) {
  FlushJob::Mine& m = job.mines[i];
  const std::int64_t seq = job.snap.seq;
  try {
    std::vector<std::pair<Session*, std::shared_ptr<const std::string>>> sends;
    auto it = w_.ledger.sessions.find(m.token);
    PlayerRecord* account = w_.players->byToken(m.token);
    const std::optional<int> country = account ? w_.members.countryOf(*account) : std::nullopt;
    if (!job.failed && m.text && it != w_.ledger.sessions.end() && country == m.country) {
      // Sessions opened or served since the snapshot may already hold this state or a newer one.
      for (Session* s : it->second) {
        if (s->lastSeq && *s->lastSeq >= seq) continue;
        std::shared_ptr<const std::string> frame;
        if (s->wantsDeltas && s->lastSeq) {
          auto slot = job.deltaSlot.find(*s->lastSeq);
          if (slot != job.deltaSlot.end() && slot->second >= 0)
            frame = job.frames[static_cast<std::size_t>(slot->second)];
        }
        if (!frame && job.worldSlot >= 0) frame = job.frames[static_cast<std::size_t>(job.worldSlot)];
        if (frame) sends.emplace_back(s, std::move(frame));
      }
    }
    if (sends.empty()) {
      // The notices wait for a session that takes them, ahead of any queued since.
      if (!m.notices.empty()) {
        auto& queue = w_.ledger.noticeQueues[m.token];
        for (auto n = m.notices.rbegin(); n != m.notices.rend(); ++n)
          queue.push_front(std::move(n->as_object()));
      }
    } else {
      for (auto& [s, frame] : sends) {
        s->addState(frame, m.text);
        s->lastSeq = seq;
      }
    }
  } catch (const std::exception& e) {
    w_.log(std::string("broadcast failed: ") + e.what());
  }
  m.notices.clear();
  m.text.reset();
}

void RoundBroadcast::sendStateTo(Session& session) {
  if (!session.account) return;
  const std::optional<int> country = w_.members.countryOf(*session.account);
  if (!country) return;
  json::array notices = _takeNotices(w_.ledger.noticeQueues, session.account->token);
  const UtcTime now = w_.clock();
  if (!worldCache || now - worldCache->at >= kCacheAge) {
    const RoundInfo info = w_.status.roundInfo();
    Snapshot snap = snapshot();
    auto bytes = std::make_shared<const std::string>(encodeWorldMessage(*snap.pub, info, snap.seq));
    _cacheWorld(WorldCache{now, snap.seq, std::move(bytes), snap.full, std::move(snap.histories),
                           std::move(snap.letters)});
  }
  // The cached frame goes with the private part of its own snapshot: one moment's state.
  session.addState(
      worldCache->bytes,
      std::make_shared<const std::string>(encodeMineMessage(
          fullPrivatePart(*worldCache->full, worldCache->histories, *country, worldCache->letters.get()),
          notices, worldCache->seq)));
  session.lastSeq = worldCache->seq;
}

}  // namespace dravik
