// The armed forces sheet on world2026 of the real atlas, the USA, opened
// through the real Navigator: the arms programme, ordering and cancelling
// equipment, training and cancelling soldiers, and buying from a computer
// seller change the queues, deliveries and treasury as their toasts say;
// refusals toast the engine's sentence and keep what the player chose.
#include <QAbstractButton>

#include <cmath>

#include "features/war/military_sheet.h"
#include "features/war/unit_order_card.h"
#include "game/act.h"
#include "support/real_world_panel_test.h"
#include "ui/format.h"

#include "engine/commands/game_command.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

class MilitarySheetRealWorldTest : public test::RealWorldPanelTest {
 protected:
  CountryState& usa() {
    return controller->stateForTests()
        .countries[static_cast<std::size_t>(controller->stateForTests().player)];
  }
  QAbstractButton* button(const QString& name) {
    auto found = app.findChildren<QAbstractButton*>(name);
    return found.isEmpty() ? nullptr : found.back();
  }
  bool has(const QString& name) { return !app.findChildren<QWidget*>(name).isEmpty(); }
  QString toast() {
    runFrame();
    return currentToast() ? currentToast()->text() : QString();
  }
  void press(const QString& name) {
    QAbstractButton* b = button(name);
    ASSERT_TRUE(b) << name.toStdString();
    b->click();
    runFrame();
    test::runDeferredDeletes();
  }
};

