// Capacity and building information on the real worlds: Egypt of 2026 starts
// two expansions from the strips, is refused a third without a change to its
// world, and cancels one from the research section; the information sheet
// opens for every building type of both eras. Pictures go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include "features/economy/building_info.h"
#include "features/economy/capacity_panel.h"
#include "game/act.h"
#include "game/guidance_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"

#include "engine/core/scenario.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/research_system.h"
#include "model/country_state.h"
#include "rules/buildings.h"
#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

QString key(BuildingCategory c) {
  return QString::fromStdString(std::string(toName(c)));
}

class CapacityRealWorldTest : public test::GuidanceTest {
 protected:
  /// The latest toast's text and whether it is the failure style; it is taken off the screen.
  std::pair<QString, bool> toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); })) return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }

  /// `view` alone on a page of the era's colour at a width a player would see, saved as `name`.
  void shoot(const QString& name, QWidget* view) {
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    if (shots.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(shots));
    view->grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  /// A page holding the research section, as the research sheet shows it.
  QWidget* researchPage() {
    auto* holder = new QWidget(page);
    holder->setObjectName(QStringLiteral("research-page"));
    holder->setAutoFillBackground(true);
    QPalette ground = holder->palette();
    ground.setColor(QPalette::Window, isMedieval() ? QColor(0xFF2A1D12) : QColor(0xFF0B1220));
    holder->setPalette(ground);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(14, 14, 14, 14);
    column->addWidget(new CapacityResearch(*controller, holder));
    column->addStretch(1);
    holder->resize(460, holder->sizeHint().height() + 20);
    holder->show();
    runFrame();
    return holder;
  }
};

TEST_F(CapacityRealWorldTest, EgyptRunsTwoExpansionsIsRefusedAThirdAndCancelsOne) {
  play(loaded(GameAssets::load()), "EGY", "world2026");
  own().research.clear();
  own().capWork.reset();
  own().capWork2.reset();
  ASSERT_GE(researchSlotCount(own()), 2);
  const std::vector<BuildingCategory> capped = FacilitySystem::cappedCategories();
  std::vector<BuildingCategory> startable;
  for (BuildingCategory c : capped)
    if (capacityHeaderView(*controller, c).expand) startable.push_back(c);
  ASSERT_GE(startable.size(), 3u);
  auto name = [](BuildingCategory c) { return QString::fromStdString(*buildingCategoryNames().get(c)); };

  // From the strips: the first two start, each beside the one before.
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* header = new CapacityHeader(*controller, startable[i], page);
    header->show();
    runFrame();
    auto* button =
        findByName<QAbstractButton>(header, QStringLiteral("capacity-expand-") + key(startable[i]));
    ASSERT_TRUE(button && button->isEnabled());
    button->click();
    EXPECT_EQ(toast(), std::make_pair(QStringLiteral("بدأ بحث توسعة «") + name(startable[i]) + u'»', false));
    ASSERT_EQ(own().capWorks().size(), i + 1);
    EXPECT_EQ(own().capWorks().back(), (CapWork{.category = startable[i], .progress = 0}));
    delete header;
  }

  // The third is shown disabled; sent anyway, the engine refuses it and nothing changes.
  const CapacityHeaderView third = capacityHeaderView(*controller, startable[2]);
  ASSERT_TRUE(third.expand);
  EXPECT_FALSE(third.expand->enabled);
  const std::string before = controller->state().toText();
  QFuture<bool> sent = runAct(page, *controller, third.expand->command);
  ASSERT_TRUE(test::await(sent));
  EXPECT_FALSE(sent.result());
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("توسعتان قيد البحث: انتظر إحداهما أو ألغها"), true));
  EXPECT_EQ(controller->state().toText(), before);

  // The research section lists both and cancels the first.
  QWidget* research = researchPage();
  shoot(QStringLiteral("capacity-research-egy"), research);
  EXPECT_TRUE(
      research->findChildren<QWidget*>(QStringLiteral("capacity-expand-") + key(startable[0])).isEmpty());
  auto* cancel =
      findByName<QAbstractButton>(research, QStringLiteral("capacity-cancel-") + key(startable[0]));
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("أُلغيت التوسعة"), false));
  ASSERT_EQ(own().capWorks().size(), 1u);
  EXPECT_EQ(own().capWorks().front().category, startable[1]);
  for (QLabel* label : research->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(CapacityRealWorldTest, TheInformationSheetOpensForEveryBuildingOfBothEras) {
  struct Campaign {
    const char* what;
    std::function<QFuture<GameAssetsPtr>()> load;
    const char* player;
    std::string_view scenario;
  };
  const Campaign eras[] = {{"modern", [] { return GameAssets::load(); }, "EGY", "world2026"},
                           {"medieval", [] { return GameAssets::medieval(); }, "FRA", kMedievalScenario}};
  for (const Campaign& era : eras) {
    SCOPED_TRACE(era.what);
    play(loaded(era.load()), era.player, era.scenario);
    EconomySystem& economy = controller->simForTests().economy();
    const PriceLookup prices = [&economy](Good g) { return economy.price(g); };
    const double taxShare = economy.taxShare(controller->state().player);
    int opened = 0;
    for (const auto& [type, def] : buildingDefs()) {
      SCOPED_TRACE(toName(type));
      showBuildingInfo(page, type, prices, taxShare, 1);
      runFrame();
      auto* sheet = findByName<QWidget>(&app, QStringLiteral("building-info"));
      ASSERT_NE(sheet, nullptr);
      auto* first = findByName<QWidget>(sheet, QStringLiteral("building-benefit-0"));
      ASSERT_NE(first, nullptr);
      EXPECT_TRUE(first->findChild<QLabel*>()->text().startsWith(QStringLiteral("للخزينة سنوياً: ")));
      if (type == BuildingType::coalPlant)
        shoot(
            QStringLiteral("building-info-") + QString::fromLatin1(era.what) + QStringLiteral("-coal-plant"),
            &app);
      SheetRoute::of(sheet)->close();
      runFrame();
      runDeferredDeletes();
      ++opened;
    }
    EXPECT_EQ(opened, 82);
    // The section of a kingdom of 1200 opens on its mines: no energy row under a dash.
    if (isMedieval()) {
      QWidget* research = researchPage();
      EXPECT_EQ(capacityResearchView(*controller).rows.front().name, QStringLiteral("المناجم والمقالع"));
      shoot(QStringLiteral("capacity-research-1200"), research);
      delete research;
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
