// Modifier names read per country and kept until the country's table changes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/modifier_rows.h"
#include "model/country_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// The test checks that a kept row never outlives the table it was read from. Every case starts
// from fresh rows and records, so one change cannot hide behind another.
TEST(ModifierRows, EveryChangeToATableIsReadAgain) {
  struct Case {
    const char* what;
    std::function<void(CountryState&, const CountryState&)> change;
  };
  const std::vector<Case> cases{
      {"nothing", [](CountryState&, const CountryState&) {}},
      {"one sum written", [](CountryState& c, const CountryState&) { c.modifiers["stability"] = 7; }},
      {"a name added", [](CountryState& c, const CountryState&) { c.modifiers["corruption"] = -3; }},
      {"the table replaced",
       [](CountryState& c, const CountryState&) {
         c.modifiers = {{"approval", 2}};
       }},
      {"the table copied from another",
       [](CountryState& c, const CountryState& o) { c.modifiers = o.modifiers; }},
      {"the table emptied", [](CountryState& c, const CountryState&) { c.modifiers.clear(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The order of the names fixes the index in the returned row: approval is 0, stability 1,
    // corruption 2.
    const ModifierRows rows{"approval", "stability", "corruption"};
    CountryState c(3);
    c.modifiers = {{"approval", 1}, {"stability", 4}};
    CountryState other(1);
    other.modifiers = {{"stability", -2}, {"corruption", 5}};
    // Both records are read before the change, so the later read meets rows already kept and is
    // not a first read.
    rows.of(other);
    rows.of(c);
    k.change(c, other);
    const double* values = rows.of(c);
    EXPECT_EQ(values[0], c.mod("approval"));
    EXPECT_EQ(values[1], c.mod("stability"));
    EXPECT_EQ(values[2], c.mod("corruption"));
    // Changing c must leave the other record's row alone, including when its table was the source
    // of the copy.
    EXPECT_EQ(rows.of(other)[1], -2);
  }
}

TEST(ModifierRows, ARecordOutsideTheListIsReadButNotKept) {
  const ModifierRows rows{"approval"};
  // The index -1 matches no place in a country list. The same record must give 3 and then 5, so
  // its first reading may not be reused.
  CountryState loose(-1);
  loose.modifiers = {{"approval", 3}};
  EXPECT_EQ(rows.of(loose)[0], 3);
  loose.modifiers = {{"approval", 5}};
  EXPECT_EQ(rows.of(loose)[0], 5);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
