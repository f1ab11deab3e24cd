// The news sheet: the two filters, the breaking list of the ticker, the cards'
// look and dates in both eras, and the text of an empty list.
#include <QLabel>
#include <QTest>

#include "features/country/feed_chip.h"
#include "features/country/news_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

/// Newest first: own/other × importance 1 … 3, then one without a body.
GameState withNews(const std::string& scenario = "world2026") {
  GameState s = fixtureState(scenario);
  s.news.clear();
  const struct {
    const char* title;
    std::int64_t importance;
    bool own;
    NewsKind kind;
  } items[] = {
      {"own3", 3, true, NewsKind::war},      {"other3", 3, false, NewsKind::disaster},
      {"own2", 2, true, NewsKind::economy},  {"other2", 2, false, NewsKind::council},
      {"own1", 1, true, NewsKind::politics}, {"other1", 1, false, NewsKind::science},
  };
  std::int64_t day = 40;
  for (const auto& i : items) {
    NewsItem item(day--, i.kind, i.title);
    item.importance = i.importance;
    item.bodyAr = std::string("نص ") + i.title;
    item.countries = {i.own ? s.player : country::mirel, country::kestria};
    s.news.push_back(std::move(item));
  }
  NewsItem bare(0, NewsKind::peace, "bare");
  bare.importance = 1;
  s.news.push_back(std::move(bare));
  return s;
}

std::vector<QString> titles(const NewsView& v) {
  std::vector<QString> out;
  for (const NewsCard& c : v.cards) out.push_back(c.title);
  return out;
}

