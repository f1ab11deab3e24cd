// Armies and strength: forming, splitting, merging, disbanding, renaming,
// destroying and bringing armies home; the strength of units, armies and countries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "war/military_test_util.h"

namespace dravik {
// Exercises the military system on a small fixture state, first how strength is computed and then
// the operations that change armies. National strength is summed once a day and kept, so a test
// that edits the state directly sees the old sum until the day changes or the sum is dropped,
// while the system's own operations drop it themselves. Army lookups go through an index that must
// be rebuilt after direct edits. Adding or removing an army can move the others in memory, so
// after such a step the tests fetch armies again by id.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;

constexpr int kMe = c::arvand;

struct ArmyWorld {
  ArmyWorld() { sim.state.nextId = 1000; }  // new armies' ids stay clear of the ones made here
  Sim sim{fixtureState(), nullptr};
  MilitarySystem& military() { return sim.military(); }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  // The returned reference holds only until the next army is added, since the list may then move
  // its elements.
  Army& add(std::int64_t id, int owner, std::string name, int province, UnitMap units) {
    Army& army = sim.state.armies.emplace_back(id, owner, std::move(name), province, std::move(units));
    sim.index.rebuild();
    return army;
  }
  Army* army(std::int64_t id) { return sim.index.armyById(id); }
};

TEST(MilitaryFormat, DigitsGroupedByThree) {
  struct Case {
    std::int64_t n;
    const char* text;
  };
  // The smallest 64-bit value is included because its positive counterpart does not fit the type,
  // so simply negating it before grouping would overflow. The row for -45000 checks that no comma
  // follows the sign.
  for (const Case& k : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{-45000, "-45,000"},
                        Case{1234567, "1,234,567"}, Case{INT64_MIN, "-9,223,372,036,854,775,808"}})
    EXPECT_EQ(MilitarySystem::_fmt(k.n), k.text) << k.n;
}

TEST(MilitaryPower, UnitsArmiesAndCountries) {
  EXPECT_EQ(MilitarySystem::powerOf({}), 0);
  // Expendable: (strike 2 + attack 0) x 10 x 0.3.
  EXPECT_NEAR(MilitarySystem::powerOf({{U::hypersonicMissile, 10}}), 6, 1e-12);
  // A tank: attack 1 + 0.4 x durability 1.
  EXPECT_NEAR(MilitarySystem::powerOf({{U::tankGen3, 10}}), 14, 1e-12);

  ArmyWorld w;
  Army& army = w.add(1, kMe, "أ", p::arvCapital, {{U::tankGen3, 10}});
  army.organization = 0;
  army.supply = 0.1;
  // Ten tanks are worth 14; no organization and a supply of 0.1 bring the factors 0.5 and 0.64,
  // leaving 4.48.
  EXPECT_NEAR(w.military().armyPower(army), 14 * 0.5 * 0.64, 1e-12);

  // Depot units count at 0.8 of the same units in an army; readiness 10 gives 0.55.
  w.country(kMe).depot[U::tankGen3] = 10;
  w.country(kMe).readiness = 10;
  // The army counts for its full 14 here, although its poor condition lowers armyPower: national
  // strength goes by units alone. The depot adds 11.2, making 25.2. Passing true leaves readiness
  // out; without it the result is 0.55 x 25.2 = 13.86.
  EXPECT_NEAR(w.military().nationalPower(kMe, true), 14 + 0.8 * 14, 1e-9);
  EXPECT_NEAR(w.military().nationalPower(kMe), 0.55 * (14 + 0.8 * 14), 1e-9);
  // The modifier takes effect on the same day, so it must be applied on top of the kept sum and
  // not stored in it.
  w.country(kMe).modifiers["unitQuality"] = 0.5;
  EXPECT_NEAR(w.military().nationalPower(kMe, true), 1.5 * (14 + 0.8 * 14), 1e-9);
  EXPECT_EQ(w.military().nationalPower(c::mirel), 0);
  // One past the last country is out of range and must read as zero.
  EXPECT_EQ(w.military().nationalPower(c::count), 0);
}

