// A new round on the fixture world: the standard armed force of each era, the
// countries offered to players, the levelling of the computer countries and
// the clearing of the previous round.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "model/state_references.h"
#include "rules/era.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
// These tests call the season system directly on a small fixture world, without playing any days.
// RoundWorld owns the Sim and keeps its index in step with ownership; tests that write provinces
// themselves must rebuild it. The force tests run the standard or medieval force for one country
// and read back armies, wings, fleets, depot and buildings. The round tests cover the pool, the
// levelling of computer countries and cleanSlate. Several finish with checkStateReferences, since
// removing forces must not leave ids that point nowhere.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

struct RoundWorld {
  Sim sim;
  // The index is rebuilt here so that each test starts with owned provinces that match the state
  // it passed in.
  explicit RoundWorld(GameState state) : sim(std::move(state), nullptr) { sim.index.rebuild(); }
  explicit RoundWorld(const std::string& scenario = "world2026") : RoundWorld(fixtureState(scenario)) {}
  GameState& s() { return sim.state; }
  ProvinceState& province(int i) { return sim.state.provinces[static_cast<std::size_t>(i)]; }
  SeasonSystem& season() { return sim.season(); }
  // Changes the owner and nothing else: armies, buildings and any occupier stay where they are.
  // The rebuild makes the new ownership visible to code that goes through the index.
  void give(int province, int country) {
    this->province(province).owner = country;
    sim.index.rebuild();
  }
  // The pointers lead into the state's army list, so they go stale once armies are added or
  // removed. Fetch them after the call under test. They keep the list's order, which the checks on
  // the first, second and third army need.
  std::vector<const Army*> armiesOf(int country) const {
    std::vector<const Army*> out;
    for (const Army& a : sim.state.armies)
      if (a.owner == country) out.push_back(&a);
    return out;
  }
  // A missing building and one of level 0 both read as 0.
  std::int64_t level(int province, BuildingType type) {
    const BuildingInstance* b = this->province(province).find(type);
    return b ? b->level : 0;
  }
  int fleetsOf(int country) const {
    return static_cast<int>(std::count_if(sim.state.fleets.begin(), sim.state.fleets.end(),
                                          [country](const Fleet& f) { return f.owner == country; }));
  }
  int wingsOf(int country) const {
    return static_cast<int>(std::count_if(sim.state.airWings.begin(), sim.state.airWings.end(),
                                          [country](const AirWing& w) { return w.owner == country; }));
  }
};

// Order and duplicates are kept, so a province where two armies stand appears twice.
std::vector<int> provincesOf(const std::vector<const Army*>& armies) {
  std::vector<int> out;
  for (const Army* a : armies) out.push_back(a->province);
  return out;
}

// ---- the standard force ------------------------------------------------------------------------

