// Airspace: air-hosting requests, grants and their end; the route of a flight
// over foreign countries and what crossing without permission costs; where
// wings go when their airfield is lost.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/navy_air/strike_system.h"
#include "rules/units.h"
#include "support/command_test_util.h"
#include "support/fixture_state.h"

namespace dravik {
// Checks which airfields and skies a wing may use: agreements that open a host's airfields, the
// countries under a flight line, the price of crossing without permission, and the refuge of wings
// whose airfield falls. SkyWorld removes all treaties and blocs, so the ties that matter are those
// a case signs or grants. route() finds the crossings, and transit() then charges for them in
// aircraft, relations and a claim. Hosting has a direction, host first and guest second, while
// permitted() takes the flyer first and the country below second.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kHost = country::kestria;
constexpr int kHostField = province::kesCapital;

struct SkyWorld : test::CommandWorld {
  SkyWorld() {
    GameState& s = sim.state;
    s.day = 20;
    s.treaties.clear();
    s.blocs.clear();
    // The lists were emptied by hand, without the treaty functions, so anything remembered about
    // them has to be dropped here.
    s.invalidateTreaties();
    for (int p : {province::arvWest, province::arvNorth, kHostField})
      s.provinces[p].buildings.push_back(BuildingInstance{BuildingType::airBase, 1, 1});
    sim.index.rebuild();
  }
  AirspaceSystem& sky() { return sim.airspace(); }
  void pact(int a, int b) { signTreaty(sim.state, TreatyType::defensePact, a, b); }
  // Returns a reference into the list of wings, which adding another wing or an evacuation can
  // invalidate; tests that go on after that keep a copy of the wing or its id.
  AirWing& wing(int owner, int base, UnitMap units) {
    return sim.state.airWings.emplace_back(sim.state.newId(), owner, base, AirMission::strike,
                                           std::move(units));
  }
};

// A computer host answers at once and wants both an alliance and a relation of at least 30, so
// 29.9 with a pact and 100 without one are both turned down. A relation below 0 is stopped earlier
// with a text of its own, while 0 still gets as far as the host's answer.
TEST(AirHosting, Requests) {
  struct Case {
    const char* name;
    void (*setUp)(SkyWorld&);
    int host;
    std::optional<std::string> refusal;
    std::string message;
  };
  const Case cases[] = {
      {"ourselves", [](SkyWorld&) {}, kMe, "غير ممكن", ""},
      {"a fallen country", [](SkyWorld& w) { w.country(kHost).alive = false; }, kHost, "الدولة غير موجودة",
       ""},
      {"an enemy", [](SkyWorld& w) { w.startWar(70, kMe, kHost); }, kHost, "لا طلب من دولة في حرب معنا", ""},
      {"already hosting",
       [](SkyWorld& w) {
         // The record names the guest first and the host second, the reverse of grant() and
         // hosts().
         w.sim.state.airHosts.push_back(AirHost{kMe, kHost, 1});
       },
       kHost, "كستريا تستضيف طيراننا بالفعل", ""},
      {"no air base", [](SkyWorld&) {}, country::sundar, "سوندار لا تملك قاعدة جوية", ""},
      {"bad relations", [](SkyWorld& w) { w.sim.state.setRelation(kMe, kHost, -0.1); }, kHost,
       "العلاقات مع كستريا لا تسمح", ""},
      {"relation 0 asks, and a computer not allied refuses",
       [](SkyWorld& w) { w.sim.state.setRelation(kMe, kHost, 0); }, kHost, "رفضت كستريا استضافة طيراننا", ""},
      {"allied at 29.9 refuses",
       [](SkyWorld& w) {
         w.pact(kMe, kHost);
         w.sim.state.setRelation(kMe, kHost, 29.9);
       },
       kHost, "رفضت كستريا استضافة طيراننا", ""},
      {"not allied at 100 refuses", [](SkyWorld& w) { w.sim.state.setRelation(kMe, kHost, 100); }, kHost,
       "رفضت كستريا استضافة طيراننا", ""},
      {"allied at 30 accepts",
       [](SkyWorld& w) {
         w.pact(kMe, kHost);
         w.sim.state.setRelation(kMe, kHost, 30);
       },
       kHost, std::nullopt, "وافقت كستريا: انقل أسرابك إلى مطاراتها من بطاقة السرب"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyWorld w;
    c.setUp(w);
    const std::size_t hosted = w.sim.state.airHosts.size();
    auto [refusal, message] = w.sky().request(kMe, c.host);
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(w.sim.state.airHosts.size(), hosted + (c.refusal ? 0 : 1));
  }
}

// A host played by a person gets a proposal instead of deciding at once, and it stays open for 15
// days. While it is pending a second request is refused, so the host has one question to answer.
TEST(AirHosting, AHumanHostIsAskedOnce) {
  SkyWorld w;
  w.sim.state.settings.online = true;
  w.sim.state.players = {kHost};
  const std::string before = w.saved();
  EXPECT_EQ(w.sky().request(kMe, kHost).second, "أُرسل الطلب إلى " + w.sim.state.nameOf(kHost));
  ASSERT_EQ(w.sim.state.proposals.size(), 1u);
  EXPECT_EQ(w.sim.state.proposals[0].type, ProposalType::airHost);
  EXPECT_EQ(w.sim.state.proposals[0].expires - w.sim.state.proposals[0].day, 15);
  EXPECT_EQ(w.sky().request(kMe, kHost).first, "طلبك السابق ما زال بانتظار الرد");
  // Hosting already beats the pending proposal.
  w.sky().grant(kHost, kMe);
  EXPECT_EQ(w.sky().request(kMe, kHost).first, w.sim.state.nameOf(kHost) + " تستضيف طيراننا بالفعل");
  EXPECT_NE(w.saved(), before);
}

// Either party can call end(), and it finds the agreement whichever side asks. The guest's wing
// goes to a home airfield if there is one, otherwise its aircraft enter the depot.
TEST(AirHosting, GrantEndAndClose) {
  SkyWorld w;
  w.sky().grant(kHost, kMe);
  w.sky().grant(kHost, kMe);  // a second grant is ignored
  ASSERT_EQ(w.sim.state.airHosts.size(), 1u);
  EXPECT_TRUE(w.sky().hosts(kHost, kMe));
  EXPECT_FALSE(w.sky().hosts(kMe, kHost));
  EXPECT_EQ(w.sky().end(kMe, country::sundar), "لا استضافة بيننا");

  // Ending from the host's side finds the guest's record; the wing on its land goes home at once.
  AirWing& away = w.wing(kMe, kHostField, {{UnitType::bomber, 3}});
  // The wing gets a target and, with day 20 now, an arrival still to come. Recalling it drops the
  // target and changes the mission but leaves the arrival day at 25, so it does not land early.
  away.target = province::balCapital;
  away.arrivalDay = 25;
  const std::int64_t awayId = away.id;
  EXPECT_EQ(w.sky().end(kHost, kMe), std::nullopt);
  EXPECT_TRUE(w.sim.state.airHosts.empty());
  const AirWing& back = w.sim.state.airWings.back();
  EXPECT_EQ(back.id, awayId);
  EXPECT_EQ(back.base, province::arvWest);
  EXPECT_EQ(back.mission, AirMission::support);
  EXPECT_FALSE(back.target);
  EXPECT_EQ(back.arrivalDay, 25);

  // With no air base left at home, the aircraft go to the depot.
  w.sky().grant(kHost, kMe);
  // The same wing is put back on the host's land by hand. After the home airfields are removed the
  // index must be rebuilt, or they could still be found as bases.
  w.sim.state.airWings.back().base = kHostField;
  for (int p : {province::arvWest, province::arvNorth}) w.sim.state.provinces[p].buildings.clear();
  w.sim.index.rebuild();
  // Ended by the guest this time. The capital does not serve as a substitute here, unlike in
  // evacuateLost().
  EXPECT_EQ(w.sky().end(kMe, kHost), std::nullopt);
  EXPECT_TRUE(w.sim.state.airWings.empty());
  EXPECT_EQ(w.country(kMe).depotCount(UnitType::bomber), 3);
}

TEST(AirHosting, WarOrAFallEndsItDaily) {
  for (bool war : {true, false}) {
    SkyWorld w;
    w.sky().grant(kHost, kMe);
    if (war)
      w.startWar(71, kHost, kMe);
    else
      w.country(kHost).alive = false;
    w.sky().daily();
    EXPECT_TRUE(w.sim.state.airHosts.empty());
  }
}

TEST(AirHosting, BasesForAWing) {
  SkyWorld w;
  w.sky().grant(kHost, kMe);
  const AirWing big = w.wing(kMe, province::arvWest, {{UnitType::fighterGen4, 40}});
  w.wing(country::kestria, kHostField, {{UnitType::fighterGen4, 30}});  // the host's field has 30 places left
  // An airfield of this level holds 60. A wing of 40 does not fit into the host's free places, one
  // of exactly 30 does, and both lists leave out the airfield the wing already stands on.
  EXPECT_EQ(w.sky().basesFor(big), (std::vector<int>{province::arvNorth}));
  AirWing small = big;
  small.units = {{UnitType::fighterGen4, 30}};
  EXPECT_EQ(w.sky().basesFor(small), (std::vector<int>{province::arvNorth, kHostField}));
}

TEST(Airspace, ProvinceUnderAPoint) {
  SkyWorld w;
  const ProvinceDef& capital = w.sim.atlas().provinces[province::balCapital];
  EXPECT_EQ(w.sky().provinceAt(capital.lat, capital.lon), province::balCapital);
  EXPECT_EQ(w.sky().provinceAt(capital.lat + 0.1, capital.lon - 0.1), province::balCapital);
  // -1 means no province, so a caller must test for it before using the result as an index.
  EXPECT_EQ(w.sky().provinceAt(-60, -150), -1);  // open ocean
}

TEST(Airspace, RouteListsEachForeignCountryOnce) {
  SkyWorld w;
  // From the west of Arvand to the east of Baltora the line crosses nothing foreign but Baltora itself,
  // the target's controller, which is never listed; to Mirel it crosses Baltora.
  EXPECT_TRUE(w.sky().route(kMe, province::arvWest, province::balEast).empty());
  const auto crossings = w.sky().route(kMe, province::arvWest, province::mirel);
  ASSERT_FALSE(crossings.empty());
  EXPECT_EQ(crossings[0].country, country::baltora);
  EXPECT_EQ(std::count_if(crossings.begin(), crossings.end(),
                          [](const AirCrossing& x) { return x.country == country::baltora; }),
            1);
  EXPECT_FALSE(crossings[0].permitted);
  // The pact changes the flag on the crossing; it does not empty the route.
  w.pact(kMe, country::baltora);
  EXPECT_TRUE(w.sky().route(kMe, province::arvWest, province::mirel)[0].permitted);
}

// Asked from the flyer's side: a pact, a military access treaty or being hosted opens the sky.
// Hosting works one way, so letting Kestria use our airfields gives us nothing over its land.
TEST(Airspace, Permission) {
  struct Case {
    const char* name;
    void (*setUp)(SkyWorld&);
    bool permitted;
  };
  const Case cases[] = {
      {"stranger", [](SkyWorld&) {}, false},
      {"ally", [](SkyWorld& w) { w.pact(kMe, kHost); }, true},
      {"military access",
       [](SkyWorld& w) { signTreaty(w.sim.state, TreatyType::militaryAccess, kHost, kMe); }, true},
      {"hosts us", [](SkyWorld& w) { w.sky().grant(kHost, kMe); }, true},
      {"we host them", [](SkyWorld& w) { w.sky().grant(kMe, kHost); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyWorld w;
    c.setUp(w);
    EXPECT_EQ(w.sky().permitted(kMe, kHost), c.permitted);
  }
}

// The share of losses that a type escapes. The bomber's expected value is the catalogue's with a
// floor of 0.1, while the transport aircraft takes the catalogue's figure without that floor,
// which lets it be 0.
TEST(Airspace, Evasion) {
  const std::pair<UnitType, double> cases[] = {
      {UnitType::fighterGen5, 0.9},
      {UnitType::fighterGen45, 0.4},
      {UnitType::fighterGen4, 0.25},
      {UnitType::combatDrone, 0.3},
      {UnitType::reconDrone, 0.3},
      {UnitType::groundAttack, 0.1},
      {UnitType::attackHelicopter, 0.1},
      {UnitType::bomber, std::max(unitDef(UnitType::bomber).evasion, 0.1)},
      {UnitType::transportAircraft, unitDef(UnitType::transportAircraft).evasion},
  };
  for (const auto& [type, share] : cases)
    EXPECT_DOUBLE_EQ(AirspaceSystem::evasion(type), share) << enumText(type);
}

TEST(Airspace, TransitWithoutPermission) {
  SkyWorld w;
  w.sim.state.settings.online = true;
  // Both countries are played, so each gets its own notice; the count of two below depends on it.
  w.sim.state.humans = {kMe, country::baltora};
  w.sim.state.setRelation(kMe, country::baltora, 10);
  AirWing& flight =
      w.wing(kMe, province::arvWest, {{UnitType::transportAircraft, 50}, {UnitType::fighterGen5, 10}});
  const auto crossing = w.sky().route(kMe, province::arvWest, province::mirel);
  ASSERT_FALSE(crossing.empty());
  // No air defence over Baltora: nothing shot down, but the cost is the same.
  ASSERT_EQ(crossing[0].defense, 0);
  EXPECT_EQ(w.sky().transit(flight, province::mirel), 0);
  // The price is for the trespass and not for losses: the relation falls from 10 to 6 and Baltora
  // gets a claim until day 20 + 180 = 200, although no aircraft was shot down.
  EXPECT_FLOAT_EQ(w.sim.state.relation(kMe, country::baltora), 6);
  EXPECT_EQ(w.country(country::baltora).casusBelli.valueOr(kMe, 0), 200);
  ASSERT_EQ(w.sim.notices.size(), 2u);
  EXPECT_TRUE(w.sim.notices[0].text.ends_with("، ولا دفاع جوي لدينا هناك. لنا الحق في الرد"));
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::danger);
  EXPECT_TRUE(w.sim.notices[1].text.ends_with("الجوي دون إذن. اطلب حق العبور أو انطلق من مطارات حليف"));
}

TEST(Airspace, TransitLossesFollowTheDefence) {
  // Defence 25 gives a share of 0.06 before evasion: 50 transports (evasion 0) lose 3 or 4,
  // 10 fifth-generation fighters (0.9) lose none or one.
  SkyWorld w;
  const auto crossing = w.sky().route(kMe, province::arvWest, province::mirel);
  ASSERT_FALSE(crossing.empty());
  const int over = crossing[0].province;
  std::int64_t batteries = 1;
  // Looks for the smallest number of batteries that scores 25. Each round replaces the army and
  // rebuilds the index, so batteries of earlier rounds do not add up; the cap of 200 keeps the
  // search finite.
  for (; batteries < 200; ++batteries) {
    w.sim.state.armies.clear();
    w.sim.state.armies.emplace_back(90, country::baltora, "دفاع", over,
                                    UnitMap{{UnitType::longRangeAirDefense, batteries}});
    w.sim.index.rebuild();
    if (w.sim.strikes().defenseScore(country::baltora, over) >= 25) break;
  }
  const double defense = w.sim.strikes().defenseScore(country::baltora, over);
  ASSERT_GT(defense, 0);
  // The score found may overshoot 25, so the share is worked out from it: 25 gives 25 / 50 x 0.12
  // = 0.06, and a higher score comes nearer to 0.12 without reaching it.
  const double share = defense / (defense + 25) * 0.12;
  ASSERT_EQ(unitDef(UnitType::transportAircraft).evasion, 0);
  // Each seed gets a fresh generator and a full wing. The flight is a local wing outside the
  // state's list, and transit() takes the losses out of the wing it is given.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    w.sim.state.rng = GameRng(seed);
    AirWing flight(1, kMe, province::arvWest, AirMission::strike,
                   {{UnitType::transportAircraft, 50}, {UnitType::fighterGen5, 10}});
    const std::int64_t lost = w.sky().transit(flight, province::mirel);
    // The whole part of the loss is certain and the fraction may cost one more aircraft: with a
    // share of 0.065, 50 x 0.065 = 3.25 means 3 or 4.
    const auto base = static_cast<std::int64_t>(std::floor(50 * share));
    EXPECT_GE(50 - flight.count(UnitType::transportAircraft), base);
    EXPECT_LE(50 - flight.count(UnitType::transportAircraft), base + 1);
    EXPECT_LE(10 - flight.count(UnitType::fighterGen5), 1);
    EXPECT_EQ(lost, 60 - flight.total());
  }
}

// Each setup closes a further refuge: first none, then North is filled with 60 aircraft, then its
// airfield is gone, then the capital is occupied as well. A full airfield still takes the wing, so
// room is a preference here and not a condition as it is in basesFor().
TEST(Airspace, EvacuationOfLostAirfields) {
  struct Case {
    const char* name;
    void (*setUp)(SkyWorld&);
    int movedTo;  // -1: into the depot
  };
  const Case cases[] = {
      {"to the nearest held airfield with room", [](SkyWorld&) {}, province::arvNorth},
      {"to the nearest held airfield when all are full",
       [](SkyWorld& w) {
         w.wing(kMe, province::arvNorth, {{UnitType::transportAircraft, 60}});
       },
       province::arvNorth},
      {"to the capital with no airfield left",
       [](SkyWorld& w) {
         w.sim.state.provinces[province::arvNorth].buildings.clear();
         w.sim.index.rebuild();
       },
       province::arvCapital},
      {"into the depot without capital",
       [](SkyWorld& w) {
         w.sim.state.provinces[province::arvNorth].buildings.clear();
         w.sim.state.provinces[province::arvCapital].occupier = country::baltora;
         w.sim.index.rebuild();
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkyWorld w;
    w.startWar(72, kMe, country::baltora);
    c.setUp(w);
    AirWing& lost = w.wing(kMe, province::arvWest, {{UnitType::fighterGen4, 8}});
    lost.readiness = 0.9;
    lost.target = province::balCapital;
    const std::int64_t id = lost.id;
    // The building still stands; the occupier is what makes the airfield lost.
    w.sim.state.provinces[province::arvWest].occupier = country::baltora;
    w.sim.index.rebuild();
    w.sky().evacuateLost();
    auto it = std::find_if(w.sim.state.airWings.begin(), w.sim.state.airWings.end(),
                           [id](const AirWing& x) { return x.id == id; });
    if (c.movedTo < 0) {
      EXPECT_EQ(it, w.sim.state.airWings.end());
      EXPECT_EQ(w.country(kMe).depotCount(UnitType::fighterGen4), 8);
      continue;
    }
    ASSERT_NE(it, w.sim.state.airWings.end());
    EXPECT_EQ(it->base, c.movedTo);
    EXPECT_EQ(it->mission, AirMission::support);
    EXPECT_FALSE(it->target);
    // The move costs readiness: 0.9 comes down to 0.6.
    EXPECT_DOUBLE_EQ(it->readiness, 0.6);
  }
}

TEST(Airspace, AHostAtWarIsNotHeld) {
  SkyWorld w;
  w.sky().grant(kHost, kMe);
  const AirWing& there = w.wing(kMe, kHostField, {{UnitType::fighterGen4, 2}});
  EXPECT_TRUE(w.sky().baseHeld(there));
  // daily() has not run to sweep the agreement away, so baseHeld() has to take the war itself into
  // account.
  w.startWar(73, kHost, kMe);
  EXPECT_FALSE(w.sky().baseHeld(there));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
