// Factory capacity, what a country may produce, the production line and the
// placing of new units in wings, fleets and depots.

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/unit_counts.h"
#include "engine/economy/economy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/laws.h"
#include "rules/research_branches.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Factories in an occupied province give 30 percent of their points.
constexpr double kOccupiedShare = 0.3;
constexpr double kWorkingCondition = 0.2;
constexpr double kReserveTaxDays = 3;
// Absorbs rounding when daily points are added up, so a unit a hair short of its build days still
// counts as finished.
constexpr double kPointsSlack = 0.000000001;
constexpr double kForeignAirBaseRoom = 60;

// The treasury floor that _runProduction keeps for a player's country. A tax line of 100 gives
// 300; a missing or negative line gives 0.
double taxReserve(const CountryState& c) {
  return kReserveTaxDays * std::max(0.0, c.ledger.valueOr("taxes", 0));
}

const std::string& buildingName(BuildingType type) {
  return buildingDef(type).name;
}

// The points come in by value, because _factoryPoints passes figures read from the very map this
// may insert into.
void addTo(OrderedMap<BuildingType, double>& map, BuildingType type, double points) {
  map[type] += points;
}

}  // namespace

// While heldFactories_ is set, each country's raw points are walked once and reused, so a building
// changed after that walk does not show. The modifiers, power and budget are applied to a copy on
// every call, so changes to those do show.
OrderedMap<BuildingType, double> MilitarySystem::factoryCapacity(int country) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  OrderedMap<BuildingType, double> capacity;
  if (heldFactories_) {
    auto& held = *heldFactories_;
    const auto walked = std::find_if(held.begin(), held.end(),
                                     [country](const auto& entry) { return entry.first == country; });
    if (walked != held.end()) {
      capacity = walked->second;
    } else {
      capacity = _factoryPoints(country);
      held.emplace_back(country, capacity);
    }
  } else {
    capacity = _factoryPoints(country);
  }
  // With militaryProduction at 0.1, a power ratio of 0.5 and a budget factor of 1, the points are
  // scaled by 1.1 * 0.7 = 0.77. A country with no power at all still keeps 40 percent.
  const double factor = (1 + c.mod("militaryProduction")) * (0.4 + 0.6 * c.powerRatio) * budgetFactor(c);
  for (auto& [type, points] : capacity) points *= factor;
  return capacity;
}

double MilitarySystem::factoryCapacity(int country, BuildingType factory) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // Most callers ask for one line: read it where the points are kept rather than
  // copying every line and scaling the lot.
  OrderedMap<BuildingType, double> walkedHere;
  const OrderedMap<BuildingType, double>* points = &walkedHere;
  if (heldFactories_) {
    auto& held = *heldFactories_;
    const auto walked = std::find_if(held.begin(), held.end(),
                                     [country](const auto& entry) { return entry.first == country; });
    if (walked != held.end()) {
      points = &walked->second;
    } else {
      held.emplace_back(country, _factoryPoints(country));
      // Taken after the insert, so it points at the entry where it now lies.
      points = &held.back().second;
    }
  } else {
    walkedHere = _factoryPoints(country);
  }
  const double factor = (1 + c.mod("militaryProduction")) * (0.4 + 0.6 * c.powerRatio) * budgetFactor(c);
  const double* line = points->get(factory);
  // A factory type the country has no points for gives 0, which orderBlocker reads as having no
  // such factory.
  return line ? *line * factor : 0;
}

// Only the call that opens the list gets a hold marked true. A nested call shares the open list
// and gets false, leaving what has already been walked in place.
MilitarySystem::FactoryHold MilitarySystem::holdFactories() const {
  if (heldFactories_) return FactoryHold(*this, false);
  heldFactories_.emplace();
  return FactoryHold(*this, true);
}

