// The saved round's load at start, and the id of a round made after it was lost.

#include <algorithm>
#include <chrono>
#include <utility>

#include "data/gzip.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "rules/era.h"
#include "rules/events.h"
#include "server.h"
#include "strand_check.h"

namespace dravik {

namespace {

// Restores the saved round at start, or leaves the server ready for a new one. loadRound unpacks
// and parses the file, selects the world the save names, and only then builds the state and its
// Sim, since both draw on worlds_. A failure at any of these steps ends in one handler that moves
// the file aside under a name made by _stamp, returns to the default scenario and sets lostRound_.
// _idAfterLostRound then finds a free round id from the history and the archive file names.
std::string _stamp(UtcTime t) {
  std::string s = writeUtcTime(t);
  std::replace(s.begin(), s.end(), ':', '-');
  std::replace(s.begin(), s.end(), '.', '-');
  return s;
}

}  // namespace

// Null has two meanings, told apart by lostRound_: with no file it is left as it was, while a file
// that failed to load sets it.
std::unique_ptr<GameRound> DravikServer::loadRound() {
  const std::filesystem::path file = dataFile("round.json.gz");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  try {
    json::value v = parseJson(gzipDecompress(readFileBytes(file)));
    if (!v.is_object()) throw JsonFormatError("", "not an object");
    const JsonIn top(v);
    const json::object& metaObject = top.obj("meta");
    // A mutable pointer into v, because a missing scenario is filled in place below; stateValue
    // refers to the same object and so sees the change.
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
    // Must come before GameState::fromJson and the Sim, which read worlds_.atlas and
    // worlds_.events.
    worlds_.use(scenario);

    auto round = std::make_unique<GameRound>();
    GameState state = withPath("state", [&] { return GameState::fromJson(stateValue, worlds_.atlas); });
    // Written as a negation so that NaN is replaced along with zero and negative values.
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
    // Copied out now because state is moved into the Sim two lines on; the scope keeps this era
    // set while the Sim is built.
    const Era era = state.era;
    ScopedEra scoped(era);
    round->sim = std::make_unique<Sim>(std::move(state), worlds_.events, chatFilter);
    withPath("meta", [&] {
      round->registration = meta.boolean("reg", false);
      round->minutesPerDay = meta.real("mpd", config_.minutesPerDay);
      round->maxPlayers = meta.int32("max", settings_.maxPlayers);
      round->protection = meta.text("pr", "each");
      round->finished = meta.boolean("fin", false);
      round->journal = meta.integer("jr", 0);
    });
    // An unknown mode rejects the whole save, so the file goes aside like one that cannot be
    // parsed.
    if (round->protection != "each" && round->protection != "together" && round->protection != "none")
      throw JsonFormatError("meta.pr", "unknown protection mode " + round->protection);
    return round;
  } catch (const std::exception& e) {
    log_(std::string("could not load the saved round (") + e.what() + "); starting a new one");
    // Kept for the owner: the new round's first save would otherwise overwrite it.
    const std::filesystem::path aside = file.string() + ".bad-" + _stamp(clock_());
    // The error_code form keeps a failed rename from throwing out of this handler; the server
    // still goes on to a new round.
    std::filesystem::rename(file, aside, ec);
    if (ec) log_("could not move the unreadable round file aside: " + ec.message());
    worlds_.use(config_.defaultScenario);
    lostRound_ = true;
    return nullptr;
  }
}

// Returns one more than the highest id found: history ids 3 and 7 with an archived round 12 give
// 13, and no ids at all give 1. Ids gathered before a failure still count, because highest lives
// outside the try.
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
  // With ec a missing archive folder gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dataFile("archive"), ec)) {
    // "round-" + id + "-" + stamp + ".json.gz"
    const std::string name = entry.path().filename().string();
    if (name.rfind("round-", 0) != 0) continue;
    // For "round-12-" plus a stamp, stoll reads 12 from offset 6 and sets used to 2, and the dash
    // expected at index 8 confirms that the number ended there. Names without a number, or with
    // one too large, throw and are skipped.
    std::size_t used = 0;
    try {
      const long long id = std::stoll(name.substr(6), &used);
      if (used > 0 && name.size() > 6 + used && name[6 + used] == '-')
        highest = std::max<std::int64_t>(highest, id);
    } catch (const std::exception&) {
    }
  }
  return highest + 1;
}

}  // namespace dravik
