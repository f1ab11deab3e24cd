// The deployment planner on the fixture world: the country groups and their
// order, the search, the places with our bases first, the plan cards and the
// request for military access; then the planner itself: its steps and the way
// back, the map pick, the army that disappears, sending a plan and a refusal.
#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "features/navy_air/strike_target_sheet.h"
#include "features/war/deploy_sheet.h"
#include "features/war/deploy_sheet_view.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"

namespace dravik {
// Tests the planner in two layers over one fixture world. The plain functions that build country
// rows, place rows, plan cards and ways are called directly on a controller; then the sheet is
// driven by clicking buttons found by object name. A test first calls world to make the state and
// controller, then plan to open the sheet, and lets settle run after each change so that lookups
// see the redrawn widgets. Orders and access requests are answered later through the event loop,
// so their results are read after answer or an awaited future.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// The returned reference points into s.armies. world copies the id out of it at once, before setup
// changes the state and open takes it over.
Army& deployArmy(GameState& s, int at = province::arvCapital) {
  s.armies.emplace_back(s.newId(), country::arvand, "الجيش الأول", at, UnitMap{{UnitType::infantry, 5000}});
  return s.armies.back();
}

class DeploySheetTest : public test::GuidanceTest {
 protected:
  /// The fixture world with our army in the capital; `setup` runs before the controller is made.
  std::int64_t world(const std::function<void(GameState&)>& setup = {}, int at = province::arvCapital) {
    GameState s = fixtureState();
    const std::int64_t id = deployArmy(s, at).id;
    if (setup) setup(s);
    open(std::move(s));
    return id;
  }
  // Dereferences the lookup, so the army must still exist. The test that erases it asks
  // planner()->liveArmy() instead, which may return null.
  const Army& army(std::int64_t id) { return *controller->sim().index.armyById(id); }

  // Resets the counter first, so closed counts this sheet's closings alone. Without a destination
  // the planner opens on the countries, with one on the ways.
  void plan(std::int64_t id, std::optional<std::int64_t> dest = std::nullopt) {
    closed = 0;
    showDeploySheet(page, *controller, id, dest, [this] { ++closed; });
    settle();
  }
  // The frame rebuilds and lays out the widgets, then the deferred deletes remove those that were
  // replaced. Without the second step a lookup by name could still find a stale widget.
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  DeployState* planner() { return app.findChild<DeployState*>(QStringLiteral("deploy-sheet")); }
  // Counts visible widgets only: one that exists but is hidden reads as absent, and a hidden one
  // does not mask a visible one of the same name.
  bool has(const QString& name) {
    for (QWidget* w : app.findChildren<QWidget*>(name))
      if (w->isVisible()) return true;
    return false;
  }
  // The ASSERTs need a void function, and a failed one leaves this helper, not the test that
  // called it. The enabled check matters because click() on a disabled button does nothing.
  void click(const QString& name) {
    auto* button = findByName<QAbstractButton>(&app, name);
    ASSERT_TRUE(button) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
    settle();
  }
  /// The object names of the country list's entries, top to bottom.
  std::vector<QString> listed() {
    // Headers and countries come back mixed, in layout order. Layout items without a widget are
    // skipped, and when the list is not on screen the result is empty.
    std::vector<QString> names;
    auto* scroll = findByName<QScrollArea>(&app, QStringLiteral("deploy-country-list"));
    if (!scroll) return names;
    QLayout* column = scroll->widget()->layout();
    for (int i = 0; i < column->count(); ++i)
      if (QWidget* w = column->itemAt(i)->widget()) names.push_back(w->objectName());
    return names;
  }
  /// Lets a command's answer come back through the event loop.
  void answer() {
    for (int i = 0; i < 5; ++i) settle();
  }
  // A toast that is already being removed counts as none, so an empty string means that no live
  // toast is showing.
  QString toastText() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }

  // Raised by the callback given to showDeploySheet: 1 after a plan was sent, still 0 after a
  // refusal.
  int closed = 0;
};

TEST_F(DeploySheetTest, CountryGroupsTakeTheFirstTestPassed) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    DeployGroup group;
  };
  // Our own base on kestria's soil. The owner comes first and the host second, which is what the
  // later case with baltora as owner turns on.
  const auto base = [](GameState& s) {
    s.bases.emplace_back(s.newId(), country::arvand, country::kestria, province::kesMarsh, BaseKind::air, 0);
  };
  // The first case passes two tests at once, at war and hosting our base, and must land in
  // ourBase: the base is tested before the war.
  const Case cases[] = {
      {"at war and hosting our base",
       [&](GameState& s) {
         startWar(s, country::arvand, country::kestria);
         base(s);
       },
       DeployGroup::ourBase},
      {"hosting our base", base, DeployGroup::ourBase},
      {"at war only", [](GameState& s) { startWar(s, country::kestria, country::arvand); },
       DeployGroup::atWar},
      {"military access",
       [](GameState& s) { signTreaty(s, TreatyType::militaryAccess, country::arvand, country::kestria); },
       DeployGroup::mayEnter},
      {"fighting on our side",
       [](GameState& s) {
         // startWar returns the new war, so kestria can be added to our side of a war against
         // sundar. That alone, with no treaty signed, puts it in mayEnter.
         startWar(s, country::arvand, country::sundar).attackers.push_back(country::kestria);
       },
       DeployGroup::mayEnter},
      {"a base of another country",
       [](GameState& s) {
         // The same place and kind of base, but owned by baltora: a foreign base gives us no
         // claim, so the group stays other.
         s.bases.emplace_back(s.newId(), country::baltora, country::kestria, province::kesMarsh,
                              BaseKind::air, 0);
       },
       DeployGroup::other},
      {"nothing between us", [](GameState&) {}, DeployGroup::other},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    k.setup(s);
    EXPECT_EQ(deployGroup(s, country::kestria), k.group) << k.what;
    // Our country must stay in its own group under every setup above, even while it is at war.
    EXPECT_EQ(deployGroup(s, country::arvand), DeployGroup::own) << k.what;
  }
}