// Sums unscaled points by factory type over the controlled provinces, adds ready shipyards abroad,
// and then lets some lines feed others. Callers apply the country's factor afterwards.
OrderedMap<BuildingType, double> MilitarySystem::_factoryPoints(int country) const {
  const GameState& s = sim_.state;
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  OrderedMap<BuildingType, double> capacity;
  const bool warEconomy = c.lawOption(lawDef("warEconomy")) == 1;
  const BuildingDefTable& rows = buildingDefTable();
  for (int p : sim_.index.controlled(country)) {
    const ProvinceState& province = s.provinces[static_cast<std::size_t>(p)];
    const double share = province.occupier >= 0 ? kOccupiedShare : 1;
    for (const BuildingInstance& b : province.buildings) {
      const BuildingDef& def = buildingDefIn(rows, b.type);
      // A level 3 factory at condition 0.5 counts as 1.5 levels.
      const double size = static_cast<double>(b.level) * b.condition;
      if (def.productionPoints > 0) addTo(capacity, b.type, def.productionPoints * size * share);
      // Under this law option, a building with a warConversion effect also feeds the armour line,
      // on top of any points of its own.
      if (warEconomy)
        if (const double conversion = def.effect("warConversion"); conversion != 0)
          addTo(capacity, BuildingType::armorFactory, conversion * size);
    }
  }
  // A ready shipyard abroad counts as one level in full condition.
  for (const ForeignBase& base : s.bases)
    if (base.owner == country && base.kind == BaseKind::shipyard && base.readyDay <= s.day)
      addTo(capacity, BuildingType::shipyard, buildingDef(BuildingType::shipyard).productionPoints);
  // Artillery lines also build armour, helicopter lines aircraft.
  if (const double* artillery = capacity.get(BuildingType::artilleryFactory))
    addTo(capacity, BuildingType::armorFactory, *artillery);
  if (const double* helicopters = capacity.get(BuildingType::helicopterFactory))
    addTo(capacity, BuildingType::aircraftFactory, *helicopters);
  return capacity;
}

// Defence at 0.02, readiness at 80 and an empty treasury give exactly 1. Defence at 0.04 adds 0.1,
// a treasury of 5 percent of GDP adds 0.1 and readiness at 100 adds 0.04, making 1.24. Debt lowers
// the factor, and the result stays between 0.6 and 1.3.
double MilitarySystem::budgetFactor(const CountryState& c) {
  const double defense = c.budget.valueOr(BudgetLine::defense, 0.02);
  // Without a positive GDP the treasury has no say, which also avoids a division by zero.
  const double funds = c.gdp > 0 ? std::clamp(c.treasury / (0.05 * c.gdp), -1.0, 1.0) : 0;
  const double readiness = std::clamp(c.readiness / 100, 0.0, 1.0);
  return std::clamp((defense - 0.02) * 5 + 1 + 0.1 * funds + 0.2 * (readiness - 0.8), 0.6, 1.3);
}

bool MilitarySystem::canProduce(const CountryState& c, UnitType type) const {
  if (type == UnitType::infantry) return true;
  const UnitDef& def = unitDef(type);
  if (c.techLevel(unitBranch(type)) < def.minTech) return false;
  for (const auto& [branch, level] : def.needsTech)
    if (c.techLevel(branch) < level) return false;
  // Research alone is not enough: the country's arms level must also reach what the type's
  // industry needs.
  return sim_.geo().armsLevel(c.index) >= industryNeed(type);
}

// Names only the first thing lacking, in the order research, buildings, factory level. A country
// that lacks several learns of the next one after meeting the first.
std::optional<std::string> MilitarySystem::facilityBlocker(int country, UnitType type) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const UnitDef& def = unitDef(type);
  for (const auto& [branch, level] : def.needsTech)
    if (c.techLevel(branch) < level)
      return "يحتاج بحث " + _branchName(toName(branch)) + " مستوى " + std::to_string(level);
  for (const auto& [building, level] : def.needsBuildings)
    if (bestLevel(country, building) < level) {
      std::string text = "يحتاج " + buildingName(building);
      if (level > 1) text += " بالمستوى " + std::to_string(level);
      return text;
    }
  // Only levels above 1 are tested here; having a working factory at all is left to the capacity
  // test in orderBlocker.
  if (def.factoryLevel > 1 && bestLevel(country, def.factory) < def.factoryLevel)
    return "رقِّ " + buildingName(def.factory) + " إلى المستوى " + std::to_string(def.factoryLevel) +
           " لتنتج " + def.plural;
  return std::nullopt;
}

// Takes the highest single level, not a sum, so levels 2 and 3 in two provinces give 3. A building
// at condition 0.2 or less is passed over, and 0 means none was found.
std::int64_t MilitarySystem::bestLevel(int country, BuildingType type) const {
  std::int64_t best = 0;
  for (int p : sim_.index.controlled(country)) {
    const BuildingInstance* b = sim_.state.provinces[static_cast<std::size_t>(p)].find(type);
    if (b && b->condition > kWorkingCondition) best = std::max(best, b->level);
  }
  return best;
}

