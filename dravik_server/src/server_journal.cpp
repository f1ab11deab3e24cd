// The round's journal replayed over the last save at start, and the world's
// hash the replay logs.

#include <cstdio>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/season/transfer_guard.h"
#include "model/json_util.h"
#include "push_sender.h"
#include "rules/era.h"
#include "server.h"
#include "strand_check.h"

namespace dravik {

namespace {

std::vector<int> _readPresenceInts(const json::value& v) {
  std::vector<int> out;
  for (const auto& x : v.as_array()) out.push_back(static_cast<int>(jsonInt(x)));
  return out;
}

// The world's saved form as 16 hexadecimal digits.
std::string _worldHash(const GameState& world) {
  ScopedEra era(world.era);
  const std::string text = world.toText();
  // FNV-1a: a check that two worlds are the same, not a secret.
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace

bool DravikServer::_replayJournal() {
  const std::int64_t from = round_->journal;
  const std::vector<std::int64_t> generations = keeper_.journal().generationsOnDisk();
  // A save without a generation came before the journal: nothing follows it.
  if (generations.empty() || from == 0) return false;
  // Replayed days and commands alert nobody's phone a second time.
  std::shared_ptr<PushSender> sender = std::move(alerts_->sender);
  std::size_t replayed = 0;
  bool found = false;
  std::string last = "none";  // the generation and the place after the last record
  ScopedEra era(round_->state().era);
  for (const std::int64_t g : generations) {
    if (g < from) continue;
    found = true;
    CommandJournal::Read read;
    try {
      read = CommandJournal::read(keeper_.journal().file(g));
    } catch (const std::exception& e) {
      log_(std::string("could not read the journal: ") + e.what());
      break;
    }
    for (const json::object& record : read.records) {
      last = std::to_string(g) + ":" + std::to_string(jsonInt(record.at("n")) + 1);
      try {
        _replayRecord(record);
      } catch (const std::exception& e) {
        log_("journal record " + std::to_string(g) + ":" + std::to_string(replayed) +
             " not replayed: " + e.what());
      }
      ++replayed;
    }
    if (read.torn) log_("dropped the torn last record of " + keeper_.journal().file(g).filename().string());
    if (!read.failure.empty()) {
      log_("stopped replaying " + keeper_.journal().file(g).filename().string() + " at " + read.failure);
      break;
    }
  }
  alerts_->sender = std::move(sender);
  // The players saw these notices before the stop.
  ledger_.noticeQueues.clear();
  log_("replayed " + std::to_string(replayed) + " journal records over the save, up to " + last + "; day " +
       std::to_string(round_->state().day) + ", world " + _worldHash(round_->state()));
  return found;
}

void DravikServer::_replayRecord(const json::object& record) {
  GameState& world = round_->state();
  if (const json::value* cmd = record.if_contains("cmd")) {
    const int country = static_cast<int>(jsonInt(record.at("c")));
    const std::int64_t day = jsonInt(record.at("d"));
    if (day != world.day)
      log_("journal command of day " + std::to_string(day) + " replayed on day " + std::to_string(world.day));
    const CommandResult result = round_->sim->commands().apply(country, GameCommand::fromJson(*cmd));
    if (!result.ok) log_("a journal command was refused on replay: " + result.msg.value_or(""));
    ledger_.routeNotices();
  } else if (const json::value* post = record.if_contains("post")) {
    if (std::optional<std::string> refusal =
            round_->sim->messages().adminPost(std::string(post->as_string())))
      log_("an administrators' post was refused on replay: " + *refusal);
  } else if (const json::value* day = record.if_contains("day")) {
    if (jsonInt(*day) != world.day)
      log_("journal day " + std::to_string(jsonInt(*day)) + " replayed on day " + std::to_string(world.day));
    _playDay();
  } else if (const json::value* humans = record.if_contains("h")) {
    world.humans = _readPresenceInts(*humans);
    world.awayCountries = _readPresenceInts(record.at("w"));
    std::set<std::string> linked;
    for (const auto& pair : record.at("l").as_array()) linked.insert(std::string(pair.as_string()));
    linkedPairs = linked;
    round_->sim->guard().linked = std::move(linked);
  }
}

void DravikServer::_worldHashView(const HttpRequest&, HttpReply reply, ReplyTo done) {
  json::object out{{"day", round_->state().day},
                   {"hash", _worldHash(round_->state())},
                   {"journal", json::object{{"generation", keeper_.journal().generation()},
                                            {"position", keeper_.journal().position()}}}};
  keeper_.whenKept(
      [this, give = later(std::move(reply), std::move(done)), out = std::move(out)](bool written) {
        if (!written) return give(json::object{{"error", kNotWrittenAr}}, 503);
        give(out, 200);
      });
}

}  // namespace dravik
