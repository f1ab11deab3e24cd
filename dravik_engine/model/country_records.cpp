#include "model/country_records.h"

#include <string_view>

#include "model/json_util.h"

namespace dravik {

// ---- CountrySnapshot ---------------------------------------------------------------------

json::object CountrySnapshot::toJson() const {
  // A world holds tens of thousands of these (every country's monthly history):
  // each starts as a copy of one map of the seven keys, its values then set in
  // place, which spares looking every key up as it goes in.
  static const json::object shape = [] {
    json::object o;
    o.reserve(7);
    for (std::string_view key : {"d", "g", "t", "a", "m", "s", "r"}) o.emplace(key, nullptr);
    return o;
  }();
  json::object o(shape, jsonStorage());
  json::key_value_pair* field = o.begin();
  field[0].value() = day;
  field[1].value() = finiteOr0(gdp);
  field[2].value() = finiteOr0(treasury);
  field[3].value() = finiteOr0(approval);
  field[4].value() = finiteOr0(militaryPower);
  field[5].value() = finiteOr0(score);
  field[6].value() = rank;
  return o;
}

CountrySnapshot CountrySnapshot::fromJson(const json::value& v) {
  JsonIn in(v);
  CountrySnapshot s;
  s.day = in.integer("d");
  s.gdp = in.real("g");
  s.treasury = in.real("t");
  s.approval = in.real("a");
  s.militaryPower = in.real("m");
  s.score = in.real("s");
  s.rank = in.integer("r");
  return s;
}

// ---- ResearchSlot ------------------------------------------------------------------------

json::object ResearchSlot::toJson() const {
  json::object o(jsonStorage());
  o["b"] = toName(branch);
  o["p"] = finiteOr0(points);
  return o;
}

ResearchSlot ResearchSlot::fromJson(const json::value& v) {
  JsonIn in(v);
  ResearchSlot s;
  s.branch = in.enumeration<TechBranch>("b");
  s.points = in.real("p");
  return s;
}

// ---- ArmsDelivery ------------------------------------------------------------------------

json::object ArmsDelivery::toJson() const {
  json::object o(jsonStorage());
  o.reserve(4);
  o["u"] = toName(unit);
  o["c"] = count;
  o["a"] = arrivalDay;
  o["s"] = seller;
  return o;
}

ArmsDelivery ArmsDelivery::fromJson(const json::value& v) {
  JsonIn in(v);
  ArmsDelivery d;
  d.unit = in.enumeration<UnitType>("u");
  d.count = in.integer("c");
  d.arrivalDay = in.integer("a");
  d.seller = in.int32("s");
  return d;
}

// ---- TrainingBatch -----------------------------------------------------------------------

json::object TrainingBatch::toJson() const {
  json::object o(jsonStorage());
  o["s"] = soldiers;
  o["d"] = finiteOr0(days);
  return o;
}

TrainingBatch TrainingBatch::fromJson(const json::value& v) {
  JsonIn in(v);
  TrainingBatch b;
  b.soldiers = in.integer("s");
  b.days = in.real("d");
  return b;
}

// ---- ProductionOrder ---------------------------------------------------------------------

json::object ProductionOrder::toJson() const {
  json::object o(jsonStorage());
  o.reserve(4);
  o["u"] = toName(unit);
  o["r"] = remaining;
  o["p"] = finiteOr0(progress);  // before "t": the saved order differs from the fields'
  o["t"] = total;
  return o;
}

ProductionOrder ProductionOrder::fromJson(const json::value& v) {
  JsonIn in(v);
  ProductionOrder p;
  p.unit = in.enumeration<UnitType>("u");
  p.remaining = in.integer("r");
  p.progress = in.real("p");
  p.total = in.integer("t", 0);
  return p;
}

// ---- ConstructionProject -----------------------------------------------------------------

double ConstructionProject::progress() const {
  if (!(totalDays <= 0)) {  // a NaN total takes this branch too
    double share = 1 - days / totalDays;
    if (!(share > 0)) return 0;  // also a NaN share: progress stays within 0..1
    return share > 1 ? 1 : share;
  }
  return 1;
}

json::object ConstructionProject::toJson() const {
  json::object o(jsonStorage());
  o.reserve(6);
  o["p"] = province;
  o["t"] = toName(type);
  o["l"] = level;
  o["d"] = finiteOr0(days);
  o["td"] = finiteOr0(totalDays);
  o["c"] = finiteOr0(cost);
  return o;
}

ConstructionProject ConstructionProject::fromJson(const json::value& v) {
  JsonIn in(v);
  ConstructionProject p;
  p.province = in.int32("p");
  p.type = in.enumeration<BuildingType>("t");
  p.level = in.integer("l");
  p.days = in.real("d");
  p.totalDays = in.real("td");
  p.cost = in.real("c");
  return p;
}

// ---- TempModifier ------------------------------------------------------------------------

json::object TempModifier::toJson() const {
  json::object o(jsonStorage());
  o.reserve(4);
  o["k"] = key;
  o["v"] = finiteOr0(value);
  o["u"] = until;
  o["n"] = label;
  return o;
}

TempModifier TempModifier::fromJson(const json::value& v) {
  JsonIn in(v);
  TempModifier m;
  m.key = in.text("k");
  m.value = in.real("v");
  m.until = in.integer("u");
  m.label = in.text("n");
  return m;
}

// ---- Loan --------------------------------------------------------------------------------

json::object Loan::toJson() const {
  json::object o(jsonStorage());
  o.reserve(12);
  o["id"] = id;
  o["p"] = finiteOr0(principal);
  o["r"] = finiteOr0(rate);
  o["s"] = startDay;
  o["m"] = months;
  o["pay"] = finiteOr0(instalment);
  o["b"] = finiteOr0(balance);
  o["pd"] = paid;
  o["st"] = overdue;
  o["mi"] = missed;
  if (paidAhead > 0) o["pre"] = paidAhead;
  if (pledge >= 0) o["cl"] = pledge;
  return o;
}

Loan Loan::fromJson(const json::value& v) {
  JsonIn in(v);
  Loan l;
  l.id = in.integer("id");
  l.principal = in.real("p");
  l.rate = in.real("r");
  l.startDay = in.integer("s");
  l.months = in.integer("m");
  l.instalment = in.real("pay");
  l.balance = in.real("b");
  l.paid = in.integer("pd", 0);
  l.overdue = in.integer("st", 0);
  l.missed = in.integer("mi", 0);
  l.paidAhead = in.integer("pre", 0);
  l.pledge = in.int32("cl", -1);
  return l;
}

// ---- CapWork -----------------------------------------------------------------------------

json::object CapWork::toJson() const {
  json::object o(jsonStorage());
  o["c"] = toName(category);
  o["p"] = finiteOr0(progress);
  return o;
}

CapWork CapWork::fromJson(const json::value& v) {
  JsonIn in(v);
  CapWork w;
  w.category = in.enumeration<BuildingCategory>("c");
  w.progress = in.real("p");
  return w;
}

// ---- MinisterLogEntry --------------------------------------------------------------------

json::object MinisterLogEntry::toJson() const {
  json::object o(jsonStorage());
  o["d"] = day;
  o["t"] = text;
  return o;
}

MinisterLogEntry MinisterLogEntry::fromJson(const json::value& v) {
  JsonIn in(v);
  MinisterLogEntry e;
  e.day = in.integer("d");
  e.text = in.text("t");
  return e;
}

}  // namespace dravik
