#include "online/state_assembler.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/json_util.h"
#include "online/delta.h"
#include "online/public_world.h"

namespace dravik {

namespace {

// A sequence number: a whole number of any JSON kind.
std::int64_t assemblerSeq(const json::object& message, std::string_view key) {
  const json::value* v = message.if_contains(key);
  if (!v || !isJsonNumber(*v)) throw JsonFormatError(std::string(key), "is not a number");
  if (v->is_double() && v->get_double() != std::floor(v->get_double()))
    throw JsonFormatError(std::string(key), "is not a whole number");
  return withPath(key, [&] { return jsonInt(*v); });
}

bool assemblerIs(const json::value& record, std::string_view key, std::int64_t n) {
  if (!record.is_object()) return false;
  const json::value* v = record.get_object().if_contains(key);
  return v && isJsonNumber(*v) && jsonReal(*v) == static_cast<double>(n);
}

double assemblerOrder(const json::value& record, std::string_view key) {
  if (!record.is_object()) return 0;
  const json::value* v = record.get_object().if_contains(key);
  return v && isJsonNumber(*v) ? jsonReal(*v) : 0;
}

// A record of a merge: copied from the held world, which gets it back, or
// moved from the private part, which is used once.
struct AssemblerRecord {
  const json::value* value;
  json::value* movable = nullptr;  // set for the private part's records
  double order = 0;                // its key, read once
  json::value* home = nullptr;     // a held world's record lent to the merge, to go back
};

// The records of both lists in one list ordered by key, equal keys in list
// order; the held world's records come first. Each list is almost always in
// order already: then the two are merged, which orders them as the sort does.
json::array assemblerMerged(std::vector<AssemblerRecord> records, std::size_t fromWorld, std::string_view key,
                            const json::storage_ptr& sp,
                            std::vector<std::pair<json::value*, std::size_t>>* lent = nullptr) {
  bool sorted = true;
  for (std::size_t i = 0; i < records.size(); ++i) {
    AssemblerRecord& r = records[i];
    r.order = assemblerOrder(*r.value, key);
    if (std::isnan(r.order) || (i && i != fromWorld && r.order < records[i - 1].order)) sorted = false;
  }
  const auto before = [](const AssemblerRecord& a, const AssemblerRecord& b) { return a.order < b.order; };
  if (sorted) {
    std::vector<AssemblerRecord> merged(records.size());
    std::merge(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(fromWorld),
               records.begin() + static_cast<std::ptrdiff_t>(fromWorld), records.end(), merged.begin(),
               before);
    records = std::move(merged);
  } else {
    std::stable_sort(records.begin(), records.end(), before);
  }
  json::array out(sp);
  out.reserve(records.size());
  for (const AssemblerRecord& r : records) {
    if (r.home) {
      lent->emplace_back(r.home, out.size());
      out.emplace_back(std::move(*r.home));
    } else if (r.movable) {
      out.emplace_back(std::move(*r.movable));
    } else {
      out.emplace_back(*r.value);
    }
  }
  return out;
}

const json::array& assemblerList(const json::value* v) {
  static const json::array empty;
  return v && v->is_array() ? v->get_array() : empty;
}

}  // namespace

StateAssembler::StateAssembler() {
  out_.reserve(5);
  out_.emplace("op", "state");
  out_.emplace("seq", std::int64_t{-1});
  out_.emplace("state", json::object());
  out_.emplace("notices", json::array());
  out_.emplace("round", nullptr);
}

void StateAssembler::takeOff() {
  if (!lent_.empty()) {
    json::array& letters = out_.at("state").at("messages").get_array();
    for (const auto& [home, at] : lent_) *home = std::move(letters[at]);
    lent_.clear();
  }
  if (!edits_.empty()) edits_.undo(out_.at("state").get_object());
}

const json::object* StateAssembler::add(json::object message) {
  const json::value* op = message.if_contains("op");
  if (!op || !op->is_string()) return nullptr;

  if (op->get_string() == "world") {
    const std::int64_t seq = assemblerSeq(message, "seq");
    json::value* state = message.if_contains("state");
    if (!state || !state->is_object()) throw JsonFormatError("state", "is not a map");
    edits_.clear();
    lent_.clear();
    // Assigned across memories the tree is copied to the heap; a decoded frame is there already.
    out_["state"] = std::move(*state);
    json::value* round = message.if_contains("round");
    out_["round"] = round ? std::move(*round) : json::value();
    holdsWorld_ = true;
    worldSeq_ = seq;
    gap_ = false;
  } else if (op->get_string() == "wd") {
    // Any "wd" that is not applied leaves the held world behind the round:
    // the gap asks for a whole one, since a quiet round may send no other "wd".
    std::int64_t seq = 0;
    try {
      seq = assemblerSeq(message, "seq");
      const std::int64_t from = assemblerSeq(message, "from");
      if (!holdsWorld_ || from != worldSeq_) {
        gap_ = true;
        return nullptr;
      }
      json::value* p = message.if_contains("p");
      if (!p || !p->is_array()) throw JsonFormatError("p", "is not a list");
      json::array& patches = p->get_array();
      for (const json::value& d : patches)
        if (!jsonDeltaKeepsMap(d))
          throw JsonDeltaError(JsonDeltaError::Kind::type, "",
                               "a delta makes the world something else than a map");
      takeOff();
      json::value& state = out_.at("state");
      // All or none, checked before the world changes; their values move into it.
      jsonPatchAll(state, std::move(patches));
    } catch (...) {
      gap_ = true;
      throw;
    }
    json::value* round = message.if_contains("round");
    out_["round"] = round ? std::move(*round) : json::value();
    worldSeq_ = seq;
  } else if (op->get_string() == "mine") {
    const std::int64_t seq = assemblerSeq(message, "seq");
    const json::value* body = message.if_contains("mine");
    if (!body || !body->is_object()) throw JsonFormatError("mine", "is not a map");
    const json::value* player = body->get_object().if_contains("player");
    if (!player || !isJsonNumber(*player)) throw JsonFormatError("mine.player", "is not a number");
    withPath("mine.player", [&] { return jsonInt32(*player); });
    heldMine_ = json::value(std::move(message), json::storage_ptr());
    mineSeq_ = seq;
  } else {
    return nullptr;
  }

  if (holdsWorld_ && heldMine_.is_object() && worldSeq_ == mineSeq_ && worldSeq_ > lastSeq_)
    return assemble();
  return nullptr;
}

const json::object* StateAssembler::assemble() {
  takeOff();
  json::object& state = out_.at("state").get_object();
  const json::storage_ptr sp = state.storage();
  // A private part is laid over one world only (the next state has a new
  // sequence number and so a new part): its records are moved, not copied.
  json::object& mine = heldMine_.get_object();
  json::object& body = mine.at("mine").get_object();
  const int player = jsonInt32(body.at("player"));
  const auto bodyValue = [&](std::string_view key) { return body.if_contains(key); };
  // Writes state[key] = value, keeping the held world's value.
  const auto put = [&](std::string_view key, json::value value) {
    edits_.keep(state, key);
    state[key] = std::move(value);
  };

  put("player", player);

  // The player's country with its ledger over the public figures.
  if (json::value* ledger = bodyValue("ledger"); ledger && ledger->is_object()) {
    const json::value* countries = state.if_contains("countries");
    if (countries && countries->is_array() && player >= 0 &&
        static_cast<std::size_t>(player) < countries->get_array().size() &&
        countries->get_array()[static_cast<std::size_t>(player)].is_object()) {
      // Each key set in place, the public value kept: the country holds some
      // 150 keys, the ledger a few dozen.
      const auto p = static_cast<std::size_t>(player);
      for (auto& kv : ledger->get_object()) {
        edits_.keep(state, "countries", p, kv.key());
        state.at("countries").get_array()[p].get_object()[kv.key()] = std::move(kv.value());
      }
    }
  }

  const json::value* tally = bodyValue("tally");
  if (json::value* stats = state.if_contains("stats"); stats && stats->is_object()) {
    if (tally && tally->is_object())
      for (const auto& kv : tally->get_object()) {
        edits_.keep(state, "stats", kv.key());
        state.at("stats").get_object()[kv.key()] = kv.value();
      }
  } else {
    put("stats", tally && tally->is_object() ? json::value(*tally, sp) : json::value(json::object(sp)));
  }

  for (std::string_view key : {"proposals", "pending", "intel"}) {
    json::value* own = bodyValue(key);
    put(key, own && own->is_array() ? json::value(std::move(*own), sp) : json::value(json::array(sp)));
  }
  for (std::string_view key : {"amail", "fut"})
    if (json::value* own = bodyValue(key); own && own->is_array()) put(key, json::value(std::move(*own), sp));

  if (const json::value* secret = bodyValue("streaty");
      secret && secret->is_array() && !secret->get_array().empty()) {
    const json::value* old = edits_.keep(state, "treaties");
    json::array treaties(assemblerList(old), sp);
    for (const json::value& t : secret->get_array()) treaties.emplace_back(t);
    state["treaties"] = std::move(treaties);
  }

  // The held world's records are only read here: edits_ holds them to put back.
  if (json::value* own = bodyValue("blog"); own && own->is_array()) {
    const json::value* old = edits_.keep(state, "blog");
    std::vector<AssemblerRecord> records;
    for (const json::value& b : assemblerList(old))
      if (!assemblerIs(b, "a", player) && !assemblerIs(b, "f", player)) records.push_back({&b});
    const std::size_t fromWorld = records.size();
    for (json::value& b : own->get_array()) records.push_back({&b, &b});
    state["blog"] = assemblerMerged(std::move(records), fromWorld, "d", sp);
  }

  {
    // The held world's letters are lent to the state's list and go back on
    // takeOff: the public forum and hall are hundreds of letters to copy.
    json::value* old = edits_.keep(state, "messages");
    std::vector<AssemblerRecord> letters;
    json::array* held = old && old->is_array() ? &old->get_array() : nullptr;
    const json::array& world = held ? *held : assemblerList(nullptr);
    json::value* own = bodyValue("messages");
    if (own && !own->is_array()) own = nullptr;
    letters.reserve(world.size() + (own ? own->get_array().size() : 0));
    if (held)
      for (json::value& m : *held) letters.push_back({&m, nullptr, 0, &m});
    const std::size_t fromWorld = letters.size();
    if (own)
      for (json::value& m : own->get_array()) letters.push_back({&m, &m});
    state["messages"] = assemblerMerged(std::move(letters), fromWorld, "id", sp, &lent_);
  }

  if (const json::value* forces = bodyValue("forces"); forces && forces->is_object())
    _restoreForces(state, forces->get_object(), &edits_);

  lastSeq_ = worldSeq_;
  out_["seq"] = worldSeq_;
  const json::value* notices = mine.if_contains("notices");
  out_["notices"] = notices && notices->is_array() ? *notices : json::value(json::array());
  return &out_;
}

}  // namespace dravik
