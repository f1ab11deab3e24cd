// The finance sheet on the fixture world: what stands under "new loan" in
// each state of the bank, the loan form's slider, instalment and pledge, the
// typed confirmation, the bank loan card, the debt cards with their buttons
// and the remedy question, the transfer list, the loan request and transfer
// dialogs' figures, and the sheet and dialogs built offscreen by name.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <boost/json/serialize.hpp>

#include "core/qt_text.h"
#include "features/economy/finance_sheet.h"
#include "features/economy/finance_sheet_asks.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/economy/bank_system.h"
#include "engine/economy/land_system.h"
#include "model/country_state.h"
#include "model/money.h"
#include "rules/era.h"

namespace dravik {
// Checks the finance sheet in two layers on a small fixture world stripped of money records. The
// first layer calls the view builders and ask objects directly and compares labels, limits and
// enabled flags, often at the exact value where an answer flips. The second builds the real
// widgets, clicks them by object name with scripted dialog answers, and reads the toast and the
// world. Tests write straight into the controller's state, and `settle` refreshes the controller
// where a result depends on it. Widgets are looked up again after a command, once deferred deletes
// have run.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// In millions, so 300 billion, the figure the limit text also names. `leaveRoom` counts down from
// it.
constexpr double kFloor = 300'000;  // the bank's ceiling for a small economy

// Gives each test the cleared world, our country's index in `me`, and helpers to add debts, occupy
// land and read toasts. The case tables hold setups that take the fixture by reference, so the
// helpers they use have to be public.
class FinanceTest : public test::GuidanceTest {
 protected:
  void SetUp() override {
    GuidanceTest::SetUp();
    reset();
  }

 public:
  // Reached by the setups of the case tables too.
  using GuidanceTest::own;

  /// The fixture world without money records: no GDP, stability 100, so the bank's lowest rate.
  void reset() {
    // The state is cleaned as a local copy and handed over whole by `open`, so the controller
    // starts from a world already without debts. Table tests call this before each case to drop
    // what the last one added.
    GameState state = fixtureState();
    state.stateLoans.clear();
    state.moneyTransfers.clear();
    state.landSales.clear();
    state.council.resolutions.clear();
    // Every province worth the least a province is worth, so its pledge limit is 1,000.
    for (ProvinceState& p : state.provinces) {
      p.buildings.clear();
      p.deposits.clear();
    }
    for (CountryState& c : state.countries) {
      c.loans.clear();
      // With no GDP the bank's ceiling is its floor, kFloor, and with no loans the whole of it is
      // free. The room that `leaveRoom` promises depends on both.
      c.gdp = 0;
      c.stability = 100;
      c.debt = 0;
    }
    open(std::move(state));
    // Read after `open`, because the player's index comes from the world just opened.
    me = controller->state().player;
    settle();
  }

  void settle() { controller->refresh(); }
  GameState& world() { return controller->stateForTests(); }
  ProvinceState& at(int p) { return world().provinces[static_cast<std::size_t>(p)]; }
  QString place(int p) {
    return qtext(controller->sim().atlas().provinces[static_cast<std::size_t>(p)].nameAr);
  }
  QString nameOf(int c) { return qtext(world().nameOf(c)); }
  // The whole world as text. Comparing it before and after an action shows that nothing at all
  // changed, not merely the field a test had in mind.
  std::string saved() { return boost::json::serialize(world().toJson()); }

  /// A loan of ours that leaves `room` to borrow, not late.
  void leaveRoom(double room) {
    // The balance takes up the ceiling except for `room`: 400 gives 300,000 - 400 = 299,600. This
    // holds only when we have no other bank loan, so clear the list before calling it twice.
    own().loans.push_back(
        Loan{.id = 800, .principal = 1, .months = 12, .instalment = 1, .balance = kFloor - room});
  }
  // Use the returned reference before adding another loan, because growing the list may move its
  // elements. Tests that need a loan for longer keep its id.
  StateLoan& addDebt(int lender, int debtor, double balance) {
    world().stateLoans.push_back(StateLoan{.id = world().newId(),
                                           .lender = lender,
                                           .debtor = debtor,
                                           .principal = 600,
                                           .rate = 0.1,
                                           .months = 12,
                                           .instalment = 55,
                                           .balance = balance});
    return world().stateLoans.back();
  }
  /// Every province of ours but the capital held by another country.
  void occupyAllButCapital(int by) {
    // The capital is skipped because it cannot be pledged in the first place. Only the occupier is
    // written, so the provinces remain ours by ownership and are ruled out as pledges by the
    // occupation alone.
    const int capital = controller->sim().atlas().countries[static_cast<std::size_t>(me)].capitalProvince;
    for (int p : controller->sim().index.owned(me))
      if (p != capital) at(p).occupier = by;
    settle();
  }

  // Waits for a toast and returns its text and error flag, then removes it, so that the next call
  // cannot read the same message again. If none appears in time the result is an empty text, which
  // fails the comparison in the caller.
  std::pair<QString, bool> toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); })) return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }

  // Refreshes first and then builds the sheet on the given tab, so the world has to be set up
  // before the call. Size, show and a frame give the tests laid-out widgets to click.
  FinanceSheet* sheet(int tab) {
    settle();
    auto* view = new FinanceSheet(*controller, tab, page);
    view->resize(480, 900);
    view->show();
    runFrame();
    return view;
  }

  int me = 0;
};

// ---- The bank tab ---------------------------------------------------------------------------------

