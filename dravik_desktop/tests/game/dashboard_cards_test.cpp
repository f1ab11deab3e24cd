// The dashboard's cards: the month report's comparison, the quick actions, the
// round card, and what the activity cards show and open.
#include <QFontInfo>
#include <QLabel>

#include "features/game/advisor.h"
#include "features/game/dashboard.h"
#include "features/game/dashboard_cards.h"
#include "features/game/tap_card.h"
#include "game/guidance_fixture.h"
#include "game/letters_markers.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "engine/economy/build_commands.h"
#include "model/operations.h"
#include "model/proposals.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// Rank comes first here, although CountrySnapshot declares it last, so that the arguments follow
// the order of the report's cells: rank, economy, treasury, approval, military power.
CountrySnapshot snap(std::int64_t rank, double gdp, double treasury, double approval, double power) {
  return CountrySnapshot{
      .gdp = gdp, .treasury = treasury, .approval = approval, .militaryPower = power, .rank = rank};
}

TEST(DashboardMonthReport, ComparesTheTwoNewestMonths) {
  struct Case {
    const char* name;
    CountrySnapshot prev, last;
    QString verdict;
    unsigned int color;
    // One text for each cell in report order. Comparing the whole list also pins the number of
    // cells.
    QStringList values;
    // True where a cell counts as unchanged, which is not the same as an exact zero difference.
    std::vector<bool> flat;
  };
  // A smaller rank number is better, so 3 to 5 reads "-2" and 5 to 3 reads "+2"; an unchanged rank
  // shows its place, as "#4". In the second case the previous economy and power are 0, which gives
  // 0 % instead of a division by zero. Its treasury falls by 0.5 and its approval by 0.2, and both
  // still count as flat, the latter shown as "+0".
  const Case cases[] = {
      {"rank fell while the other four rose",
       snap(3, 1000, 100, 50, 100),
       snap(5, 1100, 200, 55, 110),
       QStringLiteral("نمو جيد، لكن منافسين سبقونا في الترتيب"),
       Kit::amber,
       {QStringLiteral("-2"), Fmt::pct(0.1, 1, true), Fmt::moneyShort(100), QStringLiteral("+5"),
        Fmt::pct(0.1, 0, true)},
       {false, false, false, false, false}},
      {"nothing moved and no previous economy",
       snap(4, 0, 100, 50, 0),
       snap(4, 1000, 99.5, 49.8, 100),
       QStringLiteral("شهر صعب، راجع نصائح المستشار"),
       Kit::red,
       {QStringLiteral("#4"), Fmt::pct(0, 1, true), Fmt::moneyShort(-0.5), QStringLiteral("+0"),
        Fmt::pct(0, 0, true)},
       {true, true, true, true, true}},
      {"all five rose",
       snap(5, 1000, 100, 50, 100),
       snap(3, 1100, 200, 55, 110),
       QStringLiteral("شهر ممتاز، استمر!"),
       Kit::green,
       {QStringLiteral("+2"), Fmt::pct(0.1, 1, true), Fmt::moneyShort(100), QStringLiteral("+5"),
        Fmt::pct(0.1, 0, true)},
       {false, false, false, false, false}},
      {"two rose",
       snap(5, 1000, 100, 50, 100),
       snap(5, 1100, 200, 45, 90),
       QStringLiteral("شهر متوسط"),
       Kit::amber,
       {QStringLiteral("#5"), Fmt::pct(0.1, 1, true), Fmt::moneyShort(100), QStringLiteral("-5"),
        Fmt::pct(-0.1, 0, true)},
       {true, false, false, false, false}},
      {"rank fell with two rises",
       snap(3, 1000, 100, 50, 100),
       snap(4, 1100, 200, 45, 90),
       QStringLiteral("شهر صعب، راجع نصائح المستشار"),
       Kit::amber,
       {QStringLiteral("-1"), Fmt::pct(0.1, 1, true), Fmt::moneyShort(100), QStringLiteral("-5"),
        Fmt::pct(-0.1, 0, true)},
       {false, false, false, false, false}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const MonthReport r = monthReport(k.prev, k.last, false);
    EXPECT_EQ(r.verdict, k.verdict);
    // Text and colour are checked apart because they do not move together: two rises with a fallen
    // rank give the hard-month text in amber, while a month without rises gives the same text in
    // red.
    EXPECT_EQ(r.verdictColor, k.color);
    QStringList values;
    std::vector<bool> flat;
    for (const MonthDelta& d : r.cells) {
      values << d.value;
      flat.push_back(d.flat);
    }
    EXPECT_EQ(values, k.values);
    EXPECT_EQ(flat, k.flat);
  }
  // Online the rank cell is left out.
  EXPECT_EQ(monthReport(snap(3, 1, 1, 1, 1), snap(3, 1, 1, 1, 1), true).cells.front().label,
            QStringLiteral("الاقتصاد"));
}

TEST(DashboardQuickActions, SixARowOnlyAbove600) {
  // 600 and 601 pin the edge: the narrow layout still holds at exactly 600.
  const struct { int width, columns; } cases[] = {{320, 4}, {600, 4}, {601, 6}, {900, 6}};
  for (const auto& k : cases) EXPECT_EQ(quickColumns(k.width), k.columns) << k.width;
}

class DashboardCardsTest : public test::GuidanceTest {
 protected:
  // The common starting state. Economy and treasury get fixed values, one research slot is added,
  // and the player's armies are removed, so a test that needs armies counts exactly those it adds.
  static GameState world() {
    GameState s = fixtureState();
    CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
    c.gdp = 100000;
    c.treasury = 1000;
    c.research.push_back(ResearchSlot{});
    // Armies of other countries stay, so an index into s.armies is not the same as a row number on
    // the player's card.
    s.armies.erase(
        std::remove_if(s.armies.begin(), s.armies.end(), [&](const Army& a) { return a.owner == s.player; }),
        s.armies.end());
    return s;
  }
  // Sizes and shows a card and lets one frame run, so that its children have their places before a
  // test clicks or measures. The same pointer comes back and the caller still has to delete it.
  QWidget* show(QWidget* w) {
    // heightForWidth returns -1 for a widget whose height does not depend on its width; 800 then
    // stands in.
    w->resize(440, w->heightForWidth(440) > 0 ? w->heightForWidth(440) : 800);
    w->show();
    runFrame();
    return w;
  }
  static QString title(QWidget* card) {
    return findByName<QLabel>(card, QStringLiteral("card-title"))->text();
  }
  // Adds a war between the player and Baltora, with the player on the chosen side. The score is
  // stored from the attackers' point of view, whichever side that is.
  static void war(GameState& s, bool attacker, double score) {
    War w;
    // Counting from the current size keeps the ids distinct as long as wars are just added.
    w.id = static_cast<std::int64_t>(s.wars.size()) + 1;
    w.name = "حرب الحدود";
    w.attackers = {attacker ? s.player : country::baltora};
    w.defenders = {attacker ? country::baltora : s.player};
    w.score = score;
    s.wars.push_back(w);
  }
  // The recipient is either a country index or kWorldChannel, which turns the letter into a forum
  // post.
  static LeaderMessage letter(std::int64_t id, int from, std::int64_t to, const char* text) {
    LeaderMessage m;
    m.id = id;
    m.from = from;
    m.to = to;
    m.text = text;
    return m;
  }
};

TEST_F(DashboardCardsTest, TheMonthCardShowsItsSparklineFromThreeMonths) {
  for (std::size_t months : {2u, 3u}) {
    GameState s = world();
    // The months are identical, so the number of entries is all that differs between the two runs.
    own(s).history.assign(months, snap(4, 1000, 100, 50, 100));
    GameController& c = open(std::move(s));
    QWidget* card = show(monthCard(c, page));
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("month-sparkline")) != nullptr, months == 3) << months;
    findByName<QAbstractButton>(card, QStringLiteral("card-action"))->click();
    EXPECT_EQ(navigator.requests.back().name, ShowRankingSheet::name);
    // The card was built on this controller, so it goes before the next round opens another.
    delete card;
  }
}

