/*
 * Ends a round in a fixed order: finish() ranks the leaders once and hands that ranking to the
 * steps that give medals, queue the winners' records, write the history and announce the results.
 * Accounts lose their countries only after those steps, which look people up by country, and the
 * finished mark comes last, so a finish that throws midway can be run again. On such a repeat,
 * medals are compared whole, and the winners and history lists are searched for the round's
 * number. The winners file is read and rewritten inside jobs on the save queue; the history is
 * written directly, and later questions about the round are answered from it.
 */
#include "round_finish.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_board.h"
#include "engine/season/season_system.h"
#include "hall_of_fame.h"
#include "model/json_util.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "rules/era.h"
#include "seating.h"
#include "session.h"
#include "session_ledger.h"
#include "teams.h"

namespace dravik {

namespace {

constexpr std::size_t kBigBattles = 3;
constexpr std::size_t kBlocsListed = 10;
// Counts prize places, not places: with two ineligible leaders ahead, the one in place 12 has
// prize place 10 and is still recorded.
constexpr int kLastWinnerPlace = 10;

struct BlocTitle {
  const char* prefix;
  const char* medal;
};
// Indexed by a bloc's position in the standings. The table's length decides how many blocs win
// medals; blocs further down are only listed.
constexpr BlocTitle kBlocTitles[] = {
    {"بطل التكتلات", "gold"}, {"وصيف التكتلات", "silver"}, {"ثالث التكتلات", "bronze"}};

// A country's Arabic name, or the neutral land's for an index outside the atlas.
std::string _countryAr(const WorldAtlas& atlas, int c) {
  return c >= 0 && c < static_cast<int>(atlas.countries.size())
             ? atlas.countries[static_cast<std::size_t>(c)].nameAr
             : std::string("أرض محايدة");
}

// Halves go away from zero, so 12.5 gives 13 and -12.5 gives -13. NaN and infinity become 0, since
// llround has no defined result for them.
std::int64_t _rounded(double points) {
  return std::isfinite(points) ? static_cast<std::int64_t>(std::llround(points)) : 0;
}

std::int64_t _lost(const UnitMap& units) {
  std::int64_t n = 0;
  for (const auto& [type, count] : units) n += count;
  return n;
}

// Entries that are not objects or have no numeric "round" are passed over, so one odd entry does
// not stop the search.
bool _hasRound(const json::array& list, std::int64_t id) {
  return std::any_of(list.begin(), list.end(), [id](const json::value& v) {
    const json::value* r = v.is_object() ? v.get_object().if_contains("round") : nullptr;
    return r && isJsonNumber(*r) && jsonInt(*r) == id;
  });
}

// A medal is given once per round, place and title, however often the finish runs.
void _award(PlayerRecord& account, json::object medal) {
  // Equality covers every field, whatever the order of the keys. A bloc medal and a personal one
  // of the same round differ in title, so both are kept; a repeated finish must build exactly the
  // same fields to be recognised.
  if (std::find(account.medals.begin(), account.medals.end(), medal) == account.medals.end())
    account.medals.push_back(std::move(medal));
}

}  // namespace

RoundEnd::RoundEnd(Wiring wiring) : w_(std::move(wiring)) {}

// Carries the same fields as the message _closeForRoundOver sends, but read from the history file
// at each call, so it also works after a restart. A record without "results" gives null there.
std::optional<json::object> RoundEnd::roundOverJson() const {
  std::optional<json::object> record = historyOf(w_.round->id);
  if (!record) return std::nullopt;
  json::object over{{"op", "roundOver"}, {"round", w_.round->id}, {"results", (*record)["results"]}};
  if (const json::value* blocs = record->if_contains("blocs")) over["blocs"] = *blocs;
  return over;
}

// Reads the kept record, not the live standings, so it still works once the accounts are freed. A
// result without a usable name keeps its position as "?", as in "A, ?, C"; no record gives an
// empty text.
std::string RoundEnd::placesText(std::int64_t id) const {
  const std::optional<json::object> record = historyOf(id);
  const json::value* results = record ? record->if_contains("results") : nullptr;
  std::string names;
  if (!results || !results->is_array()) return names;
  const json::array& list = results->get_array();
  for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
    const json::object* result = list[i].if_object();
    const json::value* name = result ? result->if_contains("name") : nullptr;
    names +=
        (i ? ", " : "") + (name && name->is_string() ? std::string(name->get_string()) : std::string("?"));
  }
  return names;
}