TEST(MilitaryPower, ForcesAreSummedOncePerDay) {
  ArmyWorld w;
  GameState& s = w.sim.state;
  w.country(kMe).depot[U::tankGen3] = 10;
  // This first read stores the day's sum, which is why the wing and the fleet added next do not
  // show.
  const double before = w.military().nationalPower(kMe, true);
  // A change made outside the military system shows the next day, or once the sum is dropped.
  s.airWings.emplace_back(50, kMe, p::arvCapital, AirMission::support, UnitMap{{U::fighterGen4, 2}});
  s.fleets.emplace_back(51, kMe, p::arvCape, FleetMission::patrol, UnitMap{{U::frigate, 1}});
  EXPECT_EQ(w.military().nationalPower(kMe, true), before);
  ++s.day;
  const double withAll =
      before + MilitarySystem::powerOf({{U::fighterGen4, 2}}) + MilitarySystem::powerOf({{U::frigate, 1}});
  EXPECT_NEAR(w.military().nationalPower(kMe, true), withAll, 1e-9);
  // Changes made here drop the sum at once.
  w.military().createArmy(kMe, p::arvCapital, {{U::tankGen3, 10}});
  // Creating the army moves ten tanks from the depot, where they count at 0.8, into an army, where
  // they count in full. The gain is 0.2 x 14 = 2.8.
  EXPECT_NEAR(w.military().nationalPower(kMe, true), withAll + 0.2 * 14, 1e-9);
  EXPECT_EQ(w.military().totalUnits(kMe, U::tankGen3), 10);
  EXPECT_EQ(w.military().totalUnits(kMe, U::frigate), 1);
}

// After changes dropped the sums, whichever countries are asked in whatever order
// read exactly what a Sim that never summed before reads.
TEST(MilitaryPower, AfterAChangeEveryCountryReadsAsInAFreshSim) {
  ArmyWorld w;
  GameState& s = w.sim.state;
  // The loop variable does not hide the namespace of the same name: before a double colon the
  // language looks only for namespaces and types.
  for (int c = 0; c < c::count; ++c) {
    w.country(c).depot[U::tankGen3] = 10 + c;
    w.country(c).depot[U::fighterGen4] = c;
  }
  // Fills the sum of every country, so that stale values exist for the later steps to drop.
  for (int c = 0; c < c::count; ++c) w.military().nationalPower(c);
  w.military().createArmy(kMe, p::arvCapital, {{U::tankGen3, 4}});
  s.fleets.emplace_back(61, c::mirel, p::arvCape, FleetMission::patrol, UnitMap{{U::frigate, 2}});
  w.military().invalidatePower();
  // Some countries are asked twice and out of order, so both the first read after the drop and a
  // repeated one are covered. The comparison is exact, so the units must also be added up in the
  // same order as in the fresh simulation.
  const int order[] = {c::mirel, kMe, c::sundar, c::mirel, c::baltora, c::kestria, kMe};
  Sim fresh(s, nullptr);
  for (int c : order) {
    SCOPED_TRACE(c);
    EXPECT_EQ(w.military().nationalPower(c, true), fresh.military().nationalPower(c, true));
  }
}

TEST(MilitaryPower, ArmsBalanceNamesTheMissingBranches) {
  ArmyWorld w;
  const UnitMap whole{
      {U::infantry, 1000}, {U::tankGen3, 20}, {U::selfPropelledGun, 10}, {U::shortRangeAirDefense, 4}};
  Army& full = w.add(1, kMe, "أ", p::arvCapital, whole);
  EXPECT_EQ(w.military().armsBalance(full), (std::pair<double, std::vector<std::string>>{1.0, {}}));
  // A branch counts in full or not at all: three air defence units where four are enough give
  // nothing, and the balance falls by a whole quarter to 0.75.
  full.add(U::shortRangeAirDefense, -1);
  EXPECT_EQ(w.military().armsBalance(full),
            (std::pair<double, std::vector<std::string>>{0.75, {"دفاع جوي"}}));
  // Fighters count in no branch.
  Army& planes = w.add(2, kMe, "ب", p::arvCapital, {{U::fighterGen4, 100}});
  EXPECT_EQ(w.military().armsBalance(planes).second,
            (std::vector<std::string>{"مشاة", "مدرعات", "مدفعية", "دفاع جوي"}));
  EXPECT_EQ(w.military().armsBalance(planes).first, 0);
}