TEST_F(DeploySheetTest, CountriesByGroupThenNearestCapitalWithHeaders) {
  const std::int64_t id = world([](GameState& s) {
    startWar(s, country::arvand, country::sundar);
    signTreaty(s, TreatyType::militaryAccess, country::arvand, country::baltora);
    s.provinces[province::mirel].occupier = country::baltora;  // Mirel holds nothing
  });
  const std::vector<DeployCountryRow> rows = deployCountryRows(*controller, army(id), QString());
  // Flattens the rows to one string each, the header's text or the country's id, so a single
  // comparison covers both the order and where the headers fall.
  std::vector<QString> got;
  for (const DeployCountryRow& r : rows) got.push_back(r.header ? *r.header : r.id);
  EXPECT_EQ(got, (std::vector<QString>{
                     QStringLiteral("دولتنا"), QStringLiteral("ARV"), QStringLiteral("في حرب معها"),
                     QStringLiteral("SUN"), QStringLiteral("مسموح لنا بالدخول (حلفاء أو اتفاق مرور)"),
                     QStringLiteral("BAL"), QStringLiteral("دول أخرى (تحتاج إذناً للبر والجو)"),
                     QStringLiteral("KES")}));
  // Headers take up rows too, so in the eight rows above index 1 is ARV, 5 is BAL and 7 is KES.
  const GameState& s = controller->state();
  // The army stands in our capital, so the distance to our own country is 0.
  EXPECT_EQ(rows[1].subtitle, QStringLiteral("0 كم تقريباً"));
  EXPECT_EQ(rows[5].subtitle,
            Fmt::count(s.atlasRef().distanceKm(province::arvCapital, province::balCapital)) +
                QStringLiteral(" كم تقريباً"));
  EXPECT_EQ(deployGroupColor(rows[7].group), QColor::fromRgba(Kit::grey));
}

TEST_F(DeploySheetTest, OthersOrderedByDistanceAndOnlyLivingLandholders) {
  const std::int64_t id = world([](GameState& s) { s.countries[country::mirel].alive = false; });
  const GameState& s = controller->state();
  std::vector<int> others;
  for (const DeployCountryRow& r : deployCountryRows(*controller, army(id), QString()))
    if (!r.header && r.group == DeployGroup::other) others.push_back(r.country);
  ASSERT_EQ(others.size(), 3u);  // Mirel is gone
  // The same measure the order rests on: from the army's province to the country's capital, not to
  // its nearest border.
  const auto km = [&](int c) {
    return s.atlasRef().distanceKm(province::arvCapital,
                                   s.atlasRef().countries[static_cast<std::size_t>(c)].capitalProvince);
  };
  // Compares neighbours in the list, with equal distances allowed.
  for (std::size_t i = 1; i < others.size(); ++i) EXPECT_LE(km(others[i - 1]), km(others[i])) << i;
}

TEST_F(DeploySheetTest, SearchIsTrimmedAndDropsTheHeaders) {
  const std::int64_t id = world();
  struct Case {
    const char* search;
    std::vector<const char*> ids;
  };
  // The first two cases must agree, as the blanks around the text are trimmed. The letters match
  // inside the name, not just at its start. The single letter fits four countries, and the last
  // text fits none, which gives an empty list rather than an error.
  const Case cases[] = {
      {" ستر ", {"KES"}}, {"ستر", {"KES"}}, {"ا", {"ARV", "KES", "SUN", "BAL"}}, {"لا دولة", {}}};
  for (const Case& k : cases) {
    std::vector<QString> got;
    for (const DeployCountryRow& r : deployCountryRows(*controller, army(id), QString::fromUtf8(k.search))) {
      EXPECT_FALSE(r.header.has_value()) << k.search;
      got.push_back(r.id);
    }
    std::vector<QString> want;
    for (const char* i : k.ids) want.push_back(QString::fromUtf8(i));
    // Sorts from the second entry on: the first must match as returned, so our country has to
    // lead, while the rest may come in either order. Taking the smaller of 1 and the size keeps
    // the start from passing the end when nothing was found.
    std::sort(got.begin() + std::min<std::ptrdiff_t>(1, std::ssize(got)), got.end());
    std::sort(want.begin() + std::min<std::ptrdiff_t>(1, std::ssize(want)), want.end());
    EXPECT_EQ(got, want) << k.search;
  }
}

