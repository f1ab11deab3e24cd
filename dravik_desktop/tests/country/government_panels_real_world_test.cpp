// The government panels on the real worlds. Egypt of 2026 enacts a law from
// its card, is refused one it cannot pay for without a change to its world, is
// refused a constitutional reform and then, with the influence, carries it;
// hands the economy to its minister, whose lines reach the report after the
// next ministers' day; and reads the ranking in the score system's order.
// France of 1200 asks a computer house for a marriage, asks a weaker neighbour
// for fealty and releases a vassal. Pictures go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "features/country/ministers_sheet.h"
#include "features/country/politics_sheet.h"
#include "features/diplomacy/court_sheet.h"
#include "features/economy/ranking_sheet.h"
#include "game/act.h"
#include "game/guidance_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "ui/dialog_route.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/politics/dynasty_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/medieval_state.h"
#include "model/wars.h"
#include "rules/era.h"
#include "rules/laws.h"
#include "rules/traits.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class GovernmentPanelsRealWorldTest : public test::GuidanceTest {
 protected:
  std::pair<QString, bool> toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); }, 5000))
      return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }
  /// What is on screen now, saved as `name`.
  void shoot(const QString& name, QWidget* view) {
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    if (shots.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(shots));
    runFrame();
    view->grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }
  /// The body of a sheet, open on the app as a player sees it.
  template <class Body>
  Body* opened(void (*show)(QWidget*, GameController&, std::function<void()>)) {
    app.resize(520, 900);
    show(page, *controller, {});
    runFrame();
    auto* body = app.findChild<Body*>();
    EXPECT_NE(body, nullptr);
    return body;
  }
  void closeSheets() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    runDeferredDeletes();
  }
  int player() { return controller->state().player; }
};

TEST_F(GovernmentPanelsRealWorldTest, EgyptEnactsALawCarriesAReformDelegatesAndReadsTheRanking) {
  play(loaded(GameAssets::load()), "EGY", "world2026");
  GameState& s = controller->stateForTests();
  ASSERT_EQ(s.atlasRef().countries[static_cast<std::size_t>(player())].id, "EGY");

  // A law the country can pay for, from its card.
  const LawDef* law = nullptr;
  const LawOption* option = nullptr;
  int index = -1;
  for (const LawDef& l : lawDefs()) {
    for (std::size_t i = 0; i < l.options.size() && !law; ++i)
      if (static_cast<int>(i) != own().lawOption(l) && !l.options[i].wartimeOnly &&
          l.options[i].influenceCost > 0 && l.options[i].influenceCost <= own().influence) {
        law = &l, option = &l.options[i], index = static_cast<int>(i);
      }
    if (law) break;
  }
  ASSERT_NE(law, nullptr);
  auto* politics = opened<PoliticsSheet>(showPoliticsSheet);
  ASSERT_NE(politics, nullptr);
  shoot(QStringLiteral("politics-egy"), &app);
  const double influence = own().influence;
  const QString row =
      QStringLiteral("law-") + QString::fromStdString(law->id) + u'-' + QString::number(index);
  findByName<QAbstractButton>(politics, row)->click();
  EXPECT_EQ(toast(),
            std::make_pair(QStringLiteral("صدر القانون: ") + QString::fromStdString(option->name), false));
  EXPECT_DOUBLE_EQ(own().influence, influence - option->influenceCost);
  EXPECT_EQ(own().laws.valueOr(law->id, -1), index);

  // One it cannot pay for is refused and the world stays byte for byte.
  own().influence = 0;
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  const LawCardView card = lawCardView(*controller, *law);
  const LawOptionView* dear = nullptr;
  for (const LawOptionView& o : card.options)
    if (!o.current && !o.warOnly && law->options[static_cast<std::size_t>(o.index)].influenceCost > 0)
      dear = &o;
  ASSERT_NE(dear, nullptr);
  const std::string before = s.toText();
  findByName<QAbstractButton>(politics,
                              QStringLiteral("law-") + card.law + u'-' + QString::number(dear->index))
      ->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("تحتاج ") + *dear->cost + QStringLiteral(" نفوذاً"), true));
  EXPECT_EQ(s.toText(), before);

  // A reform: refused without 120 influence, carried with 130 and enough stability.
  const std::string elected =
      own().government == "parliamentary_republic" ? "presidential_republic" : "parliamentary_republic";
  ASSERT_GT(governmentDef(elected)->electionYears, 0);
  const QString chip = QStringLiteral("reform-") + QString::fromStdString(elected);
  findByName<QAbstractButton>(politics, chip)->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("الإصلاح الدستوري يحتاج 120 نفوذاً"), true));
  EXPECT_EQ(s.toText(), before);
  own().influence = 130;
  own().stability = 45;
  own().legitimacy = 50;
  const std::size_t news = s.news.size();
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  findByName<QAbstractButton>(politics, chip)->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("تم الإصلاح الدستوري"), false));
  EXPECT_EQ(own().government, elected);
  EXPECT_DOUBLE_EQ(own().influence, 10);
  EXPECT_DOUBLE_EQ(own().stability, 30);
  EXPECT_DOUBLE_EQ(own().legitimacy, 60);
  EXPECT_EQ(own().election, s.day + 730);
  EXPECT_GT(s.news.size(), news);
  runDeferredDeletes();
  EXPECT_TRUE(politicsView(*controller).election);
  closeSheets();

  // The economy to its minister; after the next day divisible by 3 the minister's lines are in the report.
  own().delegated.clear();
  own().ministerLog.clear();
  auto* ministers = opened<Ministers>(showMinisters);
  ASSERT_NE(ministers, nullptr);
  findByName<QAbstractButton>(ministers, QStringLiteral("delegate-economy"))->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("تولّى الوزراء المهمة"), false));
  EXPECT_EQ(own().delegated, std::vector<std::string>{"economy"});
  do {
    controller->simForTests().tick();
  } while (s.day % 3 != 0);
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  ASSERT_FALSE(own().ministerLog.empty());
  const MinistersView mv = ministersView(*controller);
  ASSERT_FALSE(mv.log.empty());
  EXPECT_EQ(mv.log.front().text, QString::fromStdString(own().ministerLog.back().text));
  EXPECT_TRUE(mv.log.front().text.startsWith(QStringLiteral("وزير الاقتصاد")));
  shoot(QStringLiteral("ministers-egy"), &app);
  for (QLabel* label : ministers->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  closeSheets();

  // The ranking in the score system's order.
  auto* ranking = opened<Ranking>(showRankingSheet);
  ASSERT_NE(ranking, nullptr);
  std::vector<int> order = controller->sim().score().ranking();
  order.resize(std::min<std::size_t>(order.size(), kRankingRowsShown));
  std::vector<int> rows;
  for (const RankingRowView& r : ranking->view().rows) rows.push_back(r.country);
  EXPECT_EQ(rows, order);
  EXPECT_EQ(rows.size(), kRankingRowsShown);
  EXPECT_TRUE(ranking->view().player);
  shoot(QStringLiteral("ranking-egy"), &app);
  closeSheets();
}