TEST_F(MilitarySheetRealWorldTest, TheUsaRunsItsArmsIndustry) {
  play("USA");
  GameController& c = *controller;
  const int player = c.state().player;
  navigate(page, &c, ShowMilitarySheet{.tab = kMilitaryTabProduction});
  runFrame();
  ASSERT_TRUE(has(QStringLiteral("military-production")));

  // The programme: its button when it may start, else the engine's refusal.
  const std::optional<std::string> blocker = c.sim().geo().programBlocker(player);
  const double before = usa().treasury;
  if (has(QStringLiteral("arms-program")) && button(QStringLiteral("arms-program"))->isEnabled()) {
    press(QStringLiteral("arms-program"));
    EXPECT_EQ(toast(), QStringLiteral("بدأ برنامج التصنيع العسكري الوطني"));
    EXPECT_GE(usa().armsProgramDays, 0);
  } else {
    ASSERT_TRUE(blocker);
    runAct(page, c, GameCommand::armsProgram);
    EXPECT_EQ(toast(), QString::fromStdString(*blocker));
    EXPECT_TRUE(currentToast()->error());
    EXPECT_DOUBLE_EQ(usa().treasury, before);
  }

  // Ordering tanks at home, then cancelling the order.
  press(QStringLiteral("branch-armor"));
  const UnitOrderCardView tank = unitOrderCardView(c, UnitType::tankGen4);
  ASSERT_TRUE(tank.canMake) << tank.blocker.toStdString();
  auto* card = findByName<UnitOrderCard>(&app, QStringLiteral("order-card-tankGen4"));
  card->setCount(20);
  press(QStringLiteral("order-card-tankGen4-make"));
  EXPECT_EQ(toast(), QStringLiteral("أُضيف ") + tank.plural + QStringLiteral(" إلى طابور الإنتاج"));
  ASSERT_FALSE(usa().production.empty());
  EXPECT_EQ(usa().production.back().unit, UnitType::tankGen4);
  EXPECT_EQ(usa().production.back().remaining, 20);
  EXPECT_TRUE(has(QStringLiteral("queue-prod-tankGen4")));
  const std::size_t orders = usa().production.size();
  press(QStringLiteral("queue-prod-tankGen4-cancel"));
  EXPECT_EQ(usa().production.size(), orders - 1);
  EXPECT_FALSE(has(QStringLiteral("queue-prod-tankGen4")));
  EXPECT_FALSE(currentToast()->error()) << toast().toStdString();

  // Training 5,000 soldiers, then cancelling them for three quarters back.
  const std::size_t batches = usa().training.size();
  const double beforeTraining = usa().treasury;
  press(QStringLiteral("train-5000"));
  EXPECT_EQ(toast(), QStringLiteral("بدأ تدريب 5,000 جندي"));
  ASSERT_EQ(usa().training.size(), batches + 1);
  const double paid = beforeTraining - usa().treasury;
  EXPECT_NEAR(paid, 5000 * unitDef(UnitType::infantry).cost, 1e-6);
  press(QStringLiteral("queue-train-") + QString::number(batches) + QStringLiteral("-cancel"));
  EXPECT_EQ(usa().training.size(), batches);
  EXPECT_NEAR(usa().treasury - (beforeTraining - paid), 0.75 * paid, 1e-6);
  EXPECT_FALSE(currentToast()->error()) << toast().toStdString();

  // A refusal toasts the engine's sentence and changes nothing; the card keeps its count.
  findByName<UnitOrderCard>(&app, QStringLiteral("order-card-tankGen4"))->setCount(12);
  usa().treasury = 0;
  press(QStringLiteral("train-100000"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_FALSE(toast().isEmpty());
  EXPECT_EQ(usa().training.size(), batches);
  EXPECT_EQ(findByName<UnitOrderCard>(&app, QStringLiteral("order-card-tankGen4"))->count(), 12);
}

TEST_F(MilitarySheetRealWorldTest, BuyingFromAComputerSeller) {
  play("USA");
  GameController& c = *controller;
  GameState& state = c.stateForTests();
  const int player = state.player;
  navigate(page, &c, ShowMilitarySheet{.tab = kMilitaryTabProduction});
  runFrame();
  press(QStringLiteral("branch-armor"));

  // The first armour type that someone sells to us.
  UnitType type = UnitType::infantry;
  std::vector<int> sellers;
  for (UnitType t :
       {UnitType::tankGen3, UnitType::apc, UnitType::ifv, UnitType::selfPropelledGun, UnitType::tankGen4}) {
    sellers = c.sim().military().armsSellers(player, t);
    if (!sellers.empty()) {
      type = t;
      break;
    }
  }
  ASSERT_FALSE(sellers.empty()) << "the USA finds a seller of armour";
  const std::vector<ArmsOfferView> offers = armsOffers(c, type, 4);
  ASSERT_EQ(offers.size(), std::min<std::size_t>(sellers.size(), 12));
  for (std::size_t i = 0; i < offers.size(); ++i) {
    EXPECT_EQ(offers[i].seller, sellers[i]) << "best relation first";
    EXPECT_FALSE(offers[i].player) << "offline our own country never sells to us";
    EXPECT_EQ(offers[i].line, Fmt::money(unitDef(type).cost * 1.25 * 4) + QStringLiteral(" · العلاقة ") +
                                  QString::number(std::lround(state.relation(player, sellers[i]))));
  }

  const QString key = QString::fromStdString(std::string(toName(type)));
  auto* card = findByName<UnitOrderCard>(&app, QStringLiteral("order-card-") + key);
  card->setCount(4);

  // A refusal: no money. The sheet stays open and the count stays.
  const double treasury = state.countries[static_cast<std::size_t>(player)].treasury;
  usa().treasury = 0;
  press(QStringLiteral("order-card-") + key + QStringLiteral("-buy"));
  ASSERT_TRUE(has(QStringLiteral("arms-offers-sheet")));
  const QString seller =
      QStringLiteral("arms-offer-") + QString::number(offers[0].seller) + QStringLiteral("-buy");
  const std::size_t deliveries = usa().deliveries.size();
  press(seller);
  EXPECT_TRUE(currentToast() && currentToast()->error()) << toast().toStdString();
  EXPECT_TRUE(has(QStringLiteral("arms-offers-sheet")));
  EXPECT_EQ(usa().deliveries.size(), deliveries);
  EXPECT_EQ(findByName<UnitOrderCard>(&app, QStringLiteral("order-card-") + key)->count(), 4);

  // With the money back the deal is signed and the sheet closes.
  usa().treasury = treasury;
  const std::int64_t depot = usa().depotCount(type);
  press(seller);
  EXPECT_EQ(toast(), QStringLiteral("تم توقيع الصفقة مع ") + offers[0].name);
  runFrame();
  test::runDeferredDeletes();
  EXPECT_FALSE(has(QStringLiteral("arms-offers-sheet")));
  EXPECT_LT(usa().treasury, treasury);
  EXPECT_TRUE(usa().deliveries.size() > deliveries || usa().depotCount(type) > depot)
      << "the units are on their way";
  EXPECT_TRUE(has(QStringLiteral("military-production")));

  // Online, a seller led by a player carries the tag and asks first.
  state.settings.online = true;
  state.players = {player, offers[0].seller};
  const std::vector<ArmsOfferView> online = armsOffers(c, type, 4);
  const auto tagged = std::find_if(online.begin(), online.end(),
                                   [&](const ArmsOfferView& o) { return o.seller == offers[0].seller; });
  if (tagged != online.end()) {
    EXPECT_TRUE(tagged->player);
    EXPECT_TRUE(tagged->line.endsWith(QStringLiteral(" · لاعب: تتم الصفقة بموافقته")));
    EXPECT_EQ(tagged->button, QStringLiteral("اطلب الشراء"));
    EXPECT_FALSE(tagged->success);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