TEST_F(DeploySheetTest, PlacesWithOurBaseFirstThenTheStrikeOrder) {
  // Two of our bases in baltora, of different kinds, so that both kind names and the order between
  // bases are covered.
  const std::int64_t id = world([](GameState& s) {
    s.bases.emplace_back(s.newId(), country::arvand, country::baltora, province::balDelta, BaseKind::air, 0);
    s.bases.emplace_back(s.newId(), country::arvand, country::baltora, province::balWoods, BaseKind::army, 0);
  });
  const GameState& s = controller->state();
  const std::vector<DeployPlaceRow> rows = deployPlaceRows(*controller, army(id), country::baltora);
  const std::vector<StrikeAim> aims = strikeAimsOf(*controller, country::baltora);
  // The rows hold as many places as the strike aims: a base moves its place to the front and must
  // not list it twice.
  ASSERT_EQ(rows.size(), aims.size());
  // The two bases in strike order (the delta's city before the woods), then the rest as they were.
  std::vector<int> want{province::balDelta, province::balWoods};
  // The two base provinces already stand at the front of the expected list, so they are left out
  // here and the others keep their strike order.
  for (const StrikeAim& a : aims)
    if (a.province != province::balDelta && a.province != province::balWoods)
      want.push_back(static_cast<int>(a.province));
  std::vector<int> got;
  for (const DeployPlaceRow& r : rows) got.push_back(r.province);
  EXPECT_EQ(got, want);

  // Measured from the army's province, which is the capital in this world.
  const auto km = [&](int p) {
    return Fmt::count(s.atlasRef().distanceKm(province::arvCapital, p)) + QStringLiteral(" كم");
  };
  EXPECT_EQ(rows[0].name, QStringLiteral("مرفأ الدلتا"));
  EXPECT_EQ(rows[0].icon, DeployPlaceRow::Icon::base);
  // The subtitle is built from parts: our base and its kind, the region, the coast, the distance.
  // A part that does not apply is dropped together with its separator, so the woods below have no
  // coast and places without our base start with the region.
  EXPECT_EQ(rows[0].subtitle,
            QStringLiteral("قاعدتنا: قاعدة جوية · إقليم الدلتا · ساحلي · ") + km(province::balDelta));
  EXPECT_EQ(rows[1].subtitle,
            QStringLiteral("قاعدتنا: قاعدة برية · إقليم الأحراج · ") + km(province::balWoods));
  EXPECT_EQ(rows[2].name, QStringLiteral("تاليس"));
  EXPECT_EQ(rows[2].icon, DeployPlaceRow::Icon::capital);
  EXPECT_EQ(rows[2].subtitle, QStringLiteral("إقليم تاليس · ساحلي · ") + km(province::balCapital));
  EXPECT_EQ(rows[3].icon, DeployPlaceRow::Icon::city);
  EXPECT_EQ(rows[3].subtitle, QStringLiteral("إقليم التندرا · ساحلي · ") + km(province::balNorth));
}

