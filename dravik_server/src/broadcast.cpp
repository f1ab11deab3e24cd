// The world broadcast: every connected player's sessions get the public world
// (whole, or as deltas from what each last held) and the player's private
// part under one sequence number. Requests are debounced, flushes run one
// after the other, and compression runs off the round's strand.

#include <algorithm>

#include "data/gzip.h"
#include "engine/sim.h"
#include "model/json_out.h"
#include "model/json_util.h"
#include "net/worker_pool.h"
#include "online/delta.h"
#include "online/private_parts.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_message.h"
#include "player_registry.h"
#include "server.h"
#include "session.h"

namespace dravik {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Each snapshot adds one patch and drops the one 40 numbers back, so after snapshot 100 the oldest
// patch left is 61. A session whose last state lies further back than the kept links gets the
// whole world instead.
constexpr std::int64_t kDeltasKept = 40;
// A chain may hold up to 30 patches. One that needs a further link after that counts as broken,
// and the whole world goes out instead.
constexpr std::size_t kChainLimit = 30;
// Requests made within this wait share one flush, because the first of them sets the timer and the
// later ones only widen its targets.
constexpr auto kDebounce = milliseconds(120);
constexpr auto kCacheAge = seconds(10);

constexpr std::size_t kWorldArenaBlock = std::size_t{8} << 20;
constexpr std::size_t kPatchArenaBlock = std::size_t{64} << 10;

// The "wd" frame's text, written around the kept patches in place.
std::string _wdText(std::int64_t from, std::int64_t seq, const std::vector<const json::value*>& patches,
                    const json::value& info) {
  // The patches are written straight through their pointers and not copied first, so the entries
  // of deltas they point into must stay in the map until this returns.
  std::string out;
  JsonText t(out, 4096);
  t.put('{');
  t.key("op");
  t.text("wd");
  t.put(',');
  t.key("seq");
  t.integer(seq);
  t.put(',');
  t.key("from");
  t.integer(from);
  t.put(',');
  t.key("p");
  t.put('[');
  for (std::size_t i = 0; i < patches.size(); ++i) {
    if (i) t.put(',');
    t.value(*patches[i]);
  }
  t.put(']');
  t.put(',');
  t.key("round");
  t.value(info);
  t.put('}');
  t.finish();
  return out;
}

// Moves the player's notices out and drops the queue, so each notice is handed out once. Call it
// only when the result is about to be sent. A token without a queue gives an empty array.
json::array _takeNotices(std::unordered_map<std::string, std::deque<json::object>>& queues, const std::string& token) {
  json::array out;
  auto it = queues.find(token);
  if (it == queues.end()) return out;
  for (auto& n : it->second) out.push_back(std::move(n));
  queues.erase(it);
  return out;
}

}  // namespace

// Uses up a sequence number on each call, whether a flush or a single session's state asks for it.
// The patch from the previous public world is recorded at the same moment, which keeps the chain
// unbroken between the two callers.
DravikServer::Snapshot DravikServer::_snapshot() {
  auto full = std::make_shared<const json::object>(round_->state().toJson());
  std::shared_ptr<const json::object> pub;
  {
    // The public world's nodes in one arena, dropped whole with its last holder.
    JsonArena arena(kWorldArenaBlock);
    pub = std::make_shared<const json::object>(publicWorld(*full));
  }
  const std::int64_t seq = ++worldSeq;
  if (lastWorld) {
    // The patch outlives both worlds: memory of its own, kept by moves only.
    JsonArena arena(kPatchArenaBlock);
    json::value patch = jsonDiff(*lastWorld->first, *pub);
    // The key is the new number and the value names the one it starts from: snapshot 12 after 11
    // is stored as 12 -> (11, patch). The chain walk follows these back links.
    deltas.emplace(seq, std::make_pair(lastWorld->second, std::move(patch)));
    deltas.erase(seq - kDeltasKept);
  }
  lastWorld = std::make_pair(pub, seq);
  return {std::move(pub), seq, std::move(full)};
}

