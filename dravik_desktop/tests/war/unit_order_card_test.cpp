// The unit order card: the starting count by cost, halving and doubling, the
// typed count, the figures line, why a unit cannot be made at home, making it,
// and the purchase sheet without sellers.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "features/war/military_sheet.h"
#include "features/war/unit_order_card.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/units.h"

namespace dravik {
// Covers the card that orders one type of unit, from its count rules to making and buying. The
// static functions of UnitOrderCardState are checked on plain numbers, and unitOrderCardView is
// compared with texts rebuilt from the unit definitions and the simulation. The fixture then opens
// a state, puts a card on the page and presses its buttons. Making a unit adds to the local
// production queue when no session is set, and sends a command once there is one. Skill and
// factories must be put into the state before it is opened, because opening moves it away.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
using test::findByName;
using test::runFrame;

/// Every research branch at `level` and the arms industry moved by `arms`.
void orderSkill(CountryState& c, int level, int arms) {
  // Walks the whole enum, so a new research branch is covered without changing this helper.
  for (std::size_t i = 0; i < enumCount<TechBranch>; ++i)
    c.tech.insertOrAssign(static_cast<TechBranch>(i), level);
  // The given value replaces the bonus that was there and is not added to it.
  c.armsBonus = arms;
}

class UnitOrderCardTest : public test::GuidanceTest {
 protected:
  UnitOrderCard* openCard(GameState s, UnitType type) {
    open(std::move(s));
    // The empty optional means no count was kept from before, so the card starts at the default
    // for its cost. The page is the parent and owns the card, and the callback records each count
    // the card reports.
    auto* card = new UnitOrderCard(
        *controller, type, std::nullopt, [this](std::int64_t n) { kept.push_back(n); }, page);
    card->show();
    runFrame();
    return card;
  }
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  bool has(const QString& name) { return !app.findChildren<QWidget*>(name).isEmpty(); }

