// Missions on the game's own world at 10 real minutes per game day: the
// periods, the daily step's baselines and what it drops, the view and the
// claims, which belong to the account and not to its seat.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/season/mission_system.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

struct Missions {
  Missions() {
    fx.config.minutesPerDay = 10;
    fx.open();
    world().stats["seasonStart"] = static_cast<double>(world().day);
    start = world().day;
  }
  DravikServer& server() { return *fx.server; }
  GameState& world() { return server().round().state(); }
  MissionSystem& missions() { return server().round().sim->missions(); }
  std::vector<std::string> baseKeys() {
    std::vector<std::string> out;
    for (const auto& [key, value] : server().missions().base) out.push_back(key);
    return out;
  }
  /// A baseline from which the country has done the mission.
  double doneBaseline(int country, const MissionDef& def) {
    const double now = missions().measure(country, def.id);
    if (def.id == "growth") return now / (1 + def.target / 100 + 0.01);
    if (def.id == "happy") return now - (def.target + 1) * 144;
    return now - def.target;
  }
  void makeDone(int country, const MissionDef& def, bool daily) {
    const std::string subject = std::to_string(country);
    const std::string key =
        daily ? server().missions().dailyKey(subject, def.id) : server().missions().key(subject, def.id);
    server().missions().base[key] = doneBaseline(country, def);
  }
  ServerFixture fx{true};
  std::int64_t start = 0;
};

TEST(MissionPeriods, WeekAndDayOfTenMinuteDaysAndTheirHoursAtEachPace) {
  Missions m;
  ASSERT_EQ(m.server().round().minutesPerDay, 10);
  EXPECT_EQ(m.missions().weekDays(), 1008);
  EXPECT_EQ(m.missions().dayDays(), 144);
  PlayerRecord& a = m.fx.leader(5, "d1");
  a.gold = 12;
  struct Case {
    double pace;
    double hours;
    double dailyHours;
  };
  for (const Case& c : {Case{1, 168, 24}, Case{2, 84, 12}}) {
    SCOPED_TRACE(c.pace);
    m.world().settings.pace = c.pace;
    const json::object view = m.server().missions().viewFor(a);
    std::vector<std::string> keys;
    for (const auto& [k, v] : view) keys.emplace_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"week", "hoursLeft", "gold", "list", "dailyHoursLeft", "daily"}));
    EXPECT_EQ(view.at("week"), 1);
    EXPECT_EQ(view.at("hoursLeft").to_number<double>(), c.hours);
    EXPECT_EQ(view.at("dailyHoursLeft").to_number<double>(), c.dailyHours);
    EXPECT_EQ(view.at("gold"), 12);
    EXPECT_EQ(view.at("list").as_array().size(), 3u);
    EXPECT_EQ(view.at("daily").as_array().size(), 2u);
  }
}

TEST(MissionTick, RecordsBaselinesOnceAndANewWeekDropsThePastOnes) {
  Missions m;
  PlayerRecord& a = m.fx.leader(5, "d1");
  const std::string id = std::to_string(m.server().round().id);
  // Left from an older round and from a past mission day.
  m.server().missions().base[std::to_string(m.server().round().id - 1) + ":0:5:battles"] = 1;
  m.server().missions().paid.insert(id + ":d7:" + a.token + ":battles");
  m.server().missions().tick();
  std::vector<std::string> expected;
  for (const MissionDef& def : m.missions().current()) expected.push_back(id + ":0:5:" + def.id);
  for (const MissionDef& def : m.missions().currentDaily()) expected.push_back(id + ":d0:5:" + def.id);
  EXPECT_EQ(m.baseKeys(), expected);
  EXPECT_TRUE(m.server().missions().paid.empty());
  EXPECT_TRUE(m.server().missions().dirty);
  const MissionDef first = m.missions().current().front();
  EXPECT_EQ(m.server().missions().base.at(expected.front()), m.missions().measure(5, first.id));

  // The same day again changes nothing; today's and this week's entries stay.
  m.server().missions().dirty = false;
  m.server().missions().paid.insert(m.server().missions().key(a.token, first.id));
  m.server().missions().tick();
  EXPECT_EQ(m.baseKeys(), expected);
  EXPECT_EQ(m.server().missions().paid.size(), 1u);
  EXPECT_FALSE(m.server().missions().dirty);

  // A player seated mid-week gets his baselines at the next step, not before.
  m.world().day = m.start + 500;
  m.fx.leader(6, "d2");
  EXPECT_FALSE(m.server().missions().base.contains(m.server().missions().key("6", first.id)));
  m.server().missions().tick();
  EXPECT_EQ(m.server().missions().base.at(m.server().missions().key("6", first.id)),
            m.missions().measure(6, first.id));
  EXPECT_TRUE(m.server().missions().base.contains(m.server().missions().key("5", first.id)));

  // The first step of the next week keeps nothing of the last one.
  m.world().day = m.start + 1008;
  ASSERT_EQ(m.missions().week(), 1);
  m.server().missions().tick();
  for (const std::string& key : m.baseKeys())
    EXPECT_TRUE(key.starts_with(id + ":1:") || key.starts_with(id + ":d7:")) << key;
  EXPECT_EQ(m.baseKeys().size(), 10u);
  EXPECT_TRUE(m.server().missions().paid.empty());
}