TEST(SeasonForces, ALandlockedModernCountry) {
  RoundWorld w;
  // The old army carries a unit type that the new force lacks. Three armies and no tankGen4
  // afterwards therefore show that it was replaced, not added to.
  w.s().armies.emplace_back(w.s().newId(), c::kestria, "قديم", p::kesCapital,
                            UnitMap{{UnitType::tankGen4, 900}});
  w.season()._standardForces(c::kestria);
  const std::vector<const Army*> armies = w.armiesOf(c::kestria);
  ASSERT_EQ(armies.size(), 3u);
  for (const Army* a : armies) {
    // A landlocked country gets 43 tanks per army, where coastal Mirel gets 40 in the fleet test
    // below.
    EXPECT_EQ(a->count(UnitType::tankGen3), 43);
    EXPECT_EQ(a->count(UnitType::rocketLauncher), 15);
    EXPECT_EQ(a->count(UnitType::infantry), 100000);
    EXPECT_EQ(a->count(UnitType::tankGen4), 0);
    EXPECT_EQ(a->experience, 0.1);
    EXPECT_EQ(a->morale, 0.8);
    EXPECT_EQ(a->stance, ArmyStance::balanced);
  }
  // The capital, then the marsh on the border with Arvand; the third army back at the first.
  EXPECT_EQ(provincesOf(armies), (std::vector<int>{p::kesCapital, p::kesMarsh, p::kesCapital}));
  EXPECT_EQ(w.fleetsOf(c::kestria), 0);
  EXPECT_EQ(w.wingsOf(c::kestria), 1);
  const CountryState& kestria = w.s().countries[c::kestria];
  // Without a coast there are no anti-ship missiles in the depot; coastal Mirel receives 10.
  EXPECT_EQ(kestria.depotCount(UnitType::antiShipMissile), 0);
  EXPECT_EQ(kestria.depotCount(UnitType::infantry), 45000);
  EXPECT_EQ(kestria.depotCount(UnitType::interceptor), 80);
  EXPECT_EQ(w.level(p::kesCapital, BuildingType::armyBase), 1);
  EXPECT_EQ(w.level(p::kesMarsh, BuildingType::armyBase), 1);
  // One level for the missing third base and one in place of the naval base.
  EXPECT_EQ(w.level(p::kesCapital, BuildingType::fortifications), 2);
  EXPECT_EQ(w.level(p::kesCapital, BuildingType::navalBase), 0);
  EXPECT_EQ(w.level(p::kesCapital, BuildingType::trainingCamp), 1);
  EXPECT_EQ(w.level(p::kesCapital, BuildingType::airBase), 2);
}

