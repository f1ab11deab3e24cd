// Military aid in kind to allies: who may receive it, what it may hold, the
// cap on one shipment and two shipments a month per ally.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/war/army_command.h"
#include "rules/units.h"
#include "war/movement_test_util.h"

namespace dravik {
// Checks military aid from one country's depot to an ally, in worlds built fresh by each test or
// case. sendAid answers with a refusal text, or with nothing once the shipment has left; it then
// takes the units from the sender's depot, queues a delivery at the receiver and raises the
// relation. Two stats for the pair, a count and the day its window opened, carry the limit on
// shipments from one call to the next.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;
namespace p = fixture::province;
using U = UnitType;

constexpr int kMe = c::arvand;
constexpr int kAlly = c::sundar;

// A GDP of 10,000 keeps the cap at its floor of 200. The destroyer and the satellite are in the
// depot for the rules on ships and space units.
struct AidWorld : test::MoveWorld {
  AidWorld() {
    treaty(TreatyType::defensePact, kMe, kAlly);
    treaty(TreatyType::defensePact, kMe, c::kestria);
    country(kMe).gdp = 10'000;
    country(kMe).depot = {{U::infantry, 1000}, {U::tankGen4, 100}, {U::destroyer, 2}, {U::navSatellite, 1}};
  }
  ArmyCommand& command() { return sim.command(); }
};

TEST(MilitaryAid, PartnersAreLivingAlliesAtPeace) {
  AidWorld w;
  // Mirel has a pact and a war with us at once, so its absence below shows that the war outweighs
  // the pact.
  w.treaty(TreatyType::defensePact, kMe, c::mirel);
  w.war(kMe, c::mirel);
  EXPECT_EQ(w.command().aidPartners(kMe), (std::vector<int>{c::kestria, kAlly}));
  w.country(c::kestria).alive = false;
  EXPECT_EQ(w.command().aidPartners(kMe), std::vector<int>{kAlly});
}

TEST(MilitaryAid, CapAndValue) {
  AidWorld w;
  EXPECT_EQ(w.command().aidCap(kMe), 200);  // 1 % of 10,000 is less than the floor
  w.country(kMe).gdp = 50'000;
  // 1 % of 50,000 is 500, now above the floor of 200.
  EXPECT_EQ(w.command().aidCap(kMe), 500);
  EXPECT_EQ(ArmyCommand::aidValue({{U::tankGen4, 3}, {U::infantry, 10}}),
            3 * unitDef(U::tankGen4).cost + 10 * unitDef(U::infantry).cost);
  EXPECT_EQ(ArmyCommand::_aidKey(3, 12), "aid_3_12");
}

TEST(MilitaryAid, RefusalsInTheirOrderChangeNothing) {
  struct Case {
    const char* name;
    int receiver;
    UnitMap units;
    void (*setUp)(AidWorld&);
    std::string text;
  };
  // Some cases break two rules, and the text shows which is checked first: 101 tanks exceed the
  // depot's 100 and also the cap, which the last case passes with 100 tanks, yet the answer is
  // about the depot.
  const Case cases[] = {
      {"ourselves", kMe, {{U::infantry, 1}}, [](AidWorld&) {}, "لا يمكن إرسال الدعم لأنفسنا"},
      {"a fallen country",
       kAlly,
       {{U::infantry, 1}},
       [](AidWorld& w) { w.country(kAlly).alive = false; },
       "الدولة لم تعد موجودة"},
      {"not an ally",
       c::baltora,
       {{U::infantry, 1}},
       [](AidWorld&) {},
       "الدعم العسكري للحلفاء فقط: وقّع حلف دفاع مشترك أو انضما إلى تكتل عسكري واحد"},
      {"at war with us",
       kAlly,
       {{U::infantry, 1}},
       [](AidWorld& w) { w.war(kMe, kAlly); },
       "لا يمكن دعم دولة في حرب معنا"},
      {"ships to a landlocked ally, with land units too",
       c::kestria,
       {{U::infantry, 1}, {U::destroyer, 1}},
       [](AidWorld&) {},
       "كستريا بلا ساحل: لا يمكنها استلام سفن"},
      {"under a council arms embargo",
       kAlly,
       {{U::infantry, 1}},
       [](AidWorld& w) {
         Resolution r;
         r.type = ResolutionType::armsEmbargo;
         r.target = kAlly;
         r.state = "passed";
         r.until = 400;
         w.s().council.resolutions.push_back(r);
       },
       "سوندار تحت حظر سلاح دولي"},
      {"nothing but satellites",
       kAlly,
       {{U::navSatellite, 1}, {U::infantry, 0}},
       [](AidWorld&) {},
       "اختر ما ترسله"},
      {"more than the depot holds",
       kAlly,
       {{U::infantry, 1}, {U::tankGen4, 101}},
       [](AidWorld&) {},
       "لا يوجد في المستودع ما يكفي من " + unitDef(U::tankGen4).plural},
      {"two shipments this month",
       kAlly,
       {{U::infantry, 1}},
       [](AidWorld& w) {
         // The state after two shipments in a window opened on day 0: the plain key holds the
         // count, the one ending in _d the opening day.
         w.s().stats.insertOrAssign("aid_0_3", 2);
         w.s().stats.insertOrAssign("aid_0_3_d", 0);
       },
       "أرسلنا 2 شحنات لهذا الحليف خلال 30 يوماً. انتظر حتى يتجدد الحد"},
      {"above the cap",
       kAlly,
       {{U::tankGen4, 100}},
       [](AidWorld& w) { w.country(kMe).depot[U::tankGen4] = 1000; },
       "الشحنة أكبر من الحد (200 مليون، 1% من ناتجنا)"},
  };
  for (const Case& k : cases) {
    AidWorld w;
    k.setUp(w);
    // Taken after setUp, which changes the world itself; from here on a refusal must leave the
    // saved state as it was.
    const std::string before = w.saved();
    EXPECT_EQ(w.command().sendAid(kMe, k.receiver, k.units), k.text) << k.name;
    EXPECT_EQ(w.saved(), before) << k.name;
  }
}

TEST(MilitaryAid, AShipmentWorthTheCapTravelsTenDays) {
  AidWorld w;
  w.s().day = 100;
  const double tank = unitDef(U::tankGen4).cost;
  const auto tanks = static_cast<std::int64_t>(std::llround(200 / tank));
  // Guards the rounding: the price must divide 200 evenly, or the shipment would not be worth
  // exactly the cap, which is still allowed.
  ASSERT_EQ(static_cast<double>(tanks) * tank, 200);
  const double relation = w.s().relation(kMe, kAlly);
  ASSERT_EQ(w.command().sendAid(kMe, kAlly, {{U::tankGen4, tanks}, {U::navSatellite, 1}}), std::nullopt);
  EXPECT_EQ(w.country(kMe).depotCount(U::tankGen4), 100 - tanks);
  EXPECT_EQ(w.country(kMe).depotCount(U::navSatellite), 1);  // space units stay at home
  ASSERT_EQ(w.country(kAlly).deliveries.size(), 1u);
  EXPECT_EQ(w.country(kAlly).deliveries[0], (ArmsDelivery{U::tankGen4, tanks, 110, kMe}));
  EXPECT_NEAR(w.s().relation(kMe, kAlly), relation + 6, 1e-6);
  EXPECT_EQ(w.s().stat("aid_0_3"), 1);
  EXPECT_EQ(w.s().stat("aid_0_3_d"), 100);
}

TEST(MilitaryAid, TheReceiverIsTold) {
  AidWorld w;
  // The constructor stocks only our own depot, so Sundar needs units of its own to send.
  w.country(kAlly).depot = {{U::infantry, 1000}};
  ASSERT_EQ(w.command().sendAid(kAlly, kMe, {{U::infantry, 1000}}), std::nullopt);
  ASSERT_EQ(w.sim.notices.size(), 1u);
  EXPECT_EQ(w.sim.notices[0].text, "سوندار ترسل لنا دعماً عسكرياً بقيمة " +
                                       std::to_string(std::llround(1000 * unitDef(U::infantry).cost)) +
                                       " مليون، يصل خلال 10 أيام");
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::diplomacy);
  EXPECT_FALSE(w.sim.notices[0].province);
}

TEST(MilitaryAid, TwoShipmentsAWindowOfThirtyDays) {
  AidWorld w;
  struct Step {
    std::int64_t day;
    bool sent;
  };
  // Day 100 opens the window and 110 fills it. Day 130 is 30 days after the opening and still
  // refused; 131 is 31 days after it and opens a new window, which 132 fills.
  for (const Step& step : {Step{100, true}, Step{110, true}, Step{111, false}, Step{130, false},
                           Step{131, true}, Step{132, true}, Step{133, false}}) {
    w.s().day = step.day;
    EXPECT_EQ(!w.command().sendAid(kMe, kAlly, {{U::infantry, 1}}), step.sent) << step.day;
  }
  EXPECT_EQ(w.command().aidSent(kMe, kAlly), 2);
  // The second shipment, on day 132, did not move the start of the window. Day 162 is 31 days
  // after 131, so the count reads 0 without a new shipment.
  EXPECT_EQ(w.s().stat("aid_0_3_d"), 131);
  w.s().day = 162;
  EXPECT_EQ(w.command().aidSent(kMe, kAlly), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
