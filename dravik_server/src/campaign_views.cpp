/*
 * Serves the administration page's views and gifts from the round's Sim: it lists the unit types
 * on offer, the countries still in play and one country's forces, and places given units on the
 * map or in the depot. The views build JSON straight from the current state and index; give()
 * changes the state and rebuilds the index before it returns, so a later country() call sees the
 * result. Unit names sent out by catalog() are the keys a gift request must use.
 * campaignOwnProvinces supplies the province list both for gifts and for the targets of a new
 * campaign.
 */
#include "campaign_views.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "campaign_runner.h"
#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/medieval_units.h"
#include "rules/units.h"

namespace dravik {

namespace {

using U = UnitType;

// With space set, both lists are ignored: catalog() then collects the units of the space domain
// itself.
struct CatalogGroup {
  const char* label;
  std::vector<UnitType> modern;
  std::vector<UnitType> medieval;
  bool space = false;
};

const std::vector<CatalogGroup>& _catalogGroups() {
  static const std::vector<CatalogGroup> groups{
      {"القوات البرية",
       {U::infantry, U::specialForces, U::apc, U::ifv, U::tankGen3, U::tankGen4, U::selfPropelledGun,
        U::rocketLauncher, U::shortRangeAirDefense, U::longRangeAirDefense, U::missileDefense,
        U::electronicWarfare, U::engineers, U::logistics, U::manpadsInfantry, U::aaVehicle},
       {U::infantry, U::ifv, U::apc, U::specialForces, U::tankGen3, U::tankGen4, U::selfPropelledGun,
        U::engineers, U::rocketLauncher, U::logistics}},
      {"الطيران",
       {U::fighterGen4, U::fighterGen45, U::fighterGen5, U::groundAttack, U::bomber, U::awacs, U::tanker,
        U::transportAircraft, U::attackHelicopter, U::transportHelicopter, U::reconDrone, U::combatDrone,
        U::loiteringMunition},
       {}},
      {"البحرية",
       {U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::submarine, U::nuclearSubmarine, U::carrier,
        U::amphibiousShip, U::minesweeper, U::supplyShip},
       {U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::amphibiousShip, U::supplyShip}},
      {"الصواريخ والاعتراض",
       {U::shortRangeBallistic, U::mediumRangeBallistic, U::cruiseMissile, U::hypersonicMissile,
        U::antiShipMissile, U::interceptor, U::abmInterceptor, U::icbm},
       {}},
      {"الفضاء", {}, {}, true},
  };
  return groups;
}

enum class GiftGroup { land, air, sea, depot };

// The expendable flag is tested before the domain, so an expendable air unit goes to the depot and
// not into a wing. A domain not named here falls to land.
GiftGroup _giftGroup(UnitType type) {
  const UnitDef& def = unitDef(type);
  if (def.expendable || def.domain == UnitDomain::missile || def.domain == UnitDomain::space)
    return GiftGroup::depot;
  if (def.domain == UnitDomain::air) return GiftGroup::air;
  if (def.domain == UnitDomain::sea) return GiftGroup::sea;
  return GiftGroup::land;
}

// Adds to the depot without passing the largest count.
void _giftToDepot(CountryState& c, UnitType type, std::int64_t n) {
  // A negative count is taken as 0, since subtracting it would overflow. With room for 5 more, a
  // gift of 20 adds 5.
  const std::int64_t room =
      std::numeric_limits<std::int64_t>::max() - std::max<std::int64_t>(c.depotCount(type), 0);
  c.addDepot(type, std::min(n, room));
}

}  // namespace

// Provinces under the country's control, whoever owns them, without those bearing a nuclear scar.
// The result can be empty while the country still controls land, so callers test for that.
std::vector<int> campaignOwnProvinces(const Sim& sim, int country) {
  std::vector<int> out;
  for (int p : sim.index.controlled(country))
    if (!sim.state.provinces[static_cast<std::size_t>(p)].nuclearScar) out.push_back(p);
  return out;
}

CampaignTool::CampaignTool(Sim& sim) : sim_(sim), era_(sim.state.era) {}

// std::llround has no defined result for infinity or NaN, so those show as 0.
std::int64_t CampaignTool::_power(int country) const {
  const double power = sim_.military().nationalPower(country, true);
  return std::isfinite(power) ? std::llround(power) : 0;
}

json::array CampaignTool::catalog() const {
  const bool medieval = sim_.state.medieval();
  json::array out;
  for (const CatalogGroup& g : _catalogGroups()) {
    std::vector<UnitType> types;
    if (g.space) {
      if (medieval) continue;
      for (UnitType t : allValues<UnitType>())
        if (unitDef(t).domain == UnitDomain::space) types.push_back(t);
    } else {
      types = medieval ? g.medieval : g.modern;
    }
    json::array units;
    for (UnitType t : types) {
      if (!medieval && t == U::tanker) continue;
      if (medieval && medievalBannedUnits().contains(t)) continue;
      units.push_back(json::object{{"t", toName(t)}, {"n", unitDef(t).name}});
    }
    // A group with nothing to offer is dropped, as happens to aircraft and missiles in a medieval
    // round.
    if (units.empty()) continue;
    out.push_back(json::object{{"g", g.label}, {"u", std::move(units)}});
  }
  return out;
}

json::array CampaignTool::countries(const std::function<std::optional<std::string>(int)>& leaderOf) const {
  const GameState& s = sim_.state;
  std::vector<json::object> rows;
  for (int c = 0; c < s.n(); ++c) {
    if (!s.countries[static_cast<std::size_t>(c)].alive || sim_.index.controlled(c).empty()) continue;
    const std::optional<std::string> leader = leaderOf ? leaderOf(c) : std::nullopt;
    rows.push_back(json::object{{"id", sim_.atlas().countries[static_cast<std::size_t>(c)].id},
                                {"n", s.nameOf(c)},
                                {"pl", leader ? json::value(*leader) : json::value(nullptr)},
                                {"pv", static_cast<std::int64_t>(sim_.index.controlled(c).size())},
                                {"pw", _power(c)}});
  }
  // Orders by the bytes of the name, not by a language's rules; countries with equal names keep
  // index order.
  std::stable_sort(rows.begin(), rows.end(), [](const json::object& a, const json::object& b) {
    return a.at("n").get_string() < b.at("n").get_string();
  });
  json::array out;
  for (json::object& row : rows) out.push_back(std::move(row));
  return out;
}

json::object CampaignTool::country(int c) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  std::int64_t armies = 0;
  std::int64_t soldiers = 0;
  for (const Army& a : s.armies) {
    if (a.owner != c) continue;
    ++armies;
    soldiers += a.soldiers();
  }
  std::int64_t fleets = 0;
  for (const Fleet& f : s.fleets) fleets += f.owner == c;
  std::int64_t wings = 0;
  for (const AirWing& w : s.airWings) wings += w.owner == c;
  json::object depot;
  const CountryState& country = s.countries.at(static_cast<std::size_t>(c));
  for (const auto& [type, n] : country.depot)
    if (n > 0) depot[toName(type)] = n;
  const int capital = atlas.countries.at(static_cast<std::size_t>(c)).capitalProvince;
  json::array provinces;
  // Scarred provinces are listed too, marked grey, although campaignOwnProvinces leaves them out,
  // so give() may pass over a province shown here.
  for (int p : sim_.index.controlled(c)) {
    const ProvinceState& province = s.provinces[static_cast<std::size_t>(p)];
    std::int64_t there = 0;
    // Armies with seaTarget set are left out of the province figure but counted in soldiers above.
    // With one army of 1000 and another of 500 that has a sea target, soldiers is 1500 while the
    // provinces add up to 1000.
    for (const Army& a : s.armies)
      if (a.owner == c && a.province == p && a.seaTarget == -1) there += a.soldiers();
    provinces.push_back(json::object{{"i", p},
                                     {"n", atlas.provinces[static_cast<std::size_t>(p)].nameAr},
                                     {"cap", p == capital},
                                     {"coast", atlas.provinces[static_cast<std::size_t>(p)].coastal},
                                     {"home", province.owner == c},
                                     {"grey", province.nuclearScar.has_value()},
                                     {"sol", there}});
  }
  return json::object{{"id", atlas.countries[static_cast<std::size_t>(c)].id},
                      {"n", s.nameOf(c)},
                      {"medieval", sim_.state.medieval()},
                      {"power", _power(c)},
                      {"armies", armies},
                      {"soldiers", soldiers},
                      {"fleets", fleets},
                      {"wings", wings},
                      {"depot", std::move(depot)},
                      {"provinces", std::move(provinces)}};
}

