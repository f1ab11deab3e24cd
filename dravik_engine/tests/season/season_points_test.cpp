// The round score: its lines for a fresh record, growth, land, diplomacy,
// nuclear strikes and capitals, and which optional lines appear.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "engine/season/season_scoring.h"
#include "engine/season/season_system.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Checks the score breakdown against exact labels, points and Arabic details. ScoreWorld builds a
// round whose recorded start values equal the current ones, so a score seen later comes from the
// change a test makes. The tests edit GDP, occupiers, record counters or stats directly, without
// playing a day, and then ask the season system for the lines or their total. After an occupier
// changes, the index has to be rebuilt before scoring, since province counts come from it.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;

struct ScoreWorld {
  Sim sim{fixtureState(), nullptr};
  ScoreWorld() {
    GameState& s = sim.state;
    s.settings.online = true;
    s.players = {c::arvand};
    // Rebuilt before the record is filled, because the start province count below is read from the
    // index.
    sim.index.rebuild();
    SeasonRecord r;
    r.country = c::arvand;
    r.startGdp = 5e5;
    // Land and tech baselines are measured on this very state, so their differences start at 0
    // whatever the fixture holds.
    r.startProvinces = static_cast<int>(sim.index.controlled(c::arvand).size());
    r.startTech = static_cast<int>(SeasonSystem::_tech(me()));
    s.seasonRecords.insertOrAssign(c::arvand, r);
    // Set to the baseline rather than left at the fixture's value: 5e5 against 5e5 is 0.0% growth,
    // and 5.5e5 later is exactly 10.0%.
    me().gdp = 5e5;
  }
  CountryState& me() { return sim.state.countries[c::arvand]; }
  // Dereferenced unchecked, which holds because the constructor stored the record. Counters set
  // through the reference reach the scoring.
  SeasonRecord& record() { return *sim.state.seasonRecords.get(c::arvand); }
  std::vector<SeasonLine> lines() { return sim.season().breakdown(c::arvand); }
};

TEST(SeasonPoints, AFreshRecordScoresNothing) {
  ScoreWorld w;
  const auto lines = w.lines();
  // Seven lines appear even when they score 0, so indices 0 to 6 are stable. The assertion also
  // guards the indexing below.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], (SeasonLine{"نمو الاقتصاد", 0, "0.0% منذ البداية"}));
  EXPECT_EQ(lines[1], (SeasonLine{"الأراضي", 0, "+0 إقليم"}));
  EXPECT_EQ(lines[5], (SeasonLine{"العلوم", 0, "+0 مستوى بحث"}));
  EXPECT_EQ(w.sim.season().points(c::arvand), 0);
  // Baltora has no season record: it gets an empty breakdown and a total of 0, not seven zero
  // lines.
  EXPECT_TRUE(w.sim.season().breakdown(c::baltora).empty());
  EXPECT_EQ(w.sim.season().points(c::baltora), 0);
}