TEST(MilitaryArmies, CreateTakesWhatTheDepotHolds) {
  ArmyWorld w;
  w.country(kMe).depot[U::tankGen3] = 20;
  w.country(kMe).autoSupplyAll = true;
  const std::int64_t id = w.sim.state.nextId;
  // The request is cut to what is in stock: 20 of the 50 tanks, and no infantry entry at all since
  // the depot has none. The country's automatic supply setting passes to the new army.
  Army& army = w.military().createArmy(kMe, p::arvNorth, {{U::tankGen3, 50}, {U::infantry, 5}});
  EXPECT_EQ(army.id, id);
  EXPECT_EQ(army.units, (UnitMap{{U::tankGen3, 20}}));
  EXPECT_EQ(army.name, "الفرقة الأولى");
  EXPECT_TRUE(army.autoSupply);
  EXPECT_EQ(w.country(kMe).depotCount(U::tankGen3), 0);
  EXPECT_EQ(w.sim.index.armiesAt(p::arvNorth).size(), 1u);

  // An army is created even if the depot can supply none of the units asked for.
  Army& empty = w.military().createArmy(kMe, p::arvNorth, {{U::apc, 3}}, "الحرس");
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.name, "الحرس");
}

TEST(MilitaryArmies, FreshNamesTakeTheFirstFreeOrdinal) {
  ArmyWorld w;
  w.add(1, kMe, "الفرقة الأولى", p::arvCapital, {});
  w.add(2, kMe, "الفرقة الثالثة", p::arvCapital, {});
  w.add(3, c::baltora, "الفرقة الثانية", p::balCapital, {});  // another owner's name is free
  EXPECT_EQ(w.military().freshName(kMe), "الفرقة الثانية");
  // The first and third names are taken, so thirteen more fill the second and the fourth to
  // fifteenth. The next is the sixteenth, which is written in digits.
  for (int j = 0; j < 13; ++j)
    w.sim.state.armies.emplace_back(10 + j, kMe, w.military().freshName(kMe), 1, UnitMap{});
  EXPECT_EQ(w.military().freshName(kMe), "الفرقة 16");
}

TEST(MilitaryArmies, SplitHalvesEveryTypeWithMoreThanOne) {
  ArmyWorld w;
  Army& army = w.add(1, kMe, "أ", p::arvCapital, {{U::infantry, 5}, {U::tankGen3, 1}});
  army.organization = 0.7;
  army.morale = 0.6;
  army.supply = 0.5;
  army.experience = 0.3;
  army.stance = ArmyStance::attack;
  army.autoSupply = true;
  army.path = {p::arvNorth};
  // The new army joins the same list, so the old reference may no longer be valid; the original is
  // read again by id below.
  Army* made = w.military().splitArmy(army);
  ASSERT_NE(made, nullptr);
  // The new army gets the half rounded down: of 5 infantry 2 leave and 3 stay, and a single tank
  // stays behind. Condition is copied, but stance, automatic supply and path start afresh.
  EXPECT_EQ(made->units, (UnitMap{{U::infantry, 2}}));
  EXPECT_EQ(made->province, p::arvCapital);
  EXPECT_EQ(made->name, "الفرقة الأولى");
  EXPECT_EQ((std::vector<double>{made->organization, made->morale, made->supply, made->experience}),
            (std::vector<double>{0.7, 0.6, 0.5, 0.3}));
  EXPECT_EQ(made->stance, ArmyStance::balanced);
  EXPECT_FALSE(made->autoSupply);
  EXPECT_TRUE(made->path.empty());
  EXPECT_EQ(w.army(1)->units, (UnitMap{{U::infantry, 3}, {U::tankGen3, 1}}));
  EXPECT_EQ(w.sim.index.armiesAt(p::arvCapital).size(), 2u);

  for (const UnitMap& units : {UnitMap{{U::infantry, 1}, {U::tankGen3, 1}}, UnitMap{}}) {
    Army& small = w.add(9, kMe, "ص", p::arvNorth, units);
    const std::size_t armies = w.sim.state.armies.size();
    EXPECT_EQ(w.military().splitArmy(small), nullptr);
    EXPECT_EQ(w.sim.state.armies.size(), armies);
    EXPECT_EQ(w.army(9)->units, units);
    // Removes the army so the next round can use id 9 again; the next add rebuilds the index.
    w.sim.state.armies.pop_back();
  }
}

