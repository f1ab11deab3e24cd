// The council's sanctions as other systems ask about them: the measures in
// force on a country, the trade pressure they put on it and the owner's truce.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Asks CouncilSystem about sanctions and truces in small worlds that all stand on day 100. Each
// case writes its resolutions, sanctions map, truceUntil or otFrom and otUntil stats straight into
// the simulation state and then queries it, so no motion is filed or voted on. The tables' dates
// are judged against day 100: 99 is past, 100 is today and 101 is still to come. A new world per
// case keeps one case's records out of the next.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;

// Sets the fields the cases vary and leaves the rest at their defaults. The state is a plain
// string, so a misspelt "passed" would still compile.
Resolution sanctions(std::int64_t id, int target, std::vector<std::string> measures, std::string state,
                     std::optional<std::int64_t> until) {
  Resolution r;
  r.id = id;
  r.type = ResolutionType::sanctions;
  r.target = target;
  r.measures = std::move(measures);
  r.state = std::move(state);
  r.until = until;
  return r;
}

// Equal GDPs turn a country's share of the world into a simple fraction, which lets the pressure
// table below be worked out by hand.
struct CouncilWorld {
  CouncilWorld() {
    sim.state.day = 100;
    for (CountryState& c : sim.state.countries) c.gdp = 1000;
  }
  std::vector<Resolution>& resolutions() { return sim.state.council.resolutions; }
  // Initialised before the constructor body runs, although declared after it, so the body may
  // already change its state.
  Sim sim{fixtureState(), nullptr};
};

TEST(CouncilSanctions, AMeasureIsInForceUnderAPassedSanctionsResolutionUntilItsLastDay) {
  struct Case {
    const char* name;
    Resolution resolution;
    bool inForce;
  };
  // Matches the first case in target, measures, state and last day, so the type alone can explain
  // why it is not in force.
  Resolution embargo = sanctions(5, fc::kestria, {"trade", "energy"}, "passed", 100);
  embargo.type = ResolutionType::armsEmbargo;
  // The last day is inclusive: 100 still holds on day 100, while 99 does not. A passed resolution
  // with no last day counts as not in force, rather than as open-ended.
  const Case cases[] = {
      {"passed, last day today", sanctions(1, fc::kestria, {"trade", "energy"}, "passed", 100), true},
      {"passed, ended yesterday", sanctions(2, fc::kestria, {"energy"}, "passed", 99), false},
      {"passed without a last day", sanctions(3, fc::kestria, {"energy"}, "passed", std::nullopt), false},
      {"still pending", sanctions(4, fc::kestria, {"energy"}, "pending", 200), false},
      {"another kind of resolution", embargo, false},
      {"on another country", sanctions(6, fc::baltora, {"energy"}, "passed", 200), false},
      {"without the measure", sanctions(7, fc::kestria, {"trade"}, "passed", 200), false},
  };
  for (const Case& c : cases) {
    CouncilWorld w;
    w.resolutions() = {c.resolution};
    EXPECT_EQ(w.sim.council().measureOn(fc::kestria, "energy"), c.inForce) << c.name;
    // Both queries have to agree: measureBy finds a resolution exactly when measureOn says yes,
    // and a null pointer means that none is in force.
    Resolution* found = w.sim.council().measureBy(fc::kestria, "energy");
    EXPECT_EQ(found != nullptr, c.inForce) << c.name;
    if (found) {
      EXPECT_EQ(found->id, c.resolution.id);
    }
  }
  CouncilWorld w;
  w.resolutions() = {sanctions(1, fc::kestria, {"energy"}, "passed", 200),
                     sanctions(2, fc::kestria, {"energy"}, "passed", 300)};
  EXPECT_EQ(w.sim.council().measureBy(fc::kestria, "energy")->id, 1);  // the first in the list
  // An index of -1 stands for no country and gets an empty answer, even with two matching
  // resolutions in the list.
  EXPECT_EQ(w.sim.council().measureBy(-1, "energy"), nullptr);
  EXPECT_FALSE(w.sim.council().measureOn(-1, "energy"));
}