TEST_F(DashboardCardsTest, QuickActionsFollowWarAndPeaceAndLeadToTheirPanels) {
  // War changes the seventh tile alone among those checked: strikes in wartime, laws in peace. The
  // tiles clicked further down must lead to the same places in both rounds.
  for (bool atWar : {false, true}) {
    GameState s = world();
    if (atWar) war(s, true, 0);
    GameController& c = open(std::move(s));
    const std::vector<QuickAction> actions = quickActions(c);
    // Has to stop the test on a wrong count, because actions[6] is read next.
    ASSERT_EQ(actions.size(), 8u);
    EXPECT_EQ(actions[6].label, atWar ? QStringLiteral("الضربات") : QStringLiteral("القوانين"));
    QWidget* grid = show(quickActionsCard(c, page));
    QTest::mouseClick(findByName(grid, QStringLiteral("quick-6")), Qt::LeftButton, {}, QPoint(10, 10));
    if (atWar)
      EXPECT_EQ(navigator.last<ShowMilitarySheet>().tab, 3);
    else
      EXPECT_EQ(navigator.requests.back().name, ShowPoliticsSheet::name);
    QTest::mouseClick(findByName(grid, QStringLiteral("quick-0")), Qt::LeftButton, {}, QPoint(10, 10));
    // The first tile opens the buildings panel on tab 1, whereas the projects card opens it on tab
    // 0.
    EXPECT_EQ(navigator.last<ShowBuildings>().tab, 1);
    // A click on the tile's icon, a drawing inside it, is the tile's too.
    QWidget* tile = findByName(grid, QStringLiteral("quick-3"));
    const QPoint icon(tile->width() / 2, 28);
    // childAt gives the child widget under the point, or null if the tile itself is hit there, in
    // which case the click below would prove nothing.
    QWidget* under = tile->childAt(icon);
    ASSERT_NE(under, nullptr);
    // The click is sent straight to the child, with the point converted to its coordinates. It
    // reaches the tile if the child lets the event pass to its parent or is transparent to the
    // mouse.
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(tile, icon));
    EXPECT_EQ(navigator.requests.back().name, ShowResearchSheet::name);
    QTest::mouseClick(findByName(grid, QStringLiteral("quick-7")), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(navigator.requests.back().name, ShowFeatureFinder::name);
    delete grid;
  }
}

