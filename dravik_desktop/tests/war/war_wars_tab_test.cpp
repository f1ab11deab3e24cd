// The wars tab: which wars it lists and how, the war card from either side of
// a war, the joint operation targets, and the peace terms with the offer sent.
#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

#include "core/theme/accent_colors.h"
#include "features/war/war_wars_tab.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/war/war_system.h"
#include "model/country_state.h"
#include "model/province_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

War& namedWar(GameState& s, std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders,
              const char* name) {
  War& w = startWar(s, static_cast<int>(attackers.front()), static_cast<int>(defenders.front()));
  w.attackers = std::move(attackers);
  w.defenders = std::move(defenders);
  w.name = name;
  return w;
}

void occupy(GameState& s, int p, int by) {
  s.provinces[static_cast<std::size_t>(p)].occupier = by;
}

class WarsTabTest : public test::GuidanceTest {
 protected:
  QString nameOf(int c) { return QString::fromStdString(controller->state().nameOf(c)); }
  QString provinceName(int p) {
    return QString::fromStdString(
        controller->state().atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
  }
  const War& war(std::int64_t id) {
    for (const War& w : controller->state().wars)
      if (w.id == id) return w;
    throw std::out_of_range("no war");
  }
  QAbstractButton* button(QWidget* root, const QString& name) {
    return findByName<QAbstractButton>(root, name);
  }
  void goOnline() { controller->online().setSession(&session); }

  test::FakeOnlineSession session;
};

TEST_F(WarsTabTest, WithoutAWarOfOursTheWorldsAndTheEndedWarsStillShow) {
  GameState s = fixtureState();
  s.day = 40;
  War& world = namedWar(s, {country::kestria}, {country::baltora}, "حرب الجبال");
  world.startDay = 28;
  world.score = -2.5;
  const std::int64_t worldId = world.id;
  for (int i = 0; i < 12; ++i) {
    War& ended = namedWar(s, {country::sundar}, {country::mirel}, "");
    ended.name = "حرب " + std::to_string(i);
    ended.active = false;
    if (i != 11) ended.result = "نتيجة " + std::to_string(i);
  }
  open(std::move(s));

  const WarsTabView view = warsTabView(controller->state());
  EXPECT_TRUE(view.ours.empty());
  ASSERT_EQ(view.world.size(), 1u);
  EXPECT_EQ(view.world[0].line, QStringLiteral("منذ 12 يوماً · النتيجة -3"));
  // The newest eight, newest first; no result leaves nothing after the colon.
  ASSERT_EQ(view.ended.size(), 8u);
  EXPECT_EQ(view.ended.front(), QStringLiteral("• حرب 11: "));
  EXPECT_EQ(view.ended[1], QStringLiteral("• حرب 10: نتيجة 10"));
  EXPECT_EQ(view.ended.back(), QStringLiteral("• حرب 4: نتيجة 4"));

  WarWarsTabWars tab(*controller, page);
  tab.show();
  EXPECT_TRUE(findByName(&tab, QStringLiteral("wars-empty")));
  EXPECT_TRUE(findByName(&tab, QStringLiteral("wars-world-title")));
  EXPECT_TRUE(findByName(&tab, QStringLiteral("ended-war-7")));
  EXPECT_EQ(button(&tab, QStringLiteral("mediate-") + QString::number(worldId))->text(),
            QStringLiteral("وساطة (30 نفوذ)"));
  // The tab checks nothing: the engine refuses a mediation we cannot pay for.
  own().influence = 0;
  button(&tab, QStringLiteral("mediate-") + QString::number(worldId))->click();
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_TRUE(currentToast()->error());
}

TEST_F(WarsTabTest, TheScoreRoundsHalvesAwayFromZero) {
  const struct {
    double score;
    const char* shown;
  } cases[] = {{2.5, "3"}, {-2.5, "-3"}, {0.4, "0"}, {-0.4, "0"}, {99.5, "100"}};
  for (const auto& k : cases) {
    GameState s = fixtureState();
    namedWar(s, {country::kestria}, {country::baltora}, "حرب").score = k.score;
    open(std::move(s));
    EXPECT_EQ(warsTabView(controller->state()).world.at(0).line,
              QStringLiteral("منذ اليوم · النتيجة ") + QString::fromUtf8(k.shown))
        << k.score;
  }
}

// A war's age is counted in the number Arabic gives it; on its first day it began today, not "0 days" ago.
TEST_F(WarsTabTest, AWarsAgeIsCountedAndItsFirstDayIsToday) {
  const struct {
    int days;
    const char* since;
  } cases[] = {
      {0, "منذ اليوم"}, {1, "منذ يوم واحد"}, {2, "منذ يومين"}, {7, "منذ 7 أيام"}, {12, "منذ 12 يوماً"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.days);
    GameState s = fixtureState();
    s.day = 40;
    namedWar(s, {country::kestria}, {country::baltora}, "حرب").startDay = 40 - k.days;
    const std::int64_t ours = namedWar(s, {s.player}, {country::baltora}, "حربنا").id;
    for (War& w : s.wars)
      if (w.id == ours) w.startDay = 40 - k.days;
    open(std::move(s));
    EXPECT_EQ(warsTabView(controller->state()).world.at(0).line,
              QString::fromUtf8(k.since) + QStringLiteral(" · النتيجة 0"));
    EXPECT_TRUE(warCardView(*controller, war(ours))
                    .goalLine.endsWith(QStringLiteral(" · ") + QString::fromUtf8(k.since)))
        << warCardView(*controller, war(ours)).goalLine.toStdString();
  }
}

TEST_F(WarsTabTest, TheCardReadsTheWarFromOurSide) {
  const struct {
    const char* what;
    std::vector<std::int64_t> attackers, defenders;
    double score;
    const char* shown;
    bool good;
    double meter;
    bool leads;
  } cases[] = {
      {"leading the attack at a draw", {country::arvand}, {country::kestria}, 0, "+0", true, 0.5, true},
      {"leading the defence", {country::kestria}, {country::arvand}, 30, "-30", false, 0.35, true},
      {"second attacker, far behind",
       {country::sundar, country::arvand},
       {country::kestria},
       -150,
       "-150",
       false,
       0,
       false},
      {"second defender, far ahead",
       {country::kestria},
       {country::sundar, country::arvand},
       -120,
       "+120",
       true,
       1,
       false},
  };
  for (const auto& k : cases) {
    GameState s = fixtureState();
    War& w = namedWar(s, k.attackers, k.defenders, "حرب الحدود");
    w.score = k.score;
    const std::int64_t id = w.id;
    open(std::move(s));
    const WarCardView view = warCardView(*controller, war(id));
    EXPECT_EQ(view.scoreText, QString::fromUtf8(k.shown)) << k.what;
    EXPECT_EQ(view.scoreGood, k.good) << k.what;
    EXPECT_DOUBLE_EQ(view.meter, k.meter) << k.what;
    EXPECT_EQ(view.leads, k.leads) << k.what;

    WarCard card(*controller, war(id), page);
    const QString peace = QStringLiteral("war-peace-") + QString::number(id);
    const QString leave = QStringLiteral("war-leave-") + QString::number(id);
    EXPECT_EQ(card.findChildren<QAbstractButton*>(peace).size(), k.leads ? 1 : 0) << k.what;
    EXPECT_EQ(card.findChildren<QAbstractButton*>(leave).size(), k.leads ? 0 : 1) << k.what;
    EXPECT_EQ(findByName<MeterBar>(
                  &card, QStringLiteral("war-card-") + QString::number(id) + QStringLiteral("-meter"))
                  ->value(),
              k.meter)
        << k.what;
  }
}

TEST_F(WarsTabTest, ACeasefireRunsThroughItsLastDay) {
  for (const int end : {40, 39}) {
    GameState s = fixtureState();
    s.day = 40;
    War& w = namedWar(s, {country::arvand}, {country::kestria}, "حرب");
    w.startDay = 30;
    w.ceasefireUntil = end;
    const std::int64_t id = w.id;
    open(std::move(s));
    const QString line = warCardView(*controller, war(id)).goalLine;
    EXPECT_TRUE(line.startsWith(QStringLiteral("الهدف: ")));
    EXPECT_EQ(line.endsWith(QStringLiteral(" · منذ 10 أيام · هدنة سارية")), end == 40) << line.toStdString();
    EXPECT_EQ(line.endsWith(QStringLiteral(" · منذ 10 أيام")), end == 39) << line.toStdString();
  }
}

TEST_F(WarsTabTest, TheTilesCountEachSide) {
  // Arvand and Sundar against Kestria and Baltora; Sundar's losses are not recorded.
  GameState s = fixtureState();
  War& w = namedWar(s, {country::arvand, country::sundar}, {country::kestria, country::baltora}, "حرب");
  w.losses.insertOrAssign(country::arvand, 1000);
  w.losses.insertOrAssign(country::kestria, 300);
  w.losses.insertOrAssign(country::baltora, 200);
  w.attackerWins = 3;
  w.defenderWins = 2;
  occupy(s, province::kesMarsh, country::sundar);  // an ally's occupation counts as ours
  occupy(s, province::kesCapital, country::arvand);
  occupy(s, province::arvWest, country::kestria);
  own(s).exhaustion = 12.5;
  s.countries[country::kestria].exhaustion = 40;
  const std::int64_t id = w.id;

  const struct {
    int player;
    std::vector<QString> values;
  } cases[] = {
      {country::arvand, {Fmt::count(1000), Fmt::count(500), "2", "1", "13%", "3 / 5"}},
      {country::kestria, {Fmt::count(500), Fmt::count(1000), "1", "2", "40%", "2 / 5"}},
  };
  for (const auto& k : cases) {
    GameState t = s;
    t.player = k.player;
    open(std::move(t));
    const WarCardView view = warCardView(*controller, war(id));
    ASSERT_EQ(view.stats.size(), 6u);
    std::vector<QString> values;
    for (const WarStat& stat : view.stats) values.push_back(stat.value);
    EXPECT_EQ(values, k.values) << k.player;
    EXPECT_EQ(view.stats[2].label, QStringLiteral("أقاليم نحتلها"));
    EXPECT_EQ(view.stats[5].label, QStringLiteral("معارك مكسوبة"));
  }
  GameState t = s;
  open(std::move(t));
  const WarCardView view = warCardView(*controller, war(id));
  EXPECT_EQ(view.ourSide, QStringLiteral("معسكرنا: ") + nameOf(country::arvand) + QStringLiteral("، ") +
                              nameOf(country::sundar));
  EXPECT_EQ(view.enemySide, QStringLiteral("العدو: ") + nameOf(country::kestria) + QStringLiteral("، ") +
                                nameOf(country::baltora));
}

TEST_F(WarsTabTest, JointTargetsFollowTheFrontThenTheCapitals) {
  const struct {
    const char* what;
    std::vector<std::int64_t> attackers, defenders;
    std::vector<std::pair<int, int>> occupied;  // province, occupier
    std::vector<int> targets;
  } cases[] = {
      // Land we occupy is ours to attack from; Kestria's marsh is ours, so it is no target.
      {"from occupied land too",
       {country::arvand},
       {country::kestria, country::sundar},
       {{province::kesMarsh, country::arvand}},
       {province::sunWest, province::kesCapital, province::sunSouth}},
      // Baltora's capital lies nowhere near us, yet counts while Baltora holds it.
      {"a far capital",
       {country::arvand},
       {country::kestria, country::sundar, country::baltora},
       {},
       {province::balNorth, province::sunWest, province::kesMarsh, province::kesCapital, province::balWoods,
        province::balCapital}},
      {"a far capital held by another",
       {country::arvand},
       {country::kestria, country::sundar, country::baltora},
       {{province::balCapital, country::sundar}},
       {province::balNorth, province::sunWest, province::kesMarsh, province::kesCapital, province::balWoods}},
      {"defending: the attackers are the front",
       {country::kestria},
       {country::arvand},
       {},
       {province::kesMarsh, province::kesCapital}},
      {"nothing on the front",
       {country::arvand},
       {country::mirel},
       {{province::mirel, country::baltora}},
       {}},
  };
  for (const auto& k : cases) {
    GameState s = fixtureState();
    const std::int64_t id = namedWar(s, k.attackers, k.defenders, "حرب").id;
    for (const auto& [p, by] : k.occupied) occupy(s, p, by);
    open(std::move(s));
    EXPECT_EQ(jointTargets(*controller, war(id)), k.targets) << k.what;
  }
}

TEST_F(WarsTabTest, TheTargetSheetOpensThePlannerOrTheToastSaysThereIsNone) {
  GameState s = fixtureState();
  const std::int64_t id = namedWar(s, {country::arvand}, {country::kestria, country::sundar}, "حرب").id;
  const std::int64_t island = namedWar(s, {country::arvand}, {country::mirel}, "حرب الجزيرة").id;
  occupy(s, province::mirel, country::baltora);
  occupy(s, province::kesMarsh, country::sundar);  // the row names who holds it, not who owns it
  open(std::move(s));

  const std::vector<JointTargetRow> rows =
      jointTargetRows(controller->state(), jointTargets(*controller, war(id)));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].province, province::sunWest);
  EXPECT_EQ(rows[0].subtitle, QStringLiteral("عاصمة!"));
  EXPECT_EQ(rows[1].title,
            provinceName(province::kesMarsh) + QStringLiteral(" — ") + nameOf(country::sundar));
  EXPECT_EQ(rows[1].subtitle, Fmt::people(800000));
  EXPECT_EQ(rows[2].title,
            provinceName(province::kesCapital) + QStringLiteral(" — ") + nameOf(country::kestria));

  WarWarsTabWars tab(*controller, page);
  tab.show();
  button(&tab, QStringLiteral("war-joint-") + QString::number(island))->click();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("لا توجد أقاليم معادية على خط الجبهة"));
  EXPECT_TRUE(app.findChildren<SheetRoute*>().isEmpty());

  button(&tab, QStringLiteral("war-joint-") + QString::number(id))->click();
  ASSERT_EQ(app.findChildren<SheetRoute*>().size(), 1);
  button(&app, QStringLiteral("joint-target-") + QString::number(province::kesCapital))->click();
  runFrame();
  test::runDeferredDeletes();
  const ShowCoalitionPlanner& planner = navigator.last<ShowCoalitionPlanner>();
  EXPECT_EQ(planner.war, id);
  EXPECT_EQ(planner.province, province::kesCapital);
  EXPECT_TRUE(app.findChildren<GameSheet*>(QStringLiteral("joint-target-sheet")).isEmpty());
}