// Pressure is 0.8 times the sanctioners' share of living GDP, plus 0.5 for a council trade measure
// or 0.3 for council sanctions that list no measures, capped at 0.7. The share is taken of 4000,
// the four living countries with Kestria itself included. Three sanctioners and a trade measure
// give 0.6 + 0.5 = 1.1, cut to 0.7; two sanctioners and general sanctions give 0.4 + 0.3, which
// just reaches the cap.
TEST(CouncilSanctions, PressureFromTheSanctionersShareOfWorldGdpAndTheCouncil) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> sanctioners;
    std::vector<Resolution> resolutions;
    double pressure;
  };
  // Five living countries of 1000 each, Mirel dead.
  const Case cases[] = {
      {"nobody", {}, {}, 0},
      {"one of four living", {fc::arvand}, {}, 0.8 * 1000 / 4000},
      {"a dead sanctioner adds nothing", {fc::arvand, fc::mirel}, {}, 0.8 * 1000 / 4000},
      {"council trade measure", {}, {sanctions(1, fc::kestria, {"trade"}, "passed", 100)}, 0.5},
      {"council sanctions without measures", {}, {sanctions(1, fc::kestria, {}, "passed", 100)}, 0.3},
      {"council sanctions with other measures only",
       {},
       {sanctions(1, fc::kestria, {"arms"}, "passed", 100)},
       0},
      {"capped at 0.7",
       {fc::arvand, fc::baltora, fc::sundar},
       {sanctions(1, fc::kestria, {"trade"}, "passed", 100)},
       0.7},
      {"half the world", {fc::arvand, fc::baltora}, {}, 0.4},
      {"half the world and a council trade measure",
       {fc::arvand, fc::baltora},
       {sanctions(1, fc::kestria, {"trade"}, "passed", 100)},
       0.7},
      {"half the world and general council sanctions",
       {fc::arvand, fc::baltora},
       {sanctions(1, fc::kestria, {}, "passed", 100)},
       0.7},
      {"general council sanctions that ended",
       {fc::arvand, fc::baltora},
       {sanctions(1, fc::kestria, {}, "passed", 99)},
       0.4},
  };
  for (const Case& c : cases) {
    CouncilWorld w;
    w.sim.state.countries[fc::mirel].alive = false;
    // With no sanctioners the map gets no entry for Kestria, so that case covers a missing key
    // rather than an empty list.
    if (!c.sanctioners.empty()) w.sim.state.sanctions.insertOrAssign(fc::kestria, c.sanctioners);
    w.resolutions() = c.resolutions;
    // Compared with a tolerance because sums such as 0.4 + 0.3 are not exact in floating point.
    EXPECT_NEAR(w.sim.council().sanctionPressure(fc::kestria), c.pressure, 1e-12) << c.name;
  }
}

TEST(CouncilSanctions, OwnerTruceFromItsFirstToItsLastDay) {
  struct Case {
    std::optional<double> from, until;
    bool active;
  };
  // Both ends are needed and both are inclusive: 100 to 100 is active on day 100, while 101 to 110
  // has not begun and 90 to 99 is over.
  for (const Case& c : {Case{std::nullopt, std::nullopt, false}, Case{90, std::nullopt, false},
                        Case{std::nullopt, 110, false}, Case{100, 100, true}, Case{90, 110, true},
                        Case{101, 110, false}, Case{90, 99, false}}) {
    CouncilWorld w;
    // The window is kept as two numbers in the general stats, and an end that is not given leaves
    // its key absent.
    if (c.from) w.sim.state.stats.insertOrAssign("otFrom", *c.from);
    if (c.until) w.sim.state.stats.insertOrAssign("otUntil", *c.until);
    EXPECT_EQ(w.sim.council().ownerTruceActive(), c.active)
        << c.from.value_or(-1) << " " << c.until.value_or(-1);
  }
}

// The truce banner counts to the council's own truce, else to the administration's window.
TEST(CouncilSanctions, TruceEndDayPrefersTheCouncilsTruce) {
  struct Case {
    const char* name;
    std::int64_t truceUntil;
    std::optional<double> from, until;
    std::int64_t end;
  };
  // A council truce that still runs wins even over a later window: 104 beats 120. Once it is past,
  // as 95 is, an open window supplies the end, 120. With the window opening on 101, the past 95
  // itself is returned, so a caller may get a day before today; -1 means there has been neither.
  const Case cases[] = {
      {"no truce at all", -1, std::nullopt, std::nullopt, -1},
      {"the council's truce", 104, std::nullopt, std::nullopt, 104},
      {"the council's truce while the window holds too", 104, 90, 120, 104},
      {"only the window", -1, 90, 120, 120},
      {"a past council truce and the window", 95, 90, 120, 120},
      {"a window not yet open", 95, 101, 120, 95},
  };
  for (const Case& c : cases) {
    CouncilWorld w;
    w.sim.state.council.truceUntil = c.truceUntil;
    if (c.from) w.sim.state.stats.insertOrAssign("otFrom", *c.from);
    if (c.until) w.sim.state.stats.insertOrAssign("otUntil", *c.until);
    EXPECT_EQ(w.sim.council().truceEndDay(), c.end) << c.name;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
