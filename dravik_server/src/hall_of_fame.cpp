/*
 * Builds the merged list of finished rounds and hands it to a callback. A fresh cached list is
 * passed on at once. Otherwise get() copies this server's history, asks each fleet server that has
 * a domain for its own on an HTTP worker, then posts back to the strand, where the records are
 * merged, sorted, cut to the cap and cached. The cache and its build time are written only in that
 * posted step, so the worker touches neither. A server that fails costs its own rounds and a log
 * line, not the list.
 */
#include "hall_of_fame.h"

#include <algorithm>
#include <stdexcept>

#include "model/json_util.h"
#include "net/http_client.h"
#include "round_finish.h"

namespace dravik {

namespace {

constexpr auto kHallKept = std::chrono::minutes(10);
constexpr std::size_t kHallEntries = 60;

// Sort key of a record: a string "ended" gives its bare text, any other value its JSON text, and a
// missing one or a non-object record gives "null", so the comparison needs no special cases.
std::string _endedText(const json::value& record) {
  const json::value* ended = record.is_object() ? record.get_object().if_contains("ended") : nullptr;
  if (!ended) return "null";
  return ended->is_string() ? std::string(ended->get_string()) : writeJson(*ended);
}

json::value _keyOr(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v ? *v : json::value(nullptr);
}

json::object _hallEntry(const json::object& record) {
  json::object entry;
  entry["name"] = _keyOr(record, "name");
  // Every entry names its round's number: a server's name alone says nothing of which of its rounds it was.
  const json::value* round = record.if_contains("round");
  // A record named "X" with round 7 becomes "X · جولة 7", while one already named "جولة 7" stays
  // as it is. Without a numeric round or a text name nothing is appended.
  if (round && isJsonNumber(*round) && entry["name"].is_string()) {
    const std::string number = "جولة " + std::to_string(jsonInt(*round));
    if (entry["name"].get_string() != number)
      entry["name"] = std::string(entry["name"].get_string()) + " · " + number;
  }
  entry["ended"] = _keyOr(record, "ended");
  json::array top;
  if (const json::value* results = record.if_contains("results"); results && results->is_array()) {
    for (const json::value& r : results->get_array()) {
      if (top.size() == 3) break;
      const json::object empty;
      // A result that is not an object still takes one of the three places, with null in each
      // field, so the later ones do not move up.
      const json::object& o = r.is_object() ? r.get_object() : empty;
      top.push_back(json::object{
          {"name", _keyOr(o, "name")}, {"countryAr", _keyOr(o, "countryAr")}, {"score", _keyOr(o, "score")}});
    }
  }
  entry["top"] = std::move(top);
  const json::value* blocs = record.if_contains("blocs");
  const bool blocRound = blocs && blocs->is_array() && !blocs->get_array().empty();
  // A non-empty "blocs" list wins and its first element is taken as the leader. Only without one
  // is "topBloc" copied whole, and with neither the entry has no "bloc" key.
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

HallOfFame::HallOfFame(Wiring wiring) : w_(std::move(wiring)) {}

void HallOfFame::get(std::function<void(json::array)> done) {
  // On a cache hit the callback runs before get() returns; otherwise it runs from the work posted
  // to the strand.
  if (hall_ && w_.clock() - built_ < kHallKept) {
    done(*hall_);
    return;
  }
  auto records = std::make_shared<json::array>(w_.roundEnd->history());
  struct Asked {
    std::string id;
    std::string name;
    std::string domain;
  };
  std::vector<Asked> fleet;
  // The fields needed are copied here, so the worker reads none of the node records.
  for (const NodeRecord& node : w_.nodes->records())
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
      try {
        const HttpResult result = w_.http.perform(call);
        if (!result.ok()) throw std::runtime_error(result.failure);
        const json::value list = parseJson(result.body);
        // Thrown into the catch below, so a wrong answer is treated like a failed call. The whole
        // answer is parsed before any round is taken, so a malformed one adds nothing.
        if (!list.is_array()) throw std::runtime_error("not a JSON list");
        for (const json::value& r : list.get_array()) {
          if (!r.is_object()) continue;
          json::object copy = r.get_object();
          // Replaces whatever name the remote record had with the one this server knows it by;
          // _hallEntry later adds the round number to it.
          copy["name"] = server.name;
          found.push_back(std::move(copy));
        }
      } catch (const std::exception& e) {
        failures.push_back("hall of fame: " + server.id + " unreachable: " + e.what());
      }
    }
    w_.strand.post([this, records, found = std::move(found), failures = std::move(failures),
                    done = std::move(done)]() mutable {
      for (const std::string& line : failures) w_.log(line);
      for (json::value& r : found) records->push_back(std::move(r));
      // The pointers lead into the records array, so they are gathered only after the last
      // push_back, which could move its elements.
      std::vector<const json::value*> sorted;
      for (const json::value& r : *records) sorted.push_back(&r);
      // Stable, so records with equal keys keep their gathering order: this server's first, then
      // the fleet's in the order asked.
      std::stable_sort(sorted.begin(), sorted.end(), [](const json::value* a, const json::value* b) {
        return _endedText(*a) > _endedText(*b);
      });
      json::array hall;
      for (const json::value* r : sorted) {
        if (hall.size() == kHallEntries) break;
        if (r->is_object()) hall.push_back(_hallEntry(r->get_object()));
      }
      built_ = w_.clock();
      // Copied before the move below; the other way round would cache an emptied array.
      hall_ = hall;
      done(std::move(hall));
    });
  };
  if (!ask) {
    work();
  } else {
    w_.http.run(std::move(work));
  }
}

}  // namespace dravik