TEST_F(WarsTabTest, PeaceOffersOnlyOurOwnOccupationsAndScalesTheReparations) {
  const struct {
    double gdp;
    double max;
  } cases[] = {{2000, 1000}, {10000, 2000}, {0, 1000}};
  for (const auto& k : cases) {
    GameState s = fixtureState();
    const std::int64_t id = namedWar(s, {country::arvand, country::sundar}, {country::kestria}, "حرب").id;
    occupy(s, province::kesCapital, country::arvand);
    occupy(s, province::kesMarsh, country::sundar);  // the ally's: counted, never offered
    s.countries[country::kestria].gdp = k.gdp;
    open(std::move(s));
    const PeaceSetup setup = peaceSetup(*controller, war(id));
    EXPECT_EQ(setup.enemyLeader, country::kestria);
    EXPECT_EQ(setup.annexable, std::vector<int>{province::kesCapital});
    EXPECT_DOUBLE_EQ(setup.maxReparations, k.max) << k.gdp;
  }
}

TEST_F(WarsTabTest, TheChanceIsColouredByItsBand) {
  const struct {
    double chance;
    unsigned int text, bar;
  } cases[] = {
      {0.61, Kit::green, Kit::green}, {0.6, Kit::amber, Kit::amber}, {0.31, Kit::amber, Kit::amber},
      {0.3, Kit::red, Kit::amber},    {0, Kit::red, Kit::amber},
  };
  for (const auto& k : cases) {
    const ChanceTone tone = peaceChanceTone(k.chance);
    EXPECT_EQ(tone.text, k.text) << k.chance;
    EXPECT_EQ(tone.bar, k.bar) << k.chance;
  }
}

