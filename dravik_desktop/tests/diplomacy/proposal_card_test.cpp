// A proposal card on the fixture world: each type's look and answer labels,
// the labels a payload may and may not change, the supply contract's terms and
// unit-price answer, the days left, and the answers each button sends (online,
// so the commands can be read), with the counter-price and unit-price dialogs,
// also when the inbox has drawn its cards afresh while a dialog was open.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <algorithm>

#include "features/diplomacy/diplomacy_sheet.h"
#include "features/diplomacy/proposal_card.h"
#include "game/guidance_fixture.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_terms.h"
#include "engine/economy/economy_system.h"
#include "rules/goods.h"

namespace dravik {
// The pure view functions (proposalCardView, unitPriceView, counterPriceLine) are checked first
// for what they say, then real clicks on the widgets for what they send. SetUp connects the
// controller to a fake session, so an answer becomes a recorded GameCommand that waits until the
// test replies to it. Cards are either shown alone on the page or drawn by the inbox of an open
// diplomacy sheet. The difference matters once a dialog outlives its card: an inbox can still
// deliver the answer, a lone card cannot.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// The sender of each proposal here, and also the seller in supplyPayload, so the player is the
// buyer in the supply contracts.
constexpr int kSender = country::kestria;

// The id 77 is repeated in respond() and in the last test's search of the waiting proposals, so
// the three must change together. `expires` is an absolute day, not a duration. inboxWith()
// replaces `to` with the actual player.
Proposal proposalOf(ProposalType type, json::object payload = {}, std::int64_t expires = 30) {
  Proposal p;
  p.id = 77;
  p.type = type;
  p.from = kSender;
  p.to = 0;
  p.day = 0;
  p.expires = expires;
  p.title = "عرض";
  p.body = "نص العرض";
  p.payload = std::move(payload);
  return p;
}

// `price` is in millions for one catalogue unit of oil, a thousand barrels: 0.09 is 90,000 dollars
// per thousand barrels, or 90 dollars a barrel. `qty` counts the same units.
json::object supplyPayload(double qty, double price) {
  return json::object{
      {"type", "supplyContract"},
      {"years", 5},
      {"terms", json::object{{"good", "oil"}, {"qty", qty}, {"price", price}, {"seller", kSender}}}};
}

TEST(PlainNumberTest, WholeFromAHundredElseOneOrTwoDecimalsTrimmed) {
  const struct {
    // 99.96 is below a hundred, so it is rounded to one decimal, 100.0, and then loses its ".0".
    // 10 and 80 check that trimming stops at the decimals and leaves the zeros of a whole number
    // alone.
    double x;
    const char* text;
  } cases[] = {{0.5, "0.5"},    {99.96, "100"}, {12.50, "12.5"}, {5.00, "5"},      {123.4, "123"},
               {0.123, "0.12"}, {10, "10"},     {99.94, "99.9"}, {2500.6, "2501"}, {80, "80"}};
  for (const auto& k : cases) EXPECT_EQ(proposalNumber(k.x), QString::fromLatin1(k.text)) << k.x;
}

class ProposalCardTest : public test::GuidanceTest {
 protected:
  // Puts each good's price at its catalogue value before the world opens, which gives the
  // unit-price tests a market price to compare with. The session is set last, on the opened
  // controller; from then on answers go to `link`.
  void SetUp() override {
    test::GuidanceTest::SetUp();
    GameState world = fixtureState();
    for (const auto& [good, def] : goodDefs()) world.market.prices[enumIndex(good)] = def.price;
    open(std::move(world)).online().setSession(&link);
  }
  // Closes any dialog that a test, or an assertion that ended it early, left open, before the base
  // class takes down its own part.
  void TearDown() override {
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    test::GuidanceTest::TearDown();
  }
  // The card is a child of `page`, which owns it, though a test may delete it sooner. It is sized
  // by hand from its own hint, and the frame that follows lets it settle before anything is
  // clicked.
  ProposalCard* show(const Proposal& p) {
    auto* card = new ProposalCard(*controller, p, page);
    card->resize(440, card->sizeHint().height());
    card->show();
    runFrame();
    return card;
  }
  // Sends a real mouse click, so a disabled button ignores it as it would for a player. Deferred
  // deletions run before returning, so pointers to widgets the click closed or redrew must not be
  // used afterwards. The assertion leaves only this helper; the calling test goes on.
  void press(QWidget* root, const QString& name) {
    auto* w = findByName<QWidget>(root, name);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    runFrame();
    runDeferredDeletes();
  }
  // A closed route can still be among the app's children until it is deleted, so closed ones are
  // skipped. Null means that no dialog is open.
  DialogRoute* dialog() {
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (!d->closed()) return d;
    return nullptr;
  }
  /// The commands sent so far, taken.
  std::vector<GameCommand> sent() {
    // Emptying the record means each call returns only what was sent since the last one. The
    // waiting commands are then answered as done, so none is left pending for the next case. A
    // test that needs a refusal has to read link.sent itself and answer by hand.
    std::vector<GameCommand> out = std::exchange(link.sent, {});
    while (!link.waiting.empty()) link.answer(CommandResult::done());
    runFrame();
    return out;
  }
  // The command expected for an answer to proposal 77. With no arguments it is a plain yes;
  // `price` is a sum asked for signing, `unit` a price per unit of goods.
  static GameCommand respond(std::optional<double> price = std::nullopt,
                             std::optional<double> unit = std::nullopt, bool ok = true) {
    return GameCommand::respond(77, ok, price, unit);
  }