namespace {

// The kept patches from snapshot from to snapshot to, oldest first, in place.
std::optional<std::vector<const json::value*>> _chainOf(
    const std::map<std::int64_t, std::pair<std::int64_t, json::value>>& deltas, std::int64_t from, std::int64_t to) {
  // Walks from the newest snapshot back to the starting one, then reverses. From 7 to 10 it visits
  // 10, 9 and 8 and returns the patches 8, 9, 10, the order a client must apply them in. Null
  // patches are left out as nothing changed. A missing link gives nullopt, while equal ends give
  // an empty chain.
  std::vector<const json::value*> out;
  for (std::int64_t p = to; p != from;) {
    auto it = deltas.find(p);
    if (it == deltas.end() || out.size() >= kChainLimit) return std::nullopt;
    if (!it->second.second.is_null()) out.push_back(&it->second.second);
    p = it->second.first;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

// The same chain as deep copies, for a caller that needs patches which outlive their entries in
// deltas.
std::optional<json::array> DravikServer::_chain(std::int64_t from, std::int64_t to) const {
  const std::optional<std::vector<const json::value*>> chain = _chainOf(deltas, from, to);
  if (!chain) return std::nullopt;
  json::array out;
  out.reserve(chain->size());
  for (const json::value* d : *chain) out.push_back(*d);
  return out;
}

// No set means everyone, both in the argument and in broadcastTargets. Once everyone is asked for,
// a later named request cannot narrow it: {a}, then everyone, then {b} still flushes to everyone.
void DravikServer::_broadcast(std::optional<std::set<std::string>> only) {
  if (sessions.empty()) return;
  if (!only) {
    broadcastTargets.reset();
  } else if (broadcastTargets) {
    broadcastTargets->insert(only->begin(), only->end());
  }
  if (broadcastScheduled) return;
  broadcastScheduled = true;
  _after(kDebounce, [this] {
    // A flush still waiting for its compression must not be overlapped. broadcastScheduled stays
    // true here, so further requests only add targets until _flushDone starts the queued flush.
    if (flushing_) {
      flushQueued_ = true;
      return;
    }
    _flush();
  });
}

// Each way out of a flush has to come through here exactly once. Without it flushing_ would stay
// set and later broadcasts would only queue.
void DravikServer::_flushDone() {
  flushing_ = false;
  if (flushQueued_) {
    flushQueued_ = false;
    _flush();
  }
}

void DravikServer::_flush() {
  flushing_ = true;
  broadcastScheduled = false;
  const std::optional<std::set<std::string>> targets = std::move(broadcastTargets);
  // The empty set means nobody yet; leaving nullopt here would turn the next named request into
  // one for everyone. Requests that arrive during compression collect in this new set.
  broadcastTargets = std::set<std::string>{};
  try {
    std::set<std::string> kept;
    for (const auto& [token, list] : sessions) {
      if (list.empty() || (targets && !targets->contains(token))) continue;
      const PlayerRecord* a = players_->byToken(token);
      if (a && _countryOf(*a)) kept.insert(token);
    }
    // The map's order is not the accounts': the registry's order keeps flushes repeatable.
    std::vector<std::string> ordered;
    for (const auto& a : players_->all())
      if (kept.contains(a->token)) ordered.push_back(a->token);
    // Leaving before the snapshot keeps a flush without receivers from using up a sequence number.
    if (ordered.empty()) return _flushDone();
    if (onFlushStart) onFlushStart(worldSeq + 1);  // the snapshot below takes this number
    // The summary first: reading the standings fills cached figures the snapshot then holds.
    const RoundInfo info = _info();
    const json::value infoJson = info.toJson();
    Snapshot snap = _snapshot();
    ++flushes;

    // What to compress: one delta frame per starting point, the whole world at most once.
    auto job = std::make_shared<FlushJob>();
    // The plan is fixed here, and the texts are written before any other snapshot can drop a patch
    // from deltas. The workers then see only finished strings, never the live state.
    job->snap = std::move(snap);
    job->tokens = std::move(ordered);
    std::vector<std::string> texts;
    for (const std::string& token : job->tokens) {
      for (const _Session* s : sessions[token]) {
        bool usesDelta = false;
        if (s->wantsDeltas && s->lastSeq) {
          const std::int64_t from = *s->lastSeq;
          // Sessions that last held the same snapshot share one frame. Slot -1 remembers that no
          // chain exists from there, so the walk is not repeated and those sessions take the whole
          // world.
          if (!job->deltaSlot.contains(from)) {
            const auto chain = from < job->snap.seq ? _chainOf(deltas, from, job->snap.seq) : std::nullopt;
            if (chain) {
              job->deltaSlot[from] = static_cast<int>(texts.size());
              texts.push_back(_wdText(from, job->snap.seq, *chain, infoJson));
            } else {
              job->deltaSlot[from] = -1;
            }
          }
          usesDelta = job->deltaSlot[from] >= 0;
        }
        if (!usesDelta && job->worldSlot < 0) {
          job->worldSlot = static_cast<int>(texts.size());
          texts.push_back(worldMessageBytes(*job->snap.pub, info, job->snap.seq));
        }
      }
    }
    _compress(std::move(texts), [this, job](std::vector<std::shared_ptr<const std::string>> frames,
                                            std::optional<std::string> failure) {
      // Nothing has been sent at this point and no lastSeq has moved, so the next flush still
      // starts from what each session really holds, and the notices are still queued.
      if (failure) {
        _log("broadcast failed: " + *failure);
        return _flushDone();
      }
      try {
        _flushSend(*job, frames);
      } catch (const std::exception& e) {
        _log(std::string("broadcast failed: ") + e.what());
      }
      _flushDone();
    });
  } catch (const std::exception& e) {
    _log(std::string("broadcast failed: ") + e.what());
    _flushDone();
  }
}

// Runs after compression, when sessions may have closed and accounts changed, so everything but
// the snapshot is looked up again.
void DravikServer::_flushSend(const FlushJob& job, const std::vector<std::shared_ptr<const std::string>>& frames) {
  const std::int64_t seq = job.snap.seq;
  if (job.worldSlot >= 0) worldCache = WorldCache{clock_(), seq, frames[static_cast<std::size_t>(job.worldSlot)], job.snap.full};
  const PrivateParts parts(*job.snap.full, &mineMemo);
  for (const std::string& token : job.tokens) {
    auto it = sessions.find(token);
    PlayerRecord* account = players_->byToken(token);
    if (it == sessions.end() || it->second.empty() || !account) continue;
    const std::optional<int> country = _countryOf(*account);
    if (!country) continue;
    // Sessions opened or served since the snapshot may already hold this state or a newer one.
    std::vector<std::pair<_Session*, std::shared_ptr<const std::string>>> sends;
    for (_Session* s : it->second) {
      if (s->lastSeq && *s->lastSeq >= seq) continue;
      std::shared_ptr<const std::string> frame;
      // The session's lastSeq may have moved since the plan was made. If no delta frame starts at
      // its present number, it takes the whole world when this round made one; otherwise it is
      // passed over until a later flush.
      if (s->wantsDeltas && s->lastSeq) {
        auto slot = job.deltaSlot.find(*s->lastSeq);
        if (slot != job.deltaSlot.end() && slot->second >= 0) frame = frames[static_cast<std::size_t>(slot->second)];
      }
      if (!frame && job.worldSlot >= 0) frame = frames[static_cast<std::size_t>(job.worldSlot)];
      if (frame) sends.emplace_back(s, std::move(frame));
    }
    if (sends.empty()) continue;  // the notices wait for a session that takes them
    auto shared = std::make_shared<const std::string>(parts.mineText(*country, _takeNotices(noticeQueues, token), seq));
    for (auto& [s, frame] : sends) {
      // The world goes before the private part of the same number. Moving lastSeq afterwards makes
      // this snapshot the base of the session's next delta.
      s->addShared(frame, true);
      s->addShared(shared, false);
      s->lastSeq = seq;
    }
  }
}

void DravikServer::_sendStateTo(_Session& session) {
  if (!session.account) return;
  const std::optional<int> country = _countryOf(*session.account);
  if (!country) return;
  json::array notices = _takeNotices(noticeQueues, session.account->token);
  const UtcTime now = clock_();
  // The cache may come from a flush or from an earlier call here, and serves while it is younger
  // than ten seconds. A session given a slightly old world catches up by deltas, because its
  // lastSeq is set to the cached number and not to the newest one.
  if (!worldCache || now - worldCache->at >= kCacheAge) {
    const RoundInfo info = _info();
    Snapshot snap = _snapshot();
    auto bytes = std::make_shared<const std::string>(encodeWorldMessage(*snap.pub, info, snap.seq));
    worldCache = WorldCache{now, snap.seq, std::move(bytes), snap.full};
  }
  // The cached frame goes with the private part of its own snapshot: one moment's state.
  session.addShared(worldCache->bytes, true);
  session.add(encodeMineMessage(privatePart(*worldCache->full, *country), notices, worldCache->seq));
  session.lastSeq = worldCache->seq;
}

// Frames come back in the order of the texts. With workers, done is posted later; with no texts or
// no workers it runs before this returns, so callers must be ready for both.
void DravikServer::_compress(std::vector<std::string> texts,
                             std::function<void(std::vector<std::shared_ptr<const std::string>>,
                                                std::optional<std::string>)> done) {
  struct Batch {
    std::mutex mutex;
    std::vector<std::shared_ptr<const std::string>> out;
    std::optional<std::string> failure;
    std::size_t left = 0;
  };
  if (texts.empty()) return done({}, std::nullopt);
  if (!zippers_) {
    // No network, no workers: the caller's thread is the strand and waits.
    std::vector<std::shared_ptr<const std::string>> out;
    try {
      for (const auto& t : texts) out.push_back(std::make_shared<const std::string>(gzipCompress(t, 6)));
    } catch (const std::exception& e) {
      return done({}, std::string(e.what()));
    }
    return done(std::move(out), std::nullopt);
  }
  auto batch = std::make_shared<Batch>();
  // Every job writes its own slot, so the order in which the workers finish does not matter.
  batch->out.resize(texts.size());
  batch->left = texts.size();
  auto shared = std::make_shared<std::vector<std::string>>(std::move(texts));
  auto finish = std::make_shared<decltype(done)>(std::move(done));
  for (std::size_t i = 0; i < shared->size(); ++i) {
    zippers_->run([this, batch, shared, finish, i] {
      std::shared_ptr<const std::string> bytes;
      std::optional<std::string> failure;
      try {
        bytes = std::make_shared<const std::string>(gzipCompress((*shared)[i], 6));
      } catch (const std::exception& e) {
        // The error is kept and not thrown, so the count below still reaches zero and done still
        // runs. Otherwise the flush would never end.
        failure = e.what();
      }
      bool last = false;
      {
        std::lock_guard lock(batch->mutex);
        batch->out[i] = std::move(bytes);
        if (failure && !batch->failure) batch->failure = failure;
        // The countdown happens under the lock, so exactly one job sees zero. By then all slots
        // are filled, which is why the posted call may move them out without locking.
        last = --batch->left == 0;
      }
      if (last) post([batch, finish] { (*finish)(std::move(batch->out), batch->failure); });
    });
  }
}

}  // namespace dravik
