// The world economy and inflation sheets on Egypt's 2026 world, through the
// program's Navigator and the real command executor: an oil shock answered
// from its card, a price freeze and three absorptions with the refusals that
// follow them leaving the world as it was, the market opened on its goods tab;
// then the calm world economy of 1200. Pictures go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <boost/json/serialize.hpp>

#include <algorithm>

#include "core/qt_text.h"
#include "features/economy/inflation_sheet.h"
#include "features/economy/market_sheet.h"
#include "features/economy/world_economy_sheet.h"
#include "support/real_world_command_test.h"
#include "support/real_world_panel_test.h"

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/inflation_system.h"
#include "model/country_state.h"
#include "model/events_state.h"
#include "rules/crises.h"
#include "rules/medieval_rules.h"

namespace dravik {
// The namespace is inline, so the names below can still be used as members of dravik without
// qualification.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

class WorldEconomyRealWorldTest : public test::RealWorldCommandTest {
 protected:
  // The count is taken from the country's list at the time of the call, so calling it before and
  // after a command shows what that command added.
  int temps(const char* label) {
    return static_cast<int>(std::count_if(mine().tempModifiers.begin(), mine().tempModifiers.end(),
                                          [&](const TempModifier& t) { return t.label == label; }));
  }
  // A missing label gives an empty string, so the comparison with the expected text fails and the
  // test goes on instead of reading through a null pointer.
  QString labelText(QWidget* root, const QString& name) {
    auto* label = findByName<QLabel>(root, name);
    return label ? label->text() : QString();
  }
};

TEST_F(WorldEconomyRealWorldTest, EgyptAnswersAnOilShockFreezesPricesAndAbsorbsLiquidity) {
  GameController& c = play("EGY");
  // The three absorptions further down are paid out of this sum, and their tolerance is scaled by
  // it.
  mine().treasury = 500'000;
  // This is a copy, so its id and kind stay usable while commands change the state. The answer is
  // not written into it, which is why the stored crisis is looked up again by id below.
  const Crisis crisis = c.simForTests().crisis().start(CrisisKind::oilShock);
  // The crisis went straight into the simulation and not through a command, so the controller is
  // told to refresh before a sheet is opened.
  c.refresh();
  settle();

  // ---- The crisis, answered from its card in the sheet.
  navigate(page, &c, ShowWorldEconomy{});
  settle();
  WorldEconomy* sheet = shown<WorldEconomy>();
  ASSERT_NE(sheet, nullptr);
  const QString card = QStringLiteral("world-crisis-") + QString::number(crisis.id);
  ASSERT_NE(findByName<CrisisCard>(sheet, card), nullptr);
  const std::vector<const CrisisOption*> options = c.sim().crisis().optionsFor(s().player, crisis);
  ASSERT_FALSE(options.empty());
  // Taking the first option on offer ties the test to no particular answer. The list must not be
  // empty here, hence the assertion before it.
  const CrisisOption& chosen = *options.front();
  const QString tile = QStringLiteral("crisis-option-") + qtext(chosen.id);
  // The picture shows the crisis card with its answers.
  if (auto* scroll = findByName<QScrollArea>(sheet, QStringLiteral("world-economy-scroll"))) {
    QWidget* at = findByName<QWidget>(sheet, card);
    // The card's top edge is converted to the coordinates of the scrolled content, which makes it
    // the scroll value that brings the card to the top of the view. The scroll bar limits a value
    // beyond its range.
    scroll->verticalScrollBar()->setValue(at->mapTo(scroll->widget(), QPoint(0, 0)).y());
  }
  shoot(QStringLiteral("world-economy-crisis"));
  click(sheet, tile + QStringLiteral("-send"));
  EXPECT_EQ(toast(), QStringLiteral("اعتمدت: ") + qtext(chosen.name));
  const Crisis* stored = nullptr;
  for (const Crisis& x : s().crises)
    if (x.id == crisis.id) stored = &x;
  ASSERT_NE(stored, nullptr);
  ASSERT_TRUE(stored->responses.contains(s().player));
  EXPECT_EQ(*stored->responses.get(s().player), chosen.id);
  sheet = shown<WorldEconomy>();
  EXPECT_EQ(labelText(sheet, card + QStringLiteral("-answer")), QStringLiteral("ردك: ") + qtext(chosen.name));
  EXPECT_EQ(sheet->findChild<QWidget*>(tile), nullptr);
  // The tiles are gone by now, so the same answer is sent as a command. The refusal then comes
  // from the rule itself and not from a missing button.
  expectRefused(GameCommand::crisisResponse(crisis.id, chosen.id),
                QStringLiteral("اخترت ردك على هذه الأزمة"));
  closeSheets();

  // ---- The dashboard card shows the answer in compact form.
  auto* dash = new WorldEconomyCard(c, page);
  dash->resize(560, 260);
  dash->show();
  settle();
  EXPECT_EQ(labelText(dash, card + QStringLiteral("-answer")), QStringLiteral("ردك: ") + qtext(chosen.name));
  // With the variable unset or empty no picture is written, and the checks do not depend on it.
  if (const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR"); !shots.isEmpty()) {
    QDir().mkpath(QString::fromLocal8Bit(shots));
    dash->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/world-economy-card.png"));
  }
  // The page is the card's parent and would keep it until its own end, so the card is deleted here
  // before the next sheet opens.
  delete dash;

  // ---- The price freeze: two modifiers, and a second one refused.
  mine().inflation = 0.09;
  navigate(page, &c, ShowInflationSheet{});
  settle();
  InflationSheet* inflation = shown<InflationSheet>();
  ASSERT_NE(inflation, nullptr);
  shoot(QStringLiteral("inflation-sheet"));
  // Starting from zero proves that both modifiers counted after the click come from this freeze.
  ASSERT_EQ(temps("تثبيت الأسعار"), 0);
  click(inflation, QStringLiteral("inflation-freeze"));
  EXPECT_EQ(toast(), QStringLiteral("ثُبّتت الأسعار 24 ساعة: التضخم ينخفض والنمو أبطأ قليلاً"));
  EXPECT_EQ(temps("تثبيت الأسعار"), 2);
  EXPECT_FALSE(findByName<QAbstractButton>(inflation, QStringLiteral("inflation-freeze"))->isEnabled());
  expectRefused(GameCommand::priceControls, QStringLiteral("تثبيت الأسعار سارٍ الآن"));

  // ---- Three absorptions, each a point of inflation for 1 % of the product; the fourth refused.
  for (int i = 0; i < 3; ++i) {
    // The figures are read anew in each pass, because the absorption before it changed them. If
    // nothing else moves inflation it goes from 0.09 to 0.08, 0.07 and 0.06, yet the check needs
    // only the drop of 0.01 within the pass.
    const double before = mine().inflation;
    const double treasury = mine().treasury;
    const double price = c.sim().inflation().absorbPrice(s().player);
    // The tolerance is relative because money amounts are large. Inflation is a small fraction, so
    // its check below uses a fixed 1e-12.
    EXPECT_NEAR(price, 0.01 * mine().gdp, 1e-9 * price);
    click(inflation, QStringLiteral("inflation-absorb"));
    EXPECT_EQ(toast(), QStringLiteral("امتصصنا السيولة: انخفض التضخم نقطة كاملة"));
    EXPECT_NEAR(mine().inflation, before - 0.01, 1e-12);
    EXPECT_NEAR(mine().treasury, treasury - price, 1e-9 * treasury);
  }
  EXPECT_EQ(labelText(inflation, QStringLiteral("inflation-absorb-status")),
            QStringLiteral("استخدمته اليوم 3 من 3"));
  EXPECT_FALSE(findByName<QAbstractButton>(inflation, QStringLiteral("inflation-absorb"))->isEnabled());
  // The button is already disabled, so the fourth attempt is sent as a command to test the daily
  // limit itself.
  expectRefused(GameCommand::absorbMoney, QStringLiteral("امتصاص السيولة 3 مرات في اليوم الحقيقي"));
  closeSheets();

  // ---- The market records its visit and opens on the goods tab, whichever tab was open last.
  navigate(page, &c, ShowMarket{});
  settle();
  ASSERT_NE(shown<MarketSheet>(), nullptr);
  EXPECT_TRUE(c.guide().visited().contains(QStringLiteral("market")));
  // Leaving the sheet on the arms tab makes the last check meaningful: without this step, a sheet
  // that remembered its tab could also open on goods.
  shown<MarketSheet>()->switchTo(kMarketTabArms);
  closeSheets();
  navigate(page, &c, ShowMarket{});
  settle();
  ASSERT_NE(shown<MarketSheet>(), nullptr);
  EXPECT_EQ(shown<MarketSheet>()->current(), kMarketTabGoods);
}

TEST_F(WorldEconomyRealWorldTest, TheWorldOf1200IsCalm) {
  QFuture<GameAssetsPtr> loading = GameAssets::medieval();
  // The assets load asynchronously, and result() is read several times below, so the future must
  // have finished first.
  ASSERT_TRUE(test::await(loading));
  ScenarioBuilder builder(loading.result()->atlas, loading.result()->catalog);
  // The controller is built by hand from the medieval assets, and its saves go to the test's own
  // directory.
  controller = std::make_unique<GameController>(
      loading.result(), profile, builder.build(Difficulty::normal, "FRA", kMedievalScenario, 7),
      SaveService(dir.path() + QStringLiteral("/saves")));
  GameController& c = *controller;
  navigate(page, &c, ShowWorldEconomy{});
  settle();
  WorldEconomy* sheet = shown<WorldEconomy>();
  ASSERT_NE(sheet, nullptr);
  auto* title = findByName<QWidget>(sheet, QStringLiteral("world-crises-title"));
  ASSERT_NE(title, nullptr);
  // The title is a widget holding labels, so the text is searched for among them and one match is
  // enough.
  bool calmTitle = false;
  for (QLabel* l : title->findChildren<QLabel*>())
    calmTitle = calmTitle || l->text() == QStringLiteral("لا أزمات حالياً");
  EXPECT_TRUE(calmTitle);
  EXPECT_NE(findByName<QWidget>(sheet, QStringLiteral("world-calm")), nullptr);
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("world-past-title")), nullptr);
  // Qt labels guess the format by default and would render text that looks like markup. Plain text
  // shows it literally.
  for (QLabel* label : sheet->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  shoot(QStringLiteral("world-economy-1200"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