  /// The diplomacy sheet on its inbox, `p` its one proposal to the player.
  ProposalCard* inboxWith(Proposal p) {
    p.to = controller->state().player;
    // Replaces the whole list, so nothing from an earlier case stays in the inbox.
    controller->stateForTests().proposals = {p};
    showDiplomacySheet(page, *controller, kDipTabInbox);
    runFrame();
    // Sheets from earlier cases may still exist as hidden children, so only a visible one is
    // searched. The returned card belongs to the inbox and dies at its next redraw.
    for (DiplomacySheet* s : app.findChildren<DiplomacySheet*>())
      if (s->isVisible())
        return findByName<ProposalCard>(s, QStringLiteral("dip-proposal-") + QString::number(p.id));
    return nullptr;
  }
  /// The round's next state: a day on, with or without the proposal.
  void nextState(bool keepProposal) {
    // Works on a copy and hands it over whole, the way a state from the round arrives. Deletions
    // run at the end, so a card taken from the inbox earlier is gone when this returns.
    GameState next = controller->state();
    ++next.day;
    if (!keepProposal) next.proposals.clear();
    controller->replaceState(std::move(next), {});
    runFrame();
    runDeferredDeletes();
  }
  // Closes sheets only. A dialog opened from one stays up, which the test of a late answer relies
  // on.
  void closeSheets() {
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    runDeferredDeletes();
  }
  // A toast already removed counts as none, so a message from an earlier case is not read twice.
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }

  // Keeps the commands in `sent` and the unanswered ones in `waiting`. As a fixture member it
  // lives until after TearDown, so the controller's pointer to it holds for the whole test.
  test::FakeOnlineSession link;
};

