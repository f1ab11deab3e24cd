/*
 * Saves and loads the medieval part of a world and answers who is married to whom. MedievalState
 * passes each house and marriage to that type's own toJson and fromJson, whose keys must match in
 * pairs. Unset house fields are left out on saving, and the reader puts the same unset values
 * back. A marriage is one record with two sides, so both lookups test first and second.
 */
#include "model/medieval_state.h"

#include <algorithm>

#include "model/int_keyed_json.h"
#include "model/json_util.h"

namespace dravik {

json::object RoyalHouse::toJson() const {
  json::object o(jsonStorage());
  o.reserve(10);
  o["d"] = dynasty;
  o["t"] = title;
  o["r"] = ruler;
  o["rb"] = rulerBorn;
  // The birth year goes out only with an heir; without one, a leftover heirBorn is dropped and
  // reads back as 0.
  if (heir) {
    o["h"] = *heir;
    o["hb"] = heirBorn;
  }
  // Day 0 and country 0 count as set, hence >= 0 here and in the two tests below. The fallback of
  // -1 in fromJson must stay below zero to match.
  if (regencyUntil >= 0) o["rg"] = regencyUntil;
  if (crisisUntil >= 0) o["cr"] = crisisUntil;
  if (claimant >= 0) o["cl"] = claimant;
  o["rs"] = reignSince;
  return o;
}

RoyalHouse RoyalHouse::fromJson(const json::value& v) {
  JsonIn in(v);
  RoyalHouse h;
  h.dynasty = in.text("d");
  h.title = in.text("t");
  h.ruler = in.text("r");
  h.rulerBorn = in.integer("rb");
  h.heir = in.optText("h");
  h.heirBorn = in.integer("hb", 0);
  h.regencyUntil = in.integer("rg", -1);
  h.crisisUntil = in.integer("cr", -1);
  h.claimant = in.integer("cl", -1);
  h.reignSince = in.integer("rs", 1200);
  return h;
}

json::object RoyalMarriage::toJson() const {
  json::object o(jsonStorage());
  o.reserve(4);
  o["a"] = first;
  o["b"] = second;
  o["d"] = day;
  o["t"] = text;
  return o;
}

RoyalMarriage RoyalMarriage::fromJson(const json::value& v) {
  JsonIn in(v);
  RoyalMarriage m;
  m.first = in.integer("a");
  m.second = in.integer("b");
  m.day = in.integer("d");
  m.text = in.text("t");
  return m;
}

json::object MedievalState::toJson() const {
  json::object o(jsonStorage());
  o.reserve(4);
  o["h"] = intKeyedToJson(houses, [](const RoyalHouse& house) { return house.toJson(); });
  json::array m(jsonStorage());
  m.reserve(marriages.size());
  for (const RoyalMarriage& marriage : marriages) m.push_back(marriage.toJson());
  o["m"] = std::move(m);
  // A running total: rounded, a reloaded world would go on summing from
  // another figure than the world that was saved.
  o["p"] = intKeyedToJson(tribute, [](double paid) { return json::value(paid); });
  json::array x(jsonStorage());
  x.reserve(calendarDone.size());
  for (const std::string& key : calendarDone) x.emplace_back(key);
  o["x"] = std::move(x);
  return o;
}

MedievalState MedievalState::fromJson(const json::value& v) {
  MedievalState s;
  if (v.is_null()) return s;
  JsonIn in(v);
  s.houses = optIntKeyed<RoyalHouse>(in, "h", [](const json::value& x) { return RoyalHouse::fromJson(x); });
  s.marriages = in.optRecords<RoyalMarriage>("m");
  s.tribute = optIntKeyed<double>(in, "p", [](const json::value& x) { return jsonReal(x); });
  const json::array& done = in.listOrEmpty("x");
  // Copies the texts into a list of their own first, so the loop below can move them without
  // touching the JSON. One entry that is not a text fails the whole read.
  std::vector<std::string> keys = withPath("x", [&] {
    return readList<std::string>(done, [](const json::value& key) {
      if (!key.is_string()) throw JsonFormatError("", "expected a text");
      return std::string(key.get_string());
    });
  });
  // A set: a key listed twice is kept once.
  for (std::string& key : keys) {
    // The first occurrence keeps its place: "a", "b", "a" loads as "a", "b".
    if (std::find(s.calendarDone.begin(), s.calendarDone.end(), key) == s.calendarDone.end()) {
      s.calendarDone.push_back(std::move(key));
    }
  }
  return s;
}

// With marriages (3, 7), (9, 3) and (3, 7), country 3 gets 7, 9, 7. The else keeps one marriage
// from adding two entries.
std::vector<std::int64_t> MedievalState::spousesOf(std::int64_t country) const {
  std::vector<std::int64_t> out;
  for (const RoyalMarriage& m : marriages) {
    if (m.first == country) {
      out.push_back(m.second);
    } else if (m.second == country) {
      out.push_back(m.first);
    }
  }
  return out;
}

// The order of the two countries does not matter: a marriage (3, 7) also answers for 7 and 3.
bool MedievalState::married(std::int64_t a, std::int64_t b) const {
  return std::any_of(marriages.begin(), marriages.end(), [&](const RoyalMarriage& m) {
    return (m.first == a && m.second == b) || (m.first == b && m.second == a);
  });
}

}  // namespace dravik
