#include "model/blocs.h"

#include <algorithm>
#include <string_view>

#include "model/json_util.h"

namespace dravik {

namespace {

bool contains(const std::vector<std::int64_t>& list, std::int64_t x) {
  return std::find(list.begin(), list.end(), x) != list.end();
}

// Names in a role's powers that match no power are dropped rather than failing
// the read, and a power listed twice is kept once.
std::vector<BlocPower> readPowers(const json::array& list) {
  std::vector<BlocPower> out;
  for (const json::value& e : list) {
    if (!e.is_string()) continue;
    auto power = fromName<BlocPower>(e.get_string());
    if (power && std::find(out.begin(), out.end(), *power) == out.end()) out.push_back(*power);
  }
  return out;
}

OrderedMap<std::string, std::int64_t> readPacts(const JsonIn& in) {
  OrderedMap<std::string, std::int64_t> out;
  if (!in.has("pa")) return out;
  for (const auto& kv : in.obj("pa")) {
    std::int64_t day =
        withPath("pa", [&] { return withPath(kv.key(), [&] { return jsonInt(kv.value()); }); });
    out.insertOrAssign(std::string(kv.key()), day);
  }
  return out;
}

}  // namespace

// ---- BlocRole ------------------------------------------------------------------------------

json::object BlocRole::toJson() const {
  json::object o(jsonStorage());
  o["id"] = id;
  o["n"] = name;
  json::array p(jsonStorage());
  for (BlocPower power : powers) p.emplace_back(toName(power));
  o["p"] = std::move(p);
  return o;
}

BlocRole BlocRole::fromJson(const json::value& v) {
  JsonIn in(v);
  BlocRole r;
  r.id = in.integer("id");
  r.name = in.text("n");
  r.powers = readPowers(in.listOrEmpty("p"));
  return r;
}

// ---- BlocEntry -----------------------------------------------------------------------------

json::object BlocEntry::toJson() const {
  json::object o(jsonStorage());
  o.reserve(6);
  o["d"] = day;
  if (outflow) o["o"] = true;
  o["m"] = member;
  o["b"] = by;
  o["a"] = finiteOr0(amount);
  if (!note.empty()) o["n"] = note;
  return o;
}

BlocEntry BlocEntry::fromJson(const json::value& v) {
  JsonIn in(v);
  BlocEntry e;
  e.day = in.integer("d");
  e.outflow = in.flag("o");
  e.member = in.integer("m");
  e.by = in.integer("b");
  e.amount = in.real("a");
  e.note = in.text("n", "");
  return e;
}

// ---- BlocWarAsk ----------------------------------------------------------------------------

json::object BlocWarAsk::toJson() const {
  json::object o(jsonStorage());
  o.reserve(5);
  o["id"] = id;
  o["m"] = member;
  o["t"] = target;
  o["g"] = goal;
  o["d"] = day;
  return o;
}

BlocWarAsk BlocWarAsk::fromJson(const json::value& v) {
  JsonIn in(v);
  BlocWarAsk a;
  a.id = in.integer("id");
  a.member = in.integer("m");
  a.target = in.integer("t");
  a.goal = in.text("g");
  a.day = in.integer("d");
  return a;
}

// ---- Bloc ----------------------------------------------------------------------------------

// As string views the lengths are compared first: these run for every bloc on every alliance question.
bool Bloc::military() const {
  const std::string_view k = kind;
  return k == std::string_view("military") || k == std::string_view("comprehensive");
}

bool Bloc::economic() const {
  const std::string_view k = kind;
  return k == std::string_view("economic") || k == std::string_view("comprehensive") ||
         k == std::string_view("energy");
}

const BlocRole* Bloc::roleOf(std::int64_t country) const {
  const std::int64_t* roleId = holders.get(country);
  if (!roleId) return nullptr;
  auto it = std::find_if(roles.begin(), roles.end(), [&](const BlocRole& r) { return r.id == *roleId; });
  return it == roles.end() ? nullptr : &*it;
}

bool Bloc::can(std::int64_t country, BlocPower power) const {
  if (country == leader) return true;
  if (!contains(members, country)) return false;
  const BlocRole* role = roleOf(country);
  return role && std::find(role->powers.begin(), role->powers.end(), power) != role->powers.end();
}

json::object Bloc::toJson() const {
  json::object o(jsonStorage());
  o.reserve(16);
  o["id"] = id;
  o["n"] = name;
  o["k"] = kind;
  o["c"] = color;
  o["m"] = intsToJson(members);
  o["l"] = leader;
  o["f"] = founded;
  if (!applicants.empty()) o["ap"] = intsToJson(applicants);
  if (!roles.empty()) {
    json::array list(jsonStorage());
    for (const BlocRole& r : roles) list.emplace_back(r.toJson());
    o["ro"] = std::move(list);
  }
  if (!holders.empty()) o["ho"] = intIntMapToJson(holders);
  if (warBan) o["wb"] = true;
  if (!warAsks.empty()) {
    json::array list(jsonStorage());
    for (const BlocWarAsk& a : warAsks) list.emplace_back(a.toJson());
    o["wa"] = std::move(list);
  }
  if (treasury > 0) o["tr"] = finiteOr0(treasury);
  if (!log.empty()) {
    json::array list(jsonStorage());
    for (const BlocEntry& e : log) list.emplace_back(e.toJson());
    o["lg"] = std::move(list);
  }
  if (!pacts.empty()) {
    json::object p(jsonStorage());
    for (const auto& [other, day] : pacts) p[other] = day;
    o["pa"] = std::move(p);
  }
  if (!leaderVotes.empty()) o["vt"] = intIntMapToJson(leaderVotes);
  return o;
}

Bloc Bloc::fromJson(const json::value& v) {
  JsonIn in(v);
  Bloc b;
  b.id = in.text("id");
  b.name = in.text("n");
  b.kind = in.text("k");
  b.color = in.integer("c");
  b.members = in.read("m", readInts);
  b.leader = in.integer("l");
  b.founded = in.integer("f");
  b.applicants = in.read("ap", readInts);
  b.roles = in.optRecords<BlocRole>("ro");
  b.holders = in.read("ho", intIntMapFromJson);
  b.warBan = in.flag("wb");
  b.warAsks = in.optRecords<BlocWarAsk>("wa");
  b.treasury = in.real("tr", 0);
  b.log = in.optRecords<BlocEntry>("lg");
  b.pacts = readPacts(in);
  b.leaderVotes = in.read("vt", intIntMapFromJson);
  return b;
}

}  // namespace dravik
