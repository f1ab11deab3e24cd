// What the owner writes to players and reads from them: notices to the round
// and pushes to every phone with their record, the letters with the owner's
// read marks, the forum mutes and the bloc chats.

#include "owner_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "alerts.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "owner_actions.h"
#include "owner_words.h"
#include "player_registry.h"
#include "push_sender.h"
#include "round_broadcast.h"
#include "rules/era.h"
#include "seating.h"

namespace dravik {

namespace {

// Calls work straight on the live round, the accounts and the notice queues, and the round and
// atlas are reached through references on each call, so the call after a reset sees the new round.
// Slow work leaves the caller: pushes run on an outbound worker and post their result back to the
// strand, while file writes go through the save queue and hand back a future. The JSON lists turn
// country indexes into names and owners, and game days into real times. The read marks tie two
// calls together: marking a thread read sets them, and the inbox counts unread letters against
// them.
constexpr std::size_t kNoticesKept = 200;
// In real hours, so thirty days. A request for 1000 hours is kept, told to the leader and logged
// as 720.
constexpr double kLongestMute = 720;

// Blank text of any length comes back empty, which forumMute relies on to leave the reason out of
// its texts. The early return also keeps npos out of the substr arithmetic.
std::string _msgTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1));
}

// Hours for the English log: whole ones without decimals.
std::string _hoursText(double hours) {
  // 24.0 gives "24" and 1.5 falls through to %g and gives "1.5".
  if (hours == std::trunc(hours)) return std::to_string(static_cast<std::int64_t>(hours));
  char text[32];
  std::snprintf(text, sizeof text, "%g", hours);
  return text;
}

// A country without a leader shows as JSON null, so callers can pass the result of ownerOf
// straight in.
json::value _nameOrNull(const PlayerRecord* account) {
  return account ? json::value(account->name) : json::value(nullptr);
}

}  // namespace

OwnerMessages::OwnerMessages(Wiring wiring) : w_(std::move(wiring)) {}

// Counts back from the present, so the answer uses the round's current pace for all the days
// between. With the world on day 50 and 20 real minutes a day, day 47 is 3 * 20 * 60 = 3600
// seconds ago, one hour before now.
std::string OwnerMessages::atOfDay(std::int64_t day) const {
  const double seconds =
      static_cast<double>(w_.round->state().day - day) * w_.round->realMinutesPerDay() * 60.0;
  const auto back = std::chrono::seconds(static_cast<std::int64_t>(std::llround(seconds)));
  const UtcTime now = std::chrono::time_point_cast<std::chrono::seconds>(w_.clock());
  return writeUtcTime(now - std::chrono::duration_cast<std::chrono::microseconds>(back));
}

// ---- notices -------------------------------------------------------------------------------

int OwnerMessages::broadcastMessage(const std::string& text, bool phone) {
  const std::string notice = "من إدارة اللعبة: " + text;
  int count = 0;
  for (const auto& a : w_.players->all()) {
    // Skips accounts of another round, banned ones, and those that neither registered nor hold a
    // country. The returned count is of notices queued, not of players who have seen them.
    if (a->round != w_.round->id || a->ban || !(a->reg || a->country)) continue;
    json::object item{{"k", "info"}, {"t", notice}};
    // The same "a" flag goes on the notice that forumMute queues, where a phone alert is also
    // added.
    if (phone) item["a"] = true;
    w_.noticeQueues[a->token].push_back(std::move(item));
    if (phone) w_.alerts.add(a->token, notice, std::nullopt);
    ++count;
  }
  // Asked for once after the loop, when all the queues are filled, rather than once a player.
  w_.broadcast.request();
  w_.log("owner broadcast to " + std::to_string(count) + " players: " + text);
  return count;
}

