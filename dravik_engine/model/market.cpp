/*
 * Converts price shocks, the market state and trade offers to JSON objects with short keys and
 * back. Each toJson has a fromJson that relies on the same keys and shapes, so a change to one
 * side needs the same change on the other. MarketState hands its shocks to PriceShock, and the
 * helpers in the unnamed namespace check and convert its nested lists and maps. Those list helpers
 * throw JsonFormatError on a wrong shape.
 */
#include "model/market.h"

#include "model/int_keyed_json.h"
#include "model/json_util.h"

namespace dravik {

json::object PriceShock::toJson() const {
  json::object o(jsonStorage());
  o["g"] = toName(good);
  o["p"] = finiteOr0(percent);
  o["u"] = until;
  return o;
}

PriceShock PriceShock::fromJson(const json::value& v) {
  JsonIn in(v);
  PriceShock s;
  s.good = in.enumeration<Good>("g");
  s.percent = in.real("p");
  s.until = in.integer("u");
  return s;
}

namespace {

// Takes a list of any length, since a good's history has no fixed size.
std::vector<double> readReals(const json::value& v) {
  if (!v.is_array()) throw JsonFormatError("", "expected a list");
  return readList<double>(v.get_array(), [](const json::value& x) { return jsonReal(x); });
}

// Reads the pair that MarketState::toJson writes for a member: [5, 0.25] becomes country 5 with a
// share of 0.25. The size check keeps both indexes below in range.
UnionShare readUnionShare(const json::value& v) {
  if (!v.is_array() || v.get_array().size() != 2) throw JsonFormatError("", "expected [country, share]");
  const json::array& pair = v.get_array();
  return {withPath("[0]", [&] { return jsonInt(pair[0]); }),
          withPath("[1]", [&] { return jsonReal(pair[1]); })};
}

std::vector<UnionShare> readUnionShares(const json::value& v) {
  if (!v.is_array()) throw JsonFormatError("", "expected a list");
  return readList<UnionShare>(v.get_array(), readUnionShare);
}

double realOf(const json::value& v) {
  return jsonReal(v);
}
json::value realToJson(double x) {
  return finiteOr0(x);
}

}  // namespace

json::object MarketState::toJson() const {
  json::object o(jsonStorage());
  o.reserve(7);
  o["p"] = doublesToJson(prices);
  o["b"] = doublesToJson(outsideBalance);
  json::array h(jsonStorage());
  h.reserve(history.size());
  for (const auto& prices : history) h.push_back(doublesToJson(prices));
  o["h"] = std::move(h);
  json::array s(jsonStorage());
  s.reserve(shocks.size());
  for (const PriceShock& shock : shocks) s.push_back(shock.toJson());
  o["s"] = std::move(s);
  // Left out while empty, as are the two maps below, so fromJson has to accept that these keys are
  // missing.
  if (!unionMembers.empty()) {
    o["un"] = intKeyedToJson(unionMembers, [](const std::vector<UnionShare>& members) {
      json::array list(jsonStorage());
      list.reserve(members.size());
      for (const auto& [country, share] : members) list.push_back(json::array{country, finiteOr0(share)});
      return list;
    });
  }
  if (!unionTargets.empty()) o["ut"] = intKeyedToJson(unionTargets, realToJson);
  if (!unionVotes.empty()) {
    o["uv"] = intKeyedToJson(unionVotes, [](const OrderedMap<std::int64_t, double>& votes) {
      return intKeyedToJson(votes, realToJson);
    });
  }
  return o;
}

// Supply and demand have no key, so both are all zeros in the result.
MarketState MarketState::fromJson(const json::value& v) {
  JsonIn in(v);
  MarketState m;
  in.read("p", [&](const json::value& x) { readDoubles(x, m.prices); });
  in.read("b", [&](const json::value& x) { readDoubles(x, m.outsideBalance); });
  // Histories past the saved list stay empty; lists past the last good are ignored.
  const json::array& h = in.list("h");
  // The slot is the good's position in Good, so reordering that enum would hand saved histories to
  // other goods.
  for (std::size_t i = 0; i < std::min(h.size(), m.history.size()); ++i) {
    m.history[i] = withPath("h", [&] { return withIndex(i, [&] { return readReals(h[i]); }); });
  }
  m.shocks = in.records<PriceShock>("s");
  m.unionMembers = optIntKeyed<std::vector<UnionShare>>(in, "un", readUnionShares);
  m.unionTargets = optIntKeyed<double>(in, "ut", realOf);
  m.unionVotes = optIntKeyed<OrderedMap<std::int64_t, double>>(
      in, "uv", [](const json::value& x) { return intKeyedFromJson<double>(x, realOf); });
  return m;
}

json::object TradeOffer::toJson() const {
  json::object o(jsonStorage());
  o.reserve(7);
  o["id"] = id;
  o["s"] = seller;
  o["i"] = item;
  o["q"] = finiteOr0(quantity);
  o["p"] = finiteOr0(price);
  o["d"] = day;
  o["u"] = until;
  return o;
}

TradeOffer TradeOffer::fromJson(const json::value& v) {
  JsonIn in(v);
  TradeOffer t;
  t.id = in.integer("id");
  t.seller = in.integer("s");
  t.item = in.text("i");
  t.quantity = in.real("q");
  t.price = in.real("p");
  t.day = in.integer("d");
  t.until = in.integer("u");
  return t;
}

// "g:oil" gives "oil". An item shorter than two characters gives an empty view, because substr(2)
// would throw on it. The view points into item, so it must not outlive the offer or a change to
// item.
std::string_view TradeOffer::key() const {
  std::string_view all = item;
  return all.size() >= 2 ? all.substr(2) : std::string_view{};
}

}  // namespace dravik
