// The nuclear strike: who may strike where and with what carrier, the
// devastation that leaves grey land, the world's answer to the striker, and the
// computer victim's answer on the striker's capital.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/council/council_names.h"
#include "engine/council/council_system.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/land_system.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/season/season_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// Applied to the province's own population: of 1,000,000 people 800,000 die and the other 200,000
// are moved by _devastate.
constexpr double kKilledShare = 0.8;
// canStrike demands this many points before launch. Its refusal text spells out 5000 by hand, so
// the two must change together.
constexpr double kStrikePoints = 5000;  // what a strike costs in the round's score
// Added to the current day to give the day on which each country's casus belli against the striker
// ends.
constexpr std::int64_t kCasusBelliDays = 3650;
constexpr double kWorldRelation = 60;
// The same figure raises the victim's approval and lowers the striker's; the results are held
// within 0 and 100.
constexpr double kApprovalSwing = 15;
constexpr double kVictimGdp = 0.9;
// This and the legitimacy loss apply in _condemn, so an offline strike does not cost them here.
constexpr double kCondemnPrestige = 60;
constexpr double kCondemnLegitimacy = 20;

// Cheapest first: a missile in reach spares an ICBM from the depot.
constexpr UnitType kCarriers[] = {UnitType::shortRangeBallistic, UnitType::mediumRangeBallistic,
                                  UnitType::hypersonicMissile};

}  // namespace

// Counts provinces owned, not provinces controlled, so an occupier with wide conquests but two
// provinces of its own is still protected. A negative index means no country and answers false,
// which keeps the index lookup from being asked about it.
bool NuclearSystem::tooSmallToNuke(int country) const {
  return country >= 0 && sim_.index.owned(country).size() <= 2;
}

// Returns the first type in kCarriers that reaches the province, so their order decides the
// choice. The answer depends on the present state: canStrike uses it as a yes or no, and
// _strikeOnce asks again to learn whether an ICBM must be spent.
std::optional<UnitType> NuclearSystem::carrier(int attacker, int province) const {
  for (const UnitType type : kCarriers)
    if (sim_.strikes().inRange(attacker, province, type)) return type;
  // The ICBM gets no range test; one in the depot is enough for any province.
  if (sim_.state.countries.at(static_cast<std::size_t>(attacker)).depotCount(UnitType::icbm) >= 1)
    return UnitType::icbm;
  return std::nullopt;
}

// Changes nothing and returns the text of the first condition that fails, or nullopt when the
// strike may go ahead. Both a player's order and a computer victim's answer pass through here, so
// a condition added here also limits the exchange in strike.
std::optional<std::string> NuclearSystem::canStrike(int attacker, int province) const {
  const GameState& s = sim_.state;
  const ProvinceState& p = s.provinces.at(static_cast<std::size_t>(province));
  // The target country is whoever controls the province now, not its owner; the war and size tests
  // below both use it.
  const int c = p.controller();
  if (!s.settings.nuclearAllowed) return std::string("الأسلحة النووية معطلة في هذه اللعبة");
  if (s.countries.at(static_cast<std::size_t>(attacker)).warheads < 1)
    return std::string("لا تملك رؤوساً نووية");
  // A scarred province is refused for good, which also keeps the exchange in strike from hitting
  // the same capital twice.
  if (p.nuclearScar) return std::string("هذه الأرض ضُربت بالسلاح النووي من قبل ولم يبقَ فيها أحد");
  if (sim_.lands().sellerBlocked(attacker, province))
    return std::string("بعتَ هذه الأرض: لا تستطيع ضربها قبل مرور 5 أيام حقيقية على البيع");
  // The negative test comes first so that atWar is not asked about a missing country.
  if (c < 0 || !s.atWar(attacker, c)) return std::string("الضربة النووية فقط ضد دولة في حرب معك");
  // The score condition binds only countries that have a season record; others go on to the next
  // test.
  if (s.seasonRecords.get(attacker)) {
    if (const double points = sim_.season().points(attacker); points < kStrikePoints) {
      char shown[64];
      std::snprintf(shown, sizeof shown, "%.0f", roundHalfAway(points));
      return "الضربة النووية تخصم 5000 نقطة من ترتيب الجولة، فتحتاج 5000 نقطة على الأقل لتطلقها. لديك " +
             std::string(shown) + " نقطة";
    }
  }
  // By this point c is a real country at war with the attacker, so nameOf and the owned count
  // below have a valid index.
  if (tooSmallToNuke(c)) {
    const bool one = sim_.index.owned(c).size() == 1;
    return "لا يمكن استهداف " + s.nameOf(c) + " بالسلاح النووي: لا تملك إلا " +
           (one ? "إقليماً واحداً" : "إقليمين") +
           "، والدول التي لديها إقليم أو إقليمان محمية من الضربات النووية";
  }
  if (!carrier(attacker, province))
    return std::string(
        "لا صواريخ قادرة على حمل الرأس النووي تصل إلى الهدف. الصاروخ العابر للقارات يصل إلى أي مكان");
  return std::nullopt;
}

