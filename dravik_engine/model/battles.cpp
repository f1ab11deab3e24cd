#include "model/battles.h"

#include "model/json_util.h"

namespace dravik {

namespace {

// The four unit maps shared by a battle and its record, each only when not empty.
void writeForces(json::object& o, const UnitMap& af, const UnitMap& df, const UnitMap& alu,
                 const UnitMap& dlu) {
  if (!af.empty()) o.emplace("af", unitMapToJson(af));
  if (!df.empty()) o.emplace("df", unitMapToJson(df));
  if (!alu.empty()) o.emplace("alu", unitMapToJson(alu));
  if (!dlu.empty()) o.emplace("dlu", unitMapToJson(dlu));
}

void readForces(const JsonIn& in, UnitMap& af, UnitMap& df, UnitMap& alu, UnitMap& dlu) {
  af = in.read("af", unitMapFromJson);
  df = in.read("df", unitMapFromJson);
  alu = in.read("alu", unitMapFromJson);
  dlu = in.read("dlu", unitMapFromJson);
}

}  // namespace

// ---- Battle --------------------------------------------------------------------------------

Battle::Battle(int attacker, int defender, int province, int startDay)
    : province(province), attacker(attacker), defender(defender), startDay(startDay) {}

json::object Battle::toJson() const {
  json::object o(jsonStorage());
  o.reserve(10);
  o.emplace("p", province);
  o.emplace("a", attacker);
  o.emplace("d", defender);
  o.emplace("s", startDay);
  o.emplace("al", finiteOr0(attackerLoss));
  o.emplace("dl", finiteOr0(defenderLoss));
  o.emplace("as", attackerCasualties);
  o.emplace("ds", defenderCasualties);
  o.emplace("b", finiteOr0(balance));
  o.emplace("l", lastDay);
  writeForces(o, attackerForces, defenderForces, attackerLostUnits, defenderLostUnits);
  return o;
}

Battle Battle::fromJson(const json::value& v) {
  JsonIn in(v);
  // Read in the order written: arguments are read in no set order.
  const int province = in.int32("p");
  const int attacker = in.int32("a");
  const int defender = in.int32("d");
  Battle b(attacker, defender, province, in.int32("s"));
  b.attackerLoss = in.real("al");
  b.defenderLoss = in.real("dl");
  b.attackerCasualties = in.integer("as");
  b.defenderCasualties = in.integer("ds");
  b.balance = in.real("b");
  b.lastDay = in.int32("l");
  readForces(in, b.attackerForces, b.defenderForces, b.attackerLostUnits, b.defenderLostUnits);
  return b;
}

// ---- BattleRecord --------------------------------------------------------------------------

json::object BattleRecord::toJson() const {
  json::object o(jsonStorage());
  o.reserve(10);
  o.emplace("d", day);
  o.emplace("p", province);
  o.emplace("a", attacker);
  o.emplace("f", defender);
  o.emplace("w", winner);
  o.emplace("as", attackerCasualties);
  o.emplace("ds", defenderCasualties);
  o.emplace("al", roundHalfAway(attackerLoss));
  o.emplace("dl", roundHalfAway(defenderLoss));
  o.emplace("n", days);
  writeForces(o, attackerForces, defenderForces, attackerLostUnits, defenderLostUnits);
  return o;
}

BattleRecord BattleRecord::fromJson(const json::value& v) {
  JsonIn in(v);
  BattleRecord r;
  r.day = in.int32("d");
  r.province = in.int32("p");
  r.attacker = in.int32("a");
  r.defender = in.int32("f");
  r.winner = in.int32("w");
  r.attackerCasualties = in.integer("as");
  r.defenderCasualties = in.integer("ds");
  r.attackerLoss = in.real("al");
  r.defenderLoss = in.real("dl");
  r.days = in.int32("n");
  readForces(in, r.attackerForces, r.defenderForces, r.attackerLostUnits, r.defenderLostUnits);
  return r;
}

// ---- StrikeReport --------------------------------------------------------------------------

json::object StrikeReport::toJson() const {
  json::object o(jsonStorage());
  o.reserve(7);
  o.emplace("d", day);
  o.emplace("a", attacker);
  o.emplace("f", from);
  o.emplace("t", target);
  o.emplace("l", launched);
  o.emplace("i", intercepted);
  o.emplace("x", text);
  return o;
}

StrikeReport StrikeReport::fromJson(const json::value& v) {
  JsonIn in(v);
  StrikeReport s;
  s.day = in.int32("d");
  s.attacker = in.int32("a");
  s.from = in.int32("f");
  s.target = in.int32("t");
  s.launched = in.integer("l");
  s.intercepted = in.integer("i");
  s.text = in.text("x");
  return s;
}

// ---- ForeignBase ---------------------------------------------------------------------------

ForeignBase::ForeignBase(std::int64_t id, int owner, int host, int province, BaseKind kind, int readyDay)
    : id(id), owner(owner), host(host), province(province), kind(kind), readyDay(readyDay) {}

json::object ForeignBase::toJson() const {
  json::object o(jsonStorage());
  o.reserve(10);
  o.emplace("id", id);
  o.emplace("o", owner);
  o.emplace("h", host);
  o.emplace("p", province);
  o.emplace("k", toName(kind));
  o.emplace("r", readyDay);
  if (!missiles.empty()) o.emplace("mi", unitMapToJson(missiles));
  if (banned) o.emplace("ban", true);
  if (violations > 0) o.emplace("vio", violations);
  if (lastAttack >= 0) o.emplace("la", lastAttack);
  return o;
}

ForeignBase ForeignBase::fromJson(const json::value& v) {
  JsonIn in(v);
  // Read in the order written: arguments are read in no set order.
  const std::int64_t id = in.integer("id");
  const int owner = in.int32("o");
  const int host = in.int32("h");
  const int province = in.int32("p");
  const BaseKind kind = in.enumeration<BaseKind>("k");
  ForeignBase b(id, owner, host, province, kind, in.int32("r"));
  b.missiles = in.read("mi", unitMapFromJson);
  b.banned = in.boolean("ban", false);
  b.violations = in.int32("vio", 0);
  b.lastAttack = in.int32("la", -1);
  return b;
}

// ---- AirHost -------------------------------------------------------------------------------

json::object AirHost::toJson() const {
  json::object o(jsonStorage());
  o.emplace("g", guest);
  o.emplace("h", host);
  o.emplace("d", day);
  return o;
}

AirHost AirHost::fromJson(const json::value& v) {
  JsonIn in(v);
  AirHost h;
  h.guest = in.int32("g");
  h.host = in.int32("h");
  h.day = in.int32("d");
  return h;
}

}  // namespace dravik
