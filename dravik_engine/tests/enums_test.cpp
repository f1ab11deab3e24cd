/*
 * Checks the conversions between enumeration values, their names and their positions. A template
 * walks every value of an enumeration through toName() and back through fromName(), while the
 * other tests pin selected counts, positions and end values. Lookups are also tried with names and
 * positions that must be rejected, since fromName() and enumAt() answer with an empty optional and
 * not with a default value.
 */
#include <gtest/gtest.h>

#include "model/enums.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Besides missing names this catches duplicates: if two values shared a name, one of them would
// come back as the other.
template <class E>
void expectRoundTrip() {
  for (E v : allValues<E>()) {
    auto back = fromName<E>(toName(v));
    // A fatal assertion leaves only this helper, so the rest of this enumeration is skipped while
    // the caller goes on to the next one.
    ASSERT_TRUE(back.has_value()) << enumText(v);
    EXPECT_EQ(*back, v);
  }
}

// The list is kept by hand, so a new enumeration is tested only after a line is added for it.
TEST(Enums, EveryValueRoundTripsByName) {
  expectRoundTrip<Terrain>();
  expectRoundTrip<AiPersonality>();
  expectRoundTrip<BudgetLine>();
  expectRoundTrip<Faction>();
  expectRoundTrip<WarGoalType>();
  expectRoundTrip<TreatyType>();
  expectRoundTrip<BlocPower>();
  expectRoundTrip<ProposalType>();
  expectRoundTrip<ResolutionType>();
  expectRoundTrip<Difficulty>();
  expectRoundTrip<NewsKind>();
  expectRoundTrip<IntelOpType>();
  expectRoundTrip<ArmyStance>();
  expectRoundTrip<AirMission>();
  expectRoundTrip<FleetMission>();
  expectRoundTrip<BaseKind>();
  expectRoundTrip<Doctrine>();
  expectRoundTrip<OpPhase>();
  expectRoundTrip<OpStatus>();
  expectRoundTrip<OpAim>();
  expectRoundTrip<BuildingCategory>();
  expectRoundTrip<BuildingType>();
  expectRoundTrip<CrisisKind>();
  expectRoundTrip<CrisisFit>();
  expectRoundTrip<Era>();
  expectRoundTrip<GoodCategory>();
  expectRoundTrip<Good>();
  expectRoundTrip<TeamRole>();
  expectRoundTrip<TechBranch>();
  expectRoundTrip<CombatClass>();
  expectRoundTrip<UnitDomain>();
  expectRoundTrip<UnitType>();
  expectRoundTrip<ArmyBranch>();
}

// The count together with the first and last names catches values added, removed or moved at
// either end.
TEST(Enums, CountsAndEnds) {
  struct Case {
    std::size_t count, expectedCount;
    std::string_view first, expectedFirst, last, expectedLast;
  };
  const Case cases[] = {
      {enumCount<BuildingType>, 82, toName(BuildingType::oilField), "oilField",
       toName(BuildingType::laserDefense), "laserDefense"},
      {enumCount<UnitType>, 50, toName(UnitType::infantry), "infantry", toName(UnitType::aaVehicle),
       "aaVehicle"},
      {enumCount<Good>, 25, toName(Good::oil), "oil", toName(Good::medicine), "medicine"},
      {enumCount<TreatyType>, 17, toName(TreatyType::freeTrade), "freeTrade", toName(TreatyType::navalPort),
       "navalPort"},
      {enumCount<TechBranch>, 12, toName(TechBranch::economy), "economy", toName(TechBranch::society),
       "society"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.count, c.expectedCount) << c.expectedFirst;
    EXPECT_EQ(c.first, c.expectedFirst);
    EXPECT_EQ(c.last, c.expectedLast);
  }
  // Positions in the middle catch what the ends cannot, such as two inner values changing places
  // while the count stays the same.
  EXPECT_EQ(enumIndex(BuildingType::powerGrid), 12u);
  EXPECT_EQ(enumIndex(UnitType::icbm), 47u);
  EXPECT_EQ(enumIndex(Good::food), 13u);
}

TEST(Enums, TextFormAndExactNames) {
  EXPECT_EQ(enumText(Terrain::plains), "Terrain.plains");
  EXPECT_EQ(enumText(BuildingType::oilField), "BuildingType.oilField");
  // "inxxnxxy" has the length and the first, middle and last letters of "infantry".
  const char* unknown[] = {"Infantry", "INFANTRY",          "infantry ", "",
                           "0",        "UnitType.infantry", "inxxnxxy",  "i"};
  // Matching is exact: different case, a trailing space, a number, the qualified form and a mere
  // first letter are all unknown names.
  for (const char* name : unknown) EXPECT_FALSE(fromName<UnitType>(name).has_value()) << name;
  // There are 25 goods, so 24 is the last valid position; 25 and -1 must give an empty optional
  // and not read outside the range.
  EXPECT_EQ(enumAt<Good>(24), Good::medicine);
  EXPECT_FALSE(enumAt<Good>(25).has_value());
  EXPECT_FALSE(enumAt<Good>(-1).has_value());
}

// The type argument decides which enumeration is searched. The name economy is position 0 in
// TeamRole but 2 in OpAim, so a lookup shared between enumerations would give wrong positions.
TEST(Enums, SharedNamesBelongToTheirOwnEnumeration) {
  EXPECT_EQ(fromName<WarGoalType>("reparations"), WarGoalType::reparations);
  EXPECT_EQ(fromName<TreatyType>("reparations"), TreatyType::reparations);
  EXPECT_EQ(enumIndex(*fromName<TeamRole>("economy")), 0u);
  EXPECT_EQ(enumIndex(*fromName<OpAim>("economy")), 2u);
  EXPECT_EQ(enumIndex(*fromName<BuildingCategory>("military")), 7u);
  EXPECT_EQ(enumIndex(*fromName<ArmyBranch>("infantry")), 0u);
  EXPECT_FALSE(fromName<TreatyType>("annexProvinces").has_value());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
