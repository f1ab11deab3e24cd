// The owner's campaigns on the game's own world: the start and its refusals, the
// daily driver through its phases and end states, the phases' effects on the
// world, the campaign file and log, and the tool's views and unit gifts. The
// test's thread is the round's strand.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>

#include "campaign_runner.h"
#include "campaign_views.h"
#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "rules/medieval_units.h"
#include "rules/units.h"
#include "server_fixture.h"

namespace dravik::testing {
// Runs campaigns directly on the simulation, without HTTP. A test opens a Campaigns world, starts
// a campaign or fills one in by hand, sets the day or the map itself, and then calls the runner's
// daily step or a single phase. Results are read from the campaign's log, phase and next day and
// from the wars, armies, fleets and strike reports in the shared GameState. Changes made by hand
// to armies or provinces are followed by an index rebuild where the lookups must see them, and a
// hand-made campaign goes through _war before its other phases.
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono_literals;

struct Campaigns {
  // The mode is written to settings.json before open(), so that the world is created medieval.
  // Nothing else here may touch the round before open().
  explicit Campaigns(bool medieval = false) : f(true) {
    if (medieval) f.writeData("settings.json", R"({"mode": "medieval"})");
    f.open();
  }
  Sim& sim() { return *f.server->round().sim; }
  GameState& s() { return sim().state; }
  // Dereferences the lookup unchecked, so the id must be one the atlas knows.
  int idx(const char* id) { return *sim().atlas().indexOf(std::string_view(id)); }
  std::string name(int c) { return s().nameOf(c); }
  std::string provinceName(int p) { return sim().atlas().provinces[static_cast<std::size_t>(p)].nameAr; }
  // Takes the attacker first, whereas CampaignRunner::start takes the target first. An empty
  // province list means everything the target controls. The campaign returned is the test's own
  // and is not put in the server's list, so the server's daily step does not drive it.
  Campaign start(const char* by, const char* at, bool supply = true, std::vector<int> provinces = {}) {
    return CampaignRunner(sim()).start(idx(at), idx(by), 1, f.server->round().id, supply, provinces,
                                       f.clock.now());
  }
  bool has(const Campaign& c, std::string_view text) {
    return std::any_of(c.log.begin(), c.log.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // Returns a copy, so a loop over it may change occupiers and rebuild the index without
  // disturbing its own iteration.
  std::vector<int> controlled(const char* id) { return sim().index.controlled(idx(id)); }
  // Control is answered from the index, so setting the occupier alone would leave controlled()
  // with the old owner until the rebuild.
  void occupy(int province, int by) {
    s().provinces[static_cast<std::size_t>(province)].occupier = by;
    sim().index.rebuild();
  }
  ServerFixture f;
};

// Builds a log line in the campaign's own form, the day number followed by the text, for exact
// comparison.
std::string dayLine(std::int64_t day, const std::string& text) {
  return "يوم " + std::to_string(day) + ": " + text;
}

TEST(CampaignRuns, AModernCampaignBombsFromTheSeaThenStrikesThenInvadesThenRepeats) {
  Campaigns w;
  const int jor = w.idx("JOR");
  const int syr = w.idx("SYR");
  const std::int64_t today = w.s().day;
  Campaign c = w.start("JOR", "SYR");
  // Counted after the start, which is possible because the first phase bombs but does not yet take
  // provinces.
  const std::size_t targets = w.controlled("SYR").size();
  ASSERT_GE(c.log.size(), 3u);
  EXPECT_EQ(c.log[0], dayLine(today, "بدأ هجوم " + w.name(jor) + " على " + w.name(syr) + ": " +
                                         std::to_string(targets) + " إقليماً، مع تزويد المهاجم بكل ما يلزم"));
  EXPECT_EQ(c.log[1], dayLine(today, "أُعلنت الحرب"));
  EXPECT_TRUE(w.has(c, "القصف البحري"));
  EXPECT_TRUE(w.has(c, "الأساطيل: "));
  EXPECT_TRUE(w.s().atWar(jor, syr));
  EXPECT_EQ(c.phase, 1);
  EXPECT_EQ(c.nextDay, today + 1);

  CampaignRunner runner(w.sim());
  // Before the next day only the war step runs, and nothing is to be saved.
  EXPECT_FALSE(runner.day(c, w.f.clock.now()));
  // The phase the campaign is in after a due day, and how many days later the next one falls.
  struct Step {
    int phase;
    std::int64_t gap;
  };
  // With the start on day D: phase 2 runs on D+1, phase 3 on D+2, and phase 3 again on D+5, with
  // the next due on D+8. The gap is one day until the invasion and three days from then on.
  for (const Step step : {Step{2, 1}, Step{3, 3}, Step{3, 3}}) {
    // Jumps straight to the due day without running the days between, so only the runner's own
    // effects are seen.
    w.s().day = c.nextDay;
    ASSERT_TRUE(runner.day(c, w.f.clock.now())) << step.phase;
    EXPECT_EQ(c.status, "running");
    EXPECT_EQ(c.phase, step.phase);
    EXPECT_EQ(c.nextDay, w.s().day + step.gap);
  }
  EXPECT_TRUE(w.has(c, "القصف الصاروخي على الجيوش والدفاعات"));
  EXPECT_TRUE(w.has(c, "الاقتحام البري: أُرسلت قوات إلى "));
}

TEST(CampaignRuns, AMedievalCampaignInvadesAtOnceAndEveryThirdDay) {
  Campaigns w(true);
  ASSERT_TRUE(w.s().medieval());
  // Any two living neighbours of the 1200 world.
  int a = -1, b = -1;
  for (int c = 0; c < w.s().n() && a < 0; ++c) {
    // A fallen or landless country could neither attack nor be attacked: start would refuse it.
    if (!w.s().countries[static_cast<std::size_t>(c)].alive || w.sim().index.controlled(c).empty()) continue;
    for (int n : w.sim().index.landNeighbors(c))
      if (n >= 0 && n != c && w.s().countries[static_cast<std::size_t>(n)].alive &&
          !w.sim().index.controlled(n).empty()) {
        a = c;
        b = n;
        break;
      }
  }
  ASSERT_GE(a, 0);
  const std::int64_t today = w.s().day;
  // Calls the runner itself because the pair is known by index, not by id. The target b comes
  // before the attacker a.
  Campaign c = CampaignRunner(w.sim()).start(b, a, 1, w.f.server->round().id, true, {}, w.f.clock.now());
  EXPECT_TRUE(w.has(c, "لا صواريخ ولا قصف في عالم 1200: تتقدم الجيوش مباشرة"));
  EXPECT_TRUE(w.has(c, "الاقتحام البري"));
  EXPECT_FALSE(w.has(c, "القصف البحري"));
  // A medieval campaign enters phase 3 on its first day, so the three-day rhythm starts at once:
  // today, today + 3, today + 6.
  EXPECT_EQ(c.phase, 3);
  EXPECT_EQ(c.nextDay, today + 3);
  w.s().day = today + 3;
  ASSERT_TRUE(CampaignRunner(w.sim()).day(c, w.f.clock.now()));
  EXPECT_EQ(c.nextDay, today + 6);
  EXPECT_FALSE(w.has(c, "القصف الصاروخي"));
}

TEST(CampaignRuns, StartRefusesWithItsTexts) {
  Campaigns w;
  const int syr = w.idx("SYR");
  // Province numbers taken from this world are used in the fresh worlds below, which works because
  // they index the same atlas.
  const int jorProvince = w.controlled("JOR").front();
  struct Case {
    const char* what;
    std::function<void(Campaigns&)> arrange;
    const char* by;
    const char* at;
    std::vector<int> provinces;
    std::string text;
  };
  const std::vector<Case> cases{
      {"same country", {}, "SYR", "SYR", {}, "اختر دولة أخرى للهجوم عليها"},
      {"attacker fallen",
       [](Campaigns& x) { x.s().countries[static_cast<std::size_t>(x.idx("JOR"))].alive = false; },
       "JOR",
       "SYR",
       {},
       "الدولة المهاجمة سقطت"},
      {"target without land",
       [](Campaigns& x) {
         // Every province changes occupier first and the index is rebuilt once at the end. Without
         // that rebuild Syria would still seem to hold its land.
         for (int p : x.controlled("SYR"))
           x.s().provinces[static_cast<std::size_t>(p)].occupier = x.idx("TUR");
         x.sim().index.rebuild();
       },
       "JOR",
       "SYR",
       {},
       "الدولة المستهدفة سقطت"},
      {"none of the chosen is the target's",
       {},
       "JOR",
       "SYR",
       {jorProvince},
       "اختر إقليماً واحداً على الأقل من أقاليم " + w.name(syr)},
      {"the chosen one is scarred",
       [](Campaigns& x) {
         // The only province chosen is made unusable by the scar, so the choice counts as empty
         // although the target still holds it.
         x.s().provinces[static_cast<std::size_t>(x.controlled("SYR").front())].nuclearScar = NuclearScar{};
       },
       "JOR",
       "SYR",
       {w.controlled("SYR").front()},
       "اختر إقليماً واحداً على الأقل من أقاليم " + w.name(syr)},
  };
  // Each case gets its own world, because the arrangements kill countries and move borders.
  for (const Case& k : cases) {
    Campaigns x;
    if (k.arrange) k.arrange(x);
    const std::size_t wars = x.s().wars.size();
    try {
      x.start(k.by, k.at, true, k.provinces);
      ADD_FAILURE() << k.what << ": started";
    } catch (const CampaignRefusal& e) {
      EXPECT_EQ(e.what(), k.text) << k.what;
    }
    // An unchanged number of wars shows that the refusal comes before war is declared, so a
    // refused start leaves no war behind.
    EXPECT_EQ(x.s().wars.size(), wars) << k.what;
  }
}

// The end checks run on every daily step, also when no phase is due. The time limit is measured in
// real time from the campaign's start and not in game days, hence the separate "after" added to
// the clock.
TEST(CampaignRuns, ADayEndsTheCampaignDoneStoppedOrExpired) {
  const auto now = fixtureNow();
  struct Case {
    const char* what;
    std::function<void(Campaigns&, const Campaign&)> arrange;
    std::chrono::seconds after;
    std::string status;
    std::string note;  // the end of the last line
  };
  const std::vector<Case> cases{
      {"all taken",
       [](Campaigns& w, const Campaign& c) {
         for (int p : c.targets) w.occupy(p, c.by);
       },
       0s, "done", "(احتللنا 2 من 2)"},
      {"a third country took one",
       [](Campaigns& w, const Campaign& c) {
         // Neither province is the target's any more, so the campaign is done, but only the one
         // the attacker holds is counted as taken.
         w.occupy(c.targets[0], c.by);
         w.occupy(c.targets[1], w.idx("TUR"));
       },
       0s, "done", "(احتللنا 1 من 2)"},
      {"attacker fell",
       [](Campaigns& w, const Campaign& c) { w.s().countries[static_cast<std::size_t>(c.by)].alive = false; },
       0s, "stopped", "توقف الهجوم: سقطت الأردن"},
      {"more than seven days",
       {},
       7 * 24h + 1s,
       "expired",
       "انتهت مهلة الهجوم (7 أيام حقيقية) وبقي 2 إقليماً"},
      {"exactly seven days", {}, 7 * 24h, "running", ""},
  };
  for (const Case& k : cases) {
    Campaigns w;
    // Two provinces keep the counts in the closing lines small and known: 2 of 2, 1 of 2, and 2
    // left.
    const std::vector<int> two{w.controlled("SYR")[0], w.controlled("SYR")[1]};
    Campaign c = w.start("JOR", "SYR", true, two);
    if (k.arrange) k.arrange(w, c);
    const std::size_t lines = c.log.size();
    w.s().day = c.nextDay - 1;  // no phase due: only the end checks and the war step
    const bool changed = CampaignRunner(w.sim()).day(c, now + k.after);
    EXPECT_EQ(c.status, k.status) << k.what;
    // An empty note marks the case that goes on: the step must report no change and write no line.
    if (k.note.empty()) {
      EXPECT_FALSE(changed) << k.what;
      EXPECT_EQ(c.log.size(), lines) << k.what;
      continue;
    }
    EXPECT_TRUE(changed) << k.what;
    ASSERT_EQ(c.log.size(), lines + 1) << k.what;
    EXPECT_TRUE(c.log.back().ends_with(k.note)) << k.what << ": " << c.log.back();
    // An ended campaign stays as it is.
    EXPECT_FALSE(CampaignRunner(w.sim()).day(c, now + k.after)) << k.what;
    EXPECT_EQ(c.log.size(), lines + 1) << k.what;
  }
}

TEST(CampaignRuns, AWarEndedByPeaceIsDeclaredAgainWithItsNewsAndNotice) {
  Campaigns w;
  const int syr = w.idx("SYR");
  Campaign c = w.start("JOR", "SYR");
  // Peace leaves the old war in the list as inactive, so the new declaration adds an entry instead
  // of reviving it. That is why the size grows by one below.
  for (War& war : w.s().wars) war.active = false;
  // Syria is made a played country, so that the declaration has someone to notify. Older notices
  // are cleared to leave exactly that one.
  w.s().humans = {syr};
  w.sim().notices.clear();
  const std::size_t wars = w.s().wars.size();
  CampaignRunner(w.sim()).day(c, w.f.clock.now());
  EXPECT_EQ(w.s().wars.size(), wars + 1);
  EXPECT_TRUE(w.s().atWar(w.idx("JOR"), syr));
  // No phase is due on the start day, so the declaration is the last line written.
  EXPECT_EQ(c.log.back(), dayLine(w.s().day, "أُعلنت الحرب"));
  ASSERT_FALSE(w.s().news.empty());
  EXPECT_EQ(w.s().news.front().titleAr, "عاجل: الأردن تعلن الحرب على سوريا");
  EXPECT_EQ(w.s().news.front().importance, 3);
  ASSERT_EQ(w.sim().notices.size(), 1u);
  EXPECT_EQ(w.sim().notices[0].text, "الأردن أعلنت الحرب علينا!");
  EXPECT_TRUE(w.sim().notices[0].alert);
  // While the war stands, the daily step declares nothing more.
  CampaignRunner(w.sim()).day(c, w.f.clock.now());
  EXPECT_EQ(w.s().wars.size(), wars + 1);
  // The absent players' shield never engages for the target.
  EXPECT_EQ(w.s().stat("awayLoss_" + std::to_string(syr)), -1e9);
}

TEST(CampaignRuns, AFailingDayIsNotedAndTriedAgainTheNextDay) {
  Campaigns w;
  DravikServer& server = *w.f.server;
  Campaign c = w.start("JOR", "SYR");
  // The index is about 16.8 million, far beyond the province list.
  c.targets.push_back(1 << 24);  // a province no world holds: every day's step fails
  // The list receives copies. From here on the server's entry is the one that changes, so the
  // checks read the list and not c.
  server.campaigns().list.push_back(c);
  Campaign other = c;
  other.id = 2;
  other.round = server.round().id + 5;
  server.campaigns().list.push_back(other);
  // The first pass runs on the start day, before any phase is due, and the second on the day
  // after. Both fail, and both must leave the campaign running with one more error line.
  for (int day = 0; day < 2; ++day) {
    server.campaigns().day();
    // The trimming to the current round happens with the save, so the save has to be finished
    // before the list and the file are looked at.
    server.waitForSaves();
    w.s().day += 1;
  }
  const Campaign& kept = server.campaigns().list.front();
  EXPECT_EQ(kept.status, "running");
  ASSERT_GE(kept.log.size(), 2u);
  EXPECT_TRUE(kept.log.back().find(": خطأ: ") != std::string::npos) << kept.log.back();
  EXPECT_TRUE(kept.log[kept.log.size() - 2].find(": خطأ: ") != std::string::npos);
  // The save dropped the other round's campaign, in memory and in the file.
  EXPECT_EQ(server.campaigns().list.size(), 1u);
  const json::value file = json::parse(w.f.readData("finish.json"));
  ASSERT_EQ(file.at("list").as_array().size(), 1u);
  EXPECT_EQ(file.at("list").as_array()[0].at("id").as_int64(), 1);
}

// A saved campaign must survive loading unchanged, and a looser file must still load. Supply and
// log have defaults, whereas a schedule field such as the next day is required.
TEST(CampaignRuns, TheFileFormKeepsEveryFieldAndDefaultsTheSupply) {
  Campaign c;
  c.id = 4;
  c.round = 2;
  c.by = 3;
  c.at = 9;
  c.targets = {5, 7};
  c.supplied = false;
  c.start = fixtureNow();
  c.startDay = 11;
  c.phase = 3;
  c.nextDay = 17;
  c.status = "done";
  c.log = {"a", "b"};
  json::object o = c.toJson();
  std::vector<std::string> keys;
  for (const auto& kv : o) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "round", "by", "at", "t", "sup", "start", "sd", "ph", "nd",
                                            "st", "log"}));
  // Compares the JSON forms instead of the structs, so a field lost on the way in or out shows up
  // as a difference.
  const Campaign back = Campaign::fromJson(o);
  EXPECT_EQ(back.toJson(), o);
  o.erase("sup");
  // The number 5 among the log lines is turned into the text "5" instead of rejecting the
  // campaign.
  o["log"] = json::array{"x", 5};
  const Campaign loose = Campaign::fromJson(o);
  EXPECT_TRUE(loose.supplied);
  EXPECT_EQ(loose.log, (std::vector<std::string>{"x", "5"}));
  o.erase("log");
  EXPECT_TRUE(Campaign::fromJson(o).log.empty());
  // Without the next day the runner could not tell when to act, so this entry is refused instead
  // of given a default.
  o.erase("nd");
  EXPECT_THROW(Campaign::fromJson(o), JsonFormatError);
}

