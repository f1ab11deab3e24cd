// What players see of the round: the round description and the standings it
// is built from.

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "server.h"

namespace dravik {

RoundInfo DravikServer::roundInfo(std::size_t board) const { return info(board); }

// The caller sets the board's length; the player count, taken countries and leader names below
// always cover the full list of leaders. The atlas is indexed by the world's country numbers, so
// atlas_ must be the one this round's world was built on.
RoundInfo DravikServer::info(std::size_t board) const {
  const GameState& world = round_->state();
  SeasonSystem season(*round_->sim);
  RoundInfo info;
  info.id = round_->id;
  info.start = round_->start;
  info.end = round_->end;
  info.day = static_cast<int>(world.day);
  const std::vector<PlayerRecord*> leaders = members_.humans();
  info.players = static_cast<int>(leaders.size());
  info.max = members_.capacity();
  info.mpd = round_->realMinutesPerDay();
  // This is the moment the clock plays the current day: with startDay 10 and day 12 it is 12 - 10
  // + 1 = 3 day lengths after the start, when advanceClock finds 3 days due and only 2 played.
  info.next = round_->start + std::chrono::duration_cast<std::chrono::microseconds>(round_->dayLength()) *
                                  (world.day - round_->startDay + 1);
  for (const auto& [account, points] : members_.standings()) {
    // Checked before anything is added, so a board of 0 gives an empty list.
    if (info.board.size() >= board) break;
    const int c = static_cast<int>(*account->country);
    LeaderEntry e;
    e.name = account->name;
    e.country = atlas_->countries[c].id;
    e.countryAr = atlas_->countries[c].nameAr;
    e.points = points;
    e.rank = static_cast<int>(world.countries[c].rank);
    // Who is in the game now: the friends match's card marks them.
    e.online = members_.online(account->token);
    e.supporter = account->sup;
    const SeasonRecord* record = season.of(c);
    // A country without a season record counts as eligible.
    e.eligible = record ? record->eligible : true;
    info.board.push_back(std::move(e));
  }
  info.friends = config_.friends;
  for (PlayerRecord* a : leaders) info.taken.push_back(atlas_->countries[static_cast<int>(*a->country)].id);
  for (PlayerRecord* a : leaders) info.nm[atlas_->countries[static_cast<int>(*a->country)].id] = a->name;
  info.reg = round_->registration;
  info.regd = round_->registration ? static_cast<int>(members_.registered().size()) : 0;
  info.mode = settings_.mode;
  info.ng = commands_->noGold();
  info.fin = round_->finished;
  // What the rounds' explainer tells of this round's start protection, as the round applies it.
  info.prot = round_->protection == "none" || settings_.protectHours <= 0
                  ? 0.0
                  : config_.protectionHours(settings_.protectHours);
  return info;
}

// A registry entry with a url rules the role out, whatever else is set. Without it, any one sign
// is enough: a cloudflare value, a node record or a registry key.
bool DravikServer::isHub() const {
  if (registry.contains("url")) return false;
  return nodes->cloudflare().has_value() || !nodes->records().empty() || registry.contains("key");
}

}  // namespace dravik