TEST_F(ProposalCardTest, EachTypeHasItsLookAndLabels) {
  using P = ProposalType;
  const struct {
    P type;
    const char* icon;
    unsigned int color;
    const char* accept;
    const char* refuse;
  } cases[] = {
      {P::treaty, "description", 0xFFA78BFA, "قبول", "رفض"},
      {P::peace, "flag", 0xFF22C55E, "قبول", "رفض"},
      {P::joinBloc, "hub", 0xFFA78BFA, "قبول", "رفض"},
      {P::callToArms, "local_fire_department", 0xFFEF4444, "قبول", "رفض"},
      {P::armsSale, "shopping_cart", 0xFFF59E0B, "قبول", "رفض"},
      {P::aid, "description", 0xFFA78BFA, "قبول", "رفض"},
      {P::threat, "warning", 0xFFEF4444, "الرضوخ والدفع", "الرفض والتحدي"},
      {P::operation, "description", 0xFFA78BFA, "قبول", "رفض"},
      {P::election, "description", 0xFFA78BFA, "قبول", "رفض"},
      {P::loan, "account_balance", 0xFFF59E0B, "أقرضهم", "رفض"},
      {P::airHost, "flight_land", 0xFF38BDF8, "استضف طيرانهم", "رفض"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(toName(k.type));
    const ProposalCardView v = proposalCardView(*controller, proposalOf(k.type));
    EXPECT_EQ(v.icon, iconNamed(k.icon));
    // Without this, a name unknown to the icon set could give null on both sides and pass the
    // comparison above.
    EXPECT_FALSE(v.icon.isNull());
    EXPECT_EQ(v.color, k.color);
    EXPECT_EQ(v.acceptLabel, QString::fromUtf8(k.accept));
    EXPECT_EQ(v.refuseLabel, QString::fromUtf8(k.refuse));
    EXPECT_EQ(v.title, QStringLiteral("عرض"));
    EXPECT_EQ(v.body, QStringLiteral("نص العرض"));
    // Only a treaty offers to name a price. With no payload there is no price to pay already and
    // there are no supply terms either.
    EXPECT_EQ(v.counterPrice, k.type == P::treaty);
    EXPECT_FALSE(v.supplyTerms);
  }
}

TEST_F(ProposalCardTest, WhatAPayloadChangesOnTheAnswers) {
  using P = ProposalType;
  // The same two replies go to four types to show who listens: a threat ignores both, a loan and
  // air hosting take only the "no", a peace takes both.
  const json::object yesNo{{"yes", "نعم سندفع"}, {"no", "أبداً"}};
  const struct {
    const char* name;
    P type;
    json::object payload;
    QString accept, refuse;
    bool counter;
    const char* counterLabel;
  } cases[] = {
      {"a threat keeps its words", P::threat, yesNo, "الرضوخ والدفع", "الرفض والتحدي", false, ""},
      {"a loan keeps its yes only", P::loan, yesNo, "أقرضهم", "أبداً", false, ""},
      {"air hosting keeps its yes only", P::airHost, yesNo, "استضف طيرانهم", "أبداً", false, ""},
      {"a peace takes both", P::peace, yesNo, "نعم سندفع", "أبداً", false, ""},
      {"a treaty with a price", P::treaty,
       json::object{{"type", "freeTrade"}, {"price", 250}, {"yes", "نعم"}},
       QStringLiteral("ادفع ") + Fmt::money(250) + QStringLiteral(" ووقّع"), "رفض", false, ""},
      {"a treaty without a price", P::treaty, json::object{{"type", "freeTrade"}}, "قبول", "رفض", true,
       "موافقة مقابل مبلغ أحدده"},
      {"a supply contract", P::treaty, supplyPayload(20, 0.09), "قبول", "رفض", true,
       "موافقة بسعر أحدده للوحدة"},
      {"a supply contract without its terms", P::treaty, json::object{{"type", "supplyContract"}}, "قبول",
       "رفض", true, "موافقة مقابل مبلغ أحدده"},
  };
  // For treaties the payload's shape decides. A price of its own replaces even a given "yes" and
  // removes the counter-offer. A price inside supply terms does not count as one, so that card
  // keeps the plain accept and asks for a price per unit. Without terms, a supply contract falls
  // back to asking for a sum.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const ProposalCardView v = proposalCardView(*controller, proposalOf(k.type, k.payload));
    EXPECT_EQ(v.acceptLabel, k.accept);
    EXPECT_EQ(v.refuseLabel, k.refuse);
    EXPECT_EQ(v.counterPrice, k.counter);
    EXPECT_EQ(v.counterLabel, QString::fromUtf8(k.counterLabel));
  }
}