TEST_F(WarsTabTest, TheEnginesChanceOrAHumanLeadersOwnChoice) {
  GameState s = fixtureState();
  const std::int64_t id = namedWar(s, {country::kestria}, {country::arvand}, "حرب").id;
  open(GameState(s));
  const PeaceSetup setup = peaceSetup(*controller, war(id));
  EXPECT_EQ(setup.enemyLeader, country::kestria);
  PeaceDraft draft;
  draft.reparations = 500;
  const PeaceView computer = peaceView(*controller, war(id), setup, draft);
  const double p = controller->sim().war().acceptance(war(id), peaceTerms(draft), country::kestria);
  EXPECT_FALSE(computer.humanLine);
  EXPECT_EQ(computer.chanceText,
            QStringLiteral("احتمال القبول: ") + QString::number(std::lround(100 * p)) + QStringLiteral("%"));
  EXPECT_EQ(computer.reparationsTitle, QStringLiteral("تعويضات: ") + Fmt::money(500));

  s.settings.online = true;
  s.players = {country::arvand, country::kestria};
  open(std::move(s));
  const PeaceView human = peaceView(*controller, war(id), setup, draft);
  ASSERT_TRUE(human.humanLine);
  EXPECT_EQ(*human.humanLine, QStringLiteral("قائد ") + nameOf(country::kestria) +
                                  QStringLiteral(" يقرر بنفسه: يصله عرضك ويقبله أو يرفضه."));
  WarCard card(*controller, war(id), page);
  card.show();
  button(&card, QStringLiteral("war-peace-") + QString::number(id))->click();
  EXPECT_TRUE(findByName(&app, QStringLiteral("peace-human"))->isVisible());
  EXPECT_FALSE(findByName(&app, QStringLiteral("peace-chance"))->isVisible());
}

