// Honours of an online round on the fixture world: when they are recomputed,
// who may hold one, the measures that decide each, and the rows players read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/politics/honour_system.h"
#include "engine/politics/title_view.h"
#include "model/enum_table.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

// An online round: Baltora enrolled first, then Arvand and Kestria, all three
// playing; Sundar and Mirel are computer countries. Every measure starts level.
struct RoundWorld {
  // Builds the level start the rows rely on. The order of this country list is the order of
  // enrolment, which later decides ties.
  RoundWorld() : sim(fixtureState(), nullptr) {
    GameState& s = sim.state;
    s.settings.online = true;
    s.day = 30;
    for (const int country : {c::baltora, c::arvand, c::kestria}) {
      SeasonRecord r;
      r.country = country;
      // The starting count equals what the country controls now, so nobody has gained or lost land
      // until a test changes an occupier or this number.
      r.startProvinces = static_cast<int>(sim.index.controlled(country).size());
      s.seasonRecords.insertOrAssign(country, r);
      s.players.push_back(country);
      s.humans.push_back(country);
    }
    // Stability and approval are cleared for every country, because any value above zero would
    // already earn an honour such as "stable" or "beloved" and disturb the tests that compare the
    // whole list.
    for (CountryState& country : s.countries) {
      country.stability = 0;
      country.approval = 0;
    }
  }
  CountryState& at(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  // Dereferences the lookup directly, so it may be used just for the three enrolled countries, and
  // not after a test has erased the record.
  SeasonRecord& record(int i) { return *sim.state.seasonRecords.get(i); }
  /// Who holds the honour after a recompute, or -1.
  int holder(const std::string& id) {
    // Recomputing inside the query means a test can edit the state and ask at once. Two queries in
    // a row recompute twice, which must give the same answer for the same state.
    sim.honours().recompute();
    int who = -1;
    for (const auto& [country, ids] : sim.state.honours)
      for (const std::string& held : ids)
        if (held == id) {
          // The search goes on after a match so that a second holder of the same honour is
          // noticed; stopping early would hide it.
          EXPECT_EQ(who, -1) << id << " held twice";
          who = static_cast<int>(country);
        }
    return who;
  }
  // Adds a bloc with exactly the members given; the leader is not added for the caller and has to
  // be listed too. Use the returned reference before adding another bloc, since push_back may move
  // the elements.
  Bloc& bloc(int leader, std::vector<std::int64_t> members) {
    Bloc b;
    // The number is the count before the insertion, so the ids run b0, b1 and so on.
    b.id = "b" + std::to_string(sim.state.blocs.size());
    b.leader = leader;
    b.members = std::move(members);
    sim.state.blocs.push_back(std::move(b));
    return sim.state.blocs.back();
  }
  Sim sim;
};

TEST(HonourSystem, RecomputedOncePerRealHourAndEveryDayWhileNobodyHoldsOne) {
  struct Case {
    double minutesPerDay;
    std::int64_t day;
    bool emptyMap;
    bool online;
    bool recomputed;
  };
  // The rows fix the step in days. Ten minutes give 6, so days 12 and 18 count but 13 and 17 do
  // not. Twenty-five minutes give 2.4, and the rows want 3: day 9 counts, day 10 does not. For 120
  // minutes, and for 0, each day counts. The last row is offline, where even an empty map is left
  // alone.
  const Case cases[] = {
      {10, 12, false, true, true},  {10, 13, false, true, false}, {10, 17, false, true, false},
      {10, 18, false, true, true},  {10, 13, true, true, true},   {0, 13, false, true, true},
      {25, 9, false, true, true},   {25, 10, false, true, false}, {120, 7, false, true, true},
      {10, 12, true, false, false},
  };
  for (const Case& k : cases) {
    RoundWorld w;
    GameState& s = w.sim.state;
    s.settings.minutesPerDay = k.minutesPerDay;
    s.settings.online = k.online;
    s.day = k.day;
    // Makes Arvand the richest player, so its entry in the map is the sign that a recompute took
    // place.
    w.at(c::arvand).treasury = 50;
    // A stale entry: a recompute replaces it with Arvand's "rich".
    if (!k.emptyMap) s.honours.insertOrAssign(c::sundar, std::vector<std::string>{"army"});
    // daily() decides for itself whether the day is due, unlike recompute(), which the other tests
    // call to get a result at once.
    w.sim.honours().daily();
    EXPECT_EQ(s.honours.contains(c::arvand), k.recomputed)
        << k.minutesPerDay << " day " << k.day << (k.emptyMap ? " empty" : "");
    // The planted entry survives just when no recompute ran. It also shows that a recompute
    // replaces the whole map instead of adding to it.
    EXPECT_EQ(s.honours.contains(c::sundar), !k.recomputed && !k.emptyMap);
  }
}

// Each row decides who gets "rich" from the treasuries, changing one condition of eligibility at a
// time.
TEST(HonourSystem, OnlyLivingPlayersWithASeasonRecordHoldHonours) {
  struct Case {
    const char* name;
    std::function<void(RoundWorld&)> setup;
    int holder;
  };
  // A candidate needs a season record, has to be alive and must be in players or humans; one of
  // those two lists is enough. The best value also has to be above zero, so a treasury of -5 among
  // zeros leaves the honour unheld.
  const Case cases[] = {
      {"the largest measure", [](RoundWorld& w) { w.at(c::kestria).treasury = 9; }, c::kestria},
      {"a computer country richer than every player",
       [](RoundWorld& w) {
         w.at(c::sundar).treasury = 1e6;
         w.at(c::arvand).treasury = 2;
       },
       c::arvand},
      {"equal measures go to the earlier enrolled",
       [](RoundWorld& w) {
         // Baltora wins the tie because it was enrolled before Arvand, though it is set second
         // here.
         w.at(c::arvand).treasury = 7;
         w.at(c::baltora).treasury = 7;
       },
       c::baltora},
      {"a dead player",
       [](RoundWorld& w) {
         w.at(c::kestria).treasury = 9;
         w.at(c::kestria).alive = false;
         w.at(c::arvand).treasury = 1;
       },
       c::arvand},
      {"a record of a country that is neither player nor human",
       [](RoundWorld& w) {
         w.at(c::kestria).treasury = 9;
         // Both lists have to be cleared: the next row shows that a country still among the humans
         // keeps its claim. The season record stays, so the record alone is shown not to suffice.
         std::erase(w.sim.state.players, c::kestria);
         std::erase(w.sim.state.humans, c::kestria);
       },
       -1},
      {"a human who is not in the players set",
       [](RoundWorld& w) {
         w.at(c::kestria).treasury = 9;
         std::erase(w.sim.state.players, c::kestria);
       },
       c::kestria},
      {"a player without a season record",
       [](RoundWorld& w) {
         w.at(c::kestria).treasury = 9;
         w.sim.state.seasonRecords.erase(c::kestria);
       },
       -1},
      {"nobody above zero", [](RoundWorld& w) { w.at(c::arvand).treasury = -5; }, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RoundWorld w;
    k.setup(w);
    EXPECT_EQ(w.holder("rich"), k.holder);
    // Looks at the holders of all honours, not just "rich", so a country without a record cannot
    // slip in through another measure.
    for (const auto& [country, ids] : w.sim.state.honours)
      EXPECT_TRUE(w.sim.state.seasonRecords.contains(country)) << country;
  }
}

// Runs one row per honour in a world of its own. Arvand gets a smaller value or a decoy that would
// win if the measure counted the wrong things.
TEST(HonourSystem, EachHonourGoesToTheLeaderInItsOwnMeasure) {
  struct Case {
    const char* id;
    std::function<void(RoundWorld&)> lead;  // gives Kestria the lead, Arvand a smaller share
  };
  const Case cases[] = {
      {"trader",
       [](RoundWorld& w) {
         w.at(c::kestria).ledger.insertOrAssign("exports", 9);
         w.at(c::arvand).ledger.insertOrAssign("exports", 3);
         // Sundar exports ten times as much as Kestria but is a computer country, so its 90 must
         // be ignored.
         w.at(c::sundar).ledger.insertOrAssign("exports", 90);
       }},
      {"emperor",
       [](RoundWorld& w) {
         w.sim.state.provinces[p::frontier].occupier = c::kestria;
         w.sim.state.provinces[p::mirel].occupier = c::kestria;
         w.sim.state.provinces[p::balNorth].occupier = c::arvand;
         // Control is read through the index, which does not follow direct edits of occupier.
         // Without the rebuild the three occupations would go unseen.
         w.sim.index.rebuild();
       }},
      {"seas",
       [](RoundWorld& w) {
         // Four frigates against one, each country with a single fleet, so the ships decide and
         // not the number of fleets.
         w.sim.state.fleets.emplace_back(1, c::kestria, p::kesMarsh, FleetMission::patrol,
                                         UnitMap{{UnitType::frigate, 4}});
         w.sim.state.fleets.emplace_back(2, c::arvand, p::arvCape, FleetMission::patrol,
                                         UnitMap{{UnitType::frigate, 1}});
       }},
      {"skies",
       [](RoundWorld& w) {
         // Kestria's two wings of 3 add up to 6 and beat Arvand's single wing of 5. Comparing the
         // largest wing alone would give the honour to Arvand.
         w.sim.state.airWings.emplace_back(1, c::kestria, p::kesCapital, AirMission::support,
                                           UnitMap{{UnitType::fighterGen4, 3}});
         w.sim.state.airWings.emplace_back(2, c::kestria, p::kesCapital, AirMission::support,
                                           UnitMap{{UnitType::fighterGen4, 3}});
         w.sim.state.airWings.emplace_back(3, c::arvand, p::arvWest, AirMission::support,
                                           UnitMap{{UnitType::fighterGen4, 5}});
       }},
      {"army",
       [](RoundWorld& w) {
         w.sim.state.armies.emplace_back(1, c::kestria, "أ", p::kesCapital, UnitMap{{UnitType::infantry, 6}});
         w.sim.state.armies.emplace_back(2, c::arvand, "ب", p::arvWest, UnitMap{{UnitType::infantry, 4}});
       }},
      {"banker",
       [](RoundWorld& w) {
         // Kestria has 40 in the open bond plus 20 still owed on its loan, 60 in all, against
         // Arvand's 50. Arvand's 500 sits in a repaid bond; if that counted, or the loan did not,
         // Arvand would win.
         Bond open;
         open.holders = {{c::kestria, 40}, {c::arvand, 50}};
         Bond repaid;
         repaid.status = "repaid";
         repaid.holders = {{c::arvand, 500}};
         w.sim.state.bonds = {open, repaid};
         StateLoan loan;
         loan.lender = c::kestria;
         loan.balance = 20;
         w.sim.state.stateLoans.push_back(loan);
       }},
      {"builder",
       [](RoundWorld& w) {
         // Entries of the same type add up: 3 + 2 = 5 for Kestria against 4 for Arvand. With the 9
         // from the occupied province Arvand would have 13.
         w.sim.state.provinces[p::kesMarsh].buildings = {{BuildingType::oilField, 3},
                                                         {BuildingType::oilField, 2}};
         w.sim.state.provinces[p::arvWest].buildings = {{BuildingType::oilField, 4}};
         // Built in a province Arvand occupies but does not own: not Arvand's.
         w.sim.state.provinces[p::sunWest].buildings = {{BuildingType::oilField, 9}};
         w.sim.state.provinces[p::sunWest].occupier = c::arvand;
       }},
      {"scholar",
       [](RoundWorld& w) {
         // The branches are summed, 2 + 3 = 5 against 4, although Arvand has the highest single
         // branch.
         w.at(c::kestria).tech = {{TechBranch::economy, 2}, {TechBranch::cyber, 3}};
         w.at(c::arvand).tech = {{TechBranch::economy, 4}};
       }},
      {"liberator",
       [](RoundWorld& w) {
         // These totals live in the stats map under a text key that ends in the country's index,
         // so the spelling of the prefix is part of what the row checks.
         w.sim.state.stats.insertOrAssign("t:provincesCaptured:" + std::to_string(c::kestria), 3);
         w.sim.state.stats.insertOrAssign("t:provincesCaptured:" + std::to_string(c::arvand), 2);
       }},
      {"crusher",
       [](RoundWorld& w) {
         w.record(c::kestria).battlesWon = 5;
         w.record(c::arvand).battlesWon = 4;
       }},
      {"generous",
       [](RoundWorld& w) {
         // Money paid in decides, 30 against 20. The outflow entry names Arvand as well, and
         // counting it would lift Arvand to 520.
         Bloc& b = w.bloc(c::arvand, {c::arvand, c::kestria});
         b.log.push_back({.outflow = false, .member = c::kestria, .amount = 30});
         b.log.push_back({.outflow = false, .member = c::arvand, .amount = 20});
         b.log.push_back({.outflow = true, .member = c::arvand, .amount = 500});  // a payment to Arvand
       }},
      {"diplomat",
       [](RoundWorld& w) {
         w.record(c::kestria).treatiesSigned = 2;
         w.record(c::arvand).treatiesSigned = 1;
       }},
      {"warrior",
       [](RoundWorld& w) {
         w.sim.state.stats.insertOrAssign("t:warsWon:" + std::to_string(c::kestria), 2);
         w.sim.state.stats.insertOrAssign("t:warsWon:" + std::to_string(c::arvand), 1);
       }},
      {"economy",
       [](RoundWorld& w) {
         w.at(c::kestria).gdp = 9;
         w.at(c::arvand).gdp = 8;
       }},
      {"stable",
       [](RoundWorld& w) {
         // One point is enough for the lead, since every country starts at zero in this world.
         w.at(c::kestria).stability = 70;
         w.at(c::arvand).stability = 69;
       }},
      {"beloved",
       [](RoundWorld& w) {
         w.at(c::kestria).approval = 70;
         w.at(c::arvand).approval = 69;
       }},
      {"straits",
       [](RoundWorld& w) {
         // Each strait names its holder, and the number held decides: two against one.
         w.sim.state.straits = {{"a", c::kestria}, {"b", c::kestria}, {"c", c::arvand}};
       }},
      {"treasure",
       [](RoundWorld& w) {
         w.record(c::kestria).treasures = 2;
         w.record(c::arvand).treasures = 1;
       }},
      {"wonders",
       [](RoundWorld& w) {
         // Takes the first three wonder types whatever they are, since the number owned is what
         // matters here.
         const auto all = allValues<WonderType>();
         w.sim.state.wonders.owners = {{all[0], c::kestria}, {all[1], c::kestria}, {all[2], c::arvand}};
       }},
      {"justice",
       [](RoundWorld& w) {
         // A case counts for the plaintiff once its status is "guilty". Arvand's two undecided
         // cases would beat Kestria's one if open cases counted.
         CourtCase won;
         won.plaintiff = c::kestria;
         won.status = "guilty";
         CourtCase open;
         open.plaintiff = c::arvand;
         w.sim.state.courtCases = {won, open, open};
       }},
      {"press",
       [](RoundWorld& w) {
         // Posts are counted per author, two against one.
         w.sim.state.pressPosts = {
             {.id = 1, .c = c::kestria}, {.id = 2, .c = c::kestria}, {.id = 3, .c = c::arvand}};
       }},
      {"ops",
       [](RoundWorld& w) {
         w.record(c::kestria).operationsWon = 2;
         w.record(c::arvand).operationsWon = 1;
       }},
  };
  for (const Case& k : cases) {
    RoundWorld w;
    k.lead(w);
    // Checks the row's own honour alone, as the same setup may earn Kestria others too.
    EXPECT_EQ(w.holder(k.id), c::kestria) << k.id;
  }
}

TEST(HonourSystem, LoyalNeedsThreeTreatiesAndNoBreach) {
  // The key reads victim first, then the country that broke the treaty, so this one puts the
  // breach on Kestria.
  const std::string breach =
      "grv_" + std::to_string(c::sundar) + "_" + std::to_string(c::kestria) + "_breach";
  struct Case {
    int treaties;
    std::string grievance;
    int loyal;
    int diplomat;
  };
  // Two treaties are too few and three are enough. Just a "_breach" key with Kestria in second
  // place costs the honour: an "_attack" key, the reversed pair, and a key where Kestria's number
  // merely follows a 1 must all leave it alone. That last row fails if the text is matched loosely
  // instead of number by number.
  const Case cases[] = {
      {2, "", -1, c::kestria},
      {3, "", c::kestria, c::kestria},
      {3, breach, -1, c::kestria},
      {3, "grv_" + std::to_string(c::sundar) + "_" + std::to_string(c::kestria) + "_attack", c::kestria,
       c::kestria},
      // Kestria the victim of a breach, not its author.
      {3, "grv_" + std::to_string(c::kestria) + "_" + std::to_string(c::sundar) + "_breach", c::kestria,
       c::kestria},
      {3, "grv_1" + std::to_string(c::kestria) + "_breach", c::kestria, c::kestria},
  };
  for (const Case& k : cases) {
    RoundWorld w;
    w.record(c::kestria).treatiesSigned = k.treaties;
    if (!k.grievance.empty()) w.sim.state.stats.insertOrAssign(k.grievance, 20);
    EXPECT_EQ(w.holder("loyal"), k.loyal) << k.treaties << " " << k.grievance;
    // The diplomat honour stays with Kestria in every row, so a breach takes away "loyal" and not
    // the treaties themselves.
    EXPECT_EQ(w.holder("diplomat"), k.diplomat);
  }
}

// "enduring" goes to the player most often attacked. "fortress" also asks that the capital was not
// lost for a day and that no fewer provinces are held than at the start.
TEST(HonourSystem, EnduringAndFortressNeedAWarOnThePlayer) {
  struct Case {
    const char* name;
    std::function<void(RoundWorld&)> setup;
    int enduring;
    int fortress;
  };
  // startWar takes the attacker before the defender. In the first row Arvand is the attacker and
  // the defender is a computer country, so neither honour has a holder.
  const Case cases[] = {
      {"never attacked", [](RoundWorld& w) { startWar(w.sim.state, c::arvand, c::sundar); }, -1, -1},
      {"attacked twice, land whole",
       [](RoundWorld& w) {
         startWar(w.sim.state, c::sundar, c::arvand);
         startWar(w.sim.state, c::mirel, c::arvand);
         startWar(w.sim.state, c::sundar, c::kestria);
       },
       c::arvand, c::arvand},
      {"a day without the capital",
       [](RoundWorld& w) {
         startWar(w.sim.state, c::sundar, c::arvand);
         // A single lost day is enough to rule out the fortress, while the attack still counts for
         // "enduring".
         w.record(c::arvand).capitalLostDays = 1;
       },
       c::arvand, -1},
      {"a province short of the start",
       [](RoundWorld& w) {
         startWar(w.sim.state, c::sundar, c::arvand);
         // Leaves Arvand one province below its recorded start. The rebuild has to follow, or the
         // index would still report the old count.
         w.sim.state.provinces[p::arvWest].occupier = c::sundar;
         w.sim.index.rebuild();
       },
       c::arvand, -1},
      {"the fortress passes to the next defender",
       [](RoundWorld& w) {
         startWar(w.sim.state, c::sundar, c::arvand);
         startWar(w.sim.state, c::mirel, c::arvand);
         startWar(w.sim.state, c::sundar, c::kestria);
         // Arvand stays the most attacked, two wars to one, but is out of the running for the
         // fortress, so it passes to Kestria.
         w.record(c::arvand).capitalLostDays = 3;
       },
       c::arvand, c::kestria},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RoundWorld w;
    k.setup(w);
    EXPECT_EQ(w.holder("enduring"), k.enduring);
    EXPECT_EQ(w.holder("fortress"), k.fortress);
  }
}

// The strongest bloc is chosen among all blocs first, and its leader is tested afterwards. If a
// computer country leads it, the honour stays unheld and does not fall to the best bloc led by a
// player.
TEST(HonourSystem, TheStrongestBlocsLeaderOnlyWhenAPlayerLeadsIt) {
  struct Case {
    const char* name;
    std::function<void(RoundWorld&)> setup;
    int holder;
  };
  const Case cases[] = {
      {"a player leads the richest bloc",
       [](RoundWorld& w) {
         // With the figures set below, this bloc sums to 200 + 200 = 400 and the other to 100 + 0
         // = 100.
         w.bloc(c::kestria, {c::kestria, c::sundar});
         w.bloc(c::arvand, {c::arvand, c::mirel});
       },
       c::kestria},
      {"a computer leads the richest bloc, a player the next",
       [](RoundWorld& w) {
         w.bloc(c::sundar, {c::sundar, c::kestria});
         w.bloc(c::arvand, {c::arvand, c::mirel});
       },
       -1},
      {"a bloc of one counts for nothing",
       [](RoundWorld& w) {
         // Sundar alone has 200, more than the 100 of Arvand's pair, but a bloc needs two members
         // to be compared.
         w.bloc(c::sundar, {c::sundar});
         w.bloc(c::arvand, {c::arvand, c::mirel});
       },
       c::arvand},
      {"equal sums: the earlier bloc",
       [](RoundWorld& w) {
         // Brings Arvand's bloc to 100 + 300 = 400, the same as Kestria's, so the order in the
         // list decides.
         w.at(c::mirel).gdp = 300;  // Arvand and Mirel level with Kestria and Sundar
         w.bloc(c::arvand, {c::arvand, c::mirel});
         w.bloc(c::kestria, {c::kestria, c::sundar});
       },
       c::arvand},
      {"no bloc of two", [](RoundWorld& w) { w.bloc(c::arvand, {c::arvand}); }, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RoundWorld w;
    // Indexed by the country's own index, so the table needs an entry for every country of the
    // fixture. It is applied before setup, which lets a row override one value.
    const double gdp[] = {100, 0, 200, 200, 0};
    for (CountryState& country : w.sim.state.countries) country.gdp = gdp[country.index];
    k.setup(w);
    EXPECT_EQ(w.holder("blocking"), k.holder);
  }
}

TEST(HonourSystem, AGoodsLargestProducerWhenAPlayerIsFirstInItsUnion) {
  RoundWorld w;
  MarketState& m = w.sim.state.market;
  // The market lists the producers of each good under the good's enum index. Kestria stands first
  // for oil, with the larger share, and so takes that honour.
  m.unionMembers.insertOrAssign(static_cast<std::int64_t>(enumIndex(Good::oil)),
                                std::vector<UnionShare>{{c::kestria, 0.6}, {c::arvand, 0.4}});
  // Sundar leads iron but is a computer country, so nobody becomes king of iron; Arvand in second
  // place does not inherit it.
  m.unionMembers.insertOrAssign(static_cast<std::int64_t>(enumIndex(Good::iron)),
                                std::vector<UnionShare>{{c::sundar, 0.7}, {c::arvand, 0.3}});
  m.unionMembers.insertOrAssign(static_cast<std::int64_t>(enumIndex(Good::medicine)),
                                std::vector<UnionShare>{{c::arvand, 1}});
  // An empty list of producers must yield no honour, and must not be read for a first member.
  m.unionMembers.insertOrAssign(static_cast<std::int64_t>(enumIndex(Good::gold)), std::vector<UnionShare>{});
  w.sim.honours().recompute();
  // Compares the full list, which works because every other measure is still level at zero and
  // awards nothing.
  EXPECT_EQ(*w.sim.state.honours.get(c::kestria), std::vector<std::string>{"king_oil"});
  EXPECT_EQ(*w.sim.state.honours.get(c::arvand), std::vector<std::string>{"king_medicine"});
  EXPECT_FALSE(w.sim.state.honours.contains(c::sundar));
}

TEST(HonourSystem, HonoursOfAreByWeightThenAwardOrderAndSkipUnknownIds) {
  RoundWorld w;
  // Stored by hand and out of weight order, mixed with ids that name no honour. Those are
  // "nonsense", "king_" with no good behind it, and "king_unobtainium", whose good does not exist.
  w.sim.state.honours.insertOrAssign(
      c::arvand, std::vector<std::string>{"seas", "skies", "king_unobtainium", "press", "king_oil",
                                          "nonsense", "king_", "blocking"});
  std::vector<std::string> ids;
  for (const Honour& h : w.sim.honours().honoursOf(c::arvand)) ids.push_back(h.id);
  // "seas" and "skies" keep their stored order, while "king_oil" moves ahead of "press" because it
  // weighs 49 against 40.
  EXPECT_EQ(ids, (std::vector<std::string>{"blocking", "seas", "skies", "king_oil", "press"}));
  EXPECT_TRUE(w.sim.honours().honoursOf(c::kestria).empty());
  // An index that belongs to no country gives an empty list, just like a player without honours.
  EXPECT_TRUE(w.sim.honours().honoursOf(-1).empty());

  // In one recompute a country leading in both lists "seas" first.
  RoundWorld both;
  both.sim.state.fleets.emplace_back(1, c::kestria, p::kesMarsh, FleetMission::patrol,
                                     UnitMap{{UnitType::frigate, 1}});
  both.sim.state.airWings.emplace_back(2, c::kestria, p::kesCapital, AirMission::support,
                                       UnitMap{{UnitType::fighterGen4, 1}});
  both.sim.honours().recompute();
  // Reads the stored list itself, not honoursOf, so it checks the order in which recompute awards.
  EXPECT_EQ(*both.sim.state.honours.get(c::kestria), (std::vector<std::string>{"seas", "skies"}));
}

TEST(HonourSystem, TheFixedRowsAndTheGoodHonoursOfEachEra) {
  const std::vector<Honour>& fixed = Honour::fixed();
  // Stops the test if the table has another size, as front() and back() are read next. A new fixed
  // honour means changing this number.
  ASSERT_EQ(fixed.size(), 28u);
  EXPECT_EQ(fixed.front(), (Honour{"trader", "🚢", "تاجر العالم", "أكبر مصدّر في العالم اليوم", 58}));
  EXPECT_EQ(fixed.back(), (Honour{"army", "🪖", "صاحب أكبر جيش", "أكثر الجنود في الميدان", 59}));
  // The selector is invisible in an editor, so it is written as its three UTF-8 bytes. Losing it
  // while editing an icon changes the string without any visible sign in the source.
  const std::string selector = "\xEF\xB8\x8F";  // U+FE0F
  for (const Honour& h : fixed) {
    const bool marked = h.id == "emperor" || h.id == "skies" || h.id == "builder" || h.id == "warrior" ||
                        h.id == "stable" || h.id == "justice" || h.id == "beloved";
    EXPECT_EQ(h.icon.ends_with(selector), marked) << h.id;
    // Looking up an id must give back the whole row, text and weight included, which also shows
    // that no earlier row uses the same id.
    EXPECT_EQ(HonourSystem::of(h.id), h);
  }
  EXPECT_EQ(HonourSystem::of("blocking")->weight, 85);
  EXPECT_EQ(HonourSystem::of("fortress")->title, "الحصن");

  struct Case {
    Era era;
    const char* id;
    const char* title;
    const char* description;
  };
  // The title and the description are built around the good's name, and that name can depend on
  // the era: iron reads differently in the modern and medieval rows.
  for (const Case& k : {Case{Era::modern, "king_iron", "ملك خام الحديد", "أكبر منتج لـخام الحديد في العالم"},
                        Case{Era::medieval, "king_iron", "ملك حديد خام", "أكبر منتج لـحديد خام في العالم"},
                        Case{Era::modern, "king_oil", "ملك نفط خام", "أكبر منتج لـنفط خام في العالم"}}) {
    // Declared inside the loop, so each row has its own era object, destroyed before the next row
    // starts.
    ScopedEra era(k.era);
    EXPECT_EQ(HonourSystem::of(k.id), (Honour{k.id, "👑", k.title, k.description, 49})) << k.id;
  }
  // What follows "king_" has to equal a good's name exactly, including case and length, and the
  // underscore is required. "Trader" shows that fixed ids are case-sensitive too.
  for (const char* unknown : {"king_", "king_gold2", "king_Oil", "kingoil", "", "Trader"})
    EXPECT_FALSE(HonourSystem::of(unknown).has_value()) << unknown;
  // Goes through the enum, so a good added later must also have its honour without a new row here.
  for (const Good g : allValues<Good>())
    EXPECT_TRUE(HonourSystem::of("king_" + std::string(toName(g))).has_value()) << toName(g);
}

TEST(HonourSystem, TitlesOfTheRunningWorldCarryTheHonours) {
  RoundWorld w;
  GameState& s = w.sim.state;
  // Together with the bloc, the battles and the gained provinces, this gives Arvand titles that do
  // not come from the honours map.
  s.council.permanent = {c::arvand};
  w.bloc(c::arvand, {c::arvand, c::mirel});
  w.record(c::arvand).battlesWon = 30;
  w.record(c::arvand).startProvinces = 4;  // 7 held now: 3 gained
  // Stored lightest first on purpose. The merged list has to be sorted by weight across both
  // sources, which puts "blocking" at 85 between "permanent" at 90 and "bloc" at 80.
  s.honours.insertOrAssign(c::arvand, std::vector<std::string>{"press", "blocking", "king_oil"});
  std::vector<std::pair<std::string, int>> titles;
  for (const PlayerTitle& t : titlesOf(w.sim, c::arvand)) titles.emplace_back(t.id, t.weight);
  EXPECT_EQ(titles, (std::vector<std::pair<std::string, int>>{{"permanent", 90},
                                                              {"blocking", 85},
                                                              {"bloc", 80},
                                                              {"conqueror", 73},
                                                              {"battles", 63},
                                                              {"king_oil", 49},
                                                              {"press", 40}}));
  EXPECT_EQ(topTitleOf(w.sim, c::arvand)->id, "permanent");
  // The list above compares ids and weights alone; this checks that the icon and both texts of an
  // honour reach the title unchanged.
  EXPECT_EQ(titlesOf(w.sim, c::arvand)[1],
            (PlayerTitle{"blocking", "👑", "زعيم التكتل الأقوى", "يقود أقوى تكتل في العالم", 85}));
  EXPECT_FALSE(topTitleOf(w.sim, c::sundar).has_value());
  // The seat, the bloc and the honours are all still in the state, so the empty result comes from
  // the online setting alone.
  s.settings.online = false;
  EXPECT_TRUE(titlesOf(w.sim, c::arvand).empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
