// The forces and development tabs: the four tiles with their colours and sub
// lines, the manpower meter, the unit groups by era with the navy blocker
// between air and navy, the arms deliveries, the factory speed sentence, and
// the five research branch cards with the commands their buttons send.
#include <QAbstractButton>
#include <QLayout>

#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "features/economy/research_sheet.h"
#include "features/war/forces_tabs.h"
#include "features/war/military_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/economy/research_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "rules/laws.h"
#include "rules/research.h"
#include "rules/units.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

const ForcesTileView& forcesTile(const ForcesView& v, const char* key) {
  for (const ForcesTileView& t : v.tiles)
    if (t.key == QString::fromUtf8(key)) return t;
  static const ForcesTileView none{};
  ADD_FAILURE() << "no tile " << key;
  return none;
}

std::vector<QString> groupKeys(const ForcesView& v) {
  std::vector<QString> keys;
  for (const ForcesGroupView& g : v.groups) keys.push_back(g.key);
  return keys;
}

class ForcesTabsTest : public test::GuidanceTest {
 protected:
  ForcesView forces(GameState s) {
    open(std::move(s));
    return forcesView(*controller);
  }
  bool has(QWidget* in, const QString& name) { return !in->findChildren<QWidget*>(name).isEmpty(); }
};

TEST_F(ForcesTabsTest, ReadinessColourAndItsSubLine) {
  struct Case {
    double readiness;
    double floor;
    bool treasuryPays;
    const char* value;
    unsigned int color;
    const char* sub;
  };
  const Case cases[] = {
      {70, 0, true, "70%", Kit::amber, "الدفاع ثم الخزينة"},
      {70.4, 0, false, "70%", Kit::green, "تعتمد على ميزانية الدفاع"},
      {92.6, 40.4, true, "93%", Kit::green, "لا تنزل تحت 40%"},
      {12, 0, true, "12%", Kit::amber, "الدفاع ثم الخزينة"},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    own(s).readiness = k.readiness;
    s.settings.readinessFloor = k.floor;
    s.settings.treasuryUpkeep = k.treasuryPays;
    const ForcesView v = forces(std::move(s));
    const ForcesTileView& t = forcesTile(v, "forces-readiness");
    EXPECT_EQ(t.value, QString::fromUtf8(k.value)) << k.readiness;
    EXPECT_EQ(t.color, k.color) << k.readiness;
    EXPECT_EQ(t.sub, QString::fromUtf8(k.sub)) << k.readiness;
  }
}