TEST(MissionTick, RegistrationPhaseRecordsAndDropsNothing) {
  Missions m;
  m.fx.leader(5, "d1");
  m.server().round().registration = true;
  m.server().missions().base["0:0:5:battles"] = 3;
  m.server().missions().tick();
  EXPECT_EQ(m.baseKeys(), (std::vector<std::string>{"0:0:5:battles"}));
  EXPECT_FALSE(m.server().missions().dirty);
}

TEST(MissionClaim, PaysOncePerPeriodAndFollowsTheAccount) {
  Missions m;
  // A seed whose week and day share a mission, so the two claims can be told apart.
  std::optional<std::string> shared;
  for (std::int64_t seed = 1; seed < 500 && !shared; ++seed) {
    m.world().seed = seed;
    for (const MissionDef& w : m.missions().current())
      for (const MissionDef& d : m.missions().currentDaily())
        if (w.id == d.id) shared = w.id;
  }
  ASSERT_TRUE(shared);
  PlayerRecord& a = m.fx.leader(5, "d1");
  a.gold = 0;
  a.freeDay = PlayerRecord::today(m.fx.clock.now());
  m.server().missions().tick();
  auto def = [&](bool daily) {
    for (const MissionDef& d : daily ? m.missions().currentDaily() : m.missions().current())
      if (d.id == *shared) return d;
    return MissionDef{};
  };
  auto s = std::make_unique<TestSession>(m.server());
  s->hello(a.token);
  s->take();

  EXPECT_EQ(m.server().missions().claim(a, *shared, false), "لم تكتمل المهمة بعد");
  EXPECT_EQ(m.server().missions().claim(a, "no-such-mission", false),
            "هذه المهمة ليست من مهمات الفترة الحالية");
  EXPECT_EQ(a.gold, 0);
  EXPECT_TRUE(m.server().missions().paid.empty());

  m.makeDone(5, def(false), false);
  EXPECT_EQ(m.server().missions().claim(a, *shared, false), std::nullopt);
  EXPECT_EQ(a.gold, def(false).gold);
  EXPECT_EQ(m.server().missions().claim(a, *shared, false), "استلمت جائزة هذه المهمة");
  EXPECT_EQ(a.gold, def(false).gold);
  bool told = false;
  for (const json::object& f : s->take())
    told |=
        f.at("op") == "wallet" &&
        f.at("msg") ==
            ("أنجزت مهمة «" + def(false).name + "»: +" + std::to_string(def(false).gold) + " ذهب").c_str();
  EXPECT_TRUE(told);
  EXPECT_TRUE(m.fx.logged(a.name + " completed mission " + *shared));

  // The daily mission of the same id is a claim of its own, on its own baseline.
  EXPECT_EQ(m.server().missions().claim(a, *shared, true), "لم تكتمل المهمة بعد");
  m.makeDone(5, def(true), true);
  EXPECT_EQ(m.server().missions().claim(a, *shared, true), std::nullopt);
  EXPECT_EQ(a.gold, def(false).gold + def(true).gold);

  // Moved to another country, the claims stay his; the progress is the new country's.
  a.country = 6;
  m.server().missions().tick();
  const json::object view = m.server().missions().viewFor(a);
  for (const json::value& row : view.at("list").as_array()) {
    if (row.at("id") != shared->c_str()) continue;
    EXPECT_EQ(row.at("paid"), true);
    EXPECT_EQ(row.at("progress").to_number<double>(), 0);
    EXPECT_EQ(row.at("done"), false);
  }

  // The claims outlive a restart.
  const std::set<std::string> paid = m.server().missions().paid;
  s.reset();
  m.server().keeper().save().wait();
  m.fx.reopen();
  EXPECT_EQ(m.fx.server->missions().paid, paid);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
