// Arms between countries: who sells, the checks of a deal in their order, what
// a deal moves, the request to a human-run seller, and the world arms market
// with its daily limit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/council/council_system.h"
#include "engine/season/season_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "rules/era.h"
#include "rules/units.h"
#include "support/command_test_util.h"

namespace dravik {
// Checks arms deals on a small fixture world, where prices and days can be worked out by hand.
// ArmsWorld supplies a buyer with money and one able, friendly seller; the tests shift a few
// facts, then use a player command or call MilitarySystem directly. A purchase books a delivery at
// once or, with a human seller, files a proposal that the seller's consent turns into a deal.
// Refusals are compared by text and by the saved world, which has to stay identical. Market
// purchases have no seller country and share a spending limit that restarts when the day number
// changes.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using U = UnitType;

constexpr int kMe = country::arvand;  // the offline player
constexpr int kSeller = country::baltora;
const std::string kSellerName = "بالتورا";

struct ArmsWorld : test::CommandWorld {
  // Day 100 is the base of the arrival and expiry days expected below. A GDP of 850,000 gives a
  // daily market limit of 1,700 at 0.2%, and relation 20 lies above the 10 a sale needs without a
  // pact, so a plain tank purchase succeeds unless a test changes something.
  ArmsWorld() {
    GameState& s = sim.state;
    s.day = 100;
    me().treasury = 10'000;
    me().gdp = 850'000;
    makesTanks(kSeller);
    s.setRelation(kMe, kSeller, 20);
  }
  CountryState& me() { return country(kMe); }
  MilitarySystem& military() { return sim.military(); }