// The order of the tests decides which reason is shown when several apply. canProduce answers only
// yes or no, so it comes after facilityBlocker, which can name the missing branch and level.
std::optional<std::string> MilitarySystem::orderBlocker(int country, UnitType type,
                                                        std::int64_t count) const {
  if (count < 1) return "العدد غير صالح";
  if (retiredUnits().contains(type)) return std::string(retiredReason());
  const GeographySystem& geo = sim_.geo();
  if (std::optional<std::string> refusal = geo.unitBlocker(country, type)) return refusal;
  if (std::optional<std::string> refusal = geo.industryBlocker(country, type)) return refusal;
  if (std::optional<std::string> refusal = facilityBlocker(country, type)) return refusal;
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  if (!canProduce(c, type)) return "تحتاج مستوى بحث أعلى في " + unitBranchName(type);
  const BuildingType factory = unitDef(type).factory;
  if (factoryCapacity(country, factory) <= 0)
    return "لا يوجد " + buildingName(factory) + " — ابنِ واحداً أو اشترِ من الخارج";
  return std::nullopt;
}

std::optional<std::string> MilitarySystem::orderUnits(int country, UnitType type, std::int64_t count) {
  // Infantry is trained rather than built, so it skips the factory tests. A count below 1 falls
  // through and is refused by orderBlocker.
  if (count >= 1 && type == UnitType::infantry) return trainSoldiers(country, count);
  if (std::optional<std::string> refusal = orderBlocker(country, type, count)) return refusal;
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  auto it = std::find_if(c.production.begin(), c.production.end(),
                         [type](const ProductionOrder& o) { return o.unit == type; });
  if (it != c.production.end()) {
    // A repeat order joins the one already in the list, keeping its place and the progress on its
    // current unit. The total grows too, so the closing notice covers both orders.
    it->remaining += count;
    it->total += count;
  } else {
    c.production.push_back(ProductionOrder{.unit = type, .remaining = count, .total = count, .progress = 0});
  }
  return std::nullopt;
}

std::string MilitarySystem::unitBranchName(UnitType type) {
  return _branchName(toName(unitBranch(type)));
}

std::string MilitarySystem::_branchName(std::string_view branch) {
  struct Row {
    std::string_view branch;
    const char* name;
  };
  static constexpr Row kNames[] = {{"land", "القوات البرية"}, {"air", "القوات الجوية"},
                                   {"drones", "المسيرات"},    {"naval", "البحرية"},
                                   {"missiles", "الصواريخ"},  {"space", "الفضاء"}};
  for (const Row& row : kNames)
    if (row.branch == branch) return row.name;
  // An unlisted branch is shown by its own key rather than as empty text.
  return std::string(branch);
}

// Modifiers are added together before they scale the price: militaryCost at -0.1 and droneCost at
// -0.2 give 0.7 of it. The clamp keeps the price between 0.4 and 2 times the catalogue cost.
double MilitarySystem::unitCost(int country, UnitType type) const {
  const CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  const UnitDef& def = unitDef(type);
  double factor = 1 + c.mod("militaryCost");
  if (def.combatClass == CombatClass::drone) factor += c.mod("droneCost");
  if (def.domain == UnitDomain::sea) factor += c.mod("shipCost");
  return def.cost * std::clamp(factor, 0.4, 2.0);
}

// One day for every living country: production first, then training, then arms deliveries.
// Expendables are cleared out of the wings before any of this.
void MilitarySystem::dailyProduction() {
  GameState& s = sim_.state;
  _expendablesToDepot();
  for (CountryState& c : s.countries) {
    if (!c.alive) continue;
    if (!c.production.empty()) _runProduction(c);

    // Counted down before the check below, so a batch with one day left finishes today.
    for (TrainingBatch& batch : c.training) batch.days -= 1;
    std::vector<TrainingBatch> done;
    std::erase_if(c.training, [&done](const TrainingBatch& b) {
      if (b.days > 0) return false;
      done.push_back(b);
      return true;
    });
    for (const TrainingBatch& b : done) {
      c.addDepot(UnitType::infantry, b.soldiers);
      const CountedForm soldiers = countedForm(b.soldiers, nouns::soldier);
      // The Arabic wording must agree with one soldier, two, or more.
      const char* their = b.soldiers == 1 ? "تدريبه" : b.soldiers == 2 ? "تدريبهما" : "تدريبهم";
      sim_.notify(c.index, SimNotice(NoticeKind::production,
                                     "أنهى " + (soldiers.digits ? _fmt(b.soldiers) + " " : "") +
                                         std::string(soldiers.noun) + " " + their));
    }

    std::vector<ArmsDelivery> arrived;
    std::erase_if(c.deliveries, [&](const ArmsDelivery& d) {
      // A delivery whose day has already passed is taken in as well, not only one due today.
      if (d.arrivalDay > s.day) return false;
      arrived.push_back(d);
      return true;
    });
    for (const ArmsDelivery& d : arrived) {
      _receive(c.index, d.unit, d.count);
      const std::string from = d.seller < 0 ? std::string("السوق العالمي") : s.nameOf(d.seller);
      sim_.notify(c.index, SimNotice(NoticeKind::production,
                                     "وصلت صفقة سلاح: " + unitCountText(d.count, _fmt(d.count), d.unit) +
                                         " من " + from));
    }
    // Trained soldiers go straight into the depot, so the kept power sums are dropped here;
    // _receive does that itself for built and delivered units.
    if (!done.empty()) invalidatePower();
  }
}