TEST_F(ForcesTabsTest, SoldiersAgainstTheLimitAndTheMeter) {
  const LawDef& law = lawDef("conscription");
  ASSERT_GE(law.options.size(), 2u);
  GameState s = fixtureState();
  own(s).population = 5e7;  // the fixture's countries have no people of their own
  own(s).depot.insertOrAssign(UnitType::infantry, 30'000);
  ForcesView v = forces(std::move(s));
  MilitarySystem& military = controller->simForTests().military();
  const double soldiers = military.soldiersInService(controller->state().player);
  const double cap = military.manpowerCap(own());
  ASSERT_GT(cap, 0);
  EXPECT_EQ(forcesTile(v, "forces-soldiers").value, Fmt::people(soldiers));
  EXPECT_EQ(forcesTile(v, "forces-soldiers").sub,
            QStringLiteral("الحد ") + Fmt::people(cap) + QStringLiteral(" (") +
                QString::fromStdString(law.options[1].name) + QStringLiteral(")"))
      << "no entry for the law names its second option";
  EXPECT_TRUE(v.meter);
  EXPECT_DOUBLE_EQ(v.meterValue, soldiers / cap);
  EXPECT_EQ(v.meterText, QString::number(std::lround(soldiers / cap * 100)) + QStringLiteral("%"));

  GameState chosen = fixtureState();
  own(chosen).laws.insertOrAssign("conscription", 0);
  EXPECT_TRUE(forcesTile(forces(std::move(chosen)), "forces-soldiers")
                  .sub.endsWith(QStringLiteral(" (") + QString::fromStdString(law.options[0].name) +
                                QStringLiteral(")")));

  GameState empty = fixtureState();
  own(empty).population = 0;
  const ForcesView none = forces(std::move(empty));
  EXPECT_TRUE(none.meter);
  EXPECT_DOUBLE_EQ(none.meterValue, 0);
  EXPECT_EQ(none.meterText, QStringLiteral("0%"));

  GameState online = fixtureState();
  online.settings.online = true;
  online.players = {online.player};
  const ForcesView money = forces(std::move(online));
  EXPECT_FALSE(money.meter);
  EXPECT_EQ(forcesTile(money, "forces-soldiers").sub, QStringLiteral("بلا حد سكاني: يحدّه المال"));
  auto* tab = new ForcesTabs(*controller, page);
  EXPECT_FALSE(has(tab, QStringLiteral("forces-manpower")));
}

TEST_F(ForcesTabsTest, DefenceBudgetAndUpkeep) {
  GameState s = fixtureState();
  own(s).budget.insertOrAssign(BudgetLine::defense, 0.034);
  own(s).ledger.insertOrAssign("militaryUpkeep", -2.5);
  const ForcesTileView t = forcesTile(forces(std::move(s)), "forces-budget");
  EXPECT_EQ(t.value, QStringLiteral("3.4%"));
  EXPECT_EQ(t.sub, QStringLiteral("صيانة ") + Fmt::moneyShort(2.5) + QStringLiteral("/يوم"));
  const ForcesTileView absent = forcesTile(forces(fixtureState()), "forces-budget");
  EXPECT_EQ(absent.value, QStringLiteral("0.0%"));
  ASSERT_EQ(controller->state().countries[static_cast<std::size_t>(controller->state().player)].ledger.get(
                "militaryUpkeep"),
            nullptr);
  EXPECT_EQ(absent.sub, QString()) << "no day has counted the upkeep yet: no «صيانة 0م/يوم»";
  EXPECT_EQ(forcesTile(forces(fixtureState()), "forces-power").value,
            Fmt::count(controller->sim().military().nationalPower(controller->state().player)));
}

TEST_F(ForcesTabsTest, UnitGroupsByEraAndTheNavyBlocker) {
  GameState bare = fixtureState();
  own(bare).depot = {};
  const ForcesView nothing = forces(std::move(bare));
  EXPECT_TRUE(nothing.groups.empty()) << "no unit, no group";
  auto* tab = new ForcesTabs(*controller, page);
  EXPECT_FALSE(has(tab, QStringLiteral("forces-group-land")));
  EXPECT_EQ(tab->findChildren<StatTile*>().size(), 4u);

  GameState s = fixtureState();
  own(s).depot = {};
  own(s).depot.insertOrAssign(UnitType::tankGen3, 5);
  own(s).depot.insertOrAssign(UnitType::frigate, 2);
  own(s).depot.insertOrAssign(UnitType::cruiseMissile, 1200);
  const ForcesView v = forces(std::move(s));
  EXPECT_EQ(groupKeys(v),
            (std::vector<QString>{QStringLiteral("forces-group-land"), QStringLiteral("forces-group-navy"),
                                  QStringLiteral("forces-group-missiles")}));
  ASSERT_EQ(v.groups[0].rows.size(), 1u);
  EXPECT_EQ(v.groups[0].title, QStringLiteral("القوات البرية"));
  EXPECT_EQ(v.groups[0].rows[0].name, QString::fromStdString(unitDef(UnitType::tankGen3).name));
  EXPECT_EQ(v.groups[2].rows[0].count, QStringLiteral("1,200"));
  EXPECT_TRUE(v.navyBlocker.isEmpty());

  // A landlocked country: the sentence stands between air and navy, ships or not.
  for (const bool ships : {true, false}) {
    GameState inland = fixtureState();
    inland.player = country::kestria;
    own(inland).depot = {};
    own(inland).depot.insertOrAssign(UnitType::fighterGen4, 3);
    if (ships) own(inland).depot.insertOrAssign(UnitType::corvette, 1);
    const ForcesView lv = forces(std::move(inland));
    const std::optional<std::string> blocker = controller->sim().geo().navyBlocker(country::kestria);
    ASSERT_TRUE(blocker) << "kestria has no coast";
    EXPECT_EQ(lv.navyBlocker, QString::fromStdString(*blocker));
    EXPECT_EQ(lv.blockerAt, 1) << "after the land (empty) and air groups";
    EXPECT_EQ(lv.groups.size(), ships ? 2u : 1u);
    auto* inlandTab = new ForcesTabs(*controller, page);
    EXPECT_TRUE(has(inlandTab, QStringLiteral("forces-navy-blocker")));
  }

  GameState medieval = fixtureState("medieval1200");
  own(medieval).depot = {};
  own(medieval).depot.insertOrAssign(UnitType::tankGen3, 4);
  own(medieval).depot.insertOrAssign(UnitType::frigate, 1);
  const ForcesView mv = forces(std::move(medieval));
  ASSERT_EQ(mv.groups.size(), 2u);
  EXPECT_EQ(mv.groups[0].title, QStringLiteral("الجيوش البرية"));
  EXPECT_EQ(mv.groups[1].title, QStringLiteral("الأساطيل"));
  EXPECT_EQ(mv.groups[0].rows[0].name, QString::fromStdString(unitDef(UnitType::tankGen3).name))
      << "the medieval name";
}

TEST_F(ForcesTabsTest, DeliveriesNameTheirSellerAndRushKey) {
  GameState s = fixtureState();
  s.day = 10;
  own(s).deliveries = {{.unit = UnitType::tankGen3, .count = 3, .arrivalDay = 40, .seller = -1},
                       {.unit = UnitType::frigate, .count = 1, .arrivalDay = 12, .seller = country::kestria}};
  const ForcesView v = forces(std::move(s));
  ASSERT_EQ(v.deliveries.size(), 2u);
  EXPECT_EQ(v.deliveries[0].text, QStringLiteral("3 ") +
                                      QString::fromStdString(unitDef(UnitType::tankGen3).plural) +
                                      QStringLiteral(" من السوق العالمي — بعد ") + Fmt::days(30));
  EXPECT_EQ(v.deliveries[1].text, QStringLiteral("فرقاطة واحدة من ") +
                                      QString::fromStdString(controller->state().nameOf(country::kestria)) +
                                      QStringLiteral(" — بعد ") + Fmt::days(2));
  EXPECT_EQ(v.deliveries[1].rushKey, QStringLiteral("rush:delivery:1"));
  auto* tab = new ForcesTabs(*controller, page);
  EXPECT_TRUE(has(tab, QStringLiteral("forces-deliveries")));
  EXPECT_TRUE(has(tab, QStringLiteral("rush-rush:delivery:0")));
  open(fixtureState());
  EXPECT_FALSE(has(new ForcesTabs(*controller, page), QStringLiteral("forces-deliveries")));
}

TEST_F(ForcesTabsTest, TheFactorySpeedSentence) {
  struct Case {
    double treasury;
    const char* word;
  };
  for (const Case& k : {Case{0, "بفائض"}, Case{250, "بفائض"}, Case{-1, "بعجز"}}) {
    GameState s = fixtureState();
    own(s).treasury = k.treasury;
    own(s).readiness = 64.5;
    own(s).budget.insertOrAssign(BudgetLine::defense, 0.025);
    open(std::move(s));
    const DevelopmentView v = developmentView(*controller);
    EXPECT_EQ(v.speed,
              QStringLiteral("سرعة المصانع العسكرية الآن ×") +
                  QString::number(MilitarySystem::budgetFactor(own()), 'f', 2) +
                  QStringLiteral(": ميزانية الدفاع 2.5% من الناتج، والجاهزية 65%، والخزينة ") +
                  QString::fromUtf8(k.word) +
                  QStringLiteral(". ارفع ميزانية الدفاع (فوق 2%) والجاهزية لتسرّع بناء الجيش، والعجز يبطئه."))
        << k.treasury;
  }
  GameState none = fixtureState();
  open(std::move(none));
  EXPECT_TRUE(developmentView(*controller).speed.contains(QStringLiteral(": ميزانية الدفاع 0.0% من الناتج")))
      << "a missing line shows as 0";
  // 1200 researches neither aircraft, drones nor missiles: their cards would offer a start the engine
  // refuses.
  const struct {
    const char* scenario;
    std::vector<TechBranch> branches;
  } eras[] = {
      {"world2026",
       {TechBranch::land, TechBranch::air, TechBranch::drones, TechBranch::naval, TechBranch::missiles}},
      {"medieval1200", {TechBranch::land, TechBranch::naval}},
  };
  for (const auto& era : eras) {
    open(fixtureState(era.scenario));
    std::vector<TechBranch> branches;
    for (const ResearchBranchView& b : developmentView(*controller).branches) branches.push_back(b.branch);
    EXPECT_EQ(branches, era.branches) << era.scenario;
  }
}

TEST_F(ForcesTabsTest, EachDevelopmentBranchShowsItsLevelAndItsButtonsSendTheirCommand) {
  using B = TechBranch;
  struct Case {
    B branch;
    int level;
    std::optional<double> points;  // none: idle
    const char* name;
    bool canStart;
    bool canStop;
    const char* tap;  // the button tapped; nullptr: the card has none
    std::optional<GameCommand> sent;
  };
  const Case cases[] = {
      {B::land, 0, std::nullopt, "القوات البرية", true, false, "research-start-land",
       GameCommand::research(B::land)},
      {B::air, 2, 450.6, "القوات الجوية", false, true, "research-stop-air",
       GameCommand::cancelResearch(B::air)},
      {B::drones, 5, std::nullopt, "المسيرات والحرب الإلكترونية", false, false, nullptr, std::nullopt},
      {B::naval, 4, std::nullopt, "البحرية", true, false, "research-start-naval",
       GameCommand::research(B::naval)},
      {B::missiles, 1, 0.0, "الصواريخ والدفاع الجوي", false, true, "research-stop-missiles",
       GameCommand::cancelResearch(B::missiles)},
  };
  GameState s = fixtureState();
  own(s).research.clear();
  own(s).tech.clear();
  own(s).researchPerDay = 40;
  for (const Case& k : cases) {
    own(s).tech.insertOrAssign(k.branch, k.level);
    if (k.points) own(s).research.push_back({.branch = k.branch, .points = *k.points});
  }
  open(std::move(s));
  test::FakeOnlineSession link;
  controller->online().setSession(&link);  // it records what the buttons send
  const DevelopmentView v = developmentView(*controller);
  ASSERT_EQ(v.branches.size(), std::size(cases));
  auto* tab = new Development(*controller, page);
  tab->resize(480, 900);
  tab->show();
  runFrame();

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    const ResearchBranchView& b = v.branches[i];
    const QString key = qtext(toName(k.branch));
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(b.branch, k.branch);
    EXPECT_EQ(b.key, key);
    EXPECT_EQ(b.name, QString::fromUtf8(k.name));
    EXPECT_EQ(b.level, k.level);
    EXPECT_EQ(b.running, k.points.has_value());
    EXPECT_EQ(b.canStart, k.canStart);
    EXPECT_EQ(b.canStop, k.canStop);
    EXPECT_EQ(b.start, GameCommand::research(k.branch));
    EXPECT_EQ(b.stop, GameCommand::cancelResearch(k.branch));
    if (k.level == kResearchTopLevel) {
      EXPECT_TRUE(b.complete);
      EXPECT_TRUE(b.next.isEmpty());
      EXPECT_TRUE(b.line.isEmpty());
    } else {
      const TechDef& next = techDef(k.branch, k.level + 1);
      EXPECT_EQ(b.next, QStringLiteral("التالي: ") + QString::fromStdString(next.name) +
                            QStringLiteral(" — ") + QString::fromStdString(next.effect));
      const QString cost = QString::number(std::llround(techLevelCost(k.level + 1)));
      const QString time = durations::playTime(controller->state().settings,
                                               controller->sim().research().etaDays(own(), k.branch));
      EXPECT_EQ(b.line, k.points ? QString::number(std::llround(*k.points)) + QStringLiteral(" / ") + cost +
                                       QStringLiteral(" · يكتمل خلال ") + time
                                 : QStringLiteral("التكلفة ") + cost + QStringLiteral(" نقطة · ~") + time);
    }

    auto* card = findByName<ResearchBranchCard>(tab, QStringLiteral("research-") + key);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->view().level, k.level);
    auto* start = card->findChild<QAbstractButton*>(QStringLiteral("research-start-") + key);
    auto* stop = card->findChild<QAbstractButton*>(QStringLiteral("research-stop-") + key);
    EXPECT_EQ(start != nullptr, k.canStart);
    EXPECT_EQ(stop != nullptr, k.canStop);
    EXPECT_TRUE(!start || start->isEnabled());
    EXPECT_TRUE(!stop || stop->isEnabled());
    if (k.tap) findByName<QAbstractButton>(card, QString::fromUtf8(k.tap))->click();
    const std::vector<GameCommand> sent = std::exchange(link.sent, {});
    while (!link.waiting.empty()) link.answer(CommandResult::done());
    runFrame();
    EXPECT_EQ(sent, k.sent ? std::vector<GameCommand>{*k.sent} : std::vector<GameCommand>{});
  }
  if (currentToast()) currentToast()->remove();
  controller->online().setSession(nullptr);
}