  std::vector<std::int64_t> kept;
  test::FakeOnlineSession session;
};

// Cheap units start in large batches and dear ones singly. The edges at 10 and 1,000 belong to the
// dearer band: 9.99 gives 50 but 10 gives 12, and 999.9 gives 2 but 1,000 gives 1.
TEST(UnitOrderCountTest, StartingCountByCost) {
  struct Case {
    double cost;
    std::int64_t count;
  };
  for (const Case& k :
       {Case{0.15, 500}, Case{0.2, 50}, Case{1.5, 50}, Case{9.99, 50}, Case{10, 12}, Case{50, 12},
        Case{100, 2}, Case{500, 2}, Case{999.9, 2}, Case{1000, 1}, Case{1500, 1}})
    EXPECT_EQ(UnitOrderCardState::defaultCount(k.cost), k.count) << k.cost;
}

// Halves round up, so 3 gives 2 and 1 stays 1, which means the minus button never reaches 0.
// Doubling 499,999,999,999 still fits, while 500,000,000,000 and above end at kMaxOrderCount.
TEST(UnitOrderCountTest, HalvingRoundsAwayFromZeroAndDoublingStopsAtTheEnginesLimit) {
  struct Case {
    std::int64_t from, halved, doubled;
  };
  for (const Case& k : {Case{1, 1, 2}, Case{2, 1, 4}, Case{3, 2, 6}, Case{5, 3, 10},
                        Case{499'999'999'999, 250'000'000'000, 999'999'999'998},
                        Case{500'000'000'000, 250'000'000'000, kMaxOrderCount},
                        Case{kMaxOrderCount, 500'000'000'000, kMaxOrderCount}}) {
    EXPECT_EQ(UnitOrderCardState::halved(k.from), k.halved) << k.from;
    EXPECT_EQ(UnitOrderCardState::doubled(k.from), k.doubled) << k.from;
  }
}

TEST(UnitOrderCountTest, TypedCounts) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> count;
  };
  // Grouping commas, Arabic-Indic digits and surrounding spaces are accepted, and a number that is
  // too large is held to the limit. Everything else gives no count at all: "12ab" is not read as
  // 12, "1.5" is not cut to 1, and 0 is no order.
  const Case cases[] = {
      {"1,500", 1500},       {"١٥٠٠", 1500},         {"  40 ", 40},       {"2000000000000", kMaxOrderCount},
      {"abc", std::nullopt}, {"12ab", std::nullopt}, {"0", std::nullopt}, {"", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const Case& k : cases)
    EXPECT_EQ(UnitOrderCardState::typed(QString::fromUtf8(k.text)), k.count) << k.text;
}

// A whole number keeps one decimal, 4 as "4.0", while other values show just the digits they need.
TEST(UnitOrderCountTest, FiguresInTheirShortestDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& k :
       {Case{4, "4.0"}, Case{0.35, "0.35"}, Case{1.5, "1.5"}, Case{12, "12.0"}, Case{0.1, "0.1"}})
    EXPECT_EQ(unitFigure(k.value), QString::fromUtf8(k.text)) << k.value;
}

TEST_F(UnitOrderCardTest, TheFiguresLineTakesOnlyWhatIsAboveZeroInOrder) {
  open(fixtureState());
  // The types are of different kinds, so that different figures are 0 and have to be left out.
  for (UnitType type :
       {UnitType::tankGen3, UnitType::cruiseMissile, UnitType::frigate, UnitType::reconDrone}) {
    const UnitDef& def = unitDef(type);
    const UnitOrderCardView v = unitOrderCardView(*controller, type);
    // Without skipping empty parts, an empty line would split into one empty string and fail to
    // match an empty list.
    QStringList parts = v.figures.split(QStringLiteral(" · "), Qt::SkipEmptyParts);
    QStringList expected;
    if (def.attack > 0) expected << QStringLiteral("هجوم ") + unitFigure(def.attack);
    if (def.airDefense > 0) expected << QStringLiteral("دفاع جوي ") + unitFigure(def.airDefense);
    if (def.naval > 0) expected << QStringLiteral("بحري ") + unitFigure(def.naval);
    if (def.strike > 0) expected << QStringLiteral("ضربة ") + unitFigure(def.strike);
    // The range is a grouped whole number with its unit, unlike the other figures, which go
    // through unitFigure.
    if (def.range > 0) expected << QStringLiteral("مدى ") + Fmt::count(def.range) + QStringLiteral(" كم");
    if (def.toughness > 0) expected << QStringLiteral("متانة ") + unitFigure(def.toughness);
    EXPECT_EQ(parts, expected) << toName(type);
    // The price comes from the simulation for this player and not straight from the unit's
    // definition.
    EXPECT_EQ(v.price,
              Fmt::moneyShort(controller->sim().military().unitCost(controller->state().player, type)) +
                  QStringLiteral(" للوحدة"));
    if (def.range >= 1000) {
      EXPECT_TRUE(v.figures.contains(QStringLiteral(","))) << "the range is grouped";
    }
  }
}

TEST_F(UnitOrderCardTest, WhyAUnitCannotBeMadeAtHome) {
  MilitarySystem* military = nullptr;
  struct Case {
    const char* what;
    int tech, arms;
    bool factory;
    bool canMake;
  };
  const UnitType type = UnitType::tankGen3;
  // The tank needs enough research and an armour factory. The last case lacks both and must name
  // the research, which shows that this reason is given before the missing factory.
  const Case cases[] = {
      {"researched without a factory", 20, 5, false, false},
      {"researched with a factory", 20, 5, true, true},
      {"neither research nor factory", 0, 5, false, false},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    orderSkill(own(s), k.tech, k.arms);
    if (k.factory)
      s.provinces[province::arvCapital].buildings.push_back(
          {.type = BuildingType::armorFactory, .level = 3, .condition = 1});
    UnitOrderCard* card = openCard(std::move(s), type);
    // Fetched again in each case, after the new state has been opened.
    military = &controller->simForTests().military();
    const int player = controller->state().player;
    // A missing special building would be a third reason, so it is ruled out before the other two
    // are compared.
    ASSERT_FALSE(military->facilityBlocker(player, type)) << "the tank needs no building of its own";
    const UnitOrderCardView& v = card->view();
    EXPECT_EQ(v.canMake, k.canMake) << k.what;
    EXPECT_EQ(has(QStringLiteral("order-card-tankGen3-make")), k.canMake) << k.what;
    EXPECT_TRUE(has(QStringLiteral("order-card-tankGen3-buy"))) << "buying is always offered";
    if (!k.canMake) {
      // If the country could produce the tank, only the factory is missing and the text names that
      // building. Otherwise the text says the technology is not enough and points to buying.
      const QString expected = military->canProduce(own(), type)
                                   ? QStringLiteral("تحتاج ") +
                                         QString::fromStdString(buildingDef(unitDef(type).factory).name) +
                                         QStringLiteral(" للتصنيع محلياً")
                                   : QStringLiteral("تقنيتك لا تكفي للتصنيع المحلي — يمكنك الشراء");
      EXPECT_EQ(v.blocker, expected) << k.what;
      EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("order-card-tankGen3-blocker"))->text(), expected);
    }
    // The card's widgets are looked up by name across the whole app, so the old card must be gone
    // before the next case asks whether a make button exists.
    card->deleteLater();
    test::runDeferredDeletes();
  }
  // The first reason that applies: the industry's own sentence before the research one.
  GameState weak = fixtureState();
  // Full research with a low arms bonus makes the industry, not the research, the thing that holds
  // the units back.
  orderSkill(own(weak), 20, -5);
  open(std::move(weak));
  const int player = controller->state().player;
  for (UnitType t : {UnitType::frigate, UnitType::fighterGen5}) {
    // A type stopped by its own building, or one the country can produce, does not come to the
    // industry's sentence and is passed over.
    if (controller->sim().military().facilityBlocker(player, t) ||
        controller->sim().military().canProduce(own(), t))
      continue;
    const std::optional<std::string> industry = controller->sim().geo().industryBlocker(player, t);
    ASSERT_TRUE(industry) << toName(t);
    EXPECT_EQ(unitOrderCardView(*controller, t).blocker, QString::fromStdString(*industry));
  }
}

