// Nuclear strikes on the fixture world: the refusals, the carrier, the grey
// land a strike leaves with the survivors moved and the forces there lost, the
// world's answer offline and online, and the computer victims' answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "council/council_test_util.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/navy_air/strike_system.h"

namespace dravik {
// Fires warheads in a world where the striker is at war and holds exactly one warhead and one
// intercontinental missile, then reads the damage and the world's answer from the shared state.
// Most strikes go through the command layer, which checks the target, picks a carrier, devastates
// the province and sets off the diplomatic answer and any return strike. The checks, the choice of
// carrier and the devastation are also called on their own. Tests that edit the state by hand
// rebuild the index before relying on it.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::CouncilWorld;

constexpr int kMe = fc::arvand;
constexpr int kEnemy = fc::baltora;

/// Arvand at war with Baltora, holding one warhead and one ICBM; offline with
/// Baltora the player unless asked otherwise.
struct StrikeWorld : CouncilWorld {
  // The war and the stocks are written straight into the state, so the index is rebuilt last, once
  // they are in place.
  explicit StrikeWorld(bool online = false) : CouncilWorld(online) {
    war(kMe, kEnemy);
    country(kMe).warheads = 1;
    country(kMe).addDepot(UnitType::icbm, 1);
    sim.index.rebuild();
  }
  NuclearSystem& nuclear() { return sim.nuclear(); }
  ProvinceState& province(int p) { return sim.state.provinces[static_cast<std::size_t>(p)]; }
  std::string place(int p) { return sim.strikes().placeName(p); }
};

TEST(NuclearStrike, RefusalsComeInOrderAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(StrikeWorld&)> setUp;
    int target;
    std::string text;
  };
  // Where a case does not need another target it aims at Baltora's north, which is otherwise a
  // lawful one. The missing carrier needs the capital instead: the north lies within short range,
  // so losing the ICBM would not stop a strike there.
  const Case cases[] = {
      {"weapons banned in this game", [](StrikeWorld& w) { w.sim.state.settings.nuclearAllowed = false; },
       fp::balNorth, "الأسلحة النووية معطلة في هذه اللعبة"},
      {"no warheads", [](StrikeWorld& w) { w.country(kMe).warheads = 0; }, fp::balNorth,
       "لا تملك رؤوساً نووية"},
      {"grey land already", [](StrikeWorld& w) { w.province(fp::balNorth).nuclearScar = NuclearScar{}; },
       fp::balNorth, "هذه الأرض ضُربت بالسلاح النووي من قبل ولم يبقَ فيها أحد"},
      {"land we sold",
       [](StrikeWorld& w) {
         w.province(fp::balNorth).soldBy = kMe;
         // The fixture's day is 100, so a bar until day 200 is still in force.
         w.province(fp::balNorth).sellerUntil = 200;
       },
       fp::balNorth, "بعتَ هذه الأرض: لا تستطيع ضربها قبل مرور 5 أيام حقيقية على البيع"},
      {"a country at peace", [](StrikeWorld&) {}, fp::sunWest, "الضربة النووية فقط ضد دولة في حرب معك"},
      {"land of no one", [](StrikeWorld&) {}, fp::frontier, "الضربة النووية فقط ضد دولة في حرب معك"},
      {"a round player short of points",
       [](StrikeWorld& w) {
         // A fresh record: nothing gained since joining, so no points.
         w.sim.index.rebuild();
         // The record's starting figures equal the present ones, so the gain is nothing and the
         // score 0. Worlds without a season record are not held to the 5000 points, as the other
         // cases show by reaching their own refusals.
         w.sim.state.seasonRecords.insertOrAssign(
             kMe, SeasonRecord{.country = kMe,
                               .startGdp = w.country(kMe).gdp,
                               .startProvinces = static_cast<int>(w.sim.index.controlled(kMe).size())});
       },
       fp::balNorth,
       "الضربة النووية تخصم 5000 نقطة من ترتيب الجولة، فتحتاج 5000 نقطة على الأقل لتطلقها. لديك 0 نقطة"},
      {"a country of two provinces", [](StrikeWorld& w) { w.war(kMe, fc::kestria); }, fp::kesCapital,
       "لا يمكن استهداف كستريا بالسلاح النووي: لا تملك إلا إقليمين، والدول التي لديها إقليم أو إقليمان محمية "
       "من "
       "الضربات النووية"},
      {"a country of one province", [](StrikeWorld& w) { w.war(kMe, fc::mirel); }, fp::mirel,
       "لا يمكن استهداف ميريل بالسلاح النووي: لا تملك إلا إقليماً واحداً، والدول التي لديها إقليم أو إقليمان "
       "محمية "
       "من الضربات النووية"},
      {"no carrier in reach", [](StrikeWorld& w) { w.country(kMe).depot.erase(UnitType::icbm); },
       fp::balCapital,
       "لا صواريخ قادرة على حمل الرأس النووي تصل إلى الهدف. الصاروخ العابر للقارات يصل إلى أي مكان"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrikeWorld w;
    c.setUp(w);
    // The set-ups add wars and change provinces behind the index's back, so it is rebuilt before
    // the command is judged.
    w.sim.index.rebuild();
    w.expectRefused(kMe, GameCommand::nuclearStrike(c.target), c.text);
  }
  StrikeWorld w;
  w.war(kMe, fc::sundar);
  // No value means the strike is allowed. This is the other side of the protection for countries
  // of one or two provinces.
  EXPECT_EQ(w.nuclear().canStrike(kMe, fp::sunWest), std::nullopt);  // three provinces may be struck
}

// The shorter missile is preferred wherever it reaches, which saves the ICBM for targets nothing
// else can hit. Bases count as launching points, so the answer for the same target changes when
// one is added.
TEST(NuclearStrike, AMissileInReachCarriesTheWarheadBeforeAnIcbm) {
  StrikeWorld w;
  // Baltora's capital lies beyond short range of Arvand's land.
  EXPECT_EQ(w.nuclear().carrier(kMe, fp::balCapital), UnitType::icbm);
  // A ready base of ours on the target puts it in short range.
  w.sim.state.bases.emplace_back(w.sim.state.newId(), kMe, kEnemy, fp::balCapital, BaseKind::army, 0);
  EXPECT_EQ(w.nuclear().carrier(kMe, fp::balCapital), UnitType::shortRangeBallistic);
  ASSERT_TRUE(w.run(kMe, GameCommand::nuclearStrike(fp::balCapital)).ok);
  // The strike used the short-range missile, so the ICBM is still there while the warhead is gone.
  EXPECT_EQ(w.country(kMe).depotCount(UnitType::icbm), 1);
  EXPECT_EQ(w.country(kMe).warheads, 0);
  EXPECT_TRUE(w.sim.state.bases.empty());  // the base stood on the struck land
  w.country(kMe).depot.erase(UnitType::icbm);
  // With the ICBM erased and the forward base lost in the strike, nothing reaches central Baltora,
  // while the north can still be hit from Arvand's own land.
  EXPECT_EQ(w.nuclear().carrier(kMe, fp::balCentral), std::nullopt);
  EXPECT_EQ(w.nuclear().carrier(kMe, fp::balNorth), UnitType::shortRangeBallistic);  // 223 km from Arvand
}

// Places one force in each relation to the target that matters: standing on it, bound for it by
// sea, marching through it, in flight to it and leaving it. The strike then has to destroy, divert
// or spare the right ones.
TEST(NuclearStrike, TheProvinceBecomesGreyLandAndEveryForceThereIsLost) {
  StrikeWorld w;
  GameState& s = w.sim.state;
  const int target = fp::balCapital;
  ProvinceState& site = w.province(target);
  // A round number makes the split easy to follow: 80 percent, 800,000, die and 200,000 survive.
  site.population = 1'000'000;
  site.unrest = 40;
  site.siegeDays = 3;
  site.besieger = kMe;
  site.builtGdp = 500;
  site.buildings.push_back(BuildingInstance{BuildingType::airBase, 1, 1});
  w.country(kEnemy).population = 20'000'000;
  // One project on the struck land and one elsewhere, to show that just the first is dropped.
  w.country(kEnemy).construction = {ConstructionProject{.province = target},
                                    ConstructionProject{.province = fp::balEast}};
  s.armies.emplace_back(s.newId(), kEnemy, "الجيش الأول", target, UnitMap{{UnitType::infantry, 5}});
  // The reference is used up before the next army is added, because growing the list may move its
  // elements.
  Army& bySea =
      s.armies.emplace_back(s.newId(), kEnemy, "الجيش الثاني", fp::balEast, UnitMap{{UnitType::infantry, 1}});
  bySea.seaTarget = target;
  // An army still at sea with a known port of departure is sent back to it.
  bySea.transitFrom = fp::balDelta;
  Army& ours = s.armies.emplace_back(s.newId(), kMe, "جيشنا", fp::arvCape, UnitMap{{UnitType::infantry, 1}});
  ours.seaTarget = target;
  // This army has no port to return to and meant to embark on the struck land. It is redirected to
  // Arvand's capital and its embarkation point is cleared.
  ours.embarkAt = target;
  Army& marching = s.armies.emplace_back(s.newId(), kEnemy, "الجيش الثالث", fp::balCentral,
                                         UnitMap{{UnitType::infantry, 1}});
  // The target lies in the middle of the route. The army itself is far enough away to survive, but
  // its whole path is dropped, not just the struck step.
  marching.path = {fp::balEast, target, fp::balNorth};
  s.airWings.emplace_back(s.newId(), kEnemy, target, AirMission::support,
                          UnitMap{{UnitType::fighterGen4, 4}});
  // A wing of a country outside the war that arrives only on day 105. It is lost as well, since
  // its base is already the struck province.
  s.airWings
      .emplace_back(s.newId(), fc::kestria, target, AirMission::support, UnitMap{{UnitType::fighterGen4, 2}})
      .arrivalDay = 105;
  s.airWings.emplace_back(s.newId(), kEnemy, fp::balEast, AirMission::support,
                          UnitMap{{UnitType::fighterGen4, 1}});
  s.fleets.emplace_back(s.newId(), fc::kestria, target, FleetMission::patrol,
                        UnitMap{{UnitType::frigate, 1}});
  // Unlike the patrol before it, this fleet has its orders to sail elsewhere, and it is spared
  // with its destination kept.
  s.fleets.emplace_back(s.newId(), kEnemy, target, FleetMission::patrol, UnitMap{{UnitType::frigate, 1}})
      .sailTo = fp::sunWest;
  w.sim.index.rebuild();
  const std::string place = w.place(target);

  ASSERT_EQ(w.run(kMe, GameCommand::nuclearStrike(target)), CommandResult::done("نُفذت الضربة النووية"));

  ASSERT_TRUE(site.nuclearScar);
  EXPECT_EQ(*site.nuclearScar,
            (NuclearScar{.attacker = kMe, .day = 100, .killed = 800'000, .populationBefore = 1'000'000}));
  // Grey land changes neither owner nor occupier; the siege is lifted, but the striker gains no
  // ground.
  EXPECT_EQ(site.owner, kEnemy);
  EXPECT_EQ(site.occupier, -1);
  EXPECT_EQ(site.besieger, -1);
  EXPECT_EQ(site.population, 0);
  EXPECT_EQ(site.unrest, 0);
  EXPECT_EQ(site.infrastructure, 0);
  EXPECT_EQ(site.siegeDays, 0);
  EXPECT_EQ(site.builtGdp, 0);
  EXPECT_TRUE(site.buildings.empty());
  // The 200,000 survivors flee to Baltora's most populous unharmed province.
  EXPECT_EQ(w.province(fp::balCentral).population, 2'700'000);
  // The country loses just the dead, 20,000,000 - 800,000, because the survivors move within it.
  EXPECT_EQ(w.country(kEnemy).population, 19'200'000);
  EXPECT_EQ(w.country(kEnemy).construction,
            std::vector<ConstructionProject>{ConstructionProject{.province = fp::balEast}});

  std::vector<std::string> armies;
  for (const Army& a : s.armies) armies.push_back(a.name);
  // The names come in list order, so the indices below mean: 0 the army that was at sea, 1
  // Arvand's own, 2 the one on the march.
  EXPECT_EQ(armies, (std::vector<std::string>{"الجيش الثاني", "جيشنا", "الجيش الثالث"}));
  EXPECT_EQ(s.armies[0].seaTarget, fp::balDelta);
  EXPECT_EQ(s.armies[1].seaTarget, fp::arvCapital);
  EXPECT_EQ(s.armies[1].embarkAt, -1);
  EXPECT_TRUE(s.armies[2].path.empty());
  ASSERT_EQ(s.airWings.size(), 1u);
  EXPECT_EQ(s.airWings[0].base, fp::balEast);
  ASSERT_EQ(s.fleets.size(), 1u);
  EXPECT_EQ(s.fleets[0].sailTo, fp::sunWest);

  EXPECT_EQ(w.country(kMe).warheads, 0);
  EXPECT_EQ(w.country(kMe).depotCount(UnitType::icbm), 0);
  EXPECT_DOUBLE_EQ(w.country(kEnemy).gdp, 900);
  EXPECT_EQ(w.country(kEnemy).approval, 75);
  EXPECT_EQ(w.country(kMe).reputation, 0);
  EXPECT_EQ(w.country(kMe).approval, 45);
  // The victim and the uninvolved countries react alike: relations end at -60, and a cause for war
  // against the striker runs until day 3750.
  for (int c : {fc::baltora, fc::kestria, fc::sundar, fc::mirel}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(s.relation(c, kMe), -60);
    EXPECT_EQ(w.country(c).casusBelli.valueOr(kMe, -1), 100 + 3650);
  }
  // The striker is left out of the round of grievances and holds none against itself.
  EXPECT_FALSE(w.country(kMe).casusBelli.contains(kMe));
  EXPECT_EQ(s.stat("nukes_" + std::to_string(kMe)), 1);

  // Picked by its kind, because the council's motion may have put other news after it.
  const auto news =
      std::find_if(s.news.begin(), s.news.end(), [](const NewsItem& n) { return n.kind == NewsKind::war; });
  ASSERT_NE(news, s.news.end());
  EXPECT_EQ(news->titleAr, "كارثة: أرفاند تضرب " + place + " بسلاح نووي");
  EXPECT_EQ(
      news->bodyAr,
      "قُتل 800 ألف إنسان وصارت الأرض منطقة رمادية لا حياة فيها. العالم كله يدين هذا الهجوم الإرهابي النووي.");
  EXPECT_EQ(news->province, target);
  const std::vector<std::string> told = w.noticesTo(kEnemy);
  // The owner is told twice, once for the army lost and once for the strike itself, with the dead
  // given in words.
  for (const std::string& text : {"الجيش الأول: أُبيدت في الضربة النووية على " + place,
                                  "ضربة نووية على " + place + "! قُتل 800 ألف إنسان"})
    EXPECT_NE(std::find(told.begin(), told.end(), text), told.end()) << text;

  // Offline the least friendly member outside the striker's pacts files free sanctions.
  ASSERT_FALSE(w.resolutions().empty());
  const Resolution& motion = w.resolutions().back();
  EXPECT_EQ(motion.type, ResolutionType::sanctions);
  EXPECT_EQ(motion.target, kMe);
  EXPECT_EQ(motion.proposer, kEnemy);
  EXPECT_EQ(motion.state, "pending");

  // Arms the striker again, so that the refusal can come only from the grey land and not from an
  // empty arsenal.
  w.country(kMe).warheads = 1;
  w.country(kMe).addDepot(UnitType::icbm, 1);
  w.expectRefused(kMe, GameCommand::nuclearStrike(target),
                  "هذه الأرض ضُربت بالسلاح النووي من قبل ولم يبقَ فيها أحد");
}

TEST(NuclearStrike, SurvivorsFleeToTheOwnersMostPopulousUnharmedProvince) {
  struct Case {
    const char* name;
    std::function<void(StrikeWorld&)> setUp;
    int refuge;  // -1: nowhere to go
  };
  const Case cases[] = {
      {"the most populous", [](StrikeWorld&) {}, fp::balCentral},
      {"the first of two equal",
       [](StrikeWorld& w) {
         // Raises two provinces to the 2,500,000 that central Baltora holds. On a tie the province
         // found first keeps the refugees, so they go to one place and are not shared out.
         w.province(fp::balWoods).population = 2'500'000;
         w.province(fp::balValley).population = 2'500'000;
       },
       fp::balWoods},
      {"not to grey land", [](StrikeWorld& w) { w.province(fp::balCentral).nuclearScar = NuclearScar{}; },
       fp::balValley},
      {"nowhere when the rest is grey",
       [](StrikeWorld& w) {
         for (ProvinceState& p : w.sim.state.provinces)
           if (p.owner == kEnemy && p.index != fp::balCapital) p.nuclearScar = NuclearScar{};
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrikeWorld w;
    c.setUp(w);
    std::vector<double> before;
    // Taken after the set-up, which may itself have changed populations, so the later comparison
    // shows the strike's effect alone.
    for (const ProvinceState& p : w.sim.state.provinces) before.push_back(p.population);
    w.country(kEnemy).population = 20'000'000;
    // Calls the devastation directly, without a warhead, a carrier or the world's answer. It
    // returns the dead: 80 percent of the capital's 5,200,000 is 4,160,000.
    EXPECT_DOUBLE_EQ(w.nuclear()._devastate(kMe, fp::balCapital, "تاليس"), 0.8 * 5'200'000);
    EXPECT_DOUBLE_EQ(w.country(kEnemy).population, 20'000'000 - 0.8 * 5'200'000);
    for (const ProvinceState& p : w.sim.state.provinces) {
      if (p.index == fp::balCapital) continue;
      // The refuge gains 1,040,000 people and the other provinces must stay as they were; with no
      // refuge, nobody is added anywhere.
      const double moved = p.index == c.refuge ? 0.2 * 5'200'000 : 0;
      EXPECT_NEAR(p.population, before[static_cast<std::size_t>(p.index)] + moved, 1e-6) << p.index;
    }
  }
}

TEST(NuclearStrike, OnlineTheCouncilImposesEveryMeasureAndACondemnation) {
  StrikeWorld w(true);
  // Given a value to lose, since the check for 0 afterwards would prove little if prestige had
  // begun there.
  w.country(kMe).prestige = 50;
  ASSERT_TRUE(w.run(kMe, GameCommand::nuclearStrike(fp::balNorth)).ok);
  std::vector<std::pair<ResolutionType, std::vector<std::string>>> imposed;
  for (const Resolution& r : w.resolutions()) {
    EXPECT_EQ(r.target, kMe);
    EXPECT_EQ(r.state, "passed");
    imposed.emplace_back(r.type, r.measures);
  }
  // The order matters: the sanctions come first with their six measures, then the condemnation,
  // which carries none. Both have passed without a vote.
  EXPECT_EQ(imposed,
            (std::vector<std::pair<ResolutionType, std::vector<std::string>>>{
                {ResolutionType::sanctions, {"trade", "arms", "finance", "energy", "diplomacy", "air"}},
                {ResolutionType::condemnation, {}}}));
  const CountryState& me = w.country(kMe);
  EXPECT_EQ(me.reputation, 0);
  EXPECT_EQ(me.prestige, 0);
  // The two losses together are 24, taken from a legitimacy of 60.
  EXPECT_EQ(me.legitimacy, 36);  // 4 for the condemnation, 20 for the strike
  const std::vector<std::string> told = w.noticesTo(fc::kestria);
  // Read from the notices to Kestria, which has no part in the war, to show that the condemnation
  // goes beyond the two sides. The dead are 320,000 of the north's 400,000.
  const std::string condemned = "إدانة عالمية: أرفاند ضربت " + w.place(fp::balNorth) +
                                " بالسلاح النووي وقتلت " + NuclearSystem::peopleAr(0.8 * 400'000) + " إنسان";
  EXPECT_NE(std::find(told.begin(), told.end(), condemned), told.end());
}

// In the exchange Arvand starts with 3 warheads and Baltora with 2. Arvand hits the north, Baltora
// hits Arvand's capital, and Arvand, also run by the computer here, hits Baltora's capital.
// Baltora's next answer would fall on a capital already grey, so it stops with one warhead left on
// each side.
TEST(NuclearStrike, AComputerVictimAnswersOnTheStrikersCapitalUntilTheWarheadsRunOut) {
  struct Case {
    const char* name;
    int player;
    std::int64_t ours;
    std::int64_t theirs;
    std::vector<int> scarred;
    std::int64_t oursAfter;
    std::int64_t theirsAfter;
  };
  const Case cases[] = {
      {"one warhead each", fc::sundar, 1, 1, {fp::arvCapital, fp::balNorth}, 0, 0},
      {"an exchange ended by a capital struck already",
       fc::sundar,
       3,
       2,
       {fp::arvCapital, fp::balNorth, fp::balCapital},
       1,
       1},
      {"a human victim never answers", kEnemy, 3, 2, {fp::balNorth}, 2, 2},
      {"a victim without warheads", fc::sundar, 1, 0, {fp::balNorth}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrikeWorld w;
    w.sim.state.player = c.player;
    w.country(kMe).warheads = c.ours;
    // Adds to the missile the world already gave Arvand, so warheads run out before carriers do.
    w.country(kMe).addDepot(UnitType::icbm, c.ours);
    w.country(kEnemy).warheads = c.theirs;
    w.country(kEnemy).addDepot(UnitType::icbm, c.theirs);
    ASSERT_TRUE(w.run(kMe, GameCommand::nuclearStrike(fp::balNorth)).ok);
    std::vector<int> scarred;
    // Collected in province order, not in the order of the strikes, which is why Arvand's capital
    // stands first in the expected lists.
    for (const ProvinceState& p : w.sim.state.provinces)
      if (p.nuclearScar) scarred.push_back(p.index);
    EXPECT_EQ(scarred, c.scarred);
    EXPECT_EQ(w.country(kMe).warheads, c.oursAfter);
    EXPECT_EQ(w.country(kEnemy).warheads, c.theirsAfter);
    // More than one grey province means the victim answered; its hit must carry its own name and
    // count once in its tally of strikes.
    if (c.scarred.size() > 1) {
      EXPECT_EQ(w.province(fp::arvCapital).nuclearScar->attacker, kEnemy);
      EXPECT_EQ(w.sim.state.stat("nukes_" + std::to_string(kEnemy)), 1);
    }
  }
}

TEST(NuclearStrike, PeopleKilledReadInThousandsAndMillions) {
  struct Case {
    double count;
    const char* text;
  };
  // Figures are rounded, not cut: 45,600 reads as 46 thousand. The unit is chosen before rounding,
  // so 999.6 is written as a plain 1000 and not as one thousand in words.
  for (const Case& c :
       {Case{2'345'678, "2.3 مليون"}, Case{999.6, "1000"}, Case{45'600, "46 ألف"}, Case{800'000, "800 ألف"}})
    EXPECT_EQ(NuclearSystem::peopleAr(c.count), c.text) << c.count;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