// Sorts pointers into the round's battle log, so the log itself keeps its order and no battle is
// copied.
json::array RoundEnd::bigBattles() const {
  const GameState& world = w_.round->state();
  std::vector<const BattleRecord*> order;
  for (const BattleRecord& b : world.battleLog) order.push_back(&b);
  auto lost = [](const BattleRecord* b) { return _lost(b->attackerLostUnits) + _lost(b->defenderLostUnits); };
  // Both sides' losses count together. The sort is stable, so losses of 40, 90 and 40 come out as
  // 90, then the earlier 40, then the later one.
  std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return lost(a) > lost(b); });
  json::array out;
  for (const BattleRecord* b : order) {
    if (out.size() == kBigBattles) break;
    // A battle whose province is outside the atlas is still listed, with an empty place.
    const bool known = b->province >= 0 && b->province < static_cast<int>(w_.atlas->provinces.size());
    const std::string place = known ? w_.atlas->provinces[static_cast<std::size_t>(b->province)].nameAr : "";
    out.push_back(json::object{{"a", _countryAr(*w_.atlas, b->attacker)},
                               {"d", _countryAr(*w_.atlas, b->defender)},
                               {"place", place},
                               {"lost", lost(b)}});
  }
  return out;
}

// Relies on standings() putting the best bloc first, as nothing is sorted here. It is recorded in
// every mode, unlike the "blocs" list. A leading country without an account goes under the world's
// name for it.
std::optional<json::object> RoundEnd::_topBloc() {
  const std::vector<BlocStanding> rows = BlocBoard(*w_.round->sim).standings();
  if (rows.empty()) return std::nullopt;
  const BlocStanding& top = rows.front();
  const int lead = static_cast<int>(top.bloc->leader);
  const PlayerRecord* owner = w_.seating.ownerOf(lead);
  return json::object{{"name", top.bloc->name},
                      {"leader", owner ? owner->name : w_.round->state().nameOf(lead)},
                      {"members", top.bloc->members.size()},
                      {"score", _rounded(top.score)}};
}

json::array RoundEnd::history() const {
  std::error_code ec;
  // No file yet counts as an empty list, which lets the first finish append its record to it.
  if (!std::filesystem::exists(w_.historyFile, ec)) return {};
  return readJsonList(w_.historyFile);
}

std::optional<json::object> RoundEnd::historyOf(std::int64_t id) const {
  for (const json::value& v : history()) {
    const json::object* record = v.if_object();
    const json::value* round = record ? record->if_contains("round") : nullptr;
    // The record is copied out, because the parsed list lives only as long as this loop.
    if (round && isJsonNumber(*round) && jsonInt(*round) == id) return *record;
  }
  return std::nullopt;
}