TEST_F(DeploySheetTest, FastestIsTheFewestDaysEarlierWayOnATie) {
  // Builds a plan by hand with just the fields the choice needs. Having a blocker text is what
  // makes it blocked, whatever its days say.
  const auto p = [](DeployMode mode, double days, bool blocked = false) {
    DeployPlan plan;
    plan.mode = mode;
    plan.days = days;
    if (blocked) plan.blocker = "مسدود";
    return plan;
  };
  using M = DeployMode;
  struct Case {
    const char* what;
    std::vector<DeployPlan> plans;
    // A position in plans, not a mode; nullopt when no plan can be carried out.
    std::optional<std::size_t> fastest;
  };
  // Blocked plans carry 0 or 1 days here, fewer than the open ones. A search for the smallest
  // number that did not look at the blocker first would pick them and fail.
  const Case cases[] = {
      {"all equal: land", {p(M::land, 5), p(M::sea, 5), p(M::air, 5)}, 0},
      {"land blocked, sea and air equal: sea", {p(M::land, 1, true), p(M::sea, 5), p(M::air, 5)}, 1},
      {"air quickest", {p(M::land, 9), p(M::sea, 7), p(M::air, 2)}, 2},
      {"a blocked plan with fewer days does not count",
       {p(M::land, 0, true), p(M::sea, 0, true), p(M::air, 3)},
       2},
      {"all blocked: none", {p(M::land, 0, true), p(M::sea, 0, true), p(M::air, 0, true)}, std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(fastestPlan(k.plans), k.fastest) << k.what;
}

TEST_F(DeploySheetTest, PlanCardTexts) {
  // The treaty opens baltora to our army. The plans below are made by hand, so their days, cost
  // and trips are exact, while the supplies are still worked out from the real army and
  // destination.
  const std::int64_t id = world(
      [](GameState& s) { signTreaty(s, TreatyType::militaryAccess, country::arvand, country::baltora); });
  const auto p = [](DeployMode mode, double days, double cost, int trips, const char* blocker = nullptr) {
    DeployPlan plan;
    plan.mode = mode;
    plan.days = days;
    plan.cost = cost;
    plan.trips = trips;
    if (blocker) plan.blocker = blocker;
    return plan;
  };
  // The shared start of the convoy line. Two trips then use the Arabic dual without a number, and
  // three use the number with the plural, so both forms need a case. The days behave alike: 2 is a
  // dual word, 12 a number.
  const QString convoy = QStringLiteral("قافلة بحرية: السفن لا تكفي لنقله دفعة واحدة، فتنقله على ");
  struct Case {
    const char* what;
    DeployPlan plan;
    bool fastest;
    QString line;
    // Set from the second trip on; a single trip has no convoy line.
    std::optional<QString> trips;
    unsigned int color;
  };
  const Case cases[] = {
      {"the fastest, free", p(DeployMode::land, 12, 0, 1), true,
       QStringLiteral("يصل خلال 12 يوماً · بلا تكلفة"), std::nullopt, Kit::amber},
      {"an airlift with a charge", p(DeployMode::air, 2, 3.5, 1), false,
       QStringLiteral("يصل خلال يومين · التكلفة ") + Fmt::money(3.5), std::nullopt, Kit::sky},
      {"two trips", p(DeployMode::sea, 20, 0, 2), false, QStringLiteral("يصل خلال 20 يوماً · بلا تكلفة"),
       convoy + QStringLiteral("رحلتين ويصل كاملاً في آخرها"), Kit::sky},
      {"three trips", p(DeployMode::sea, 30, 0, 3), false, QStringLiteral("يصل خلال 30 يوماً · بلا تكلفة"),
       convoy + QStringLiteral("3 رحلات ويصل كاملاً في آخرها"), Kit::sky},
      {"blocked, never marked", p(DeployMode::air, 0, 0, 3, "لا يمكن"), true, QStringLiteral("لا يمكن"),
       std::nullopt, Kit::grey},
  };
  for (const Case& k : cases) {
    const PlanCard card = deployPlanCard(*controller, army(id), province::balCapital, k.plan, k.fastest);
    EXPECT_EQ(card.line, k.line) << k.what;
    EXPECT_EQ(card.tripsLine, k.trips) << k.what;
    EXPECT_EQ(card.color, QColor::fromRgba(k.color)) << k.what;
    // The blocked case asks for the fastest mark and must not get it. Its 3 trips are dropped as
    // well, and its line is the blocker's text instead of days and cost.
    EXPECT_EQ(card.fastest, k.fastest && !k.plan.blocker) << k.what;
    // Supplies and their line exist exactly when the plan is not blocked.
    EXPECT_EQ(card.supplies.empty(), k.plan.blocker.has_value()) << k.what;
    EXPECT_EQ(card.suppliesLine.has_value(), !k.plan.blocker) << k.what;
  }
}

TEST_F(DeploySheetTest, WaysByDestination) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    int dest;
    QString destinationLine;
    std::function<void(const DeployWays&, GameController&, const Army&)> check;
  };
  // Builds the check for a destination that no way can reach. The three cards repeat one reason,
  // and since no permission would help, there is neither an access request nor a strength
  // estimate.
  const auto allRefused = [](const char* text) {
    return [text](const DeployWays& w, GameController&, const Army&) {
      ASSERT_EQ(w.cards.size(), 3u);
      for (const PlanCard& c : w.cards) {
        EXPECT_EQ(c.line, QString::fromUtf8(text));
        EXPECT_FALSE(c.fastest);
        EXPECT_FALSE(c.suppliesLine);
      }
      EXPECT_TRUE(w.access.empty());
      EXPECT_FALSE(w.assessStrength);
    };
  };
  const Case cases[] = {
      {"the army already there",
       {},
       province::arvCapital,
       QStringLiteral("الوجهة: بارسان (أرفاند)"),
       allRefused("الجيش موجود هنا بالفعل")},
      {"nobody's land",
       {},
       province::frontier,
       QStringLiteral("الوجهة: إقليم الأرض الحرام (أرض محايدة)"),
       allRefused("أرض محايدة لا يمكن دخولها")},
      {"by land inside our land: nothing consumed",
       {},
       province::arvNorth,
       QStringLiteral("الوجهة: إقليم الشمال (أرفاند)"),
       [](const DeployWays& w, GameController&, const Army&) {
         // The cards stand in the order land, sea, air, so index 0 is the land card and index 2
         // the air card.
         ASSERT_EQ(w.cards.size(), 3u);
         EXPECT_TRUE(w.cards[0].feasible());
         EXPECT_FALSE(w.cards[0].suppliesLine);
         // Empty although the way is open: a march inside our own land draws nothing from the
         // stocks, so the card has no supplies line either.
         EXPECT_TRUE(w.cards[0].supplies.empty());
       }},
      {"a closed country: the request, once, for every way it bars",
       {},
       province::balCapital,
       QStringLiteral("الوجهة: تاليس (بالتورا)"),
       [](const DeployWays& w, GameController& c, const Army&) {
         ASSERT_EQ(w.cards.size(), 3u);
         EXPECT_FALSE(w.cards[0].feasible());
         EXPECT_FALSE(w.cards[2].feasible());
         EXPECT_EQ(w.cards[2].plan.needAccess, std::vector<int>{country::baltora});
         // Requests are listed by country, not by card, so baltora appears once however many ways
         // it bars.
         ASSERT_EQ(w.access.size(), 1u);
         EXPECT_EQ(w.access[0].country, country::baltora);
         // The chance in the label is the text accessChance gives, so the button cannot show
         // another figure than that function. The 8 influence is the price of asking.
         EXPECT_EQ(w.access[0].label, QStringLiteral("اطلب مروراً عسكرياً من بالتورا (") +
                                          accessChance(c, country::baltora) + QStringLiteral(" · 8 نفوذ)"));
       }},
      {"empty stocks: the shortfall in red",
       [](GameState& s) {
         // The treaty keeps the way open, so that the empty stock is what the card has to report
         // and not a blocker.
         signTreaty(s, TreatyType::militaryAccess, country::arvand, country::baltora);
         s.countries[country::arvand].stock.fill(0);
       },
       province::balCapital, QStringLiteral("الوجهة: تاليس (بالتورا)"),
       [](const DeployWays& w, GameController& c, const Army& a) {
         ASSERT_TRUE(w.cards[0].feasible());
         // The expected goods come from the engine, with the days of the card's own plan, as the
         // amounts depend on the way and its length.
         const GoodMap want =
             c.sim().deploy().supplies(a, province::balCapital, DeployMode::land, w.cards[0].plan.days);
         EXPECT_EQ(w.cards[0].supplies, want);
         EXPECT_EQ(w.cards[0].suppliesLine,
                   QStringLiteral("يستهلك: ") + QString::fromStdString(c.sim().deploy().suppliesText(want)));
         const double bill = c.sim().deploy().supplyBill(c.state().player, want);
         // The shortfall line shows a bill above 0; with nothing to buy there is no line at all.
         EXPECT_EQ(w.cards[0].shortLine,
                   bill > 0
                       ? std::optional<QString>(QStringLiteral("ينقص مخزوننا: نشتري من السوق العالمي بـ") +
                                                Fmt::money(bill))
                       : std::nullopt);
         EXPECT_TRUE(w.access.empty());
       }},
      {"at war with the holder: the estimate",
       [](GameState& s) { startWar(s, country::arvand, country::kestria); }, province::kesCapital,
       QStringLiteral("الوجهة: كسترا (كستريا)"),
       [](const DeployWays& w, GameController& c, const Army& a) {
         // The estimate is offered since the holder is at war with us, and it starts from this
         // army's own power.
         ASSERT_TRUE(w.assessStrength);
         EXPECT_DOUBLE_EQ(*w.assessStrength, c.sim().military().armyPower(a));
       }},
  };
  // world makes a fresh state and controller for each case, so treaties, wars and emptied stocks
  // do not carry over.
  for (const Case& k : cases) {
    const std::int64_t id = world(k.setup);
    const DeployWays ways = deployWays(*controller, army(id), k.dest);
    EXPECT_EQ(ways.destinationLine, k.destinationLine) << k.what;
    SCOPED_TRACE(k.what);
    k.check(ways, *controller, army(id));
  }
}