// Returns a refusal only for the first strike. If a later answer is refused, the exchange just
// stops and the caller still gets nullopt, because the ordered strike did take place.
std::optional<std::string> NuclearSystem::strike(int attacker, int province) {
  if (std::optional<std::string> refusal = canStrike(attacker, province)) return refusal;
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  // Each answer spends a warhead and scars a capital that cannot be struck again,
  // so the exchange ends when one side runs out or its answer is refused.
  int striker = attacker;
  // Example: A hits a province of computer country B, and B has a warhead. B becomes the striker
  // and A's capital the target. If A is a player the loop ends after that hit; if A is a computer
  // country with warheads left, it may answer on B's capital.
  int target = province;
  for (;;) {
    const int victim = _strikeOnce(striker, target);
    // A player is not made to answer, and a computer victim without a warhead cannot.
    if (s.isPlayer(victim) || s.countries[static_cast<std::size_t>(victim)].warheads < 1) break;
    const int capital = atlas.countries.at(static_cast<std::size_t>(striker)).capitalProvince;
    // The bounds are tested before canStrike, which reads the province with at() and would throw
    // on a bad index.
    if (capital < 0 || static_cast<std::size_t>(capital) >= s.provinces.size() || canStrike(victim, capital))
      break;
    // The capital was looked up from the old striker, so the roles may change only now.
    target = capital;
    striker = victim;
  }
  return std::nullopt;
}

// Relies on canStrike having just passed: the controller is used as an index without a check, and
// a warhead is taken without looking at the stock.
int NuclearSystem::_strikeOnce(int attacker, int province) {
  GameState& s = sim_.state;
  // Must be read before _devastate, which clears the occupier and so can change who controls the
  // province.
  const int victim = s.provinces[static_cast<std::size_t>(province)].controller();
  CountryState& a = s.countries[static_cast<std::size_t>(attacker)];
  // Only an ICBM is used up; the shorter-range missiles leave the depot count alone. The carrier
  // is asked for before the devastation changes the map.
  if (carrier(attacker, province) == UnitType::icbm) a.addDepot(UnitType::icbm, -1);
  a.warheads -= 1;
  const std::string place = sim_.strikes().placeName(province);
  const double killed = _devastate(attacker, province, place);
  sim_.economy().invalidateEffects();

  CountryState& v = s.countries[static_cast<std::size_t>(victim)];
  v.gdp *= kVictimGdp;
  // Rises to at most 100: an approval of 92 becomes 100, not 107.
  v.approval = std::min(v.approval + kApprovalSwing, 100.0);
  a.reputation = 0;
  a.approval = std::max(a.approval - kApprovalSwing, 0.0);
  // Each living country except the striker, the victim included, loses 60 in relations with the
  // striker and gains a casus belli. A second strike overwrites the end day: one on day 200 sets
  // 3850, another on day 300 moves it to 3950.
  for (CountryState& other : s.countries) {
    if (other.index == attacker || !other.alive) continue;
    s.addRelation(other.index, attacker, -kWorldRelation);
    other.casusBelli.insertOrAssign(attacker, s.day + kCasusBelliDays);
  }
  s.stats["nukes_" + std::to_string(attacker)] += 1;

  const std::string people = peopleAr(killed);
  const std::string name = s.nameOf(attacker);
  s.addNews(NewsItem(
      s.day, NewsKind::war, "كارثة: " + name + " تضرب " + place + " بسلاح نووي",
      {.bodyAr = "قُتل " + people +
                 " إنسان وصارت الأرض منطقة رمادية لا حياة فيها. العالم كله يدين هذا الهجوم الإرهابي النووي.",
       .countries = {attacker, victim},
       .importance = 3,
       .province = province}));
  sim_.notify(victim, SimNotice(NoticeKind::danger, "ضربة نووية على " + place + "! قُتل " + people + " إنسان",
                                {.province = province, .pause = true, .alert = true}));
  sim_.notify(attacker,
              SimNotice(NoticeKind::war,
                        "دُمّرت " + place + " بالسلاح النووي وقُتل " + people + " إنسان. العالم كله ضدنا الآن",
                        {.province = province, .pause = true}));
  for (const int human : s.humanCountries()) {
    if (human == attacker || human == victim) continue;
    sim_.notify(human, SimNotice(NoticeKind::danger,
                                 "إدانة عالمية: " + name + " ضربت " + place + " بالسلاح النووي وقتلت " +
                                     people + " إنسان",
                                 {.province = province, .alert = true, .topic = "world"}));
  }
  // Online the sanctions are imposed at once; offline a council member files a motion for them.
  if (s.settings.online) {
    _condemn(attacker);
  } else {
    _punish(attacker);
  }
  return victim;
}

