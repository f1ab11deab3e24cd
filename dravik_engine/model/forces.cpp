#include "model/forces.h"

#include <limits>

#include "model/json_out.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// Counts come from saves too, so sums saturate instead of overflowing.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) {
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return out;
}

void addUnits(UnitMap& units, UnitType type, std::int64_t n) {
  std::int64_t now = saturatingAdd(units.valueOr(type, 0), n);
  if (now > 0) {
    units.insertOrAssign(type, now);
  } else {
    units.erase(type);
  }
}

std::int64_t totalUnits(const UnitMap& units) {
  std::int64_t sum = 0;
  for (const auto& [type, n] : units) sum = saturatingAdd(sum, n);
  return sum;
}

// Fleets and air wings open their saved forms alike: identity, base, units and mission.
template <class Group, class Obj>
void writeGroupHead(const Group& g, Obj& o) {
  o["id"] = g.id;
  o["o"] = g.owner;
  o["b"] = g.base;
  putUnitMap(o["u"], g.units);
  o["m"] = toName(g.mission);
}

template <class Group>
Group groupFromJson(const JsonIn& in) {
  // Read in the order written: arguments are read in no set order.
  const std::int64_t id = in.integer("id");
  const int owner = in.int32("o");
  const int base = in.int32("b");
  UnitMap units = in.read("u", unitMapFromJson);
  const auto mission = in.enumeration<decltype(Group::mission)>("m");
  return Group(id, owner, base, mission, std::move(units));
}

}  // namespace

// ---- Army ----------------------------------------------------------------------------------

Army::Army(std::int64_t id, int owner, std::string name, int province, UnitMap units)
    : id(id), owner(owner), name(std::move(name)), province(province), units(std::move(units)) {}

void Army::add(UnitType type, std::int64_t n) {
  addUnits(units, type, n);
}
std::int64_t Army::count(UnitType type) const {
  return units.valueOr(type, 0);
}
std::int64_t Army::soldiers() const {
  return count(UnitType::infantry);
}

bool Army::isEmpty() const {
  for (const auto& [type, n] : units) {
    if (n >= 1) return false;
  }
  return true;
}

bool Army::moving() const {
  return !path.empty() || seaTarget >= 0;
}

json::object Army::toJson() const {
  return treeOf(*this);
}

template <class Obj>
void Army::writeFields(Obj& o) const {
  o.reserve(26);
  o["id"] = id;
  o["o"] = owner;
  o["n"] = name;
  o["p"] = province;
  putUnitMap(o["u"], units);
  o["org"] = finiteOr0(organization);
  o["mor"] = finiteOr0(morale);
  o["sup"] = finiteOr0(supply);
  o["xp"] = finiteOr0(experience);
  o["st"] = toName(stance);
  if (allyGuard) o["ag"] = true;
  putInts(o["path"], path);
  o["mp"] = finiteOr0(moveProgress);
  o["mn"] = finiteOr0(legDays);
  o["sea"] = seaTarget;
  o["sdl"] = finiteOr0(seaDaysLeft);
  o["amph"] = amphibious;
  o["op"] = orNull(operation);
  o["ret"] = retreating;
  if (provisions > kProvisionsUncounted) o["pv"] = finiteOr0(provisions);
  if (autoSupply) o["as"] = true;
  if (embarkAt >= 0) o["sail"] = embarkAt;
  if (landingGoal >= 0) o["fin"] = landingGoal;
  if (airlift) o["air"] = true;
  if (transitDays > 0) o["td"] = finiteOr0(transitDays);
  if (transitFrom >= 0) o["tf"] = transitFrom;
}
DRAVIK_FIELD_WRITERS(Army);