void RoundEnd::finish() {
  GameRound& r = *w_.round;
  // A finished round stays as it ended: its records, log line and accounts are not touched again.
  if (r.finished) return;
  ScopedEra era(r.state().era);
  const std::int64_t id = r.id;

  // Comes before standings(), which would otherwise rank on whatever the scores held before this
  // call.
  r.sim->score().monthly();
  // Taken once and passed on, since the countries it is built from are cleared further down. The
  // results and prizePlaces line up with it index by index.
  const Standings standings = w_.members.standings();
  std::vector<std::optional<int>> prizePlaces;
  const json::array results = _finalResults(standings, prizePlaces);
  _keepWinners(standings, results, prizePlaces);
  // Bloc medals are given only in this mode. In the others the empty list keeps the "blocs" key
  // out of both the history record and the message.
  const json::array blocs = w_.settings.mode == "blocs" ? _blocResults(standings) : json::array();
  // A throw here leaves the sessions open, the accounts in their countries and the round
  // unfinished. The medals are already given by then, and _award skips them on the next run.
  _keepHistory(results, blocs);
  _closeForRoundOver(results, blocs);
  _freeAccounts();

  // The names come from the kept record: a finish cut short after the accounts were freed
  // finds no standings when it runs again, and the record holds the places it wrote.
  w_.log("round " + std::to_string(id) + " finished: " + placesText(id));

  // The mark goes into the round file, so a restart does not finish the round again.
  r.finished = true;
  // Reached only when no step above threw. The winners' job may still be waiting in the queue at
  // this point, and its failure would not undo the mark.
  w_.keeping.markChanged();
  w_.keeping.save();
}

// Places count every leader, prize places only the eligible ones. If the second of three is
// ineligible, the places are 1, 2, 3 and the prize places 1, none, 2, so the third leader gets the
// reward of prize place 2.
json::array RoundEnd::_finalResults(const Standings& standings,
                                    std::vector<std::optional<int>>& prizePlaces) {
  GameState& world = w_.round->state();
  const std::int64_t id = w_.round->id;
  SeasonSystem season(*w_.round->sim);
  json::array results;
  int prizes = 0;
  for (std::size_t i = 0; i < standings.size(); ++i) {
    PlayerRecord& leader = *standings[i].first;
    const int c = static_cast<int>(*leader.country);
    const int place = static_cast<int>(i) + 1;
    const SeasonRecord* record = season.of(c);
    // A country with no season record counts as eligible, as it does on the board players see.
    const bool eligible = !record || record->eligible;
    std::optional<int> prizePlace;
    std::optional<RoundReward> reward;
    if (eligible) {
      prizePlace = ++prizes;
      reward = RoundReward::ofPlace(*prizePlace);
    }
    // Pushed for ineligible leaders too, as none; _keepWinners reads this list with the index of
    // the standings.
    prizePlaces.push_back(prizePlace);
    const std::vector<PlayerRecord*> team = w_.teams.assistantsOf(c);
    json::object result;
    result["place"] = place;
    if (prizePlace) result["prizePlace"] = *prizePlace;
    result["eligible"] = eligible;
    result["name"] = leader.name;
    if (!team.empty()) {
      json::array names;
      for (const PlayerRecord* a : team) names.emplace_back(a->name);
      result["team"] = std::move(names);
    }
    result["country"] = w_.atlas->countries[static_cast<std::size_t>(c)].id;
    result["countryAr"] = _countryAr(*w_.atlas, c);
    result["score"] = _rounded(standings[i].second);
    result["rank"] = world.countries[static_cast<std::size_t>(c)].rank;
    if (reward) {
      result["title"] = reward->title;
      result["medal"] = reward->medal;
      // The medal holds the overall place but the title of the prize place, so the two can differ
      // when someone ahead was ineligible. Assistants get an identical medal, with the leader's
      // place.
      const json::object medal{{"round", id},
                               {"place", place},
                               {"title", reward->title},
                               {"medal", reward->medal},
                               {"country", _countryAr(*w_.atlas, c)}};
      _award(leader, medal);
      for (PlayerRecord* a : team) _award(*a, medal);
    }
    results.push_back(std::move(result));
  }
  return results;
}