TEST_F(ProposalCardTest, SupplyTermsAndDaysLeft) {
  const Proposal supply = proposalOf(ProposalType::treaty, supplyPayload(20, 0.09));
  const ProposalCardView v = proposalCardView(*controller, supply);
  ASSERT_TRUE(v.supplyTerms);
  EXPECT_TRUE(v.unitPriceMode);
  EXPECT_EQ(*v.supplyTerms, QString::fromStdString(controller->sim().diplomacy().supplyTermsAr(
                                supply.payload.at("terms").as_object(), controller->state().player)));
  EXPECT_TRUE(v.supplyTerms->startsWith(QStringLiteral("نشتري منهم")));

  // The days left are `expires` minus today, never below zero: 52 - 40 gives 12, 40 - 40 gives 0,
  // and 31 - 40 would be -9 but also reads 0.
  controller->stateForTests().day = 40;
  const struct {
    std::int64_t expires;
    const char* line;
  } days[] = {{52, "ينتهي خلال 12 يوماً"}, {40, "ينتهي خلال 0 يوماً"}, {31, "ينتهي خلال 0 يوماً"}};
  for (const auto& d : days)
    EXPECT_EQ(proposalCardView(*controller, proposalOf(ProposalType::peace, {}, d.expires)).expiresLine,
              QString::fromUtf8(d.line))
        << d.expires;

  ProposalCard* card = show(supply);
  EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("proposal-terms-box")), nullptr);
  // Plain text keeps anything that looks like markup in a proposal's words from being interpreted,
  // and each label sets its own right-to-left direction.
  for (QLabel* l : card->findChildren<QLabel*>()) {
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    EXPECT_EQ(l->layoutDirection(), Qt::RightToLeft);
  }
  EXPECT_EQ(findByName<QLabel>(card, QStringLiteral("proposal-expires"))->text(),
            QStringLiteral("ينتهي خلال 0 يوماً"));
  ProposalCard* plain = show(proposalOf(ProposalType::peace));
  EXPECT_EQ(plain->findChild<QWidget*>(QStringLiteral("proposal-terms-box")), nullptr);
  EXPECT_EQ(plain->findChild<QWidget*>(QStringLiteral("proposal-counter")), nullptr);
}