Army Army::fromJson(const json::value& v) {
  JsonIn in(v);
  // Read in the order written, so that each key is found at the slot after the
  // last: arguments are read in no set order.
  const std::int64_t id = in.integer("id");
  const int owner = in.int32("o");
  std::string name = in.text("n");
  const int province = in.int32("p");
  Army a(id, owner, std::move(name), province, in.read("u", unitMapFromJson));
  a.organization = in.real("org");
  a.morale = in.real("mor");
  a.supply = in.real("sup");
  a.experience = in.real("xp");
  a.stance = in.enumeration<ArmyStance>("st");
  a.allyGuard = in.flag("ag");
  a.path = in.read("path", readInt32s);
  a.moveProgress = in.real("mp");
  a.legDays = in.real("mn");
  a.seaTarget = in.int32("sea");
  a.seaDaysLeft = in.real("sdl");
  a.amphibious = in.boolean("amph");
  a.operation = in.optInteger("op");
  a.retreating = in.boolean("ret", false);
  a.provisions = in.real("pv", kProvisionsUncounted);
  a.autoSupply = in.flag("as");
  a.embarkAt = in.int32("sail", -1);
  a.landingGoal = in.int32("fin", -1);
  a.airlift = in.boolean("air", false);
  a.transitDays = in.real("td", 0);
  a.transitFrom = in.int32("tf", -1);
  return a;
}

// ---- Fleet ---------------------------------------------------------------------------------

Fleet::Fleet(std::int64_t id, int owner, int base, FleetMission mission, UnitMap units)
    : id(id), owner(owner), base(base), units(std::move(units)), mission(mission) {}

void Fleet::add(UnitType type, std::int64_t n) {
  addUnits(units, type, n);
}
std::int64_t Fleet::count(UnitType type) const {
  return units.valueOr(type, 0);
}
std::int64_t Fleet::total() const {
  return totalUnits(units);
}

json::object Fleet::toJson() const {
  return treeOf(*this);
}

template <class Obj>
void Fleet::writeFields(Obj& o) const {
  writeGroupHead(*this, o);
  o["tc"] = orNull(targetCountry);
  o["ts"] = orNull(targetStrait);
  o["r"] = finiteOr0(readiness);
  if (sailTo >= 0) {
    o["to"] = sailTo;
    o["sf"] = sailFrom;
    o["sd"] = finiteOr0(sailDays);
    o["sl"] = finiteOr0(sailLeft);
  }
  if (!aircraft.empty()) putUnitMap(o["air"], aircraft);
  if (lastAttack >= 0) o["la"] = lastAttack;
}
DRAVIK_FIELD_WRITERS(Fleet);

Fleet Fleet::fromJson(const json::value& v) {
  JsonIn in(v);
  Fleet f = groupFromJson<Fleet>(in);
  f.targetCountry = in.optInt32("tc");
  f.targetStrait = in.optText("ts");
  f.readiness = in.real("r");
  f.sailTo = in.int32("to", -1);
  f.sailFrom = in.int32("sf", -1);
  f.sailDays = in.real("sd", 0);
  f.sailLeft = in.real("sl", 0);
  f.aircraft = in.read("air", unitMapFromJson);
  f.lastAttack = in.int32("la", -1);
  return f;
}

// ---- AirWing -------------------------------------------------------------------------------

AirWing::AirWing(std::int64_t id, int owner, int base, AirMission mission, UnitMap units)
    : id(id), owner(owner), base(base), units(std::move(units)), mission(mission) {}

void AirWing::add(UnitType type, std::int64_t n) {
  addUnits(units, type, n);
}
std::int64_t AirWing::count(UnitType type) const {
  return units.valueOr(type, 0);
}
std::int64_t AirWing::total() const {
  return totalUnits(units);
}
bool AirWing::flying() const {
  return arrivalDay >= 0;
}

json::object AirWing::toJson() const {
  return treeOf(*this);
}

template <class Obj>
void AirWing::writeFields(Obj& o) const {
  writeGroupHead(*this, o);
  o["t"] = orNull(target);
  o["r"] = finiteOr0(readiness);
  if (arrivalDay >= 0) o["arr"] = arrivalDay;
  if (toFleet) o["tf"] = *toFleet;
}
DRAVIK_FIELD_WRITERS(AirWing);

AirWing AirWing::fromJson(const json::value& v) {
  JsonIn in(v);
  AirWing w = groupFromJson<AirWing>(in);
  w.target = in.optInt32("t");
  w.readiness = in.real("r");
  w.arrivalDay = in.int32("arr", -1);
  w.toFleet = in.optInteger("tf");
  return w;
}

}  // namespace dravik
