// The help, reports and news sheets on the real worlds: Egypt after two months
// of 2026 and France in 1200, opened through the program's own Navigator.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/kelvora_app.h"
#include "features/country/feed_chip.h"
#include "features/country/help_sheet.h"
#include "features/country/news_sheet.h"
#include "features/country/reports_sheet.h"
#include "features/game/news_ticker.h"
#include "game/controller_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "ui/game_sheet.h"
#include "ui/map/map_camera.h"
#include "ui/navigator.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"

namespace dravik {
// Plays two real worlds forward on the controller's own clock, then opens the help, reports and
// news sheets through the installed Navigator and compares what they show with the engine's state.
// start() builds the game, navigate() opens a sheet, runFrame() lets it appear, and sheet() with
// labels() reads it back. The steps share one app, page and controller, so a sheet has to be gone
// before the next opens: sheet() answers only while exactly one exists. Pictures are a by-product
// and decide no result.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class FeedSheetsRealWorldTest : public test::ControllerTest {
 protected:
  void SetUp() override {
    registerPanels(navigator);
    // The Navigator gets a pointer to this fixture's member, which is why TearDown has to install
    // nullptr before the member dies.
    Navigator::install(&navigator);
    page = test::showBlankPage(app, QSize(600, 1000));
  }
  // The sheets go first because they were opened on the controller that the next line destroys.
  // The last call then removes what Qt still holds for deferred deletion while the app is alive.
  void TearDown() override {
    closeSheets();
    controller.reset();
    Navigator::install(nullptr);
    runDeferredDeletes();
  }

  // Days are counted from the scenario's own first day. The returned reference stays good until
  // TearDown resets the controller.
  GameController& start(const GameAssetsPtr& assets, const char* player, std::string_view scenario,
                        int days) {
    ScenarioBuilder builder(assets->atlas, assets->catalog);
    controller = std::make_unique<GameController>(assets, profile,
                                                  builder.build(Difficulty::normal, player, scenario, 7),
                                                  SaveService(dir.path() + QStringLiteral("/saves")));
    controller->map().camera().setViewport(QSizeF(600, 1000));
    // Days pass on the controller's own clock, so alerts and news are recorded as in play.
    const std::int64_t until = controller->state().day + days;
    // Each pass moves the fake clock by the length of one day at speed 4 until the state reaches
    // the target day. The speed is set again on every pass, so a change made during one day does
    // not carry over into the next.
    while (controller->state().day < until) {
      controller->clock().setSpeed(4);
      clock.advance(DayClock::kDayMs[4]);
    }
    // Paused before the frame runs, so the state the tests compare with stays on the day just
    // reached.
    controller->clock().pause();
    runFrame();
    return *controller;
  }

  // Null stands for no sheet and also for two or more, so a sheet left over from an earlier step
  // fails the same checks as one that never opened.
  SheetRoute* sheet() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.size() == 1 ? sheets.front() : nullptr;
  }
  // Closing alone is not enough: a route waiting for deferred deletion is still a child of the
  // app, and findChildren would count it in sheet().
  void closeSheets() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    runDeferredDeletes();
  }
  void click(const QString& name) {
    auto* w = findByName<QWidget>(sheet(), name);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    runFrame();
    runDeferredDeletes();
  }
  // Collecting also checks each label, so a call that drops the result still tests the open sheet.
  // The root must not be null.
  std::vector<QString> labels(QWidget* root) {
    std::vector<QString> out;
    for (QLabel* l : root->findChildren<QLabel*>()) {
      // Left on automatic detection, a QLabel would render text that looks like markup as rich
      // text.
      EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
      EXPECT_EQ(l->layoutDirection(), Qt::RightToLeft) << l->text().toStdString();
      out.push_back(l->text());
    }
    return out;
  }
  bool anyStartsWith(const std::vector<QString>& texts, const QString& head) {
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(head); });
  }
  /// Saves the window as shown under $DRAVIK_SHOT_DIR when it is set.
  void shoot(const QString& name) {
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    // An unset variable reads as empty, so an ordinary run writes no pictures.
    if (shots.isEmpty()) return;
    runFrame();
    app.grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }
  void helpShots(const QString& era) {
    navigate(page, controller.get(), ShowHelpSheet{.topic = QStringLiteral("goal")});
    runFrame();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(findByName<HelpCard>(sheet(), QStringLiteral("help-card-goal"))->unfolded());
    labels(sheet());
    shoot(QStringLiteral("help-topic-") + era);
    findByName<QLineEdit>(sheet(), QStringLiteral("help-search"))->setText(QStringLiteral("كهرباء"));
    runFrame();
    shoot(QStringLiteral("help-search-") + era);
    closeSheets();
  }

  Navigator navigator;
  KelvoraApp app;
  QWidget* page = nullptr;
  std::unique_ptr<GameController> controller;
};

