// The advisor: each rule at its edges, the order of the list, the sheet and
// where each focus leads.
#include <QLabel>

#include <functional>
#include <string>

#include "features/game/advisor.h"
#include "features/game/focus_actions.h"
#include "game/guidance_fixture.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"

#include "model/enum_table.h"
#include "model/proposals.h"

namespace dravik {
// Starts from a country with nothing to advise, changes a few values and compares what adviseFor
// returns by id, level and a piece of text. A second state breaks nearly every rule at once to fix
// the order of the list. The later tests follow an advice onward: the sheet shows it, its button
// leads to openFocus, and that either sends a request to the recording navigator or shows a toast.
// The fixture holds one controller at a time, which open replaces with one for the given state.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

/// A country the advisor has nothing to say about.
GameState calm() {
  // The values sit on the quiet side of the limits tested below. For example, a treasury of 1,000
  // is under 3 % of the GDP, which is 3,000, so the tip about idle money stays away.
  GameState s = fixtureState();
  CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
  c.treasury = 1000;
  c.gdp = 100000;
  c.debt = 0;
  c.approval = c.legitimacy = c.stability = 60;
  c.readiness = 80;
  c.unemployment = 0.06;
  // A negative value means that no election is due.
  c.election = -1;
  // One research is running, which fills the single slot a country of this GDP has; without it the
  // research tip would appear.
  c.research.push_back(ResearchSlot{});
  c.factions[enumIndex(Faction::military)] = 60;
  return s;
}

// Provisions are counted in days; the troop mix is fixed because these tests vary only owner,
// place and supply.
Army army(std::int64_t id, int owner, const char* name, int at, double provisions) {
  Army a(id, owner, name, at, {{UnitType::infantry, 5}});
  a.provisions = provisions;
  return a;
}

void atWar(GameState& s, int occupied) {
  War w;
  w.id = 1;
  w.attackers = {country::baltora};
  w.defenders = {s.player};
  s.wars.push_back(w);
  for (int p : {province::arvWest, province::arvNorth, province::arvCape}) {
    // The count is tested before it is lowered. With 1, the first province is occupied and the
    // second pass stops; with 0 nothing is occupied; more than 3 would have no further effect, as
    // the list ends there.
    if (occupied-- <= 0) break;
    s.provinces[static_cast<std::size_t>(p)].occupier = country::baltora;
  }
}

// Sender and id are fixed, since only the receiver decides whether the advisor counts a proposal.
Proposal proposalTo(int to) {
  Proposal p;
  p.id = 7;
  p.from = country::kestria;
  p.to = to;
  return p;
}

/// Every rule holds, except that a treasury at or below 0 cannot also exceed 3 % of a positive GDP:
/// `bankrupt` keeps the first, else the idle builders' tip holds.
GameState troubled(bool bankrupt) {
  GameState s = calm();
  CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
  // At this GDP 3 % is 6,000, so the treasury of 7,000 in the solvent variant counts as idle
  // money. It also brings a second research slot, and both are free once the list is cleared.
  c.gdp = 200000;
  c.treasury = bankrupt ? 0 : 7000;
  // Ten times the GDP gives a debt of 2,000,000, which together with the empty treasury makes the
  // country bankrupt; the other variant has no debt.
  c.debt = bankrupt ? 10 * c.gdp : 0;
  c.research.clear();
  c.powerRatio = 0.5;
  c.shortage[enumIndex(Good::food)] = 0.5;
  c.shortage[enumIndex(Good::fuel)] = 0.5;
  // Even the solvent treasury of 7,000 lasts only 7 days at this loss, so the deficit warning
  // holds in both variants.
  c.lastDayBalance = -1000;
  c.ledger.insertOrAssign("taxes", bankrupt ? 100 : 2000);
  c.ledger.insertOrAssign("military", -10);
  // Both variants exceed the limit of 30 % of taxes: 50 of 100 is half, and 700 of 2,000 is 35 %.
  c.ledger.insertOrAssign("militaryTreasury", bankrupt ? -50 : -700);
  ProductionOrder order;
  order.remaining = 4;
  c.production.push_back(order);
  c.approval = 20;
  c.legitimacy = 20;
  c.stability = 20;
  c.factions[enumIndex(Faction::military)] = 10;
  c.readiness = 30;
  c.unemployment = 0.2;
  // Inside the 120 days within which a difficult election is reported.
  c.election = 100;
  // Stands on foreign soil with no days of supply left, which makes the provisions advice a danger
  // and not a warning.
  s.armies.push_back(army(1, s.player, "الفيلق", province::balNorth, 0));
  // One occupied province is enough to lift the war advice from warning to danger.
  atWar(s, 1);
  s.proposals.push_back(proposalTo(s.player));
  return s;
}

struct Expected {
  const char* id;
  AdviceLevel level;
  const char* shows = "";  // a piece of the title or the text
};

class AdvisorTest : public test::GuidanceTest {};

TEST_F(AdvisorTest, EachRuleAtItsEdges) {
  using L = AdviceLevel;
  struct Case {
    const char* name;
    // Receives the whole state and the player's country inside it, so a case can add armies or
    // wars as well as change its own figures.
    std::function<void(GameState&, CountryState&)> set;
    std::vector<Expected> advice;  // one advice may be named twice, for two pieces of its texts
    bool online = false;
  };
  // Every case is applied to a fresh calm() state, so an advice that is not listed fails the case.
  // Limits are compared before rounding while the texts show rounded numbers: approval 39.9 warns
  // and reads 40 %, but 40 itself is silent.
  const Case cases[] = {
      {"nothing wrong", [](GameState&, CountryState&) {}, {}},
      {"a treasury of exactly 0 is empty",
       [](GameState&, CountryState& c) {
         c.treasury = 0;
         // Debt is ten times the GDP of 100,000, which is 1,000,000; the next case keeps that
         // amount.
         c.debt = 10 * c.gdp;
       },
       {{"bankrupt", L::danger, "حافة الإفلاس"}}},
      {"a GDP of 0 makes the debt ratio 0",
       [](GameState&, CountryState& c) {
         c.treasury = 0;
         c.debt = 1e6;
         // The ratio of debt to GDP would divide by zero here. It counts as 0 instead, so the same
         // debt no longer leads to the bankruptcy advice.
         c.gdp = 0;
       },
       {}},
      {"armies abroad with 3 and 0 days left",
       [](GameState& s, CountryState&) {
         s.armies.push_back(army(1, s.player, "الأول", province::balNorth, 3));
         // Both armies share one advice that lists their names, and the one with nothing left sets
         // its level to danger.
         s.armies.push_back(army(2, s.player, "الثاني", province::balEast, 0));
       },
       {{"provisions", L::danger, "الأول، الثاني: افتح الجيش"}}},
      {"3 of 60 days left alone is a warning",
       [](GameState& s, CountryState&) {
         s.armies.push_back(army(1, s.player, "الأول", province::balNorth, 3));
       },
       {{"provisions", L::warning, "الأول: "}}},
      {"at sea, on an own base, at home or well fed: not listed",
       [](GameState& s, CountryState&) {
         Army sea = army(1, s.player, "بحري", province::balNorth, 0);
         // An army under way by sea is skipped although its supply is 0.
         sea.seaTarget = province::balEast;
         s.armies.push_back(sea);
         s.armies.push_back(army(2, s.player, "القاعدة", province::balEast, 0));
         // The base belongs to the player on Baltora's ground, so the army standing in that
         // province is not reported despite having no days left.
         s.bases.emplace_back(9, s.player, country::baltora, province::balEast, BaseKind::army, 0);
         s.armies.push_back(army(3, s.player, "الوطن", province::arvWest, 0));
         s.armies.push_back(army(4, s.player, "الشبعان", province::balNorth, 16));
         // A hungry foreign army on the player's soil is not the player's concern, so the owner
         // has to be checked too.
         s.armies.push_back(army(5, country::baltora, "غريب", province::arvWest, 0));
       },
       {}},
      {"power at 0.96",
       [](GameState&, CountryState& c) { c.powerRatio = 0.96; },
       {{"power", L::danger, "لدينا 96% فقط"}}},
      {"power at 0.97", [](GameState&, CountryState& c) { c.powerRatio = 0.97; }, {}},
      {"food and fuel just above 5 %",
       [](GameState&, CountryState& c) {
         // Just over the limit, and the text still says 5 %. The same shortage is a danger for
         // food but only a warning for fuel.
         c.shortage[enumIndex(Good::food)] = 0.051;
         c.shortage[enumIndex(Good::fuel)] = 0.051;
       },
       {{"food", L::danger, "لا يصل 5%"}, {"fuel", L::warning}}},
      {"food and fuel at 5 %",
       [](GameState&, CountryState& c) {
         // Exactly 5 % is still quiet, so the comparison has to be strict.
         c.shortage[enumIndex(Good::food)] = 0.05;
         c.shortage[enumIndex(Good::fuel)] = 0.05;
       },
       {}},
      {"a deficit the treasury cannot carry",
       [](GameState&, CountryState& c) { c.lastDayBalance = -20; },
       {{"deficit", L::warning, "نخسر 20 مليون $ يومياً"}}},
      {"a deficit with 120 days in the treasury",
       [](GameState&, CountryState& c) {
         c.lastDayBalance = -20;
         // 2,400 divided by a daily loss of 20 is 120 days, which is enough. The case before loses
         // the same amount with 1,000 in the treasury, or 50 days, and is warned.
         c.treasury = 2400;
       },
       {}},
      {"the arms queue while taxes would fill the treasury",
       [](GameState&, CountryState& c) {
         ProductionOrder a, b;
         a.remaining = 1200;
         b.remaining = 34;
         // Units are summed over the orders: 1,200 and 34 give the 1,234 in the text, with a
         // thousands separator.
         c.production = {a, b};
         c.ledger.insertOrAssign("military", -5);
         c.ledger.insertOrAssign("taxes", 201);
       },
       {{"armsQueue", L::warning, "في طابور الإنتاج 1,234 وحدة"}}},
      {"upkeep from the treasury above 30 % of taxes",
       [](GameState&, CountryState& c) {
         c.ledger.insertOrAssign("taxes", 300);
         // 91 of 300 is 30.3 % and over the limit; the case after this takes 90, exactly 30 %, and
         // stays silent.
         c.ledger.insertOrAssign("militaryTreasury", -91);
         // The text quotes this full upkeep, while the share paid from the treasury decides
         // whether the advice appears.
         c.ledger.insertOrAssign("militaryUpkeep", -400);
       },
       {{"armyUpkeep", L::warning, "جيشك يحتاج 400 مليون $ صيانة يومياً"}}},
      {"upkeep at 30 % of taxes",
       [](GameState&, CountryState& c) {
         c.ledger.insertOrAssign("taxes", 300);
         c.ledger.insertOrAssign("militaryTreasury", -90);
       },
       {}},
      {"approval 24.6",
       [](GameState&, CountryState& c) { c.approval = 24.6; },
       {{"approval", L::danger, "الرضا 25%"}}},
      {"approval 39.9",
       [](GameState&, CountryState& c) { c.approval = 39.9; },
       {{"approval", L::warning, "الرضا 40%"}}},
      {"approval 40", [](GameState&, CountryState& c) { c.approval = 40; }, {}},
      {"a restless army",
       [](GameState&, CountryState& c) {
         // The coup advice here comes from an angry military together with lowered legitimacy and
         // stability; 45 is low enough for that without raising any other advice.
         c.factions[enumIndex(Faction::military)] = 30;
         c.legitimacy = 45;
         c.stability = 45;
       },
       {{"coup", L::danger}}},
      {"at war with nothing occupied",
       [](GameState& s, CountryState&) { atWar(s, 0); },
       {{"war", L::warning, "نحن في حالة حرب"}}},
      {"at war with three occupied",
       [](GameState& s, CountryState&) { atWar(s, 3); },
       {{"war", L::danger, "العدو يحتل 3 من أقاليمنا"}}},
      {"a proposal to us and one to another",
       [](GameState& s, CountryState&) {
         s.proposals.push_back(proposalTo(s.player));
         // Addressed to another country, so the text has to speak of one proposal and not two.
         s.proposals.push_back(proposalTo(country::mirel));
       },
       {{"inbox", L::tip, "عرض واحد بانتظار ردك"}}},
      {"GDP 200,000 has two slots",
       [](GameState&, CountryState& c) {
         // The second slot is the free one, as calm() already has one research running. The next
         // case shows that 150,000 is not yet enough for it.
         c.gdp = 200000;
         c.treasury = 10;
       },
       {{"research", L::tip}}},
      {"GDP 150,000 has one", [](GameState&, CountryState& c) { c.gdp = 150000; }, {}},
      {"money idle above 3 % of GDP",
       [](GameState&, CountryState& c) { c.treasury = 3001; },
       {{"build", L::tip, "يمكننا تنفيذ 3 مشاريع إضافية الآن."}}},
      // The free builders counted as words are ("مشروعين إضافيين", not "2 مشاريع إضافية").
      {"two builders free",
       [](GameState&, CountryState& c) {
         c.treasury = 3001;
         // One project takes one of three builders. The case above has none under way and offers
         // all three.
         c.construction.push_back(ConstructionProject{.province = 0, .type = BuildingType::steelMill});
       },
       {{"build", L::tip, "يمكننا تنفيذ مشروعين إضافيين الآن."}}},
      {"readiness 54.6",
       [](GameState&, CountryState& c) { c.readiness = 54.6; },
       {{"readiness", L::warning, "الجاهزية 55%"}}},
      {"readiness 55", [](GameState&, CountryState& c) { c.readiness = 55; }, {}},
      {"an election 119 days away at even odds",
       [](GameState&, CountryState& c) {
         c.approval = 45;
         c.legitimacy = 50;
         // One day inside the limit; approval 45 and legitimacy 50 give the 50 % chance that the
         // second entry looks for in the same advice.
         c.election = 119;
       },
       {{"election", L::warning, "انتخابات صعبة بعد 119 يوماً"},
        {"election", L::warning, "فرصة فوزنا 50% فقط"}}},
      {"an election 120 days away",
       [](GameState&, CountryState& c) {
         c.approval = 45;
         c.legitimacy = 50;
         // Same odds, but exactly 120 days away is not yet reported.
         c.election = 120;
       },
       {}},
      {"an election online",
       [](GameState&, CountryState& c) {
         c.approval = 45;
         c.legitimacy = 50;
         // The figures that warn in single player give nothing once a session is attached.
         c.election = 119;
       },
       {},
       true},
      {"unemployment 12.1 %",
       [](GameState&, CountryState& c) { c.unemployment = 0.121; },
       {{"jobs", L::tip, "البطالة 12.1%"}}},
      {"unemployment 12 %", [](GameState&, CountryState& c) { c.unemployment = 0.12; }, {}},
  };
  // Declared outside the loop so that it outlives each controller that points to it; the reset at
  // the end of a pass drops that pointer in time.
  test::FakeOnlineSession session;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = calm();
    // The change has to be made before the state is moved into the controller on the next line.
    k.set(s, own(s));
    GameController& c = open(std::move(s));
    if (k.online) c.online().setSession(&session);
    const std::vector<Advice> advice = adviseFor(c);
    std::vector<std::string> ids;
    for (const Advice& a : advice) ids.push_back(a.id.toStdString());
    std::vector<std::string> wantedIds;
    // An advice named twice in a row counts once here, so entries for the same advice must stand
    // next to each other in the table.
    for (const Expected& e : k.advice)
      if (wantedIds.empty() || wantedIds.back() != e.id) wantedIds.push_back(e.id);
    // Compares the complete list in order. It has to stop the test on a mismatch, because the
    // lookup below is dereferenced without checking for the end.
    ASSERT_EQ(ids, wantedIds);
    for (const Expected& e : k.advice) {
      const auto a =
          std::find_if(advice.begin(), advice.end(), [&](const Advice& x) { return x.id == e.id; });
      EXPECT_EQ(a->level, e.level) << e.id;
      // Title and text are joined so that a case need not say which of them holds the piece.
      EXPECT_TRUE((a->title + a->text).contains(QString::fromUtf8(e.shows)))
          << a->title.toStdString() << " / " << a->text.toStdString();
    }
    controller.reset();
  }
}

