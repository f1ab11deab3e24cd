// Answers to proposals, through the "respond" row: for every kind, accepting
// and refusing, and whether the proposal is consumed, put back at the end of
// the list, or left pending untouched.
#include <gtest/gtest.h>

#include <functional>

#include "model/wars.h"
#include "rules/goods.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
using test::kGeneric;
using test::kNotYet;
namespace country = fixture::country;

constexpr int kMe = country::arvand;  // the answerer, the fixture's player
constexpr int kFrom = country::baltora;
// file() gives this id to our proposal and to one addressed to kestria, so an answer that looked
// up the id without the addressee would show.
constexpr std::int64_t kId = 5;

// consumed: gone from the list. putBack: taken out, then appended again because the effect was
// refused. pending: the saved game is unchanged. countered: our proposal is gone and a new one
// with the asked price is addressed to kFrom.
enum class Fate { consumed, putBack, pending, countered };

// The addressee is fixed to kMe; file() changes it afterwards for the proposal that belongs to
// another country.
Proposal proposalOf(std::int64_t id, ProposalType type, json::object payload, int from = kFrom) {
  Proposal p;
  p.id = id;
  p.type = type;
  p.from = from;
  p.to = kMe;
  p.expires = 30;
  p.title = "عرض";
  p.payload = std::move(payload);
  return p;
}

// The payloads below refer to the ids set up here: war 7, treaty 31, bloc north and operation 61.
// Payloads with war 9 or 99, treaty 99, operation 62 or bloc south name nothing in this world,
// which is how the rows reach the answers for things that have ended.
struct ProposalWorld : CommandWorld {
  ProposalWorld() {
    GameState& s = sim.state;
    // kFrom is the only attacker, so side "a" in a call to arms means joining kFrom against
    // sundar. kMe starts outside the war.
    War war;
    war.id = 7;
    war.attackers = {kFrom};
    war.defenders = {country::sundar};
    s.wars.push_back(war);
    // The rows end this pact by agreement and rely on it to open arms deals; a later test signs a
    // second, paid one beside it.
    Treaty t;
    t.id = 31;
    t.type = TreatyType::defensePact;
    t.a = kFrom;
    t.b = kMe;
    s.treaties.push_back(t);
    Bloc bloc;
    bloc.id = "north";
    bloc.name = "الشمال";
    bloc.leader = kFrom;
    bloc.members = {kFrom};
    s.blocs.push_back(bloc);
    // The last argument lists kFrom alone. kMe is not in it, and accepting operation 61 is
    // expected to fail with the answer that we were not invited.
    s.coalitionOps.emplace_back(61, 7, kFrom, 13, 40, std::vector<int>{kFrom});
  }
  /// Our proposal between two others, one of them to another country with the same id.
  void file(Proposal target) {
    Proposal elsewhere = proposalOf(kId, ProposalType::aid, {});
    elsewhere.to = country::kestria;
    // Assigning replaces the whole list, so one world can file proposal after proposal under the
    // same id.
    sim.state.proposals = {proposalOf(1, ProposalType::aid, {}), std::move(target), elsewhere};
  }
  // Proposals addressed to others appear with a negative id, which keeps the two with id 5 apart.
  // After file() the list reads 1, 5, -5; consumed leaves 1, -5 and putBack gives 1, -5, 5.
  std::vector<std::int64_t> ids() const {
    std::vector<std::int64_t> out;
    for (const Proposal& p : sim.state.proposals) out.push_back(p.to == kMe ? p.id : -p.id);
    return out;
  }
};

// One answer to one proposal. price asks for a sum in return for the whole deal, unitPrice for a
// price per unit of goods; an empty optional asks for neither. The two defaulted members stand
// last so that rows can leave them out.
struct Case {
  const char* name;
  ProposalType type;
  json::object payload;
  bool accept;
  std::optional<double> price;
  CommandResult answer;
  Fate outcome;
  std::function<void(GameState&)> setup = nullptr;
  std::optional<double> unitPrice = std::nullopt;
};

