// The dashboard: which cards show, in which order, for the game at hand; the
// alert tiles' choice; the exile and assistant cards; the goals sheet.
#include <QLabel>
#include <QPointer>

#include <functional>
#include <map>

#include "engine/season/mission_system.h"
#include "features/game/advisor.h"
#include "features/game/dashboard.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "model/operations.h"
#include "model/proposals.h"

namespace dravik {
// Names in an inline namespace are still reached as dravik::name, while the macro's namespace
// keeps free helpers such as quiet() and advice() apart from equal names under another identifier.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

/// A country the advisor and the harms leave alone.
GameState quiet() {
  // Each test starts from this state and spoils only what it is about, so a tile or card beyond
  // the basic ones comes from that change. The tips-only case, for example, empties the research
  // list filled here and raises unemployment.
  GameState s = fixtureState();
  CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
  c.gdp = 100000;
  c.treasury = 1000;
  c.research.push_back(ResearchSlot{});
  return s;
}

// The id is fixed at 3, and the later test finds the operation's title by it, as op-3-title. Two
// operations made here in one state would share that id.
MilitaryOperation operation(int owner, int defender) {
  return MilitaryOperation(3, owner, defender, fixture::province::arvWest, Doctrine{}, "عاصفة", 0, {}, {}, {},
                           {});
}

// Only the id and the level are set, because the choice of tiles is tested by level and position
// and its result is compared by id.
Advice advice(const char* id, AdviceLevel level) {
  Advice a;
  a.id = QString::fromLatin1(id);
  a.level = level;
  return a;
}

// Offers two ways to look at a dashboard: cards() compares the whole list of names for a freshly
// built one, while rebuildAfter() compares the widgets themselves before and after a change, to
// tell a kept card from an equal new one.
class DashboardTest : public test::GuidanceTest {
 protected:
  // Builds a dashboard for the state, reads its card names and takes everything down again, so a
  // loop can call it once per case. An empty `online` means a game without a session. A callback
  // that does nothing still attaches one, which is how a round without information is set up.
  QStringList cards(GameState state, std::function<void(test::FakeOnlineSession&)> online = {}) {
    GameController& c = open(std::move(state));
    test::FakeOnlineSession* link = nullptr;
    if (online) {
      // The session is prepared before it is attached and before the dashboard is built, so the
      // cards see its final values from the start.
      link = new test::FakeOnlineSession;
      online(*link);
      c.online().setSession(link);
    }
    auto* dashboard = new Dashboard(c, page);
    // The names are copied out first, since the dashboard does not outlive the next line.
    const QStringList names = dashboard->cardNames();
    // Users go before what they use: the dashboard refers to the controller, and the controller
    // was handed a raw pointer to the session, so the session is deleted last. Deleting a null
    // link, for a game without a session, does nothing.
    delete dashboard;
    controller.reset();
    delete link;
    return names;
  }