TEST_F(UnitOrderCardTest, CountButtonsTypedCountAndMaking) {
  GameState s = fixtureState();
  orderSkill(own(s), 20, 5);
  // Enough money for the 1,500 tanks made further down.
  own(s).treasury = 1e6;
  s.provinces[province::arvCapital].buildings.push_back(
      {.type = BuildingType::armorFactory, .level = 3, .condition = 1});
  UnitOrderCard* card = openCard(std::move(s), UnitType::tankGen3);
  const std::int64_t start = UnitOrderCardState::defaultCount(unitDef(UnitType::tankGen3).cost);
  EXPECT_EQ(card->count(), start);
  const double each = card->view().unitCost;
  // The total is the unit price times the count, worked out from the view's unrounded cost.
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("order-card-tankGen3-total"))->text(),
            QStringLiteral("= ") + Fmt::money(each * static_cast<double>(start)));
  // One doubling and two halvings end at half the start. From a start of 50 the count would go
  // 100, 50, 25.
  button(QStringLiteral("order-card-tankGen3-plus"))->click();
  EXPECT_EQ(card->count(), start * 2);
  button(QStringLiteral("order-card-tankGen3-minus"))->click();
  button(QStringLiteral("order-card-tankGen3-minus"))->click();
  EXPECT_EQ(card->count(), UnitOrderCardState::halved(start));
  EXPECT_EQ(kept.back(), card->count()) << "the tab hears every change";

  // The typed count: "تم" reads the field; letters leave the count; a cancel changes nothing.
  struct Typing {
    const char* text;
    const char* press;
    std::int64_t after;
  };
  // The rows build on each other, since the same card stays open. The first sets 120, which must
  // survive both the letters and the cancelled 9. The fourth is held to the limit, and the last
  // leaves 1,500 for the order below.
  for (const Typing& t :
       {Typing{"١٢٠", "type-count-done", 120}, Typing{"abc", "type-count-done", 120},
        Typing{"9", "type-count-cancel", 120}, Typing{"2000000000000", "type-count-done", kMaxOrderCount},
        Typing{"1,500", "type-count-done", 1500}}) {
    button(QStringLiteral("type-count-tankGen3"))->click();
    runFrame();
    EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("type-count-title"))->text(),
              QStringLiteral("كم ") + QString::fromStdString(unitDef(UnitType::tankGen3).plural) +
                  QStringLiteral("؟"));
    auto* field = findByName<QLineEdit>(&app, QStringLiteral("type-count-field"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("اكتب العدد الذي تريده"));
    field->setText(QString::fromUtf8(t.text));
    button(QString::fromUtf8(t.press))->click();
    runFrame();
    // The typing dialog must be deleted before the next row opens another with the same field
    // name.
    test::runDeferredDeletes();
    EXPECT_EQ(card->count(), t.after) << t.text;
  }
  EXPECT_EQ(button(QStringLiteral("type-count-tankGen3"))->text(), QStringLiteral("1,500"));

  // No session is set yet, so the order goes straight into the country's own production queue.
  button(QStringLiteral("order-card-tankGen3-make"))->click();
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("أُضيف ") +
                                        QString::fromStdString(unitDef(UnitType::tankGen3).plural) +
                                        QStringLiteral(" إلى طابور الإنتاج"));
  ASSERT_EQ(own().production.size(), 1u);
  EXPECT_EQ(own().production[0].remaining, 1500);

  // From here on the same button sends a command to the session, with the type and the count now
  // on the card.
  controller->online().setSession(&session);
  // Sets the count directly, without the typing dialog.
  card->setCount(40);
  button(QStringLiteral("order-card-tankGen3-make"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::order(UnitType::tankGen3, 40));
}

// The buy button works even when nobody sells. The sheet still opens, with the empty hint in place
// of the note that goes with offers.
TEST_F(UnitOrderCardTest, NoSellerGivesTheEmptyHint) {
  UnitOrderCard* card = openCard(fixtureState(), UnitType::fighterGen5);
  // Asks for the same type and count as the card does below, so the empty sheet is known to come
  // from a lack of offers.
  EXPECT_TRUE(armsOffers(*controller, UnitType::fighterGen5, 2).empty())
      << "relations are all 0 in the fixture";
  card->setCount(2);
  button(QStringLiteral("order-card-fighterGen5-buy"))->click();
  runFrame();
  ASSERT_TRUE(has(QStringLiteral("arms-offers-none")));
  EXPECT_FALSE(has(QStringLiteral("arms-offers-note")));
  auto routes = app.findChildren<SheetRoute*>();
  // Exactly one sheet may be open, which also makes the index below valid.
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_DOUBLE_EQ(routes[0]->heightFraction(), 0.7);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