CommandResult done(std::string text) {
  return CommandResult::done(std::move(text));
}
// The string is built explicitly because a string_view does not convert to std::string on its own.
CommandResult fail(std::string_view text) {
  return CommandResult::fail(std::string(text));
}

TEST(ProposalAnswers, EveryKindAcceptedAndRefused) {
  const std::string from = "بالتورا";
  const std::string pact = treatyNames().at(TreatyType::defensePact);
  // With kFrom a player of an online round, a counter price goes to it as a new proposal. In
  // single player the computer settles it within the same call.
  auto human = [](GameState& s) {
    s.settings.online = true;
    s.players = {kMe, kFrom};
  };
  // The returned function outlives this call, so treasury is captured by value; a reference would
  // dangle.
  auto funds = [](double treasury) {
    return [treasury](GameState& s) { s.countries[kMe].treasury = treasury; };
  };
  // The highest unit price follows the market: oil at 0.08 gives 3 * 0.08 = 0.24, and the row that
  // uses this asks 0.5.
  auto oilAt = [](double price) {
    return [price](GameState& s) { s.market.prices[static_cast<std::size_t>(Good::oil)] = price; };
  };
  const json::object treaty{{"type", "defensePact"}, {"years", 10}};
  // The payload already carries a price that kMe has to pay. Answering with a price of 100 does
  // not start another round of bargaining: the 50 is due, and a treasury of 49 cannot cover it.
  const json::object priced{{"type", "defensePact"}, {"price", 50}};
  const json::object supply{{"type", "supplyContract"},
                            {"terms", {{"good", "oil"}, {"qty", 5}, {"price", 0.07}}}};
  // Without "buy" the proposer is the seller and needs the research; with it the roles turn and
  // kMe sells. The two failures therefore name different countries.
  const json::object arms{{"unit", "tankGen3"}, {"count", 4}};
  const json::object buyArms{{"buy", true}, {"unit", "tankGen3"}, {"count", 4}};
  const json::object loan{{"amount", 300}, {"months", 12}, {"rate", 0.05}};

  // Failures end in three ways. A thing that is gone, or a marriage, arms deal or loan that cannot
  // be made, uses the proposal up. A lack of money, or a war or operation the rules refuse, puts
  // it back. An unreadable payload leaves it pending even when the answer is a refusal (loan
  // without months, arms of no type), so the payload is read before accept counts. Ids are cut to
  // whole numbers: 31.7 ends treaty 31. A ransom of 30 fails on 29.9 and is paid from exactly 30.
  const Case cases[] = {
      {"marriage the houses cannot make",
       ProposalType::aid,
       {{"marry", true}},
       true,
       {},
       fail("الزواج السياسي في مود العصور الوسطى فقط"),
       Fate::consumed},
      {"marriage refused",
       ProposalType::aid,
       {{"marry", true}},
       false,
       {},
       done("رفضت المصاهرة"),
       Fate::consumed},
      {"bloc pact with a bloc that is gone",
       ProposalType::aid,
       {{"blocPact", "north"}, {"with", "south"}},
       true,
       {},
       fail("لم يعد أحد التكتلين موجوداً"),
       Fate::consumed},
      {"refugee's land nobody freed",
       ProposalType::aid,
       {{"refuge", 3}},
       false,
       {},
       fail("لم نعد نحتل أي إقليم من أرض سوندار"),
       Fate::consumed},
      {"end of a treaty already over",
       ProposalType::aid,
       {{"endTreaty", 99}},
       true,
       {},
       fail("انتهت هذه المعاهدة بالفعل"),
       Fate::consumed},
      {"end of a treaty agreed",
       ProposalType::aid,
       {{"endTreaty", 31.7}},
       true,
       {},
       done("انتهت معاهدة " + pact + " مع " + from + " بالتراضي"),
       Fate::consumed},
      {"end of a treaty refused",
       ProposalType::aid,
       {{"endTreaty", 31}},
       false,
       {},
       done("رفضت إنهاء المعاهدة: تبقى سارية"),
       Fate::consumed},
      {"a unit price out of bounds stays pending",
       ProposalType::treaty,
       supply,
       true,
       {},
       fail("سعر الوحدة أعلى من المسموح: الحد 3 أضعاف سعر السوق (" + goodUnitPrice(Good::oil, 3 * 0.08) +
            ")"),
       Fate::pending,
       oilAt(0.08),
       0.5},
      {"a counter price to a human", ProposalType::treaty, treaty, true, 100,
       done("أُرسل شرطك إلى " + from + ": 100 مليون مقابل الموافقة"), Fate::countered, human},
      {"a countered proposal is not countered again", ProposalType::treaty, priced, true, 100,
       fail("الخزينة لا تكفي لدفع 50 مليون"), Fate::putBack, funds(49)},
      {"treaty price beyond the treasury",
       ProposalType::treaty,
       priced,
       true,
       {},
       fail("الخزينة لا تكفي لدفع 50 مليون"),
       Fate::putBack,
       funds(10)},
      {"treaty refused", ProposalType::treaty, treaty, false, {}, CommandResult::done(), Fate::consumed},
      {"treaty of no type",
       ProposalType::treaty,
       {{"type", "friendship"}},
       true,
       {},
       fail(kGeneric),
       Fate::pending},
      // No human leader is left to wait for: the ceasefire starts.
      {"mediation",
       ProposalType::peace,
       {{"mediation", 7}, {"war", 7}, {"mediator", country::kestria}},
       true,
       {},
       done("بدأ وقف إطلاق النار 60 يوماً"),
       Fate::consumed},
      {"mediation refused",
       ProposalType::peace,
       {{"mediation", 7}, {"war", 7}, {"mediator", country::kestria}},
       false,
       {},
       done("رفضنا الوساطة"),
       Fate::consumed},
      {"mediation of a war that ended",
       ProposalType::peace,
       {{"mediation", 9}, {"war", 9}},
       true,
       {},
       done("انتهت هذه الحرب"),
       Fate::consumed},
      {"peace for a war that ended",
       ProposalType::peace,
       {{"war", 99}},
       true,
       {},
       CommandResult::done(),
       Fate::consumed},
      {"peace refused", ProposalType::peace, {{"war", 7}}, false, {}, CommandResult::done(), Fate::consumed},
      {"peace accepted",
       ProposalType::peace,
       {{"war", 7}, {"annex", {12, 13}}, {"reparations", 50}},
       true,
       {},
       done("انتهت الحرب"),
       Fate::consumed},
      {"peace naming a province outside the world",
       ProposalType::peace,
       {{"war", 7}, {"annex", {400}}},
       true,
       {},
       fail(kGeneric),
       Fate::pending},
      {"bloc joined",
       ProposalType::joinBloc,
       {{"bloc", "north"}},
       true,
       {},
       done("انضممت إلى الشمال"),
       Fate::consumed},
      {"bloc that is gone",
       ProposalType::joinBloc,
       {{"bloc", "south"}},
       true,
       {},
       CommandResult::done(),
       Fate::consumed},
      {"call to arms refused",
       ProposalType::callToArms,
       {{"war", 7}, {"side", "a"}},
       false,
       {},
       done("رفضت النداء — تضررت سمعتك"),
       Fate::consumed},
      {"call to arms the rules refuse",
       ProposalType::callToArms,
       {{"war", 7}, {"side", "d"}},
       true,
       {},
       fail("دولتك تحت حماية إدارة اللعبة: لا يمكنك دخول أي حرب الآن"),
       Fate::putBack,
       [](GameState& s) {
         s.settings.online = true;
         s.players = {kMe};
         // The shield on kMe makes the rules refuse the war, so the call goes back on the list and
         // can be answered again.
         s.shields[kMe] = 1000;
       }},
      {"call to arms accepted",
       ProposalType::callToArms,
       {{"war", 7}, {"side", "a"}},
       true,
       {},
       done("دخلت الحرب إلى جانب بالتورا"),
       Fate::consumed},
      {"call to a war that ended",
       ProposalType::callToArms,
       {{"war", 99}},
       true,
       {},
       CommandResult::done(),
       Fate::consumed},
      // The pact opens the deal; neither side has the research for tanks.
      {"sale to them agreed",
       ProposalType::armsSale,
       buyArms,
       true,
       {},
       fail("أرفاند لا تملك تقنية هذا السلاح"),
       Fate::consumed},
      {"sale to them refused",
       ProposalType::armsSale,
       buyArms,
       false,
       {},
       done("رُفض طلب الشراء"),
       Fate::consumed},
      {"their offer accepted",
       ProposalType::armsSale,
       arms,
       true,
       {},
       fail(from + " لا تملك تقنية هذا السلاح"),
       Fate::consumed},
      {"their offer refused", ProposalType::armsSale, arms, false, {}, CommandResult::done(), Fate::consumed},
      {"arms of no type",
       ProposalType::armsSale,
       {{"unit", "dragon"}, {"count", 1}},
       false,
       {},
       fail(kGeneric),
       Fate::pending},
      {"air hosting granted",
       ProposalType::airHost,
       {},
       true,
       {},
       done("نستضيف الآن طيران " + from + " في مطاراتنا"),
       Fate::consumed},
      {"air hosting refused", ProposalType::airHost, {}, false, {}, done("رُفض الطلب"), Fate::consumed},
      {"loan refused", ProposalType::loan, loan, false, {}, done("رُفض طلب القرض"), Fate::consumed},
      // Nobody has a GDP: the borrower may ask nothing of us.
      {"loan the lender cannot make",
       ProposalType::loan,
       loan,
       true,
       {},
       fail("أقصى ما يمكن طلبه من أرفاند الآن 0 مليون"),
       Fate::consumed},
      {"loan without months",
       ProposalType::loan,
       {{"amount", 300}, {"rate", 0.05}},
       false,
       {},
       fail(kGeneric),
       Fate::pending},
      {"ransom refused",
       ProposalType::threat,
       {{"amount", 30}},
       false,
       {},
       done("رفضنا الإنذار — استعد للتصعيد!"),
       Fate::consumed},
      {"ransom beyond the treasury",
       ProposalType::threat,
       {{"amount", 30}},
       true,
       {},
       fail("الخزينة لا تكفي لدفع 30 مليون"),
       Fate::putBack,
       funds(29.9)},
      {"ransom paid",
       ProposalType::threat,
       {{"amount", 30}},
       true,
       {},
       done("دفعنا 30 مليون دولار لتجنب التصعيد"),
       Fate::consumed,
       funds(30)},
      {"a negative ransom", ProposalType::threat, {{"amount", -30}}, true, {}, fail(kGeneric), Fate::pending},
      {"operation declined",
       ProposalType::operation,
       {{"op", 61}},
       false,
       {},
       done("اعتذرنا عن المشاركة"),
       Fate::consumed},
      {"operation the coalition refuses",
       ProposalType::operation,
       {{"op", 61}},
       true,
       {},
       fail("لم تُدعَ إلى هذه العملية"),
       Fate::putBack},
      {"operation that is over",
       ProposalType::operation,
       {{"op", 62}},
       true,
       {},
       CommandResult::done(),
       Fate::consumed},
      {"aid without a marker",
       ProposalType::aid,
       {{"gift", 1}},
       true,
       {},
       CommandResult::done(),
       Fate::consumed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProposalWorld w;
    // Setup has to run before the snapshot below, or its own changes would look like a change made
    // by the answer in the pending rows.
    if (c.setup) c.setup(w.sim.state);
    w.file(proposalOf(kId, c.type, c.payload));
    std::string before = w.saved();

    // Kept in a variable because the same command is sent a second time after the switch.
    GameCommand respond = GameCommand::respond(kId, c.accept, c.price, c.unitPrice);
    EXPECT_EQ(w.run(kMe, respond), c.answer);
    switch (c.outcome) {
      case Fate::consumed:
        // The neighbours are checked as well: proposal 1 and kestria's 5 stay where they were.
        EXPECT_EQ(w.ids(), (std::vector<std::int64_t>{1, -kId}));
        break;
      case Fate::putBack:
        // Ours returns behind kestria's, not to its old place in the middle.
        EXPECT_EQ(w.ids(), (std::vector<std::int64_t>{1, -kId, kId}));
        break;
      case Fate::pending:
        // Comparing the whole save is stricter than comparing ids: no treasury or relation may
        // have moved either.
        EXPECT_EQ(w.saved(), before);
        break;
      case Fate::countered: {
        // Answered, and the proposer is sent the counter-offer.
        ASSERT_EQ(w.sim.state.proposals.size(), 3u);
        // The counter-offer is appended after the two neighbours, so it is the last of the three.
        const Proposal& counter = w.sim.state.proposals.back();
        EXPECT_EQ(counter.to, kFrom);
        EXPECT_EQ(counter.from, kMe);
        EXPECT_EQ(counter.payload.at("price"), 100.0);
        break;
      }
    }
    // Once consumed, a second answer finds nothing.
    if (c.outcome == Fate::consumed || c.outcome == Fate::countered) {
      // Pending and put-back proposals are left out here because they can still be answered.
      w.expectRefused(kMe, respond, "انتهت صلاحية العرض");
    }
  }
}

// The limit is 0.002 of GDP: 50'000 * 0.002 = 100. The world stays in single player, so the
// computer leading kFrom decides within the call.
TEST(ProposalAnswers, AComputerPaysACounterPriceUpToATwoThousandthOfItsGdp) {
  const std::string from = "بالتورا";
  struct Price {
    double price;
    double treasury;
    bool pays;
  };
  // The first row sits exactly on both limits. The second is 0.01 over the GDP limit with money to
  // spare; the third is within it, but the treasury is 0.01 short.
  for (Price c : {Price{100, 100, true}, Price{100.01, 200, false}, Price{100, 99.99, false}}) {
    SCOPED_TRACE(c.price);
    ProposalWorld w;
    GameState& s = w.sim.state;
    s.countries[kFrom].gdp = 50'000;
    s.countries[kFrom].treasury = c.treasury;
    w.file(proposalOf(kId, ProposalType::treaty, {{"type", "defensePact"}}));
    // Payer and receiver are both recorded, so a one-sided booking would show too.
    std::string before = writeJson(s.countries[kFrom].toJson()) + writeJson(s.countries[kMe].toJson());
    CommandResult answer = w.run(kMe, GameCommand::respond(kId, true, c.price));
    if (c.pays) {
      EXPECT_EQ(answer,
                done("دفعت " + from + " 100 مليون ووُقعت " + treatyNames().at(TreatyType::defensePact)));
      EXPECT_EQ(s.countries[kFrom].treasury, c.treasury - 100);
      // kMe began with an empty treasury, so it now holds exactly the price.
      EXPECT_EQ(s.countries[kMe].treasury, 100);
      // The new pact stands beside treaty 31, although both have the same type and the same two
      // countries.
      EXPECT_EQ(s.treaties.size(), 2u);
      ASSERT_EQ(s.moneyTransfers.size(), 1u);
      EXPECT_EQ(s.moneyTransfers.front().kind, "price");
    } else {
      EXPECT_EQ(answer, fail("رفضت " + from + " دفع 100 مليون"));
      // Nothing is paid for a treaty not made.
      EXPECT_EQ(writeJson(s.countries[kFrom].toJson()) + writeJson(s.countries[kMe].toJson()), before);
    }
    // Paid or not, the proposal is used up, unlike a shortage in our own treasury, which puts it
    // back.
    EXPECT_EQ(w.ids(), (std::vector<std::int64_t>{1, -kId}));
  }
}

// The word for million follows the last two digits: 3 to 10 take the plural, so 5 gets it and so
// does 103 (103 % 100 = 3), while 1, 2 and 11 take the singular.
TEST(ProposalAnswers, APaidPriceCountsItsMillions) {
  struct Case {
    double price;
    const char* sum;
  };
  for (Case c : {Case{1, "1 مليون"}, Case{2, "2 مليون"}, Case{5, "5 ملايين"}, Case{11, "11 مليون"},
                 Case{103, "103 ملايين"}}) {
    SCOPED_TRACE(c.price);
    ProposalWorld w;
    GameState& s = w.sim.state;
    // GDP allows up to 500'000 * 0.002 = 1000 and the treasury holds as much, so each price is
    // paid and only the wording differs.
    s.countries[kFrom].gdp = 500'000;
    s.countries[kFrom].treasury = 1'000;
    w.file(proposalOf(kId, ProposalType::treaty, {{"type", "defensePact"}}));
    EXPECT_EQ(
        w.run(kMe, GameCommand::respond(kId, true, c.price)),
        done("دفعت بالتورا " + std::string(c.sum) + " ووُقعت " + treatyNames().at(TreatyType::defensePact)));
  }
}

// One world carries through all four answers, so each relation figure builds on the one before:
// -15, then +10 to -5, -3 to -8 and -2 to -10.
TEST(ProposalAnswers, WhatRefusalsAndPaymentsDoToTheCountries) {
  ProposalWorld w;
  GameState& s = w.sim.state;
  // The dates below count from this day: the casus belli gives 100 + 365 = 465 and aiPrep 100 + 20
  // = 120.
  s.day = 100;
  s.countries[kMe].approval = 98;
  s.countries[kMe].prestige = 3;
  s.countries[kMe].treasury = 500;

  w.file(proposalOf(kId, ProposalType::threat, {}));  // a ransom of 0
  EXPECT_TRUE(w.run(kMe, GameCommand::respond(kId, false)).ok);
  EXPECT_EQ(s.relation(kMe, kFrom), -15);
  EXPECT_EQ(s.countries[kFrom].casusBelli.valueOr(kMe, 0), 465);
  EXPECT_EQ(s.countries[kFrom].aiTarget, kMe);
  EXPECT_EQ(s.countries[kFrom].aiPrep, 120);
  EXPECT_EQ(s.countries[kMe].approval, 100);

  // The treasury of 500 covers this ransom, so the effects of paying show: the relation recovers
  // by 10 and prestige falls from 3 to 0.
  w.file(proposalOf(kId, ProposalType::threat, {{"amount", 40}}));
  EXPECT_TRUE(w.run(kMe, GameCommand::respond(kId, true)).ok);
  EXPECT_EQ(s.relation(kMe, kFrom), -5);
  EXPECT_EQ(s.countries[kMe].prestige, 0);

  w.file(proposalOf(kId, ProposalType::treaty, {{"type", "freeTrade"}}));
  EXPECT_EQ(w.run(kMe, GameCommand::respond(kId, false)), CommandResult::done());
  EXPECT_EQ(s.relation(kMe, kFrom), -8);

  w.file(proposalOf(kId, ProposalType::aid, {{"marry", true}}));
  EXPECT_TRUE(w.run(kMe, GameCommand::respond(kId, false)).ok);
  EXPECT_EQ(s.relation(kMe, kFrom), -10);
}

// A country that is not the addressee and an id that is not on the list get the same answer, so
// the text does not reveal that a proposal to someone else exists.
TEST(ProposalAnswers, OnlyTheAddresseeMayAnswer) {
  ProposalWorld w;
  w.file(proposalOf(kId, ProposalType::airHost, {}));
  // Kestria holds a proposal with the same id, addressed to it: Sundar answers neither.
  w.expectRefused(country::sundar, GameCommand::respond(kId, true), "انتهت صلاحية العرض");
  w.expectRefused(kMe, GameCommand::respond(kId + 1, true), "انتهت صلاحية العرض");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