// 1200 shows only the branches it researches: air, drones and missiles read "—" there and offered a start.
TEST_F(ForcesTabsTest, TheDevelopmentTabListsTheBranchCardsOfItsEra) {
  struct Case {
    const char* scenario;
    QStringList keys;
    QStringList names;
  };
  const Case cases[] = {
      {"world2026",
       {QStringLiteral("land"), QStringLiteral("air"), QStringLiteral("drones"), QStringLiteral("naval"),
        QStringLiteral("missiles")},
       {QStringLiteral("القوات البرية"), QStringLiteral("القوات الجوية"),
        QStringLiteral("المسيرات والحرب الإلكترونية"), QStringLiteral("البحرية"),
        QStringLiteral("الصواريخ والدفاع الجوي")}},
      {"medieval1200",
       {QStringLiteral("land"), QStringLiteral("naval")},
       {QStringLiteral("فنون الحرب"), QStringLiteral("الملاحة")}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scenario);
    open(fixtureState(k.scenario));
    auto* tab = new Development(*controller, page);
    auto* body = findByName<QWidget>(tab, QStringLiteral("military-develop-page"));
    ASSERT_NE(body, nullptr);
    QStringList order;
    for (int i = 0; i < body->layout()->count(); ++i)
      if (QWidget* w = body->layout()->itemAt(i)->widget()) order << w->objectName();
    QStringList expected{QStringLiteral("develop-speed-box"), QStringLiteral("develop-branches-title")};
    QStringList names;
    for (const QString& key : k.keys) {
      expected << QStringLiteral("research-") + key;
      if (auto* card = tab->findChild<ResearchBranchCard*>(QStringLiteral("research-") + key))
        names << card->view().name;
    }
    EXPECT_EQ(order.join(u' ').toStdString(), expected.join(u' ').toStdString());
    EXPECT_EQ(names.join(u'|').toStdString(), k.names.join(u'|').toStdString());
    EXPECT_FALSE(has(tab, QStringLiteral("develop-branches-later")));
    delete tab;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