TEST_F(DashboardCardsTest, TheRoundCardPlacesThePlayerByCountryAndOpensSeasonAndStore) {
  struct Case {
    const char* name;
    std::vector<LeaderEntry> rows;
    bool noGold;
    QString line1End;
  };
  // The board rows need the countries' names before any controller exists, so they are read from a
  // throwaway state.
  GameState probe = world();
  const std::string mine = probe.nameOf(probe.player);
  const std::string other = probe.nameOf(country::baltora);
  // The player's row is recognised by its country name, as the leader name in it is arbitrary.
  // Listed second of two rows, it gives "2 من 2"; without such a row the line gives the number of
  // players instead.
  const Case cases[] = {
      {"second of two",
       {{.name = "سالم", .countryAr = other, .points = 9}, {.name = "أنا", .countryAr = mine, .points = 3}},
       false,
       QStringLiteral(" · مركزك 2 من 2")},
      {"off the board",
       {{.name = "سالم", .countryAr = other, .points = 9}},
       true,
       QStringLiteral(" · لاعب واحد")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameController& c = open(world());
    test::FakeOnlineSession link;
    // With ng set the store button must be missing, while the season button stays.
    link.info = RoundInfo{.id = 7, .board = k.rows, .ng = k.noGold};
    // The link is down although the round's details are present: the card still shows them and
    // adds the offline mark.
    link.up = false;
    c.online().setSession(&link);
    QWidget* card = show(roundCard(c, page));
    const QString line1 = findByName<LineText>(card, QStringLiteral("round-line1"))->text();
    EXPECT_EQ(line1, QStringLiteral("الجولة 7") + k.line1End);
    EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("round-offline")), nullptr);
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("open-store")) != nullptr, !k.noGold);
    QTest::mouseClick(findByName(card, QStringLiteral("open-season")), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(navigator.requests.back().name, ShowSeason::name);
    if (!k.noGold) {
      QTest::mouseClick(findByName(card, QStringLiteral("open-store")), Qt::LeftButton, {}, QPoint(3, 3));
      EXPECT_EQ(navigator.requests.back().name, ShowStore::name);
    }
    delete card;
    // The session above is a local that the controller was given by address, so the controller has
    // to go before the loop body ends.
    controller.reset();
  }
}

