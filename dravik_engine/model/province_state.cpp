#include "model/province_state.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "model/json_out.h"
#include "model/json_util.h"
#include "rules/buildings.h"

namespace dravik {

double ProvinceState::effect(std::string_view name) const {
  double sum = 0;
  for (const BuildingInstance& b : buildings) {
    double value = buildingDef(b.type).effect(name);
    if (value != 0) sum += value * static_cast<double>(b.level) * b.condition;
  }
  return sum;
}

// ---- BuildingInstance --------------------------------------------------------------------

json::object BuildingInstance::toJson() const {
  // A world holds some ten thousand buildings: as a history entry's, each map
  // is a copy of one shape with its values set in place, without key lookups.
  static const json::object shape = [] {
    json::object o;
    o.reserve(3);
    for (std::string_view key : {"t", "l", "c"}) o.emplace(key, nullptr);
    return o;
  }();
  json::object o(shape, jsonStorage());
  json::key_value_pair* field = o.begin();
  field[0].value() = toName(type);
  field[1].value() = level;
  field[2].value() = finiteOr0(condition);
  return o;
}

template <class Obj>
void BuildingInstance::writeFields(Obj& o) const {
  o["t"] = toName(type);
  o["l"] = level;
  o["c"] = finiteOr0(condition);
}
DRAVIK_FIELD_WRITERS(BuildingInstance);

BuildingInstance BuildingInstance::fromJson(const json::value& v) {
  JsonIn in(v);
  BuildingInstance b;
  b.type = in.enumeration<BuildingType>("t");
  b.level = in.integer("l");
  b.condition = in.real("c");
  return b;
}

// ---- NuclearScar -------------------------------------------------------------------------

json::object NuclearScar::toJson() const {
  json::object o(jsonStorage());
  o.reserve(4);
  o["a"] = attacker;
  o["d"] = day;
  o["k"] = finiteOr0(killed);
  o["b"] = finiteOr0(populationBefore);
  return o;
}

NuclearScar NuclearScar::fromJson(const json::value& v) {
  JsonIn in(v);
  NuclearScar s;
  s.attacker = in.int32("a");
  s.day = in.integer("d");
  s.killed = in.real("k");
  s.populationBefore = in.real("b");
  return s;
}

// ---- ProvinceState -----------------------------------------------------------------------

ProvinceState::ProvinceState(int index_, int owner_, double population_)
    : index(index_), owner(owner_), population(population_) {}

int ProvinceState::controller() const {
  return occupier >= 0 ? occupier : owner;
}

const BuildingInstance* ProvinceState::find(BuildingType type) const {
  auto it = std::find_if(buildings.begin(), buildings.end(),
                         [&](const BuildingInstance& b) { return b.type == type; });
  return it == buildings.end() ? nullptr : &*it;
}

BuildingInstance* ProvinceState::findToChange(BuildingType type) {
  const BuildingInstance* found = std::as_const(*this).find(type);
  if (!found) return nullptr;
  return &buildings.edit()[static_cast<std::size_t>(found - buildings.items().data())];
}

json::object ProvinceState::toJson() const {
  return treeOf(*this);
}

template <class Obj>
void ProvinceState::writeFields(Obj& o) const {
  o.reserve(18);
  o["i"] = index;
  o["o"] = owner;
  o["oc"] = occupier;
  o["p"] = finiteOr0(population);
  o["u"] = finiteOr0(unrest);
  o["inf"] = infrastructure;
  o["s"] = slots;
  o["b"].list([&](auto& list) {
    list.reserve(buildings.size());
    for (const BuildingInstance& b : buildings) list.record(b);
  });
  o["d"].object([&](auto& d) {
    for (const auto& [key, amount] : deposits) d[key] = amount;
  });
  o["sd"] = finiteOr0(siegeDays);
  if (soldBy >= 0) {
    o["slb"] = soldBy;
    o["su"] = sellerUntil;
  }
  o["sb"] = besieger;
  o["lc"] = lastCombat;
  o["g"] = finiteOr0(builtGdp);
  if (nuclearScar) o["nz"].record(*nuclearScar);
  if (takenBy >= 0) {
    o["tf"] = takenBy;
    o["tk"].object([&](auto& taken) {  // written even when empty
      for (const auto& [category, count] : takenBuildings) taken[toName(category)] = count;
    });
  }
}
DRAVIK_FIELD_WRITERS(ProvinceState);

namespace {

OrderedMap<std::string, std::int64_t> depositsFromJson(const json::object& o) {
  OrderedMap<std::string, std::int64_t> out;
  for (const auto& kv : o) {
    out.insertOrAssign(std::string(kv.key()), withPath(kv.key(), [&] { return jsonInt(kv.value()); }));
  }
  return out;
}

// Keys that name no building category are skipped.
OrderedMap<BuildingCategory, std::int64_t> takenFromJson(const json::object& o) {
  OrderedMap<BuildingCategory, std::int64_t> out;
  for (const auto& kv : o) {
    if (auto category = fromName<BuildingCategory>(kv.key())) {
      out.insertOrAssign(*category, withPath(kv.key(), [&] { return jsonInt(kv.value()); }));
    }
  }
  return out;
}

}  // namespace

ProvinceState ProvinceState::fromJson(const json::value& v) {
  JsonIn in(v);
  // Read in the order written, so that each key is found at the slot after the last.
  const int index = in.int32("i");
  const int owner = in.int32("o");
  const int occupier = in.int32("oc");
  ProvinceState p(index, owner, in.real("p"));
  p.occupier = occupier;
  p.unrest = in.real("u");
  p.infrastructure = in.integer("inf");
  p.slots = in.integer("s");
  p.buildings = in.records<BuildingInstance>("b");
  const json::object& deposits = in.obj("d");
  p.deposits = withPath("d", [&] { return depositsFromJson(deposits); });
  p.siegeDays = in.real("sd");
  p.besieger = in.int32("sb");
  p.soldBy = in.int32("slb", -1);
  p.sellerUntil = in.integer("su", -1);
  p.lastCombat = in.integer("lc");
  p.builtGdp = in.real("g");
  p.nuclearScar = in.optRecord<NuclearScar>("nz");
  p.takenBy = in.int32("tf", -1);
  if (in.has("tk")) {
    const json::object& taken = in.obj("tk");
    p.takenBuildings = withPath("tk", [&] { return takenFromJson(taken); });
  }
  return p;
}

}  // namespace dravik