// The second entry has nothing but an id. It is skipped with a log line, and the sound entry
// beside it is still loaded. That one carries neither supply nor log and comes up supplied.
TEST(CampaignRuns, TheServerLoadsTheFileAndSkipsABrokenEntry) {
  ServerFixture f(true);
  f.writeData(
      "finish.json",
      R"({"list": [{"id": 3, "round": 1, "by": 88, "at": 172, "t": [1], "start": "2026-03-01T12:00:00Z",
                 "sd": 0, "ph": 1, "nd": 1, "st": "running"}, {"id": 4}]})");
  DravikServer& server = f.open();
  ASSERT_EQ(server.campaigns().list.size(), 1u);
  EXPECT_EQ(server.campaigns().list[0].id, 3);
  EXPECT_TRUE(server.campaigns().list[0].supplied);
  EXPECT_TRUE(f.logged("finish.json: a campaign was skipped"));
}

TEST(CampaignRuns, TheLogKeeps120AndTheViewShowsTheNewest40First) {
  Campaigns w;
  Campaign c = w.start("JOR", "SYR");
  // The 130 notes push out the start's own lines and the first ten of their own: 130 - 120 = 10,
  // so "10" is the oldest left.
  for (int i = 0; i < 130; ++i) c.note(5, "سطر " + std::to_string(i));
  ASSERT_EQ(c.log.size(), 120u);
  EXPECT_EQ(c.log.front(), dayLine(5, "سطر 10"));
  // The view turns the order round and cuts it at 40 lines: from 129 down to 129 - 39 = 90.
  const json::object view = w.f.server->campaigns().view(c);
  const json::array& lines = view.at("log").as_array();
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[0].as_string(), dayLine(5, "سطر 129"));
  EXPECT_EQ(lines[39].as_string(), dayLine(5, "سطر 90"));
  EXPECT_EQ(view.at("by").as_string(), "JOR");
  EXPECT_EQ(view.at("atAr").as_string(), "سوريا");
}