// Works in three stages: the targets are gathered here, the sends run on a worker, and the results
// are applied in a job posted to the strand. Without a sender, done is called at once with zeros,
// before this method returns.
void OwnerMessages::pushEveryone(const std::string& text, std::function<void(int, int)> done) {
  if (!w_.alerts.sender) {
    done(0, 0);
    return;
  }
  // A copy of tokens and device lists, so the worker never walks the live map, which can change
  // while the sends run. Tokens without an account, banned accounts and empty device lists are
  // left out.
  std::vector<std::pair<std::string, std::vector<std::string>>> targets;
  for (const auto& [token, devices] : w_.alerts.devices) {
    const PlayerRecord* account = w_.players->byToken(token);
    if (!account || account->ban || devices.empty()) continue;
    targets.emplace_back(token, devices);
  }
  // Raised before the work is handed over and lowered in the strand job just before done, so the
  // count covers the whole run, including the removal of dead devices.
  ++w_.alerts.pushesRunning;
  // One device after the other on an outbound worker; the answers come back to the strand.
  w_.http.run([this, sender = w_.alerts.sender, targets = std::move(targets), text,
               done = std::move(done)]() mutable {
    int players = 0;
    int phones = 0;
    std::vector<std::pair<std::string, std::string>> gone;
    std::vector<std::string> failures;
    for (const auto& [token, devices] : targets) {
      // Keeps a player with several phones from being counted more than once: two devices that
      // both accept add 2 to phones but 1 to players.
      bool reached = false;
      for (const std::string& device : devices) {
        try {
          if (sender->send(device, text, "dravik_world", "زنتار: من إدارة اللعبة")) {
            ++phones;
            reached = true;
          } else {
            // A false answer marks the device for removal, while an exception only leaves a log
            // line and keeps the device for the next push. One failing device doesn't stop the
            // rest.
            gone.emplace_back(token, device);
          }
        } catch (const std::exception& e) {
          failures.push_back(std::string("push failed: ") + e.what());
        }
      }
      players += reached ? 1 : 0;
    }
    w_.strand.post([this, players, phones, gone = std::move(gone), failures = std::move(failures), text,
                    done = std::move(done)] {
      for (const std::string& line : failures) w_.log(line);
      for (const auto& [token, device] : gone) {
        // Looked up again because the map may have changed since the targets were copied; a token
        // that has gone is passed over. Setting devicesDirty records that the list differs from
        // what was stored.
        if (auto it = w_.alerts.devices.find(token); it != w_.alerts.devices.end()) {
          std::erase(it->second, device);
          w_.alerts.devicesDirty = true;
        }
      }
      w_.log("owner notified " + std::to_string(players) + " players (" + std::to_string(phones) +
             " phones): " + text);
      --w_.alerts.pushesRunning;
      done(players, phones);
    });
  });
}

// The entry, with its time and round id, is built at the call, so a wait in the queue or a reset
// meanwhile doesn't alter it. "phones" is written only when a count was given, which keeps a
// notice without pushes apart from one that reached 0 phones.
std::shared_future<void> OwnerMessages::recordNotice(const std::string& text, const std::string& to, int sent,
                                                     std::optional<int> phones) {
  json::object entry{
      {"at", writeUtcTime(w_.clock())}, {"round", w_.round->id}, {"text", text}, {"to", to}, {"sent", sent}};
  if (phones) entry["phones"] = *phones;
  const std::filesystem::path file = w_.noticesFile;
  // The save queue runs one read, insert and write at a time.
  return w_.keeping.queue().push([this, file, entry = std::move(entry)]() mutable {
    try {
      // Read inside the job, not before it, so that two notices queued close together both
      // survive: the second reads the list the first has written.
      json::array list = readJsonList(file);
      list.insert(list.begin(), json::value(std::move(entry)));
      // The newest entry is at the front, so cutting the tail drops the oldest: a full list of 200
      // grows to 201 and loses its last.
      if (list.size() > kNoticesKept) list.resize(kNoticesKept);
      writeAtomic(file, writeJson(list));
    } catch (const std::exception& e) {
      // Caught here, so a failed write is logged and the future still completes without an error.
      w_.log(std::string("notice not recorded: ") + e.what());
    }
  });
}

// ---- letters and read marks ----------------------------------------------------------------

std::int64_t OwnerMessages::_readUpTo(int country) const {
  // Keys carry the round, such as "4:17" for country 17 in round 4, so marks left from an earlier
  // round never match the running one.
  const json::value* mark =
      readMarks.if_contains(std::to_string(w_.round->id) + ":" + std::to_string(country));
  // With -1, every player letter with an id of 0 or more counts as unread. A mark that isn't a
  // number is treated as none.
  return mark && isJsonNumber(*mark) ? jsonInt(*mark) : -1;
}

