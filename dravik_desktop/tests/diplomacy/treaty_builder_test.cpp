// The treaty builder on the fixture world with a computer partner: the start
// draft, the lengths and their chips, the supply block's caps and lines, the
// fee block's bounds, the estimate, the existing-treaty check, the secret
// switch online, and the sheet's controls with a send that closes it or a
// refusal that keeps every choice.
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "features/diplomacy/treaty_builder.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/economy_system.h"
#include "model/wars.h"
#include "rules/goods.h"

namespace dravik {
// Follows a treaty proposal from the player's choices to the command that is sent. A
// TreatyBuilderState holds the raw choices, and treatyBuilderView turns them, with the
// controller's world, into chips, blocks, texts and the TreatyDraft. The view narrows values to
// what the chosen type allows and leaves terms out that do not apply, while the state can keep
// choices that are out of use for now. The first tests feed states straight to the view; the later
// ones click through the open sheet, with a fake session taking the commands and giving the
// answers.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

constexpr int kPartner = country::baltora;

class TreatyBuilderTest : public test::GuidanceTest {
 protected:
  // Builds the view from the controller's current world, so a test can change the world and call
  // it again with the same choices.
  TreatyBuilderView view(const TreatyBuilderState& state) {
    return treatyBuilderView(*controller, kPartner, state);
  }
  // Edits a copy of the start choices, so a case that sets just the type still has 5 years, a
  // quantity of 50 and the start good.
  TreatyBuilderState with(const std::function<void(TreatyBuilderState&)>& edit) {
    TreatyBuilderState s = treatyBuilderStart();
    edit(s);
    return s;
  }
  double price(Good good) { return controller->sim().economy().price(good); }
  // Returns a list and not one number, because a length without a chip of its own leaves none
  // selected, and two selected chips would show up as a failure.
  static std::vector<int> selectedYears(const TreatyBuilderView& v) {
    std::vector<int> out;
    for (const TreatyDurationChip& c : v.durations)
      if (c.selected) out.push_back(c.years);
    return out;
  }

  // Gives null for no sheet and also for more than one, so a sheet opened twice makes the lookups
  // fail instead of picking one of them.
  SheetRoute* sheet() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.size() == 1 ? sheets.front() : nullptr;
  }
  TreatyBuilder* builder() { return sheet() ? sheet()->findChild<TreatyBuilder*>() : nullptr; }
  // Sends a real mouse event, which a disabled button ignores, unlike a direct call to its
  // handler. A click can rebuild the sheet's blocks, so old widgets are flushed here and tests
  // look controls up again by name afterwards. The assertion leaves this helper but not the
  // calling test.
  void click(const QString& name) {
    auto* w = findByName<QWidget>(sheet(), name);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    runFrame();
    runDeferredDeletes();
  }
};

TEST_F(TreatyBuilderTest, OpensOnAFiveYearFreeTradeWithTheEnginesAcceptance) {
  GameController& c = open(fixtureState());
  const TreatyBuilderView v = view(treatyBuilderStart());
  EXPECT_EQ(v.title, QStringLiteral("معاهدة مع ") + QString::fromStdString(c.state().nameOf(kPartner)));
  ASSERT_EQ(v.types.size(), 13u);
  std::vector<TreatyType> selected;
  for (const TreatyTypeChip& chip : v.types)
    if (chip.selected) selected.push_back(chip.type);
  EXPECT_EQ(selected, std::vector<TreatyType>{TreatyType::freeTrade});
  EXPECT_EQ(v.types.front().label, QStringLiteral("تجارة حرة"));
  EXPECT_EQ(v.description, QStringLiteral("+12% كفاءة التجارة للطرفين، +علاقات تدريجية"));
  EXPECT_EQ(selectedYears(v), std::vector<int>{5});
  const TreatyDraft expected{.type = TreatyType::freeTrade, .years = 5};
  EXPECT_EQ(v.draft, expected);
  EXPECT_FALSE(v.humanPartner);
  // The estimate must be the engine's own number for the very same draft; the text is that chance
  // as a rounded whole percentage.
  const double a = c.sim().diplomacy().acceptance(c.state().player, kPartner, expected);
  EXPECT_DOUBLE_EQ(v.acceptance, a);
  EXPECT_EQ(v.acceptanceText, QString::number(std::lround(100 * a)) + QStringLiteral("%"));
  // Free trade, the start type, has no goods, no fee and, without a session, no secret switch.
  EXPECT_FALSE(v.supply || v.fee || v.secretSwitch);
  EXPECT_TRUE(v.note.isEmpty());
  EXPECT_EQ(v.sendLabel, QStringLiteral("إرسال العرض"));
}

