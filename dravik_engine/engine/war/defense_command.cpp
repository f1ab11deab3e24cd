// Air-defence sites. Batteries only defend a province when they stand near it
// in an army, so spreading gathers every battery and deals them over the home
// provinces, most populous first and spaced to cover new ground.
#include "engine/war/defense_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/core/unit_counts.h"
#include "engine/war/military_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr std::string_view kSitePrefix = "موقع دفاع جوي";

struct BatteryRule {
  UnitType type;
  double spacingKm;  // sites of one type stand more than 0.9 of it apart where the land allows
};
constexpr std::array kBatteries{BatteryRule{UnitType::longRangeAirDefense, 300},
                                BatteryRule{UnitType::missileDefense, 700},
                                BatteryRule{UnitType::shortRangeAirDefense, 30}};

bool isBattery(UnitType type) {
  return std::any_of(kBatteries.begin(), kBatteries.end(),
                     [&](const BatteryRule& b) { return b.type == type; });
}

std::string siteName(const Sim& sim, int province) {
  return std::string(kSitePrefix) + " " + sim.atlas().provinces[static_cast<std::size_t>(province)].nameAr;
}

/// Whether the army stood in a land battle that went on today.
bool foughtToday(const GameState& s, const Army& army) {
  return std::any_of(s.battles.begin(), s.battles.end(), [&](const Battle& b) {
    return b.province == army.province && b.lastDay == s.day &&
           (b.attacker == army.owner || b.defender == army.owner);
  });
}

}  // namespace

DefenseCommand::DefenseCommand(Sim& sim) : sim_(sim) {}

bool DefenseCommand::isSite(const Army& army) {
  if (army.units.empty()) return false;
  return std::all_of(army.units.begin(), army.units.end(),
                     [](const auto& row) { return isBattery(row.first); });
}

std::vector<Army*> DefenseCommand::sites(int country) const {
  std::vector<Army*> out;
  for (Army& army : sim_.state.armies) {
    if (army.owner == country && army.seaTarget < 0 && isSite(army)) out.push_back(&army);
  }
  return out;
}

std::int64_t DefenseCommand::owned(int country, UnitType type) const {
  std::int64_t n = sim_.state.countries[static_cast<std::size_t>(country)].depotCount(type);
  for (const Army* site : sites(country)) n += site->count(type);
  return n;
}

UnitMap DefenseCommand::shortfall(int country) const {
  const CountryState& c = sim_.state.countries[static_cast<std::size_t>(country)];
  const std::int64_t needs[] = {
      8 * owned(country, UnitType::longRangeAirDefense) + 4 * owned(country, UnitType::shortRangeAirDefense),
      6 * owned(country, UnitType::missileDefense)};
  const UnitType interceptors[] = {UnitType::interceptor, UnitType::abmInterceptor};
  UnitMap out;
  for (std::size_t i = 0; i < 2; ++i) {
    const UnitType type = interceptors[i];
    if (needs[i] - c.depotCount(type) < 1) continue;
    std::int64_t ordered = 0;
    for (const ProductionOrder& order : c.production) {
      if (order.unit == type) ordered += order.remaining;
    }
    const std::int64_t missing = needs[i] - c.depotCount(type) - ordered;
    if (missing >= 1) out.insertOrAssign(type, missing);
  }
  return out;
}