TEST_F(DeploySheetTest, OpensOnTheCountriesWithOursFirst) {
  const std::int64_t id = world();
  plan(id);
  ASSERT_TRUE(planner());
  // Step 0 is the countries, 1 the places and 2 the ways.
  EXPECT_EQ(planner()->step(), 0);
  // A step button leads back to an earlier step. The current step and those not reached yet are
  // disabled, so at the start none of the three can be pressed.
  EXPECT_FALSE(findByName<QAbstractButton>(&app, QStringLiteral("deploy-step-0"))->isEnabled());
  EXPECT_FALSE(findByName<QAbstractButton>(&app, QStringLiteral("deploy-step-1"))->isEnabled());
  EXPECT_FALSE(findByName<QAbstractButton>(&app, QStringLiteral("deploy-step-2"))->isEnabled());
  const std::vector<QString> names = listed();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], QStringLiteral("deploy-group-0"));
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("deploy-group-0"))->text(), QStringLiteral("دولتنا"));
  EXPECT_EQ(names[1], QStringLiteral("deploy-country-ARV"));
  EXPECT_EQ(findByName<LineText>(&app, QStringLiteral("deploy-where"))->text(),
            QStringLiteral("الآن في بارسان (أرفاند) · ") +
                Fmt::count(static_cast<double>(army(id).soldiers())) + QStringLiteral(" جندي"));
  // The title is looked up by its text among all labels, and one match is enough.
  bool titled = false;
  for (QLabel* l : app.findChildren<QLabel*>())
    titled |= l->text() == QStringLiteral("إلى أين يتجه الجيش الأول؟");
  EXPECT_TRUE(titled);

  // A country, then a place: the steps fill in.
  click(QStringLiteral("deploy-country-KES"));
  EXPECT_EQ(planner()->step(), 1);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("deploy-places-title"))->text(),
            QStringLiteral("اختر المدينة في كستريا"));
  // A country alone does not open the ways: they need a place as well.
  EXPECT_FALSE(findByName<QAbstractButton>(&app, QStringLiteral("deploy-step-2"))->isEnabled());
  click(QStringLiteral("deploy-place-") + QString::number(province::kesMarsh));
  EXPECT_EQ(planner()->step(), 2);
  EXPECT_EQ(planner()->destination(), province::kesMarsh);
}

TEST_F(DeploySheetTest, AForeignDestinationOpensOnTheWaysAndStepsBack) {
  const std::int64_t id = world();
  plan(id, province::kesCapital);
  ASSERT_TRUE(planner());
  EXPECT_EQ(planner()->step(), 2);
  // The country was not chosen by hand here: it follows from who holds the destination, so the way
  // back has a list of places to show.
  EXPECT_EQ(planner()->country(), country::kestria);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("deploy-destination"))->text(),
            QStringLiteral("الوجهة: كسترا (كستريا)"));
  EXPECT_FALSE(findByName<QAbstractButton>(&app, QStringLiteral("deploy-step-2"))->isEnabled());

  click(QStringLiteral("deploy-step-1"));
  EXPECT_EQ(planner()->step(), 1);
  EXPECT_TRUE(has(QStringLiteral("deploy-place-") + QString::number(province::kesMarsh)));
  // Stepping back keeps the country, so the list holds kestria's places and none of ours.
  EXPECT_FALSE(has(QStringLiteral("deploy-place-") + QString::number(province::arvWest)));
  click(QStringLiteral("deploy-step-0"));
  EXPECT_EQ(planner()->step(), 0);
  // Going back to the countries clears the choice; -1 stands for no country.
  EXPECT_EQ(planner()->country(), -1);
  EXPECT_TRUE(has(QStringLiteral("deploy-country-ARV")));
}

TEST_F(DeploySheetTest, NobodysLandStartsWithoutACountry) {
  const std::int64_t id = world();
  // Neutral land has no holder to derive a country from, so the ways open with country -1.
  plan(id, province::frontier);
  EXPECT_EQ(planner()->step(), 2);
  EXPECT_EQ(planner()->country(), -1);
  click(QStringLiteral("deploy-step-1"));
  // The places need a country: back to the country list.
  EXPECT_EQ(planner()->step(), 0);
  EXPECT_TRUE(has(QStringLiteral("deploy-country-list")));
}