TEST_F(DashboardCardsTest, AWarsScoreIsSeenFromThePlayersSide) {
  struct Case {
    bool attacker;
    double score;
    double meter;
    QString figure;
    unsigned int color;
  };
  // A defender sees the stored score with its sign turned: 30 becomes -30. The meter maps -100 to
  // 100 onto 0 to 1, so -30 gives (100 - 30) / 200 = 0.35 and +40 gives 140 / 200 = 0.7. A score
  // of zero already counts as green and is written "+0".
  const Case cases[] = {
      {false, 30, 0.35, QStringLiteral("-30"), Kit::red},
      {true, -30, 0.35, QStringLiteral("-30"), Kit::red},
      {true, 0, 0.5, QStringLiteral("+0"), Kit::green},
      {false, -40, 0.7, QStringLiteral("+40"), Kit::green},
  };
  for (const Case& k : cases) {
    GameState s = world();
    war(s, k.attacker, k.score);
    GameController& c = open(std::move(s));
    QWidget* card = show(warsCard(c, page));
    EXPECT_DOUBLE_EQ(findByName<MeterBar>(card, QStringLiteral("war-0-meter"))->value(), k.meter);
    QLabel* figure = findByName<QLabel>(card, QStringLiteral("war-0-score"));
    EXPECT_EQ(figure->text(), k.figure);
    EXPECT_EQ(figure->palette().color(QPalette::WindowText).rgba(), k.color);
    // The plan button is reached through the same card in each case, so it must work whichever
    // side the player is on.
    findByName<QAbstractButton>(card, QStringLiteral("wars-plan"))->click();
    EXPECT_EQ(navigator.requests.back().name, ShowOperationPlanner::name);
    delete card;
  }
}

TEST_F(DashboardCardsTest, TheArmiesCardListsFiveAndKnowsTheSea) {
  GameState empty = world();
  // An empty card shows its own message and has no bases entry. It is deleted before the second
  // controller is opened.
  GameController& none = open(std::move(empty));
  QWidget* card = show(armiesCard(none, page));
  EXPECT_EQ(title(card), QStringLiteral("جيوشنا (0)"));
  EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("armies-empty")), nullptr);
  EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("armies-bases")), nullptr);
  delete card;

  GameState s = world();
  // Six armies against a limit of five rows: the title still counts 6, army-4 is the last row and
  // army-5 must not exist.
  for (int i = 0; i < 6; ++i)
    s.armies.emplace_back(s.newId(), s.player, "فيلق " + std::to_string(i), province::arvCapital,
                          UnitMap{{UnitType::infantry, 2}});
  // Index of the first army added here. It corresponds to row 0, since world removed the player's
  // earlier ones.
  const std::size_t first = s.armies.size() - 6;
  // A sea target is what marks an army as being at sea: its place line ends with that note and its
  // move button is disabled.
  s.armies[first].seaTarget = 4;
  // The route has two steps, and the row must name the last one, arvWest, as the destination, not
  // the next stop.
  s.armies[first + 1].path = {province::arvNorth, province::arvWest};
  GameController& c = open(std::move(s));
  card = show(armiesCard(c, page));
  EXPECT_EQ(title(card), QStringLiteral("جيوشنا (6)"));
  EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("army-4")), nullptr);
  EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("army-5")), nullptr);
  EXPECT_TRUE(findByName<LineText>(card, QStringLiteral("army-0-where"))
                  ->text()
                  .endsWith(QStringLiteral(" · في البحر")));
  EXPECT_FALSE(findByName<QAbstractButton>(card, QStringLiteral("army-0-move"))->isEnabled());
  // Read through the controller because s has been moved from.
  const QString west = QString::fromStdString(c.state().atlasRef().provinces[province::arvWest].nameAr);
  EXPECT_TRUE(findByName<LineText>(card, QStringLiteral("army-1-where"))
                  ->text()
                  .endsWith(QStringLiteral(" ← ") + west));
  findByName<QAbstractButton>(card, QStringLiteral("army-1-move"))->click();
  // The request carries the army's id, not its row number, so it stays right when the rows and the
  // state's list are numbered differently.
  EXPECT_EQ(navigator.last<ShowDeploySheet>().army, c.state().armies[first + 1].id);
  findByName<QAbstractButton>(card, QStringLiteral("army-1-map"))->click();
  EXPECT_EQ(navigator.last<ShowArmyOnMap>().army, c.state().armies[first + 1].id);
  delete card;
}