// Each factory type spends its own points on its orders in list order. Treasury and materials are
// shared between the types, so an earlier group can leave a later one waiting.
void MilitarySystem::_runProduction(CountryState& c) {
  GameState& s = sim_.state;
  const OrderedMap<BuildingType, double> capacity = factoryCapacity(c.index);
  // Groups by factory, in the order of each factory's first order.
  OrderedMap<BuildingType, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < c.production.size(); ++i)
    groups[unitDef(c.production[i].unit).factory].push_back(i);
  // Other countries have no reserve and may spend down to zero.
  const double reserve = s.isPlayer(c.index) ? taxReserve(c) : 0;

  for (const auto& [factory, orders] : groups) {
    // The day's points live only in this variable, so what is left unspent is not carried to
    // tomorrow.
    double points = capacity.valueOr(factory, 0) * s.settings.productionSpeed;
    if (points <= 0) continue;
    for (std::size_t i : orders) {
      ProductionOrder& order = c.production[i];
      const UnitDef& def = unitDef(order.unit);
      bool stop = false;
      while (points > 0 && order.remaining > 0) {
        // With 6 points, build days of 4 and progress at 3, the first unit takes 1 point, the
        // second takes 4, and the last point starts a third. A finished unit that is waiting to be
        // paid for takes 0 and goes straight to the payment test.
        const double put = std::min(points, def.buildDays - order.progress);
        order.progress += put;
        points -= put;
        if (order.progress + kPointsSlack < def.buildDays) {
          stop = true;
          break;
        }
        const double cost = unitCost(c.index, order.unit);
        bool stocked = true;
        // Every material is checked before any is taken, so a unit that cannot be paid for leaves
        // stock and treasury untouched.
        for (const auto& [good, quantity] : def.materials)
          if (c.stock[enumIndex(good)] < quantity) stocked = false;
        if (c.treasury - cost < reserve || !stocked) {
          // Finished and waiting for money or materials; the line's other work stops today.
          order.progress = def.buildDays;
          stop = true;
          break;
        }
        for (const auto& [good, quantity] : def.materials) c.stock[enumIndex(good)] -= quantity;
        c.treasury -= cost;
        c.ledger["military"] -= cost;
        order.progress = 0;
        order.remaining -= 1;
        _receive(c.index, order.unit, 1);
      }
      if (stop) break;
    }
  }

  // Removal waits until here because the groups hold positions in c.production, which erasing
  // inside the loop would shift.
  std::vector<ProductionOrder> finished;
  std::erase_if(c.production, [&finished](const ProductionOrder& o) {
    if (o.remaining > 0) return false;
    finished.push_back(o);
    return true;
  });
  for (const ProductionOrder& o : finished)
    sim_.notify(c.index,
                SimNotice(NoticeKind::production,
                          "اكتمل إنتاج " + unitCountText(o.total, _fmt(o.total), o.unit, CountCase::after)));
}

void MilitarySystem::_expendablesToDepot() {
  GameState& s = sim_.state;
  // The era's table read once for every wing's every line, not looked up line by line.
  const UnitDefTable& rows = unitDefTable();
  for (AirWing& wing : s.airWings) {
    if (wing.owner < 0 || wing.owner >= s.n()) continue;
    // Gathered in a map of its own first, because wing.add changes the units that the loop is
    // walking.
    UnitMap spent;
    for (const auto& [type, count] : wing.units)
      if (unitDefIn(rows, type).expendable) spent[type] = count;
    for (const auto& [type, count] : spent) {
      wing.add(type, -count);
      s.countries[static_cast<std::size_t>(wing.owner)].addDepot(type, count);
    }
    if (!spent.empty()) invalidatePower();
  }
}

