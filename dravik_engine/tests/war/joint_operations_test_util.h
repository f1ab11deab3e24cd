#pragma once
// A fixture world for joint operations and allied support: Arvand at war with
// Baltora, its armies on the border, and allies placed by hand.

#include <cmath>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/war/coalition_system.h"
#include "model/enum_table.h"
#include "rules/goods.h"
#include "war/war_test_util.h"

namespace dravik::test {

struct JointWorld : WarWorld {
  static constexpr std::int64_t kWar = 7;

  JointWorld() {
    s().day = 100;
    s().nextId = 1000;
    for (CountryState& c : s().countries) {
      c.treasury = 1000;
      c.stock.fill(0);
    }
    for (Good g : {Good::fuel, Good::food, Good::munitions})
      s().market.prices[enumIndex(g)] = goodDef(g).price;
    addWar(kWar, {fixture::country::arvand}, {fixture::country::baltora});
  }

  CoalitionSystem& coalition() { return sim.coalition(); }
  War& theWar() { return warById(kWar); }
  Army& add(std::int64_t id, int owner, int province, UnitMap units, std::string name) {
    s().armies.emplace_back(id, owner, std::move(name), province, std::move(units));
    sim.index.rebuild();
    return s().armies.back();
  }
  Army& army(std::int64_t id) { return *sim.index.armyById(id); }
  void militaryBloc(std::vector<std::int64_t> members) {
    Bloc& b = s().blocs.emplace_back();
    b.id = "m" + std::to_string(s().blocs.size());
    b.kind = "military";
    b.members = std::move(members);
  }
  /// Whole days the army needs to reach the province by its operation plan.
  int daysTo(std::int64_t armyId, int province) {
    return static_cast<int>(std::ceil(coalition().planFor(army(armyId), province)->days));
  }
  const CoalitionOperation& op(std::size_t i = 0) { return s().coalitionOps.at(i); }
};

}  // namespace dravik::test