TEST(NewsViewTest, FiltersKeepOwnImportantOrBreakingNews) {
  const GameState s = withNews();
  const struct {
    const char* name;
    bool breaking, own, important;
    std::vector<QString> titles;
  } cases[] = {
      {"all", false, false, false, {"own3", "other3", "own2", "other2", "own1", "other1", "bare"}},
      {"own", false, true, false, {"own3", "own2", "own1"}},
      {"important", false, false, true, {"own3", "other3", "own2", "other2"}},
      {"both", false, true, true, {"own3", "own2"}},
      {"breaking", true, false, false, {"own3", "other3"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const NewsView v = newsView(s, k.breaking, k.own, k.important);
    EXPECT_EQ(titles(v), k.titles);
    EXPECT_EQ(v.chips, !k.breaking);
    EXPECT_EQ(v.title, k.breaking ? QStringLiteral("الأخبار العاجلة") : QStringLiteral("الأخبار العالمية"));
  }
}

TEST(NewsViewTest, CardsCarryTheirKindsEdgeTheirWeightAndTheEraDate) {
  const NewsView modern = newsView(withNews(), false, false, false);
  ASSERT_EQ(modern.cards.size(), 7u);
  EXPECT_TRUE(modern.cards[0].breaking);
  EXPECT_TRUE(modern.cards[0].heavy);
  EXPECT_FALSE(modern.cards[2].breaking);
  EXPECT_TRUE(modern.cards[2].heavy);
  EXPECT_FALSE(modern.cards[4].heavy);
  EXPECT_EQ(modern.cards[0].body, QStringLiteral("نص own3"));
  EXPECT_EQ(modern.cards[0].date, QStringLiteral("10 فبراير 2026"));
  EXPECT_TRUE(modern.cards[6].body.isEmpty());
  EXPECT_EQ(modern.cards[6].date, QStringLiteral("1 يناير 2026"));
  const NewsView medieval = newsView(withNews("medieval1200"), false, false, false);
  ASSERT_EQ(medieval.cards.size(), 7u);
  EXPECT_EQ(medieval.cards[0].date, QStringLiteral("10 فبراير 1200"));
  EXPECT_EQ(medieval.cards[6].date, QStringLiteral("1 يناير 1200"));

  const struct {
    NewsKind kind;
    unsigned int edge;
  } edges[] = {
      {NewsKind::war, 0xFFEF4444},       {NewsKind::military, 0xFFEF4444}, {NewsKind::peace, 0xFF22C55E},
      {NewsKind::diplomacy, 0xFFA78BFA}, {NewsKind::council, 0xFFA78BFA},  {NewsKind::economy, 0xFFF59E0B},
      {NewsKind::science, 0xFF38BDF8},   {NewsKind::politics, 0xFFF472B6}, {NewsKind::disaster, 0xFF94A3B8},
      {NewsKind::world, 0xFF94A3B8},
  };
  for (const auto& e : edges) EXPECT_EQ(newsEdge(e.kind), e.edge) << toName(e.kind);
}

class NewsSheetTest : public test::GuidanceTest {
 protected:
  SheetRoute* sheet() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.size() == 1 ? sheets.front() : nullptr;
  }
  int cards() {
    int n = 0;
    while (sheet()->findChild<QWidget*>(QStringLiteral("news-card-") + QString::number(n))) ++n;
    return n;
  }
  void click(const QString& name) {
    auto* w = findByName<QWidget>(sheet(), name);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    runFrame();
    runDeferredDeletes();
  }
};

TEST_F(NewsSheetTest, TheChipsToggleTheirFiltersAndEachOpeningStartsWithBothOff) {
  GameController& c = open(withNews());
  int closed = 0;
  showNewsSheet(page, c, false, [&] { ++closed; });
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_DOUBLE_EQ(sheet()->heightFraction(), 0.9);
  EXPECT_EQ(sheet()->sheet()->height(), static_cast<int>(sheet()->height() * 0.9));
  EXPECT_EQ(cards(), 7);
  click(QStringLiteral("news-chip-own"));
  EXPECT_TRUE(findByName<FeedChip>(sheet(), QStringLiteral("news-chip-own"))->selected());
  EXPECT_EQ(cards(), 3);
  click(QStringLiteral("news-chip-important"));
  EXPECT_EQ(cards(), 2);
  // Only importance 3 wears "عاجل".
  EXPECT_EQ(sheet()->findChildren<QLabel*>(QStringLiteral("news-breaking")).size(), 1);
  click(QStringLiteral("news-chip-own"));
  EXPECT_FALSE(findByName<FeedChip>(sheet(), QStringLiteral("news-chip-own"))->selected());
  EXPECT_EQ(cards(), 4);
  sheet()->close();
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(closed, 1);

  showNewsSheet(page, c);
  runFrame();
  EXPECT_FALSE(findByName<FeedChip>(sheet(), QStringLiteral("news-chip-own"))->selected());
  EXPECT_FALSE(findByName<FeedChip>(sheet(), QStringLiteral("news-chip-important"))->selected());
  EXPECT_EQ(cards(), 7);
  // The card without a body: its title and its date only.
  auto* bare = findByName<QWidget>(sheet(), QStringLiteral("news-card-6"));
  std::vector<QString> shown;
  for (QLabel* l : bare->findChildren<QLabel*>()) shown.push_back(l->text());
  EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("bare"), QStringLiteral("1 يناير 2026")}));
}

TEST_F(NewsSheetTest, BreakingNewsHasNoChipsAndAnEmptyListSaysSo) {
  GameController& c = open(withNews());
  showNewsSheet(page, c, true);
  runFrame();
  EXPECT_EQ(sheet()->findChild<QWidget*>(QStringLiteral("news-chip-own")), nullptr);
  EXPECT_EQ(sheet()->findChild<QWidget*>(QStringLiteral("news-chip-important")), nullptr);
  EXPECT_EQ(cards(), 2);
  bool titled = false;
  for (QLabel* l : sheet()->findChildren<QLabel*>())
    titled = titled || l->text() == QStringLiteral("الأخبار العاجلة");
  EXPECT_TRUE(titled);
  sheet()->close();
  runFrame();
  runDeferredDeletes();

  c.stateForTests().news.clear();
  showNewsSheet(page, c);
  runFrame();
  auto* chips = findByName<QWidget>(sheet(), QStringLiteral("news-chip-own"));
  auto* empty = findByName<EmptyHint>(sheet(), QStringLiteral("news-empty"));
  ASSERT_NE(chips, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->findChild<QLabel*>()->text(), QStringLiteral("لا أخبار بعد"));
  // Under the chips.
  EXPECT_LT(chips->mapTo(sheet(), QPoint(0, 0)).y(), empty->mapTo(sheet(), QPoint(0, 0)).y());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