TEST_F(DashboardCardsTest, TheInboxCountsProposalsAndUnreadLetters) {
  struct Case {
    const char* name;
    int proposals;
    QString title;
    QString action;
  };
  // Two proposals and one unread letter make 3 awaiting an answer, and the button leads to
  // diplomacy. Without proposals the title, the button's label and its target all switch to the
  // letters.
  const Case cases[] = {
      {"two proposals and one letter", 2, QStringLiteral("بانتظار ردك (3)"), QStringLiteral("الرد")},
      {"only the letter", 0, QStringLiteral("رسائل جديدة (1)"), QStringLiteral("اقرأ")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = world();
    for (int i = 0; i < k.proposals; ++i)
      s.proposals.push_back(
          Proposal{.id = i + 1, .from = country::kestria, .to = s.player, .title = "حلف دفاعي"});
    s.messages.push_back(letter(7, country::baltora, s.player, "مرحباً"));
    s.messages.push_back(letter(5, country::kestria, s.player, "قديمة"));  // already seen
    // The seen mark is kept for each sender under "ms_" and the country index, and holds a letter
    // id. At 5 it covers letter 5 itself, so Kestria's letter is neither counted nor listed.
    s.stats.insertOrAssign("ms_" + std::to_string(country::kestria), 5);
    GameController& c = open(std::move(s));
    QWidget* card = show(inboxCard(c, page));
    EXPECT_EQ(title(card), k.title);
    auto* action = findByName<TextButton>(card, QStringLiteral("card-action"));
    EXPECT_EQ(action->label(), k.action);
    action->click();
    if (k.proposals)
      EXPECT_EQ(navigator.last<ShowDiplomacySheet>().tab, 0);
    else
      EXPECT_EQ(navigator.requests.back().name, ShowLetters::name);
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("inbox-letter-1")), nullptr);
    QTest::mouseClick(findByName(card, QStringLiteral("inbox-letter-0")), Qt::LeftButton, {}, QPoint(5, 5));
    // A click on a letter opens the conversation with its sender, here Baltora, not the general
    // list.
    EXPECT_EQ(navigator.last<ShowLetters>().country, country::baltora);
    // By default a QLabel guesses whether its text is rich text, so a letter containing tags would
    // be rendered as markup. Plain text shows it as written.
    for (QLabel* label : card->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
    delete card;
  }
}

TEST_F(DashboardCardsTest, TheForumLeavesMutedSendersOut) {
  GameState s = world();
  s.messages.push_back(letter(1, country::baltora, kWorldChannel, "أولى"));
  s.messages.push_back(letter(2, country::kestria, kWorldChannel, "من مكتوم"));
  s.messages.push_back(letter(3, s.player, kWorldChannel, "مني"));
  // Muting is a stat under "mute_" and the country index. It removes the post from the list and
  // from the count of new ones.
  s.stats.insertOrAssign("mute_" + std::to_string(country::kestria), 1);
  GameController& c = open(std::move(s));
  QWidget* card = show(worldChatCard(c, page));
  // The newest post comes first and the player's own is signed "أنت". With post 2 muted, post 1
  // moves up to the second row. The title says 1 new because the player's own post does not count
  // as unread.
  EXPECT_EQ(findByName<LineText>(card, QStringLiteral("forum-post-0-from"))->text(), QStringLiteral("أنت: "));
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("forum-post-1-text"))->text(), QStringLiteral("أولى"));
  EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("forum-post-2")), nullptr);
  EXPECT_EQ(title(card), QStringLiteral("المنبر الدولي (1 جديد)"));
  delete card;
}

TEST_F(DashboardCardsTest, NewsIsBoldFromTwoAndBreakingFromThree) {
  GameState s = world();
  // Removes the fixture's own news, so that the row numbers below refer to these three items.
  s.news.clear();
  s.addNews(NewsItem(1, NewsKind{}, "عادي", NewsOptions{.importance = 1}));
  s.addNews(NewsItem(1, NewsKind{}, "مهم", NewsOptions{.importance = 2}));
  s.addNews(NewsItem(1, NewsKind{}, "كبير", NewsOptions{.importance = 3}));
  GameController& c = open(std::move(s));
  QWidget* card = show(newsCard(c, page));
  // The item added last comes first. Importance 1 is plain, 2 is bold behind a bullet, and 3 is
  // bold and red with the breaking prefix in place of the bullet.
  const struct {
    const char* name;
    QString text;
    bool bold;
    unsigned int color;
  } cases[] = {
      {"news-0", QStringLiteral("عاجل: كبير"), true, Kit::red},
      {"news-1", QStringLiteral("• مهم"), true, 0xFFE2E8F0},
      {"news-2", QStringLiteral("• عادي"), false, 0xFFE2E8F0},
  };
  for (const auto& k : cases) {
    QLabel* line = findByName<QLabel>(card, QString::fromLatin1(k.name));
    EXPECT_EQ(line->text(), k.text);
    // Accepts heavier weights than Bold as well, so the rule tested is bold or not, rather than
    // one exact weight.
    EXPECT_EQ(line->font().weight() >= QFont::Bold, k.bold) << k.name;
    EXPECT_EQ(line->palette().color(QPalette::WindowText).rgba(), k.color) << k.name;
  }
  delete card;
}