// A finish run again for this round finds its records and adds none.
void RoundEnd::_keepWinners(const Standings& standings, const json::array& results,
                            const std::vector<std::optional<int>>& prizePlaces) {
  // Must run while the assistants can still be found by their leader's country, so before
  // _freeAccounts.
  const std::int64_t id = w_.round->id;
  json::array added;
  for (std::size_t i = 0; i < standings.size(); ++i) {
    // Skips rather than stops, because an ineligible leader can stand between two prize winners.
    if (!prizePlaces[i] || *prizePlaces[i] > kLastWinnerPlace) continue;
    const json::object& result = results[i].get_object();
    // One record per person, so a prize place with two assistants has three, all with the leader's
    // points. The contact fields go in last and would replace an earlier field of the same name.
    auto winner = [&](const PlayerRecord& account, bool assistant) {
      json::object w{{"round", id},
                     {"prizePlace", *prizePlaces[i]},
                     {"points", result.at("score")},
                     {"countryAr", result.at("countryAr")}};
      if (assistant) w["assistant"] = true;
      for (const auto& [key, value] : account.contactJson()) w[key] = value;
      added.push_back(std::move(w));
    };
    winner(*standings[i].first, false);
    for (const PlayerRecord* a : w_.teams.assistantsOf(static_cast<int>(*standings[i].first->country)))
      winner(*a, true);
  }
  // Read and written behind the writes queued before, a later detail among them.
  w_.keeping.queue().push([this, file = w_.winnersFile, id, added = std::move(added)]() mutable {
    // The job owns its copies of the records, so it does not matter that the accounts are freed
    // before it runs. Failures are counted and logged inside, as finish() is not there to catch
    // them. It does use this object, which has to outlive the queue's jobs.
    try {
      json::array winners = readJsonList(file);
      // Checked inside the job and not before queueing, because a job queued earlier may have
      // added this round in the meantime.
      if (_hasRound(winners, id)) return;
      for (json::value& w : added) winners.push_back(std::move(w));
      writeAtomic(file, writeJson(winners));
    } catch (const std::exception& e) {
      ++w_.keeping.failedSaves();
      w_.log("the winners of round " + std::to_string(id) + " not written: " + e.what());
    }
  });
}

// Lists every member country of up to ten blocs, but gives medals only where a ranked leader holds
// the country. A medal-winning bloc of five countries, three of them with ranked leaders, shows
// five members and gives three medals; the other two appear under their countries' names.
json::array RoundEnd::_blocResults(const Standings& standings) {
  const std::int64_t id = w_.round->id;
  std::map<int, PlayerRecord*> byCountry;
  for (const auto& [account, points] : standings)
    byCountry.emplace(static_cast<int>(*account->country), account);
  json::array blocs;
  const std::vector<BlocStanding> rows = BlocBoard(*w_.round->sim).standings();
  for (std::size_t i = 0; i < rows.size() && i < kBlocsListed; ++i) {
    const BlocStanding& row = rows[i];
    const int place = static_cast<int>(i) + 1;
    json::array members;
    for (int m : row.members) {
      const auto it = byCountry.find(m);
      members.push_back(
          json::object{{"name", it != byCountry.end() ? it->second->name : _countryAr(*w_.atlas, m)},
                       {"countryAr", _countryAr(*w_.atlas, m)}});
    }
    blocs.push_back(json::object{{"place", place},
                                 {"name", row.bloc->name},
                                 {"score", _rounded(row.score)},
                                 {"members", std::move(members)}});
    // Blocs from the fourth on have been listed above and get no medal.
    if (i >= std::size(kBlocTitles)) continue;
    for (int m : row.members) {
      const auto it = byCountry.find(m);
      if (it == byCountry.end()) continue;
      _award(*it->second, json::object{{"round", id},
                                       {"place", place},
                                       {"title", std::string(kBlocTitles[i].prefix) + ": " + row.bloc->name},
                                       {"medal", kBlocTitles[i].medal},
                                       {"country", _countryAr(*w_.atlas, m)}});
    }
  }
  return blocs;
}