TEST_F(FinanceTest, NewLoanShowsTheFirstThatAppliesOfEraDefaultPledgeAndRoom) {
  const QString defaultText = QStringLiteral("البنك يرفض إقراضنا حتى نسدد الأقساط المتأخرة.");
  const QString noPledge = QStringLiteral(
      "لا إقليم نستطيع رهنه: العاصمة والأرض المعروضة للبيع أو المرهونة أو المحتلة أو التي تدور قربها معارك "
      "لا تُرهن، "
      "ولا آخر أرض للدولة.");
  const QString limit =
      QStringLiteral("بلغنا الحد: القروض لا تتجاوز مثل الناتج المحلي (و300 مليار على الأقل).");
  // One missed instalment is enough to count as a default. The balance is tiny beside the ceiling,
  // so a refusal in these cases cannot come from the limit.
  const auto late = [](FinanceTest& t) {
    t.own().loans.push_back(Loan{.id = 900, .instalment = 10, .balance = 100, .overdue = 1});
  };
  // Several cases break two conditions at once to pin the order of the checks: era first, then
  // default, then pledge, then room. The last pair sits on either side of the least loan: room of
  // 49.5 is refused and room of 50 opens the form.
  const struct {
    const char* name;
    std::function<void(FinanceTest&)> setup;
    NewLoanShows shows;
    QString text;
  } cases[] = {
      {"a loan in default, with land to pledge", late, NewLoanShows::refused, defaultText},
      {"a loan in default, and no land to pledge",
       [&](FinanceTest& t) {
         // Default and missing pledge hold together here, and the text about overdue instalments
         // must win.
         late(t);
         t.occupyAllButCapital(country::baltora);
       },
       NewLoanShows::refused, defaultText},
      {"only the capital and occupied land", [](FinanceTest& t) { t.occupyAllButCapital(country::baltora); },
       NewLoanShows::noPledge, noPledge},
      {"room below the least loan", [](FinanceTest& t) { t.leaveRoom(49.5); }, NewLoanShows::limit, limit},
      {"room of the least loan", [](FinanceTest& t) { t.leaveRoom(50); }, NewLoanShows::form, {}},
      {"a world of 1200 before everything",
       [&](FinanceTest& t) {
         // The loan is still in default, but a world without lending banks says so before looking
         // at our loans.
         late(t);
         t.world().era = Era::medieval;
       },
       NewLoanShows::era, QStringLiteral("لا مصرف يقرض الدول في هذا العصر")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    reset();
    k.setup(*this);
    // Some setups write to the world without refreshing, so this is done once for them all before
    // the view is taken.
    settle();
    const BankTabView view = BankState(*controller).view();
    EXPECT_EQ(view.shows, k.shows);
    EXPECT_EQ(view.text, k.text);
  }
}

// What we owe the bank counts our loans in the number Arabic gives them; none is said in words.
// A loan that arrived reads its amount as the form and its card do, from the lenders of the era: the
// executor's own text wrote "13303 مليون" beside a card of 13.3 billion.
TEST_F(FinanceTest, AnArrivedLoanReadsItsAmountAsEveryFigureOfMoneyDoes) {
  struct Case {
    const char* scenario;
    double amount;
    const char* text;
  };
  // Amounts are in millions and change unit as they grow: 500 stays in millions, 13'303 reads as
  // 13.3 billion and 1'200'000 as 1.2 trillion.
  const Case cases[] = {
      {"world2026", 13'303, "وصل قرض البنك الدولي: 13.3 مليار $"},
      {"world2026", 500, "وصل قرض البنك الدولي: 500 مليون $"},
      {"world2026", 1'200'000, "وصل قرض البنك الدولي: 1.2 تريليون $"},
      {"medieval1200", 13'303, "وصل قرض الصيارفة: 13.3 مليار دينار"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    // The text is given the amount alone, so the lender's name and the currency come from the
    // world opened here. The same 13'303 reads in dollars from the World Bank in 2026 and in
    // dinars from the money changers in 1200.
    open(fixtureState(k.scenario));
    EXPECT_EQ(bankLoanArrivedText(k.amount), QString::fromUtf8(k.text));
  }
}

TEST_F(FinanceTest, TheOwedTileCountsTheLoans) {
  const struct {
    int loans;
    // One count for each Arabic form: none, the single loan, the dual, the plural used with 3, and
    // the singular with an ending used with 11. One and two are written without a digit.
    const char* sub;
  } cases[] = {{0, "لا قروض"}, {1, "قرض واحد"}, {2, "قرضان"}, {3, "3 قروض"}, {11, "11 قرضاً"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.loans);
    reset();
    for (int i = 0; i < k.loans; ++i)
      own().loans.push_back(Loan{.id = 900 + i, .instalment = 10, .balance = 100});
    settle();
    EXPECT_EQ(BankState(*controller).view().owedSub, QString::fromUtf8(k.sub));
  }
}

TEST_F(FinanceTest, TheFormsSliderEndsAtTheRoomOrThePledgeAndTheAmountIsClamped) {
  // Room 400 under a pledge worth far more: the room is the end.
  leaveRoom(400);
  settle();
  // The same object serves both halves of the test. It keeps the player's choices, while the
  // limits are worked out again at each `view` call.
  BankState state(*controller);
  BankTabView view = state.view();
  ASSERT_EQ(view.shows, NewLoanShows::form);
  // Guards the case itself: were the pledge worth less than 400, the slider's end would come from
  // the pledge and the test would prove nothing about room.
  ASSERT_GT(view.pledges.front().limit, 400);
  EXPECT_EQ(view.sliderMin, 50);
  EXPECT_EQ(view.sliderMax, 400);
  EXPECT_EQ(view.amount, 50);  // nothing chosen yet: the least
  // An amount far over the end is brought down to 400 in the view.
  state.amount = 1e9;
  EXPECT_EQ(state.view().amount, 400);

  // Room 50 exactly: the slider still has a second position and the amount stays 50.
  own().loans.clear();
  // There is no refresh after this, so the view has to take the loans as they stand in the world.
  // The earlier loan is cleared first, or the two balances together would pass the ceiling.
  leaveRoom(50);
  state.amount = 0;
  view = state.view();
  // The end is kept one above the least of 50, since a slider from 50 to 50 could not move. The
  // extra step is not lendable, and the amount still comes out as 50.
  EXPECT_EQ(view.sliderMax, 51);
  EXPECT_EQ(view.amount, 50);
  EXPECT_EQ(view.borrowLabel, QStringLiteral("اقترض ") + Fmt::money(50));
}

TEST_F(FinanceTest, APledgeOfLessLowersTheEndAndAPledgeNoLongerOfferedFallsToTheFirst) {
  // Buildings raise one province's worth above the others'.
  at(province::arvNorth).buildings.push_back({.type = BuildingType::steelMill, .level = 3});
  settle();
  BankState state(*controller);
  std::vector<PledgeView> pledges = state.candidates();
  ASSERT_GE(pledges.size(), 2u);
  // The pledges come with the highest limit first. Equal neighbours are fine, since the provinces
  // without buildings are worth the same.
  for (std::size_t i = 1; i < pledges.size(); ++i) EXPECT_GE(pledges[i - 1].limit, pledges[i].limit);
  ASSERT_EQ(pledges.front().province, province::arvNorth);
  // Copied, because its province and limit are still needed after the world changes and the
  // candidates are worked out again.
  const PledgeView smaller = pledges.back();
  ASSERT_LT(smaller.limit, pledges.front().limit);
  EXPECT_EQ(smaller.label, place(smaller.province) + QStringLiteral(" · حتى ") + Fmt::money(smaller.limit));

  // Asks for the full limit of the better pledge, so that switching to the smaller one has
  // something to cut. The amount stored in the state is not touched in between; the view lowers
  // it.
  state.amount = pledges.front().limit;
  EXPECT_EQ(state.view().amount, pledges.front().limit);
  state.pledge = smaller.province;
  BankTabView view = state.view();
  EXPECT_EQ(view.pledge, smaller.province);
  EXPECT_EQ(view.sliderMax, smaller.limit);
  EXPECT_EQ(view.amount, smaller.limit);

  // The choice in `state.pledge` still names this province, but occupied land is no longer
  // offered. The view must then use the first candidate instead of showing a pledge that is not in
  // its list.
  at(smaller.province).occupier = country::baltora;
  settle();
  view = state.view();
  EXPECT_EQ(view.pledge, province::arvNorth);
  for (const PledgeView& p : view.pledges) EXPECT_NE(p.province, smaller.province);
}

TEST_F(FinanceTest, TheInstalmentIsAnAnnuityAndTheFormWordsIt) {
  // The yearly rate is split over 12 months: 12% is 1% a month, and 1200 × 0.01 / (1 - 1.01^-12)
  // is about 106.62. Twelve of these come to about 1279, so the loan costs about 79 in interest.
  EXPECT_NEAR(monthlyInstalment(1200, 0.12, 12), 106.62, 0.005);
  EXPECT_NEAR(monthlyInstalment(1200, 0.12, 12) * 12, 1279, 1);
  EXPECT_NEAR(monthlyInstalment(120, 0.08, 12), 10.44, 0.005);
  // A rate of 0 would make the annuity formula divide zero by zero, so the principal is simply
  // shared out: 120 / 12 = 10.
  EXPECT_DOUBLE_EQ(monthlyInstalment(120, 0, 12), 10);

  // The figures below are built on this rate, so a change in the fixture's rate stops the test
  // here and not at a puzzling sum later.
  ASSERT_DOUBLE_EQ(controller->sim().bank().rateFor(me), 0.12);
  BankState state(*controller);
  // 900 stays under the pledge limit of 1,000, so the view leaves it as it is. The assertion after
  // it confirms that before the instalment is compared.
  state.amount = 900;
  const BankTabView view = state.view();
  ASSERT_EQ(view.amount, 900);
  EXPECT_DOUBLE_EQ(view.monthly, monthlyInstalment(900, 0.12, 12));
  EXPECT_EQ(view.instalmentLine, QStringLiteral("القسط الشهري ") + Fmt::money(view.monthly) +
                                     QStringLiteral(" · المجموع ") + Fmt::money(view.monthly * 12));
  EXPECT_EQ(view.rate, Fmt::pct(0.12));
}

TEST_F(FinanceTest, BorrowingAsksInSixLinesAndSendsThePledgedLoanOnlyWhenAccepted) {
  test::ScriptedDialogs dialogs;
  FinanceSheet* view = sheet(kFinanceTabBank);
  auto* bank = findByName<FinanceSheetBank>(view, QStringLiteral("finance-bank"));
  ASSERT_NE(bank, nullptr);
  // Setting the amount in the state does not alter the widgets by itself. The redraw is needed so
  // that the borrow button sends 500.
  bank->state().amount = 500;
  bank->redraw();
  const BankTabView form = bank->state().view();
  const int pledge = form.pledge;
  // The question is built here with the same pledge, amount and instalment as the form shows, so
  // its title can be compared later with the ones really asked.
  const BankState::BorrowAsk ask = bank->state().borrowAsk(pledge, 500, form.monthly);
  EXPECT_EQ(ask.title, QStringLiteral("قرض من البنك الدولي برهن ") + place(pledge));
  EXPECT_EQ(ask.accept, QStringLiteral("اقترض ") + Fmt::money(500));
  // Stops the test on a wrong count, because the lines are then read by position.
  ASSERT_EQ(ask.lines.size(), 6);
  EXPECT_TRUE(
      ask.lines[0].startsWith(QStringLiteral("تقترض ") + Fmt::money(500) + QStringLiteral(" لمدة 12 شهراً")));
  EXPECT_EQ(ask.lines[3], QStringLiteral("إن فاتك 2 أقساط متتالية يأخذ البنك ") + place(pledge) +
                              QStringLiteral(" فوراً ويُغلق القرض، وتخرج من دولتك مع ما عليها."));
  // Offline the buy-back lasts as many game days as the land market keeps it.
  EXPECT_TRUE(ask.lines[4].startsWith(QStringLiteral("بعدها لك وحدك 30 يوماً لتستعيدها")));
  EXPECT_TRUE(form.note.contains(QStringLiteral("ولك 30 يوماً لتستعيده")));

  // The snapshot is taken after the sheet is open and the amount chosen, so a difference could
  // come only from the refused question.
  const std::string before = saved();
  dialogs.answers = {false};
  findByName<QAbstractButton>(view, QStringLiteral("bank-borrow"))->click();
  runFrame();
  EXPECT_EQ(saved(), before);

  dialogs.answers = {true};
  findByName<QAbstractButton>(view, QStringLiteral("bank-borrow"))->click();
  // The flag false says the toast is not shown as an error, which the text alone would not tell.
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("وصل قرض البنك الدولي: 500 مليون $"), false));
  ASSERT_EQ(own().loans.size(), 1u);
  EXPECT_EQ(own().loans.front().principal, 500);
  EXPECT_EQ(own().loans.front().months, 12);
  EXPECT_EQ(own().loans.front().pledge, pledge);
  // Both clicks asked the same question, the declined one as well as the accepted one.
  EXPECT_EQ(dialogs.asked, (QStringList{ask.title, ask.title}));
}

// ---- The bank loan card ---------------------------------------------------------------------------

TEST_F(FinanceTest, TheLoanCardCountsDaysAndEnablesWhatTheTreasuryCovers) {
  // Handed to the card directly and never added to our loans: the card works from the loan it is
  // given, the day and the treasury. It starts on day 0, so days until the next instalment are
  // easy to follow.
  const Loan plain{.id = 5,
                   .principal = 1200,
                   .rate = 0.08,
                   .startDay = 0,
                   .months = 12,
                   .instalment = 100,
                   .balance = 1200};
  // Instalments fall every 30 days from the start. On day 45, 15 days of the period are gone and
  // 15 remain. On day 60, a due date itself, the card counts to the next one and says 30, not 0.
  const struct {
    std::int64_t today;
    int days;
  } days[] = {{0, 30}, {45, 15}, {60, 30}, {29, 1}};
  for (const auto& k : days) {
    world().day = k.today;
    EXPECT_EQ(bankLoanCard(*controller, plain).chips[3].text,
              QStringLiteral("القسط القادم بعد ") + QString::number(k.days) + QStringLiteral(" يوماً"));
  }

  // Paying now costs the smaller of instalment and balance, here min(100, 40) = 40. Full repayment
  // costs the balance and 3%: 1000 needs 1030, and 40 needs 41.2, so a treasury of 40 can pay the
  // instalment but not close the loan. Both buttons open at exactly the sum needed.
  const struct {
    const char* name;
    double balance;
    double treasury;
    bool pay;
    bool repay;
    QString payLabel;
  } money[] = {
      {"a balance below the instalment is what is due", 40, 40, true, false,
       QStringLiteral("سدّد القسط الآن (") + Fmt::money(40) + u')'},
      {"a cent short of it", 40, 39.99, false, false,
       QStringLiteral("سدّد القسط الآن (") + Fmt::money(40) + u')'},
      {"exactly the balance and its fee", 1000, 1030, true, true,
       QStringLiteral("سدّد القسط الآن (") + Fmt::money(100) + u')'},
      {"just below the balance and its fee", 1000, 1029.99, true, false,
       QStringLiteral("سدّد القسط الآن (") + Fmt::money(100) + u')'},
  };
  for (const auto& k : money) {
    SCOPED_TRACE(k.name);
    // A fresh copy for each row, so that one row's balance does not carry over to the next.
    Loan loan = plain;
    loan.balance = k.balance;
    own().treasury = k.treasury;
    const BankLoanCardView card = bankLoanCard(*controller, loan);
    EXPECT_EQ(card.payEnabled, k.pay);
    EXPECT_EQ(card.repayEnabled, k.repay);
    EXPECT_EQ(card.payLabel, k.payLabel);
    EXPECT_EQ(card.repayLabel,
              QStringLiteral("سداد كامل (") + Fmt::money(k.balance * 1.03) + QStringLiteral(" مع رسوم 3%)"));
  }
}

TEST_F(FinanceTest, TheLoanCardsChipsAndHintFollowLatenessPrepaymentAndPledge) {
  const QString onTime = QStringLiteral(
      "يُخصم القسط تلقائياً من الخزينة في موعده إن توفر المال، أو سدّده الآن بنفسك فيُعفى الموعد القادم.");
  const QString lateNoPledge = QStringLiteral(
      "سدّد القسط المتأخر الآن لترفع الغرامات والتجميد. وإن لم تضغط يُخصم القسط تلقائياً في موعده إن توفر "
      "المال.");
  const int north = province::arvNorth;
  // The first four chips are grey in every row, and the rest depend on the loan: green for a
  // prepaid instalment, red for lateness, and one more red when a late loan has a pledge. The
  // warning naming the province needs a pledge we still own and exactly one miss left before it is
  // taken (2 - 1 = 1). A lost pledge or a second miss falls back to the plain late text.
  const struct {
    const char* name;
    Loan loan;
    std::function<void(FinanceTest&)> setup;
    std::vector<FinanceTone> tones;
    QString hint;
    bool late;
  } cases[] = {
      {"a plain loan",
       Loan{.id = 1, .months = 12, .instalment = 10, .balance = 100},
       {},
       {FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::grey},
       onTime,
       false},
      {"an early instalment",
       Loan{.id = 1, .months = 12, .instalment = 10, .balance = 90, .paid = 1, .paidAhead = 1},
       {},
       {FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::green},
       onTime,
       false},
      {"late without a pledge",
       Loan{.id = 1, .months = 12, .instalment = 10, .balance = 100, .overdue = 1},
       {},
       {FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::red},
       lateNoPledge,
       true},
      {"late once on a pledge we hold",
       Loan{.id = 1, .months = 12, .instalment = 10, .balance = 100, .overdue = 1, .pledge = north},
       {},
       {FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::red,
        FinanceTone::red},
       QStringLiteral("سدّد القسط المتأخر الآن: إن فاتك 1 قسط آخر يأخذ البنك ") + place(north) + u'.',
       true},
      {"late on a pledge we no longer own",
       Loan{.id = 1, .months = 12, .instalment = 10, .balance = 100, .overdue = 1, .pledge = north},
       [north](FinanceTest& t) { t.at(north).owner = country::baltora; },
       {FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::red,
        FinanceTone::red},
       lateNoPledge,
       true},
      {"late twice on a pledge we hold",
       Loan{.id = 1, .months = 12, .instalment = 10, .balance = 100, .overdue = 2, .pledge = north},
       {},
       {FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::grey, FinanceTone::red,
        FinanceTone::red},
       lateNoPledge,
       true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    reset();
    // Rows without a setup hold an empty std::function, and calling one would throw.
    if (k.setup) k.setup(*this);
    const BankLoanCardView card = bankLoanCard(*controller, k.loan);
    // Comparing the whole list checks the number and order of the chips as well as their colours.
    std::vector<FinanceTone> tones;
    for (const FinanceChipView& chip : card.chips) tones.push_back(chip.tone);
    EXPECT_EQ(tones, k.tones);
    EXPECT_EQ(card.hint, k.hint);
    EXPECT_EQ(card.late, k.late);
    EXPECT_TRUE(card.payLabel.startsWith(k.late ? QStringLiteral("سدّد القسط المتأخر (")
                                                : QStringLiteral("سدّد القسط الآن (")));
  }
  // The table compares tones alone, so the wording of the prepaid chip is checked here. It is the
  // last chip on a loan that is neither late nor pledged.
  const BankLoanCardView early =
      bankLoanCard(*controller, Loan{.id = 1, .months = 12, .instalment = 10, .balance = 90, .paidAhead = 1});
  EXPECT_EQ(early.chips.back().text, QStringLiteral("مدفوع مسبقاً: 1 قسط"));
}

// ---- Loans between countries ----------------------------------------------------------------------

TEST_F(FinanceTest, DebtCardsOfferWhatTheLoanAllowsOnEitherSide) {
  const int other = country::baltora;
  EXPECT_EQ(debtsTab(*controller).oweEmpty, QStringLiteral("لا ديون علينا لأي دولة."));
  EXPECT_EQ(debtsTab(*controller).lentEmpty, QStringLiteral("لم نُقرض أحداً."));

  StateLoan& lent = addDebt(me, other, 300);
  // The last argument says whether we owe the loan. With false the card is the lender's, with
  // complaint and forgiveness in place of repayment.
  DebtCardView card = debtCard(*controller, lent, false);
  EXPECT_EQ(card.title, QStringLiteral("لنا عند ") + nameOf(other) + QStringLiteral(": ") + Fmt::money(300));
  // No instalment has been missed yet, so the button is disabled and its label says when it will
  // open.
  EXPECT_EQ(card.complainLabel, QStringLiteral("الشكوى بعد أول تأخير"));
  EXPECT_FALSE(card.complainEnabled);
  EXPECT_EQ(card.forgiveAsk.title, QStringLiteral("إسقاط الدين عن ") + nameOf(other) + QStringLiteral("؟"));
  EXPECT_EQ(card.forgiveAsk.text, QStringLiteral("يُغلق القرض بلا سداد وتخسر ") + Fmt::money(300) + u'.');
  EXPECT_EQ(card.forgiveAsk.accept, QStringLiteral("أسقط الدين"));
  EXPECT_EQ(card.forgiveAsk.cancel, QStringLiteral("تراجع"));

  // From here the loan is late, so an open resolution is the one thing that still blocks the
  // complaint.
  lent.missStreak = 1;
  Resolution pending;
  pending.type = ResolutionType::debtRecovery;
  // The loan's id ties the resolution to this card. Its state keeps the default, which the card
  // treats as a vote still running.
  pending.loanId = lent.id;
  world().council.resolutions.push_back(pending);
  card = debtCard(*controller, lent, false);
  EXPECT_EQ(card.complainLabel, QStringLiteral("الشكوى قيد التصويت"));
  EXPECT_FALSE(card.complainEnabled);
  EXPECT_EQ(card.chips[5].text, QStringLiteral("شكوى أمام مجلس الأمن"));
  EXPECT_EQ(card.chips[5].tone, FinanceTone::red);

  // Once the vote has failed, the complaint may be raised again and the extra chip is gone, which
  // brings the card back to five.
  world().council.resolutions.back().state = "failed";
  card = debtCard(*controller, lent, false);
  EXPECT_EQ(card.complainLabel, QStringLiteral("شكوى لمجلس الأمن"));
  EXPECT_TRUE(card.complainEnabled);
  EXPECT_EQ(card.chips.size(), 5u);

  // Seizure and sanctions show on both sides of the loan.
  lent.seized = true;
  lent.sanctioned = true;
  StateLoan& owed = addDebt(other, me, 200);
  owed.seized = true;
  owed.sanctioned = true;
  // The loan is read again from the list and copied, because adding the second debt may have moved
  // the first one and left `lent` pointing at nothing.
  const StateLoan lentNow = world().stateLoans.front();
  for (const auto& [loan, weOwe] : {std::pair{lentNow, false}, std::pair{owed, true}}) {
    SCOPED_TRACE(weOwe);
    const std::vector<FinanceChipView> chips = debtCard(*controller, loan, weOwe).chips;
    ASSERT_GE(chips.size(), 2u);
    // Counted from the end, since the number of chips before these two depends on the side and the
    // state of the loan.
    EXPECT_EQ(chips[chips.size() - 2].text, QStringLiteral("مصادرة يومية بقرار المجلس"));
    EXPECT_EQ(chips.back().text, QStringLiteral("عقوبات حتى السداد"));
  }

  // A debt between countries carries no early repayment fee: a treasury of 200 closes a balance of
  // 200, and one of 199.99 does not.
  own().treasury = 200;
  card = debtCard(*controller, owed, true);
  EXPECT_EQ(card.title, QStringLiteral("علينا لـ") + nameOf(other) + QStringLiteral(": ") + Fmt::money(200));
  EXPECT_EQ(card.repayLabel, QStringLiteral("سداد كامل ") + Fmt::money(200));
  EXPECT_TRUE(card.repayEnabled);
  own().treasury = 199.99;
  EXPECT_FALSE(debtCard(*controller, owed, true).repayEnabled);

  const DebtsTabView tab = debtsTab(*controller);
  // The empty texts are set only while their list has no loans. With one loan on each side both
  // must be absent.
  EXPECT_FALSE(tab.oweEmpty);
  EXPECT_FALSE(tab.lentEmpty);
  EXPECT_EQ(tab.owe.size(), 1u);
  EXPECT_EQ(tab.lent.size(), 1u);
}

TEST_F(FinanceTest, TheComplaintAsksForOneOfThreeRemediesAndADismissalSendsNothing) {
  // The order matters as much as the words, because the chosen position is what gets turned into a
  // command: 0 land, 1 seizure, 2 sanctions.
  EXPECT_EQ(remedyLabels(), (QStringList{QStringLiteral("تسليم أراضٍ من الدولة المدينة"),
                                         QStringLiteral("مصادرة أموال الخزينة واقتطاع الدخل حتى السداد"),
                                         QStringLiteral("عقوبات اقتصادية حتى السداد")}));
  StateLoan& lent = addDebt(me, country::baltora, 300);
  lent.missStreak = 1;
  const std::int64_t id = lent.id;
  EXPECT_EQ(remedyCommand(id, 1).a.at("rm").as_string(), "seize");
  test::ScriptedDialogs dialogs;
  FinanceSheet* view = sheet(kFinanceTabDebts);
  const QString button = QStringLiteral("debt-complain-") + QString::number(id);
  const std::string before = saved();
  // An invalid QVariant stands for closing the question without choosing. It has to be told apart
  // from 0, which would ask for land.
  dialogs.answers = {QVariant()};
  findByName<QAbstractButton>(view, button)->click();
  runFrame();
  EXPECT_EQ(saved(), before);

  dialogs.answers = {2};
  findByName<QAbstractButton>(view, button)->click();
  EXPECT_EQ(toast().first, QStringLiteral("رُفعت الشكوى إلى مجلس الأمن: التصويت بعد 7 أيام"));
  ASSERT_FALSE(world().council.resolutions.empty());
  EXPECT_EQ(world().council.resolutions.back().remedy, "sanctions");
  EXPECT_EQ(dialogs.asked, (QStringList(2, QStringLiteral("ماذا تطلب من مجلس الأمن؟"))));
  // The sheet is rebuilt after the command. Deleting the old widgets first makes sure the search
  // by name returns the new button, which must now be disabled.
  runDeferredDeletes();
  auto* pendingButton = findByName<QAbstractButton>(view, button);
  ASSERT_NE(pendingButton, nullptr);
  EXPECT_FALSE(pendingButton->isEnabled());
}

TEST_F(FinanceTest, ForgivingAsksFirstAndRepayingSendsAtOnce) {
  // The id is taken at once, because the next line adds another loan and a kept reference might
  // not survive it.
  const std::int64_t lent = addDebt(me, country::baltora, 300).id;
  const std::int64_t owed = addDebt(country::kestria, me, 200).id;
  own().treasury = 500;
  test::ScriptedDialogs dialogs;
  FinanceSheet* view = sheet(kFinanceTabDebts);
  const std::string before = saved();
  // Declining the question must leave the world exactly as it was, the loan included.
  dialogs.answers = {false};
  findByName<QAbstractButton>(view, QStringLiteral("debt-forgive-") + QString::number(lent))->click();
  runFrame();
  EXPECT_EQ(saved(), before);
  dialogs.answers = {true};
  findByName<QAbstractButton>(view, QStringLiteral("debt-forgive-") + QString::number(lent))->click();
  EXPECT_EQ(toast().first, QStringLiteral("أسقطنا الدين"));
  runDeferredDeletes();
  // No answer is scripted for this click, since repaying goes out without a question.
  findByName<QAbstractButton>(view, QStringLiteral("debt-repay-") + QString::number(owed))->click();
  EXPECT_EQ(toast().first, QStringLiteral("سُدد الدين بالكامل"));
  EXPECT_TRUE(world().stateLoans.empty());
  // 500 - 200 = 300: repaying takes exactly the balance, and forgiving the other loan moves no
  // money.
  EXPECT_EQ(own().treasury, 300);
}

// ---- Transfers ------------------------------------------------------------------------------------

TEST_F(FinanceTest, TransfersListTheNewestThirtyOfOursWithTheDateForAnEmptyReason) {
  for (int i = 0; i < 40; ++i) {
    // Even numbers are sent by us and odd ones received, so both directions alternate in the list.
    // Amounts run from 10 to 49 and so identify each row.
    const bool in = i % 2 == 1;
    world().moneyTransfers.push_back(MoneyTransfer{.day = i,
                                                   .from = in ? country::baltora : me,
                                                   .to = in ? me : country::kestria,
                                                   .amount = 10.0 + i,
                                                   .reason = i == 39 ? "" : "سبب " + std::to_string(i)});
    // A transfer between two other countries follows each of ours. If the list were cut to thirty
    // before leaving these out, it would come up short.
    world().moneyTransfers.push_back(MoneyTransfer{
        .day = i, .from = country::baltora, .to = country::kestria, .amount = 999, .reason = "غيرنا"});
  }
  const TransfersTabView view = transfersTab(*controller);
  ASSERT_EQ(view.rows.size(), 30u);
  EXPECT_TRUE(view.rows.front().incoming);
  EXPECT_EQ(view.rows.front().title,
            QStringLiteral("من ") + nameOf(country::baltora) + QStringLiteral(" · ") + Fmt::money(49));
  // Number 39 has an empty reason, so its row shows the date of its day instead.
  EXPECT_EQ(view.rows.front().line, Fmt::date(dateOfDay(world().era, 39)));
  EXPECT_FALSE(view.rows[1].incoming);
  EXPECT_EQ(view.rows[1].title,
            QStringLiteral("إلى ") + nameOf(country::kestria) + QStringLiteral(" · ") + Fmt::money(48));
  EXPECT_EQ(view.rows[1].line, QStringLiteral("سبب 38"));
  // The thirty newest are numbers 39 down to 10, so the oldest row shown is 10 + 10 = 20.
  EXPECT_EQ(view.rows.back().title.endsWith(Fmt::money(20)), true);
  for (const TransferRowView& row : view.rows) EXPECT_FALSE(row.line == QStringLiteral("غيرنا"));
}

// ---- The dialogs' figures -------------------------------------------------------------------------

TEST_F(FinanceTest, TheLoanRequestStartsFromTheLimitOrRefusesBelowTheLeast) {
  const int lender = country::baltora;
  own().gdp = 1e9;  // our side of the limit never binds
  const struct {
    double lenderGdp;
    std::optional<double> amount;  // none: refused
    double sliderMax;
  } cases[] = {{400, 20, 21}, {398, std::nullopt, 0}, {410, 20, 21}, {6000, 100, 300}, {900, 20, 45}};
  // The limits match a twentieth of the lender's GDP: 6000 gives 300, 900 gives 45, and 398 gives
  // 19.9, which is under the least loan of 20 and is refused. A limit of 20 or 20.5 still gets a
  // slider end of 21, so the handle can move. The starting amount is 100 under a limit of 300 but
  // the least of 20 under 45.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lenderGdp);
    world().countries[static_cast<std::size_t>(lender)].gdp = k.lenderGdp;
    QString refusal;
    const std::optional<LoanAsk> ask = LoanAsk::start(*controller, lender, &refusal);
    // Stops before the optional is read, should acceptance and refusal be mixed up.
    ASSERT_EQ(ask.has_value(), k.amount.has_value());
    if (!ask) {
      EXPECT_EQ(refusal, QStringLiteral("لا يمكن طلب قرض من ") + nameOf(lender) +
                             QStringLiteral(" الآن: بلغنا حد الديون أو اقتصادها صغير"));
      continue;
    }
    EXPECT_NEAR(ask->amount, *k.amount, 1e-9);
    EXPECT_NEAR(ask->sliderMax(), k.sliderMax, 1e-9);
    EXPECT_EQ(ask->months, 12);
    EXPECT_DOUBLE_EQ(ask->rate, 0.08);
  }
  // Built by hand to test the wording without a world behind the limit. Only the rate and the kind
  // of leader change in the checks that follow.
  LoanAsk ask{
      .lender = lender, .name = nameOf(lender), .limit = 300, .amount = 120, .months = 12, .rate = 0.08};
  EXPECT_EQ(ask.instalmentLine(),
            QStringLiteral("القسط الشهري ") + Fmt::money(monthlyInstalment(120, 0.08, 12)) +
                QStringLiteral(" · المجموع ") + Fmt::money(monthlyInstalment(120, 0.08, 12) * 12));
  EXPECT_EQ(ask.rateLine(), QStringLiteral("الفائدة السنوية التي نعرضها: 8%"));
  // Without interest, 120 over 12 months is exactly 10 a month, so the zero rate has to work here
  // too.
  ask.rate = 0;
  EXPECT_DOUBLE_EQ(ask.monthly(), 10);
  EXPECT_EQ(ask.note(), QStringLiteral("تقرر ") + nameOf(lender) +
                            QStringLiteral(" فوراً حسب علاقتنا بها وقوة اقتصادنا والفائدة المعروضة."));
  // A computer country decides at once, while a human leader receives the request and answers
  // later, so the note has to change with this flag.
  ask.human = true;
  EXPECT_EQ(ask.note(), QStringLiteral("يصل الطلب إلى قائد ") + nameOf(lender) +
                            QStringLiteral(" ليقرر. التأخر في السداد يعرّضنا لشكوى في مجلس الأمن."));
  EXPECT_EQ(ask.confirmLines().size(), 3);
}

TEST_F(FinanceTest, TheTransferIsSendableWithinWhatIsAvailableAndAReasonOnline) {
  // The two asks differ in the online flag alone, so a row with different answers shows what the
  // reason adds.
  const TransferAsk offline{.recipient = country::baltora, .available = 100};
  TransferAsk online = offline;
  online.online = true;
  const struct {
    const char* amount;
    const char* reason;
    bool offline;
    bool online;
  } cases[] = {
      {"", "سبب طويل", false, false}, {"0", "سبب طويل", false, false}, {"101", "سبب طويل", false, false},
      {"100", "", true, false},       {"100", " اب ", true, false},    {"100", "ابت", true, true},
      {"١٢٠", "ابت", false, false},   {"٩٩", "ابت", true, true},       {"12x", "ابت", false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.amount);
    SCOPED_TRACE(k.reason);
    EXPECT_EQ(offline.sendable(QString::fromUtf8(k.amount), QString::fromUtf8(k.reason)), k.offline);
    EXPECT_EQ(online.sendable(QString::fromUtf8(k.amount), QString::fromUtf8(k.reason)), k.online);
  }
  EXPECT_EQ(TransferAsk::amountOf(QStringLiteral("١٢٠")), 120);

  // The start: 40 left in the window and 500 in the treasury.
  world().stats.insertOrAssign("tx_" + std::to_string(me), 99'960);
  world().stats.insertOrAssign("tx_" + std::to_string(me) + "_d", static_cast<double>(world().day));
  own().treasury = 500;
  QString refusal;
  std::optional<TransferAsk> ask = TransferAsk::start(*controller, country::baltora, &refusal);
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->startAmount(), QStringLiteral("40"));
  EXPECT_EQ(ask->available, 40);
  // A treasury below zero is refused with the same text as an empty one, and not offered as a
  // negative amount.
  own().treasury = -5;
  EXPECT_FALSE(TransferAsk::start(*controller, country::baltora, &refusal));
  EXPECT_EQ(refusal, QStringLiteral("الخزينة فارغة"));
  own().treasury = 500;
  // The treasury is filled again first, so this refusal can come only from the used-up daily
  // limit.
  world().stats.insertOrAssign("tx_" + std::to_string(me), 100'000);
  EXPECT_FALSE(TransferAsk::start(*controller, country::baltora, &refusal));
  EXPECT_EQ(refusal, QStringLiteral("بلغت حد التحويلات اليوم: 100 مليار في اليوم الحقيقي لكل الدول معاً"));
}

// ---- Offscreen by name ----------------------------------------------------------------------------

TEST_F(FinanceTest, TheSheetAndDialogsAreFoundByNameAndSendTheirCommands) {
  const Loan loan{.id = 801, .principal = 100, .rate = 0.12, .months = 12, .instalment = 10, .balance = 100};
  own().loans.push_back(loan);
  // Enough for the loan, its fee and the transfer that this test pays for one after another.
  own().treasury = 1000;
  const std::int64_t owed = addDebt(country::kestria, me, 200).id;
  const std::int64_t lent = addDebt(me, country::baltora, 300).id;
  showFinanceSheet(page, *controller, kFinanceTabDebts);
  runFrame();
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("finance")));
  auto* view = findByName<FinanceSheet>(&app, QStringLiteral("finance"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->current(), kFinanceTabDebts);
  // Goes through all the tabs to show that the chosen one is checked and the others are not.
  for (int i = 0; i < kFinanceTabCount; ++i)
    EXPECT_EQ(
        findByName<QAbstractButton>(view, QStringLiteral("finance-tab-") + QString::number(i))->isChecked(),
        i == kFinanceTabDebts);
  const QString id = QString::number(lent);
  // The fresh loan has no missed instalment, so the complaint is disabled while forgiving is
  // already possible.
  EXPECT_FALSE(findByName<QAbstractButton>(view, QStringLiteral("debt-complain-") + id)->isEnabled());
  EXPECT_TRUE(findByName<QAbstractButton>(view, QStringLiteral("debt-forgive-") + id)->isEnabled());
  EXPECT_TRUE(
      findByName<QAbstractButton>(view, QStringLiteral("debt-repay-") + QString::number(owed))->isEnabled());

  findByName<QAbstractButton>(view, QStringLiteral("finance-tab-0"))->click();
  runFrame();
  EXPECT_EQ(view->current(), kFinanceTabBank);
  ASSERT_NE(findByName<QComboBox>(view, QStringLiteral("bank-pledge")), nullptr);
  auto* slider = findByName<QSlider>(view, QStringLiteral("bank-amount"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->minimum(), 50);
  // Moving the real slider must reach the amount label. 300 is within the pledge limit of 1,000,
  // so it is shown unchanged.
  slider->setValue(300);
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(findByName<QLabel>(view, QStringLiteral("bank-amount-text"))->text(), Fmt::money(300));
  EXPECT_NE(findByName<QAbstractButton>(view, QStringLiteral("bank-borrow")), nullptr);
  findByName<QAbstractButton>(view, QStringLiteral("loan-pay-801"))->click();
  EXPECT_EQ(toast().first, QStringLiteral("سُدد القسط"));
  EXPECT_EQ(own().loans.front().paidAhead, 1);
  // The payment rebuilds the tab, so old buttons are deleted before the next lookup by name. The
  // same step is repeated after the repayment.
  runDeferredDeletes();
  findByName<QAbstractButton>(view, QStringLiteral("loan-repay-801"))->click();
  EXPECT_EQ(toast().first, QStringLiteral("سُدد القرض بالكامل"));
  EXPECT_TRUE(own().loans.empty());
  runDeferredDeletes();
  EXPECT_NE(findByName<QLabel>(view, QStringLiteral("bank-no-loans")), nullptr);

  // The transfer dialog: "حوّل" follows the field, and the typed amount goes out.
  findByName<QAbstractButton>(view, QStringLiteral("finance-tab-2"))->click();
  runFrame();
  showTransferDialog(view, *controller, country::baltora);
  runFrame();
  auto* dialog = findByName<DialogRoute>(&app, QStringLiteral("transfer-dialog"));
  ASSERT_NE(dialog, nullptr);
  auto* amount = findByName<QLineEdit>(dialog, QStringLiteral("transfer-amount"));
  auto* send = findByName<QAbstractButton>(dialog, QStringLiteral("transfer-send"));
  ASSERT_NE(findByName<QLineEdit>(dialog, QStringLiteral("transfer-reason")), nullptr);
  EXPECT_EQ(amount->text(), QStringLiteral("100"));
  EXPECT_TRUE(send->isEnabled());
  amount->setText(QString());
  EXPECT_FALSE(send->isEnabled());
  // Typed in Arabic digits, it must enable the button and arrive as the number 120. The treasury
  // began at 1,000 and has paid off just one small loan, so the amount fits.
  amount->setText(QStringLiteral("١٢٠"));
  EXPECT_TRUE(send->isEnabled());
  send->click();
  EXPECT_EQ(toast().first,
            QStringLiteral("وصل ") + Fmt::money(120) + QStringLiteral(" إلى ") + nameOf(country::baltora));
  ASSERT_FALSE(world().moneyTransfers.empty());
  EXPECT_EQ(world().moneyTransfers.back().amount, 120);
  runDeferredDeletes();
  EXPECT_NE(findByName<QWidget>(view, QStringLiteral("transfer-row-0")), nullptr);

  // The loan request, cancelled: nothing asked, nothing sent.
  world().countries[static_cast<std::size_t>(country::baltora)].gdp = 6000;
  own().gdp = 1e9;
  // Taken after the GDP changes above, so that these do not show up as a difference at the end.
  const std::string before = saved();
  showLoanRequest(view, *controller, country::baltora);
  runFrame();
  auto* request = findByName<DialogRoute>(&app, QStringLiteral("loan-dialog"));
  ASSERT_NE(request, nullptr);
  auto* asked = findByName<QSlider>(request, QStringLiteral("loan-amount"));
  EXPECT_EQ(asked->minimum(), 20);
  EXPECT_EQ(asked->maximum(), 300);
  EXPECT_EQ(asked->value(), 100);
  // The instalment label must follow both controls: 24 months at a rate of 0 make 100 / 24, about
  // 4.17 a month, and a total equal to the 100 borrowed.
  findByName<QAbstractButton>(request, QStringLiteral("loan-months-24"))->click();
  findByName<QSlider>(request, QStringLiteral("loan-rate"))->setValue(0);
  EXPECT_EQ(findByName<QLabel>(request, QStringLiteral("loan-instalment"))->text(),
            QStringLiteral("القسط الشهري ") + Fmt::money(100.0 / 24) + QStringLiteral(" · المجموع ") +
                Fmt::money(100));
  // The choices just made live in the dialog alone, so cancelling must leave the saved world
  // identical.
  findByName<QAbstractButton>(request, QStringLiteral("loan-cancel"))->click();
  runFrame();
  EXPECT_EQ(saved(), before);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