TEST_F(DashboardCardsTest, TheProjectsCardShowsTheQueueAndItsProgress) {
  GameController& idle = open(world());
  QWidget* card = show(projectsCard(idle, page));
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("projects-empty"))->text(),
            QStringLiteral("لا مشاريع جارية. اضغط \"مشروع جديد\" لتبني مصنعاً أو محطة أو مزرعة."));
  findByName<QAbstractButton>(card, QStringLiteral("card-action"))->click();
  EXPECT_EQ(navigator.last<ShowBuildings>().tab, 0);
  delete card;

  GameState s = world();
  const struct {
    double days, total, progress;
  } cases[] = {{5, 20, 0.75}, {0, 0, 1}, {30, 20, 0}, {1, 4, 0.75}, {2, 4, 0.5}};
  for (const auto& k : cases)
    own(s).construction.push_back(
        ConstructionProject{.province = province::arvCapital, .days = k.days, .totalDays = k.total});
  GameController& c = open(std::move(s));
  card = show(projectsCard(c, page));
  for (int i = 0; i < 4; ++i) {
    auto* meter = findByName(card, QStringLiteral("project-") + QString::number(i))->findChild<MeterBar*>();
    ASSERT_NE(meter, nullptr);
    EXPECT_DOUBLE_EQ(meter->value(), cases[i].progress) << i;
  }
  EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("project-4")), nullptr);
  const CountryState& mine = c.state().countries[static_cast<std::size_t>(c.state().player)];
  // The busy and capacity figures come from the engine's own rules, so the test checks that the
  // card agrees with them instead of repeating numbers.
  EXPECT_EQ(title(card),
            QStringLiteral("المشاريع (") + QString::number(c.sim().build().busy(mine)) + QStringLiteral("/") +
                QString::number(c.sim().build().constructionCapacity(mine)) + QStringLiteral(")"));
  delete card;
}