// The unit follows the size of the count: 2,340,000 is shown as 2.3 million, 12,400 as 12 thousand
// and 640 as plain 640.
std::string NuclearSystem::peopleAr(double count) {
  char text[400];  // room for any finite double's digits
  if (count >= 1'000'000) {
    std::snprintf(text, sizeof text, "%.1f مليون", roundTo(count / 1'000'000, 1));
  } else if (count >= 1'000) {
    std::snprintf(text, sizeof text, "%.0f ألف", roundHalfAway(count / 1'000));
  } else {
    std::snprintf(text, sizeof text, "%.0f", roundHalfAway(count));
  }
  return text;
}

// Works in a fixed order: population first, then the province itself, then the forces based there,
// then the orders of armies elsewhere that mention it. The index is read during the early steps
// and rebuilt at the end.
double NuclearSystem::_devastate(int attacker, int province, const std::string& place) {
  GameState& s = sim_.state;
  ProvinceState& site = s.provinces[static_cast<std::size_t>(province)];
  const double before = site.population;
  const double killed = kKilledShare * before;
  // Losses fall on the owner even when another country occupies the province.
  const int owner = site.owner;
  if (owner >= 0) {
    CountryState& o = s.countries[static_cast<std::size_t>(owner)];
    // Only the dead leave the national total, since the survivors stay in the country.
    o.population = std::max(o.population - killed, 0.0);
    // The survivors flee to the owner's most populous unharmed province; the first such wins a tie.
    ProvinceState* refuge = nullptr;
    for (const int i : sim_.index.owned(owner)) {
      ProvinceState& p = s.provinces[static_cast<std::size_t>(i)];
      if (i == province || p.nuclearScar) continue;
      if (!refuge || p.population > refuge->population) refuge = &p;
    }
    if (refuge) refuge->population += before - killed;
  }

  // The scar keeps the old population, so it has to be written from the saved value before the
  // fields below are zeroed.
  site.nuclearScar =
      NuclearScar{.attacker = attacker, .day = s.day, .killed = killed, .populationBefore = before};
  site.population = 0;
  site.unrest = 0;
  site.infrastructure = 0;
  site.siegeDays = 0;
  site.builtGdp = 0;
  site.occupier = -1;
  site.besieger = -1;
  site.buildings.clear();
  // Searches the projects of every country, not just the owner's, so none is left building on the
  // scarred land.
  for (CountryState& c : s.countries)
    std::erase_if(c.construction, [&](const ConstructionProject& p) { return p.province == province; });

  // The ids are copied first because destroying an army can change the list being walked. Each
  // army is then looked up again, and one that is already gone is skipped.
  std::vector<std::int64_t> doomed;
  for (const Army& army : sim_.index.armiesAt(province)) doomed.push_back(army.id);
  for (const std::int64_t id : doomed)
    if (Army* army = sim_.index.armyById(id))
      sim_.military().destroyArmy(*army, "أُبيدت في الضربة النووية على " + place);
  std::erase_if(s.airWings, [&](const AirWing& w) { return w.base == province; });
  // A fleet based here but under way, with sailTo set, survives; one lying in port is lost.
  std::erase_if(s.fleets, [&](const Fleet& f) { return f.base == province && f.sailTo < 0; });
  std::erase_if(s.bases, [&](const ForeignBase& b) { return b.province == province; });

  const WorldAtlas& atlas = sim_.atlas();
  for (Army& army : s.armies) {
    // An army sailing here is turned back to where its transit began, or to its owner's capital if
    // no such place is recorded.
    if (army.seaTarget == province) {
      army.seaTarget = army.transitFrom >= 0
                           ? army.transitFrom
                           : atlas.countries.at(static_cast<std::size_t>(army.owner)).capitalProvince;
    }
    // The whole path is dropped, not just this step, since the remaining steps would no longer
    // join up.
    if (std::find(army.path.begin(), army.path.end(), province) != army.path.end()) army.path.clear();
    if (army.embarkAt == province) army.embarkAt = -1;
    if (army.landingGoal == province) army.landingGoal = -1;
  }
  // Wings, fleets and bases were erased straight from the state, so the index must be rebuilt
  // before anyone reads it again; the next canStrike in the exchange does so through
  // tooSmallToNuke.
  sim_.index.rebuild();
  return killed;
}

void NuclearSystem::_condemn(int attacker) {
  CouncilSystem& council = sim_.council();
  const std::vector<std::string> every(kSanctionMeasures.begin(), kSanctionMeasures.end());
  // Hands over the full list of sanction measures, where an illicit programme start brings three.
  council.impose(attacker, ResolutionType::sanctions, every);
  council.impose(attacker, ResolutionType::condemnation);
  CountryState& a = sim_.state.countries.at(static_cast<std::size_t>(attacker));
  a.reputation = 0;
  // Both losses stop at zero: a prestige of 45 becomes 0, not -15.
  a.prestige = std::max(a.prestige - kCondemnPrestige, 0.0);
  a.legitimacy = std::max(a.legitimacy - kCondemnLegitimacy, 0.0);
}

}  // namespace dravik