// Expendables and land units go to the depot, aircraft to a wing and ships to a fleet, with the
// depot as the fallback when there is no place for them.
void MilitarySystem::_receive(int country, UnitType type, std::int64_t count) {
  GameState& s = sim_.state;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  // Done before the branches, so no early return can leave old power sums standing.
  invalidatePower();
  const UnitDef& def = unitDef(type);
  if (def.expendable) {
    c.addDepot(type, count);
    return;
  }
  if (def.domain == UnitDomain::air) {
    if (AirWing* wing = _wingWithRoom(country))
      wing->add(type, count);
    else
      c.addDepot(type, count);
    return;
  }
  if (def.domain == UnitDomain::sea) {
    const std::vector<int>& ports = sim_.index.navalBases(country);
    for (Fleet& fleet : s.fleets) {
      // A fleet under sail takes no new ships; only one lying at a base can.
      if (fleet.owner != country || fleet.sailTo != -1) continue;
      // The base is range-checked before it is used as an index, since it may be negative.
      const bool ours = fleet.base >= 0 && static_cast<std::size_t>(fleet.base) < s.provinces.size() &&
                        s.provinces[static_cast<std::size_t>(fleet.base)].controller() == country;
      if (ours || std::find(ports.begin(), ports.end(), fleet.base) != ports.end()) {
        fleet.add(type, count);
        return;
      }
    }
    const std::vector<int>& coasts = sim_.index.coasts(country);
    // A new fleet starts at the first naval base, or failing that at the first coast. With
    // neither, -1 sends the ships to the depot.
    const int base = !ports.empty() ? ports.front() : !coasts.empty() ? coasts.front() : -1;
    if (base >= 0) {
      const std::int64_t id = s.newId();
      s.fleets.emplace_back(id, country, base, FleetMission::patrol, UnitMap{{type, count}});
    } else {
      c.addDepot(type, count);
    }
    return;
  }
  c.addDepot(type, count);
}

// Prefers a wing the country already has, and founds a new one only where an air base has room.
// Null means no room anywhere. The pointer leads into s.airWings, so use it before another wing is
// added.
AirWing* MilitarySystem::_wingWithRoom(int country) {
  GameState& s = sim_.state;
  const auto hasRoom = [this](int province) { return airBaseCapacity(province) - aircraftAt(province) > 0; };
  for (AirWing& wing : s.airWings)
    if (wing.owner == country && hasRoom(wing.base)) return &wing;
  for (int province : sim_.index.airBases(country))
    if (hasRoom(province)) {
      const std::int64_t id = s.newId();
      return &s.airWings.emplace_back(id, country, province);
    }
  return nullptr;
}

// Counts the aircraft of all owners at the base. Drones take up no room, except for combatDrone.
std::int64_t MilitarySystem::aircraftAt(int province) const {
  std::int64_t n = 0;
  for (const AirWing& wing : sim_.state.airWings) {
    if (wing.base != province) continue;
    for (const auto& [type, count] : wing.units)
      if (type == UnitType::combatDrone || unitDef(type).combatClass != CombatClass::drone) n += count;
  }
  return n;
}

double MilitarySystem::airBaseCapacity(int province) const {
  const GameState& s = sim_.state;
  // An invalid base has no room, so _wingWithRoom passes over a wing that has one.
  if (province < 0 || static_cast<std::size_t>(province) >= s.provinces.size()) return 0;
  // Placing each delivery of aircraft asks this for the wings in turn: the room per
  // level of each type, read once per era, spares the search of every building's
  // effects by name. The sum runs as ProvinceState::effect's, to the bit.
  using Column = std::array<double, enumCount<BuildingType>>;
  const auto columnOf = [](Era era) {
    // Starts at zero, so a building type the era does not list gives no room.
    Column column{};
    for (const auto& [type, def] : buildingDefsOf(era))
      if (enumIndex(type) < column.size()) column[enumIndex(type)] = def.effect("airCapacity");
    return column;
  };
  static const Column modern = columnOf(Era::modern);
  static const Column medieval = columnOf(Era::medieval);
  const Column& perLevel = isMedieval() ? medieval : modern;
  double room = 0;
  for (const BuildingInstance& b : s.provinces[static_cast<std::size_t>(province)].buildings) {
    const double value = perLevel.at(enumIndex(b.type));
    // At 40 per level, a level 2 building at condition 0.5 adds 40.
    if (value != 0) room += value * static_cast<double>(b.level) * b.condition;
  }
  for (const ForeignBase& base : s.bases)
    if (base.province == province && base.kind == BaseKind::air && base.readyDay <= s.day) {
      // The break after this counts the foreign base room once, however many ready air bases share
      // the province.
      room += kForeignAirBaseRoom;
      break;
    }
  return room;
}

}  // namespace dravik