void RoundEnd::_keepHistory(const json::array& results, const json::array& blocs) {
  const std::int64_t id = w_.round->id;
  json::array history = this->history();
  // The first record stands. A repeat after the accounts were freed would have empty results, and
  // must not replace the full ones.
  if (_hasRound(history, id)) return;
  // Without a name of the owner's, the round is named by its own number.
  const std::string roundName = w_.roundName(id);
  json::object record{
      {"round", id}, {"name", roundName}, {"ended", writeUtcTime(w_.clock())}, {"results", results}};
  if (!blocs.empty()) record["blocs"] = blocs;
  record["battles"] = bigBattles();
  if (std::optional<json::object> top = _topBloc()) record["topBloc"] = std::move(*top);
  history.push_back(std::move(record));
  writeAtomic(w_.historyFile, writeJson(history));
  // Only after the write: a copy rebuilt between forgetting and writing would be missing this
  // round.
  w_.hallOfFame.forget();
}

void RoundEnd::_closeForRoundOver(const json::array& results, const json::array& blocs) {
  json::object over{{"op", "roundOver"}, {"round", w_.round->id}, {"results", results}};
  if (!blocs.empty()) over["blocs"] = blocs;
  const std::string text = writeJson(over);
  for (auto& [token, list] : w_.ledger.sessions) {
    // Walks a copy, so the loop does not depend on the ledger's own list staying unchanged while
    // its sessions close.
    const std::vector<Session*> open = list;
    for (Session* s : open) {
      // The message is added before the close, so that the results go ahead of the end of the
      // connection.
      s->add(text);
      s->socket->close(std::nullopt, "");
    }
  }
  w_.ledger.sessions.clear();
  w_.ledger.noticeQueues.clear();
}

// Covers every account, not just the ranked ones: leaders whose country died and people who only
// signed up are released too. Medals stay. Saved once, after the loop.
void RoundEnd::_freeAccounts() {
  for (const auto& account : w_.players->all()) {
    account->country.reset();
    account->reg = false;
    account->aOf.reset();
    account->aPen.reset();
    account->tRoles.clear();
  }
  w_.players->save();
}

// Only the pairs of round and country are gathered here; the file itself is touched in the queued
// job, behind any winners' records finish() has queued.
void RoundEnd::completeWinners(const PlayerRecord& account) {
  // A leader joins without details, so his prize records were written without them: those of
  // his medals' rounds and countries under his name get them once he gives them.
  std::set<std::pair<std::int64_t, std::string>> won;
  for (const json::object& medal : account.medals) {
    const json::value* round = medal.if_contains("round");
    const json::value* country = medal.if_contains("country");
    if (round && isJsonNumber(*round) && country && country->is_string())
      won.emplace(jsonInt(*round), std::string(country->get_string()));
  }
  // Without a medal there is no prize record to look for, so no job is queued.
  if (won.empty()) return;
  w_.keeping.queue().push(
      [this, file = w_.winnersFile, won = std::move(won), contact = account.contactJson()] {
        try {
          json::array winners = readJsonList(file);
          bool changed = false;
          for (json::value& entry : winners) {
            json::object* w = entry.if_object();
            if (!w) continue;
            const json::value* round = w->if_contains("round");
            const json::value* country = w->if_contains("countryAr");
            const json::value* name = w->if_contains("name");
            const json::value* phone = w->if_contains("phone");
            // Leader and assistants share the round and the country, so the name is what tells
            // their records apart.
            if (!round || !isJsonNumber(*round) || !country || !country->is_string() || !name ||
                *name != contact.at("name"))
              continue;
            // The medal's "country" and the record's "countryAr" are both written from the same
            // Arabic country name, which is why they can be compared as text.
            if (!won.contains({jsonInt(*round), std::string(country->get_string())})) continue;
            if (phone && phone->is_string() && !phone->get_string().empty()) continue;  // given before: kept
            for (const auto& [key, value] : contact) (*w)[key] = value;
            changed = true;
          }
          // Nothing is written when no record matched or all had their details already.
          if (changed) writeAtomic(file, writeJson(winners));
        } catch (const std::exception& e) {
          ++w_.keeping.failedSaves();
          w_.log(std::string("winners.json not completed: ") + e.what());
        }
      });
}

}  // namespace dravik
