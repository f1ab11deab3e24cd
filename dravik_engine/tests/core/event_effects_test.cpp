// What the effects of a chosen option do to a country, its province and its
// neighbour, and how a choice is described before it is taken.
#include <gtest/gtest.h>

#include <functional>

#include "core/event_test_util.h"
#include "data/world_atlas.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::effect;
using test::EventWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;

// Each row starts a fresh world, writes its starting figure, applies one effect and reads the same
// field back, so no row can see what another one left behind.
TEST(EventEffects, FiguresAreClamped) {
  struct Case {
    const char* effect;
    // Returns a reference, so one accessor both sets the starting value and reads the result. The
    // lambdas therefore spell out "-> double&"; without it they would return a copy, which cannot
    // bind to this signature.
    std::function<double&(CountryState&)> field;
    double before;
    double after;
  };
  // Unemployment and inflation are kept as fractions while their effects come in points: -10 on
  // 0.05 would give -0.05 and stops at 0.01, 60 would give 0.65 and stops at 0.5, and 100 on
  // inflation 0.03 would give 1.03 and stops at 0.8. Influence stops at 0 but may pass 100, the
  // treasury may go below 0, and an effect without a value changes nothing.
  const Case cases[] = {
      {R"({"type": "approval", "value": 15})", [](CountryState& c) -> double& { return c.approval; }, 92,
       100},
      {R"({"type": "stability", "value": -80})", [](CountryState& c) -> double& { return c.stability; }, 60,
       0},
      {R"({"type": "corruption", "value": -5})", [](CountryState& c) -> double& { return c.corruption; }, 30,
       25},
      {R"({"type": "influence", "value": -50})", [](CountryState& c) -> double& { return c.influence; }, 30,
       0},
      {R"({"type": "influence", "value": 500})", [](CountryState& c) -> double& { return c.influence; }, 30,
       530},
      {R"({"type": "unemployment", "value": -10})", [](CountryState& c) -> double& { return c.unemployment; },
       0.05, 0.01},
      {R"({"type": "unemployment", "value": 60})", [](CountryState& c) -> double& { return c.unemployment; },
       0.05, 0.5},
      {R"({"type": "inflation", "value": -20})", [](CountryState& c) -> double& { return c.inflation; }, 0.03,
       -0.05},
      {R"({"type": "inflation", "value": 100})", [](CountryState& c) -> double& { return c.inflation; }, 0.03,
       0.8},
      {R"({"type": "militaryReadiness", "value": 30})",
       [](CountryState& c) -> double& { return c.readiness; }, 80, 100},
      {R"({"type": "treasury", "value": -250})", [](CountryState& c) -> double& { return c.treasury; }, 100,
       -150},
      {R"({"type": "treasuryGdpPct", "value": 2})", [](CountryState& c) -> double& { return c.treasury; }, 0,
       20},
      {R"({"type": "gdpPct", "value": -10})", [](CountryState& c) -> double& { return c.gdp; }, 1000, 900},
      {R"({"type": "approval"})", [](CountryState& c) -> double& { return c.approval; }, 40, 40},
  };
  for (const Case& c : cases) {
    EventWorld w("[]");
    CountryState& me = w.country(kMe);
    // A GDP of 1000 gives the percentage rows round results: 2 % adds 20 to the treasury, and -10
    // % leaves 900. It must be set before the row's own field, because the last percentage row
    // starts from GDP itself.
    me.gdp = 1000;
    c.field(me) = c.before;
    w.events().applyEffect(effect(c.effect), kMe, {});
    // The division into fractions is not exact in binary, hence a tolerance and not equality.
    EXPECT_NEAR(c.field(me), c.after, 1e-9) << c.effect;
  }
}

