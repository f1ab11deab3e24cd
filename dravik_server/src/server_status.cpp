// What the server says about the round and itself. The round's description players see is
// built from the standings.

#include "server_status.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "command_desk.h"
#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "fleet/node_manager.h"
#include "game_round.h"
#include "model/json_util.h"
#include "online/protocol.h"
#include "player_record.h"
#include "round_settings.h"
#include "server_config.h"

namespace dravik {

namespace {

// maintenanceText falls back on these two when the settings hold no message, or an empty one.
const char* const kClosedText = "أُغلقت هذه الجولة مؤقتاً. تابع قناة زنتار على تلغرام للتفاصيل";
const char* const kMaintenanceText = "اللعبة في صيانة حالياً، نعود قريباً";

}  // namespace

// Only the leader list is cut to board: with board 0 it stays empty, while players, taken and nm
// still cover all of humans().
RoundInfo ServerStatus::roundInfo(std::size_t board) const {
  const GameState& world = w_.round->state();
  SeasonSystem season(*w_.round->sim);
  RoundInfo info;
  info.id = w_.round->id;
  info.start = w_.round->start;
  info.end = w_.round->end;
  info.day = static_cast<int>(world.day);
  const std::vector<PlayerRecord*> leaders = w_.members.humans();
  info.players = static_cast<int>(leaders.size());
  info.max = w_.members.capacity();
  info.mpd = w_.round->realMinutesPerDay();
  // The day now running is counted too, which gives the moment it ends: with startDay 1 and day 3
  // this is start plus three day lengths.
  info.next = w_.round->start + std::chrono::duration_cast<std::chrono::microseconds>(w_.round->dayLength()) *
                                    (world.day - w_.round->startDay + 1);
  for (const auto& [account, points] : w_.members.standings()) {
    if (info.board.size() >= board) break;
    // The standings must hold only accounts with a country, since its number indexes both the
    // atlas and the world.
    const int c = static_cast<int>(*account->country);
    LeaderEntry e;
    e.name = account->name;
    e.country = w_.atlas->countries[c].id;
    e.countryAr = w_.atlas->countries[c].nameAr;
    e.points = points;
    // The country's rank in the world, which need not match the entry's place in this list.
    e.rank = static_cast<int>(world.countries[c].rank);
    // Who is in the game now: the friends match's card marks them.
    e.online = w_.members.online(account->token);
    e.supporter = account->sup;
    const SeasonRecord* record = season.of(c);
    // A country without a season record counts as eligible.
    e.eligible = record ? record->eligible : true;
    info.board.push_back(std::move(e));
  }
  info.friends = w_.config.friends;
  for (PlayerRecord* a : leaders) info.taken.push_back(w_.atlas->countries[static_cast<int>(*a->country)].id);
  for (PlayerRecord* a : leaders) info.nm[w_.atlas->countries[static_cast<int>(*a->country)].id] = a->name;
  info.reg = w_.round->registration;
  info.regd = w_.round->registration ? static_cast<int>(w_.members.registered().size()) : 0;
  info.mode = w_.settings.mode;
  // Reached through the server's pointer, so the command desk must be built before a round info is
  // asked for.
  info.ng = w_.commands->noGold();
  info.fin = w_.round->finished;
  // What the rounds' explainer tells of this round's start protection, as the round applies it.
  info.prot = w_.round->protection == "none" || w_.settings.protectHours <= 0
                  ? 0.0
                  : w_.config.protectionHours(w_.settings.protectHours);
  return info;
}

// A registry with a url settles it as no, whatever else is set; without one, any of the three
// signs is enough.
bool ServerStatus::isHub() const {
  if (w_.registry.contains("url")) return false;
  return w_.nodes->cloudflare().has_value() || !w_.nodes->records().empty() || w_.registry.contains("key");
}

// Only a boolean true switches it on: a missing key, the number 1 or the text "true" reads as off.
bool ServerStatus::inMaintenance() const {
  const json::value* on = w_.maintenance.if_contains("on");
  return on && on->is_bool() && on->get_bool();
}

// Closing works on top of maintenance: closed set to true while on is false still reads as not
// closed.
bool ServerStatus::closed() const {
  const json::value* c = w_.maintenance.if_contains("closed");
  return inMaintenance() && c && c->is_bool() && c->get_bool();
}

std::string ServerStatus::maintenanceText() const {
  if (const json::value* m = w_.maintenance.if_contains("message");
      m && m->is_string() && !m->get_string().empty())
    return std::string(m->get_string());
  return closed() ? kClosedText : kMaintenanceText;
}

// Passed on in whatever JSON type it was stored, with null when it is absent.
json::value ServerStatus::maintenanceUntil() const {
  const json::value* until = w_.maintenance.if_contains("until");
  return until ? *until : json::value(nullptr);
}

std::int64_t ServerStatus::minBuild(bool desktop) const {
  return desktop ? w_.pcMinBuild : w_.minBuild;
}

// Late sign-up cannot outlast the round: 48 hours allowed in a round of 24 end with the round.
UtcTime ServerStatus::registrationEnds() const {
  const UtcTime ends = w_.round->start + std::chrono::hours(w_.settings.lateRegistrationHours);
  return std::min(ends, w_.round->end);
}

// The sign-up phase wins over the other two tests, and at the exact moment of registrationEnds the
// window is already shut.
bool ServerStatus::registrationOpen() const {
  if (w_.round->registration) return true;
  if (w_.round->finished) return false;
  return w_.clock() < registrationEnds();
}

json::object ServerStatus::status() const {
  json::object m;
  // A closed round is reported as on = false, without until or message, although _hello still
  // refuses its players because it asks inMaintenance.
  if (!inMaintenance() || closed()) {
    m["on"] = false;
  } else {
    m["on"] = true;
    m["until"] = maintenanceUntil();
    m["message"] = maintenanceText();
  }
  return json::object{{"maintenance", std::move(m)}, {"minBuild", w_.minBuild}};
}

}  // namespace dravik