TEST(MilitaryArmies, MergeOnlyInOneProvinceAndForOneOwner) {
  ArmyWorld w;
  w.add(1, kMe, "أ", p::arvCapital, {{U::infantry, 5}});
  w.add(2, kMe, "ب", p::arvNorth, {{U::infantry, 5}});
  w.add(3, c::baltora, "ج", p::arvCapital, {{U::infantry, 5}});
  Army& other = w.add(4, kMe, "د", p::arvCapital, {{U::infantry, 2}, {U::tankGen3, 1}});
  other.organization = 0.4;
  other.experience = 30;
  other.morale = 0.2;
  w.army(1)->organization = 0.9;
  w.army(1)->experience = 10;

  // Army 2 has the same owner but another province, and army 3 the same province but another
  // owner. Either difference alone must leave the armies as they are.
  for (std::int64_t apart : {2, 3}) {
    w.military().mergeArmies(*w.army(1), *w.army(apart));
    EXPECT_EQ(w.sim.state.armies.size(), 4u);
  }
  w.military().mergeArmies(*w.army(1), *w.army(4));
  ASSERT_EQ(w.sim.state.armies.size(), 3u);
  EXPECT_EQ(w.army(4), nullptr);
  const Army& merged = *w.army(1);
  EXPECT_EQ(merged.units, (UnitMap{{U::infantry, 7}, {U::tankGen3, 1}}));
  // Organization takes the lower value, 0.4. Experience is the plain mean of 10 and 30, which is
  // 20; weighting by the 5 and 3 units would give 17.5. The other army's morale of 0.2 has no
  // effect.
  EXPECT_EQ(merged.organization, 0.4);
  EXPECT_EQ(merged.experience, 20);
  EXPECT_EQ(merged.morale, 0.8);
}

TEST(MilitaryArmies, DisbandSendsEquipmentToTheDepotAndSoldiersHome) {
  ArmyWorld w;
  w.country(kMe).depot[U::tankGen3] = 1;
  w.add(1, kMe, "أ", p::arvCapital, {{U::infantry, 500}, {U::tankGen3, 4}});
  // The returned map lists only what went to the depot. Soldiers are not equipment, so the 500
  // infantry appear neither there nor in the depot, whose tanks go from 1 to 5.
  EXPECT_EQ(w.military().disbandArmy(*w.army(1)), (UnitMap{{U::tankGen3, 4}}));
  EXPECT_EQ(w.army(1), nullptr);
  EXPECT_EQ(w.country(kMe).depot, (UnitMap{{U::tankGen3, 5}}));
  w.add(2, kMe, "ب", p::arvCapital, {{U::infantry, 500}});
  EXPECT_TRUE(w.military().disbandArmy(*w.army(2)).empty());
  EXPECT_TRUE(w.sim.index.armiesAt(p::arvCapital).empty());
}

TEST(MilitaryArmies, RenameChecksLengthAndTheOwnersOtherNames) {
  ArmyWorld w;
  w.add(1, kMe, "الحرس", p::arvCapital, {});
  w.add(2, kMe, "الفرقة الأولى", p::arvCapital, {});
  w.add(3, c::baltora, "جيش الشمال", p::balCapital, {});
  struct Case {
    const char* name;
    std::optional<std::string> refusal;
    const char* after;
  };
  // The rows run in order on one army, so each starts from the name the row before left. Outer
  // spaces are trimmed and inner runs of spaces or tabs become one space before the checks. Length
  // is counted in characters, not bytes: 30 Arabic letters pass although they take more bytes than
  // the 31 Latin ones that are refused.
  const Case cases[] = {
      {"  ب  ", "الاسم من 2 إلى 30 حرفاً", "الحرس"},
      {"abcdefghijklmnopqrstuvwxyz12345", "الاسم من 2 إلى 30 حرفاً", "الحرس"},
      {"الفرقة   الأولى", "لديك جيش بهذا الاسم", "الحرس"},
      {"الحرس", std::nullopt, "الحرس"},               // its own name is not taken
      {" جيش\tالشمال ", std::nullopt, "جيش الشمال"},  // Baltora's name is free to us
      {"ثلاثون حرفاً عربياً هنا تماماً", std::nullopt, "ثلاثون حرفاً عربياً هنا تماماً"},  // 30 characters
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(w.military().rename(*w.army(1), k.name), k.refusal);
    EXPECT_EQ(w.army(1)->name, k.after);
  }
}