TEST_F(ProposalCardTest, ButtonsSendTheirAnswers) {
  const struct {
    const char* name;
    ProposalType type;
    const char* button;
    std::vector<GameCommand> commands;
    bool joins;
  } cases[] = {
      {"accept a treaty", ProposalType::treaty, "proposal-accept", {respond()}, false},
      {"refuse a treaty",
       ProposalType::treaty,
       "proposal-refuse",
       {respond(std::nullopt, std::nullopt, false)},
       false},
      {"give in to a threat", ProposalType::threat, "proposal-accept", {respond()}, false},
      {"refuse an operation",
       ProposalType::operation,
       "proposal-refuse",
       {respond(std::nullopt, std::nullopt, false)},
       false},
      {"join an operation", ProposalType::operation, "proposal-accept", {}, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The navigator keeps its requests across the cases, so the count is compared with what it was
    // before the click.
    const std::size_t asked = navigator.requests.size();
    ProposalCard* card = show(proposalOf(k.type, json::object{{"type", "freeTrade"}}));
    press(card, QString::fromLatin1(k.button));
    EXPECT_EQ(sent(), k.commands);
    EXPECT_EQ(navigator.requests.size(), asked + (k.joins ? 1 : 0));
    // Accepting an operation sends nothing yet. It asks for the coalition sheet and hands over the
    // proposal, which is compared while the card still exists.
    if (k.joins) {
      const std::shared_ptr<const Proposal>& invitation = navigator.last<ShowCoalitionJoin>().proposal;
      ASSERT_TRUE(invitation);
      EXPECT_EQ(*invitation, card->proposal());
    }
    delete card;
  }
  ProposalCard* card = show(proposalOf(ProposalType::peace));
  // The info button opens the sender's sheet and is not an answer, so no command may go out.
  press(card, QStringLiteral("proposal-info"));
  EXPECT_EQ(navigator.last<ShowCountrySheet>().country, kSender);
  EXPECT_TRUE(sent().empty());
}

TEST_F(ProposalCardTest, TheCounterPriceDialogSendsOnlyASumAboveZero) {
  EXPECT_EQ(counterPriceLine(*controller, proposalOf(ProposalType::treaty)),
            QStringLiteral("يصل شرطك إلى ") + QString::fromStdString(controller->state().nameOf(kSender)) +
                QStringLiteral(": إن دفع المبلغ تُوقّع الاتفاقية فوراً."));
  // A comma and the Arabic decimal mark both read as a decimal point, and spaces around the number
  // are ignored. Words, zero, a negative or an empty field send nothing, yet the dialog closes all
  // the same. The unit-price dialog differs: it disables its button instead.
  const struct {
    const char* typed;
    std::vector<GameCommand> commands;
  } cases[] = {
      {nullptr, {respond(100.0)}},  // the prefilled sum
      {"250", {respond(250.0)}},
      {"2,5", {respond(2.5)}},
      {" 40٫5 ", {respond(40.5)}},
      {"مبلغ", {}},
      {"0", {}},
      {"-5", {}},
      {"", {}},
  };
  ProposalCard* card = show(proposalOf(ProposalType::treaty, json::object{{"type", "freeTrade"}}));
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed ? k.typed : "prefilled");
    press(card, QStringLiteral("proposal-counter"));
    ASSERT_NE(dialog(), nullptr);
    auto* field = findByName<QLineEdit>(dialog(), QStringLiteral("counter-field"));
    EXPECT_EQ(findByName<QLabel>(dialog(), QStringLiteral("counter-title"))->text(),
              QStringLiteral("حدد ثمن موافقتك"));
    if (!k.typed) {
      EXPECT_EQ(field->text(), QStringLiteral("100"));
    } else {
      field->setText(QString::fromUtf8(k.typed));
    }
    press(dialog(), QStringLiteral("counter-send"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(sent(), k.commands);
  }
  // "إلغاء" sends nothing, and neither does an answer once the card has gone.
  press(card, QStringLiteral("proposal-counter"));
  press(dialog(), QStringLiteral("counter-cancel"));
  EXPECT_TRUE(sent().empty());
  press(card, QStringLiteral("proposal-counter"));
  // The pointer is taken before the card is deleted. The dialog stays up without it, and the click
  // must then close it quietly: this card came from no inbox, so nothing else can carry the
  // answer.
  DialogRoute* open = dialog();
  delete card;
  press(open, QStringLiteral("counter-send"));
  EXPECT_TRUE(sent().empty());
}

TEST_F(ProposalCardTest, TheUnitPriceDialogReadsDollarsPerBaseUnit) {
  // Oil's catalogue unit is the thousand barrels: the field is in dollars a barrel.
  const double market = controller->sim().economy().price(Good::oil);
  ASSERT_GT(market, 0);
  const Proposal p = proposalOf(ProposalType::treaty, supplyPayload(20, 0.09));
  const UnitPriceView start = unitPriceView(*controller, p, QString());
  EXPECT_EQ(start.title, QStringLiteral("سعرك لكل برميل من نفط خام"));
  EXPECT_EQ(start.fieldLabel, QStringLiteral("السعر بالدولار لكل برميل"));
  // The offer's 0.09 million per thousand barrels, shown as dollars a barrel: 0.09 x 1,000,000 /
  // 1,000 = 90.
  EXPECT_EQ(start.prefill, QStringLiteral("90"));
  EXPECT_EQ(start.offerBlock, QStringLiteral("سعر العرض: ") +
                                  QString::fromStdString(goodUnitPrice(Good::oil, 0.09)) +
                                  QStringLiteral("\nسعر السوق اليوم: ") +
                                  QString::fromStdString(goodUnitPrice(Good::oil, market)));
  EXPECT_EQ(start.footer, QStringLiteral("يصل سعرك إلى ") +
                              QString::fromStdString(controller->state().nameOf(kSender)) +
                              QStringLiteral(": إن وافق يُوقّع العقد بهذا السعر."));
  // `candidate` is the typed figure divided by 1,000, back in catalogue units: 90 gives 0.09. A
  // comma is a decimal point here too, so "1,250" is 1.25 dollars and gives 0.00125, not 1.25.
  const struct {
    const char* typed;
    double candidate;
  } cases[] = {{"90", 0.09}, {"2,5", 0.0025}, {"2٫5", 0.0025}, {"1,250", 0.00125},
               {"", 0},      {"0", 0},        {"سعر", 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    const UnitPriceView v = unitPriceView(*controller, p, QString::fromUtf8(k.typed));
    EXPECT_NEAR(v.candidate, k.candidate, 1e-12);
    EXPECT_EQ(v.sendEnabled, k.candidate > 0);
    if (k.candidate > 0) {
      // For 90 dollars the daily value is 20 x 0.09 x 0.45 = 0.81, printed as 0.8. The percentage
      // compares the candidate with today's market price, not with the offer.
      EXPECT_EQ(v.valueLine, QString::number(std::lround(100 * k.candidate / market)) +
                                 QStringLiteral("% من سعر السوق · قيمة العقد ") +
                                 QString::number(20 * k.candidate * 0.45, 'f', 1) +
                                 QStringLiteral(" مليون يومياً لـ") +
                                 QString::fromStdString(goodAmount(Good::oil, 20)));
    } else {
      EXPECT_TRUE(v.valueLine.isEmpty());
    }
  }

  ProposalCard* card = show(p);
  press(card, QStringLiteral("proposal-counter"));
  ASSERT_NE(dialog(), nullptr);
  auto* field = findByName<QLineEdit>(dialog(), QStringLiteral("unit-field"));
  auto* send = findByName<PrimaryButton>(dialog(), QStringLiteral("unit-send"));
  EXPECT_EQ(field->text(), QStringLiteral("90"));
  EXPECT_TRUE(send->isEnabled());
  // Setting the text alone must switch the button, with no key press or loss of focus.
  field->setText(QString());
  EXPECT_FALSE(send->isEnabled());
  press(dialog(), QStringLiteral("unit-send"));
  EXPECT_NE(dialog(), nullptr);  // a disabled send closes nothing
  field->setText(QStringLiteral("0"));
  EXPECT_FALSE(send->isEnabled());
  field->setText(QStringLiteral("75,5"));
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(findByName<QLabel>(dialog(), QStringLiteral("unit-value"))->text(),
            unitPriceView(*controller, p, QStringLiteral("75,5")).valueLine);
  press(dialog(), QStringLiteral("unit-send"));
  EXPECT_EQ(dialog(), nullptr);
  const std::vector<GameCommand> commands = sent();
  ASSERT_EQ(commands.size(), 1u);
  // Three entries show that the sum is left out of the command altogether rather than sent as an
  // empty value.
  EXPECT_EQ(commands[0].a.size(), 3u);  // id, ok and the unit price only
  EXPECT_TRUE(commands[0].a.at("ok").as_bool());
  // 75.5 / 1,000 has no exact binary form, so this is compared with a tolerance and not as a whole
  // command.
  EXPECT_NEAR(commands[0].a.at("unit").as_double(), 0.0755, 1e-12);
}

TEST_F(ProposalCardTest, AnAnswerTypedWhileTheInboxRedrewGoesWhileItsProposalWaits) {
  // A day or a state from the round draws the inbox's cards afresh under an open dialog.
  const Proposal sum = proposalOf(ProposalType::treaty, json::object{{"type", "freeTrade"}});
  const Proposal supply = proposalOf(ProposalType::treaty, supplyPayload(20, 0.09));
  // The proposals are held by reference, so `sum` and `supply` have to outlive this table. 250
  // means 250 as a sum but 0.25 as a unit price, a value that binary holds exactly, so whole
  // commands can be compared.
  const struct {
    const char* name;
    const Proposal& proposal;
    const char* field;
    const char* send;
    bool waits;
    std::vector<GameCommand> commands;
  } cases[] = {
      {"a sum, the proposal still waiting", sum, "counter-field", "counter-send", true, {respond(250.0)}},
      {"a unit price, the proposal still waiting",
       supply,
       "unit-field",
       "unit-send",
       true,
       {respond(std::nullopt, 0.25)}},
      {"a sum, the proposal gone meanwhile", sum, "counter-field", "counter-send", false, {}},
      {"a unit price, the proposal gone meanwhile", supply, "unit-field", "unit-send", false, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // A QPointer turns null when its card is destroyed, which proves below that the inbox really
    // drew a new one and that the dialog's answer did not go through the old card.
    const QPointer<ProposalCard> card = inboxWith(k.proposal);
    ASSERT_NE(card, nullptr);
    press(card, QStringLiteral("proposal-counter"));
    ASSERT_NE(dialog(), nullptr);
    findByName<QLineEdit>(dialog(), QString::fromLatin1(k.field))->setText(QStringLiteral("250"));
    nextState(k.waits);
    EXPECT_TRUE(card.isNull());  // drawn afresh
    press(dialog(), QString::fromLatin1(k.send));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(sent(), k.commands);
    closeSheets();
  }

  // Once the sheet has closed, nothing.
  press(inboxWith(sum), QStringLiteral("proposal-counter"));
  DialogRoute* open = dialog();
  ASSERT_NE(open, nullptr);
  // The proposal is kept waiting, so it is the closed sheet alone that stops the answer.
  nextState(true);
  closeSheets();
  press(open, QStringLiteral("counter-send"));
  EXPECT_TRUE(sent().empty());
}

TEST_F(ProposalCardTest, TheAnswersToastShowsOnTheSheetAfterTheInboxRedrew) {
  // The round refuses the answer after its next state has drawn the cards afresh.
  for (const char* button : {"proposal-refuse", "proposal-counter"}) {
    SCOPED_TRACE(button);
    ProposalCard* card = inboxWith(proposalOf(ProposalType::treaty, json::object{{"type", "freeTrade"}}));
    ASSERT_NE(card, nullptr);
    press(card, QString::fromLatin1(button));
    // Refusing answers at once, while the counter-offer first needs its dialog, sent here with the
    // prefilled sum.
    if (DialogRoute* d = dialog()) press(d, QStringLiteral("counter-send"));
    // Reads the record directly because sent() would answer the command as done, and it has to
    // stay open until after the redraw.
    ASSERT_EQ(link.sent.size(), 1u);
    nextState(true);
    link.answer(CommandResult::fail("انتهت صلاحية العرض"));
    runFrame();
    EXPECT_EQ(toast(), QStringLiteral("انتهت صلاحية العرض"));
    link.sent.clear();
    // The next button expects the very same words, so a toast left over from this one would make
    // its check pass for nothing.
    if (currentToast()) currentToast()->remove();
    closeSheets();
  }
}

TEST_F(ProposalCardTest, OfflineAnAnswerAndItsToastOutliveTheInboxsRedraws) {
  // SetUp has already put the controller online, so its world is copied out before the reset and
  // opened again without a session. Answers are now carried out locally.
  GameState world = controller->state();
  controller.reset();
  GameController& c = open(std::move(world));

  // The answer's own redraw draws the inbox afresh before its toast comes back.
  ProposalCard* card = inboxWith(proposalOf(ProposalType::treaty, json::object{{"type", "freeTrade"}}));
  ASSERT_NE(card, nullptr);
  press(card, QStringLiteral("proposal-accept"));
  runFrame();
  EXPECT_EQ(toast(), QStringLiteral("وُقعت معاهدة ") +
                         QString::fromStdString(terms::treatyName(TreatyType::freeTrade)));
  if (currentToast()) currentToast()->remove();
  closeSheets();

  // A game day passes under the open dialog.
  card = inboxWith(proposalOf(ProposalType::treaty, json::object{{"type", "nonAggression"}}));
  ASSERT_NE(card, nullptr);
  press(card, QStringLiteral("proposal-counter"));
  ASSERT_NE(dialog(), nullptr);
  const std::int64_t day = c.state().day;
  c.clock().setSpeed(4);
  // Moves the fake clock on by the length of one day at speed 4, then pauses so that no second day
  // can follow. The assertion on the day confirms that exactly one passed.
  clock.advance(DayClock::kDayMs[4]);
  c.clock().pause();
  runFrame();
  runDeferredDeletes();
  ASSERT_EQ(c.state().day, day + 1);
  press(dialog(), QStringLiteral("counter-send"));
  runFrame();
  const auto& waiting = c.state().proposals;
  // Answered, the proposal leaves the list whether or not the sender agrees to pay. That outcome
  // is not fixed here, so the toast only has to say something.
  EXPECT_TRUE(std::none_of(waiting.begin(), waiting.end(), [](const Proposal& p) { return p.id == 77; }));
  EXPECT_FALSE(toast().isEmpty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
