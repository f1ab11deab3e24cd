// Records that look their rows up in a catalogue.
#include <gtest/gtest.h>

#include "model/events_state.h"
#include "model/operations.h"
#include "rules/buildings.h"
#include "rules/crises.h"
#include "rules/doctrines.h"
#include "rules/research_branches.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// op.phase is an index into the doctrine's list of phases, and current() gives null when the index
// falls outside it.
TEST(MilitaryOperation, DoctrineRowCurrentPhaseAndPreparation) {
  struct Case {
    Doctrine doctrine;
    int phase;
    bool hasCurrent;
    OpPhase current;
  };
  // For blitz, index 2 still finds a phase and index 3 does not. Where hasCurrent is false the
  // last field is only a filler and is not compared.
  const Case cases[] = {
      {Doctrine::blitz, 2, true, OpPhase::ground},
      {Doctrine::blitz, 3, false, OpPhase::cyber},
      {Doctrine::surgical, 2, false, OpPhase::cyber},
      {Doctrine::surgical, -1, false, OpPhase::cyber},  // a bad saved index
  };
  for (const Case& c : cases) {
    MilitaryOperation op(1, 0, 1, 2, c.doctrine, "x", 0, {}, {}, {}, {});
    op.phase = c.phase;
    // Comparing addresses requires def() to return the catalogue row itself; a copy with equal
    // contents would fail.
    EXPECT_EQ(&op.def(), &doctrineDef(c.doctrine));
    // This has to be an assertion that stops the test, because the next check dereferences the
    // pointer.
    ASSERT_EQ(op.current() != nullptr, c.hasCurrent) << toName(c.doctrine) << " " << c.phase;
    if (c.hasCurrent) {
      EXPECT_EQ(op.current()->phase, c.current);
    }
  }
  MilitaryOperation op(1, 0, 1, 2, Doctrine::siege, "x", 0, {}, {}, {}, {});
  op.suppression = 0.5;
  // 0.175 is 0.35 of the 0.5 just set; fortBreak and airControl have not been assigned yet. With
  // all three at 1 the result is exactly 1.0.
  EXPECT_DOUBLE_EQ(op.prep(), 0.175);
  op.suppression = op.fortBreak = op.airControl = 1;
  EXPECT_DOUBLE_EQ(op.prep(), 1.0);
}

TEST(Crisis, DefIsTheRowOfItsKind) {
  for (CrisisKind kind : allValues<CrisisKind>()) {
    Crisis c{1, kind, 0, 10, 1};
    EXPECT_EQ(c.def().kind, kind);
  }
}

TEST(ResearchBranches, BuildingBranchTakesTheCategoryFromTheCatalogue) {
  for (BuildingType t : allValues<BuildingType>()) {
    // The one-argument overload must agree with the explicit one when that is handed the
    // catalogue's own category.
    EXPECT_EQ(buildingBranch(t), buildingBranch(t, buildingDef(t).category)) << toName(t);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