TEST(CampaignRuns, CountsAreWrittenInThousandsMillionsAndBillions) {
  // The unit is chosen by magnitude, so -3,000 is written in thousands with its sign kept. Below
  // 1,000 the number stands plain, and from there on it has one decimal.
  const std::vector<std::pair<double, std::string>> cases{{999, "999"},
                                                          {1000, "1.0 ألف"},
                                                          {12'000, "12.0 ألف"},
                                                          {2'500'000, "2.5 مليون"},
                                                          {1.5e9, "1.5 مليار"},
                                                          {-3'000, "-3.0 ألف"},
                                                          {0, "0"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(CampaignRunner::fmt(n), text) << n;
}

// ---- phases

TEST(CampaignPhases, ASoldiersOnlyProvinceIsStruckTwiceAgainstAirDefenseFromTheSea) {
  Campaigns w;
  const int target = w.controlled("SYR").front();
  // With the buildings gone, the soldiers are all that is left to strike in this province.
  w.s().provinces[static_cast<std::size_t>(target)].buildings.clear();
  w.sim().military().createArmy(w.idx("SYR"), target, {});
  // The army is created empty and filled through armies.back(), which relies on createArmy adding
  // at the end. The rebuild after it lets the index see the result.
  w.s().armies.back().units.insertOrAssign(UnitType::infantry, 5'000);
  w.sim().index.rebuild();
  const std::size_t reports = w.s().strikeReports.size();
  Campaign c = w.start("JOR", "SYR", true, {target});
  // The 12,000 missiles are two sea strikes of 6,000, matching the two new strike reports below.
  EXPECT_TRUE(w.has(c, "القصف البحري على قواعد الدفاع في 1 إقليماً: أُطلق 12.0 ألف صاروخ")) << c.log[2];
  EXPECT_EQ(w.s().strikeReports.size(), reports + 2);
  // The launch platforms went again.
  for (const Fleet& f : w.s().fleets)
    if (f.owner == c.by) {
      // No fleet of the attacker may remain based at the struck province once the start is over.
      EXPECT_NE(f.base, target);
    }
}

TEST(CampaignPhases, TheFleetsLineCountsItsFleetsAndItsVerbAgrees) {
  // Arabic changes the counted noun with the number: one and two have words of their own without a
  // numeral, 3 to 10 take the plural, and 11 upward the singular. The last two digits decide, so
  // 103 goes like 3, while 100 has its own ending. With no new fleets that clause is left out.
  const struct {
    std::int64_t blockading, made;
    bool superiority;
    const char* line;
  } cases[] = {
      {0, 0, false, "الأساطيل: 0 أسطولاً يحاصر سوريا؛ التفوق البحري ليس لنا بعد"},
      {1, 1, true, "الأساطيل: أسطول واحد يحاصر سوريا وأسطول حربي جديد؛ التفوق البحري لنا"},
      {2, 2, false, "الأساطيل: أسطولان يحاصران سوريا وأسطولان حربيان جديدان؛ التفوق البحري ليس لنا بعد"},
      {3, 10, true, "الأساطيل: 3 أساطيل تحاصر سوريا و10 أساطيل حربية جديدة؛ التفوق البحري لنا"},
      {11, 40, false, "الأساطيل: 11 أسطولاً يحاصر سوريا و40 أسطولاً حربياً جديداً؛ التفوق البحري ليس لنا بعد"},
      {103, 100, true, "الأساطيل: 103 أساطيل تحاصر سوريا و100 أسطول حربي جديد؛ التفوق البحري لنا"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    EXPECT_EQ(campaignFleetsLine(k.blockading, k.made, "سوريا", k.superiority), k.line);
  }
}

TEST(CampaignPhases, ALandlockedAttackerGetsNoFleetsAndACoastalOneIsCappedAt40) {
  {
    Campaigns w;
    // The total stays the same for an attacker without a coast, and the line still reports zero
    // blockading fleets.
    const std::size_t fleets = w.s().fleets.size();
    Campaign c = w.start("ARM", "AZE");
    EXPECT_EQ(w.s().fleets.size(), fleets);
    EXPECT_EQ(c.log.back(),
              dayLine(w.s().day, "الأساطيل: 0 أسطولاً يحاصر أذربيجان؛ التفوق البحري ليس لنا بعد"));
  }
  {
    Campaigns w;
    // A target navy no fleet of ours can outweigh.
    w.s().fleets.emplace_back(w.s().newId(), w.idx("SYR"), w.controlled("SYR").front(), FleetMission::patrol,
                              UnitMap{{UnitType::destroyer, 1'000'000'000'000'000}});
    // Fleets from this index on were added by the start, so the enormous enemy fleet and the
    // world's own ones stay out of the count.
    const std::size_t before = w.s().fleets.size();
    Campaign c = w.start("JOR", "SYR");
    // The new warship fleets, in the order made: the multiplier grows fourfold
    // after every fifth and stops with the 40th at 16,384.
    std::vector<std::int64_t> destroyers, expected;
    for (std::size_t i = before; i < w.s().fleets.size(); ++i) {
      const Fleet& f = w.s().fleets[i];
      // The mission filter keeps to the warship fleets and leaves out the platforms the
      // bombardment launches from.
      if (f.owner == c.by && f.mission == FleetMission::blockade)
        destroyers.push_back(f.count(UnitType::destroyer));
    }
    // The multiplier is 4^(i/5) with whole division: fleets 0 to 4 get 300 destroyers, 5 to 9 get
    // 1,200, and 35 to 39 get 300 × 4^7 = 4,915,200.
    for (int i = 0; i < 40; ++i) expected.push_back(300 * (std::int64_t{1} << (2 * (i / 5))));
    EXPECT_EQ(destroyers, expected);
    EXPECT_EQ(expected.back(), 300 * 16'384);
    EXPECT_TRUE(w.has(c, " و40 أسطولاً حربياً جديداً؛ التفوق البحري ليس لنا بعد"));
  }
}

TEST(CampaignPhases, ASalvoOutOfReachBecomesASeaStrike) {
  Campaigns w;
  // Far from every launch point of the attacker; a defence building and nobody standing there.
  const int target = w.controlled("USA").front();
  ProvinceState& p = w.s().provinces[static_cast<std::size_t>(target)];
  // One radar is the whole target: the armies standing there are removed below, so a strike can
  // only be meant for the building.
  p.buildings = {BuildingInstance{.type = BuildingType::radar, .level = 1, .condition = 1}};
  std::erase_if(w.s().armies, [&](const Army& a) { return a.province == target; });
  w.sim().index.rebuild();
  // Filled in by hand instead of started, so that no first phase fires before the one under test.
  Campaign c;
  c.by = w.idx("CHE");
  c.at = w.idx("USA");
  c.targets = {target};
  CampaignRunner runner(w.sim());
  // War has to stand before the strike. The log is then cleared, so the single line left is the
  // missile phase's.
  runner._war(c);
  c.log.clear();
  runner._missiles(c, runner._left(c));
  ASSERT_EQ(c.log.size(), 1u);
  // 6,000 missiles are a single sea strike at multiplier 1, which shows that the target was not
  // passed over for being out of range.
  EXPECT_TRUE(c.log[0].find("أُطلق 6.0 ألف صاروخ") != std::string::npos) << c.log[0];
}

TEST(CampaignPhases, ASalvoGrowsFourfoldWhileItHurtsLittleAndStopsAt65536) {
  Campaigns w;
  // A province out of every launch point's reach, so each salvo is a sea
  // strike of 6,000 times the multiplier; an army no strike can dent, so all
  // 12 waves fire.
  const int target = w.controlled("USA").front();
  w.s().provinces[static_cast<std::size_t>(target)].buildings.clear();
  std::erase_if(w.s().armies, [&](const Army& a) { return a.province == target; });
  w.sim().military().createArmy(w.idx("USA"), target, {});
  // With 10^15 soldiers even the largest salvo does little harm, so the multiplier keeps growing
  // and the waves do not end early.
  w.s().armies.back().units.insertOrAssign(UnitType::infantry, 1'000'000'000'000'000);
  // Takes the interceptors out of the defender's depot before the salvos are measured.
  w.s().countries[static_cast<std::size_t>(w.idx("USA"))].depot.erase(UnitType::interceptor);
  w.sim().index.rebuild();
  Campaign c;
  c.by = w.idx("CHE");
  c.at = w.idx("USA");
  c.targets = {target};
  CampaignRunner runner(w.sim());
  runner._war(c);
  // Reports before this index were there already; those after it are this phase's waves in order
  // of firing.
  const std::size_t reports = w.s().strikeReports.size();
  runner._missiles(c, runner._left(c));
  std::vector<std::int64_t> launched, expected;
  for (std::size_t i = reports; i < w.s().strikeReports.size(); ++i)
    launched.push_back(w.s().strikeReports[i].launched);
  // Wave 0 launches 6,000, wave 1 launches 24,000, and wave 8 reaches 6,000 × 65,536 =
  // 393,216,000. Waves 9 to 11 repeat that, because the exponent is held at 8.
  for (int wave = 0; wave < 12; ++wave)
    expected.push_back(6'000 * (std::int64_t{1} << (2 * std::min(wave, 8))));
  EXPECT_EQ(launched, expected);
  EXPECT_EQ(expected.back(), 6'000 * 65'536);
}

TEST(CampaignPhases, QuietStepsThatDidNothingWriteNothing) {
  Campaigns w;
  Campaign c;
  c.by = w.idx("JOR");
  c.at = w.idx("SYR");
  c.targets = {w.controlled("SYR").front()};
  // Without supply the runner does not refill the depot emptied below, so there really are no
  // missiles to fire.
  c.supplied = false;
  CampaignRunner runner(w.sim());
  runner._war(c);
  w.s().countries[static_cast<std::size_t>(c.by)].depot.clear();
  c.log.clear();
  // No missiles at all and no fleet to fire from: nothing launched.
  std::erase_if(w.s().fleets, [&](const Fleet& f) { return f.owner == c.by; });
  // The last argument keeps a step that launched nothing out of the log. Without it, as in the
  // next call, the same step writes its line with a zero.
  runner._missiles(c, runner._left(c), true);
  EXPECT_TRUE(c.log.empty());
  runner._missiles(c, runner._left(c));
  ASSERT_EQ(c.log.size(), 1u);
  EXPECT_TRUE(c.log[0].find("أُطلق 0 صاروخ") != std::string::npos) << c.log[0];
  // No target left to go to.
  c.log.clear();
  // Once the attacker holds the only target, nothing is left to invade, and the invasion follows
  // the same quiet rule.
  w.occupy(c.targets[0], c.by);
  runner._invade(c, true);
  EXPECT_TRUE(c.log.empty());
  runner._invade(c);
  EXPECT_EQ(c.log, (std::vector<std::string>{dayLine(w.s().day, "الاقتحام البري: أُرسلت قوات إلى 0 إقليماً")}));
}

TEST(CampaignPhases, AnUnsuppliedAttackerWithoutSoldiersListsFiveFailures) {
  // One count on each side of the limit: 3 failures fit in the line, 7 are cut to five names.
  for (const std::size_t targets : {3u, 7u}) {
    Campaigns w;
    Campaign c;
    c.by = w.idx("JOR");
    c.at = w.idx("SYR");
    c.supplied = false;
    const std::vector<int> all = w.controlled("SYR");
    c.targets.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(targets));
    // With its armies gone and 999 infantry in an otherwise empty depot, the attacker has too few
    // men to raise a force, so every target fails.
    std::erase_if(w.s().armies, [&](const Army& a) { return a.owner == c.by; });
    w.s().countries[static_cast<std::size_t>(c.by)].depot.clear();
    w.s().countries[static_cast<std::size_t>(c.by)].depot.insertOrAssign(UnitType::infantry, 999);
    w.sim().index.rebuild();
    CampaignRunner runner(w.sim());
    runner._war(c);
    c.log.clear();
    runner._invade(c);
    ASSERT_EQ(c.log.size(), 1u);
    const std::string& line = c.log[0];
    // The number in the line is the full count of failures, 3 or 7, even when fewer are listed
    // after it.
    EXPECT_TRUE(line.find("أُرسلت قوات إلى 0 إقليماً؛ تعذر " + std::to_string(targets) + ": ") !=
                std::string::npos)
        << line;
    EXPECT_TRUE(line.find(": لا جيوش ولا جنود متاحون") != std::string::npos) << line;
    std::size_t listed = 0;
    // Counts the reason's occurrences, one per listed province: min(3, 5) = 3 and min(7, 5) = 5.
    // The ellipsis at the end appears only when some were cut.
    for (std::size_t at = line.find("لا جيوش ولا جنود متاحون"); at != std::string::npos;
         at = line.find("لا جيوش ولا جنود متاحون", at + 1))
      ++listed;
    EXPECT_EQ(listed, std::min<std::size_t>(targets, 5)) << line;
    EXPECT_EQ(line.ends_with("…"), targets > 5) << line;
    EXPECT_EQ(w.sim().index.armiesOf(c.by).size(), 0u);
  }
}

TEST(CampaignPhases, ASuppliedInvasionSendsOneForceAndTakesBackWhatFoundNoRoad) {
  Campaigns w;
  // A Syrian province on the Jordanian border, so a land road leads there.
  int target = -1;
  // There is no break, so the last matching border province wins. Any of them would do, as the
  // test only needs a land road.
  for (int p : w.controlled("SYR"))
    for (int n : w.sim().atlas().provinces[static_cast<std::size_t>(p)].neighbors)
      if (w.s().provinces[static_cast<std::size_t>(n)].controller() == w.idx("JOR")) target = p;
  ASSERT_GE(target, 0);
  Campaign c;
  c.by = w.idx("JOR");
  c.at = w.idx("SYR");
  c.targets = {target};
  CampaignRunner runner(w.sim());
  runner._war(c);
  c.log.clear();
  runner._invade(c);
  ASSERT_EQ(c.log.size(), 1u);
  EXPECT_TRUE(c.log[0].find("أُرسلت قوات إلى 1 إقليماً") != std::string::npos) << c.log[0];
  // The force carries its target's name, which is how the test tells it from Jordan's other
  // armies.
  const std::string name = "قوة الإنهاء · " + w.provinceName(target);
  auto forces = [&] {
    return std::count_if(w.s().armies.begin(), w.s().armies.end(),
                         [&](const Army& a) { return a.name == name; });
  };
  EXPECT_EQ(forces(), 1);
  // A reference into the world, so the checks after later steps read Jordan's current depot and
  // stock.
  const CountryState& jordan = w.s().countries[static_cast<std::size_t>(c.by)];
  // Raised to the floor, less what the march has used so far.
  EXPECT_GT(jordan.stock[enumIndex(Good::fuel)], 490'000'000);
  EXPECT_GE(jordan.readiness, 100);
  // The force on its way keeps the province out of the next step.
  c.log.clear();
  // A second force for the same target would show up both as a log line and in forces(); neither
  // may happen while the first is marching.
  runner._invade(c, true);
  EXPECT_TRUE(c.log.empty());
  EXPECT_EQ(forces(), 1);

  // Aleppo has no road from Jordan: its force goes back out of the depot.
  const int aleppo = w.controlled("SYR").front();
  c.targets = {aleppo};
  c.log.clear();
  // A copy taken before the attempt. The force is raised first and sent afterwards, so on failure
  // both the army count and the depot must return to these values.
  const UnitMap depot = jordan.depot;
  const std::size_t armies = w.s().armies.size();
  runner._invade(c);
  ASSERT_EQ(c.log.size(), 1u);
  EXPECT_TRUE(c.log[0].find("أُرسلت قوات إلى 0 إقليماً؛ تعذر 1: " + w.provinceName(aleppo) + ": ") !=
              std::string::npos)
      << c.log[0];
  EXPECT_EQ(w.s().armies.size(), armies);
  EXPECT_TRUE(jordan.depot == depot);
}

// ---- views and gifts

TEST(CampaignGifts, LandGiftsSpreadWithTheRemainderFirst) {
  struct Case {
    std::int64_t infantry;
    std::vector<std::int64_t> armies;
  };
  // Over three provinces, 5 gives one each with 2 left over, and the first two take those: 2, 2,
  // 1. With 2 the third share is zero and no empty army is created for it.
  for (const Case& k : {Case{5, {2, 2, 1}}, Case{2, {1, 1}}}) {
    Campaigns w;
    const int arm = w.idx("ARM");
    ASSERT_EQ(w.controlled("ARM").size(), 3u);
    // The country's own armies are cleared, so that those found afterwards are exactly the ones
    // from the gift, in the order of creation.
    std::erase_if(w.s().armies, [&](const Army& a) { return a.owner == arm; });
    w.sim().index.rebuild();
    const std::string text =
        CampaignTool(w.sim()).give(arm, UnitMap{{UnitType::infantry, k.infantry}}, std::nullopt, true);
    // The text names the provinces held, 3, even in the case where only two of them received an
    // army.
    EXPECT_EQ(text, "قوات برية موزعة على 3 إقليماً");
    std::vector<std::int64_t> got;
    for (const Army& a : w.s().armies)
      if (a.owner == arm) {
        got.push_back(a.soldiers());
        EXPECT_EQ(a.stance, ArmyStance::defend);
        EXPECT_EQ(a.morale, 1);
      }
    EXPECT_EQ(got, k.armies) << k.infantry;
    EXPECT_GE(w.s().countries[static_cast<std::size_t>(arm)].readiness, 100);
  }
}

TEST(CampaignGifts, EachGroupLandsWhereItBelongs) {
  Campaigns w;
  const int arm = w.idx("ARM");
  const int aze = w.idx("AZE");
  const int capital = w.sim().atlas().countries[static_cast<std::size_t>(arm)].capitalProvince;
  w.occupy(capital, aze);
  // Read after the capital is lost, so front() is the province the gift falls back to when the
  // capital cannot take it.
  const std::vector<int> held = w.controlled("ARM");
  ASSERT_FALSE(held.empty());
  struct Case {
    const char* what;
    int country;
    UnitMap units;
    std::optional<int> province;
    std::string text;
  };
  // Land units go to the given province if the country holds it, otherwise to one it does hold.
  // Ships without a coast, missiles, satellites and expendable munitions create no formation and
  // stay in the depot.
  const std::vector<Case> cases{
      {"capital occupied, none given",
       arm,
       {{UnitType::tankGen4, 3}},
       std::nullopt,
       "جيش جديد في " + w.provinceName(held.front())},
      {"capital occupied, one given",
       arm,
       {{UnitType::tankGen4, 3}},
       held.back(),
       "جيش جديد في " + w.provinceName(held.back())},
      {"a province not held",
       arm,
       {{UnitType::tankGen4, 3}},
       capital,
       "جيش جديد في " + w.provinceName(held.front())},
      {"ships without a coast",
       arm,
       {{UnitType::frigate, 2}},
       std::nullopt,
       "السفن في المخزن (لا ساحل لهذه الدولة)"},
      {"missiles, satellites and expendables",
       arm,
       {{UnitType::cruiseMissile, 5}, {UnitType::spySatellite, 1}, {UnitType::loiteringMunition, 7}},
       std::nullopt,
       "صواريخ وذخائر في المخزن"},
  };
  for (const Case& k : cases) {
    // The cases share one world and their gifts pile up, so the counts are taken again before
    // each.
    const std::size_t armies = w.s().armies.size(), fleets = w.s().fleets.size(),
                      wings = w.s().airWings.size();
    const CountryState& country = w.s().countries[static_cast<std::size_t>(k.country)];
    std::vector<std::int64_t> before;
    for (const auto& [type, n] : k.units) before.push_back(country.depotCount(type));
    EXPECT_EQ(CampaignTool(w.sim()).give(k.country, k.units, k.province, false), k.text) << k.what;
    // The expected text decides what is checked: a new army means one army more and an unchanged
    // depot, anything else means no army and a depot larger by the gift.
    const bool land = k.text.starts_with("جيش");
    EXPECT_EQ(w.s().armies.size(), armies + (land ? 1 : 0)) << k.what;
    EXPECT_EQ(w.s().fleets.size(), fleets) << k.what;
    EXPECT_EQ(w.s().airWings.size(), wings) << k.what;
    std::size_t i = 0;
    for (const auto& [type, n] : k.units)
      EXPECT_EQ(country.depotCount(type), before[i++] + (land ? 0 : n)) << k.what;
  }
  // Aircraft make a wing and ships a fleet at the nearest coast of a coastal country.
  const std::string both = CampaignTool(w.sim()).give(
      aze, UnitMap{{UnitType::fighterGen4, 4}, {UnitType::corvette, 2}}, std::nullopt, false);
  EXPECT_TRUE(both.starts_with("سرب جوي في ")) << both;
  EXPECT_TRUE(both.find("، أسطول في ") != std::string::npos) << both;
  EXPECT_EQ(w.s().airWings.back().owner, aze);
  EXPECT_EQ(w.s().airWings.back().mission, AirMission::defend);
  EXPECT_EQ(w.s().fleets.back().count(UnitType::corvette), 2);
}

TEST(CampaignGifts, GiftsRefuseWithTheirTexts) {
  Campaigns w;
  const int arm = w.idx("ARM");
  const int jor = w.idx("JOR");
  const int syr = w.idx("SYR");
  w.s().countries[static_cast<std::size_t>(jor)].alive = false;
  // Scarred provinces do not count as land for a gift, so a country holding nothing else is
  // refused as if it had none.
  for (int p : w.controlled("SYR")) w.s().provinces[static_cast<std::size_t>(p)].nuclearScar = NuclearScar{};
  // An empty gift and one whose counts are all zero are refused with the same text.
  const std::vector<std::tuple<int, UnitMap, std::string>> cases{
      {jor, {{UnitType::infantry, 5}}, "هذه الدولة سقطت"},
      {syr, {{UnitType::infantry, 5}}, "لا تملك هذه الدولة أي إقليم"},
      {arm, {}, "اكتب عدداً لنوع واحد على الأقل"},
      {arm, {{UnitType::infantry, 0}}, "اكتب عدداً لنوع واحد على الأقل"},
  };
  for (const auto& [country, units, text] : cases) {
    const std::size_t armies = w.s().armies.size();
    try {
      CampaignTool(w.sim()).give(country, units, std::nullopt, false);
      ADD_FAILURE() << text;
    } catch (const CampaignRefusal& e) {
      EXPECT_EQ(e.what(), text);
    }
    // The cases can share a world because a refusal must leave no army behind.
    EXPECT_EQ(w.s().armies.size(), armies);
  }
}

TEST(CampaignViews, TheCatalogueFollowsTheWorld) {
  // Returns the group labels in their order and the unit types as a set: the order of the groups
  // is checked, that of the units is not.
  auto types = [](const json::array& groups) {
    std::vector<std::string> labels;
    std::set<std::string> all;
    for (const json::value& g : groups) {
      labels.emplace_back(g.at("g").as_string());
      for (const json::value& u : g.at("u").as_array()) all.insert(std::string(u.at("t").as_string()));
    }
    return std::pair{labels, all};
  };
  {
    Campaigns w;
    const auto [labels, all] = types(CampaignTool(w.sim()).catalog());
    EXPECT_EQ(labels, (std::vector<std::string>{"القوات البرية", "الطيران", "البحرية", "الصواريخ والاعتراض",
                                                "الفضاء"}));
    EXPECT_FALSE(all.contains("tanker"));
    EXPECT_TRUE(all.contains("spySatellite"));
    EXPECT_TRUE(all.contains("icbm"));
  }
  {
    Campaigns w(true);
    const json::array catalog = CampaignTool(w.sim()).catalog();
    const auto [labels, all] = types(catalog);
    EXPECT_EQ(labels, (std::vector<std::string>{"القوات البرية", "البحرية"}));
    // Checked against the rules' own list of banned units, so a unit added there is covered
    // without changing the test.
    for (UnitType t : medievalBannedUnits()) EXPECT_FALSE(all.contains(std::string(toName(t)))) << toName(t);
    // Medieval names, not the modern ones.
    const json::value& first = catalog[0].at("u").as_array()[0];
    EXPECT_EQ(first.at("t").as_string(), "infantry");
    EXPECT_EQ(first.at("n").as_string(), medievalUnitOverrides().at(UnitType::infantry).name);
  }
}

TEST(CampaignViews, CountriesAndOneCountrysForces) {
  Campaigns w;
  const int arm = w.idx("ARM");
  const int capital = w.sim().atlas().countries[static_cast<std::size_t>(arm)].capitalProvince;
  const std::vector<int> held = w.controlled("ARM");
  // Gives away a province other than the capital, which leaves Armenia with two of its three, its
  // capital among them. Azerbaijan gains a province that is not its own.
  w.occupy(held.front() == capital ? held.back() : held.front(), w.idx("AZE"));
  w.s().provinces[static_cast<std::size_t>(w.controlled("AZE").back())].nuclearScar = NuclearScar{};
  w.s().countries[static_cast<std::size_t>(w.idx("JOR"))].alive = false;
  // The view asks the caller for the player's name by country index. A country without one gets
  // null in its row, not an empty text.
  const json::array list = CampaignTool(w.sim()).countries([&](int c) -> std::optional<std::string> {
    return c == arm ? std::optional<std::string>("رامي") : std::nullopt;
  });
  std::string last;
  for (const json::value& row : list) {
    // The rows must come sorted by name. Comparing the strings directly orders them by their UTF-8
    // bytes.
    EXPECT_LE(last, std::string(row.at("n").as_string()));
    last = std::string(row.at("n").as_string());
    // Jordan was marked as fallen above, so it must not be offered in the list.
    EXPECT_NE(row.at("id").as_string(), "JOR");
    if (row.at("id").as_string() == "ARM") {
      EXPECT_EQ(row.at("pl").as_string(), "رامي");
      EXPECT_EQ(row.at("pv").as_int64(), 2);
    } else {
      EXPECT_TRUE(row.at("pl").is_null());
    }
  }
  const json::object aze = CampaignTool(w.sim()).country(w.idx("AZE"));
  std::vector<std::string> keys;
  for (const auto& kv : aze) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "n", "medieval", "power", "armies", "soldiers", "fleets",
                                            "wings", "depot", "provinces"}));
  bool occupied = false, grey = false;
  // The province taken from Armenia must show as not home and the scarred one as grey. Flags are
  // gathered over the whole list, since its order does not matter here.
  for (const json::value& p : aze.at("provinces").as_array()) {
    if (!p.at("home").as_bool()) occupied = true;
    if (p.at("grey").as_bool()) grey = true;
  }
  EXPECT_TRUE(occupied);
  EXPECT_TRUE(grey);
  const json::object armenia = CampaignTool(w.sim()).country(arm);
  std::int64_t capitals = 0, soldiers = 0;
  for (const json::value& p : armenia.at("provinces").as_array()) {
    // Adds one only where the capital flag sits on the atlas's capital province, so the total of 1
    // means the flag is there.
    capitals += p.at("cap").as_bool() && p.at("i").as_int64() == capital;
    soldiers += p.at("sol").as_int64();
    EXPECT_FALSE(p.at("coast").as_bool());
  }
  EXPECT_EQ(capitals, 1);
  // Only an upper bound: the soldiers shown per province may not add up to more than the country's
  // total.
  EXPECT_LE(soldiers, armenia.at("soldiers").as_int64());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