TEST_F(FeedSheetsRealWorldTest, EgyptAfterTwoMonths) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  GameController& c = start(loading.result(), "EGY", "world2026", 60);
  const GameState& s = c.state();
  ASSERT_FALSE(c.alerts().log().empty());
  // There has to be something unread here, or the later check that opening the reports brings the
  // count to zero would prove nothing.
  ASSERT_GT(c.alerts().unread(), 0);

  // A row that names a province; the engine's own, else one more day brings one.
  auto placed = [&c] {
    // The rows are worked out anew on each call because the extra day below can change the log.
    // The index returned is also the number in the row's object name, which the click uses.
    const std::vector<ReportRow> rows = ourReports(c.state(), c.alerts().log(), std::nullopt);
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].province) return static_cast<int>(i);
    return -1;
  };
  if (placed() < 0) {
    SimNotice notice(
        NoticeKind::construction, "اكتمل البناء في العاصمة",
        {.province = s.atlasRef().countries[static_cast<std::size_t>(s.player)].capitalProvince});
    notice.country = s.player;
    // The notice goes into the simulation and a day is run, so it reaches the alerts by the
    // controller's path instead of being written into the log.
    c.simForTests().notices.push_back(std::move(notice));
    c.clock().setSpeed(4);
    clock.advance(DayClock::kDayMs[4]);
    c.clock().pause();
  }
  const int row = placed();
  ASSERT_GE(row, 0);
  // Copied out as a number, since the list of rows is a temporary that ends with this statement.
  const int province = *ourReports(s, c.alerts().log(), std::nullopt)[static_cast<std::size_t>(row)].province;

  navigate(page, &c, ShowReports{});
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  // Opening the sheet is enough to mark the alerts read; no row has been pressed yet.
  EXPECT_EQ(c.alerts().unread(), 0);
  const std::vector<QString> ours = labels(sheet());
  EXPECT_TRUE(anyStartsWith(ours, QString::fromStdString(c.alerts().log().front().notice->text)));
  shoot(QStringLiteral("reports-ours-modern"));
  click(QStringLiteral("report-row-") + QString::number(row));
  // Pressing a row that names a province closes the sheet, selects that province and moves the
  // camera to it at zoom 3.
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_EQ(c.selection().selectedProvince(), province);
  EXPECT_NEAR(c.map().camera().zoom(), 3.0, 1e-6);

  // The headlines: the atlas's nuclear states and the wars in progress.
  navigate(page, &c, ShowReports{});
  runFrame();
  click(QStringLiteral("reports-tab-world"));
  const std::vector<QString> world = labels(sheet());
  int armed = 0;
  for (std::size_t i = 0; i < s.atlasRef().countries.size(); ++i) {
    const CountryDef& d = s.atlasRef().countries[i];
    // A state counts only if the atlas marks it nuclear and it is still alive with warheads left;
    // one whose count fell to 0 is skipped.
    if (!d.nuclear || !s.countries[i].alive || s.countries[i].warheads <= 0) continue;
    ++armed;
    EXPECT_TRUE(anyStartsWith(world, QString::fromStdString(d.nameAr) + QStringLiteral(": تملك سلاحاً نووياً")))
        << d.id;
  }
  // Keeps the loop above from passing with next to nothing checked.
  EXPECT_GE(armed, 5);
  for (const War& w : s.wars) {
    if (!w.active) continue;
    const QString line = QString::fromStdString(s.nameOf(static_cast<int>(w.leaderA()))) +
                         QStringLiteral(" ضد ") +
                         QString::fromStdString(s.nameOf(static_cast<int>(w.leaderD())));
    EXPECT_TRUE(std::find(world.begin(), world.end(), line) != world.end()) << line.toStdString();
  }
  shoot(QStringLiteral("reports-world-modern"));
  closeSheets();

  // The ticker's breaking item opens the breaking list.
  if (NewsTicker::pickItems(s).empty()) {
    c.stateForTests().addNews(NewsItem(s.day, NewsKind::world, "قمة عالمية طارئة", {.importance = 3}));
    c.refresh();
  }
  auto* ticker = new NewsTicker(c, page);
  ticker->resize(560, 26);
  ticker->show();
  runFrame();
  ASSERT_FALSE(ticker->shown().empty());
  QTest::mouseClick(ticker, Qt::LeftButton, {}, QPoint(100, 10));
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  const std::vector<QString> breaking = labels(sheet());
  EXPECT_TRUE(std::find(breaking.begin(), breaking.end(), QStringLiteral("الأخبار العاجلة")) !=
              breaking.end());
  // The breaking list does without the chip named news-chip-own.
  EXPECT_EQ(sheet()->findChild<FeedChip*>(QStringLiteral("news-chip-own")), nullptr);
  EXPECT_TRUE(std::find(breaking.begin(), breaking.end(),
                        QString::fromStdString(ticker->shown().front().titleAr)) != breaking.end());
  shoot(QStringLiteral("news-breaking-modern"));
  closeSheets();
  // The page would keep the ticker as its child, and it would show in the pictures taken next.
  delete ticker;

  navigate(page, &c, ShowNewsSheet{});
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_NE(sheet()->findChild<QWidget*>(QStringLiteral("news-card-0")), nullptr);
  labels(sheet());
  shoot(QStringLiteral("news-modern"));
  closeSheets();

  helpShots(QStringLiteral("modern"));
}