std::shared_future<void> OwnerMessages::markRead(int country) {
  // Takes the id of the last matching letter in list order, which relies on letters being kept in
  // ascending id. A country without letters gets -1, the same as having no mark.
  std::int64_t last = -1;
  for (const AdminLetter& letter : w_.round->state().adminLetters)
    if (letter.to == country) last = letter.id;
  readMarks[std::to_string(w_.round->id) + ":" + std::to_string(country)] = last;
  // The marks are taken whole now; the queue keeps the writes in order.
  return w_.keeping.queue().push(
      [this, file = w_.readFile, text = writeJson(readMarks)] { writeAtomic(file, text); });
}

// Groups the letters by country in one pass, then builds a thread for each group. Reading changes
// no mark; only markRead does.
json::array OwnerMessages::inbox() const {
  const GameState& world = w_.round->state();
  // Countries in the order of their first letter, since the map itself would sort them by index. A
  // country enters it only when its list is still empty, so each has one thread and letters.back()
  // below is always valid.
  std::vector<std::int64_t> order;
  std::map<std::int64_t, std::vector<const AdminLetter*>> byCountry;
  for (const AdminLetter& letter : world.adminLetters) {
    auto& list = byCountry[letter.to];
    if (list.empty()) order.push_back(letter.to);
    list.push_back(&letter);
  }
  std::vector<json::object> threads;
  for (const std::int64_t c : order) {
    const auto& letters = byCountry[c];
    const int country = static_cast<int>(c);
    const std::int64_t mark = _readUpTo(country);
    int unread = 0;
    json::array list;
    for (const AdminLetter* l : letters) {
      // The owner's own letters never count. With a mark of 5, player letters 3 and 7 and an owner
      // letter 6 give one unread, the 7.
      if (l->fromPlayer && l->id > mark) ++unread;
      list.push_back(
          json::object{{"id", l->id}, {"player", l->fromPlayer}, {"text", l->text}, {"at", atOfDay(l->day)}});
    }
    // An index outside the atlas gets an empty id instead of reading past the country list.
    const bool known = country >= 0 && country < static_cast<int>(w_.atlas->countries.size());
    threads.push_back(
        json::object{{"id", known ? w_.atlas->countries[static_cast<std::size_t>(country)].id : ""},
                     {"ar", world.nameOf(country)},
                     {"player", _nameOrNull(w_.seating.ownerOf(country))},
                     {"unread", unread},
                     {"lastId", letters.back()->id},
                     {"at", atOfDay(letters.back()->day)},
                     {"letters", std::move(list)}});
  }
  std::stable_sort(threads.begin(), threads.end(), [](const json::object& a, const json::object& b) {
    // as_int64 throws on any other JSON kind, so "lastId" must stay a signed integer where the
    // thread is built.
    return a.at("lastId").as_int64() > b.at("lastId").as_int64();
  });
  json::array out;
  for (json::object& t : threads) out.push_back(std::move(t));
  return out;
}

// ---- forum mutes ---------------------------------------------------------------------------

json::array OwnerMessages::mutesJson() const {
  const GameState& world = w_.round->state();
  MessageSystem messages(*w_.round->sim);
  json::array out;
  for (int c = 0; c < world.n(); ++c) {
    if (!world.countries[static_cast<std::size_t>(c)].alive) continue;
    const double left = messages.mutedFor(c);
    // Written as a negation so that a NaN is dropped along with zero and negative values.
    if (!(left > 0)) continue;
    out.push_back(json::object{{"id", w_.atlas->countries[static_cast<std::size_t>(c)].id},
                               {"ar", world.nameOf(c)},
                               {"player", _nameOrNull(w_.seating.ownerOf(c))},
                               {"hours", left * w_.round->realMinutesPerDay() / 60.0},
                               {"owner", messages.mutedByOwner(c)}});
  }
  return out;
}