TEST_F(DashboardCardsTest, TheNationCardLeadsToRankingDossierAndItsFigures) {
  GameState s = world();
  own(s).approval = 49.6;
  GameController& c = open(std::move(s));
  QWidget* card = show(nationCard(c, page));
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("nation-rank"))->text(),
            QStringLiteral("#") +
                QString::number(c.state().countries[static_cast<std::size_t>(c.state().player)].rank));
  // The emblem and the dossier button sit on the same card but lead to different places, so a
  // click on one must not be taken for the other.
  QTest::mouseClick(findByName(card, QStringLiteral("nation-emblem")), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(navigator.requests.back().name, ShowRankingSheet::name);
  QTest::mouseClick(findByName(card, QStringLiteral("nation-dossier")), Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(navigator.last<ShowCountrySheet>().country, c.state().player);
  // Economy and treasury share one panel; approval leads to politics and power to the military.
  const struct {
    const char* tile;
    std::string_view entry;
  } taps[] = {{"nation-gdp", ShowEconomySheet::name},
              {"nation-treasury", ShowEconomySheet::name},
              {"nation-approval", ShowPoliticsSheet::name},
              {"nation-power", ShowMilitarySheet::name}};
  for (const auto& k : taps) {
    QTest::mouseClick(findByName(card, QString::fromLatin1(k.tile)), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(navigator.requests.back().name, k.entry) << k.tile;
  }
  delete card;
}

// Every line of the nation card's tiles stands whole at the dashboard's width, in dollars and in dinars.
TEST_F(DashboardCardsTest, TheNationTilesShowTheirLinesUncut) {
  for (const char* scenario : {"world2026", "medieval1200"}) {
    SCOPED_TRACE(scenario);
    GameState s = fixtureState(scenario);
    own(s).treasury = 1.2e6;
    own(s).lastDayBalance = 20.3;
    own(s).gdp = 25'200;
    GameController& c = open(std::move(s));
    // Not passed through show, which would fix the width at 440; the loop sets each width itself.
    QWidget* card = nationCard(c, page);
    for (int width : {360, 400, 440, 480}) {
      card->resize(width, card->heightForWidth(width) > 0 ? card->heightForWidth(width) : 800);
      card->show();
      // The new layout must have run before the widths of the lines are read.
      runFrame();
      for (const char* name : {"nation-gdp", "nation-treasury", "nation-approval", "nation-power"})
        for (LineText* line : findByName(card, QString::fromLatin1(name))->findChildren<LineText*>())
          EXPECT_GE(line->width(), line->sizeHint().width())
              << width << " " << name << " " << line->text().toStdString();
    }
    delete card;
  }
}

// Advice tiles wear their level's colour: a 13 % fill under a 50 % border, the action as plain text.
TEST_F(DashboardCardsTest, AlertTilesTakeTheirLevelsColour) {
  GameController& c = open(world());
  const std::pair<AdviceLevel, unsigned int> cases[] = {
      {AdviceLevel::danger, 0xFFEF4444}, {AdviceLevel::warning, 0xFFF59E0B}, {AdviceLevel::tip, 0xFF38BDF8}};
  for (const auto& [level, colour] : cases) {
    SCOPED_TRACE(static_cast<int>(level));
    Advice a;
    a.id = QStringLiteral("x");
    a.level = level;
    a.title = QStringLiteral("الخزينة فارغة");
    a.text = QStringLiteral("اقترض أو ارفع الضرائب");
    a.actionLabel = QStringLiteral("أصلح");
    // The cast yields null if the tile is of another type, and the assertion stops the test before
    // its colours are read.
    auto* tile = dynamic_cast<TapCard*>(show(alertTile(c, a, QStringLiteral("tile"), page)));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->fill(), withAlpha(colour, 0.13));
    EXPECT_EQ(tile->border(), withAlpha(colour, 0.5));
    EXPECT_NE(findByName<TextButton>(tile, QStringLiteral("tile-action")), nullptr);
    delete tile;
  }
}

// The nation card: the name large and heavy, the emblem framed in its tier colour over a radial
// blend, the panel fading from the country's colour into the era's with a shadow of that colour.
TEST_F(DashboardCardsTest, TheNationCardWearsItsTierAndCountryColours) {
  // Ranks on both sides of each edge: 1 stands alone, 2 and 3 share a colour, 4 to 10 share the
  // next, and 11 starts the last.
  const struct {
    std::int64_t rank;
    unsigned int tier;
  } tiers[] = {{1, 0xFFF59E0B}, {2, 0xFFCBD5E1},  {3, 0xFFCBD5E1},
               {4, 0xFFD97706}, {10, 0xFFD97706}, {11, 0xFF38BDF8}};
  for (const auto& t : tiers) {
    SCOPED_TRACE(t.rank);
    GameState s = world();
    own(s).rank = t.rank;
    GameController& c = open(std::move(s));
    auto* card = dynamic_cast<TapCard*>(show(nationCard(c, page)));
    ASSERT_NE(card, nullptr);
    auto* emblem = dynamic_cast<TapCard*>(findByName(card, QStringLiteral("nation-emblem")));
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->border(), argb(t.tier));
    EXPECT_DOUBLE_EQ(emblem->borderWidth(), 2);
    EXPECT_TRUE(emblem->radial());
    // Centre and rim are the same tier colour at 35 % and 8 %, so the blend differs in opacity and
    // not in hue.
    EXPECT_EQ(emblem->fill(), withAlpha(t.tier, 0.35));
    EXPECT_EQ(emblem->fillEnd(), withAlpha(t.tier, 0.08));
    // The name and the panel do not depend on the rank in this table, so checking them once is
    // enough.
    if (t.rank == 1) {
      QLabel* name = findByName<QLabel>(card, QStringLiteral("nation-name"));
      // QFontInfo reports the font actually used on screen, which can differ from the one
      // requested.
      EXPECT_EQ(QFontInfo(name->font()).pixelSize(), static_cast<int>(kNationNameSize));
      EXPECT_EQ(name->font().weight(), QFont::Black);
      EXPECT_EQ(card->fillEnd(), eraCardColor());
      EXPECT_TRUE(card->shadow().isValid());
      // Equal ends would leave a flat panel and still satisfy the checks above.
      EXPECT_NE(card->fill(), card->fillEnd());
    }
    delete card;
    controller.reset();
  }
}

