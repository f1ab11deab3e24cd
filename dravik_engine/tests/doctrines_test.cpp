/*
 * Checks the doctrine table and the functions that read it. Most tests fetch a row through
 * doctrineDef and compare it with expected values or with rules that must hold between its phases,
 * its preparation weight and its sea flag. The remaining ones look up a phase by its position and
 * compute the preparation score of an operation. Nothing is shared between the tests and no world
 * is built, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "rules/doctrines.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(Doctrines, Rows) {
  struct Case {
    Doctrine doctrine;
    const char* name;
    std::vector<OpPhase> phases;
    double prepWeight;
    bool fromSea;
  };
  using P = OpPhase;
  const Case cases[] = {
      {Doctrine::shockAndAwe,
       "الصدمة والترويع",
       {P::cyber, P::air, P::missiles, P::naval, P::ground},
       0.4,
       false},
      {Doctrine::blitz, "الحرب الخاطفة", {P::cyber, P::air, P::ground}, 0.3, false},
      {Doctrine::siege, "الحصار والاستنزاف", {P::naval, P::missiles, P::air, P::ground}, 0.45, false},
      {Doctrine::amphibious, "الإنزال البحري", {P::naval, P::air, P::ground}, 0.35, true},
      {Doctrine::surgical, "الضربة الجراحية", {P::missiles, P::air}, 0, false},
  };
  // Ties the number of rows to the enumeration, so a doctrine added without its row stops the test
  // before any lookup.
  ASSERT_EQ(doctrineDefs().size(), enumCount<Doctrine>);
  for (const Case& c : cases) {
    const DoctrineDef& def = doctrineDef(c.doctrine);
    EXPECT_EQ(def.name, c.name) << enumText(c.doctrine);
    std::vector<OpPhase> phases;
    for (const PhaseDef& p : def.phases) phases.push_back(p.phase);
    // The comparison includes the order of the phases, since the position of a phase is what
    // phaseAt looks up.
    EXPECT_EQ(phases, c.phases) << enumText(c.doctrine);
    EXPECT_EQ(def.prepWeight, c.prepWeight) << enumText(c.doctrine);
    EXPECT_EQ(def.fromSea, c.fromSea) << enumText(c.doctrine);
    EXPECT_FALSE(def.description.empty());
    EXPECT_FALSE(def.bestFor.empty());
  }
}

TEST(Doctrines, GroundPhaseIsLastAndOpenEnded) {
  for (Doctrine d : allValues<Doctrine>()) {
    const DoctrineDef& def = doctrineDef(d);
    for (std::size_t i = 0; i < def.phases.size(); ++i) {
      const PhaseDef& p = def.phases[i];
      if (p.phase == OpPhase::ground) {
        // Ground must sit at the last index: in blitz it is at index 2 of 3 phases, so i + 1
        // equals the size. Its zero days mark a phase without a fixed length, which would block
        // any phase placed after it.
        EXPECT_EQ(i + 1, def.phases.size()) << enumText(d);
        EXPECT_EQ(p.days, 0) << enumText(d);
        EXPECT_EQ(p.aim, OpAim::military) << enumText(d);
      } else {
        EXPECT_GT(p.days, 0) << enumText(d) << i;
      }
    }
    // A doctrine without ground troops has nothing for the preparation to weigh on.
    EXPECT_EQ(def.prepWeight > 0, def.hasGround()) << enumText(d);
  }
}

TEST(Doctrines, Needs) {
  struct Case {
    Doctrine doctrine;
    OpPhase phase;
    bool needed;
  };
  const Case cases[] = {
      {Doctrine::shockAndAwe, OpPhase::naval, true}, {Doctrine::blitz, OpPhase::naval, false},
      {Doctrine::surgical, OpPhase::ground, false},  {Doctrine::surgical, OpPhase::missiles, true},
      {Doctrine::siege, OpPhase::cyber, false},      {Doctrine::amphibious, OpPhase::naval, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(doctrineDef(c.doctrine).needs(c.phase), c.needed) << enumText(c.doctrine) << enumText(c.phase);
  }
  EXPECT_FALSE(doctrineDef(Doctrine::surgical).hasGround());
  EXPECT_TRUE(doctrineDef(Doctrine::blitz).hasGround());
}

TEST(Doctrines, OnlyAmphibiousLandsFromTheSea) {
  for (Doctrine d : allValues<Doctrine>()) {
    EXPECT_EQ(doctrineDef(d).fromSea, d == Doctrine::amphibious) << enumText(d);
  }
}

TEST(Doctrines, PhaseAtIndex) {
  struct Case {
    Doctrine doctrine;
    int index;
    std::optional<OpPhase> phase;  // none: no current phase
    int days;
  };
  const Case cases[] = {
      {Doctrine::blitz, 0, OpPhase::cyber, 1},        {Doctrine::blitz, 2, OpPhase::ground, 0},
      {Doctrine::blitz, 3, std::nullopt, 0},          {Doctrine::surgical, 1, OpPhase::air, 3},
      {Doctrine::surgical, 2, std::nullopt, 0},       {Doctrine::siege, 0, OpPhase::naval, 6},
      {Doctrine::shockAndAwe, 4, OpPhase::ground, 0}, {Doctrine::blitz, -1, std::nullopt, 0},
      {Doctrine::blitz, 1000, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const PhaseDef* got = phaseAt(c.doctrine, c.index);
    // Cases without a phase are settled here, because *c.phase below may not be read when the
    // optional is empty.
    if (!c.phase) {
      EXPECT_EQ(got, nullptr) << enumText(c.doctrine) << c.index;
      continue;
    }
    // A fatal assertion, as the next lines dereference the pointer.
    ASSERT_NE(got, nullptr) << enumText(c.doctrine) << c.index;
    EXPECT_EQ(got->phase, *c.phase) << enumText(c.doctrine) << c.index;
    EXPECT_EQ(got->days, c.days) << enumText(c.doctrine) << c.index;
  }
}

TEST(Doctrines, OperationPrep) {
  struct Case {
    double suppression, fortBreak, airControl, prep;
  };
  // One input at a time shows the weights: 0.35 for suppression (0.5 gives 0.175), 0.45 for broken
  // forts and 0.2 for air control. They add up to 1, and the last two cases show that the result
  // stays between 0 and 1 when inputs leave that range.
  const Case cases[] = {
      {0, 0, 0, 0},   {1, 1, 1, 1.0}, {0.5, 0, 0, 0.175}, {0, 1, 0, 0.45},
      {0, 0, 1, 0.2}, {2, 2, 2, 1.0}, {-1, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(operationPrep(c.suppression, c.fortBreak, c.airControl), c.prep)
        << c.suppression << " " << c.fortBreak << " " << c.airControl;
  }
}

TEST(Doctrines, UnknownDoctrineFails) {
  // The enumerator count, cast to a doctrine, has no row; the lookup must throw instead of
  // returning a reference to something else.
  EXPECT_THROW(doctrineDef(static_cast<Doctrine>(enumCount<Doctrine>)), std::out_of_range);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