TEST(EventEffects, ProvinceEffectsHitTheContextProvinceElseTheCapital) {
  EventWorld w("[]");
  const int capital = w.sim.atlas().countries[kMe].capitalProvince;
  ProvinceState& steppe = w.province(province::arvSteppe);
  // 95 + 10 would be 105; unrest stops at 100.
  steppe.unrest = 95;
  w.events().applyEffect(effect(R"({"type": "unrest", "value": 10})"), kMe,
                         {.province = province::arvSteppe});
  EXPECT_EQ(steppe.unrest, 100);
  // Read before the effect, which takes its value as a percentage: -10 leaves nine tenths. The
  // empty context sends it to the capital.
  const double people = w.province(capital).population;
  w.events().applyEffect(effect(R"({"type": "population", "value": -10})"), kMe, {});
  EXPECT_DOUBLE_EQ(w.province(capital).population, people * 0.9);

  struct Deposit {
    const char* effect;
    std::int64_t held;  // 0: none
    std::int64_t after;
  };
  // A find never lowers a deposit: level 2 on a held 3 leaves 3. A request for 7 ends at 4, and a
  // missing level or a level of 0 still yields 1.
  const Deposit deposits[] = {
      {R"({"type": "discoverDeposit", "resource": "oil", "level": 2})", 3, 3},
      {R"({"type": "discoverDeposit", "resource": "oil", "level": 7})", 3, 4},
      {R"({"type": "discoverDeposit", "resource": "oil"})", 0, 1},
      {R"({"type": "discoverDeposit", "resource": "oil", "level": 0})", 0, 1},
  };
  for (const Deposit& d : deposits) {
    // The rows share one province, so the deposit is cleared first. Otherwise the 4 left by the
    // second row would still be there for the rows that start with none.
    steppe.deposits.erase("oil");
    if (d.held) steppe.deposits.insertOrAssign("oil", d.held);
    w.events().applyEffect(effect(d.effect), kMe, {.province = province::arvSteppe});
    EXPECT_EQ(steppe.deposits.valueOr("oil", 0), d.after) << d.effect << " on " << d.held;
  }
}

TEST(EventEffects, NeighbourEffectsNeedANeighbour) {
  EventWorld w("[]");
  const int n = country::baltora;
  const EventContext with{.neighbor = n};
  // With no neighbour in the context the effect does nothing, so the relation is still 0 when the
  // same effect runs again with one.
  w.events().applyEffect(effect(R"({"type": "relationsNeighbor", "value": 30})"), kMe, {});
  EXPECT_EQ(w.s().relation(kMe, n), 0);
  w.events().applyEffect(effect(R"({"type": "relationsNeighbor", "value": 30})"), kMe, with);
  // Read from the neighbour's side, while the check above reads from ours: the change has to show
  // in both directions.
  EXPECT_EQ(w.s().relation(n, kMe), 30);

  // The incident takes 20 off the relation, 30 to 10, and gives both countries a casus belli
  // against each other that runs 365 days: 50 + 365 = 415.
  w.s().day = 50;
  w.events().applyEffect(effect(R"({"type": "borderIncident"})"), kMe, with);
  EXPECT_EQ(w.s().relation(kMe, n), 10);
  EXPECT_EQ(w.country(kMe).casusBelli.at(n), 415);
  EXPECT_EQ(w.country(n).casusBelli.at(kMe), 415);
  w.events().applyEffect(effect(R"({"type": "casusBelli"})"), country::kestria, {});
  EXPECT_TRUE(w.country(country::kestria).casusBelli.empty());

  // The relation with the neighbour stands at 10, so 95 more stops at 100, while the untouched one
  // with Kestria shows the plain 95. The dead country is skipped and keeps its 0.
  w.country(country::sundar).alive = false;
  w.events().applyEffect(effect(R"({"type": "relationsAll", "value": 95})"), kMe, {});
  EXPECT_EQ(w.s().relation(kMe, n), 100);
  EXPECT_EQ(w.s().relation(kMe, country::kestria), 95);
  EXPECT_EQ(w.s().relation(kMe, country::sundar), 0);
}

TEST(EventEffects, RefugeesMoveBetweenCapitalsUnlessOursIsScarred) {
  EventWorld w("[]");
  const WorldAtlas& atlas = w.sim.atlas();
  ProvinceState& ours = w.province(atlas.countries[kMe].capitalProvince);
  ProvinceState& theirs = w.province(atlas.countries[country::baltora].capitalProvince);
  // Fewer people than the 50,000 who leave, so their province stops at 0 while ours still gains
  // the full 50,000.
  theirs.population = 30000;
  const double ourPeople = ours.population;
  // The country keeps a population figure of its own beside those of its provinces, and both have
  // to rise by the same amount.
  const double total = w.country(kMe).population;
  const json::object refugees = effect(R"({"type": "refugees", "value": 50000})");
  w.events().applyEffect(refugees, kMe, {.neighbor = country::baltora});
  EXPECT_EQ(ours.population, ourPeople + 50000);
  EXPECT_EQ(w.country(kMe).population, total + 50000);
  EXPECT_EQ(theirs.population, 0);

  // Refilled so that an untouched province can be told from an emptied one. The scar on our
  // capital stops the whole move: nobody arrives and nobody leaves.
  theirs.population = 30000;
  ours.nuclearScar = NuclearScar{.attacker = country::baltora};
  w.events().applyEffect(refugees, kMe, {.neighbor = country::baltora});
  EXPECT_EQ(ours.population, ourPeople + 50000);
  EXPECT_EQ(theirs.population, 30000);
}