// The country must be a valid index, as it is used on the atlas without a check. The mute is set
// first, the leader told next, and the round saved after both, so the save covers the mute and the
// letter. A country without a leader is muted all the same, with nobody to tell.
json::array OwnerMessages::forumMute(int country, double hours, const std::string& reason) {
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  Sim& sim = *w_.round->sim;
  // NaN and infinity become 0 and so lift the mute, as negative hours do. The check comes first
  // because clamp would let a NaN through.
  const double kept = std::isfinite(hours) ? std::clamp(hours, 0.0, kLongestMute) : 0.0;
  const std::string why = _msgTrim(reason);
  const double minutes = w_.round->realMinutesPerDay();
  // The message system counts in game days: 24 hours at 20 real minutes a day are 24 * 60 / 20 =
  // 72 days. The test on minutes avoids dividing by zero.
  sim.messages().ownerMute(country, minutes > 0 ? kept * 60.0 / minutes : 0.0);
  PlayerRecord* leader = w_.seating.ownerOf(country);
  const std::string countryAr = world.nameOf(country);
  if (leader) {
    const std::string text =
        kept > 0
            ? "منعتك إدارة اللعبة من الكتابة في المنبر العالمي لمدة " + hoursAr(kept) +
                  (why.empty() ? "" : ". السبب: " + why) +
                  ". تستطيع خلالها قراءة المنبر ومراسلة الدول برسائل خاصة"
            : std::string("رفعت إدارة اللعبة منعك من الكتابة في المنبر العالمي، تستطيع الكتابة فيه الآن");
    // The leader hears it three ways: a notice in the game, an alert, and a letter that stays in
    // the country's thread.
    w_.noticeQueues[leader->token].push_back(json::object{{"k", "info"}, {"t", text}, {"a", true}});
    w_.alerts.add(leader->token, text, std::nullopt);
    sim.messages().adminLetter(country, text);
  }
  w_.keeping.markChanged();
  w_.keeping.save();
  w_.broadcast.request();
  const std::string& id = w_.atlas->countries[static_cast<std::size_t>(country)].id;
  if (kept > 0) {
    // The server log gets the country id and English hours, while the owner's log gets the Arabic
    // name, the leader and the reason.
    w_.log("owner muted " + id + " in the forum for " + _hoursText(kept) + "h");
    w_.actions.ownerAct("منع " + countryAr + (leader ? " (" + leader->name + ")" : std::string()) +
                        " من المنبر " + hoursAr(kept) + (why.empty() ? "" : ": " + why));
  } else {
    w_.log("owner unmuted " + id + " in the forum");
    w_.actions.ownerAct("رفع المنع من المنبر عن " + countryAr);
  }
  return mutesJson();
}

// ---- bloc chats ----------------------------------------------------------------------------

json::array OwnerMessages::blocChats() const {
  const GameState& world = w_.round->state();
  json::array out;
  for (const Bloc& bloc : world.blocs) {
    json::array members;
    for (const std::int64_t m : bloc.members)
      members.push_back(json::object{{"ar", world.nameOf(static_cast<int>(m))},
                                     {"player", _nameOrNull(w_.seating.ownerOf(static_cast<int>(m)))}});
    json::array messages;
    for (const LeaderMessage& m : world.messages) {
      // Both tests matter: the channel separates bloc chat from other messages, and the bloc id
      // separates one bloc's chat from another's.
      if (m.to != kBlocChannel || m.bloc != bloc.id) continue;
      json::object item{{"country", world.nameOf(static_cast<int>(m.from))},
                        {"player", _nameOrNull(w_.seating.ownerOf(static_cast<int>(m.from)))},
                        {"text", m.text}};
      // Left out altogether when there is no reply, so a reader must test for the key.
      if (m.replyText) item["reply"] = *m.replyText;
      item["at"] = atOfDay(m.day);
      messages.push_back(std::move(item));
    }
    out.push_back(json::object{{"id", bloc.id},
                               {"name", bloc.name},
                               {"leader", world.nameOf(static_cast<int>(bloc.leader))},
                               {"members", std::move(members)},
                               {"messages", std::move(messages)}});
  }
  return out;
}

}  // namespace dravik