TEST_F(FeedSheetsRealWorldTest, FranceIn1200CarriesItsDates) {
  QFuture<GameAssetsPtr> loading = GameAssets::medieval();
  ASSERT_TRUE(test::await(loading));
  // The checks below look for the year 1200, so the run must stay short enough not to cross into
  // the next year.
  GameController& c = start(loading.result(), "FRA", kMedievalScenario, 30);
  ASSERT_FALSE(c.alerts().log().empty());
  ASSERT_FALSE(c.state().news.empty());

  navigate(page, &c, ShowReports{});
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  const std::vector<ReportRow> rows = ourReports(c.state(), c.alerts().log(), std::nullopt);
  for (const ReportRow& r : rows)
    EXPECT_TRUE(r.secondary.contains(QStringLiteral(" 1200"))) << r.secondary.toStdString();
  labels(sheet());
  shoot(QStringLiteral("reports-ours-medieval"));
  click(QStringLiteral("reports-tab-world"));
  // The wars and the news are dated; the nuclear section has no programmes in 1200.
  const std::vector<ReportSection> headlines = topNews(c.state());
  EXPECT_TRUE(headlines[0].rows.empty());
  // Starts at 1 because section 0 was just required to be empty.
  for (std::size_t i = 1; i < headlines.size(); ++i) {
    for (const ReportRow& r : headlines[i].rows) {
      EXPECT_TRUE(r.secondary.contains(QStringLiteral(" 1200"))) << r.secondary.toStdString();
    }
  }
  labels(sheet());
  shoot(QStringLiteral("reports-world-medieval"));
  closeSheets();

  navigate(page, &c, ShowNewsSheet{});
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  const NewsView news = newsView(c.state(), false, false, false);
  ASSERT_FALSE(news.cards.empty());
  for (const NewsCard& card : news.cards)
    EXPECT_TRUE(card.date.endsWith(QStringLiteral(" 1200"))) << card.date.toStdString();
  labels(sheet());
  shoot(QStringLiteral("news-medieval"));
  closeSheets();

  helpShots(QStringLiteral("medieval"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