TEST(SeasonForces, BasesByProvinceCount) {
  struct Case {
    const char* name;
    int country;
    std::vector<int> given;  // provinces handed to the country (to it) or away (to Arvand) first
    int to;
    std::vector<int> armyProvinces;
    std::int64_t fortifications;
  };
  // Three armies want three bases, and each base without a province of its own becomes a
  // fortification level, as does a missing naval base. Mirel with one coastal province lacks two
  // bases, so 2. Kestria without the marsh lacks two and has no coast, so 2 + 1 = 3. Mirel with
  // two coastal provinces lacks one, so 1. The armies go round the provinces in order and start
  // again at the first.
  const Case cases[] = {
      {"one coastal province", c::mirel, {}, c::mirel, {p::mirel, p::mirel, p::mirel}, 2},
      {"one landlocked province",
       c::kestria,
       {p::kesMarsh},
       c::arvand,
       {p::kesCapital, p::kesCapital, p::kesCapital},
       3},
      {"two provinces off any border",
       c::mirel,
       {p::sunIsland},
       c::mirel,
       {p::mirel, p::sunIsland, p::mirel},
       1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case needs its own world, or provinces and fortifications from the case before would
    // carry over.
    RoundWorld w;
    for (const int g : k.given) w.give(g, k.to);
    w.season()._standardForces(k.country);
    EXPECT_EQ(provincesOf(w.armiesOf(k.country)), k.armyProvinces);
    // The first army's province is where the replacement levels are gathered.
    EXPECT_EQ(w.level(k.armyProvinces.front(), BuildingType::fortifications), k.fortifications);
  }
}

TEST(SeasonForces, NewIdsNamesAndTheFleet) {
  RoundWorld w;
  // Read before the call, as the ids are handed out in a fixed order: armies next to next + 2, the
  // wing next + 3, the fleet next + 4. That leaves nextId at next + 5, so no id is used up unseen.
  const std::int64_t next = w.s().nextId;
  w.season()._standardForces(c::mirel);
  const std::vector<const Army*> armies = w.armiesOf(c::mirel);
  ASSERT_EQ(armies.size(), 3u);
  EXPECT_EQ(armies[0]->id, next);
  EXPECT_EQ(armies[1]->id, next + 1);
  EXPECT_EQ(armies[2]->id, next + 2);
  EXPECT_EQ(armies[0]->name, "الجيش الأول");
  EXPECT_EQ(armies[1]->name, "الجيش الثاني");
  EXPECT_EQ(armies[2]->name, "الجيش الثالث");
  EXPECT_EQ(armies[0]->count(UnitType::tankGen3), 40);
  // Counts the wings of the whole world, so it also shows that no other country gained one.
  ASSERT_EQ(w.s().airWings.size(), 1u);
  EXPECT_EQ(w.s().airWings[0].id, next + 3);
  EXPECT_EQ(w.s().airWings[0].count(UnitType::fighterGen4), 24);
  EXPECT_EQ(w.s().airWings[0].mission, AirMission::support);
  ASSERT_EQ(w.s().fleets.size(), 1u);
  EXPECT_EQ(w.s().fleets[0].id, next + 4);
  EXPECT_EQ(w.s().fleets[0].base, p::mirel);
  EXPECT_EQ(w.s().fleets[0].count(UnitType::frigate), 1);
  EXPECT_EQ(w.s().nextId, next + 5);
  EXPECT_EQ(w.s().countries[c::mirel].depotCount(UnitType::antiShipMissile), 10);
  EXPECT_EQ(w.level(p::mirel, BuildingType::navalBase), 1);
}

// One army, wing and fleet of Sundar are entered in every kind of list used here, next to entries
// of Arvand. Replacing Sundar's force must take out its ids and leave Arvand's army alone.
TEST(SeasonForces, RemovedForcesLeaveNoIdBehind) {
  RoundWorld w;
  GameState& s = w.s();
  const std::int64_t army = s.newId(), wing = s.newId(), fleet = s.newId(), flight = s.newId(),
                     other = s.newId();
  s.armies.emplace_back(army, c::sundar, "قديم", p::sunWest, UnitMap{{UnitType::infantry, 10}});
  // The control: this army is not Sundar's, so its id has to survive in the joint operation and
  // among the fought armies.
  s.armies.emplace_back(other, c::arvand, "غيره", p::arvWest, UnitMap{{UnitType::infantry, 10}});
  s.airWings.emplace_back(wing, c::sundar, p::sunWest, AirMission::support,
                          UnitMap{{UnitType::fighterGen4, 2}});
  s.fleets.emplace_back(fleet, c::sundar, p::sunWest, FleetMission::patrol, UnitMap{{UnitType::frigate, 1}});
  AirWing inFlight(flight, c::arvand, p::sunWest, AirMission::idle, UnitMap{{UnitType::fighterGen4, 1}});
  inFlight.arrivalDay = 5;
  // Arvand's wing is on its way to the Sundar fleet that is about to vanish.
  inFlight.toFleet = fleet;
  s.airWings.push_back(inFlight);
  s.militaryOps.emplace_back(s.newId(), c::sundar, c::kestria, p::kesMarsh, Doctrine::blitz, "عملية", 0,
                             std::vector<std::int64_t>{army}, std::vector<std::int64_t>{wing},
                             std::vector<std::int64_t>{fleet}, UnitMap{});
  // Both armies take part and both have departed, so a purge that takes too much shows as clearly
  // as one that takes too little.
  CoalitionOperation joint(s.newId(), 1, c::arvand, p::kesMarsh, 9, {c::arvand, c::sundar});
  joint.armies.insertOrAssign(army, c::sundar);
  joint.armies.insertOrAssign(other, c::arvand);
  joint.departed = {army, other};
  s.coalitionOps.push_back(joint);
  s.foughtArmies = {army, other};

  w.season()._standardForces(c::sundar);
  // The operation itself stays in the list, emptied of forces; only the ids are removed.
  EXPECT_TRUE(s.militaryOps[0].armies.empty());
  EXPECT_TRUE(s.militaryOps[0].wings.empty());
  EXPECT_TRUE(s.militaryOps[0].fleets.empty());
  EXPECT_EQ(s.coalitionOps[0].armies.size(), 1u);
  EXPECT_TRUE(s.coalitionOps[0].armies.contains(other));
  EXPECT_EQ(s.coalitionOps[0].departed, std::vector<std::int64_t>{other});
  EXPECT_EQ(s.foughtArmies, std::vector<std::int64_t>{other});
  // The wing belongs to Arvand, yet it goes too, because the fleet it was flying to no longer
  // exists.
  EXPECT_FALSE(
      std::any_of(s.airWings.begin(), s.airWings.end(), [&](const AirWing& a) { return a.id == flight; }));
  // Throws when some id in the state no longer resolves, which also covers lists not checked one
  // by one above.
  EXPECT_NO_THROW(checkStateReferences(s));
}

TEST(SeasonForces, TheMedievalForce) {
  // The era is set before the world is built and, being declared first, outlasts it.
  ScopedEra era(Era::medieval);
  RoundWorld w("medieval1200");
  const int varen = fixture::kingdom::varen;
  w.season()._medievalForces(varen);
  const std::vector<const Army*> armies = w.armiesOf(varen);
  ASSERT_EQ(armies.size(), 3u);
  EXPECT_EQ(armies[0]->count(UnitType::infantry), 12000);
  EXPECT_EQ(armies[0]->count(UnitType::tankGen3), 40);
  EXPECT_EQ(armies[0]->count(UnitType::specialForces), 1);
  EXPECT_EQ(armies[0]->count(UnitType::engineers), 2);
  EXPECT_EQ(w.wingsOf(varen), 0);
  // Ends the test before fleets[0] is read from a list that might be empty.
  ASSERT_EQ(w.fleetsOf(varen), 1);
  EXPECT_EQ(w.s().fleets[0].count(UnitType::amphibiousShip), 1);
  EXPECT_EQ(w.s().fleets[0].count(UnitType::corvette), 4);
  // The first ranked province is the one that takes the fleet and the buildings checked below.
  const int first = w.season()._ranked(varen).front();
  EXPECT_EQ(w.s().fleets[0].base, first);  // the capital is on the coast
  EXPECT_EQ(w.level(first, BuildingType::navalBase), 1);
  EXPECT_EQ(w.level(first, BuildingType::trainingCamp), 1);
  EXPECT_EQ(w.level(first, BuildingType::fortifications), 3);
  EXPECT_EQ(w.level(first, BuildingType::bunkers), 1);
  EXPECT_EQ(w.level(first, BuildingType::airBase), 0);
  const CountryState& realm = w.s().countries[static_cast<std::size_t>(varen)];
  // One entry means that infantry is the only thing in the medieval depot.
  EXPECT_EQ(realm.depot.size(), 1u);
  EXPECT_EQ(realm.depotCount(UnitType::infantry), 6000);

  // Landlocked once its coast is gone: the inland additions and no fleet.
  RoundWorld inland("medieval1200");
  const int kesh = fixture::kingdom::kesh;
  // Kesh loses its coast to Varen here, before its force is raised, so the choice between coastal
  // and inland falls the other way.
  inland.give(p::sunWest, varen);
  inland.season()._medievalForces(kesh);
  ASSERT_EQ(inland.armiesOf(kesh).size(), 3u);
  // Inland the army has 50 of these, against 40 for coastal Varen above.
  EXPECT_EQ(inland.armiesOf(kesh)[0]->count(UnitType::tankGen3), 50);
  EXPECT_EQ(inland.armiesOf(kesh)[0]->count(UnitType::apc), 35);
  EXPECT_EQ(inland.fleetsOf(kesh), 0);
}

// ---- the pool and the computer countries -------------------------------------------------------

TEST(SeasonRound, ThePoolReadsTheAtlasFigures) {
  struct Case {
    double gdp;
    std::int64_t pop;
    bool in;
  };
  // The limits belong to the range: a GDP of 1e5 or 1.5e6 and a population of 5,000,000 are in,
  // while 99,999 and 4,999,999 are out. Each refused row breaks just one limit, so it shows which
  // one was applied.
  const Case cases[] = {{1e5, 5'000'000, true},
                        {1.5e6, 5'000'000, true},
                        {1.6e6, 20'000'000, false},
                        {99'999, 20'000'000, false},
                        {5e5, 4'999'999, false}};
  for (const Case& k : cases) {
    // The fixture atlas is shared between tests, so the figures are changed on a copy.
    auto atlas = std::make_shared<WorldAtlas>(*sharedFixtureAtlas());
    atlas->countries[c::sundar].gdp = k.gdp;
    atlas->countries[c::sundar].pop = k.pop;
    GameState state = fixtureState();
    // The state must point to the changed copy, or the pool would still read the shared figures.
    state.atlas = atlas;
    // Today's figures do not count.
    state.countries[c::sundar].gdp = 1;
    RoundWorld w(std::move(state));
    const std::vector<int> pool = w.season().seasonPool();
    EXPECT_EQ(std::find(pool.begin(), pool.end(), c::sundar) != pool.end(), k.in) << k.gdp << " " << k.pop;
  }
  // Arvand and Baltora fit the fixture's own figures; a dead or landless country never does.
  RoundWorld w;
  // The whole vector is compared, so the order of the pool counts as well.
  EXPECT_EQ(w.season().seasonPool(), (std::vector<int>{c::arvand, c::baltora}));
  // Arvand drops out by being dead. Baltora stays alive and keeps its title to the ten provinces,
  // but all of them are occupied, and that alone makes it landless for the pool.
  w.s().countries[c::arvand].alive = false;
  for (const int i : {p::balNorth, p::balCapital, p::balEast, p::balWoods, p::balCentral, p::balJungle,
                      p::balHills, p::balValley, p::balDelta, p::balSouth})
    w.province(i).occupier = c::kestria;
  // The occupiers were written straight into the state, so the index has to catch up before the
  // pool is read.
  w.sim.index.rebuild();
  EXPECT_TRUE(w.season().seasonPool().empty());
}

TEST(SeasonRound, TheMedievalPool) {
  ScopedEra era(Era::medieval);
  auto atlas = std::make_shared<WorldAtlas>(*sharedFixtureMedievalAtlas());
  // Each realm tries one rule: Baltar is left out as tribal, Sondra sits exactly on the lower
  // limit of 300,000 and is in, and Kesh is one person short and out.
  atlas->countries[fixture::kingdom::baltar].gov = "tribal";
  atlas->countries[fixture::kingdom::sondra].pop = 300'000;
  atlas->countries[fixture::kingdom::kesh].pop = 299'999;
  GameState state = fixtureState("medieval1200");
  state.atlas = atlas;
  RoundWorld w(std::move(state));
  EXPECT_EQ(w.season().seasonPool(), (std::vector<int>{fixture::kingdom::varen, fixture::kingdom::sondra}));
}

TEST(SeasonRound, LevelComputerArmiesSkipsPlayersAndTheLandless) {
  RoundWorld w;
  GameState& s = w.s();
  // The season record is what marks Arvand as a player here; no other player list is set in this
  // test.
  SeasonRecord record;
  record.country = c::arvand;
  s.seasonRecords.insertOrAssign(c::arvand, record);
  s.armies.emplace_back(s.newId(), c::arvand, "للاعب", p::arvWest, UnitMap{{UnitType::infantry, 7}});
  // Kestria's army stands on Arvand's land, so it still exists after both of Kestria's provinces
  // are given away.
  s.armies.emplace_back(s.newId(), c::kestria, "بلا أرض", p::arvWest, UnitMap{{UnitType::infantry, 7}});
  w.give(p::kesMarsh, c::baltora);
  w.give(p::kesCapital, c::baltora);
  // The same values go to every country, skipped ones included, so that both outcomes can be seen:
  // cleared for the levelled, untouched for the rest.
  for (CountryState& country : s.countries) {
    country.warheads = 5;
    country.nuclearProgress = 40;
    country.nuclearPermit = true;
    country.nuclearIllegal = true;
  }
  w.season().levelComputerArmies();
  EXPECT_EQ(w.armiesOf(c::arvand).size(), 1u);
  EXPECT_EQ(s.countries[c::arvand].warheads, 5);
  // Without land there is nowhere to place a new force, so the old army and the warheads stay as
  // they were.
  EXPECT_EQ(w.armiesOf(c::kestria).size(), 1u);
  EXPECT_EQ(s.countries[c::kestria].warheads, 5);
  for (const int levelled : {c::baltora, c::sundar, c::mirel}) {
    SCOPED_TRACE(levelled);
    EXPECT_EQ(w.armiesOf(levelled).size(), 3u);
    const CountryState& country = s.countries[static_cast<std::size_t>(levelled)];
    EXPECT_EQ(country.warheads, 0);
    EXPECT_EQ(country.nuclearProgress, 0);
    EXPECT_FALSE(country.nuclearPermit);
    EXPECT_FALSE(country.nuclearIllegal);
  }
  EXPECT_NO_THROW(checkStateReferences(s));
}

// ---- clearing the world ------------------------------------------------------------------------

TEST(SeasonRound, CleanSlateClearsThePreviousRound) {
  GameState state = fixtureState();
  // The state is filled first, so that the emptiness checks after cleanSlate do not pass merely
  // because the fixture started bare.
  fillEveryContainer(state);
  state.settings.online = true;
  state.humans = {c::arvand, c::baltora};
  RoundWorld w(std::move(state));
  GameState& s = w.s();
  // Taken from the atlas, since the armies sent home are expected at the atlas capital.
  const int arvCapital = sharedFixtureAtlas()->countries[c::arvand].capitalProvince;
  // Arvand's armies: one abroad, one at home bound over the sea; Kestria's at home.
  const std::int64_t abroad = s.newId(), sailing = s.newId(), home = s.newId(), orphan = s.newId();
  s.armies.emplace_back(abroad, c::arvand, "في الخارج", p::balCentral, UnitMap{{UnitType::infantry, 10}});
  s.armies.back().path = {p::balValley};
  s.armies.emplace_back(sailing, c::arvand, "على البحر", p::arvWest, UnitMap{{UnitType::infantry, 10}});
  // This army stands in its own province, but with a voyage under way. Every sea field is given a
  // value so that each reset can be seen.
  s.armies.back().seaTarget = p::sunIsland;
  s.armies.back().seaDaysLeft = 3;
  s.armies.back().embarkAt = p::arvWest;
  s.armies.back().landingGoal = p::sunIsland;
  s.armies.back().provisions = 12;
  s.armies.emplace_back(home, c::kestria, "في الوطن", p::kesMarsh, UnitMap{{UnitType::infantry, 10}});
  // Sundar's capital now belongs to Arvand; its army abroad goes to its most populous province.
  w.give(p::sunWest, c::arvand);
  s.armies.emplace_back(orphan, c::sundar, "بلا عاصمة", p::balValley, UnitMap{{UnitType::infantry, 10}});
  // Arvand occupies the province where its first army stands, but Baltora still owns it. Once the
  // occupation is lifted the army is on foreign land and must go home.
  s.provinces[p::balCentral].occupier = c::arvand;
  s.provinces[p::balHills].besieger = c::arvand;
  s.provinces[p::balHills].siegeDays = 4;
  s.countries[c::arvand].casusBelli.insertOrAssign(c::baltora, 99);
  AirHost host;
  host.guest = c::arvand;
  host.host = c::kestria;
  s.airHosts.push_back(host);
  // A single hostile value is enough for the check that all relations return to zero.
  s.relations[1] = -80;
  ASSERT_FALSE(s.bases.empty());
  // Read now, because cleanSlate empties the list of bases. The notices are cleared next, so that
  // a match below can only come from cleanSlate.
  const int baseOwner = s.bases[0].owner;
  w.sim.notices.clear();

  w.season().cleanSlate();
  EXPECT_TRUE(s.wars.empty());
  EXPECT_TRUE(s.treaties.empty());
  EXPECT_TRUE(s.blocs.empty());
  EXPECT_TRUE(s.proposals.empty());
  EXPECT_TRUE(s.bases.empty());
  EXPECT_TRUE(s.airHosts.empty());
  EXPECT_TRUE(s.stateLoans.empty());
  EXPECT_TRUE(s.battles.empty());
  EXPECT_TRUE(s.militaryOps.empty());
  EXPECT_TRUE(s.coalitionOps.empty());
  EXPECT_TRUE(std::all_of(s.relations.begin(), s.relations.end(), [](float r) { return r == 0; }));
  for (const ProvinceState& province : s.provinces) {
    EXPECT_EQ(province.occupier, -1);
    EXPECT_EQ(province.besieger, -1);
    EXPECT_EQ(province.siegeDays, 0);
  }
  for (const CountryState& country : s.countries) EXPECT_TRUE(country.casusBelli.empty());
  // Runs over all armies, including those that came with the filled state, not only the four added
  // here.
  for (const Army& a : s.armies) {
    EXPECT_EQ(s.provinces[static_cast<std::size_t>(a.province)].owner, a.owner) << a.name;
    EXPECT_EQ(a.seaTarget, -1) << a.name;
  }
  // Returns a copy and does not check for a missing id, so it may be used only for armies that
  // must have survived. The reference `sent` below keeps its copy alive to the end of the test.
  const auto army = [&s](std::int64_t id) {
    return *std::find_if(s.armies.begin(), s.armies.end(), [id](const Army& a) { return a.id == id; });
  };
  EXPECT_EQ(army(abroad).province, arvCapital);
  EXPECT_TRUE(army(abroad).path.empty());
  const Army& sent = army(sailing);
  EXPECT_EQ(sent.province, arvCapital) << "sent home though it stood at home";
  EXPECT_EQ(sent.seaDaysLeft, 0);
  EXPECT_EQ(sent.embarkAt, -1);
  EXPECT_EQ(sent.landingGoal, -1);
  // Provisions go back to the uncounted marker and not to zero, which would be a count.
  EXPECT_EQ(sent.provisions, Army::kProvisionsUncounted);
  // An army at home with no voyage is left in its own province and not gathered at the capital.
  EXPECT_EQ(army(home).province, p::kesMarsh);
  EXPECT_EQ(army(orphan).province, p::sunSouth);
  // Country, kind and text must all match in one notice; any other notice is ignored.
  const bool told = std::any_of(w.sim.notices.begin(), w.sim.notices.end(), [&](const SimNotice& n) {
    return n.country == baseOwner && n.kind == NoticeKind::danger &&
           n.text == "بداية جولة جديدة: عادت قواتنا من القواعد الخارجية";
  });
  EXPECT_TRUE(told);
  EXPECT_NO_THROW(checkStateReferences(s));
  // What the round keeps: owners, news and statistics.
  EXPECT_EQ(s.provinces[p::sunWest].owner, c::arvand);
  EXPECT_FALSE(s.news.empty());
}

TEST(SeasonRound, CleanSlateDisbandsAnArmyWithNoLandToGoTo) {
  RoundWorld w;
  GameState& s = w.s();
  // Mirel has just this one province, so its army has no home left, not even a second choice.
  w.give(p::mirel, c::sundar);
  const std::int64_t id = s.newId();
  s.armies.emplace_back(id, c::mirel, "بلا وطن", p::sunWest, UnitMap{{UnitType::infantry, 10}});
  // The id is also entered as having fought, so that disbanding has a reference to clean up.
  s.foughtArmies = {id};
  w.season().cleanSlate();
  EXPECT_TRUE(w.armiesOf(c::mirel).empty());
  EXPECT_TRUE(s.foughtArmies.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