// Base rights and naval ports run at least 30 years, so 5 and 29 are both drafted as 30. Zero
// means permanent and is not raised to that minimum. Fifty years carried over to free trade stays
// in the draft, though no chip there stands for it.
TEST_F(TreatyBuilderTest, LengthsChipsAndDraftedYears) {
  open(fixtureState());
  using T = TreatyType;
  const struct {
    const char* name;
    T type;
    int years;
    std::vector<int> chips;
    std::vector<int> selected;
    int drafted;
  } cases[] = {
      {"base rights at the start's 5", T::baseRights, 5, {30, 50, 0}, {30}, 30},
      {"naval port at 29", T::navalPort, 29, {30, 50, 0}, {30}, 30},
      {"base rights at 50", T::baseRights, 50, {30, 50, 0}, {50}, 50},
      {"free trade after 50", T::freeTrade, 50, {1, 3, 5, 10, 0}, {}, 50},
      {"permanent", T::nonAggression, 0, {1, 3, 5, 10, 0}, {0}, 0},
      {"permanent base", T::baseRights, 0, {30, 50, 0}, {0}, 0},
      {"one year", T::militaryAccess, 1, {1, 3, 5, 10, 0}, {1}, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const TreatyBuilderView v = view(with([&](TreatyBuilderState& s) {
      s.type = k.type;
      s.years = k.years;
    }));
    std::vector<int> chips;
    for (const TreatyDurationChip& chip : v.durations) chips.push_back(chip.years);
    EXPECT_EQ(chips, k.chips);
    EXPECT_EQ(selectedYears(v), k.selected);
    EXPECT_EQ(v.draft.years, k.drafted);
  }
  // Arabic changes the counted noun with the number: one year has its own phrase, 5 and 10 take
  // the plural, and 30 and 50 the singular form.
  const struct {
    int years;
    const char* label;
  } labels[] = {{0, "دائمة"},     {1, "سنة واحدة"}, {5, "5 سنوات"},
                {10, "10 سنوات"}, {30, "30 سنة"},   {50, "50 سنة"}};
  for (const auto& l : labels) EXPECT_EQ(treatyDurationLabel(l.years), QString::fromUtf8(l.label)) << l.years;
}

TEST_F(TreatyBuilderTest, TypeNamesFollowTheEraAndTheStartGoodExistsIn1200) {
  const struct {
    const char* scenario;
    const char* intel;
    const char* tech;
  } eras[] = {{"world2026", "تعاون استخباري", "تعاون تقني"},
              {"medieval1200", "تبادل الرسل والعيون", "تبادل العلماء"}};
  for (const auto& e : eras) {
    SCOPED_TRACE(e.scenario);
    open(fixtureState(e.scenario));
    const TreatyBuilderView v = view(treatyBuilderStart());
    for (const TreatyTypeChip& chip : v.types) {
      if (chip.type == TreatyType::intelSharing) {
        EXPECT_EQ(chip.label, QString::fromUtf8(e.intel));
      }
      if (chip.type == TreatyType::techCooperation) {
        EXPECT_EQ(chip.label, QString::fromUtf8(e.tech));
      }
    }
    // Neither eraGoods nor treatyBuilderStart takes a world as argument, so both are asked after
    // the scenario has been opened.
    const std::vector<Good> goods = eraGoods();
    const Good start = treatyBuilderStart().good;
    EXPECT_NE(std::find(goods.begin(), goods.end(), start), goods.end());
    // The start good is oil where the era trades it and otherwise the first good of the era, so
    // the draft can't name something the period lacks.
    EXPECT_EQ(start,
              std::find(goods.begin(), goods.end(), Good::oil) != goods.end() ? Good::oil : goods.front());
    const TreatyBuilderView supply =
        view(with([](TreatyBuilderState& s) { s.type = TreatyType::supplyContract; }));
    ASSERT_TRUE(supply.supply);
    EXPECT_EQ(supply.supply->goods.size(), goods.size());
    // Drops this era's controller before the next scenario is opened.
    controller.reset();
  }
}

// The cap is 80% of what the seller produced, but at least 10: 100 gives 80, 500 gives 400, and 5
// would give 4 and is raised to 10. Production on the buying side does not count, which is why our
// 100 leaves the cap at 10 when we buy from a partner with none.
TEST_F(TreatyBuilderTest, SupplyCapFollowsTheSellersLastDay) {
  GameState s = fixtureState();
  GameController& c = open(std::move(s));
  const int player = c.state().player;
  const struct {
    const char* name;
    bool weSell;
    double ours, theirs;
    double cap;
  } cases[] = {
      {"nobody produced", true, 0, 0, 10},
      {"we sell our 100", true, 100, 0, 80},
      {"we buy from a partner without any", false, 100, 0, 10},
      {"we buy their 500", false, 0, 500, 400},
      {"a small producer still gets 10", true, 5, 0, 10},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    c.stateForTests().countries[static_cast<std::size_t>(player)].produced[enumIndex(Good::oil)] = k.ours;
    c.stateForTests().countries[static_cast<std::size_t>(kPartner)].produced[enumIndex(Good::oil)] = k.theirs;
    TreatyBuilderState state = with([&](TreatyBuilderState& st) {
      st.type = TreatyType::supplyContract;
      st.weSell = k.weSell;
      // Far above every cap in the table, so each case really tests the cut.
      st.quantity = 1000;
    });
    EXPECT_DOUBLE_EQ(supplyQuantityCap(c, kPartner, state), k.cap);
    const TreatyBuilderView v = view(state);
    ASSERT_TRUE(v.supply);
    EXPECT_DOUBLE_EQ(v.supply->cap, k.cap);
    // The view and the draft already carry the cut quantity while the state still holds 1000;
    // keepSupplyInBounds below is what writes the limit back into the choices.
    EXPECT_DOUBLE_EQ(v.supply->quantity, k.cap);
    EXPECT_DOUBLE_EQ(v.draft.terms.at("qty").as_double(), k.cap);
    EXPECT_EQ(v.draft.terms.at("seller").as_int64(), k.weSell ? player : kPartner);
    keepSupplyInBounds(c, kPartner, state);
    EXPECT_DOUBLE_EQ(state.quantity, k.cap);
  }
  // The start's 50 is pulled down to 10 by a seller without production; 0 goes up to 1.
  c.stateForTests().countries[static_cast<std::size_t>(player)].produced[enumIndex(Good::oil)] = 0;
  TreatyBuilderState start = with([](TreatyBuilderState& st) { st.type = TreatyType::supplyContract; });
  keepSupplyInBounds(c, kPartner, start);
  EXPECT_DOUBLE_EQ(start.quantity, 10);
  start.quantity = 0;
  keepSupplyInBounds(c, kPartner, start);
  EXPECT_DOUBLE_EQ(start.quantity, 1);
}

/// The fixture world with the catalogue's prices on its market.
GameState pricedWorld() {
  GameState s = fixtureState();
  // Supply prices are read from the market, and the tests need them above zero to tell a right
  // product from a wrong one.
  for (const auto& [good, def] : goodDefs()) s.market.prices[enumIndex(good)] = def.price;
  return s;
}

TEST_F(TreatyBuilderTest, SupplyLinesPriceAndTerms) {
  GameController& c = open(pricedWorld());
  const double oil = price(Good::oil);
  const double munitions = price(Good::munitions);
  ASSERT_GT(oil, 0);
  const struct {
    const char* name;
    Good good;
    double ratio;
    int step;
    const char* pct;
    double share;  // of the good's category
  } cases[] = {
      {"oil at the market", Good::oil, 1.0, 6, "100", 0.45},
      {"oil at the top", Good::oil, 1.4, 14, "140", 0.45},
      {"oil at the bottom", Good::oil, 0.7, 0, "70", 0.45},
      {"munitions pay in full", Good::munitions, 1.05, 7, "105", 1.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const TreatyBuilderView v = view(with([&](TreatyBuilderState& s) {
      s.type = TreatyType::supplyContract;
      s.good = k.good;
      s.ratio = k.ratio;
      // Stays under the minimum cap of 10, so the seller's production can't change the amounts
      // compared here.
      s.quantity = 8;
    }));
    ASSERT_TRUE(v.supply);
    const double m = k.good == Good::oil ? oil : munitions;
    EXPECT_DOUBLE_EQ(v.supply->marketPrice, m);
    EXPECT_EQ(v.supply->ratioStep, k.step);
    EXPECT_EQ(v.supply->priceLine,
              QStringLiteral("السعر: ") + QString::fromUtf8(k.pct) + QStringLiteral("% من سعر السوق (") +
                  QString::number(k.ratio * m * 1000, 'f', 2) + QStringLiteral(" ألف$)"));
    EXPECT_EQ(v.supply->quantityLine,
              QStringLiteral("الكمية اليومية: ") + QString::fromStdString(goodAmount(k.good, 8)));
    EXPECT_EQ(v.supply->valueLine,
              QStringLiteral("قيمة العقد اليومية: ") + Fmt::money(8 * m * k.ratio * k.share));
    EXPECT_EQ(v.draft.type, TreatyType::supplyContract);
    EXPECT_EQ(v.draft.terms.at("good").as_string(), toName(k.good));
    EXPECT_DOUBLE_EQ(v.draft.terms.at("price").as_double(), m * k.ratio);
    EXPECT_EQ(v.draft.terms.at("seller").as_int64(), c.state().player);
    // Good, quantity, price and seller make up the whole contract; a fifth term, such as a fee,
    // must not slip in.
    EXPECT_EQ(v.draft.terms.size(), 4u);
  }
}

// The ceiling is GDP × 0.015 / 365: 36500 gives 1.5, which cuts the start fee of 2. With no GDP it
// is still 0.2, and a fee under 0.1 is raised to 0.1. The share is fee over the last day's
// balance, so 2 of 10 is 20%; a zero or negative balance has no meaningful share and the text
// drops it.
TEST_F(TreatyBuilderTest, FeeIsHeldBetweenItsBoundsAndShowsTheIncomeShareOnlyWithIncome) {
  GameController& c = open(fixtureState());
  // A reference into the running world, so the changes made in the loop count for the next view
  // without reopening.
  CountryState& us = own();
  using T = TreatyType;
  const struct {
    const char* name;
    T type;
    double gdp;  // maxFee = gdp × 0.015 / 365
    double fee, balance;
    double highest, shown;
    const char* section;
    const char* share;  // empty: none
  } cases[] = {
      {"no economy: up to 0.2", T::baseRights, 0, 2, 10, 0.2, 0.2, "رسوم القاعدة التي ندفعها يومياً",
       " · 2% من صافي دخلنا اليومي"},
      {"highest below the start fee", T::navalPort, 36500, 2, 0, 1.5, 1.5, "رسوم القاعدة التي ندفعها يومياً",
       ""},
      {"room above the fee", T::transitRights, 243333.33333333334, 2, 10, 10, 2, "رسوم العبور يومياً",
       " · 20% من صافي دخلنا اليومي"},
      {"a loss hides the share", T::transitRights, 243333.33333333334, 2, -5, 10, 2, "رسوم العبور يومياً", ""},
      {"below the least fee", T::baseRights, 243333.33333333334, 0.01, 1, 10, 0.1,
       "رسوم القاعدة التي ندفعها يومياً", " · 10% من صافي دخلنا اليومي"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    us.gdp = k.gdp;
    us.lastDayBalance = k.balance;
    EXPECT_NEAR(treatyFeeCeiling(c), k.highest, 1e-9);
    const TreatyBuilderView v = view(with([&](TreatyBuilderState& s) {
      s.type = k.type;
      s.feePerDay = k.fee;
    }));
    ASSERT_TRUE(v.fee);
    EXPECT_EQ(v.fee->section, QString::fromUtf8(k.section));
    EXPECT_NEAR(v.fee->fee, k.shown, 1e-9);
    EXPECT_EQ(v.fee->line, Fmt::money(k.shown) + QStringLiteral(" يومياً = ") + Fmt::money(365 * k.shown) +
                               QStringLiteral(" سنوياً") + QString::fromUtf8(k.share) +
                               QStringLiteral(" (الحد الأقصى ") + Fmt::money(k.highest) +
                               QStringLiteral(" يومياً)"));
    ASSERT_TRUE(v.draft.terms.contains("feePerDay"));
    EXPECT_NEAR(v.draft.terms.at("feePerDay").as_double(), k.shown, 1e-9);
  }
  // A fee left over from another type must not reach a treaty that has none: the choice holds 5,
  // but the block and the term are both absent.
  const TreatyBuilderView trade = view(with([](TreatyBuilderState& s) { s.feePerDay = 5; }));
  EXPECT_FALSE(trade.fee);
  EXPECT_TRUE(trade.draft.terms.empty());
}

TEST_F(TreatyBuilderTest, EstimateForComputerAndHumanPartners) {
  // Both limits are exclusive: green starts above 0.6 and amber above 0.35, so exactly 0.6 is
  // amber and exactly 0.35 is red.
  const struct {
    double chance;
    unsigned int color;
  } colors[] = {{1, 0xFF22C55E},    {0.61, 0xFF22C55E}, {0.6, 0xFFF59E0B},
                {0.36, 0xFFF59E0B}, {0.35, 0xFFEF4444}, {0, 0xFFEF4444}};
  for (const auto& k : colors) EXPECT_EQ(acceptanceColor(k.chance), k.color) << k.chance;

  GameState world = fixtureState();
  // The fraction shows that influence is cut down, not rounded: 37.9 reads as 37, so the player
  // isn't told of a point that isn't there yet.
  world.countries[static_cast<std::size_t>(world.player)].influence = 37.9;
  open(std::move(world));
  const TreatyBuilderView computer =
      view(with([](TreatyBuilderState& s) { s.type = TreatyType::defensePact; }));
  EXPECT_FALSE(computer.humanPartner);
  EXPECT_EQ(computer.acceptanceColor, acceptanceColor(computer.acceptance));
  EXPECT_EQ(computer.costLine, QStringLiteral("يكلف 25 نفوذاً (لديك 37). الرفض يخفض العلاقة قليلاً."));
  controller.reset();

  GameState round = fixtureState();
  round.settings.online = true;
  // The partner counts as human through the world's own lists here; no session is attached. A
  // person's decision can't be estimated, so the percentage gives way to a line saying that the
  // leader decides.
  round.players = {round.player, kPartner};
  round.humans = {round.player, kPartner};
  GameController& c = open(std::move(round));
  const TreatyBuilderView human = view(treatyBuilderStart());
  EXPECT_TRUE(human.humanPartner);
  EXPECT_EQ(human.humanLine, QStringLiteral("قائد ") + QString::fromStdString(c.state().nameOf(kPartner)) +
                                 QStringLiteral(" يقرر بنفسه: يصله العرض ويقبله أو يرفضه."));
  EXPECT_TRUE(human.acceptanceText.isEmpty());
  EXPECT_EQ(human.costLine, QStringLiteral("يكلف 12 نفوذاً (لديك 100). الرفض يخفض العلاقة قليلاً."));
}

// A treaty in force blocks a second one of its type between the same two countries. Supply
// contracts are exempt, since several can run side by side, and the pact between Kestria and the
// partner must not count against the player.
TEST_F(TreatyBuilderTest, AnExistingTreatyBlocksAllButSupplyContracts) {
  GameState s = fixtureState();
  for (TreatyType t : {TreatyType::freeTrade, TreatyType::supplyContract, TreatyType::defensePact})
    signTreaty(s, t, s.player, kPartner);
  signTreaty(s, TreatyType::nonAggression, country::kestria, kPartner);  // another pair
  open(std::move(s));
  using T = TreatyType;
  const struct {
    T type;
    bool exists;
  } cases[] = {
      {T::freeTrade, true}, {T::supplyContract, false}, {T::defensePact, true}, {T::nonAggression, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(toName(k.type));
    const TreatyBuilderView v = view(with([&](TreatyBuilderState& st) { st.type = k.type; }));
    EXPECT_EQ(v.exists, k.exists);
    EXPECT_EQ(v.sendLabel,
              k.exists ? QStringLiteral("المعاهدة قائمة بالفعل") : QStringLiteral("إرسال العرض"));
  }
}

TEST_F(TreatyBuilderTest, SecretReachesTheDraftOnlyOnlineForTheTwoPacts) {
  // Declared outside the loop so that it outlives each controller that points to it.
  test::FakeOnlineSession link;
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online);
    GameController& c = open(fixtureState());
    if (online) c.online().setSession(&link);
    using T = TreatyType;
    for (const T type : {T::defensePact, T::nonAggression, T::freeTrade, T::baseRights}) {
      SCOPED_TRACE(toName(type));
      const bool pact = type == T::defensePact || type == T::nonAggression;
      const TreatyBuilderView v = view(with([&](TreatyBuilderState& s) {
        s.type = type;
        s.secret = true;
      }));
      EXPECT_EQ(v.secretSwitch, online && pact);
      // The term is left out altogether when it doesn't apply, not sent as false, although the
      // choice is true in every case.
      EXPECT_EQ(v.draft.terms.contains("secret"), online && pact);
      if (v.draft.terms.contains("secret")) {
        EXPECT_TRUE(v.draft.terms.at("secret").as_bool());
      }
    }
    controller.reset();
  }
}

TEST_F(TreatyBuilderTest, TheSheetsControlsChangeTheDraftAndKeepEveryChoice) {
  test::FakeOnlineSession link;
  GameController& c = open(pricedWorld());
  // Attaching the session is what makes the secret switch available and routes the offer into
  // link.sent.
  c.online().setSession(&link);
  showTreatyBuilder(page, c, kPartner);
  runFrame();
  ASSERT_NE(builder(), nullptr);
  EXPECT_TRUE(findByName<ChoiceChip>(sheet(), QStringLiteral("treaty-type-freeTrade"))->selected());
  EXPECT_TRUE(findByName<ChoiceChip>(sheet(), QStringLiteral("treaty-years-5"))->selected());
  // Free trade has no switch, so this lookup is expected to come back null.
  EXPECT_EQ(sheet()->findChild<SwitchRow*>(QStringLiteral("treaty-secret")), nullptr);

  click(QStringLiteral("treaty-type-defensePact"));
  click(QStringLiteral("treaty-secret"));
  EXPECT_TRUE(builder()->state().secret);
  EXPECT_TRUE(builder()->currentDraft().terms.contains("secret"));
  click(QStringLiteral("treaty-type-baseRights"));
  // Five years is below the minimum for a base, so the 30 chip lights up although nobody clicked
  // it.
  EXPECT_TRUE(findByName<ChoiceChip>(sheet(), QStringLiteral("treaty-years-30"))->selected());
  EXPECT_EQ(builder()->currentDraft().years, 30);
  EXPECT_NE(sheet()->findChild<QLabel*>(QStringLiteral("treaty-note")), nullptr);
  click(QStringLiteral("treaty-years-50"));
  click(QStringLiteral("treaty-type-freeTrade"));
  for (const char* chip :
       {"treaty-years-1", "treaty-years-3", "treaty-years-5", "treaty-years-10", "treaty-years-0"})
    EXPECT_FALSE(findByName<ChoiceChip>(sheet(), QString::fromLatin1(chip))->selected()) << chip;
  // Going back to free trade must keep the 50 picked for the base, even without a chip to show it.
  EXPECT_EQ(builder()->currentDraft().years, 50);
  EXPECT_TRUE(builder()->state().secret);  // kept, though free trade has no switch
  EXPECT_FALSE(builder()->currentDraft().terms.contains("secret"));

  // The supply block: buying switches the cap at once; the good and both sliders reach the draft.
  own().produced[enumIndex(Good::oil)] = 200;
  click(QStringLiteral("treaty-type-supplyContract"));
  // The slider has 1000 steps between 1 and the cap of 0.8 × 200 = 160, so 50 sits at (50 - 1) /
  // (160 - 1) × 1000, about 308.
  EXPECT_EQ(findByName<QSlider>(sheet(), QStringLiteral("treaty-qty"))->value(), 308);  // 50 of 1 … 160
  click(QStringLiteral("treaty-buy"));
  // The seller is now the partner, whose cap is the minimum of 10. The state itself must be cut,
  // not just the view, or the 50 would return later.
  EXPECT_DOUBLE_EQ(builder()->state().quantity, 10);
  auto* goods = findByName<QComboBox>(sheet(), QStringLiteral("treaty-good"));
  const int gas = goods->findData(static_cast<int>(enumIndex(Good::gas)));
  ASSERT_GE(gas, 0);
  goods->setCurrentIndex(gas);
  // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is raised by
  // hand.
  Q_EMIT goods->activated(gas);
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(builder()->state().good, Good::gas);
  findByName<QSlider>(sheet(), QStringLiteral("treaty-ratio"))->setValue(14);
  runDeferredDeletes();
  // The slider's end stands for the current cap, so 1000 means 10 units here, as the draft shows
  // below.
  findByName<QSlider>(sheet(), QStringLiteral("treaty-qty"))->setValue(1000);
  runDeferredDeletes();
  const TreatyDraft supply = builder()->currentDraft();
  EXPECT_EQ(supply.terms.at("good").as_string(), "gas");
  EXPECT_DOUBLE_EQ(supply.terms.at("price").as_double(), price(Good::gas) * 1.4);
  EXPECT_DOUBLE_EQ(supply.terms.at("qty").as_double(), 10);
  EXPECT_EQ(supply.terms.at("seller").as_int64(), kPartner);
  // The visible label has to match a view built anew from the same choices, which proves that the
  // slider moves reached the text.
  EXPECT_EQ(findByName<QLabel>(sheet(), QStringLiteral("treaty-price-line"))->text(),
            treatyBuilderView(c, kPartner, builder()->state()).supply->priceLine);

  // Sent online: the command carries the draft; a refusal keeps the sheet and the choices.
  click(QStringLiteral("treaty-send"));
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].t, "treaty");
  EXPECT_EQ(link.sent[0].a.at("c").as_int64(), kPartner);
  EXPECT_EQ(link.sent[0].a.at("type").as_string(), "supplyContract");
  EXPECT_EQ(link.sent[0].a.at("terms").as_object(), supply.terms);
  // Taken before the refusal arrives, so that the choices can be compared across it.
  const TreatyBuilderState before = builder()->state();
  link.answer(CommandResult::fail("نفوذك لا يكفي"));
  runFrame();
  ASSERT_NE(builder(), nullptr);
  EXPECT_EQ(builder()->state().type, before.type);
  EXPECT_EQ(builder()->state().good, before.good);
  EXPECT_DOUBLE_EQ(builder()->state().ratio, before.ratio);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("نفوذك لا يكفي"));

  // The same offer goes out a second time, so a refusal must leave the button ready for another
  // try. Success then closes the sheet, and the deferred deletes have to run before the builder is
  // really gone.
  click(QStringLiteral("treaty-send"));
  ASSERT_EQ(link.sent.size(), 2u);
  link.answer(CommandResult::done("أُرسل العرض"));
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(builder(), nullptr);
}

