// Treaties from the offer to the end: acceptance, proposing, signing, the
// texts of an offer, the daily execution and expiry, bloc access, cancelling
// and breaking them.
#include <gtest/gtest.h>

#include "engine/council/council_system.h"

#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/diplomacy/treaty_terms.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "support/command_test_util.h"

namespace dravik {
// Follows treaties through their life: the chance that a partner accepts, the proposal and
// signing, the daily payments and expiry, and the ways a treaty ends. Most cases build a small
// world with fixed prices and reputations, change the few values that matter, call the diplomacy
// system or run a player's command, and compare the resulting state with worked numbers.
// Influence, treasuries, relations, proposals, notices and news all live in that one state, so
// successive steps of a case build on each other. Saved snapshots show where a call must leave
// everything as it was.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
constexpr int kArv = country::arvand, kBal = country::baltora, kKes = country::kestria,
              kSun = country::sundar, kMir = country::mirel;
constexpr double kOil = 0.08;  // the world price of oil in these worlds

// A neutral starting point: with oil at a known price and reputations at 50, an expected number
// differs from its base only by what the case itself changes.
struct TreatyWorld : CommandWorld {
  TreatyWorld() {
    GameState& s = sim.state;
    s.market.prices[static_cast<std::size_t>(Good::oil)] = kOil;
    for (CountryState& c : s.countries) c.reputation = 50;
  }
  DiplomacySystem& d() { return sim.diplomacy(); }
  // Puts a treaty straight into the state, without the offer, its checks or its influence cost. No
  // end day means a permanent treaty. The reference points into the treaty list, so finish with it
  // before adding another treaty, or keep the id instead.
  Treaty& add(TreatyType type, int a, int b, std::optional<std::int64_t> endDay = std::nullopt) {
    Treaty& t = signTreaty(sim.state, type, a, b);
    t.endDay = endDay;
    return t;
  }
};

// Zero years asks for a permanent treaty.
TreatyDraft draftOf(TreatyType type, json::object terms = {}, int years = 0) {
  return TreatyDraft{type, years, std::move(terms)};
}

TEST(DiplomacyTreaties, AcceptanceOfEachTreatyType) {
  struct Case {
    const char* name;
    TreatyDraft draft;
    double chance;
    // Cases that need nothing beyond the shared values leave this empty, and it is tested before
    // the call.
    std::function<void(GameState&)> setup = nullptr;
  };
  auto set = [](auto f) { return std::function<void(GameState&)>(f); };
  // Baltora proposes to Kestria; both are run by the computer, at relation 0 and reputation 50.
  const Case cases[] = {
      {"water sharing", draftOf(TreatyType::waterSharing), 0.6},
      {"free trade under a balanced trade law", draftOf(TreatyType::freeTrade), 0.65},
      {"free trade with a protectionist", draftOf(TreatyType::freeTrade), 0.4,
       set([](GameState& s) { s.countries[kKes].laws["trade"] = 0; })},
      {"free trade with an open market", draftOf(TreatyType::freeTrade), 0.75,
       set([](GameState& s) { s.countries[kKes].laws["trade"] = 2; })},
      {"ceasefire", draftOf(TreatyType::ceasefire), 0.5},
      {"demilitarized zone", draftOf(TreatyType::demilitarizedZone), 0.5},
      {"reparations", draftOf(TreatyType::reparations), 0.5},
      {"a modern vassal", draftOf(TreatyType::vassal), 0},
      {"non-aggression", draftOf(TreatyType::nonAggression), 0.65},
      {"non-aggression with the planned target", draftOf(TreatyType::nonAggression), 0.15,
       set([](GameState& s) { s.countries[kKes].aiTarget = kBal; })},
      // Strength ratio 1: -0.4 for a weak relation, +0.075.
      {"defence pact", draftOf(TreatyType::defensePact), 0.175},
      {"defence pact from a well reputed proposer", draftOf(TreatyType::defensePact), 0.575,
       set([](GameState& s) { s.countries[kBal].reputation = 150; })},
      {"defence pact with a loyal friend", draftOf(TreatyType::defensePact), 0.675, set([](GameState& s) {
         // Compared with the first pact case, 100 more reputation lifts 0.175 to 0.575, and the
         // loyal personality adds another 0.1.
         s.countries[kBal].reputation = 150;
         s.countries[kKes].personality = AiPersonality::loyal;
       })},
      {"defence pact with an isolationist", draftOf(TreatyType::defensePact), 0,
       set([](GameState& s) { s.countries[kKes].personality = AiPersonality::isolationist; })},
      {"a mediator likes every deal a little more", draftOf(TreatyType::waterSharing), 0.65,
       set([](GameState& s) { s.countries[kKes].personality = AiPersonality::mediator; })},
      {"military access", draftOf(TreatyType::militaryAccess), 0.3},
      {"military access between allies", draftOf(TreatyType::militaryAccess), 0.6, set([](GameState& s) {
         Treaty pact;
         pact.type = TreatyType::defensePact;
         pact.a = kKes;
         pact.b = kBal;
         s.treaties.push_back(pact);
         // The pact was pushed onto the list by hand, so lookups built from the list have to be
         // refreshed before it can count as an alliance.
         s.invalidateTreaties();
       })},
      {"intelligence sharing", draftOf(TreatyType::intelSharing), 0.35},
      {"intelligence sharing with a close friend", draftOf(TreatyType::intelSharing), 0.855,
       set([](GameState& s) { s.setRelation(kBal, kKes, 41); })},
      {"arms limitation at equal strength", draftOf(TreatyType::armsLimitation), 0.4},
      {"border settlement", draftOf(TreatyType::borderSettlement), 0.65},
      {"border settlement against a claim", draftOf(TreatyType::borderSettlement), 0.4,
       set([](GameState& s) { s.countries[kKes].casusBelli[kBal] = -5; })},
      {"tech cooperation from the better researched", draftOf(TreatyType::techCooperation), 0.73,
       set([](GameState& s) {
         s.countries[kBal].tech[TechBranch::economy] = 3;
         s.countries[kBal].tech[TechBranch::land] = 4;
         s.countries[kKes].tech[TechBranch::land] = 1;
       })},
      // GDP 365,000 allows a fee of 15 a day; the fee scale is min(GDP) / 365 = 100.
      {"base rights for a fee of 1", draftOf(TreatyType::baseRights, {{"feePerDay", 1}}), 0.65},
      {"base rights for a fee above the cap", draftOf(TreatyType::baseRights, {{"feePerDay", 500}}), 1},
      {"base rights for nothing", draftOf(TreatyType::baseRights), 0.25},
      {"transit rights for a fee of 1", draftOf(TreatyType::transitRights, {{"feePerDay", 1}}), 0.9},
      {"a naval port in a country without a coast", draftOf(TreatyType::navalPort, {{"feePerDay", 1}}), 0},
      // The world price of oil is 0.08.
      {"buying below the world price",
       draftOf(TreatyType::supplyContract, {{"good", "oil"}, {"seller", kBal}, {"price", 0.072}}), 0.8},
      {"selling below the world price",
       draftOf(TreatyType::supplyContract, {{"good", "oil"}, {"seller", kKes}, {"qty", 5}, {"price", 0.072}}),
       0.4, set([](GameState& s) { s.countries[kKes].produced[static_cast<std::size_t>(Good::oil)] = 4; })},
      {"selling more than it makes",
       draftOf(TreatyType::supplyContract, {{"good", "oil"}, {"seller", kKes}, {"qty", 5}, {"price", 0.072}}),
       0, set([](GameState& s) { s.countries[kKes].produced[static_cast<std::size_t>(Good::oil)] = 3.9; })},
      {"at war", draftOf(TreatyType::ceasefire), 0, set([](GameState& s) {
         // In peace the same offer stands at 0.5; a war between the two brings it down to 0.
         War w;
         w.attackers = {kBal};
         w.defenders = {kKes};
         s.wars.push_back(w);
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TreatyWorld w;
    GameState& s = w.sim.state;
    // Baltora pays the fees, so its GDP sets the cap of 15 a day. Kestria's is the smaller one and
    // gives the scale of 36,500 / 365 = 100.
    s.countries[kBal].gdp = 365'000;
    s.countries[kKes].gdp = 36'500;
    // Runs after the shared values are set, so a case may override them.
    if (c.setup) c.setup(s);
    // The chance is a sum of decimal fractions, hence a tolerance instead of exact equality.
    EXPECT_NEAR(w.d().acceptance(kBal, kKes, c.draft), c.chance, 1e-9);
  }
}

TEST(DiplomacyTreaties, OnlyAHumanProposerMeetsTheDifficulty) {
  struct Case {
    Difficulty difficulty;
    double human;
  };
  for (Case c : {Case{Difficulty::easy, 0.7}, Case{Difficulty::normal, 0.6}, Case{Difficulty::hard, 0.53},
                 Case{Difficulty::nightmare, 0.45}}) {
    SCOPED_TRACE(toName(c.difficulty));
    TreatyWorld w;
    w.sim.state.difficulty = c.difficulty;
    // Normal leaves the base of 0.6 alone; the other levels shift it by +0.10 for easy, -0.07 for
    // hard and -0.15 for nightmare.
    EXPECT_NEAR(w.d().acceptance(kArv, kKes, draftOf(TreatyType::waterSharing)), c.human, 1e-9);
    // The same offer from a computer-run country keeps 0.6 at all four levels.
    EXPECT_NEAR(w.d().acceptance(kBal, kKes, draftOf(TreatyType::waterSharing)), 0.6, 1e-9);
  }
}

TEST(DiplomacyTreaties, SigningMakesTheTreatyWithItsEndDay) {
  struct Case {
    TreatyType type;
    int years;
    std::optional<std::int64_t> end;
    double relation;
    std::int64_t importance;
  };
  // Base rights last at least 30 years when they have a term: 5 years become 30, ending on day 100
  // + 10,950 = 11,050. The port's 40 years are long enough and stay. Zero or negative years mean
  // no end day at all.
  const Case cases[] = {
      {TreatyType::baseRights, 5, 100 + 30 * 365, 6, 1},  {TreatyType::baseRights, 0, std::nullopt, 6, 1},
      {TreatyType::navalPort, 40, 100 + 40 * 365, 6, 1},  {TreatyType::freeTrade, 3, 100 + 3 * 365, 6, 2},
      {TreatyType::defensePact, -2, std::nullopt, 15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toName(c.type));
    TreatyWorld w;
    GameState& s = w.sim.state;
    s.day = 100;
    const Treaty& t = w.d().sign(kArv, kKes, draftOf(c.type, {{"feePerDay", 2}}, c.years));
    EXPECT_EQ(t.a, kArv);
    EXPECT_EQ(t.b, kKes);
    EXPECT_EQ(t.startDay, 100);
    EXPECT_EQ(t.endDay, c.end);
    EXPECT_EQ(t.terms, (json::object{{"feePerDay", 2}}));
    EXPECT_TRUE(t.active);
    // Asked with the parties swapped: a treaty is found from either side.
    EXPECT_TRUE(s.hasTreaty(kKes, kArv, c.type));
    // The pair starts at 0, so this is the whole gain from signing: 15 for a defence pact, 6 for
    // the others here.
    EXPECT_EQ(s.relation(kArv, kKes), c.relation);
    ASSERT_FALSE(s.news.empty());
    EXPECT_EQ(s.news.front().titleAr,
              s.nameOf(kArv) + " و" + s.nameOf(kKes) + " توقعان معاهدة " + treatyNames().at(c.type));
    EXPECT_EQ(s.news.front().importance, c.importance);
    EXPECT_EQ(s.stat("treaties"), 1);  // the player's count
  }
  // Online there is no news of it.
  TreatyWorld w;
  w.sim.state.settings.online = true;
  w.d().sign(kBal, kKes, draftOf(TreatyType::freeTrade));
  EXPECT_TRUE(w.sim.state.news.empty());
}

// The names are kept per era: whichever era asks first, each call answers from the
// table of the era it is made in.
TEST(DiplomacyTreaties, TreatyNamesFollowTheEraOfEachCall) {
  for (const Era first : {Era::medieval, Era::modern}) {
    // Going from one era to the other and back would expose names stored by treaty type alone,
    // since the second era would then get the first one's words.
    for (const Era era : {first, first == Era::modern ? Era::medieval : Era::modern, first}) {
      // The era holds for one pass of the loop, so the table must be fetched after this line.
      ScopedEra scope(era);
      const auto table = treatyNames();
      for (TreatyType t : allValues<TreatyType>())
        EXPECT_EQ(terms::treatyName(t), table.at(t)) << toName(t) << " in era " << static_cast<int>(era);
    }
  }
  ScopedEra scope(Era::medieval);
  // A fixed text as an anchor: the loop compares two sources with each other and would pass if
  // both were wrong in the same way.
  EXPECT_EQ(terms::treatyName(TreatyType::vassal), "تبعية وجزية");
}

TEST(DiplomacyTreaties, DurationsAndRealSpansInWords) {
  TreatyWorld w;
  struct Duration {
    TreatyType type;
    int years;
    std::string text;
  };
  // Arabic changes the noun with the count: one form for 1, the dual for 2, the plural for 3 to 10
  // and the singular again from 11. Five years of base rights read as 30, matching the term that
  // signing gives.
  const Duration durations[] = {
      {TreatyType::freeTrade, 0, "دائمة حتى يلغيها أحد الطرفين"},
      {TreatyType::freeTrade, 1, "سنة"},
      {TreatyType::freeTrade, 2, "سنتان"},
      {TreatyType::freeTrade, 3, "3 سنوات"},
      {TreatyType::freeTrade, 10, "10 سنوات"},
      {TreatyType::freeTrade, 11, "11 سنة"},
      {TreatyType::baseRights, 5, "30 سنة"},
  };
  for (const Duration& c : durations) EXPECT_EQ(w.d().durationText(c.type, c.years), c.text) << c.years;
  GameSettings& settings = w.sim.state.settings;
  settings.online = true;
  settings.minutesPerDay = 10;
  // 365 days of 10 minutes are 3,650 minutes, about 2.5 real days, shown as 3. A permanent treaty
  // gets no real span.
  EXPECT_EQ(w.d().durationText(TreatyType::freeTrade, 1), "سنة في اللعبة (حوالي 3 أيام بالوقت الحقيقي)");
  EXPECT_EQ(w.d().durationText(TreatyType::freeTrade, 0), "دائمة حتى يلغيها أحد الطرفين");

  struct Span {
    double minutes;
    std::string text;
  };
  // Anything under a minute still reads as one minute. 89 minutes stay minutes while 100 round to
  // two hours; 47 hours stay hours while 48 become two days; 15,120 minutes are 10.5 days and
  // round up to 11.
  const Span spans[] = {{0.4, "دقيقة"},    {2, "دقيقتين"},  {3, "3 دقائق"},
                        {89, "89 دقيقة"},  {100, "ساعتين"}, {180, "3 ساعات"},
                        {2820, "47 ساعة"}, {2880, "يومين"}, {15'120, "11 يوماً"}};
  for (const Span& c : spans) EXPECT_EQ(DiplomacySystem::realSpanAr(c.minutes), c.text) << c.minutes;
}

TEST(DiplomacyTreaties, SupplyPricesAreCappedAtThreeTimesTheMarket) {
  TreatyWorld w;
  const std::string refusal =
      "سعر الوحدة أعلى من المسموح: الحد 3 أضعاف سعر السوق (" + goodUnitPrice(Good::oil, 3 * kOil) + ")";
  EXPECT_EQ(w.d().supplyMaxPrice(Good::oil), 3 * kOil);
  // The cap itself, 0.24, is still allowed; the refusal starts above it.
  EXPECT_EQ(w.d().supplyPriceError(Good::oil, 3 * kOil), std::nullopt);
  EXPECT_EQ(w.d().supplyPriceError(Good::oil, 3.01 * kOil), refusal);

  // Five times the market is past the cap, but the text still has to describe such terms: it
  // quotes the agreed 500% and states that payment stops at three times.
  const json::object dear{{"good", "oil"}, {"seller", kKes}, {"qty", 10}, {"price", 5 * kOil}};
  const std::string buyer = w.d().supplyTermsAr(dear, kArv);
  EXPECT_TRUE(buyer.starts_with("نشتري منهم " + goodAmount(Good::oil, 10) + " يومياً من نفط خام")) << buyer;
  EXPECT_NE(buyer.find("(500% من سعر السوق"), std::string::npos) << buyer;
  EXPECT_NE(buyer.find("يُدفع بحد أقصى " + goodUnitPrice(Good::oil, 3 * kOil) + " للوحدة (3 أضعاف السوق). "),
            std::string::npos);
  // 10 x 0.24 x 0.45 for a raw good.
  EXPECT_TRUE(buyer.ends_with("قيمة العقد 1.1 مليون يومياً.")) << buyer;
  // The wording follows the reader: Kestria is the seller, so it reads that it sells, where Arvand
  // read that it buys.
  EXPECT_TRUE(w.d().supplyTermsAr(dear, kKes).starts_with("نبيعهم "));

  // With a market price of 0 there is nothing to divide by, and the text falls back to 100%.
  w.sim.state.market.prices[static_cast<std::size_t>(Good::oil)] = 0;
  EXPECT_NE(w.d().supplyTermsAr(dear, kArv).find("(100% من سعر السوق"), std::string::npos);
}

TEST(DiplomacyTreaties, ProposingChecksThenAsksAHumanOrLetsTheComputerDecide) {
  const std::string pact = treatyNames().at(TreatyType::defensePact);
  {
    SCOPED_TRACE("refusals change nothing");
    TreatyWorld w;
    GameState& s = w.sim.state;
    // Baltora is the first party here, while the proposal below comes from Arvand: an existing
    // pact blocks a second one whichever side signed first.
    w.add(TreatyType::defensePact, kBal, kArv);
    s.countries[kArv].influence = 24.9;
    auto refused = [&](TreatyDraft draft, int to) { return w.d().propose(kArv, to, draft); };
    // 24.9 is shown as 24, cut and not rounded, so the message does not claim the 25 that are
    // missing.
    EXPECT_TRUE(refused(draftOf(TreatyType::defensePact), kKes)
                    .second.starts_with("اقتراح المعاهدة يحتاج 25 نفوذاً ولديك 24. "));
    // Exactly enough for a pact, so the refusals that follow are about the drafts and not the
    // price.
    s.countries[kArv].influence = 25;
    // Taken once the influence is set; the single comparison at the end of the block then covers
    // all the refusals in between.
    const std::string influenced = w.saved();
    using Result = std::pair<bool, std::string>;
    EXPECT_EQ(refused(draftOf(TreatyType::defensePact), kBal), (Result{false, "المعاهدة قائمة بالفعل"}));
    EXPECT_EQ(refused(draftOf(TreatyType::navalPort), kKes),
              (Result{false, "كستريا بلا ساحل: لا ميناء فيها لأسطولنا"}));
    // The proposal must give the same text as the price check itself, so the two cannot drift
    // apart.
    EXPECT_EQ(
        refused(draftOf(TreatyType::supplyContract, {{"good", "oil"}, {"price", 5 * kOil}}), kKes).second,
        w.d().supplyPriceError(Good::oil, 5 * kOil).value_or("<none>"));
    EXPECT_EQ(refused(draftOf(TreatyType::supplyContract, {{"qty", -1}}), kKes),
              (Result{false, "كمية غير صالحة"}));
    EXPECT_EQ(refused(draftOf(TreatyType::supplyContract, {{"price", "cheap"}}), kKes),
              (Result{false, "سعر غير صالح"}));
    EXPECT_EQ(refused(draftOf(TreatyType::baseRights, {{"feePerDay", -0.5}}), kKes),
              (Result{false, "مبلغ غير صالح"}));
    EXPECT_EQ(refused(draftOf(TreatyType::supplyContract, {{"good", "mithril"}}), kKes),
              (Result{false, "سلعة غير معروفة"}));
    // Sundar is neither proposer nor addressee, and a seller has to be one of the two.
    EXPECT_EQ(refused(draftOf(TreatyType::supplyContract, {{"good", "oil"}, {"seller", kSun}}), kKes),
              (Result{false, "البائع ليس طرفاً في العقد"}));
    EXPECT_EQ(w.saved(), influenced);
  }
  {
    SCOPED_TRACE("a human gets a proposal for half the influence");
    TreatyWorld w;
    GameState& s = w.sim.state;
    s.settings.online = true;
    s.players = {kArv, kKes};
    // The addressee has to be in this list to be asked; otherwise the daily pass treats a player's
    // country as away.
    s.humans = {kKes};
    const TreatyDraft draft = draftOf(TreatyType::defensePact, {}, 10);
    using Result = std::pair<bool, std::string>;
    EXPECT_EQ(w.d().propose(kArv, kKes, draft), (Result{true, "أُرسل العرض"}));
    // Half of the pact's 25: 100 - 12.5 = 87.5.
    EXPECT_EQ(s.countries[kArv].influence, 87.5);
    ASSERT_EQ(s.proposals.size(), 1u);
    const Proposal& p = s.proposals.front();
    EXPECT_EQ(p.type, ProposalType::treaty);
    EXPECT_EQ(p.title, s.nameOf(kArv) + " تقترح " + pact);
    EXPECT_EQ(p.expires, s.day + 30);
    EXPECT_EQ(p.payload, draft.toJson());
    EXPECT_TRUE(p.body.ends_with("المدة: 10 سنوات")) << p.body;
    ASSERT_EQ(w.sim.notices.size(), 1u);
    EXPECT_EQ(w.sim.notices.front().text, p.title);
    EXPECT_TRUE(w.sim.notices.front().alert);
    // The same offer again is charged but not filed twice.
    EXPECT_EQ(w.d().propose(kArv, kKes, draft), (Result{true, "أُرسل العرض"}));
    EXPECT_EQ(s.countries[kArv].influence, 75);
    EXPECT_EQ(s.proposals.size(), 1u);
    EXPECT_EQ(w.sim.notices.size(), 1u);
  }
  {
    SCOPED_TRACE("the computer answers at once and keeps the influence either way");
    TreatyWorld w;
    GameState& s = w.sim.state;
    using Result = std::pair<bool, std::string>;
    // A modern vassal treaty is never accepted.
    EXPECT_EQ(w.d().propose(kArv, kKes, draftOf(TreatyType::vassal)), (Result{false, "كستريا رفضت العرض"}));
    // The refused offer still cost 8 of the 100. The tech offer below takes 15, leaving 92 - 15 =
    // 77.
    EXPECT_EQ(s.countries[kArv].influence, 92);
    // A refusal by the computer also costs one point of relation.
    EXPECT_EQ(s.relation(kArv, kKes), -1);
    // Far ahead in research, a tech cooperation is always accepted.
    s.countries[kArv].tech[TechBranch::economy] = 30;
    EXPECT_EQ(w.d().propose(kArv, kKes, draftOf(TreatyType::techCooperation)),
              (Result{true, "كستريا وافقت على " + treatyNames().at(TreatyType::techCooperation)}));
    EXPECT_EQ(s.countries[kArv].influence, 77);
    EXPECT_TRUE(s.hasTreaty(kArv, kKes, TreatyType::techCooperation));
    // Supply contracts may be held several times over.
    s.countries[kKes].produced[static_cast<std::size_t>(Good::oil)] = 100;
    // 0.2 is 2.5 times the market, under the cap of 3, and Kestria makes 100 a day against the 1
    // it would sell, so the terms suit the seller.
    const TreatyDraft supply =
        draftOf(TreatyType::supplyContract, {{"good", "oil"}, {"seller", kKes}, {"qty", 1}, {"price", 0.2}});
    EXPECT_TRUE(w.d().propose(kArv, kKes, supply).first);
    EXPECT_TRUE(w.d().propose(kArv, kKes, supply).first);
  }
}

TEST(DiplomacyTreaties, OfferTextsDescribeTermsAndDuration) {
  TreatyWorld w;
  // The description may be empty; its line break then goes too, so the text does not open with a
  // blank line.
  const std::string description = treatyDescriptions().at(TreatyType::supplyContract);
  const json::object terms{{"good", "oil"}, {"seller", kKes}, {"qty", 10}, {"price", kOil}};
  EXPECT_EQ(w.d().offerText(draftOf(TreatyType::supplyContract, terms, 2), kArv),
            (description.empty() ? "" : description + "\n") + "الشروط: " + w.d().supplyTermsAr(terms, kArv) +
                "\nالمدة: سنتان");
  // No good, no terms line.
  EXPECT_EQ(w.d().offerText(draftOf(TreatyType::supplyContract, {}, 2), kArv),
            (description.empty() ? "" : description + "\n") + "المدة: سنتان");
}

TEST(DiplomacyTreaties, DailyExecutionMovesMoneyAndGoodsWithinWhatThePayerHolds) {
  TreatyWorld w;
  GameState& s = w.sim.state;
  s.day = 50;
  CountryState& arv = s.countries[kArv];
  CountryState& kes = s.countries[kKes];
  CountryState& bal = s.countries[kBal];
  arv.gdp = 365'000;  // a base fee cap of 15 a day
  arv.treasury = 1000;
  kes.treasury = 30;
  bal.treasury = -5;
  // In reparations the second party pays the first; for base rights it is the first party that
  // pays the second.
  w.add(TreatyType::reparations, kArv, kKes).terms["perDay"] = 100;   // Kestria pays 30
  w.add(TreatyType::reparations, kArv, kBal).terms["perDay"] = 100;   // a debtor pays nothing
  w.add(TreatyType::baseRights, kArv, kSun).terms["feePerDay"] = 40;  // paid at the cap of 15
  Treaty& supply = w.add(TreatyType::supplyContract, kArv, kMir);
  supply.terms = {{"good", "oil"}, {"seller", kMir}, {"qty", 10}, {"price", 5 * kOil}};
  // Less than the 10 agreed: what is in stock gets delivered, and the bill covers those 4 units
  // alone.
  s.countries[kMir].stock[static_cast<std::size_t>(Good::oil)] = 4;
  // Read before the run, so the check does not depend on the stock the world starts with.
  const double arvOil = arv.stock[static_cast<std::size_t>(Good::oil)];

  w.d().daily();

  EXPECT_EQ(kes.treasury, 0);
  // The debt is neither paid from nor deepened: a treasury below zero counts as nothing to take.
  EXPECT_EQ(bal.treasury, -5);
  EXPECT_EQ(s.countries[kSun].treasury, 15);
  EXPECT_EQ(s.countries[kMir].stock[static_cast<std::size_t>(Good::oil)], 0);
  EXPECT_EQ(arv.stock[static_cast<std::size_t>(Good::oil)], arvOil + 4);
  // 4 units at three times the market price, of which a raw good's share is paid.
  const double bill = 4 * 3 * kOil * 0.45;
  EXPECT_DOUBLE_EQ(s.countries[kMir].treasury, bill);
  EXPECT_DOUBLE_EQ(arv.treasury, 1000 + 30 - 15 - bill);
}

TEST(DiplomacyTreaties, TreatiesEndAfterTheirLastDayAndLeaveTheListLater) {
  TreatyWorld w;
  GameState& s = w.sim.state;
  s.day = 500;
  // Five years is below the minimum for base rights; the daily pass moves the end to 30 years
  // after the start day, 500 + 10,950 = 11,450.
  Treaty& base = w.add(TreatyType::baseRights, kKes, kArv, 500 + 5 * 365);
  base.startDay = 500;
  const std::int64_t baseId = base.id;
  const std::int64_t today = w.add(TreatyType::freeTrade, kArv, kKes, 500).id;
  // Day 99 lies 401 days back and the treaty is dropped from the list. The next one, ended on day
  // 100, is exactly 400 days old and stays for one more day.
  const std::int64_t old = w.add(TreatyType::freeTrade, kArv, kBal, 99).id;
  // The last entry is the treaty just added; the end day alone would leave it marked active.
  w.sim.state.treaties.back().active = false;
  const std::int64_t kept = w.add(TreatyType::freeTrade, kArv, kSun, 100).id;
  w.sim.state.treaties.back().active = false;
  // Ended but without an end day, so there is no age to count and it stays in the list.
  const std::int64_t permanentEnded = w.add(TreatyType::freeTrade, kArv, kMir).id;
  w.sim.state.treaties.back().active = false;

  w.d().daily();
  // Looks treaties up by id on each call, because the daily pass removes entries and a kept
  // reference could point at the wrong one.
  auto find = [&](std::int64_t id) -> const Treaty* {
    for (const Treaty& t : s.treaties)
      if (t.id == id) return &t;
    return nullptr;
  };
  ASSERT_TRUE(find(baseId));
  EXPECT_EQ(find(baseId)->endDay, 500 + 30 * 365);
  EXPECT_TRUE(find(today)->active);
  EXPECT_EQ(find(old), nullptr);
  EXPECT_NE(find(kept), nullptr);
  EXPECT_NE(find(permanentEnded), nullptr);
  // Neither extending the base rights nor clearing out old entries is announced.
  EXPECT_TRUE(w.sim.notices.empty());

  s.day = 501;
  w.d().daily();
  EXPECT_FALSE(find(today)->active);
  // The end day remains the agreed one, not the day on which the pass noticed it.
  EXPECT_EQ(find(today)->endDay, 500);
  EXPECT_FALSE(s.hasTreaty(kArv, kKes, TreatyType::freeTrade));
  ASSERT_EQ(w.sim.notices.size(), 1u);  // only the human party is told
  EXPECT_EQ(w.sim.notices.front().text,
            "انتهت معاهدة " + treatyNames().at(TreatyType::freeTrade) + " مع كستريا");
  EXPECT_EQ(find(kept), nullptr);  // 401 days after its end
}

TEST(DiplomacyTreaties, ProposalsExpireExceptWhileTheirOnlineAddresseeIsAway) {
  TreatyWorld w;
  GameState& s = w.sim.state;
  s.day = 40;
  // Two offers per addressee, one already past on day 40 and one on its last day. The same object
  // is pushed twice with a new id and expiry, which works because the list stores copies.
  for (int to : {kArv, kKes}) {
    Proposal p;
    p.id = s.newId();
    p.to = to;
    p.expires = 39;
    s.proposals.push_back(p);
    p.id = s.newId();
    p.expires = 40;
    s.proposals.push_back(p);
  }
  s.settings.online = true;
  // Kestria has a player but is missing from the humans list, and that combination is what counts
  // as being away.
  s.players = {kArv, kKes};
  s.humans = {kArv};
  w.d().daily();
  // Kestria's player is away: both of its proposals got a day more.
  std::vector<std::pair<std::int64_t, std::int64_t>> left;
  for (const Proposal& p : s.proposals) left.emplace_back(p.to, p.expires);
  // Arvand is present, so its offer of day 39 is gone and the one of day 40 is unchanged.
  // Kestria's moved from 39 to 40 and from 40 to 41.
  EXPECT_EQ(left, (std::vector<std::pair<std::int64_t, std::int64_t>>{{kArv, 40}, {kKes, 40}, {kKes, 41}}));
}

TEST(DiplomacyTreaties, BlocMembersKeepAccessToEachOthersLand) {
  TreatyWorld w;
  GameState& s = w.sim.state;
  Bloc bloc;
  bloc.id = "b";
  // Sundar is listed first on purpose: the treaties still come out with it as second party, so
  // member order does not decide the sides.
  bloc.members = {kSun, kArv, kKes};
  s.blocs = {bloc};
  w.add(TreatyType::militaryAccess, kKes, kArv);  // negotiated: no bloc treaty beside it
  Treaty& stale = w.add(TreatyType::militaryAccess, kBal, kMir);
  // The mark tells bloc treaties from negotiated ones. Baltora and Mirel share no bloc, so this
  // one has lost its ground and must be ended.
  stale.terms["bloc"] = true;
  s.day = 9;

  w.d().blocAccess();
  // Lists the active bloc treaties in list order, so the comparison also fixes the order in which
  // they are made.
  auto blocPairs = [&] {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const Treaty& t : s.treaties)
      if (t.active && t.type == TreatyType::militaryAccess && t.terms.contains("bloc"))
        out.emplace_back(t.a, t.b);
    return out;
  };
  using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_EQ(blocPairs(), (Pairs{{kArv, kSun}, {kKes, kSun}}));
  EXPECT_FALSE(s.treaties[1].active);
  EXPECT_EQ(s.treaties[1].endDay, 9);
  EXPECT_TRUE(s.canEnter(kSun, kArv));

  // A second run changes nothing.
  const std::string once = w.saved();
  w.d().blocAccess();
  // The pass can run again and again without piling up duplicate treaties or touching end days.
  EXPECT_EQ(w.saved(), once);

  // A member that dies and one that leaves lose theirs.
  s.countries[kSun].alive = false;
  w.d().blocAccess();
  // Both bloc treaties involved Sundar. Arvand and Kestria keep their negotiated one, which this
  // list leaves out.
  EXPECT_TRUE(blocPairs().empty());
  s.countries[kSun].alive = true;
  s.blocs[0].members = {kSun, kKes};
  w.d().blocAccess();
  // Sundar is alive again but Arvand has left the bloc, so of the former pairs just this one is
  // renewed.
  EXPECT_EQ(blocPairs(), (Pairs{{kKes, kSun}}));
}

TEST(DiplomacyTreaties, APairTheBlocNeedsKeepsTheFirstTreatyThatCoversIt) {
  struct Case {
    const char* name;
    bool blocFirst;  // the bloc's treaty comes before the negotiated one in the list
    std::vector<bool> active;
  };
  // Kestria and Arvand share a bloc; each list holds one bloc treaty and one negotiated.
  const Case cases[] = {
      {"the bloc's first: both stay", true, {true, true}},
      {"the negotiated first: the bloc's ends", false, {true, false}},
  };
  for (const Case& c : cases) {
    TreatyWorld w;
    GameState& s = w.sim.state;
    Bloc bloc;
    bloc.id = "b";
    bloc.members = {kKes, kArv};
    s.blocs = {bloc};
    s.day = 5;
    // Adds one treaty of each kind for the same pair; the flag decides which goes first.
    for (const bool blocMade : {c.blocFirst, !c.blocFirst}) {
      Treaty& t = w.add(TreatyType::militaryAccess, kKes, kArv);
      if (blocMade) t.terms["bloc"] = true;
    }
    // The list is judged in order: a bloc treaty ends when an earlier treaty already covers its
    // pair, while a negotiated one is left alone even if the bloc's came first.
    w.d().blocAccess();
    std::vector<bool> active;
    for (const Treaty& t : s.treaties) active.push_back(t.active);
    EXPECT_EQ(active, c.active) << c.name;
  }
}

TEST(DiplomacyTreaties, CancellingCostsReputationAndRelation) {
  struct Case {
    TreatyType type;
    double reputation;
    double relation;
    std::int64_t importance;
  };
  for (Case c :
       {Case{TreatyType::defensePact, 50 - 12, -30, 2}, Case{TreatyType::nonAggression, 50 - 12, -30, 2},
        Case{TreatyType::freeTrade, 50 - 4, -10, 1}}) {
    SCOPED_TRACE(toName(c.type));
    TreatyWorld w;
    GameState& s = w.sim.state;
    s.day = 12;
    Treaty& t = w.add(c.type, kKes, kArv, 900);
    // Arvand is the second party here; either side may cancel, and the reputation is lost by the
    // one that does.
    w.d().cancelTreaty(kArv, t);
    EXPECT_FALSE(t.active);
    EXPECT_EQ(t.endDay, 12);
    EXPECT_FALSE(s.hasTreaty(kArv, kKes, c.type));
    // Breaking a pact or a non-aggression treaty takes 50 to 38, any lesser one tried here to 46.
    EXPECT_EQ(s.countries[kArv].reputation, c.reputation);
    EXPECT_EQ(s.relation(kArv, kKes), c.relation);
    ASSERT_EQ(s.news.size(), 1u);
    EXPECT_EQ(s.news.front().titleAr,
              s.nameOf(kArv) + " تلغي معاهدة " + treatyNames().at(c.type) + " مع كستريا");
    EXPECT_EQ(s.news.front().importance, c.importance);

    // Once ended, cancelling again does nothing at all.
    const std::string ended = w.saved();
    w.d().cancelTreaty(kArv, t);
    EXPECT_EQ(w.saved(), ended);
  }
  TreatyWorld w;
  // The loss of 12 is larger than what is left, so reputation stops at 0 instead of going
  // negative.
  w.sim.state.countries[kArv].reputation = 3;
  w.d().cancelTreaty(kArv, w.add(TreatyType::defensePact, kArv, kKes));
  EXPECT_EQ(w.sim.state.countries[kArv].reputation, 0);
}

TEST(DiplomacyTreaties, BreachPenaltiesLastTheirRealHoursOnline) {
  struct Case {
    TreatyType type;
    std::vector<std::string> measures;
    int hours, days;
  };
  const Case table[] = {
      {TreatyType::ceasefire, {"diplomacy", "arms"}, 24, 90},
      {TreatyType::transitRights, {"diplomacy", "air"}, 12, 60},
      {TreatyType::reparations, {"trade"}, 12, 60},
      {TreatyType::armsLimitation, {"diplomacy"}, 8, 45},
      {TreatyType::vassal, {"diplomacy"}, 6, 30},
  };
  for (const Case& c : table) {
    // Asked of the class itself: the penalty depends on the treaty type alone and needs no world.
    const BreachPenalty p = DiplomacySystem::breachPenalty(c.type);
    EXPECT_EQ(p.measures, c.measures) << toName(c.type);
    EXPECT_EQ(p.realHours, c.hours) << toName(c.type);
    EXPECT_EQ(p.gameDays, c.days) << toName(c.type);
  }
  TreatyWorld w;
  GameSettings& settings = w.sim.state.settings;
  EXPECT_EQ(w.d()._realDays(90, 24), 90);
  settings.minutesPerDay = 10;
  EXPECT_EQ(w.d()._realDays(90, 24), 90);  // real time counts only online
  settings.online = true;
  // 24 real hours are 1,440 minutes, and at 10 minutes a day that makes 144 game days in place of
  // the fixed 90.
  EXPECT_EQ(w.d()._realDays(90, 24), 144);
  settings.minutesPerDay = 5000;  // six hours are far below one game day: still one day
  // 360 minutes over 5,000 come to about 0.07 of a day; the minimum of 1 keeps the penalty from
  // vanishing.
  EXPECT_EQ(w.d()._realDays(30, 6), 1);
}

TEST(DiplomacyTreaties, APermanentTreatyWithAHumanIsFirstAskedToEnd) {
  TreatyWorld w;
  GameState& s = w.sim.state;
  s.settings.online = true;
  s.players = {kArv, kKes};
  s.humans = {kArv, kKes};
  // No end day is given, so the treaty is permanent, which is what makes the first cancel a
  // request.
  Treaty& t = w.add(TreatyType::freeTrade, kArv, kKes);
  const std::string name = treatyNames().at(TreatyType::freeTrade);
  EXPECT_EQ(w.run(kArv, GameCommand::cancelTreaty(t.id)),
            CommandResult::done(
                "أُرسل طلب إنهاء معاهدة " + name +
                " إلى كستريا: المعاهدة الدائمة لا تنتهي إلا بموافقة الطرفين. إن رفض أو تأخر، فإلغاؤها "
                "مرة ثانية ينقضها من طرفك وحدك، ويفرض عليك مجلس الأمن عقوبات فوراً"));
  EXPECT_TRUE(s.treaties.back().active);
  // Records who asked. A second cancel by the same country relies on this mark to break the treaty
  // at once.
  EXPECT_EQ(s.treaties.back().terms.at("endBy"), kArv);
  ASSERT_EQ(s.proposals.size(), 1u);
  const Proposal& p = s.proposals.front();
  // The request travels as an aid proposal; the endTreaty entry in its payload is what tells it
  // apart and names the treaty.
  EXPECT_EQ(p.type, ProposalType::aid);
  EXPECT_EQ(p.to, kKes);
  EXPECT_EQ(p.title, s.nameOf(kArv) + " تطلب إنهاء معاهدة " + name + " الدائمة");
  EXPECT_EQ(p.payload, (json::object{{"endTreaty", s.treaties.back().id}}));
  EXPECT_EQ(p.expires, 30);  // without real minutes per day, the fixed 30 days

  // Accepting the request ends it by consent for both.
  EXPECT_EQ(w.run(kKes, GameCommand::respond(p.id, true)),
            CommandResult::done("انتهت معاهدة " + name + " مع " + s.nameOf(kArv) + " بالتراضي"));
  EXPECT_FALSE(s.treaties.back().active);
  EXPECT_EQ(s.treaties.back().endDay, s.day);
  EXPECT_EQ(w.sim.notices.back().text, "انتهت معاهدة " + name + " مع " + s.nameOf(kArv) + " بموافقة الطرفين");
}

TEST(DiplomacyTreaties, ASecondCancelBreaksThePermanentTreatyOnlyWithTheCouncilsPenalty) {
  TreatyWorld w;
  GameState& s = w.sim.state;
  s.settings.online = true;
  s.players = {kArv, kKes};
  Treaty& t = w.add(TreatyType::defensePact, kArv, kKes);
  // Stands in for the first cancel, as if Arvand had already asked and got no consent.
  t.terms["endBy"] = kArv;
  const std::int64_t id = t.id;
  EXPECT_TRUE(w.run(kArv, GameCommand::cancelTreaty(id)).ok);
  EXPECT_FALSE(s.treaties.back().active);
  // Online the council's sanctions last at most one real day.
  const Resolution* penalty = w.sim.council().measureBy(kArv, "diplomacy");
  ASSERT_NE(penalty, nullptr);
  EXPECT_EQ(penalty->measures, (std::vector<std::string>{"diplomacy", "arms"}));
  EXPECT_EQ(penalty->until, s.day + 30);
}

TEST(DiplomacyTreaties, SecretTreatiesComeToLightTogether) {
  TreatyWorld w;
  GameState& s = w.sim.state;
  s.day = 33;
  // Signed with Kestria first, while the call below names Arvand first: the pair is matched in
  // both orders.
  Treaty& secret = w.add(TreatyType::defensePact, kKes, kArv);
  secret.terms["secret"] = true;
  w.add(TreatyType::intelSharing, kArv, kKes);  // not secret
  w.add(TreatyType::defensePact, kArv, kSun).terms["secret"] = true;
  w.d().revealSecret(kArv, kKes, "حرب الشمال");
  // The secret flag is set to false, not removed, and the day of discovery is noted beside it.
  EXPECT_EQ(s.treaties[0].terms, (json::object{{"secret", false}, {"revealed", 33}}));
  // Arvand's other secret pact is with Sundar, so it stays hidden.
  EXPECT_EQ(s.treaties[2].terms, (json::object{{"secret", true}}));
  ASSERT_EQ(s.news.size(), 1u);
  EXPECT_EQ(s.news.front().titleAr, "عاجل: انكشف تحالف سري! " + s.nameOf(kArv) + " وكستريا بينهما " +
                                        treatyNames().at(TreatyType::defensePact) +
                                        " سرية، ظهرت في حرب الشمال");
  EXPECT_EQ(s.news.front().importance, 3);
}

TEST(DiplomacyTreaties, TheTransferLogKeepsTheNewestThreeThousand) {
  TreatyWorld w;
  GameState& s = w.sim.state;
  // The amounts run from 0 to 3000 and number the entries, so the first and last amounts show
  // which entry was dropped.
  for (int i = 0; i < 3001; ++i) w.d().logTransfer(kArv, kKes, "price", "ثمن", i);
  ASSERT_EQ(s.moneyTransfers.size(), 3000u);
  // Entry 0, the oldest, made room for the 3001st.
  EXPECT_EQ(s.moneyTransfers.front().amount, 1);
  EXPECT_EQ(s.moneyTransfers.back().amount, 3000);
  EXPECT_EQ(s.moneyTransfers.back().kind, "price");
  EXPECT_EQ(s.moneyTransfers.back().reason, "ثمن");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