TEST(SeasonPoints, Lines) {
  struct Case {
    const char* name;
    void (*change)(ScoreWorld&);
    std::size_t line;
    SeasonLine expected;
  };
  const Case cases[] = {
      {"growth", [](ScoreWorld& w) { w.me().gdp = 5.5e5; }, 0, {"نمو الاقتصاد", 80, "10.0% منذ البداية"}},
      {"land lost",
       [](ScoreWorld& w) {
         // Losing and winning land are weighted differently: three lost give 3 × −30 = −90, three
         // won below give 3 × 50 = 150.
         for (int q : {p::arvWest, p::arvNorth, p::arvCape}) w.sim.state.provinces[q].occupier = c::baltora;
         w.sim.index.rebuild();
       },
       1,
       {"الأراضي", -90, "-3 أقاليم"}},
      {"land won",
       [](ScoreWorld& w) {
         for (int q : {p::balNorth, p::balEast, p::balWoods}) w.sim.state.provinces[q].occupier = c::arvand;
         w.sim.index.rebuild();
       },
       1,
       {"الأراضي", 150, "+3 أقاليم"}},
      {"one province won",
       [](ScoreWorld& w) {
         w.sim.state.provinces[p::balNorth].occupier = c::arvand;
         w.sim.index.rebuild();
       },
       1,
       {"الأراضي", 50, "+1 إقليم"}},
      {"treaties capped at 20",
       [](ScoreWorld& w) {
         // The cap applies to the points and the text alike: 20 × 10 + 2 × 25 = 250, and the
         // detail says 20, not 25.
         w.record().treatiesSigned = 25;
         w.record().resolutionsPassed = 2;
       },
       4,
       {"الدبلوماسية", 250, "20 معاهدة · قراران في المجلس"}},
      {"one treaty, three resolutions",
       [](ScoreWorld& w) {
         w.record().treatiesSigned = 1;
         w.record().resolutionsPassed = 3;
       },
       4,
       {"الدبلوماسية", 10 + 3 * 25, "معاهدة واحدة · 3 قرارات في المجلس"}},
      {"battles", [](ScoreWorld& w) { w.record().battlesWon = 3; }, 2, {"المعارك", 36, "3 معارك رابحة"}},
      {"one battle",
       [](ScoreWorld& w) { w.record().battlesWon = 1; },
       2,
       {"المعارك", 12, "معركة رابحة واحدة"}},
      {"eleven operations",
       [](ScoreWorld& w) { w.record().operationsWon = 11; },
       3,
       {"العمليات العسكرية", 11 * seasonScoring::kPerOperation, "11 عملية ناجحة"}},
      {"two good days",
       [](ScoreWorld& w) { w.record().goodDays = 2; },
       6,
       {"رفاه الشعب", 2 * seasonScoring::kPerGoodDay, "يومان من الرضا والاستقرار"}},
      {"welfare",
       [](ScoreWorld& w) { w.record().goodDays = 30; },
       6,
       {"رفاه الشعب", 3, "30 يوماً من الرضا والاستقرار"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScoreWorld w;
    k.change(w);
    const auto lines = w.lines();
    ASSERT_GT(lines.size(), k.line);
    EXPECT_EQ(lines[k.line].label, k.expected.label);
    // Compared with a tolerance because good days weigh a tenth of a point, which binary floating
    // point can't hold exactly.
    EXPECT_NEAR(lines[k.line].points, k.expected.points, 1e-9);
    EXPECT_EQ(lines[k.line].detail, k.expected.detail);
  }
}

TEST(SeasonPoints, OptionalLinesAndTheirOrder) {
  ScoreWorld w;
  w.record().battlesWon = 750;  // 9000 points
  // Strikes are counted in the world's stats under a key ending in the country's index, not in the
  // season record.
  w.sim.state.stats.insertOrAssign("nukes_" + std::to_string(c::arvand), 2);
  w.record().capitalLostDays = 10;
  w.record().treasures = 1;
  // Our own capital never counts; two other capitals do.
  w.sim.state.provinces[p::balCapital].occupier = c::arvand;
  w.sim.state.provinces[p::kesCapital].occupier = c::arvand;
  w.sim.index.rebuild();
  // Optional lines follow the seven fixed ones, so they start at index 7.
  EXPECT_EQ(w.sim.season().capitalsHeld(c::arvand), 2);
  const auto lines = w.lines();
  std::vector<std::string> labels;
  for (const SeasonLine& l : lines) labels.push_back(l.label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"نمو الاقتصاد", "الأراضي", "المعارك", "العمليات العسكرية",
                                      "الدبلوماسية", "العلوم", "رفاه الشعب", "استخدام السلاح النووي",
                                      "العاصمة المحتلة", "عواصم الدول الأخرى", "كنوز الأحداث العالمية"}));
  EXPECT_EQ(lines[7], (SeasonLine{"استخدام السلاح النووي", -10000, "ضربتان نوويتان"}));
  EXPECT_EQ(lines[9], (SeasonLine{"عواصم الدول الأخرى", 200, "عاصمتان بيدنا"}));
  // The points of this line are covered by the total: 10 days cost 5. The sum is −555, so a total
  // may fall below 0.
  EXPECT_EQ(lines[8].detail, "10 أيام تحت الاحتلال");
  EXPECT_EQ(lines[10], (SeasonLine{"كنوز الأحداث العالمية", 150, "كنز واحد"}));
  // 9000 + 100 (two capitals' land) + 200 − 10000 − 5 + 150.
  EXPECT_DOUBLE_EQ(w.sim.season().points(c::arvand), 9000 + 100 + 200 - 10000 - 5 + 150);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