void DefenseCommand::daily() {
  GameState& s = sim_.state;
  // Most days no owner has two armies of one name: sites are named, and the
  // walk that renames repeats runs only when there is one. The armies go into an
  // open table keyed by owner and a hash of the name, numbers rather than texts;
  // only names whose keys meet are compared whole. The table finds a repeat in one
  // pass where sorting the keys took most of the step.
  std::vector<NameKey>& names = nameKeys_;
  names.clear();
  names.reserve(s.armies.size());
  for (Army& army : s.armies) {
    if (isSite(army)) {
      if (!army.name.starts_with(kSitePrefix)) army.name = siteName(sim_, army.province);
      continue;
    }
    names.push_back({army.owner, std::hash<std::string_view>{}(army.name), army.name});
  }
  std::size_t size = 16;
  while (size < 2 * names.size()) size *= 2;
  const std::size_t mask = size - 1;
  std::vector<std::uint32_t> slots(size, 0);  // 1 + the name's place in `names`; 0 is free
  bool repeated = false;
  for (std::size_t i = 0; i < names.size() && !repeated; ++i) {
    const NameKey& key = names[i];
    const std::size_t mixed = key.hash ^ (static_cast<std::size_t>(key.owner) * 0x9E3779B97F4A7C15ull);
    // Linear probing with nothing ever removed: every earlier name of the same key lies
    // between the key's home slot and the first free one.
    for (std::size_t at = mixed & mask;; at = (at + 1) & mask) {
      if (slots[at] == 0) {
        slots[at] = static_cast<std::uint32_t>(i + 1);
        break;
      }
      const NameKey& other = names[slots[at] - 1];
      if (other.owner == key.owner && other.hash == key.hash && other.name == key.name) {
        repeated = true;
        break;
      }
    }
  }
  if (!repeated) return;

  // Names of other armies seen so far in this walk, by owner.
  std::unordered_map<int, std::set<std::string, std::less<>>> seen;
  for (Army& army : s.armies) {
    if (isSite(army)) continue;
    std::set<std::string, std::less<>>& names = seen[army.owner];
    if (names.contains(army.name)) army.name = sim_.military().freshName(army.owner);
    names.insert(army.name);
  }
}

std::pair<std::string, std::optional<std::string>> DefenseCommand::arm(int country) {
  if (std::all_of(kBatteries.begin(), kBatteries.end(),
                  [&](const BatteryRule& b) { return owned(country, b.type) == 0; })) {
    return {std::string(), "لا توجد بطاريات دفاع لتسليحها: اصنعها أو اشترِها أولاً"};
  }
  const UnitMap missing = shortfall(country);
  if (missing.empty())
    return {std::string(), "دفاعاتنا مسلحة بما يكفي من الصواريخ الاعتراضية (أو أنها قيد الإنتاج)"};

  GameState& s = sim_.state;
  MilitarySystem& military = sim_.military();
  std::vector<std::string> done;
  std::vector<std::string> failed;
  for (const auto& [type, n] : missing) {
    const UnitDef& def = unitDef(type);
    if (!military.orderUnits(country, type, n)) {
      done.push_back("أُضيف " + std::to_string(n) + " " + def.name + " إلى الإنتاج");
      continue;
    }
    const std::vector<int> sellers = military.armsSellers(country, type, true);
    if (!sellers.empty()) {
      const int seller = sellers.front();
      const double price = military.armsPrice(type, n, country, seller);
      if (s.countries[static_cast<std::size_t>(country)].treasury >= price &&
          !military.buyArms(country, seller, type, n)) {
        done.push_back("طُلب شراء " + std::to_string(n) + " " + def.name + " من " + s.nameOf(seller));
        continue;
      }
    }
    failed.push_back(def.name);
  }
  if (done.empty()) {
    return {std::string(), "لا نستطيع صنع " + joinTexts(failed, " و") +
                               " ولا شراءها الآن: ابنِ مصنع دفاع جوي أو حسّن العلاقات مع دولة تبيعها"};
  }
  std::string text = joinTexts(done, "، ");
  if (!failed.empty()) text += ". وتعذّر: " + joinTexts(failed, " و");
  return {text, std::nullopt};
}