TEST_F(AdvisorTest, TheListRunsDangerThenWarningThenTipEachInRuleOrder) {
  // Each variant yields 16 entries. Fuel, a warning, comes after war, a danger; the solvent list
  // loses bankrupt at the top and gains build among the tips.
  const struct {
    bool bankrupt;
    std::vector<std::string> ids;
  } cases[] = {
      {true,
       {"bankrupt", "provisions", "power", "food", "approval", "coup", "war", "fuel", "deficit", "armsQueue",
        "armyUpkeep", "readiness", "election", "inbox", "research", "jobs"}},
      {false,
       {"provisions", "power", "food", "approval", "coup", "war", "fuel", "deficit", "armsQueue",
        "armyUpkeep", "readiness", "election", "inbox", "research", "build", "jobs"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bankrupt);
    GameController& c = open(troubled(k.bankrupt));
    std::vector<std::string> ids;
    for (const Advice& a : adviseFor(c)) ids.push_back(a.id.toStdString());
    EXPECT_EQ(ids, k.ids);
  }
}

TEST_F(AdvisorTest, TheSheetShowsTheThumbsUpWhenAllIsWellAndACardPerAdviceOtherwise) {
  GameController& c = open(calm());
  showAdvisorSheet(page, c);
  runFrame();
  ASSERT_NE(findByName(&app, QStringLiteral("advisor-empty")), nullptr);
  // The first sheet has to be closed and deleted before the second opens, or the searches by name
  // could find its widgets.
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  test::runDeferredDeletes();

  // Changes the country inside the running controller; the sheet opened next works out its advice
  // from these values.
  own().approval = 24.6;
  own().readiness = 30;
  showAdvisorSheet(page, c);
  runFrame();
  // Widget names are built from the advice id, which lets the test reach the card for approval
  // directly.
  auto* title = findByName<QLabel>(&app, QStringLiteral("advice-approval-title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
  findByName<QAbstractButton>(&app, QStringLiteral("advice-approval-action"))->click();
  runFrame();
  // The sheet closes before the politics sheet opens.
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(navigator.requests.back().name, ShowPoliticsSheet::name);
}

// The advice id can redirect a focus: capital alone moves the map to the capital, but with the
// election advice it opens politics. In the same way armies leads to the war room for war and to
// the military sheet for provisions.
TEST_F(AdvisorTest, EachFocusOpensItsPanel) {
  struct Case {
    MissionFocus focus;
    std::optional<QString> category;
    std::optional<QString> advice;
    std::string_view opens;
    // Left empty where the request's name is all there is to compare; the loop tests for that
    // before calling it.
    std::function<void(const test::RecordingNavigator&)> check;
  };
  const std::int64_t capital = fixtureAtlas().countries[0].capitalProvince;
  const Case cases[] = {
      {MissionFocus::map, {}, QStringLiteral("approval"), ShowPoliticsSheet::name, {}},
      {MissionFocus::capital, {}, QStringLiteral("election"), ShowPoliticsSheet::name, {}},
      {MissionFocus::capital,
       {},
       {},
       OpenMap::name,
       [&](const test::RecordingNavigator& n) {
         EXPECT_EQ(n.last<OpenMap>().province, capital);
         EXPECT_EQ(n.last<OpenMap>().zoom, 3.0);
       }},
      {MissionFocus::economy,
       {},
       {},
       ShowEconomySheet::name,
       [](const test::RecordingNavigator& n) { EXPECT_EQ(n.last<ShowEconomySheet>().tab, 0); }},
      {MissionFocus::build,
       QStringLiteral("energy"),
       {},
       ShowBuildings::name,
       [](const test::RecordingNavigator& n) {
         EXPECT_EQ(n.last<ShowBuildings>().tab, 1);
         EXPECT_EQ(n.last<ShowBuildings>().category, BuildingCategory::energy);
       }},
      {MissionFocus::build,
       QStringLiteral("nonsense"),
       {},
       ShowBuildings::name,
       [](const test::RecordingNavigator& n) {
         EXPECT_EQ(n.last<ShowBuildings>().tab, 1);
         // An unknown category is dropped without an error: the buildings panel still opens on the
         // same tab, only without a filter.
         EXPECT_EQ(n.last<ShowBuildings>().category, std::nullopt);
       }},
      {MissionFocus::research, {}, {}, ShowResearchSheet::name, {}},
      {MissionFocus::military,
       {},
       {},
       ShowMilitarySheet::name,
       [](const test::RecordingNavigator& n) { EXPECT_EQ(n.last<ShowMilitarySheet>().tab, 1); }},
      {MissionFocus::armies,
       {},
       QStringLiteral("war"),
       ShowWarRoom::name,
       [](const test::RecordingNavigator& n) { EXPECT_EQ(n.last<ShowWarRoom>().tab, std::nullopt); }},
      {MissionFocus::armies,
       {},
       QStringLiteral("provisions"),
       ShowMilitarySheet::name,
       [](const test::RecordingNavigator& n) { EXPECT_EQ(n.last<ShowMilitarySheet>().tab, 2); }},
      {MissionFocus::diplomacy,
       {},
       QStringLiteral("inbox"),
       ShowDiplomacySheet::name,
       [](const test::RecordingNavigator& n) { EXPECT_EQ(n.last<ShowDiplomacySheet>().tab, 0); }},
      {MissionFocus::diplomacy,
       {},
       {},
       ShowDiplomacySheet::name,
       [](const test::RecordingNavigator& n) { EXPECT_EQ(n.last<ShowDiplomacySheet>().tab, 1); }},
      {MissionFocus::ranking, {}, {}, ShowRankingSheet::name, {}},
  };
  GameController& c = open(calm());
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.opens) + " " + k.advice.value_or(QString()).toStdString());
    // Emptied for each case so that the count of one below proves that a single panel was
    // requested.
    navigator.requests.clear();
    openFocus(page, c, k.focus, k.category, k.advice);
    ASSERT_EQ(navigator.requests.size(), 1u);
    EXPECT_EQ(navigator.requests.back().name, k.opens);
    if (k.check) k.check(navigator);
  }
}