  /// Land research and a large armour factory in the capital.
  void makesTanks(int c) {
    // Research covers the land branch only, so aircraft are refused for missing technology until a
    // test adds TechBranch::air. The building is pushed straight into the province, which is why
    // the index is rebuilt afterwards.
    country(c).tech.insertOrAssign(TechBranch::land, 3);
    const int capital = sim.atlas().countries[static_cast<std::size_t>(c)].capitalProvince;
    sim.state.provinces[static_cast<std::size_t>(capital)].buildings.push_back(
        BuildingInstance{.type = BuildingType::armorFactory, .level = 200, .condition = 1});
    sim.index.rebuild();
  }
  // Puts a passed resolution straight into the council, without a vote. It runs until day 300,
  // later than the days these tests reach, so it does not lapse midway.
  void resolve(ResolutionType type, int target, std::vector<std::string> measures = {}) {
    Resolution r;
    r.id = sim.state.newId();
    r.type = type;
    r.target = target;
    r.state = "passed";
    r.until = 300;
    r.measures = std::move(measures);
    sim.state.council.resolutions.push_back(std::move(r));
  }
  void online(std::vector<int> humans) {
    // At ten minutes a game day, one real day of 1,440 minutes is 144 game days; the expiry of an
    // online request follows from this.
    sim.state.settings.online = true;
    sim.state.settings.minutesPerDay = 10;
    sim.state.humans = std::move(humans);
  }
  /// Runs a direct call and expects the refusal, with the saved world unchanged.
  void expectRefusedCall(const std::function<std::optional<std::string>()>& call, std::string_view text) {
    const std::string before = saved();
    EXPECT_EQ(call().value_or("<none>"), text);
    EXPECT_EQ(saved(), before);
  }
};

TEST(ArmsTrade, SellersAreThoseAbleAndWillingBestRelationFirst) {
  struct Case {
    const char* name;
    std::function<void(ArmsWorld&)> setUp;
    UnitType unit;
    bool computersOnly;
    std::vector<int> expected;
  };
  // With Baltora at 20 the relations are 50, 30 and 20, which gives the order Kestria, Mirel,
  // Baltora that the rows below disturb.
  const auto three = [](ArmsWorld& w) {
    w.makesTanks(country::kestria);
    w.makesTanks(country::mirel);
    w.sim.state.setRelation(kMe, country::kestria, 50);
    w.sim.state.setRelation(kMe, country::mirel, 30);
  };
  // The relation limit is shown from below by 9.9; the delivery test buys at exactly 10, so 10
  // itself is enough. The rows with players tell two lists apart: computersOnly drops a country
  // found in humans and also one found only in players.
  const Case cases[] = {
      {"best relation first", three, U::tankGen3, false, {country::kestria, country::mirel, kSeller}},
      {"equal relations in atlas order",
       [&](ArmsWorld& w) {
         three(w);
         w.sim.state.setRelation(kMe, kSeller, 50);
       },
       U::tankGen3,
       false,
       {kSeller, country::kestria, country::mirel}},
      {"not at war with us",
       [&](ArmsWorld& w) {
         three(w);
         w.startWar(900, kMe, country::kestria);
       },
       U::tankGen3,
       false,
       {country::mirel, kSeller}},
      {"relation 9.9 without a pact sells nothing",
       [&](ArmsWorld& w) {
         three(w);
         w.sim.state.setRelation(kMe, country::mirel, 9.9);
       },
       U::tankGen3,
       false,
       {country::kestria, kSeller}},
      {"a defence pact opens the deal at any relation",
       [&](ArmsWorld& w) {
         three(w);
         w.sim.state.setRelation(kMe, country::mirel, -50);
         Treaty pact;
         pact.id = 77;
         pact.type = TreatyType::defensePact;
         pact.a = country::mirel;
         pact.b = kMe;
         w.sim.state.treaties.push_back(pact);
         // A treaty pushed into the list by hand needs this call before the next lookup.
         w.sim.state.invalidateTreaties();
       },
       U::tankGen3,
       false,
       {country::kestria, kSeller, country::mirel}},
      {"no research or no factory", [](ArmsWorld&) {}, U::fighterGen4, false, {}},
      {"computers only leaves out players",
       [&](ArmsWorld& w) {
         three(w);
         w.online({country::kestria});
       },
       U::tankGen3,
       true,
       {country::mirel, kSeller}},
      {"computers only leaves out a joined player who is away",
       [&](ArmsWorld& w) {
         three(w);
         w.online({});
         w.sim.state.players = {country::mirel};
       },
       U::tankGen3,
       true,
       {country::kestria, kSeller}},
      {"a joined player who is away still sells when players may",
       [&](ArmsWorld& w) {
         three(w);
         w.online({});
         w.sim.state.players = {country::mirel};
       },
       U::tankGen3,
       false,
       {country::kestria, country::mirel, kSeller}},
      {"units that need their own buildings", three, U::icbm, false, {}},
      {"a dead country", [](ArmsWorld& w) { w.country(kSeller).alive = false; }, U::tankGen3, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArmsWorld w;
    c.setUp(w);
    EXPECT_EQ(w.military().armsSellers(kMe, c.unit, c.computersOnly), c.expected);
  }
}

TEST(ArmsTrade, RefusalsComeInOrderAndLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    std::function<void(ArmsWorld&)> setUp;
    int buyer;
    UnitType unit;
    std::int64_t count;
    // Empty means the wording is taken from geo().unitBlocker() when the row runs.
    std::string text;
  };
  const auto none = [](ArmsWorld&) {};
  const std::string landlocked = "كستريا بلا بحر ولا محيط";
  // The order shows where a row fails two checks. Baltora has neither air research nor an aircraft
  // factory, and the fighterGen45 row must name the research; once research is added, the next row
  // reaches the factory check. The treasury row is 0.01 short: 1,000 tanks at 6 × 1.25 cost 7,500
  // against 7,499.99.
  const Case cases[] = {
      {"retired", none, kMe, U::tanker, 1, "لم تعد تُصنَّع: التزود بالوقود صار ضمن كل سرب"},
      {"needs its own buildings", none, kMe, U::icbm, 1, "هذا السلاح لا يُباع: تصنعه كل دولة بنفسها"},
      {"under an arms embargo", [](ArmsWorld& w) { w.resolve(ResolutionType::armsEmbargo, kMe); }, kMe,
       U::tankGen3, 1, "أنت تحت حظر سلاح دولي"},
      {"under an arms sanction", [](ArmsWorld& w) { w.resolve(ResolutionType::sanctions, kMe, {"arms"}); },
       kMe, U::tankGen3, 1, "أنت تحت حظر سلاح دولي"},
      {"at war", [](ArmsWorld& w) { w.startWar(900, kMe, kSeller); }, kMe, U::tankGen3, 1,
       "لا يمكن الشراء من عدو"},
      {"ships for a country without a coast", none, country::kestria, U::patrolBoat, 1, ""},
      {"relation 9.9", [](ArmsWorld& w) { w.sim.state.setRelation(kMe, kSeller, 9.9); }, kMe, U::tankGen3, 1,
       "العلاقات مع بالتورا لا تسمح بصفقة سلاح"},
      {"no research", none, kMe, U::fighterGen45, 1, "بالتورا لا تملك تقنية هذا السلاح"},
      {"no factory", [](ArmsWorld& w) { w.country(kSeller).tech.insertOrAssign(TechBranch::air, 3); }, kMe,
       U::fighterGen4, 1, "بالتورا لا تنتج هذا السلاح"},
      {"short treasury", [](ArmsWorld& w) { w.me().treasury = 7499.99; }, kMe, U::tankGen3, 1000,
       "الخزينة لا تكفي (7,500 مليون)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArmsWorld w;
    c.setUp(w);
    const std::string text = c.text.empty() ? *w.sim.geo().unitBlocker(c.buyer, c.unit) : c.text;
    EXPECT_TRUE(!c.text.empty() || text.starts_with(landlocked));
    w.expectRefused(c.buyer, GameCommand::buyArms(kSeller, c.unit, c.count), text);
  }
}

TEST(ArmsTrade, CallersOutsideTheCommandsAreRefusedAlike) {
  ArmsWorld w;
  w.country(country::mirel).alive = false;
  MilitarySystem& m = w.military();
  struct Case {
    const char* name;
    // The calls share one world, which works because expectRefusedCall() shows after each that
    // nothing changed; a row that altered the world would spoil those after it.
    std::function<std::optional<std::string>()> call;
    std::string text;
  };
  // The final true marks a deal the seller has agreed to. It does not lift the checks on the count
  // or on buying from oneself.
  const Case cases[] = {
      // A negative count would pay the buyer and charge the seller.
      {"no units", [&] { return m.buyArms(kMe, kSeller, U::tankGen3, 0); }, "كمية غير صالحة"},
      {"a negative count", [&] { return m.buyArms(kMe, kSeller, U::tankGen3, -5); }, "كمية غير صالحة"},
      {"a negative count agreed", [&] { return m.buyArms(kMe, kSeller, U::tankGen3, -5, true); },
       "كمية غير صالحة"},
      {"a negative count asked", [&] { return m.requestArms(kMe, kSeller, U::tankGen3, -5); },
       "كمية غير صالحة"},
      {"a dead seller", [&] { return m.buyArms(kMe, country::mirel, U::tankGen3, 1); }, "المورد غير متاح"},
      {"no seller", [&] { return m.buyArms(kMe, -1, U::tankGen3, 1); }, "المورد غير متاح"},
      // Buying from oneself would hand back nine tenths of the price for new units.
      {"ourselves", [&] { return m.buyArms(kMe, kMe, U::tankGen3, 1, true); }, "المورد غير متاح"},
      {"a player's country without asking", [&] { return m.buyArms(kSeller, kMe, U::tankGen3, 1); },
       "أرفاند يديرها لاعب: أرسل لها طلب شراء وانتظر موافقتها"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefusedCall(c.call, c.text);
  }
}

TEST(ArmsTrade, ADealPaysTheSellerNineTenthsAndBooksTheDelivery) {
  ArmsWorld w;
  GameState& s = w.sim.state;
  w.country(kSeller).treasury = 500;
  const double before = w.me().treasury + w.country(kSeller).treasury;

  EXPECT_EQ(w.run(kMe, GameCommand::buyArms(kSeller, U::tankGen3, 4)), CommandResult::done("وُقّعت الصفقة"));
  // Four tanks at cost 6 with the 1.25 markup make 30. The buyer falls to 9,970, the seller rises
  // from 500 to 527, and the remaining 3 go to neither.
  const double price = 6 * 1.25 * 4;
  EXPECT_DOUBLE_EQ(w.me().treasury, 10'000 - price);
  EXPECT_DOUBLE_EQ(w.me().ledger.valueOr("military", 0), -price);
  EXPECT_DOUBLE_EQ(w.country(kSeller).treasury, 500 + 0.9 * price);
  EXPECT_DOUBLE_EQ(w.me().treasury + w.country(kSeller).treasury, before - 0.1 * price);
  // Delivery is due on day 145: for so small an order the part that depends on capacity rounds
  // away and the 45-day minimum remains.
  EXPECT_EQ(w.me().deliveries, (std::vector<ArmsDelivery>{{U::tankGen3, 4, 100 + 45, kSeller}}));
  EXPECT_DOUBLE_EQ(w.me().suppliers.valueOr(kSeller, 0), price);
  EXPECT_DOUBLE_EQ(w.me().armsImport, price);
  EXPECT_DOUBLE_EQ(s.relation(kMe, kSeller), 24);
  EXPECT_TRUE(s.council.violations.empty());

  // A second deal adds to what was spent on this seller.
  ASSERT_EQ(w.military().buyArms(kMe, kSeller, U::apc, 2), std::nullopt);
  EXPECT_DOUBLE_EQ(w.me().suppliers.valueOr(kSeller, 0), price + 1.5 * 1.25 * 2);

  // The production step hands both over on the arrival day.
  EXPECT_EQ(w.me().deliveries.size(), 2u);
  // The date is set by hand and only dailyProduction() runs, so no other daily step can add to the
  // depot or to the deliveries.
  s.day = 145;
  w.military().dailyProduction();
  EXPECT_EQ(w.me().depotCount(U::tankGen3), 4);
  EXPECT_EQ(w.me().depotCount(U::apc), 2);
  EXPECT_TRUE(w.me().deliveries.empty());
}

TEST(ArmsTrade, DeliveryTakesFromFortyFiveToSevenHundredTwentyDays) {
  struct Case {
    const char* name;
    std::int64_t count;
    double relation;
    std::optional<std::int64_t> days;  // none: in between, from the seller's capacity
  };
  for (const Case& c : {Case{"one tank from a fast seller", 1, 10, 45}, Case{"a middling order", 200, 20, {}},
                        Case{"a huge order", 100'000, 20, 720}}) {
    SCOPED_TRACE(c.name);
    ArmsWorld w;
    // The largest order costs 100,000 × 7.5 = 750,000, which the default treasury of 10,000 could
    // not pay.
    w.me().treasury = 1e6;
    w.sim.state.setRelation(kMe, kSeller, c.relation);
    ASSERT_EQ(w.military().buyArms(kMe, kSeller, U::tankGen3, c.count), std::nullopt);
    // The expected time is rebuilt from the seller's own capacity: 0.7 per tank, divided by half
    // the capacity, plus 45, capped at 720.
    const double capacity = w.military().factoryCapacity(kSeller).valueOr(BuildingType::armorFactory, 0);
    const double days = std::min(static_cast<double>(c.count) * 0.7 / (0.5 * capacity) + 45, 720.0);
    const std::int64_t arrival = w.me().deliveries.at(0).arrivalDay - 100;
    EXPECT_EQ(arrival, c.days.value_or(std::llround(days)));
    // Only the row without fixed days has to fall strictly between the ends; otherwise it would
    // test the minimum or the cap again instead of the slope between them.
    EXPECT_TRUE(c.days || (arrival > 45 && arrival < 720)) << arrival;
  }
}

TEST(ArmsTrade, OnlineAHumanPaysThreeTimesBuyingFromAComputer) {
  struct Case {
    const char* name;
    bool online;
    int buyer;
    int seller;
    double markup;
  };
  // The triple price needs a human buyer and a computer seller, both given. An away player does
  // not count as a computer, so Sundar, listed only in players, sells at the usual 1.25; -1 on
  // either side also falls back to 1.25.
  const Case cases[] = {
      {"human from a computer", true, kMe, country::kestria, 3},
      {"human from a human", true, kMe, kSeller, 1.25},
      {"human from an away player", true, kMe, country::sundar, 1.25},
      {"computer from a computer", true, country::kestria, country::mirel, 1.25},
      {"no buyer given", true, -1, country::kestria, 1.25},
      {"no seller given", true, kMe, -1, 1.25},
      {"offline", false, kMe, country::kestria, 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArmsWorld w;
    if (c.online) {
      w.online({kMe, kSeller});
      w.sim.state.players = {country::sundar};
    }
    EXPECT_EQ(w.military().armsMarkup(c.buyer, c.seller), c.markup);
    EXPECT_DOUBLE_EQ(w.military().armsPrice(U::tankGen3, 2, c.buyer, c.seller), 6 * c.markup * 2);
  }
  EXPECT_DOUBLE_EQ(ArmsWorld().military().armsPrice(U::tankGen3, 2), 15);
}

TEST(ArmsTrade, ASellerUnderAnArmsSanctionSellsAndTheBuyerIsRecorded) {
  ArmsWorld w;
  // A sanctioned buyer is refused, as the refusal table shows, but a sanctioned seller may still
  // sell. The deal goes through at the full 30, and it is the buyer who is entered as violator,
  // tied to the resolution by its id.
  w.resolve(ResolutionType::sanctions, kSeller, {"arms"});
  const std::int64_t resolution = w.sim.state.council.resolutions.back().id;
  ASSERT_EQ(w.military().buyArms(kMe, kSeller, U::tankGen3, 4), std::nullopt);
  EXPECT_DOUBLE_EQ(w.me().treasury, 10'000 - 30);
  ASSERT_EQ(w.sim.state.council.violations.size(), 1u);
  const CouncilViolation& v = w.sim.state.council.violations[0];
  EXPECT_EQ(v.violator, kMe);
  EXPECT_EQ(v.partner, kSeller);
  EXPECT_EQ(v.resolutionId, resolution);
  EXPECT_EQ(v.measure, "arms");
  EXPECT_EQ(v.text, "اشترت سلاحاً (دبابات جيل 3) من بالتورا");
}

TEST(ArmsTrade, AHumanSellerIsAskedAndPaidOnlyWhenItAgrees) {
  ArmsWorld w;
  GameState& s = w.sim.state;
  w.online({kMe, kSeller});

  EXPECT_EQ(w.run(kMe, GameCommand::buyArms(kSeller, U::tankGen3, 4)),
            CommandResult::done("أُرسل طلب الشراء إلى بالتورا: تتم الصفقة ويُدفع الثمن حين توافق"));
  ASSERT_EQ(s.proposals.size(), 1u);
  // Copied rather than referenced, because the list is cleared and refilled below and a reference
  // would dangle.
  const Proposal request = s.proposals[0];
  EXPECT_EQ(request.type, ProposalType::armsSale);
  EXPECT_EQ(request.from, kMe);
  EXPECT_EQ(request.to, kSeller);
  EXPECT_EQ(request.expires, 100 + 144);  // one real day at ten minutes a game day
  EXPECT_EQ(request.title, "أرفاند تطلب شراء سلاح منا");
  EXPECT_EQ(request.body,
            "4 دبابات جيل 3 بقيمة 30 مليون دولار، يصل خزينتنا منها 27 مليون. اقبل لتتم الصفقة أو ارفض.");
  EXPECT_EQ(request.payload, (json::object{{"unit", "tankGen3"}, {"count", 4}, {"buy", true}}));
  EXPECT_EQ(w.me().treasury, 10'000);
  EXPECT_TRUE(w.me().deliveries.empty());

  w.expectRefused(kMe, GameCommand::buyArms(kSeller, U::apc, 1),
                  "لديك طلب شراء سلاح ينتظر رد بالتورا: انتظر جوابها أولاً");
  // A request that fails its checks files nothing.
  s.proposals.clear();
  // The pending request is out of the way here, so its refusal cannot answer in place of the
  // treasury's: 2,000 × 7.5 is 15,000 against 10,000.
  w.expectRefused(kMe, GameCommand::buyArms(kSeller, U::tankGen3, 2000), "الخزينة لا تكفي (15,000 مليون)");
  s.proposals.push_back(request);

  // Acceptance carries out the deal: 30 leaves the buyer and nine tenths of it, 27, reach Baltora,
  // whose treasury was 0 before.
  EXPECT_TRUE(w.run(kSeller, GameCommand::respond(request.id, true)).ok);
  EXPECT_TRUE(s.proposals.empty());
  EXPECT_DOUBLE_EQ(w.me().treasury, 10'000 - 30);
  EXPECT_DOUBLE_EQ(w.country(kSeller).treasury, 27);
  EXPECT_EQ(w.me().deliveries.size(), 1u);

  // Answered, the request no longer stands in the way of a new one.
  EXPECT_TRUE(w.run(kMe, GameCommand::buyArms(kSeller, U::apc, 1)).ok);
  EXPECT_EQ(s.proposals.size(), 1u);
}

TEST(ArmsTrade, OfflineARequestWaitsThirtyDays) {
  ArmsWorld w;
  // Offline the one player is kMe, so the roles are turned round: Kestria, run by the computer,
  // asks the player for a tank. Its treasury of 100 covers the 7.5, and relation 50 is well above
  // the limit for a sale.
  w.makesTanks(kMe);
  w.country(country::kestria).treasury = 100;
  w.sim.state.setRelation(country::kestria, kMe, 50);
  ASSERT_EQ(w.military().requestArms(country::kestria, kMe, U::tankGen3, 1), std::nullopt);
  ASSERT_EQ(w.sim.state.proposals.size(), 1u);
  EXPECT_EQ(w.sim.state.proposals[0].expires, 100 + 30);
}

// ---- the world arms market --------------------------------------------------------------------

TEST(ArmsMarket, SellsTheStandingListWithTheRoundsAdditionsAndBans) {
  ArmsWorld w;
  const std::vector<UnitType> standing{U::apc,
                                       U::ifv,
                                       U::rocketLauncher,
                                       U::shortRangeAirDefense,
                                       U::reconDrone,
                                       U::loiteringMunition,
                                       U::transportHelicopter,
                                       U::patrolBoat,
                                       U::engineers,
                                       U::logistics};
  // marketArmsNow() answers in UnitType order, so the expected lists are sorted the same way
  // before comparing.
  std::vector<UnitType> sorted = standing;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(w.military().marketArmsNow(), sorted);

  // The u: entries name units; g:oil must not appear in an arms list. tankGen3 is both added and
  // banned, and the ban wins until the later assignment to marketBans drops it.
  w.sim.state.marketAdds = {"u:tankGen3", "g:oil"};
  w.sim.state.marketBans = {"u:apc", "u:tankGen3"};
  std::vector<UnitType> changed(sorted.begin(), sorted.end());
  std::erase(changed, U::apc);
  EXPECT_EQ(w.military().marketArmsNow(), changed);
  w.sim.state.marketBans = {"u:apc"};
  changed.push_back(U::tankGen3);
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(w.military().marketArmsNow(), changed);
}

// 1200 sells from the standing list only what the campaign has, whatever the round adds: no drones,
// helicopters or batteries to list or to buy.
TEST(ArmsMarket, The1200MarketSellsOnlyWhatTheCampaignHas) {
  ScopedEra modernAfter(Era::modern);
  Sim sim(fixtureState("medieval1200"), nullptr);
  CountryState& me = sim.state.countries[static_cast<std::size_t>(kMe)];
  // Money and GDP match ArmsWorld, so that the refusal of a single unit is about the listing and
  // not about cost or the daily limit.
  me.treasury = 10'000;
  me.gdp = 850'000;
  sim.state.marketAdds = {"u:combatDrone", "u:tankGen3"};
  EXPECT_EQ(sim.military().marketArmsNow(),
            (std::vector<UnitType>{U::apc, U::ifv, U::tankGen3, U::rocketLauncher, U::engineers, U::logistics,
                                   U::patrolBoat}));
  for (UnitType banned : {U::reconDrone, U::combatDrone, U::transportHelicopter, U::shortRangeAirDefense}) {
    SCOPED_TRACE(std::string(toName(banned)));
    const std::string before = sim.state.toText();
    const CommandResult result = sim.commands().apply(kMe, GameCommand::buyMarketArms(banned, 1));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.msg.value_or("<none>"), "هذا السلاح لا يُباع في السوق: اصنعه أو اشتره من دولة تصنعه");
    EXPECT_EQ(sim.state.toText(), before);
  }
}

TEST(ArmsMarket, RefusalsComeInOrderAndLeaveTheWorldAsItWas) {
  struct Case {
    const char* name;
    std::function<void(ArmsWorld&)> setUp;
    int buyer;
    UnitType unit;
    std::int64_t count;
    std::string text;
  };
  const auto none = [](ArmsWorld&) {};
  // The first row asks for 0 units and still gets the round's ban, so the ban is looked at before
  // the count. Kestria's GDP of 1e6 allows 2,000 a day, which keeps the limit out of the coast
  // row. An apc costs 1.5 × 1.4 = 2.1: 1,000 of them are 2,100, over the limit of 1,700 but within
  // the treasury, and 10 are 21 against a treasury of 20.
  const Case cases[] = {
      {"banned by the round", [](ArmsWorld& w) { w.sim.state.marketBans = {"u:apc"}; }, kMe, U::apc, 0,
       "منعت إدارة الجولة هذا الصنف من السوق"},
      {"not on the market", none, kMe, U::tankGen3, 1,
       "هذا السلاح لا يُباع في السوق: اصنعه أو اشتره من دولة تصنعه"},
      {"no units", none, kMe, U::apc, 0, "كمية غير صالحة"},
      {"a negative count", none, kMe, U::apc, -3, "كمية غير صالحة"},
      {"under an arms embargo", [](ArmsWorld& w) { w.resolve(ResolutionType::armsEmbargo, kMe); }, kMe,
       U::apc, 1, "أنت تحت حظر سلاح دولي"},
      {"ships for a country without a coast", [](ArmsWorld& w) { w.country(country::kestria).gdp = 1e6; },
       country::kestria, U::patrolBoat, 1, ""},
      {"beyond the day's limit", none, kMe, U::apc, 1000,
       "حد مشتريات السلاح من السوق اليوم 1,700 مليون (0.2% من الناتج يومياً)"},
      {"short treasury", [](ArmsWorld& w) { w.me().treasury = 20; }, kMe, U::apc, 10,
       "الخزينة لا تكفي (21 مليون)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArmsWorld w;
    c.setUp(w);
    const std::string text = c.text.empty() ? *w.sim.geo().unitBlocker(c.buyer, c.unit) : c.text;
    w.expectRefused(c.buyer, GameCommand::buyMarketArms(c.unit, c.count), text);
  }
}

TEST(ArmsMarket, PurchasesOfOneDayShareOneLimit) {
  ArmsWorld w;
  GameState& s = w.sim.state;
  w.me().gdp = 100'000;  // 200 a day
  MilitarySystem& m = w.military();
  EXPECT_DOUBLE_EQ(m.marketArmsRoom(kMe), 200);

  EXPECT_TRUE(w.run(kMe, GameCommand::buyMarketArms(U::apc, 50)).ok);  // 105 at 1.4 times the cost
  EXPECT_DOUBLE_EQ(w.me().treasury, 10'000 - 105);
  EXPECT_DOUBLE_EQ(w.me().ledger.valueOr("military", 0), -105);
  // Market goods have no seller country, hence -1, and here they arrive after ten days, not after
  // the 45 or more of a deal between countries.
  EXPECT_EQ(w.me().deliveries, (std::vector<ArmsDelivery>{{U::apc, 50, 110, -1}}));
  // mad_0 holds the day of the last purchase and mav_0 the sum spent on that day; together they
  // give the room left, 200 - 105 = 95.
  EXPECT_DOUBLE_EQ(s.stat("mad_0"), 100);
  EXPECT_DOUBLE_EQ(s.stat("mav_0"), 105);
  EXPECT_DOUBLE_EQ(m.marketArmsRoom(kMe), 95);
  // Another 105 exceeds the 95 left, and the purchase is refused whole, not cut down to what fits.
  w.expectRefused(kMe, GameCommand::buyMarketArms(U::apc, 50),
                  "حد مشتريات السلاح من السوق اليوم 95 مليون (0.2% من الناتج يومياً)");
  // What is left of the limit may still be spent.
  ASSERT_EQ(m.buyMarketArms(kMe, U::logistics, 2), std::nullopt);  // 70
  EXPECT_DOUBLE_EQ(m.marketArmsRoom(kMe), 25);
  EXPECT_EQ(m.buyMarketArms(kMe, U::apc, 10), std::nullopt);  // 21
  EXPECT_NEAR(m.marketArmsRoom(kMe), 4, 1e-9);

  // The next day starts from a full limit.
  s.day = 101;
  // No daily step runs between the two days. The room is full again because the stored day is no
  // longer today, and the next purchase replaces the old sum with 42 instead of adding to it.
  EXPECT_DOUBLE_EQ(m.marketArmsRoom(kMe), 200);
  EXPECT_EQ(m.buyMarketArms(kMe, U::apc, 20), std::nullopt);  // 42
  EXPECT_DOUBLE_EQ(s.stat("mad_0"), 101);
  EXPECT_DOUBLE_EQ(s.stat("mav_0"), 42);
}

TEST(ArmsMarket, OnlineAHumanPaysFourTimesTheCost) {
  ArmsWorld w;
  // kMe alone is listed as human, so kSeller keeps the computer's 1.4, and -1, no country, gets it
  // too. Ten apcs at 1.5 cost 60 at four times the cost and 21 at 1.4.
  w.online({kMe});
  MilitarySystem& m = w.military();
  EXPECT_EQ(m.marketMarkupFor(kMe), 4);
  EXPECT_EQ(m.marketMarkupFor(kSeller), 1.4);
  EXPECT_DOUBLE_EQ(m.marketArmsPrice(U::apc, 10, kMe), 60);
  EXPECT_DOUBLE_EQ(m.marketArmsPrice(U::apc, 10, -1), 21);
  ASSERT_EQ(m.buyMarketArms(kMe, U::apc, 10), std::nullopt);
  EXPECT_DOUBLE_EQ(w.me().treasury, 10'000 - 60);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
