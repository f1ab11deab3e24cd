// The save of the running round and its load at start.

#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "data/gzip.h"
#include "data_files.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "rules/era.h"
#include "rules/events.h"
#include "server.h"
#include "strand_check.h"

namespace dravik {

namespace {

using std::chrono::microseconds;

constexpr std::chrono::milliseconds kFirstBackoff{500};
constexpr std::chrono::milliseconds kLongestBackoff{30000};
// Room kept free on the disk beyond the next save's own size.
constexpr std::int64_t kDiskMargin = 256 * 1024;

std::string _stamp(UtcTime t) {
  std::string s = writeUtcTime(t);
  std::replace(s.begin(), s.end(), ':', '-');
  std::replace(s.begin(), s.end(), '.', '-');
  return s;
}

}  // namespace

UtcTime DravikServer::lastSave() const { return UtcTime(microseconds(lastSaveMicros_.load())); }

bool DravikServer::saveDue(UtcTime now) const {
  if (!dirty() || savesPending_.load() > 0) return false;
  const int failures = saveFailures_.load();
  // While saving fails, the retries follow the backoff alone: saving resumes soon after space returns.
  if (failures == 0 && failingSinceMicros_.load() == 0 && now - lastSave() <= config_.saveEvery) return false;
  if (failures == 0) return true;
  // Failed saves are retried ever more slowly, so a full disk is not hammered.
  auto wait = kFirstBackoff * (1LL << std::min(failures - 1, 6));
  if (wait > kLongestBackoff) wait = kLongestBackoff;
  return now - UtcTime(microseconds(lastFailureMicros_.load())) >= wait;
}

std::shared_future<void> DravikServer::save() {
  DRAVIK_ON_STRAND(*this);
  // The snapshot is taken here, whole, on the strand; the worker only
  // compresses and writes bytes.
  const std::uint64_t snapshot = changes_;
  // The journal's batch so far goes ahead of the save; what comes after the
  // snapshot belongs to the next generation, which the save's header names.
  journal_->flushNow();
  const std::int64_t generation = std::max(round_->journal, journal_->generation()) + 1;
  round_->journal = generation;
  std::string roundText;
  {
    ScopedEra era(round_->state().era);
    roundText = "{\"meta\":" + writeJson(round_->metaJson()) + ",\"state\":" + round_->state().toText() + "}";
  }
  std::string playersText = players_->text();
  std::optional<std::string> pushText, alertsText;
  if (alerts_->devicesDirty) {
    alerts_->devicesDirty = false;
    json::object o;
    for (const auto& [token, devices] : alerts_->devices)
      if (!devices.empty()) o[token] = textsToJson(devices);
    pushText = writeJson(o);
  }
  if (alerts_->listsDirty) {
    alerts_->listsDirty = false;
    json::object by;
    for (const auto& [token, list] : alerts_->lists) by[token] = list;
    alertsText = writeJson(json::object{{"seq", alerts_->seq}, {"by", std::move(by)}});
  }
  std::optional<std::string> missionsText = missions_->takeChanged();
  ++savesPending_;
  std::shared_future<void> saved = saves_.push([this, generation, snapshot, roundText = std::move(roundText), playersText = std::move(playersText),
                      pushText = std::move(pushText), alertsText = std::move(alertsText),
                      missionsText = std::move(missionsText)]() mutable {
    try {
      // One commit: no start sees the round of one moment beside the accounts of another.
      std::vector<std::pair<std::string, std::string>> files{{"round.json.gz", gzipCompress(roundText, 6)},
                                                             {"players.json", std::move(playersText)}};
      if (pushText) files.emplace_back("push.json", std::move(*pushText));
      if (alertsText) files.emplace_back("alerts.json", std::move(*alertsText));
      if (missionsText) files.emplace_back("missions.json", std::move(*missionsText));
      writeTogether(config_.dataDir, files);
      // The records before this save are in it now.
      journal_->dropBefore(generation);
      // Only what the snapshot held counts as saved; later changes stay due.
      std::uint64_t saved = savedChanges_.load();
      while (saved < snapshot && !savedChanges_.compare_exchange_weak(saved, snapshot)) {
      }
      lastSaveMicros_ = clock_().time_since_epoch().count();
      saveFailures_ = 0;
      lastSaveBytes_ = static_cast<std::int64_t>(files[0].second.size() + files[1].second.size());
      if (failingSinceMicros_.load() != 0 && _diskHasRoom()) {
        failingSinceMicros_ = 0;
        _log("saving works again");
      }
    } catch (const std::exception& e) {
      ++saveFailures_;
      ++failedSaves_;
      lastFailureMicros_ = clock_().time_since_epoch().count();
      _noteSavingFails();
      _log(std::string("save failed: ") + e.what());
    }
    --savesPending_;
  });
  journal_->startGeneration(generation);
  // A start replays the new generation over this save: it opens with the presence sets.
  presenceJournaled_ = false;
  _journalPresence();
  return saved;
}

bool DravikServer::_diskHasRoom() const {
  struct statvfs fs {};
  if (::statvfs(config_.dataDir.c_str(), &fs) != 0) return true;  // the writes will tell
  const auto free = static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
  return free >= lastSaveBytes_.load() + kDiskMargin;
}

void DravikServer::_noteSavingFails() {
  std::int64_t none = 0;
  if (failingSinceMicros_.compare_exchange_strong(none, clock_().time_since_epoch().count()))
    _log("saving fails: changes are refused until it works again");
}

std::string DravikServer::savingState() const {
  const std::int64_t since = failingSinceMicros_.load();
  if (since == 0 && !journal_->failing()) return "ok";
  return "failing since " + writeUtcTime(since != 0 ? UtcTime(microseconds(since)) : clock_());
}

std::uint64_t DravikServer::failedWrites() const {
  return failedSaves_.load() + players_->failedWrites();
}

std::shared_future<void> DravikServer::writeQueued(std::filesystem::path file, std::string text,
                                                   std::string what) {
  return saves_.push([this, file = std::move(file), text = std::move(text), what = std::move(what)] {
    try {
      writeAtomic(file, text);
    } catch (const std::exception& e) {
      ++failedSaves_;
      _log(what + " not written: " + e.what());
    }
  });
}

void DravikServer::whenWritten(std::uint64_t since, std::function<void(bool)> then) {
  DRAVIK_ON_STRAND(*this);
  saves_.push([this, since, then = std::move(then)]() mutable {
    // A failure of a write queued before the change's own counts too: a false
    // "not written" is possible on a failing disk, a false "written" is not.
    const bool written = failedWrites() == since;
    if (!written) _noteSavingFails();
    _afterWrite([written, then = std::move(then)] { then(written); });
  });
}

void DravikServer::commitThen(std::function<void(bool)> then) {
  DRAVIK_ON_STRAND(*this);
  awaitingCommit_.push_back(std::move(then));
  if (!committing_) _commitAwaiting();  // else the commit on its way starts the next one at its end
}

void DravikServer::_commitAwaiting() {
  committing_ = true;
  const std::uint64_t before = failedWrites();
  save();
  whenWritten(before, [this, answers = std::exchange(awaitingCommit_, {})](bool written) {
    for (const auto& answer : answers) answer(written);
    if (awaitingCommit_.empty()) {
      committing_ = false;
    } else {
      _commitAwaiting();
    }
  });
}

std::unique_ptr<GameRound> DravikServer::loadRound() {
  const std::filesystem::path file = dataFile("round.json.gz");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  try {
    json::value v = parseJson(gzipDecompress(readFileBytes(file)));
    if (!v.is_object()) throw JsonFormatError("", "not an object");
    const JsonIn top(v);
    const json::object& metaObject = top.obj("meta");
    json::value* stateSlot = v.get_object().if_contains("state");
    if (!stateSlot || !stateSlot->is_object()) throw JsonFormatError("state", "not an object");
    const json::value& stateValue = *stateSlot;
    const JsonIn meta(metaObject);

    // A world saved without its scenario is the modern one.
    json::object& stateObject = stateSlot->get_object();
    if (!stateObject.if_contains("scenario")) stateObject["scenario"] = config_.defaultScenario;
    std::string scenario = config_.defaultScenario;
    if (const json::value* s = stateObject.if_contains("scenario"); s && s->is_string())
      scenario = std::string(s->get_string());
    _useWorld(scenario);

    auto round = std::make_unique<GameRound>();
    GameState state = withPath("state", [&] { return GameState::fromJson(stateValue, atlas_); });
    if (!(state.settings.minutesPerDay > 0))
      state.settings.minutesPerDay = meta.has("mpd") ? meta.real("mpd") : config_.minutesPerDay;
    round->id = withPath("meta", [&] { return meta.integer("id"); });
    auto time = [&](std::string_view key) {
      const std::string text = withPath("meta", [&] { return meta.text(key); });
      auto t = parseUtcTime(text);
      if (!t) throw JsonFormatError("meta." + std::string(key), "not an ISO-8601 time");
      return *t;
    };
    round->start = time("start");
    round->end = time("end");
    round->startDay = withPath("meta", [&] { return meta.integer("startDay"); });
    const Era era = state.era;
    ScopedEra scoped(era);
    round->sim = std::make_unique<Sim>(std::move(state), events_, chatFilter);
    withPath("meta", [&] {
      round->registration = meta.boolean("reg", false);
      round->minutesPerDay = meta.real("mpd", config_.minutesPerDay);
      round->maxPlayers = meta.int32("max", settings_.maxPlayers);
      round->protection = meta.text("pr", "each");
      round->finished = meta.boolean("fin", false);
      round->journal = meta.integer("jr", 0);
    });
    if (round->protection != "each" && round->protection != "together" && round->protection != "none")
      throw JsonFormatError("meta.pr", "unknown protection mode " + round->protection);
    return round;
  } catch (const std::exception& e) {
    _log(std::string("could not load the saved round (") + e.what() + "); starting a new one");
    // Kept for the owner: the new round's first save would otherwise overwrite it.
    const std::filesystem::path aside = file.string() + ".bad-" + _stamp(clock_());
    std::filesystem::rename(file, aside, ec);
    if (ec) _log("could not move the unreadable round file aside: " + ec.message());
    _useWorld(config_.defaultScenario);
    lostRound_ = true;
    return nullptr;
  }
}

std::int64_t DravikServer::_idAfterLostRound() const {
  std::int64_t highest = 0;
  try {
    for (const auto& entry : readJsonList(dataFile("history.json"))) {
      if (!entry.is_object()) continue;
      // A finished round's record names it by "round"; "id" is read too.
      for (const char* key : {"round", "id"})
        if (const json::value* id = entry.get_object().if_contains(key); id && isJsonNumber(*id))
          highest = std::max(highest, jsonInt(*id));
    }
  } catch (const std::exception&) {
    // An unreadable history names no round.
  }
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataFile("archive"), ec)) {
    // "round-" + id + "-" + stamp + ".json.gz"
    const std::string name = entry.path().filename().string();
    if (name.rfind("round-", 0) != 0) continue;
    std::size_t used = 0;
    try {
      const long long id = std::stoll(name.substr(6), &used);
      if (used > 0 && name.size() > 6 + used && name[6 + used] == '-') highest = std::max<std::int64_t>(highest, id);
    } catch (const std::exception&) {
    }
  }
  return highest + 1;
}

}  // namespace dravik