TEST_F(WarsTabTest, TheOfferCarriesTheTicksInOrderAndWhitePeaceKeepsThem) {
  GameState s = fixtureState();
  const std::int64_t id =
      namedWar(s, {country::arvand, country::baltora}, {country::kestria, country::sundar}, "حرب").id;
  occupy(s, province::kesMarsh, country::arvand);
  occupy(s, province::sunWest, country::arvand);
  occupy(s, province::kesCapital, country::baltora);
  open(std::move(s));
  goOnline();
  WarCard card(*controller, war(id), page);
  card.show();
  button(&card, QStringLiteral("war-peace-") + QString::number(id))->click();
  ASSERT_TRUE(findByName(&app, QStringLiteral("peace-sheet")));
  EXPECT_TRUE(
      app.findChildren<QWidget*>(QStringLiteral("peace-annex-") + QString::number(province::kesCapital))
          .isEmpty());

  button(&app, QStringLiteral("peace-annex-") + QString::number(province::sunWest))->click();
  button(&app, QStringLiteral("peace-annex-") + QString::number(province::kesMarsh))->click();
  findByName<QSlider>(&app, QStringLiteral("peace-reparations"))->setValue(250);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("peace-reparations-title"))->text(),
            QStringLiteral("تعويضات: ") + Fmt::money(250));
  // White peace hides the terms without clearing them.
  button(&app, QStringLiteral("peace-white"))->click();
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("peace-annex-title")).isEmpty());
  button(&app, QStringLiteral("peace-white"))->click();
  EXPECT_TRUE(button(&app, QStringLiteral("peace-annex-") + QString::number(province::sunWest))->isChecked());
  EXPECT_EQ(findByName<QSlider>(&app, QStringLiteral("peace-reparations"))->value(), 250);
  button(&app, QStringLiteral("peace-white"))->click();

  button(&app, QStringLiteral("peace-send"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  PeaceTerms terms;
  terms.annex = {province::sunWest, province::kesMarsh};
  terms.reparations = 250;
  terms.white = true;
  EXPECT_EQ(session.sent[0], GameCommand::offerPeace(id, terms));
  EXPECT_FALSE(session.sent[0].a.at("demil").as_bool());
  runFrame();
  test::runDeferredDeletes();
  EXPECT_TRUE(app.findChildren<GameSheet*>(QStringLiteral("peace-sheet")).isEmpty());
}

TEST_F(WarsTabTest, TheWarRoomShowsTheTab) {
  GameState s = fixtureState();
  const std::int64_t id = namedWar(s, {country::arvand}, {country::kestria}, "حرب").id;
  open(std::move(s));
  WarWarsTabWars tab(*controller, page);
  EXPECT_EQ(tab.view().ours, std::vector<std::int64_t>{id});
  EXPECT_TRUE(tab.findChildren<QWidget*>(QStringLiteral("wars-empty")).isEmpty());
  EXPECT_TRUE(findByName(&tab, QStringLiteral("war-card-") + QString::number(id)));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