TEST_F(DashboardCardsTest, UnreadCountsHonourTheMarksMutesAndTheAdministration) {
  struct Case {
    const char* name;
    std::function<void(GameState&)> set;
    // The mark for the administration's letters is held by the online part of the controller and
    // not in the stats, so it is set after opening instead of inside set.
    std::int64_t adminSeen;
    int letters, world;
  };
  const std::string fromB = std::to_string(country::baltora);
  // Each case starts from the letters with ids 4 and 6, which count as 2. A seen mark of 4 leaves
  // one and a cleared mark of 9 leaves none. An administration letter makes 3, while the player's
  // reply to it adds nothing. In the forum case the mark "ms_-1" at 10 covers the first post, 12
  // is the player's own and 13 is muted, so post 11 alone remains.
  const Case cases[] = {
      {"two new letters", {}, 0, 2, 0},
      {"the seen mark covers the first", [&](GameState& s) { s.stats.insertOrAssign("ms_" + fromB, 4); }, 0,
       1, 0},
      {"the cleared mark covers both", [&](GameState& s) { s.stats.insertOrAssign("mclr_" + fromB, 9); }, 0,
       0, 0},
      {"an administration letter counts until seen",
       [](GameState& s) {
         s.adminLetters.push_back(AdminLetter{.id = 3, .to = s.player, .text = "تنبيه"});
         s.adminLetters.push_back(AdminLetter{.id = 4, .to = s.player, .text = "ردي", .fromPlayer = true});
       },
       0, 3, 0},
      {"a seen administration letter",
       [](GameState& s) { s.adminLetters.push_back(AdminLetter{.id = 3, .to = s.player}); }, 3, 2, 0},
      {"forum posts by others past the mark, muted left out",
       [&](GameState& s) {
         s.messages.push_back(letter(10, country::kestria, kWorldChannel, "أ"));
         s.messages.push_back(letter(11, country::sundar, kWorldChannel, "ب"));
         s.messages.push_back(letter(12, s.player, kWorldChannel, "مني"));
         s.messages.push_back(letter(13, country::mirel, kWorldChannel, "ج"));
         s.stats.insertOrAssign("ms_-1", 10);
         s.stats.insertOrAssign("mute_" + std::to_string(country::mirel), 1);
       },
       0, 2, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = world();
    s.messages.push_back(letter(4, country::baltora, s.player, "أولى"));
    s.messages.push_back(letter(6, country::baltora, s.player, "ثانية"));
    // A letter written by the player, which must not count as unread even though its id is the
    // highest of the three.
    s.messages.push_back(letter(8, s.player, country::baltora, "مني إليه"));
    // The first case has no function, and calling an empty std::function throws.
    if (k.set) k.set(s);
    GameController& c = open(std::move(s));
    c.online().setAdminSeen(k.adminSeen);
    EXPECT_EQ(unreadLetters(c), k.letters);
    EXPECT_EQ(unreadWorld(c), k.world);
    // The badge on the letters tile is the sum of both counts, so forum posts and private letters
    // share one number.
    EXPECT_EQ(quickActions(c)[4].badge, k.letters + k.world);
  }
}

TEST_F(DashboardCardsTest, TheOperationsCardCountsWhatThePlayerCanSee) {
  GameState s = world();
  // All the operations carry the same id, target and name, so the cases differ just in who attacks
  // whom and in the status.
  auto op = [](int owner, int defender, OpStatus status = OpStatus::active) {
    MilitaryOperation o(3, owner, defender, province::arvWest, Doctrine{}, "عاصفة", 0, {}, {}, {}, {});
    o.status = status;
    return o;
  };
  s.militaryOps.push_back(op(s.player, country::baltora));
  s.militaryOps.push_back(op(country::baltora, s.player));  // known at 31
  s.militaryOps.push_back(op(country::kestria, s.player));  // known at 30
  s.militaryOps.push_back(op(s.player, country::kestria, OpStatus::success));
  // Another country's operation against the player shows only when the knowledge of that country
  // is above 30: 31 reveals Baltora's and 30 keeps Kestria's hidden.
  s.setKnows(s.player, country::baltora, 31);
  s.setKnows(s.player, country::kestria, 30);
  GameController& c = open(std::move(s));
  QWidget* card = show(opsCard(c, page));
  // The player's own active operation and Baltora's make 2. The finished one is left out although
  // it belongs to the player, so op-1 is the last row.
  EXPECT_EQ(title(card), QStringLiteral("العمليات العسكرية (2)"));
  EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("op-1")), nullptr);
  EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("op-2")), nullptr);
  findByName<QAbstractButton>(card, QStringLiteral("card-action"))->click();
  EXPECT_EQ(navigator.requests.back().name, ShowOperations::name);
  delete card;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
