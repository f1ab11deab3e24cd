// What players see of the round and of past rounds: the round description,
// the standings it is built from, the history and the fleet's hall of fame.

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/season_system.h"
#include "engine/sim.h"
#include "model/json_util.h"
#include "net/http_client.h"
#include "online/protocol.h"
#include "player_registry.h"
#include "server.h"

namespace dravik {

namespace {

// A finished hall is served unchanged for this long, so a round that ends on another server can
// take up to ten minutes to appear.
constexpr auto kHallKept = std::chrono::minutes(10);
constexpr std::size_t kHallEntries = 60;

// A sort key compared as text. A value that is not a string is used in its JSON form, so records
// from other servers with unexpected fields compare instead of throwing.
std::string _endedText(const json::value& record) {
  const json::value* ended = record.is_object() ? record.get_object().if_contains("ended") : nullptr;
  if (!ended) return "null";
  return ended->is_string() ? std::string(ended->get_string()) : writeJson(*ended);
}

// A missing key becomes null, so the entry has the same keys whatever the record held.
json::value _keyOr(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v ? *v : json::value(nullptr);
}

// The record may come from another server, so each field's type is checked before it is used.
json::object _hallEntry(const json::object& record) {
  json::object entry;
  entry["name"] = _keyOr(record, "name");
  // Every entry names its round's number: a server's name alone says nothing of which of its rounds it was.
  const json::value* round = record.if_contains("round");
  // A round called A with number 7 becomes A followed by the numbered name; a round already called
  // by just that numbered name is not given it twice. A name that is not text is left alone.
  if (round && isJsonNumber(*round) && entry["name"].is_string()) {
    const std::string number = "جولة " + std::to_string(jsonInt(*round));
    if (entry["name"].get_string() != number) entry["name"] = std::string(entry["name"].get_string()) + " · " + number;
  }
  entry["ended"] = _keyOr(record, "ended");
  json::array top;
  if (const json::value* results = record.if_contains("results"); results && results->is_array()) {
    for (const json::value& r : results->get_array()) {
      if (top.size() == 3) break;
      // Stands in for a result that is not an object, which then shows as a row of nulls.
      const json::object empty;
      const json::object& o = r.is_object() ? r.get_object() : empty;
      top.push_back(json::object{{"name", _keyOr(o, "name")}, {"countryAr", _keyOr(o, "countryAr")}, {"score", _keyOr(o, "score")}});
    }
  }
  entry["top"] = std::move(top);
  const json::value* blocs = record.if_contains("blocs");
  // A round with listed blocs shows the first of them. Otherwise the record's "topBloc" is taken
  // whole, and with neither the entry has no "bloc" key.
  const bool blocRound = blocs && blocs->is_array() && !blocs->get_array().empty();
  if (blocRound) {
    const json::value& first = blocs->get_array().front();
    const json::object empty;
    const json::object& o = first.is_object() ? first.get_object() : empty;
    entry["bloc"] = json::object{{"name", _keyOr(o, "name")}, {"score", _keyOr(o, "score")}};
  } else if (const json::value* top = record.if_contains("topBloc")) {
    entry["bloc"] = *top;
  }
  const json::value* battles = record.if_contains("battles");
  entry["battles"] = battles ? *battles : json::value(json::array());
  return entry;
}

}  // namespace

std::vector<PlayerRecord*> DravikServer::_humans() const {
  std::vector<PlayerRecord*> out;
  for (const auto& a : players_->all())
    if (_leads(*a)) out.push_back(a.get());
  return out;
}

std::vector<std::pair<PlayerRecord*, double>> DravikServer::_standings() const {
  const GameState& world = round_->state();
  SeasonSystem season(*round_->sim);
  std::vector<std::pair<PlayerRecord*, double>> out;
  for (PlayerRecord* a : _humans()) {
    const int c = static_cast<int>(*a->country);
    // Leaders of dead countries drop out here but stay in _humans(), so the player count in _info
    // can exceed the number of ranked leaders.
    if (c < 0 || c >= static_cast<int>(world.countries.size()) || !world.countries[c].alive) continue;
    out.emplace_back(a, season.points(c));
  }
  // Equal points as every board shows them (whole) go to the better world rank, then by name:
  // both are on the board too, where the order of the accounts is not.
  auto shown = [](double points) { return std::isfinite(points) ? std::llround(points) : 0LL; };
  // A rank of 0 or below is treated as the worst possible, so among equal points rank 5 comes
  // before rank 0.
  auto rank = [&](const PlayerRecord* a) {
    const std::int64_t r = world.countries[static_cast<std::size_t>(*a->country)].rank;
    return r > 0 ? r : std::numeric_limits<std::int64_t>::max();
  };
  // Compares the rounded points: 10.4 and 9.6 both show as 10, so with world ranks 7 and 3 the
  // leader with 9.6 goes first.
  std::stable_sort(out.begin(), out.end(), [&](const auto& x, const auto& y) {
    if (shown(x.second) != shown(y.second)) return shown(x.second) > shown(y.second);
    if (rank(x.first) != rank(y.first)) return rank(x.first) < rank(y.first);
    return x.first->name < y.first->name;
  });
  return out;
}

// Counts countries that are alive and own at least one province, so the capacity shrinks as
// countries fall. With 50 places allowed and 42 such countries it is 42. Provinces whose owner is
// outside the country list count for nobody.
int DravikServer::_capacity() const {
  const GameState& world = round_->state();
  std::vector<bool> holds(world.countries.size(), false);
  for (const auto& p : world.provinces)
    if (p.owner >= 0 && p.owner < static_cast<int>(holds.size())) holds[p.owner] = true;
  int living = 0;
  for (std::size_t c = 0; c < world.countries.size(); ++c) living += world.countries[c].alive && holds[c] ? 1 : 0;
  return std::min(round_->maxPlayers, living);
}

// The board argument limits only the leader rows; the player count, the taken countries and the
// names cover every leader.
RoundInfo DravikServer::_info(std::size_t board) const {
  const GameState& world = round_->state();
  SeasonSystem season(*round_->sim);
  RoundInfo info;
  info.id = round_->id;
  info.start = round_->start;
  info.end = round_->end;
  info.day = static_cast<int>(world.day);
  const std::vector<PlayerRecord*> humans = _humans();
  info.players = static_cast<int>(humans.size());
  info.max = _capacity();
  info.mpd = round_->realMinutesPerDay();
  // The moment the current day ends, counted from the round's start. With a start day of 100 and
  // today 102, that is three day lengths after the start.
  info.next = round_->start + std::chrono::duration_cast<std::chrono::microseconds>(round_->dayLength()) *
                                  (world.day - round_->startDay + 1);
  for (const auto& [account, points] : _standings()) {
    // Checked before a row is added, so a limit of 0 gives an empty board.
    if (info.board.size() >= board) break;
    const int c = static_cast<int>(*account->country);
    LeaderEntry e;
    e.name = account->name;
    e.country = atlas_->countries[c].id;
    e.countryAr = atlas_->countries[c].nameAr;
    e.points = points;
    e.rank = static_cast<int>(world.countries[c].rank);
    // Who is in the game now: the friends match's card marks them.
    e.online = online(account->token);
    e.supporter = account->sup;
    const SeasonRecord* record = season.of(c);
    e.eligible = record ? record->eligible : true;
    info.board.push_back(std::move(e));
  }
  info.friends = config_.friends;
  // Uses all the leaders, not the board, so a country counts as taken even when its leader ranks
  // below the cut.
  for (PlayerRecord* a : humans) info.taken.push_back(atlas_->countries[static_cast<int>(*a->country)].id);
  for (PlayerRecord* a : humans) info.nm[atlas_->countries[static_cast<int>(*a->country)].id] = a->name;
  info.reg = round_->registration;
  info.regd = round_->registration ? static_cast<int>(_registered().size()) : 0;
  info.mode = settings_.mode;
  info.ng = _noGold();
  info.fin = round_->finished;
  return info;
}

// Answers through done: at once while the kept hall is fresh, otherwise from a later step on the
// strand, after the other servers have been asked.
void DravikServer::_hallOfFame(std::function<void(json::array)> done) {
  if (hall_ && now() - hallBuilt_ < kHallKept) {
    done(*hall_);
    return;
  }
  // Shared so that it outlives this call. The worker only carries it along; the records are added
  // to it back on the strand.
  auto records = std::make_shared<json::array>(_readHistory());
  struct Asked {
    std::string id;
    std::string name;
    std::string domain;
  };
  // Plain copies of the fields needed, so the worker does not read the node list while the strand
  // may change it.
  std::vector<Asked> fleet;
  for (const NodeRecord& node : nodes->records())
    if (!node.domain.empty()) fleet.push_back(Asked{node.id, node.name, node.domain});
  // One server after the other on a worker; the answers come back to the strand.
  const bool ask = !fleet.empty();
  auto work = [this, fleet = std::move(fleet), records, done = std::move(done)]() mutable {
    std::vector<std::string> failures;
    json::array found;
    for (const Asked& server : fleet) {
      HttpCall call;
      call.url = "https://" + server.domain + "/api/history";
      call.connectLimit = std::chrono::seconds(6);
      call.headLimit = std::chrono::seconds(10);
      // Caught per server: one that fails loses only its own rounds, and the loop goes on to the
      // next.
      try {
        const HttpResult result = http_->perform(call);
        if (!result.ok()) throw std::runtime_error(result.failure);
        const json::value list = parseJson(result.body);
        if (!list.is_array()) throw std::runtime_error("not a JSON list");
        for (const json::value& r : list.get_array()) {
          if (!r.is_object()) continue;
          json::object copy = r.get_object();
          // Replaces the round's own name with the server's; _hallEntry then adds the round number
          // that tells its rounds apart.
          copy["name"] = server.name;
          found.push_back(std::move(copy));
        }
      } catch (const std::exception& e) {
        failures.push_back("hall of fame: " + server.id + " unreachable: " + e.what());
      }
    }
    // The log, the kept hall and the callback are used only in this posted step, so the worker
    // gathers its failures as text until then.
    post([this, records, found = std::move(found), failures = std::move(failures), done = std::move(done)]() mutable {
      for (const std::string& line : failures) _log(line);
      for (json::value& r : found) records->push_back(std::move(r));
      // Pointers into the records, taken only after the last one was added, since growing the
      // array could move them. Equal end times keep this server's rounds ahead of the others'.
      std::vector<const json::value*> sorted;
      for (const json::value& r : *records) sorted.push_back(&r);
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const json::value* a, const json::value* b) { return _endedText(*a) > _endedText(*b); });
      json::array hall;
      for (const json::value* r : sorted) {
        if (hall.size() == kHallEntries) break;
        // Anything that is not an object is skipped without using up one of the sixty entries.
        if (r->is_object()) hall.push_back(_hallEntry(r->get_object()));
      }
      // The ten minutes run from here, after the asking. A hall missing an unreachable server is
      // kept just as long.
      hallBuilt_ = now();
      hall_ = hall;
      done(std::move(hall));
    });
  };
  // With no other server to ask, the work has nothing to wait for and runs right here; its result
  // still comes through post.
  if (!ask) {
    work();
  } else {
    http_->run(std::move(work));
  }
}

// A "url" in the registry rules this out whatever else is set; without it, any one of the three
// other signs is enough.
bool DravikServer::_isHub() const {
  if (registry.contains("url")) return false;
  return nodes->cloudflare().has_value() || !nodes->records().empty() || registry.contains("key");
}

}  // namespace dravik