TEST_F(AdvisorTest, TheLayersSpeedAndEventsFocusesSpeakInAToast) {
  test::FakeOnlineSession session;
  const struct {
    MissionFocus focus;
    bool online;
    const char* toast;
  } cases[] = {
      {MissionFocus::layers, false, "هذه طبقة الموارد: الأيقونات تظهر ثروات كل إقليم"},
      {MissionFocus::speed, false, "استخدم أزرار السرعة 1× … 4× في أعلى الشاشة"},
      {MissionFocus::speed, true, "في الأونلاين الزمن يمشي وحده لكل اللاعبين: لا حاجة لأي زر"},
      {MissionFocus::events, false, "شغّل الزمن — ستظهر بطاقة قرار قريباً"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.toast);
    GameController& c = open(calm());
    // The speed text depends on this: online there is no speed to choose, so the player is told
    // that time runs by itself.
    if (k.online) c.online().setSession(&session);
    navigator.requests.clear();
    openFocus(page, c, k.focus);
    ASSERT_NE(currentToast(), nullptr);
    EXPECT_EQ(currentToast()->text(), QString::fromUtf8(k.toast));
    // This focus does more than speak: it switches the map to resources and asks for the map at a
    // set zoom. The others must leave the navigator untouched.
    if (k.focus == MissionFocus::layers) {
      EXPECT_EQ(c.selection().mode(), MapMode::resources);
      ASSERT_EQ(navigator.requests.size(), 1u);
      EXPECT_EQ(navigator.last<OpenMap>().zoom, 2.2);
    } else {
      EXPECT_TRUE(navigator.requests.empty());
    }
    // Drops the controller before the next pass, and before the local session it may point to goes
    // out of scope.
    controller.reset();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