TEST_F(DeploySheetTest, AllBlockedShowsGreyCardsWithoutGo) {
  const std::int64_t id = world();
  plan(id, province::balCapital);
  // Without a treaty baltora bars land and air. The cards still show, to give their reason, but
  // have no button to send the army and no fastest mark. The sea card is not judged here.
  for (const char* mode : {"land", "air"}) {
    EXPECT_TRUE(has(QStringLiteral("deploy-plan-") + QString::fromUtf8(mode)));
    EXPECT_FALSE(has(QStringLiteral("deploy-go-") + QString::fromUtf8(mode))) << mode;
    EXPECT_FALSE(has(QStringLiteral("deploy-plan-") + QString::fromUtf8(mode) + QStringLiteral("-fastest")))
        << mode;
  }
  // The section that offers a way out of the blocked plans, with the request to baltora in it.
  EXPECT_TRUE(has(QStringLiteral("deploy-open-way")));
  EXPECT_TRUE(has(QStringLiteral("deploy-access-BAL")));
}

TEST_F(DeploySheetTest, TheSearchAndChoicesSurviveNotifications) {
  const std::int64_t id = world();
  plan(id);
  auto* field = findByName<QLineEdit>(&app, QStringLiteral("deploy-search"));
  // Typed with blanks around it; the planner stores the trimmed text, which the checks below
  // expect.
  field->setText(QStringLiteral("  ستر "));
  settle();
  EXPECT_EQ(planner()->search(), QStringLiteral("ستر"));
  EXPECT_EQ(listed(), (std::vector<QString>{QStringLiteral("deploy-country-KES")}));
  // Tells the listeners although nothing changed, as any other event in the game would. The
  // planner redraws and must keep what the player had entered.
  controller->refresh();
  settle();
  // Looked up again instead of using the earlier pointer, since a redraw may have replaced the
  // field. It now shows the trimmed text.
  EXPECT_EQ(findByName<QLineEdit>(&app, QStringLiteral("deploy-search"))->text(), QStringLiteral("ستر"));
  EXPECT_EQ(listed(), (std::vector<QString>{QStringLiteral("deploy-country-KES")}));

  click(QStringLiteral("deploy-country-KES"));
  controller->refresh();
  settle();
  EXPECT_EQ(planner()->country(), country::kestria);
  EXPECT_EQ(planner()->step(), 1);
  click(QStringLiteral("deploy-place-") + QString::number(province::kesCapital));
  controller->refresh();
  settle();
  EXPECT_EQ(planner()->destination(), province::kesCapital);
  // The search outlives the steps too, so going back to the countries finds the same list.
  EXPECT_EQ(planner()->search(), QStringLiteral("ستر"));
}

TEST_F(DeploySheetTest, MapPickInsideTheChosenCountry) {
  const std::int64_t id = world();
  plan(id);
  click(QStringLiteral("deploy-country-KES"));
  click(QStringLiteral("deploy-from-map"));
  // The fixture's navigator records the request instead of opening a map, and the test later plays
  // the map's part through complete.
  ASSERT_EQ(navigator.requests.size(), 1u);
  const OpenMap& map = navigator.last<OpenMap>();
  // The map starts on the capital of the chosen country, close enough to pick a province.
  EXPECT_EQ(map.province, std::optional<std::int64_t>(province::kesCapital));
  EXPECT_DOUBLE_EQ(map.zoom, 3);
  ASSERT_TRUE(map.pick);
  EXPECT_EQ(map.pick->prompt, QStringLiteral("اختر الوجهة في كستريا"));
  EXPECT_EQ(map.pick->confirmLabel, QStringLiteral("هنا"));
  // nullopt from the validator means the province is accepted; a text is the reason it is refused.
  EXPECT_EQ(map.pick->validator(province::kesMarsh), std::nullopt);
  // A province of ours, neutral land and -1 for no province get the same refusal. The last one
  // must be caught before it is used as an index.
  for (std::int64_t p : {std::int64_t{province::arvWest}, std::int64_t{province::frontier}, std::int64_t{-1}})
    EXPECT_EQ(map.pick->validator(p), std::optional<QString>(QStringLiteral("اختر مكاناً داخل كستريا"))) << p;

  // Leaving the map without a pick changes nothing.
  SheetRoute* route = app.findChildren<SheetRoute*>().value(0);
  ASSERT_TRUE(route);
  // The sheet hides while the map is open and is not closed, so the steps and choices are still
  // there on return.
  EXPECT_FALSE(route->isVisible());
  // The first argument is the position of the request: 0 is this first opening, and 1 below the
  // second. An empty answer means the map was left without a pick.
  navigator.complete<OpenMap>(0, std::nullopt);
  settle();
  EXPECT_TRUE(route->isVisible());
  EXPECT_EQ(planner()->step(), 1);
  EXPECT_FALSE(planner()->destination());

  click(QStringLiteral("deploy-from-map"));
  // A pick does the same as choosing the place from the list: it sets the destination and moves on
  // to the ways.
  navigator.complete<OpenMap>(1, std::int64_t{province::kesMarsh});
  settle();
  EXPECT_EQ(planner()->step(), 2);
  EXPECT_EQ(planner()->destination(), province::kesMarsh);
}