TEST(EventEffects, ModifiersShocksAndStocks) {
  EventWorld w("[]");
  CountryState& me = w.country(kMe);
  // A day other than 0 shows that the end dates count from today: with no duration given the
  // modifier runs 180 days, to 190, and the price shock 90 days, to 100.
  w.s().day = 10;
  w.events().applyEffect(effect(R"({"type": "modifier", "key": "tourism", "value": 0.1})"), kMe, {});
  ASSERT_EQ(me.tempModifiers.size(), 1u);
  EXPECT_EQ(me.tempModifiers[0],
            (TempModifier{.key = "tourism", .value = 0.1, .until = 190, .label = "أثر حدث"}));

  w.events().applyEffect(effect(R"({"type": "priceShock", "good": "oil", "pct": 12})"), kMe, {});
  w.events().applyEffect(effect(R"({"type": "priceShock", "good": "oil"})"), kMe, {});  // malformed: no "pct"
  // A good the game does not have is ignored like the malformed effect before it, so only the
  // first shock is on the list.
  w.events().applyEffect(effect(R"({"type": "priceShock", "good": "silk", "pct": 12})"), kMe, {});
  ASSERT_EQ(w.s().market.shocks.size(), 1u);
  EXPECT_EQ(w.s().market.shocks[0], (PriceShock{.good = Good::oil, .percent = 12, .until = 100}));

  // 40 - 100 stops at an empty stock, not at a debt of 60.
  me.stock[enumIndex(Good::food)] = 40;
  w.events().applyEffect(effect(R"({"type": "stock", "good": "food", "value": -100})"), kMe, {});
  EXPECT_EQ(me.stock[enumIndex(Good::food)], 0);

  // Manpower arrives as infantry in the depot, rounded to whole men: 12.6 becomes 13.
  w.events().applyEffect(effect(R"({"type": "manpower", "value": 12.6})"), kMe, {});
  EXPECT_EQ(me.depotCount(UnitType::infantry), 13);
}

TEST(EventEffects, NumberTexts) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Money is counted in millions, so -2500 reads as -2.5 billion and 3,400,000 as 3.4 trillion.
  // 7.25 and 0.25 are exact ties in binary and must come out as 7.2 and 0.2, not 7.3 and 0.3. A
  // zero carries a plus sign as money but none as a signed number.
  const Case cases[] = {
      {eventMoney(-2500), "-2.5 مليار"}, {eventMoney(12), "+12 مليون"},
      {eventMoney(7.25), "+7.2 مليون"},  {eventMoney(3'400'000), "+3.4 تريليون"},
      {eventMoney(0), "+0.0 مليون"},     {eventNumber(-1500), "-1.5 ألف"},
      {eventNumber(12.4), "12"},         {eventNumber(0.25), "0.2"},
      {eventSigned(0), "0.0"},           {eventSigned(5), "+5.0"},
      {eventSigned(-3), "-3.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(EventEffects, DescribedChoicesMarkWhatIsGood) {
  EventWorld w(R"([{"id": "e", "titleAr": "ت", "bodyAr": "ب", "choices": [{"labelAr": "أ", "effects": [
    {"type": "treasury", "value": -2500}, {"type": "treasuryGdpPct", "value": 1}, {"type": "approval", "value": 5},
    {"type": "corruption", "value": 3}, {"type": "unemployment", "value": -1}, {"type": "buildingDamage", "value": 0.2},
    {"type": "priceShock", "good": "oil", "pct": 12}, {"type": "modifier", "key": "corruption", "value": -2, "nameAr": "رقابة"},
    {"type": "modifier", "key": "tourism", "value": -0.1, "nameAr": "ركود"}, {"type": "refugees", "value": 50000},
    {"type": "news", "titleAr": "خبر"}, {"type": "marry"}, {"type": "nonsense"}]}]}])");
  // With this GDP the 1 % treasury effect is described as +10 million.
  w.country(kMe).gdp = 1000;
  // Lines follow the order of the effects, and the last three effects (news, marry and the unknown
  // type) give none. The flag says whether the change is welcome, not whether it is positive:
  // corruption +3 is bad and unemployment -1 good. A modifier is judged by its key, so -2 on
  // corruption is good and -0.1 on tourism bad.
  const std::vector<ChoiceLine> expected = {
      {"الخزينة -2.5 مليار", false},
      {"الخزينة +10 مليون", true},
      {"الرضا +5.0", true},
      {"الفساد +3.0", false},
      {"البطالة -1.0%", true},
      {"أضرار 20%", false},
      {"سعر نفط خام +12%", true},
      {"رقابة", true},
      {"ركود", false},
      {"لاجئون +50.0 ألف", false},
  };
  EXPECT_EQ(w.events().describeChoice(w.event("e").choices[0], kMe), expected);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