TEST_F(TreatyBuilderTest, AnExistingTreatysButtonSendsNothing) {
  GameState s = fixtureState();
  signTreaty(s, TreatyType::freeTrade, s.player, kPartner);
  test::FakeOnlineSession link;
  GameController& c = open(std::move(s));
  c.online().setSession(&link);
  showTreatyBuilder(page, c, kPartner);
  runFrame();
  auto* send = findByName<PrimaryButton>(sheet(), QStringLiteral("treaty-send"));
  ASSERT_NE(send, nullptr);
  EXPECT_FALSE(send->isEnabled());
  EXPECT_EQ(send->label(), QStringLiteral("المعاهدة قائمة بالفعل"));
  // The mouse click on the disabled button must leave the session's list empty.
  click(QStringLiteral("treaty-send"));
  EXPECT_TRUE(link.sent.empty());
  click(QStringLiteral("treaty-type-supplyContract"));
  // Blocking follows the chosen type and not the partner: moving to a supply contract frees the
  // button again.
  EXPECT_TRUE(findByName<PrimaryButton>(sheet(), QStringLiteral("treaty-send"))->isEnabled());
}

TEST_F(TreatyBuilderTest, TheNavigatorEntryOpensItForAnotherCountryOnly) {
  GameController& c = open(fixtureState());
  // A real navigator with the panels registered, unlike the fixture's own, which only records what
  // it is asked to show.
  Navigator real;
  registerPanels(real);
  const struct {
    // The player's own country, a negative index and one that the world doesn't have must open
    // nothing.
    std::int64_t country;
    bool opens;
  } cases[] = {{kPartner, true}, {country::mirel, true}, {c.state().player, false}, {-1, false}, {99, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.country);
    int closed = 0;
    real.open(page, &c, ShowTreatyBuilder{.country = k.country}, [&closed] { ++closed; });
    runFrame();
    ASSERT_EQ(builder() != nullptr, k.opens);
    // The closing callback runs at once when the request is refused, so a caller waiting for it
    // isn't left hanging. With an open sheet it waits and then runs exactly once.
    EXPECT_EQ(closed, k.opens ? 0 : 1);
    if (k.opens) {
      for (QLabel* l : sheet()->findChildren<QLabel*>()) {
        // Plain text keeps names from being read as markup, and the direction must be right to
        // left on each label, not just on the sheet.
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
        EXPECT_EQ(l->layoutDirection(), Qt::RightToLeft);
      }
      sheet()->close();
      runFrame();
      runDeferredDeletes();
      EXPECT_EQ(closed, 1);
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