TEST_F(DeploySheetTest, TheArmyGoneLeavesOnlyTheHint) {
  const std::int64_t id = world();
  plan(id, province::arvNorth);
  // Takes the army out of the state behind the planner's back; the refresh below is what makes it
  // look again. The sheet stays open but drops its steps, as nothing is left to send.
  std::erase_if(controller->stateForTests().armies, [id](const Army& a) { return a.id == id; });
  controller->refresh();
  settle();
  EXPECT_EQ(planner()->liveArmy(), nullptr);
  EXPECT_TRUE(has(QStringLiteral("deploy-gone")));
  EXPECT_FALSE(has(QStringLiteral("deploy-steps")));
  // Reads the visible labels only. With the army's name gone, the title falls back to a general
  // one.
  QStringList texts;
  for (QLabel* l : app.findChildren<QLabel*>())
    if (l->isVisible()) texts << l->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("تحريك الجيش")));
  EXPECT_TRUE(texts.contains(QStringLiteral("الجيش لم يعد موجوداً")));
}

TEST_F(DeploySheetTest, GoSendsThePlanAndClosesOnSuccess) {
  const std::int64_t id = world();
  plan(id, province::arvNorth);
  // Empties the record of haptics, so that opening the sheet is not counted as part of the click.
  haptics.take();
  click(QStringLiteral("deploy-go-land"));
  answer();
  const std::vector<Haptic> felt = haptics.take();
  EXPECT_NE(std::find(felt.begin(), felt.end(), Haptic::medium), felt.end());
  EXPECT_EQ(toastText(), QStringLiteral("الجيش الأول يتحرك برّاً إلى الشمال"));
  EXPECT_EQ(closed, 1);
  // The order reached the engine and was not just announced: the army now has a path to follow.
  EXPECT_FALSE(army(id).path.empty());
}

TEST_F(DeploySheetTest, ARefusalToastsAndKeepsTheStep) {
  const std::int64_t id = world();
  plan(id, province::arvNorth);
  // The world changed after the cards were drawn: the army put to sea.
  controller->stateForTests().armies.back().seaTarget = province::arvWest;
  click(QStringLiteral("deploy-go-land"));
  answer();
  EXPECT_EQ(toastText(), QStringLiteral("الجيش في الطريق الآن"));
  EXPECT_TRUE(currentToast()->error());
  // A refusal leaves the sheet open at the ways, so the player can choose another one.
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(planner());
  EXPECT_EQ(planner()->step(), 2);
}

TEST_F(DeploySheetTest, TheNavigatorEntryOpensThePlanner) {
  const std::int64_t id = world();
  // A real navigator in place of the recording one, so the request runs through the registered
  // panel and opens the sheet itself.
  Navigator real;
  registerPanels(real);
  ASSERT_TRUE(real.registered(ShowDeploySheet::name));
  real.open(page, controller.get(), ShowDeploySheet{.army = id, .dest = province::kesCapital});
  settle();
  ASSERT_TRUE(planner());
  EXPECT_EQ(planner()->step(), 2);
}

// ---- Military access --------------------------------------------------------------------------

TEST_F(DeploySheetTest, ChanceTextRoundsToWholePercents) {
  // The value is held between 0 and 1, then rounded: 0.505 gives 51%, -0.2 gives 0% and 1.4 gives
  // 100%. NaN reads as 0%, as it would otherwise slip through comparisons and have no whole
  // number.
  const std::pair<double, const char*> cases[] = {
      {0.004, "فرصة 0%"},  {0.996, "فرصة 100%"}, {0, "فرصة 0%"},     {1, "فرصة 100%"},
      {0.505, "فرصة 51%"}, {-0.2, "فرصة 0%"},    {1.4, "فرصة 100%"}, {std::nan(""), "فرصة 0%"}};
  for (const auto& [p, text] : cases) EXPECT_EQ(accessChanceText(p), QString::fromUtf8(text)) << p;

  world();
  // Must match the request that is really sent, five years and no extra terms; with another draft
  // the chance shown could differ from the chance that decides.
  const TreatyDraft draft{.type = TreatyType::militaryAccess, .years = 5, .terms = {}};
  const double p = controller->sim().diplomacy().acceptance(country::arvand, country::baltora, draft);
  EXPECT_EQ(accessChance(*controller, country::baltora), accessChanceText(p));
}

TEST_F(DeploySheetTest, AccessRequestOutcomes) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    QString toast;
    bool error;
    bool treaty;
  };
  const Case cases[] = {
      {"a computer country that accepts",
       [](GameState& s) {
         s.setRelation(country::arvand, country::baltora, 100);
         s.countries[country::arvand].reputation = 200;
       },
       QStringLiteral("بالتورا وافقت على مرور قواتنا!"), false, true},
      {"one that declines: the engine takes the proposal, no treaty follows",
       [](GameState& s) { s.setRelation(country::arvand, country::baltora, -100); },
       QStringLiteral("بالتورا رفضت المرور هذه المرة"), true, false},
      {"a treaty already there: only the engine's refusal",
       [](GameState& s) { signTreaty(s, TreatyType::militaryAccess, country::arvand, country::baltora); },
       QStringLiteral("المعاهدة قائمة بالفعل"), true, true},
  };
  for (const Case& k : cases) {
    world(k.setup);
    // None of these cases names real players, so no country may read as one; our own serves as the
    // probe.
    const bool single = accessChance(*controller, country::arvand) != QStringLiteral("لاعب حقيقي");
    EXPECT_TRUE(single) << k.what;
    QFuture<bool> done = requestAccess(page, *controller, country::baltora);
    ASSERT_TRUE(test::await(done)) << k.what;
    settle();
    // True when the engine took the request, whatever the reply was. Accepted: true != false gives
    // true. Declined: false != true gives true. Treaty already there: true != true is false and
    // !true is false, so the result is false.
    EXPECT_EQ(done.result(), k.treaty != k.error || !k.treaty) << k.what;
    EXPECT_EQ(toastText(), k.toast) << k.what;
    ASSERT_TRUE(currentToast());
    EXPECT_EQ(currentToast()->error(), k.error) << k.what;
    EXPECT_EQ(controller->state().hasTreaty(country::arvand, country::baltora, TreatyType::militaryAccess),
              k.treaty)
        << k.what;
    // Removes the toast, so the next case cannot read this one's text as its own.
    currentToast()->remove();
    settle();
  }
}