// Sorts the gift into four groups and places each in its own way; one gift may mix groups, and the
// returned text joins one phrase per group.
std::string CampaignTool::give(int c, const UnitMap& units, std::optional<int> province, bool spread) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  CountryState& country = s.countries.at(static_cast<std::size_t>(c));
  if (!country.alive) throw CampaignRefusal("هذه الدولة سقطت");
  const std::vector<int> own = campaignOwnProvinces(sim_, c);
  if (own.empty()) throw CampaignRefusal("لا تملك هذه الدولة أي إقليم");
  auto isOwn = [&](int p) { return std::find(own.begin(), own.end(), p) != own.end(); };
  const int capital = atlas.countries.at(static_cast<std::size_t>(c)).capitalProvince;
  // The requested province wins if the country holds it unscarred, then the capital under the same
  // test, then the first own province, which exists because own is not empty.
  const int home = province && isOwn(*province) ? *province : isOwn(capital) ? capital : own.front();
  auto nameOf = [&](int p) { return atlas.provinces.at(static_cast<std::size_t>(p)).nameAr; };

  UnitMap land, air, sea, depot;
  for (const auto& [type, n] : units) {
    if (n <= 0) continue;
    switch (_giftGroup(type)) {
      case GiftGroup::land:
        land.insertOrAssign(type, n);
        break;
      case GiftGroup::air:
        air.insertOrAssign(type, n);
        break;
      case GiftGroup::sea:
        sea.insertOrAssign(type, n);
        break;
      case GiftGroup::depot:
        depot.insertOrAssign(type, n);
        break;
    }
  }
  MilitarySystem& military = sim_.military();
  std::vector<std::string> texts;
  if (!land.empty()) {
    const std::vector<int> used = spread ? own : std::vector<int>{home};
    const auto n = static_cast<std::int64_t>(used.size());
    for (std::int64_t i = 0; i < n; ++i) {
      UnitMap share;
      for (const auto& [type, count] : land) {
        // The remainder goes one each to the first provinces: 10 units over 4 provinces give 3, 3,
        // 2, 2. With 2 units over 4, the last two get none and, if no other type fills their
        // share, no army.
        const std::int64_t k = count / n + (i < count % n ? 1 : 0);
        if (k >= 1) share.insertOrAssign(type, k);
      }
      if (share.empty()) continue;
      for (const auto& [type, k] : share) _giftToDepot(country, type, k);
      Army& army = military.createArmy(c, used[static_cast<std::size_t>(i)], share);
      army.stance = ArmyStance::defend;
      army.organization = 1;
      army.morale = 1;
      army.supply = 1;
    }
    texts.push_back(spread ? "قوات برية موزعة على " + std::to_string(n) + " إقليماً"
                           : "جيش جديد في " + nameOf(home));
  }
  if (!air.empty()) {
    // All aircraft of the gift form one wing, whatever their types; spread affects land units
    // only.
    s.airWings.emplace_back(s.newId(), c, home, AirMission::defend, air);
    texts.push_back("سرب جوي في " + nameOf(home));
  }
  if (!sea.empty()) {
    std::vector<int> coast;
    for (int p : own)
      if (atlas.provinces[static_cast<std::size_t>(p)].coastal) coast.push_back(p);
    // Nearest to home first; equal distances keep the order of own, so the choice is repeatable.
    std::stable_sort(coast.begin(), coast.end(),
                     [&](int a, int b) { return atlas.distanceKm(a, home) < atlas.distanceKm(b, home); });
    if (!coast.empty()) {
      s.fleets.emplace_back(s.newId(), c, coast.front(), FleetMission::patrol, sea);
      texts.push_back("أسطول في " + nameOf(coast.front()));
    } else {
      for (const auto& [type, k] : sea) _giftToDepot(country, type, k);
      texts.push_back("السفن في المخزن (لا ساحل لهذه الدولة)");
    }
  }
  if (!depot.empty()) {
    for (const auto& [type, k] : depot) _giftToDepot(country, type, k);
    texts.push_back("صواريخ وذخائر في المخزن");
  }
  // No text means no group had a unit, so nothing has been changed yet and the refusal needs no
  // undo.
  if (texts.empty()) throw CampaignRefusal("اكتب عدداً لنوع واحد على الأقل");
  // Raises readiness to 100 but does not lower a higher value.
  country.readiness = std::max(country.readiness, 100.0);
  // The give route calls country() right after this, and its figures come from nationalPower and
  // the index, so both are refreshed first.
  military.invalidatePower();
  sim_.index.rebuild();
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : "، ") + t;
  return out;
}

}  // namespace dravik
