// A player's country overrun in war: its government in exile with an ally,
// the return when land is freed, the fall when the exile runs out, the
// comeback through its allies offline, and refuge online.
#include <gtest/gtest.h>

#include "data/world_atlas.h"
#include "war/war_test_util.h"

namespace dravik {
// war_daily_test.cpp also defines a kArvand, as an array. In one translation unit the two would
// clash if DRAVIK_UNITY_ID had the same value for both.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::hasText;
using test::WarWorld;

// Every province of Arvand. With one of them free there is no exile, so the tests occupy the whole
// list.
const std::vector<int> kArvand = {fp::arvWest,   fp::arvCapital,  fp::arvNorth, fp::arvCape,
                                  fp::arvForest, fp::arvHighland, fp::arvSteppe};

/// The player's Arvand overrun by Kestria, with Baltora beside it in the war.
struct OverrunWorld : WarWorld {
  OverrunWorld() {
    // The exile begins on this day, which puts its end at 200 + 120 = 320.
    s().day = 200;
    // Baltora fights beside Arvand and holds land, which makes it a possible host. Without such an
    // ally the country capitulates at once.
    addWar(7, {fc::kestria}, {fc::arvand, fc::baltora});
    occupy(kArvand, fc::kestria);
  }
  std::string provinceName(int p) const { return sim.atlas().provinces[static_cast<std::size_t>(p)].nameAr; }
};

TEST(WarExile, TheGovernmentGoesIntoExileAndComesBack) {
  OverrunWorld w;
  GameState& s = w.s();
  w.war().daily();
  // The reference is kept across several days and shows the current state after each of them.
  CountryState& arvand = w.country(fc::arvand);
  EXPECT_EQ(arvand.exileHost, fc::baltora);
  EXPECT_EQ(arvand.exileDay, 200);
  // The flight into exile leaves approval at 45. It must not be charged again on the next day, and
  // the return adds 10.
  EXPECT_DOUBLE_EQ(arvand.approval, 45);
  EXPECT_DOUBLE_EQ(arvand.stability, 40);
  // The exile replaces the capitulation, so the war goes on although Arvand holds no land.
  EXPECT_TRUE(w.warById(7).active);
  EXPECT_TRUE(hasText(w.newsTitles(), "سقوط أرفاند: حكومتها تلجأ إلى بالتورا وتقود المقاومة من المنفى"));
  ASSERT_FALSE(w.sim.notices.empty());
  EXPECT_TRUE(w.sim.notices.front().text.ends_with(
      "أمامنا 120 يوماً فقط: إن لم يُحرَّر إقليم خلالها تسقط الحكومة وتُضم أرضنا لمن يحتلها"));

  // A day later nothing moves.
  s.day += 1;
  w.war().daily();
  EXPECT_EQ(arvand.exileHost, fc::baltora);
  EXPECT_DOUBLE_EQ(arvand.approval, 45);

  // One freed province ends the exile that day.
  w.occupy({fp::arvCape}, -1);
  // Emptied so that the search below can find just what the return itself reports.
  w.sim.notices.clear();
  s.day += 1;
  w.war().daily();
  EXPECT_EQ(arvand.exileHost, -1);
  EXPECT_DOUBLE_EQ(arvand.approval, 55);
  EXPECT_TRUE(
      hasText(w.newsTitles(), "عودة حكومة أرفاند من المنفى بعد تحرير " + w.provinceName(fp::arvCape)));
  EXPECT_TRUE(hasText(w.noticeTexts(), "تحررت " + w.provinceName(fp::arvCape) +
                                           "! عادت حكومتنا من المنفى ونحكم دولتنا من جديد"));
}

TEST(WarExile, TheGovernmentMovesToARicherAllyAndIsWarnedOnce) {
  OverrunWorld w;
  GameState& s = w.s();
  w.war().daily();
  // One more unit of GDP than the present host is enough to move the government.
  w.country(fc::sundar).gdp = w.country(fc::baltora).gdp + 1;
  w.war().joinWar(w.warById(7), fc::sundar, true);
  // Counted after Sundar has joined, so that news about the joining does not count. The move
  // itself must make no news.
  const std::size_t news = s.news.size();
  // 99 days have passed and 21 are left, one too many for the warning.
  s.day = 299;
  w.war().daily();
  EXPECT_EQ(w.country(fc::arvand).exileHost, fc::sundar);
  // Changing the host does not restart the term: it still runs from day 200.
  EXPECT_EQ(w.country(fc::arvand).exileDay, 200);
  EXPECT_EQ(s.news.size(), news);

  const std::string warning = "بقي 20 يوماً على سقوط حكومتنا في المنفى: حرروا أي إقليم من أرضنا الآن";
  EXPECT_FALSE(hasText(w.noticeTexts(), warning));
  // Exactly 20 days are left, the one day on which the warning is given.
  s.day = 300;
  w.war().daily();
  EXPECT_TRUE(hasText(w.noticeTexts(), warning));
  w.sim.notices.clear();
  // With 19 days left nothing is said again.
  s.day = 301;
  w.war().daily();
  EXPECT_TRUE(w.sim.notices.empty());
}

TEST(WarExile, TheExileRunsOutAndTheCountryFallsThenItsAllyBringsItBack) {
  OverrunWorld w;
  GameState& s = w.s();
  w.war().daily();
  // The term ends on its 120th day, 200 + 120, and the country falls on that same day.
  s.day = 320;
  w.war().daily();
  CountryState& arvand = w.country(fc::arvand);
  EXPECT_FALSE(arvand.alive);
  EXPECT_EQ(arvand.exileHost, -1);
  EXPECT_EQ(arvand.fallDay, 320);
  // The allies are remembered at the fall, because they are the ones who can bring the country
  // back.
  EXPECT_EQ(arvand.fallAllies, std::vector<int>{fc::baltora});
  // Arvand leaves the war and Baltora fights on alone, which is what later lets it free land.
  EXPECT_EQ(w.warById(7).defenders, std::vector<std::int64_t>{fc::baltora});
  for (const int p : kArvand) EXPECT_EQ(s.provinces[static_cast<std::size_t>(p)].owner, fc::kestria);

  // Freeing even annexed homeland brings the country back.
  w.occupy({fp::arvNorth}, fc::baltora);
  // Ten days after the fall, well within the 30 days of grace.
  s.day = 330;
  w.war().daily();
  EXPECT_TRUE(arvand.alive);
  EXPECT_EQ(arvand.fallDay, -1);
  // Kestria had annexed the province, so the return changes the owner and does not merely clear
  // the occupier.
  EXPECT_EQ(s.provinces[fp::arvNorth].owner, fc::arvand);
  EXPECT_EQ(s.provinces[fp::arvNorth].occupier, -1);
  EXPECT_TRUE(hasText(w.newsTitles(), "عودة أرفاند: حلفاؤها حرروا 1 إقليم من أرضها"));
}

TEST(WarExile, TheComebackGraceRunsOut) {
  WarWorld w;
  GameState& s = w.s();
  s.day = 100;
  CountryState& arvand = w.country(fc::arvand);
  arvand.alive = false;
  // On day 100 the fall is 29 days old and the grace still holds; on day 101 it is 30 days old and
  // over.
  arvand.fallDay = 71;
  arvand.fallAllies = {fc::baltora};
  w.war().daily();
  EXPECT_EQ(arvand.fallDay, 71);
  s.day = 101;
  w.war().daily();
  // Forgetting the fall day and the allies closes the way back for good.
  EXPECT_EQ(arvand.fallDay, -1);
  EXPECT_TRUE(arvand.fallAllies.empty());
  EXPECT_TRUE(
      hasText(w.noticeTexts(), "انتهت المهلة ولم يحرر حلفاؤنا أي إقليم: خسرنا أرفاند وأُقصينا من الجولة"));
}

TEST(WarExile, WithoutAnAllyHoldingLandThePlayerCapitulatesAtOnce) {
  WarWorld w;
  // Arvand stands alone here, so no ally could host its government.
  w.addWar(7, {fc::kestria}, {fc::arvand});
  w.occupy(kArvand, fc::kestria);
  w.war().daily();
  EXPECT_FALSE(w.warById(7).active);
  EXPECT_FALSE(w.country(fc::arvand).alive);
  // The war that ended gives it no friends to come back through.
  EXPECT_EQ(w.country(fc::arvand).fallDay, -1);
}

TEST(WarExile, TheLengthOfAnExile) {
  struct Case {
    const char* name;
    bool online;
    double minutesPerDay;
    double pace;
    // The length in game days, without regard to the pace.
    double days;
    // What the player reads: 60 days of 6 minutes are 360 minutes, or 6 hours; at pace 2 the same
    // days pass in 3.
    std::string left;
  };
  const Case cases[] = {
      {"single player", false, 6, 1, 120, "120 يوماً"},
      {"online without real time", true, 0, 1, 120, "120 يوماً"},
      {"online at 6 minutes a day", true, 6, 1, 60, "6 ساعات"},
      {"the pace shortens only the text", true, 6, 2, 60, "3 ساعات"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    w.s().settings.online = c.online;
    w.s().settings.minutesPerDay = c.minutesPerDay;
    w.s().settings.pace = c.pace;
    EXPECT_DOUBLE_EQ(w.war().exileDays(), c.days);
    // Nothing of the term has been used up, so the text shows its full length.
    w.country(fc::arvand).exileHost = fc::baltora;
    EXPECT_EQ(w.war()._exileLeft(fc::arvand), c.left);
  }
}

/// Online: the player's Arvand has fallen and is a refugee; Kestria annexed its land.
struct RefugeWorld : WarWorld {
  RefugeWorld() {
    GameState& g = s();
    g.settings.online = true;
    // Sundar and Mirel are run by people and have to be asked. Baltora is not in the list and
    // decides by its relation with Arvand.
    g.players = {fc::arvand, fc::sundar, fc::mirel};
    g.humans = g.players;
    CountryState& arvand = country(fc::arvand);
    arvand.alive = false;
    arvand.refugee = true;
    arvand.fallDay = g.day;
    // A debt at the time of the fall, which the return must wipe out.
    arvand.treasury = -50;
    for (const int p : kArvand) g.provinces[static_cast<std::size_t>(p)].owner = fc::kestria;
    // The land belongs to Kestria on paper, but these three occupiers hold parts of it and can
    // give them back. The other three provinces remain with Kestria.
    occupy({fp::arvWest}, fc::baltora);
    occupy({fp::arvNorth, fp::arvCape}, fc::sundar);
    occupy({fp::arvSteppe}, fc::mirel);
  }
};

TEST(WarExile, AFriendlyComputerLiberatorGivesTheLandBack) {
  RefugeWorld w;
  GameState& s = w.s();
  // A relation of 20 is friendly enough to give the land back. HumanLiberatorsDecide leaves the
  // relation as it is and Baltora keeps its province.
  s.setRelation(fc::baltora, fc::arvand, 20);
  w.war().daily();
  const CountryState& arvand = w.country(fc::arvand);
  EXPECT_TRUE(arvand.alive);
  EXPECT_FALSE(arvand.refugee);
  EXPECT_DOUBLE_EQ(arvand.treasury, 0);
  EXPECT_EQ(s.provinces[fp::arvWest].owner, fc::arvand);
  // Giving the land back raises the relation by 60, from 20 to 80.
  EXPECT_DOUBLE_EQ(s.relation(fc::arvand, fc::baltora), 80);
  // Counts the provinces given back, under the refugee's id and then the giver's.
  EXPECT_DOUBLE_EQ(s.stat("rfg_0_1"), 1);
  EXPECT_TRUE(hasText(w.newsTitles(), "عودة أرفاند: بالتورا تعيد 1 إقليم من أرضها لقائدها اللاجئ"));
  // The human liberators later in line are not asked that day.
  EXPECT_TRUE(s.proposals.empty());
}

TEST(WarExile, HumanLiberatorsDecide) {
  RefugeWorld w;
  GameState& s = w.s();
  w.war().daily();
  // Baltora dislikes the refugee and keeps its land; the two humans are asked once each.
  EXPECT_FALSE(w.country(fc::arvand).alive);
  ASSERT_EQ(s.proposals.size(), 2u);
  EXPECT_EQ(s.proposals[0].to, fc::sundar);
  EXPECT_EQ(s.proposals[0].title, "حررتم 2 إقليم من أرض أرفاند");
  // The question stays open for 3650 days, so an answer may come long after it was asked.
  EXPECT_EQ(s.proposals[0].expires, s.day + 3650);
  EXPECT_EQ(s.proposals[1].to, fc::mirel);
  // A second day must not ask again while the questions are open.
  w.war().daily();
  EXPECT_EQ(s.proposals.size(), 2u);

  // Sundar annexes while Mirel's answer is open: still a refugee.
  const json::object payload = s.proposals[0].payload;
  s.proposals.erase(s.proposals.begin());
  EXPECT_EQ(w.war().answerRefuge(fc::sundar, payload, false),
            (std::pair<std::optional<std::string>, std::string>{std::nullopt, "ضممنا 2 إقليم نهائياً"}));
  EXPECT_EQ(s.provinces[fp::arvNorth].owner, fc::sundar);
  EXPECT_TRUE(w.country(fc::arvand).refugee);
  // Sundar now owns the two provinces and no longer occupies them, so the same payload has nothing
  // left to give back.
  EXPECT_EQ(w.war().answerRefuge(fc::sundar, payload, true).first, "لم نعد نحتل أي إقليم من أرض أرفاند");

  // Mirel annexes too: nobody gave anything back, and the leader is out for good.
  const json::object last = s.proposals[0].payload;
  // With no question open and nothing given back, the next annexation decides the leader's fate.
  s.proposals.clear();
  EXPECT_EQ(w.war().answerRefuge(fc::mirel, last, false).second,
            "ضممنا 1 إقليم نهائياً، وخرج قائدها من الجولة");
  EXPECT_FALSE(w.country(fc::arvand).refugee);
  EXPECT_DOUBLE_EQ(s.stat("rfx_0"), 1);
  // Mirel has no occupied land left either, yet this is the text it gets, so the test for a leader
  // who is out comes first.
  EXPECT_EQ(w.war().answerRefuge(fc::mirel, last, true).first, "خرج قائد هذه الدولة من الجولة");
  const auto deals = w.war().refugeDeals(fc::arvand);
  ASSERT_EQ(deals.size(), 2u);
  // The pair holds the provinces given back and then those annexed.
  EXPECT_EQ(*deals.get(fc::sundar), (std::pair<std::int64_t, std::int64_t>{0, 2}));
  EXPECT_EQ(*deals.get(fc::mirel), (std::pair<std::int64_t, std::int64_t>{0, 1}));
}

TEST(WarExile, AHumanGivesBackAndLaterAnswersAddLand) {
  RefugeWorld w;
  GameState& s = w.s();
  w.war().daily();
  // Both payloads are copied before the list is cleared. Mirel's must still work after Sundar's
  // answer has brought the country back.
  const json::object fromSundar = s.proposals[0].payload;
  const json::object fromMirel = s.proposals[1].payload;
  s.proposals.clear();
  EXPECT_EQ(w.war().answerRefuge(fc::sundar, fromSundar, true).second,
            "أعدنا 2 إقليم إلى أرفاند: عادت دولته");
  EXPECT_TRUE(w.country(fc::arvand).alive);
  EXPECT_EQ(s.news.front().importance, 3);
  w.sim.notices.clear();
  // The one who answers reads the same text as the first giver, while the news speaks of further
  // land and is less important.
  EXPECT_EQ(w.war().answerRefuge(fc::mirel, fromMirel, true).second, "أعدنا 1 إقليم إلى أرفاند: عادت دولته");
  EXPECT_EQ(s.news.front().titleAr, s.nameOf(fc::mirel) + " تعيد 1 إقليم آخر إلى أرفاند");
  EXPECT_EQ(s.news.front().importance, 2);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "أعادت " + s.nameOf(fc::mirel) + " إلينا 1 إقليم آخر من أرضنا");
  EXPECT_FALSE(w.sim.notices[0].pause);
  EXPECT_EQ(*w.war().refugeDeals(fc::arvand).get(fc::sundar), (std::pair<std::int64_t, std::int64_t>{2, 0}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