TEST_F(DeploySheetTest, OnlineAPlayersCountryGetsTheRequest) {
  world([](GameState& s) {
    // Online, a country in players is run by a person: no chance can be computed for it, so the
    // text says so instead. kestria is not in the list and keeps its percentage.
    s.settings.online = true;
    s.players = {country::arvand, country::baltora};
  });
  test::FakeOnlineSession session;
  controller->online().setSession(&session);
  EXPECT_EQ(accessChance(*controller, country::baltora), QStringLiteral("لاعب حقيقي"));
  EXPECT_NE(accessChance(*controller, country::kestria), QStringLiteral("لاعب حقيقي"));

  QFuture<bool> done = requestAccess(page, *controller, country::baltora);
  // Checked before anything is awaited: with no warning in the way, the command goes out within
  // the call itself.
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0].t, "treaty");
  EXPECT_EQ(session.sent[0].a.at("c").to_number<int>(), country::baltora);
  EXPECT_EQ(session.sent[0].a.at("type").as_string(), "militaryAccess");
  EXPECT_EQ(session.sent[0].a.at("years").to_number<int>(), 5);
  EXPECT_TRUE(session.sent[0].a.at("terms").as_object().empty());
  session.answer(CommandResult::done("أُرسل العرض"));
  ASSERT_TRUE(test::await(done));
  settle();
  // The toast is the planner's own wording, not the message in the answer. It promises nothing
  // yet, as the other player still has to reply.
  EXPECT_EQ(toastText(), QStringLiteral("أُرسل الطلب إلى بالتورا، انتظر ردهم"));
  EXPECT_FALSE(currentToast()->error());
  // The session lives on this function's stack, so the controller must let go of it before it is
  // destroyed.
  controller->online().setSession(nullptr);
}

TEST_F(DeploySheetTest, NoRequestAfterADeclinedWarningNoToastOnceClosed) {
  world([](GameState& s) {
    s.settings.online = true;
    s.players = {country::arvand, country::baltora};
    // A passed resolution with a diplomacy measure against kestria, still in force. Asking kestria
    // for access goes against it, so a warning comes before the request is sent.
    Resolution r;
    r.id = 1;
    r.type = ResolutionType::sanctions;
    r.target = country::kestria;
    r.measures = {"diplomacy"};
    r.state = "passed";
    r.until = 100;
    s.council.resolutions.push_back(r);
  });
  test::FakeOnlineSession session;
  controller->online().setSession(&session);

  QFuture<bool> declined = requestAccess(page, *controller, country::kestria);
  settle();
  QList<DialogRoute*> dialogs = app.findChildren<DialogRoute*>();
  ASSERT_EQ(dialogs.size(), 1);
  // Going back in the warning ends the request with false, and nothing reaches the session.
  QTest::mouseClick(findByName<QAbstractButton>(dialogs[0], QStringLiteral("sanction-back")), Qt::LeftButton);
  ASSERT_TRUE(test::await(declined));
  EXPECT_FALSE(declined.result());
  EXPECT_TRUE(session.sent.empty());
  settle();

  // The asking panel closes before the answer comes: no outcome toast.
  auto* panel = new QWidget(page);
  panel->show();
  QFuture<bool> late = requestAccess(panel, *controller, country::baltora);
  // Still one command, the one to baltora, since the declined request to kestria sent none.
  ASSERT_EQ(session.sent.size(), 1u);
  // The panel goes while the request is on its way. The future must still finish, and the outcome
  // must not touch the deleted widget.
  delete panel;
  session.answer(CommandResult::done("أُرسل العرض"));
  ASSERT_TRUE(test::await(late));
  settle();
  EXPECT_EQ(toastText(), QString());
  controller->online().setSession(nullptr);
}

TEST_F(DeploySheetTest, TheOpenWayButtonRedrawsThePlans) {
  const std::int64_t id = world([](GameState& s) {
    // Relations and reputation high enough that the request is accepted, which the 100% on the
    // button confirms.
    s.setRelation(country::arvand, country::baltora, 100);
    s.countries[country::arvand].reputation = 200;
  });
  plan(id, province::balCapital);
  // Before the treaty the land way is barred, so its button must be missing; otherwise its
  // presence at the end would prove nothing.
  EXPECT_FALSE(has(QStringLiteral("deploy-go-land")));
  auto* ask = findByName<KitButton>(&app, QStringLiteral("deploy-access-BAL"));
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->label(), QStringLiteral("اطلب مروراً عسكرياً من بالتورا (فرصة 100% · 8 نفوذ)"));
  click(QStringLiteral("deploy-access-BAL"));
  answer();
  EXPECT_EQ(toastText(), QStringLiteral("بالتورا وافقت على مرور قواتنا!"));
  EXPECT_TRUE(has(QStringLiteral("deploy-go-land")));
  // With access granted nothing is left to ask for, so the section disappears while the planner
  // stays on the same destination, now with the way open.
  EXPECT_FALSE(has(QStringLiteral("deploy-open-way")));
  EXPECT_EQ(planner()->destination(), province::balCapital);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