  // Rebuilds the dashboard after `change`: of the `watched` cards, those in `rebuilt` are built anew and the
  // others are the very widgets they were.
  static void rebuildAfter(Dashboard& dashboard, const QStringList& watched, const QStringList& rebuilt,
                           const std::function<void()>& change) {
    // A QPointer becomes null when its widget is destroyed. A raw pointer would dangle, and a new
    // card placed at the same address would look like the old one.
    std::map<QString, QPointer<QWidget>> before;
    for (const QString& name : watched) before[name] = findByName<QWidget>(&dashboard, name);
    // The change comes after the old widgets are recorded and before the rebuild, so any
    // difference found is the rebuild's answer to it.
    change();
    dashboard.rebuild();
    // Widgets released with deleteLater() stay alive until this event is delivered, and no event
    // loop runs here to deliver it. Without this call the pointers of replaced cards would still
    // be set and the isNull() check would fail. The null receiver means the events of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the replaced cards go
    for (const QString& name : watched) {
      SCOPED_TRACE(name.toStdString());
      QWidget* now = findByName<QWidget>(&dashboard, name);
      // Each watched card must exist after the rebuild, also one that should not have changed.
      // ASSERT returns from this helper only, so the calling test goes on to its own checks.
      ASSERT_TRUE(now);
      if (rebuilt.contains(name))
        EXPECT_TRUE(before[name].isNull());
      else
        EXPECT_EQ(now, before[name].data());
    }
  }
};

// Warnings and dangers fill at most three tiles, and a tip appears only when there are none of
// them, and then just one. So a, b, c, d with two tips gives a, b, c, while one warning with a tip
// gives the warning alone: tips do not fill free places.
TEST(DashboardAlerts, ThreeWarningsOrDangersElseTheFirstTip) {
  using L = AdviceLevel;
  const struct {
    const char* name;
    std::vector<Advice> advice;
    QStringList tiles;
  } cases[] = {
      {"four warnings and two tips",
       {advice("a", L::danger), advice("b", L::warning), advice("c", L::warning), advice("d", L::warning),
        advice("t1", L::tip), advice("t2", L::tip)},
       {"a", "b", "c"}},
      {"five dangers",
       {advice("a", L::danger), advice("b", L::danger), advice("c", L::danger), advice("d", L::danger),
        advice("e", L::danger)},
       {"a", "b", "c"}},
      {"tips only", {advice("t1", L::tip), advice("t2", L::tip)}, {"t1"}},
      {"one warning and tips", {advice("w", L::warning), advice("t1", L::tip)}, {"w"}},
      {"nothing", {}, {}},
  };
  for (const auto& k : cases) {
    // The ids are gathered in the order returned, so the right tiles in the wrong order fail as
    // well.
    QStringList tiles;
    for (const Advice& a : alertAdvice(k.advice)) tiles << a.id;
    EXPECT_EQ(tiles, k.tiles) << k.name;
  }
}

// Compares complete lists, so a missing card, an extra one or two swapped ones each fail the case.
TEST_F(DashboardTest, CardsFollowTheGameInTheirFixedOrder) {
  struct Case {
    const char* name;
    // Empty means the quiet state is used as it is. The second argument is the player's own
    // country inside the first.
    std::function<void(GameState&, CountryState&)> set;
    std::function<void(test::FakeOnlineSession&)> online;
    QStringList names;
  };
  const QStringList tail = {QStringLiteral("dashboard-armies"), QStringLiteral("dashboard-projects")};
  const QStringList end = {QStringLiteral("dashboard-world-economy"), QStringLiteral("dashboard-world-chat"),
                           QStringLiteral("dashboard-news")};
  // Puts the parts in the fixed order: head, harm card, middle, armies and projects, late, end.
  // The quiet game thus expects nation, ticker, finder, harm card, quick, armies, projects, world
  // economy, world chat, news. `middle` takes the inbox, quick and operations cards, `late` the
  // missions or month card.
  auto list = [&](QStringList head, QStringList middle = {}, QStringList late = {}) {
    return head + QStringList{QStringLiteral("harm-card")} + middle + tail + late + end;
  };
  const QStringList top = {QStringLiteral("dashboard-nation"), QStringLiteral("news-ticker")};
  const QStringList finder = {QStringLiteral("dashboard-finder")};
  const Case cases[] = {
      {"a quiet single-player game", {}, {}, list(top + finder, {QStringLiteral("dashboard-quick")})},
      {"four warnings and two tips: three tiles",
       [](GameState& s, CountryState& c) {
         // Six conditions are set, yet three tiles are expected, because the tiles stop at three.
         // The proposal addressed to the player also brings the inbox card, which stands before
         // the quick card.
         c.approval = 30;
         c.readiness = 30;
         c.shortage[14] = 0.1;
         c.lastDayBalance = -100;
         c.unemployment = 0.2;
         s.proposals.push_back(Proposal{.id = 1, .from = country::kestria, .to = s.player});
       },
       {},
       list(top + finder +
                QStringList{QStringLiteral("dashboard-alert-0"), QStringLiteral("dashboard-alert-1"),
                            QStringLiteral("dashboard-alert-2")},
            {QStringLiteral("dashboard-inbox"), QStringLiteral("dashboard-quick")})},
      {"tips only: one tile",
       [](GameState&, CountryState& c) {
         // Both changes call for no more than a tip, so a single tile is expected although two
         // values were spoiled.
         c.unemployment = 0.2;
         c.research.clear();
       },
       {},
       list(top + finder + QStringList{QStringLiteral("dashboard-alert-0")},
            {QStringLiteral("dashboard-quick")})},
      {"exile and an assistant online: round, exile, assistant above the finder",
       [](GameState&, CountryState& c) { c.exileHost = country::kestria; },
       [](test::FakeOnlineSession& link) {
         // The role brings the assistant card and the session the round card. Information is
         // present here and no missions card is expected. The next case leaves it unset and
         // expects one.
         link.roles = std::vector<QString>{QStringLiteral("economy")};
         link.info = RoundInfo{.ng = true};
       },
       list(top +
                QStringList{QStringLiteral("dashboard-round"), QStringLiteral("dashboard-exile"),
                            QStringLiteral("dashboard-assistant")} +
                finder,
            {QStringLiteral("dashboard-quick")})},
      {"a round whose information has not come: the missions card",
       {},
       [](test::FakeOnlineSession&) {},
       list(top + QStringList{QStringLiteral("dashboard-round")} + finder,
            {QStringLiteral("dashboard-quick")}, {QStringLiteral("dashboard-missions")})},
      {"two months of history",
       [](GameState&, CountryState& c) { c.history.resize(2); },
       {},
       list(top + finder, {QStringLiteral("dashboard-quick")}, {QStringLiteral("dashboard-month")})},
      {"one month of history",
       [](GameState&, CountryState& c) { c.history.resize(1); },
       {},
       list(top + finder, {QStringLiteral("dashboard-quick")})},
      {"an own operation",
       [](GameState& s, CountryState&) { s.militaryOps.push_back(operation(s.player, country::baltora)); },
       {},
       list(top + finder, {QStringLiteral("dashboard-quick"), QStringLiteral("dashboard-ops")})},
      {"a hostile operation known at 30",
       [](GameState& s, CountryState&) {
         // The player is the defender here. Together with the next case this fixes the limit: at
         // 30 the operation stays hidden, at 31 its card shows. The player's own operation above
         // needs no such knowledge.
         s.militaryOps.push_back(operation(country::baltora, s.player));
         s.setKnows(s.player, country::baltora, 30);
       },
       {},
       list(top + finder, {QStringLiteral("dashboard-quick")})},
      {"a hostile operation known at 31",
       [](GameState& s, CountryState&) {
         s.militaryOps.push_back(operation(country::baltora, s.player));
         s.setKnows(s.player, country::baltora, 31);
       },
       {},
       list(top + finder, {QStringLiteral("dashboard-quick"), QStringLiteral("dashboard-ops")})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh state per case, so no change leaks into the next one.
    GameState s = quiet();
    // own(s) refers into s, so the changes must be made before s is moved into cards().
    if (k.set) k.set(s, own(s));
    EXPECT_EQ(cards(std::move(s), k.online), k.names);
  }
}

// Checks the wording of both cards and that each button or card click sends the matching request
// to the navigator.
TEST_F(DashboardTest, TheExileAndAssistantCardsNameTheirCountriesAndOpenTheirPanels) {
  GameState s = quiet();
  own(s).exileHost = country::kestria;
  GameController& c = open(std::move(s));
  test::FakeOnlineSession link;
  // An unknown role and a repeated one are mixed in. The expected text is built from war and
  // economy alone, so the unknown one must be dropped, the second war merged and the order of
  // first appearance kept.
  link.roles = std::vector<QString>{QStringLiteral("war"), QStringLiteral("nonsense"),
                                    QStringLiteral("economy"), QStringLiteral("war")};
  c.online().setSession(&link);
  auto* dashboard = new Dashboard(c, page);
  // The dashboard gets a size, is shown and runs a frame first, so that the cards are laid out
  // before the mouse clicks below aim at a point in them.
  dashboard->resize(480, 2000);
  dashboard->show();
  runFrame();
  EXPECT_EQ(
      findByName<QLabel>(dashboard, QStringLiteral("exile-title"))->text(),
      QStringLiteral("حكومة في المنفى لدى ") + QString::fromStdString(c.state().nameOf(country::kestria)));
  findByName<QAbstractButton>(dashboard, QStringLiteral("exile-war-room"))->click();
  // Only the newest request is compared, so each check must follow its click directly.
  EXPECT_EQ(navigator.requests.back().name, ShowWarRoom::name);
  findByName<QAbstractButton>(dashboard, QStringLiteral("exile-letters"))->click();
  EXPECT_EQ(navigator.requests.back().name, ShowLetters::name);

  EXPECT_EQ(findByName<QLabel>(dashboard, QStringLiteral("assistant-roles"))->text(),
            QStringLiteral("صلاحياتك: ") + rolesText({QStringLiteral("war"), QStringLiteral("economy")}));
  // The expectation above calls rolesText() itself and would also hold if that gave nothing for
  // known roles. This line rules that out, and the next shows that an unknown role alone gives an
  // empty text.
  EXPECT_FALSE(rolesText({QStringLiteral("war"), QStringLiteral("economy")}).isEmpty());
  EXPECT_EQ(rolesText({QStringLiteral("nonsense")}), QString());
  // The card itself takes the click, not a button in it. The point lies near its corner, where
  // QTest would otherwise click the centre.
  QTest::mouseClick(findByName(dashboard, QStringLiteral("dashboard-assistant")), Qt::LeftButton, {},
                    QPoint(20, 20));
  EXPECT_EQ(navigator.requests.back().name, ShowTeamSheet::name);
  QTest::mouseClick(findByName(dashboard, QStringLiteral("dashboard-finder")), Qt::LeftButton, {},
                    QPoint(20, 20));
  EXPECT_EQ(navigator.requests.back().name, ShowFeatureFinder::name);
  for (QLabel* label : dashboard->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  delete dashboard;
}

TEST_F(DashboardTest, TheMissionsCardNamesTodaysAndThisWeeksMissions) {
  GameState s = quiet();
  // The settings and the day are fixed before open(), so the card and the simulation asked below
  // work from the same day.
  s.settings.minutesPerDay = 1440;
  s.day = 9;
  GameController& c = open(std::move(s));
  // The session's information is left unset, which is what makes the missions card appear.
  test::FakeOnlineSession link;
  c.online().setSession(&link);
  auto* dashboard = new Dashboard(c, page);
  const QString text = findByName<QLabel>(dashboard, QStringLiteral("missions-text"))->text();
  // The expected names come from the simulation, so the test holds no mission names of its own.
  const std::vector<MissionDef> today = c.sim().missions().currentDaily();
  const std::vector<MissionDef> week = c.sim().missions().current();
  // The counts are asserted before today[0] and today[1] are read, as indexing a shorter vector
  // would be undefined.
  ASSERT_EQ(today.size(), 2u);
  ASSERT_EQ(week.size(), 3u);
  // The start of the text is checked exactly, including the order of the two daily missions. The
  // weekly ones need only occur somewhere, in any order.
  EXPECT_TRUE(text.startsWith(QStringLiteral("اليوم: ") + QString::fromStdString(today[0].name) +
                              QStringLiteral("، ") + QString::fromStdString(today[1].name) +
                              QStringLiteral(". الأسبوع: ")))
      << text.toStdString();
  for (const MissionDef& m : week) EXPECT_TRUE(text.contains(QString::fromStdString(m.name))) << m.name;
  delete dashboard;
}

TEST_F(DashboardTest, AnAlertTileOpensWhereItsAdviceIsFixed) {
  GameState s = quiet();
  // The only departure from the quiet state, so the first tile must be the one about power, and
  // its button must lead to the energy buildings.
  own(s).powerRatio = 0.5;
  GameController& c = open(std::move(s));
  auto* dashboard = new Dashboard(c, page);
  dashboard->resize(480, 2000);
  dashboard->show();
  runFrame();
  findByName<QAbstractButton>(dashboard, QStringLiteral("dashboard-alert-0-action"))->click();
  EXPECT_EQ(navigator.last<ShowBuildings>().category, BuildingCategory::energy);
  delete dashboard;
}

// Unlike a card that is replaced when its content changes, the ticker must be the same object
// after a rebuild. It must also still be listed among the cards, not merely kept alive.
TEST_F(DashboardTest, TheTickerSurvivesARebuild) {
  GameController& c = open(quiet());
  auto* dashboard = new Dashboard(c, page);
  NewsTicker* ticker = dashboard->ticker();
  dashboard->rebuild();
  EXPECT_EQ(dashboard->ticker(), ticker);
  EXPECT_TRUE(dashboard->cardNames().contains(QStringLiteral("news-ticker")));
  delete dashboard;
}

// Each case makes one change to a running game and states exactly which watched cards may be
// replaced. A card rebuilt without need fails just like one left stale.
TEST_F(DashboardTest, AChangeBuildsAnewOnlyTheCardsItChanged) {
  // The cards a change may leave as they were.
  const QStringList watched = {QStringLiteral("dashboard-finder"),   QStringLiteral("harm-card"),
                               QStringLiteral("dashboard-quick"),    QStringLiteral("dashboard-armies"),
                               QStringLiteral("dashboard-projects"), QStringLiteral("dashboard-world-chat"),
                               QStringLiteral("dashboard-news"),     QStringLiteral("dashboard-wars")};
  struct Case {
    const char* name;
    // Applied to the controller's live state after the first build. Empty means a plain rebuild,
    // which must keep every watched card.
    std::function<void(GameState&, CountryState&)> change;
    QStringList rebuilt;
    // Null skips the text check, for cases that only ask which cards were replaced.
    const char* shown;  // a label of a rebuilt card and its new text
    QString text;
  };
  const Case cases[] = {
      {"nothing changed", {}, {}, nullptr, {}},
      {"a news item",
       [](GameState& s, CountryState&) { s.addNews(NewsItem(1, NewsKind{}, "خبر جديد", {})); },
       {QStringLiteral("dashboard-news")},
       "news-0",
       QStringLiteral("• خبر جديد")},
      {"an army renamed",
       [](GameState& s, CountryState&) { s.armies.back().name = "الفيلق الثاني"; },
       {QStringLiteral("dashboard-armies")},
       "army-0-where",
       QStringLiteral("الفيلق الثاني · ")},
      {"a project a day further",
       [](GameState&, CountryState& c) { c.construction.front().days = 3; },
       {QStringLiteral("dashboard-projects")},
       nullptr,
       {}},
      // A war moves its exact score and its armies' organisation a little every day; the cards are built
      // anew only when the figures they write change.
      {"a war's score within its written figure",
       [](GameState& s, CountryState&) { s.wars.back().score = 10.2; },
       {},
       nullptr,
       {}},
      {"a war's score to another figure",
       [](GameState& s, CountryState&) { s.wars.back().score = 12; },
       {QStringLiteral("dashboard-wars")},
       "war-0-score",
       QStringLiteral("+12")},
      {"an army's organisation within its written percent",
       [](GameState& s, CountryState&) { s.armies.back().organization = 0.503; },
       {},
       nullptr,
       {}},
      {"an army's organisation to another percent",
       [](GameState& s, CountryState&) { s.armies.back().organization = 0.6; },
       {QStringLiteral("dashboard-armies")},
       nullptr,
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Everything the cases change is put in place before the first build: one army, one war and
    // one project of the player. The cases can therefore use back() and front() without checking
    // for empty lists.
    GameState start = quiet();
    // The player's armies from the fixture are removed so that the one added next is the player's
    // only army, the one the label army-0-where refers to. It is also the last of all armies,
    // which is what back() reaches in the cases.
    std::erase_if(start.armies, [&](const Army& a) { return a.owner == start.player; });
    start.armies.emplace_back(start.newId(), start.player, "الفيلق", fixture::province::arvCapital,
                              UnitMap{{UnitType::infantry, 5}});
    // 0.501 and the 0.503 of one case are both written as 50 percent, so that card stays. 0.6 is
    // written as 60, and the card is replaced.
    start.armies.back().organization = 0.501;
    War war;
    war.id = start.newId();
    war.name = "حرب الحدود";
    war.attackers = {start.player};
    war.defenders = {fixture::country::baltora};
    // A score of 10.2 is still written as 10 and keeps the card, while 12 changes the figure to
    // +12.
    war.score = 10;
    start.wars.push_back(war);
    // Starts at 4 days of 10. The project case sets 3, which must replace the projects card only.
    own(start).construction.push_back(
        ConstructionProject{.province = fixture::province::arvCapital, .days = 4, .totalDays = 10});
    GameController& c = open(std::move(start));
    auto* dashboard = new Dashboard(c, page);
    // The state is fetched inside the callback, so the change hits the state the dashboard was
    // built from, not the moved-from `start`.
    rebuildAfter(*dashboard, watched, k.rebuilt, [&] {
      if (k.change) k.change(c.stateForTests(), own(c.stateForTests()));
    });
    if (k.shown) {
      QWidget* label = findByName<QWidget>(dashboard, QString::fromLatin1(k.shown));
      ASSERT_TRUE(label);
      // A widget that is not a QLabel is taken for a LineText without a check, so `shown` may name
      // only these two kinds. A QLabel must match fully. A LineText only has to begin with the
      // text, as the army's line goes on after the separator.
      if (auto* line = qobject_cast<QLabel*>(label))
        EXPECT_EQ(line->text(), k.text);
      else
        EXPECT_TRUE(static_cast<LineText*>(label)->text().startsWith(k.text));
    }
    // The dashboard goes before its controller, and both before the next case opens a new game.
    delete dashboard;
    controller.reset();
  }
}

// The same check for the cards that need an operation, an exile or a session. Here the change may
// also be made on the session, since the gold and the link state live there and not in the game
// state.
TEST_F(DashboardTest, TheStandingOperationsAndRoundCardsStayUntilWhatTheyShowChanges) {
  const QStringList watched = {QStringLiteral("dashboard-nation"),        QStringLiteral("dashboard-ops"),
                               QStringLiteral("dashboard-world-economy"), QStringLiteral("dashboard-round"),
                               QStringLiteral("dashboard-missions"),      QStringLiteral("dashboard-exile"),
                               QStringLiteral("dashboard-assistant")};
  struct Case {
    const char* name;
    std::function<void(GameState&, CountryState&, test::FakeOnlineSession&)> change;
    QStringList rebuilt;
    const char* shown;  // a text of a rebuilt card and what it now contains
    // Empty stands for the name of the new host country, which is only known from the state at run
    // time.
    QString text;
  };
  const Case cases[] = {
      {"nothing changed", {}, {}, nullptr, {}},
      {"a change none of them shows",
       [](GameState&, CountryState& c, test::FakeOnlineSession&) { c.population += 1; },
       {},
       nullptr,
       {}},
      {"a new leader",
       [](GameState&, CountryState& c, test::FakeOnlineSession&) { c.leader = "سالم"; },
       {QStringLiteral("dashboard-nation")},
       "nation-leader",
       QStringLiteral("سالم")},
      {"the operation renamed",
       [](GameState& s, CountryState&, test::FakeOnlineSession&) { s.militaryOps.back().name = "إعصار"; },
       {QStringLiteral("dashboard-ops")},
       "op-3-title",
       QStringLiteral("إعصار")},
      {"the world's inflation up",
       [](GameState& s, CountryState&, test::FakeOnlineSession&) { s.inflationHistory.push_back(0.25); },
       {QStringLiteral("dashboard-world-economy")},
       "world-card-inflation",
       QStringLiteral("25")},
      {"gold bought",
       [](GameState&, CountryState&, test::FakeOnlineSession& link) { link.goldHeld = 70; },
       {QStringLiteral("dashboard-round")},
       "round-gold",
       QStringLiteral("70")},
      {"the link lost",
       [](GameState&, CountryState&, test::FakeOnlineSession& link) { link.up = false; },
       {QStringLiteral("dashboard-round")},
       "round-offline",
       QStringLiteral("غير متصل")},
      {"another host",
       [](GameState&, CountryState& c, test::FakeOnlineSession&) { c.exileHost = country::baltora; },
       {QStringLiteral("dashboard-exile")},
       "exile-title",
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The operation, the host, the role and a session without information are all needed, so that
    // every watched card exists before the change.
    GameState start = quiet();
    start.militaryOps.push_back(operation(start.player, country::baltora));
    own(start).exileHost = country::kestria;
    GameController& c = open(std::move(start));
    test::FakeOnlineSession link;
    link.roles = std::vector<QString>{QStringLiteral("economy")};
    c.online().setSession(&link);
    auto* dashboard = new Dashboard(c, page);
    rebuildAfter(*dashboard, watched, k.rebuilt, [&] {
      if (k.change) k.change(c.stateForTests(), own(c.stateForTests()), link);
    });
    if (k.shown) {
      QWidget* shown = findByName<QWidget>(dashboard, QString::fromLatin1(k.shown));
      ASSERT_TRUE(shown);
      auto* label = qobject_cast<QLabel*>(shown);
      // Both kinds of text widget are read the same way here, and containing the wanted words is
      // enough, so figures may stand within a longer line.
      const QString text = label ? label->text() : static_cast<LineText*>(shown)->text();
      // An empty text would be contained in any string and prove nothing, so the name of the new
      // host is looked for instead.
      const QString wanted =
          k.text.isEmpty() ? QString::fromStdString(c.state().nameOf(country::baltora)) : k.text;
      EXPECT_TRUE(text.contains(wanted)) << text.toStdString();
    }
    delete dashboard;
    // The session is a local of this pass, so the controller lets go of it, and is then reset,
    // while the session still exists.
    c.online().setSession(nullptr);
    controller.reset();
  }
}

TEST_F(DashboardTest, TheGoalsSheetOpensWithItsTitle) {
  GameController& c = open(quiet());
  bool closed = false;
  // The callback writes to the local `closed`, so the sheet has to be closed before this test
  // returns.
  showGoalsSheet(page, c, [&] { closed = true; });
  runFrame();
  // The sheet is searched for under the application object, not under the page it was opened from.
  SheetRoute* sheet = app.findChild<SheetRoute*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_DOUBLE_EQ(sheet->heightFraction(), 0.7);
  // The title is found by its text among all labels of the sheet, wherever it is placed.
  bool titled = false;
  for (QLabel* label : sheet->findChildren<QLabel*>())
    titled = titled || label->text() == QStringLiteral("أهداف القائد");
  EXPECT_TRUE(titled);
  // No frame runs between closing and the check, so close() must call the callback before it
  // returns.
  sheet->close();
  EXPECT_TRUE(closed);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