std::optional<std::string> DefenseCommand::reinforce(int country, std::int64_t siteArmyId,
                                                     const UnitMap& batteries) {
  Army* army = sim_.index.armyById(siteArmyId);
  if (!army || army->owner != country || !isSite(*army)) return "موقع الدفاع غير موجود";
  const GameState& s = sim_.state;
  if (s.provinces[static_cast<std::size_t>(army->province)].controller() != country) {
    return "التعزيز ممكن فقط في أراضينا";
  }
  const CountryState& c = s.countries[static_cast<std::size_t>(country)];
  UnitMap moves;
  for (const auto& [type, n] : batteries) {
    if (n <= 0) continue;
    if (!isBattery(type)) return unitDef(type).name + " ليست بطارية دفاع";
    if (c.depotCount(type) < n) return "لا يوجد في المستودع " + unitCountText(n, type);
    moves.insertOrAssign(type, n);
  }
  if (moves.empty()) return "اختر البطاريات";
  sim_.military().reinforceArmy(*army, moves);
  return std::nullopt;
}

std::pair<int, std::optional<std::string>> DefenseCommand::spread(int country) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  std::vector<int> land;
  for (int p : sim_.index.controlled(country)) {
    const ProvinceState& province = s.provinces[static_cast<std::size_t>(p)];
    if (province.owner == country && !province.nuclearScar) land.push_back(p);
  }
  if (land.empty()) return {0, "لا أرض لنا ننشر عليها"};

  // Old sites give their batteries back, except those in a battle today.
  CountryState& c = s.countries[static_cast<std::size_t>(country)];
  std::set<std::int64_t> dissolved;
  for (Army* site : sites(country)) {
    if (foughtToday(s, *site) ||
        s.provinces[static_cast<std::size_t>(site->province)].controller() != country)
      continue;
    for (const auto& [type, n] : site->units) c.addDepot(type, n);
    dissolved.insert(site->id);
  }
  std::erase_if(s.armies, [&](const Army& a) { return dissolved.contains(a.id); });
  if (!dissolved.empty()) sim_.military().invalidatePower();

  if (std::all_of(kBatteries.begin(), kBatteries.end(),
                  [&](const BatteryRule& b) { return c.depotCount(b.type) == 0; })) {
    sim_.index.rebuild();
    return {0, "لا توجد بطاريات دفاع جوي أو صاروخي: اصنعها أو اشترِها أولاً"};
  }

  std::stable_sort(land.begin(), land.end(), [&](int a, int b) {
    return atlas.provinces[static_cast<std::size_t>(a)].pop >
           atlas.provinces[static_cast<std::size_t>(b)].pop;
  });
  std::vector<int> receivers;  // in the order provinces first received a battery
  std::unordered_map<int, UnitMap> dealt;
  for (const BatteryRule& rule : kBatteries) {
    const std::int64_t count = c.depotCount(rule.type);
    if (count <= 0) continue;
    std::vector<int> chosen;
    for (int p : land) {
      if (static_cast<std::int64_t>(chosen.size()) >= count) break;
      const bool apart = std::all_of(chosen.begin(), chosen.end(),
                                     [&](int q) { return atlas.distanceKm(p, q) > 0.9 * rule.spacingKm; });
      if (apart) chosen.push_back(p);
    }
    const auto wanted = std::min<std::int64_t>(count, static_cast<std::int64_t>(land.size()));
    for (int p : land) {
      if (static_cast<std::int64_t>(chosen.size()) >= wanted) break;
      if (std::find(chosen.begin(), chosen.end(), p) == chosen.end()) chosen.push_back(p);
    }
    for (std::int64_t j = 0; j < count; ++j) {
      const int p = chosen[static_cast<std::size_t>(j) % chosen.size()];
      auto [it, fresh] = dealt.try_emplace(p);
      if (fresh) receivers.push_back(p);
      it->second[rule.type] += 1;
    }
  }
  for (int p : receivers) {
    Army& site = sim_.military().createArmy(country, p, dealt[p], siteName(sim_, p));
    site.stance = ArmyStance::defend;
  }
  sim_.index.rebuild();
  return {static_cast<int>(receivers.size()), std::nullopt};
}

}  // namespace dravik
