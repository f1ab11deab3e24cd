/*
 * Runs the world of 1200 on the real medieval atlas to check that dated entries fire once, on
 * their day and in a fixed order, and what they do to the realms. The tests set the day by hand
 * and call the dynasties' daily step, which works off the entries due and appends their ids to
 * calendarDone; that list is then read beside the countries, armies and treaties. The last tests
 * cover the event catalogue and follow a throne crisis from a ruler's death through the queued
 * event to the player's choice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_system.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/politics/dynasty_system.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "model/medieval_state.h"
#include "rules/era.h"
#include "rules/events.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono;

// Counts days from 1 January 1200, which is day 0, with leap years: 1 March 1200 is 31 + 29 = 60.
// The simulation's day must use the same origin for the comparisons to hold.
std::int64_t dayOf(int y, unsigned m, unsigned d) {
  return (sys_days(year(y) / month(m) / day(d)) - sys_days(year(1200) / January / 1)).count();
}

// The era guard is declared before the simulation, so the era is set before the world is built and
// the guard is destroyed after it. Swapping the two members would build the world before the guard
// exists.
struct World1200 {
  explicit World1200(std::string_view player = "") : keep(Era::medieval) {
    ScenarioBuilder builder(realMedievalAtlas(), nullptr);
    sim = builder.build(Difficulty::normal, player, kMedievalScenario, 11);
  }
  GameState& s() { return sim->state; }
  // The id must exist in the atlas, because the optional is dereferenced unchecked.
  int code(std::string_view id) { return *sim->atlas().indexOf(id); }
  bool alive(std::string_view id) { return s().countries[static_cast<std::size_t>(code(id))].alive; }

  ScopedEra keep;
  std::unique_ptr<Sim> sim;
};

TEST(DynastyCalendarRealWorld, A1200WorldRunTo1226FiresEveryEntryOnceOnItsFirstDay) {
  World1200 w;
  struct Fired {
    std::string id;
    std::int64_t day;
  };
  std::vector<Fired> fired;
  // Takes only the ids added since the last call and stamps them with the current day. This relies
  // on calendarDone growing at its end, and on a call after each day on which something may fire.
  const auto record = [&] {
    const std::vector<std::string>& done = w.s().medievalState.calendarDone;
    for (std::size_t i = fired.size(); i < done.size(); ++i) fired.push_back({done[i], w.s().day});
  };
  // The first months through the whole tick, the rest through the dynasties alone.
  for (int i = 0; i < 62; ++i) w.sim->tick();
  // One call covers all the ticked months because the first entry is not due until June 1203.
  record();
  const std::int64_t end = dayOf(1226, 12, 31);
  while (w.s().day < end) {
    // The day moves first, since the daily step works on the day it finds in the state.
    ++w.s().day;
    w.sim->dynasty().daily();
    record();
  }
  // The order matters within a day as well: kurultai1206 comes before delhi1206, and in 1209 the
  // clans come before mongols1209.
  std::vector<Fired> expected = {{"mongols1203", dayOf(1203, 6, 1)},
                                 {"mongols1204", dayOf(1204, 6, 1)},
                                 {"kurultai1206", dayOf(1206, 3, 1)},
                                 {"delhi1206", dayOf(1206, 3, 1)}};
  // Nineteen yearly entries, 1207 to 1225. The run goes on to the end of 1226 to show that none
  // follows.
  for (int y = 1207; y <= 1225; ++y) {
    expected.push_back({"clans" + std::to_string(y), dayOf(y, 4, 1)});
    if (y == 1209) expected.push_back({"mongols1209", dayOf(1209, 4, 1)});
    if (y == 1211) expected.push_back({"mongols1211", dayOf(1211, 5, 1)});
    if (y == 1219) expected.push_back({"mongols1219", dayOf(1219, 6, 1)});
  }
  ASSERT_EQ(fired.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fired[i].id, expected[i].id) << i;
    EXPECT_EQ(fired[i].day, expected[i].day) << expected[i].id;
  }
  EXPECT_FALSE(w.alive("KER"));
  EXPECT_FALSE(w.alive("NAI"));
}

TEST(DynastyCalendarRealWorld, TheAssemblyCrownsTheKhanEvenWhenAPlayerLeadsTheSteppe) {
  World1200 w("MON");
  const int mon = w.code("MON");
  const int ker = w.code("KER");
  // Counted before the assembly, to be compared with the armies handed over afterwards.
  const std::int64_t kerArmies =
      std::count_if(w.s().armies.begin(), w.s().armies.end(), [&](const Army& a) { return a.owner == ker; });
  const double treasury = w.s().countries[static_cast<std::size_t>(mon)].treasury;
  const double gdp = w.s().countries[static_cast<std::size_t>(mon)].gdp;
  // Jumps straight past the entries of 1203 and 1204, so a single daily step has to catch up on
  // everything overdue, in order.
  w.s().day = dayOf(1206, 3, 1);
  w.sim->dynasty().daily();
  const std::vector<std::string> done = w.s().medievalState.calendarDone;
  EXPECT_EQ(done, (std::vector<std::string>{"mongols1203", "mongols1204", "kurultai1206", "delhi1206"}));
  EXPECT_FALSE(w.s().atWar(mon, ker)) << "no scripted war for a played steppe";
  EXPECT_EQ(w.sim->dynasty().rulerOf(mon), "الخان الأعظم جنكيز خان");
  EXPECT_EQ(w.s().countries[static_cast<std::size_t>(mon)].leader, "الخان الأعظم جنكيز خان");
  // The crowning brings three times the GDP. The tolerance grows with the GDP because rounding
  // does too.
  EXPECT_NEAR(w.s().countries[static_cast<std::size_t>(mon)].treasury, treasury + 3 * gdp, 1e-6 * (1 + gdp));
  EXPECT_FALSE(w.alive("KER"));
  EXPECT_FALSE(w.alive("NAI"));
  std::int64_t tumens = 0, handed = 0;
  for (const Army& a : w.s().armies) {
    EXPECT_NE(a.owner, ker);
    if (a.owner == mon && a.name == "تومان الخان") ++tumens;
    // An army taken over keeps its name and gains the old realm's name in brackets, which is how
    // it is told from the khan's own.
    if (a.owner == mon && a.name.ends_with(" (" + w.s().nameOf(ker) + ")")) ++handed;
  }
  EXPECT_EQ(tumens, 1);
  EXPECT_EQ(handed, kerArmies);
  for (const ProvinceState& p : w.s().provinces) EXPECT_NE(p.owner, ker);
  for (const Treaty& t : w.s().treaties) {
    if (t.a == ker || t.b == ker) {
      EXPECT_FALSE(t.active);
      // A missing end day becomes -1 and fails the check.
      EXPECT_EQ(t.endDay.value_or(-1) >= 0, true);
    }
  }

  // The clans do not come to a played khan.
  const int del = w.code("DEL");
  EXPECT_EQ(w.sim->dynasty().houseOf(del)->title, "السلطان");
  EXPECT_FALSE(w.sim->dynasty().overlordOf(del));
}

TEST(DynastyCalendarRealWorld, TheClansStopWhenTheGreatKhanIsGone) {
  World1200 w;
  const int mon = w.code("MON");
  // Infantry in MON's largest single army; the test takes an unchanged figure as the sign that no
  // clans joined.
  const auto strongest = [&] {
    std::int64_t most = 0;
    for (const Army& a : w.s().armies)
      if (a.owner == mon) most = std::max(most, a.count(UnitType::infantry));
    return most;
  };
  w.s().day = dayOf(1207, 4, 1);
  w.sim->dynasty().daily();  // everything up to April 1207
  const std::int64_t after1207 = strongest();
  RoyalHouse* house = w.s().medievalState.houses.get(mon);
  ASSERT_NE(house, nullptr);
  // Only the ruler's name changes between the two Aprils, and that alone must keep the clans away.
  house->ruler = "أوغتاي";
  w.s().day = dayOf(1208, 4, 1);
  w.sim->dynasty().daily();
  EXPECT_EQ(strongest(), after1207);
  // An entry without effect is still recorded, so it does not come due again the next day.
  EXPECT_EQ(w.s().medievalState.calendarDone.back(), "clans1208") << "marked all the same";
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Parsed once, on first use, and shared as const, so no test can alter it for another.
std::shared_ptr<const EventCatalog> realMedievalEvents() {
  static const std::shared_ptr<const EventCatalog> catalog =
      std::make_shared<const EventCatalog>(EventCatalog::parse(readAsset("data/medieval_events.json")));
  return catalog;
}

TEST(DynastyCatalogue, EveryMedievalEventNamesItsYearAndTheCrisisOffersTheThreeWays) {
  const json::value file = parseJson(readAsset("data/medieval_events.json"));
  for (const json::value& e : file.as_array()) {
    const json::value* year = e.as_object().if_contains("minYear");
    ASSERT_TRUE(year && year->is_int64()) << e.at("id").as_string();
    EXPECT_GE(year->as_int64(), 1200);
    EXPECT_LE(year->as_int64(), 1299);
  }
  EXPECT_GE(realMedievalEvents()->events.size(), 80u);
  const EventDef* crisis = realMedievalEvents()->find("m_throne_crisis");
  ASSERT_NE(crisis, nullptr);
  EXPECT_LE(crisis->weight, 0) << "queued by the dynasties, never drawn";
  // Collected in file order, which matters because a choice is picked by its index.
  std::vector<std::string> ways;
  for (const EventChoiceDef& choice : crisis->choices)
    for (const json::object& effect : choice.effects)
      if (effect.at("type").as_string() == "throne") ways.emplace_back(effect.at("how").as_string());
  EXPECT_EQ(ways, (std::vector<std::string>{"strong", "council", "sword"}));
}

TEST(DynastyCatalogue, APlayedRealmInCrisisGetsTheEventAndItsChoiceEndsTheCrisisSooner) {
  ScopedEra keep(Era::medieval);
  ScenarioBuilder builder(realMedievalAtlas(), realMedievalEvents());
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "FRA", kMedievalScenario, 3);
  GameState& s = sim->state;
  const int fra = *sim->atlas().indexOf("FRA");
  s.day = 400;
  RoyalHouse& house = *s.medievalState.houses.get(fra);
  // Without an heir the death leads to a crisis instead of a succession.
  house.heir.reset();
  // Emptied so that the last notice is sure to come from this death.
  sim->notices.clear();
  sim->dynasty()._death(fra, house);
  ASSERT_EQ(s.pendingEvents.size(), 1u);
  // A copy, because choosing removes the event from the list and a reference into it would dangle.
  const PendingEvent pending = s.pendingEvents[0];
  EXPECT_EQ(pending.eventId, "m_throne_crisis");
  EXPECT_EQ(pending.country, fra);
  EXPECT_EQ(pending.day, 400);
  ASSERT_FALSE(sim->notices.empty());
  EXPECT_EQ(sim->notices.back().kind, NoticeKind::event);
  EXPECT_EQ(sim->notices.back().text, realMedievalEvents()->find("m_throne_crisis")->titleAr);
  EXPECT_TRUE(sim->notices.back().pause);
  sim->events().choose(pending, 0);  // the strongest prince
  // The first choice is "strong", which leaves 30 days from today: 400 + 30.
  EXPECT_EQ(house.crisisUntil, 430);
  EXPECT_EQ(house.claimant, -1);
  EXPECT_TRUE(s.pendingEvents.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