TEST(MilitaryArmies, DestroyRemovesTheArmyAndTellsTheOwner) {
  ArmyWorld w;
  w.add(1, kMe, "الحرس", p::arvNorth, {{U::infantry, 5}});
  w.add(2, c::baltora, "جيش", p::balCapital, {{U::infantry, 5}});
  w.military().destroyArmy(*w.army(1), "أبيد");
  w.military().destroyArmy(*w.army(2), "أبيد");  // a computer country gets no notice
  EXPECT_TRUE(w.sim.state.armies.empty());
  ASSERT_EQ(w.sim.notices.size(), 1u);
  SimNotice expected(NoticeKind::danger, "الحرس: أبيد", {.province = p::arvNorth, .pause = true});
  expected.country = kMe;
  EXPECT_EQ(w.sim.notices[0], expected);
}

TEST(MilitaryArmies, RepatriationBringsArmiesHomeWhereTheyMayNotStay) {
  // Mirel moved far to the east, more than 3000 km from all of Arvand.
  Sim sim(test::worldOn(test::fixtureAtlasEdited(
              [](std::vector<ProvinceDef>& provinces) { provinces[p::mirel].lon = 80; })),
          nullptr);
  GameState& s = sim.state;
  const auto add = [&](std::int64_t id, int owner, int province) {
    s.armies.emplace_back(id, owner, "جيش " + std::to_string(id), province, UnitMap{{U::infantry, 5}});
  };
  // Gives -1 for an army that no longer exists, so removals and moves can be checked in one list.
  const auto at = [&](std::int64_t id) {
    const Army* army = sim.index.armyById(id);
    return army ? army->province : -1;
  };
  add(1, kMe, p::arvNorth);    // at home
  add(2, kMe, p::balNorth);    // on the land of a country at peace
  add(3, kMe, p::mirel);       // far away
  add(4, kMe, p::kesCapital);  // on our ready base
  add(5, kMe, p::sunWest);     // on land we occupy
  add(6, c::baltora, p::arvNorth);
  s.armies[1].path = {p::balCapital};
  s.bases.emplace_back(90, kMe, c::kestria, p::kesCapital, BaseKind::army, 0);
  s.provinces[p::sunWest].occupier = kMe;
  sim.index.rebuild();
  ASSERT_GT(s.atlasRef().distanceKm(p::mirel, p::arvCape), 3000);

  sim.military().repatriate(kMe);
  // Armies 1, 4 and 5 may stay at home, on the base and on occupied land. Army 2 goes to the cape,
  // army 3, beyond 3000 km, to the capital, and Baltora's army is left alone because only Arvand's
  // are called home.
  EXPECT_EQ(
      (std::vector<int>{at(1), at(2), at(3), at(4), at(5), at(6)}),
      (std::vector<int>{p::arvNorth, p::arvCape, p::arvCapital, p::kesCapital, p::sunWest, p::arvNorth}));
  EXPECT_TRUE(sim.index.armyById(2)->path.empty());

  // Military access lets an army stay; a country without land loses the others.
  Treaty access;
  access.id = 91;
  access.type = TreatyType::militaryAccess;
  access.a = kMe;
  access.b = c::baltora;
  s.treaties.push_back(access);
  // The treaty was added directly to the list, so anything remembered about treaties must be
  // dropped for the access to count.
  s.invalidateTreaties();
  sim.index.armyById(1)->province = p::balNorth;
  // Hands every province Arvand controls to Sundar, including the occupied one where army 5
  // stands, so no home is left to return to.
  for (ProvinceState& province : s.provinces)
    if (province.controller() == kMe) province.occupier = c::sundar;
  sim.index.rebuild();
  sim.military().repatriate(kMe);
  // Army 1 is kept by military access and army 4 by the base. Armies 2, 3 and 5 have neither a
  // right to stay nor a place to go, so they are removed.
  EXPECT_EQ((std::vector<int>{at(1), at(2), at(3), at(4), at(5), at(6)}),
            (std::vector<int>{p::balNorth, -1, -1, p::kesCapital, -1, p::arvNorth}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