TEST_F(GovernmentPanelsRealWorldTest, FranceOf1200MarriesAsksFealtyAndReleasesAVassal) {
  play(loaded(GameAssets::medieval()), "FRA", kMedievalScenario);
  GameState& s = controller->stateForTests();
  ASSERT_TRUE(isMedieval());
  auto* court = opened<CourtSheet>(showCourtSheet);
  ASSERT_NE(court, nullptr);
  CourtView view = courtView(*controller);
  ASSERT_TRUE(view.crown);
  EXPECT_LE(view.rulers.size(), kRulersListed);
  EXPECT_LE(view.candidates.size(), kFealtyCandidatesShown);
  shoot(QStringLiteral("court-1200"), &app);

  // A marriage with a computer house: the engine's answer is the toast.
  const std::vector<BrideRowView> brides = brideRows(*controller);
  ASSERT_FALSE(brides.empty());
  EXPECT_LE(brides.size(), kBridesShown);
  const int bride = brides.front().country;
  ASSERT_FALSE(s.isPlayer(bride));
  findByName<QAbstractButton>(court, QStringLiteral("court-marry"))->click();
  runFrame();
  auto* dialog = findByName<DialogRoute>(&app, QStringLiteral("court-brides"));
  ASSERT_NE(dialog, nullptr);
  shoot(QStringLiteral("court-brides-1200"), &app);
  findByName<QAbstractButton>(dialog, QStringLiteral("court-bride-") + QString::number(bride))->click();
  const std::pair<QString, bool> answer = toast();
  ASSERT_FALSE(answer.first.isEmpty());
  EXPECT_EQ(answer.second, !s.medievalState.married(player(), bride)) << answer.first.toStdString();
  runDeferredDeletes();

  // Fealty asked of a weaker neighbour; the engine answers either way.
  view = courtView(*controller);
  if (view.candidates.empty()) {
    // Make the first neighbour without an overlord powerless, so one is weak enough.
    for (int n : controller->sim().index.landNeighbors(player())) {
      if (controller->sim().dynasty().overlordOf(n) || s.atWar(player(), n)) continue;
      std::erase_if(s.armies, [n](const Army& a) { return a.owner == n; });
      s.countries[static_cast<std::size_t>(n)].depot.clear();
      controller->sim().military().invalidatePower();
      break;
    }
    controller->refresh();
    runFrame();
    runDeferredDeletes();
    view = courtView(*controller);
  }
  ASSERT_FALSE(view.candidates.empty());
  const int weak = view.candidates.front().country;
  findByName<QAbstractButton>(court, QStringLiteral("court-fealty-") + QString::number(weak))->click();
  const std::pair<QString, bool> fealty = toast();
  EXPECT_FALSE(fealty.first.isEmpty());
  runDeferredDeletes();

  // A vassal set up here is released from its row.
  int vassal = -1;
  for (int c : controller->sim().score().ranking())
    if (c != player() && !controller->sim().dynasty().overlordOf(c) && !s.atWar(player(), c) && c != weak) {
      vassal = c;
      break;
    }
  ASSERT_GE(vassal, 0);
  const std::int64_t bond = signTreaty(s, TreatyType::vassal, player(), vassal).id;
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  findByName<QAbstractButton>(court, QStringLiteral("court-release-") + QString::number(vassal))->click();
  EXPECT_FALSE(toast().first.isEmpty());
  const auto t =
      std::find_if(s.treaties.begin(), s.treaties.end(), [bond](const Treaty& x) { return x.id == bond; });
  ASSERT_NE(t, s.treaties.end());
  EXPECT_FALSE(t->active);
  for (QLabel* label : court->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  closeSheets();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
