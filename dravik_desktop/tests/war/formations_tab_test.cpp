// The formations tab: which armies, sites, weapons, reserves, wings and
// fleets it lists and the sentences about a lost coast; where its buttons
// lead; the forming dialog's count, chips and heavy-equipment switch; and
// where a new army forms, or why it cannot. Then on world2026 of the real
// atlas, the USA played through the tab into the command executor: an army
// formed from the reserves, and once at war with Venezuela a fleet's blockade
// and a strait's escort, a wing's raid (asking first where its route lacks
// permission) and a wing's move to another airfield change the world as their
// toasts say; a refused raid toasts the engine's sentence and changes nothing.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include "features/navy_air/strike_target_sheet.h"
#include "features/navy_air/wing_card.h"
#include "features/war/formations_tab.h"
#include "features/war/military_sheet.h"
#include "game/guidance_fixture.h"
#include "game/services/game_assets.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"

#include "core/qt_text.h"
#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/airspace_system.h"
#include "engine/war/defense_command.h"
#include "engine/war/geography_system.h"
#include "model/battles.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "rules/units.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;
using test::findByName;
using test::runFrame;

class FormationsTabTest : public test::GuidanceTest {
 protected:
  Formations* openTab(GameState s) {
    open(std::move(s));
    controller->simForTests().index.rebuild();
    auto* tab = new Formations(*controller, page);
    tab->resize(460, 900);
    tab->show();
    runFrame();
    return tab;
  }
  bool has(const QString& name) { return !app.findChildren<QWidget*>(name).isEmpty(); }
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  QString label(const QString& name) { return findByName<QLabel>(&app, name)->text(); }
  void goOnline() {
    GameState& state = controller->stateForTests();
    state.settings.online = true;
    state.players = {state.player};
    controller->online().setSession(&session);
  }
  QString toast() {
    runFrame();
    return currentToast() ? currentToast()->text() : QString();
  }

  test::FakeOnlineSession session;
};

TEST_F(FormationsTabTest, WhatTheTabLists) {
  using U = UnitType;
  ASSERT_TRUE(unitDef(U::cruiseMissile).expendable);
  ASSERT_FALSE(unitDef(U::tankGen4).expendable);
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    const char* armiesTitle;
    int sites;
    bool munitions, reserves;
    const char* wingsTitle;
    const char* fleetsTitle;
    const char* navyLine;  // "" none; "stranded"; "blocker"
  };
  const Case cases[] = {
      {"a country with nothing formed", [](GameState&) {}, "الجيوش البرية (0)", 0, false, false,
       "الأسراب الجوية (0)", "الأساطيل (0)", ""},
      {"armies, a site at home and one at sea",
       [](GameState& s) {
         s.armies.emplace_back(s.newId(), 0, "الأول", province::arvCapital, UnitMap{{U::infantry, 10}});
         s.armies.emplace_back(s.newId(), 0, "موقع", province::arvWest,
                               UnitMap{{U::shortRangeAirDefense, 2}});
         Army& sailing = s.armies.emplace_back(s.newId(), 0, "موقع بحري", province::arvCape,
                                               UnitMap{{U::longRangeAirDefense, 1}});
         sailing.seaTarget = province::sunWest;
         s.armies.emplace_back(s.newId(), 1, "غريب", province::balCapital, UnitMap{{U::infantry, 10}});
       },
       "الجيوش البرية (1)", 1, false, false, "الأسراب الجوية (0)", "الأساطيل (0)", ""},
      {"only expendable weapons and ships in the depot",
       [](GameState& s) {
         s.countries[0].depot.insertOrAssign(U::cruiseMissile, 8);
         s.countries[0].depot.insertOrAssign(U::frigate, 2);
       },
       "الجيوش البرية (0)", 0, true, false, "الأسراب الجوية (0)", "الأساطيل (0)", ""},
      {"land units and weapons in the depot",
       [](GameState& s) {
         s.countries[0].depot.insertOrAssign(U::tankGen4, 4);
         s.countries[0].depot.insertOrAssign(U::infantry, 0);
         s.countries[0].depot.insertOrAssign(U::cruiseMissile, 1);
       },
       "الجيوش البرية (0)", 0, true, true, "الأسراب الجوية (0)", "الأساطيل (0)", ""},
      {"wings and fleets, others' left out",
       [](GameState& s) {
         s.airWings.emplace_back(s.newId(), 0, province::arvCapital, AirMission::support,
                                 UnitMap{{U::fighterGen4, 4}});
         s.airWings.emplace_back(s.newId(), 1, province::balCapital, AirMission::support,
                                 UnitMap{{U::fighterGen4, 4}});
         s.fleets.emplace_back(s.newId(), 0, province::arvWest, FleetMission::patrol,
                               UnitMap{{U::frigate, 2}});
       },
       "الجيوش البرية (0)", 0, false, false, "الأسراب الجوية (1)", "الأساطيل (1)", ""},
      {"no coast, fleets stranded",
       [](GameState& s) {
         s.player = country::kestria;
         s.fleets.emplace_back(s.newId(), country::kestria, province::kesCapital, FleetMission::port,
                               UnitMap{{U::frigate, 1}});
       },
       "الجيوش البرية (0)", 0, false, false, "الأسراب الجوية (0)", "الأساطيل (1)", "stranded"},
      {"no coast, no fleet, no port abroad", [](GameState& s) { s.player = country::kestria; },
       "الجيوش البرية (0)", 0, false, false, "الأسراب الجوية (0)", "الأساطيل (0)", "blocker"},
      {"no coast, no fleet, a port abroad",
       [](GameState& s) {
         s.player = country::kestria;
         s.bases.emplace_back(s.newId(), country::kestria, country::arvand, province::arvWest,
                              BaseKind::naval, 0);
       },
       "الجيوش البرية (0)", 0, false, false, "الأسراب الجوية (0)", "الأساطيل (0)", ""},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    k.setup(s);
    open(std::move(s));
    controller->simForTests().index.rebuild();
    const FormationsView view = formationsView(*controller);
    EXPECT_EQ(view.armiesTitle, QString::fromUtf8(k.armiesTitle)) << k.what;
    EXPECT_EQ(view.sites, k.sites) << k.what;
    EXPECT_EQ(view.sitesLabel.isEmpty(), k.sites == 0) << k.what;
    EXPECT_EQ(!view.munitions.isEmpty(), k.munitions) << k.what;
    EXPECT_EQ(!view.reserves.empty(), k.reserves) << k.what;
    EXPECT_EQ(view.wingsTitle, QString::fromUtf8(k.wingsTitle)) << k.what;
    EXPECT_EQ(view.fleetsTitle, QString::fromUtf8(k.fleetsTitle)) << k.what;
    const std::string navy = k.navyLine;
    if (navy.empty()) {
      EXPECT_TRUE(view.navyLine.isEmpty()) << k.what << ": " << view.navyLine.toStdString();
    } else if (navy == "stranded") {
      EXPECT_EQ(view.navyLine,
                QStringLiteral("خسرنا كل سواحلنا: أساطيلنا عالقة في الموانئ حتى نستعيد أرضاً ساحلية"));
      EXPECT_TRUE(view.navyStranded);
    } else {
      EXPECT_EQ(view.navyLine, qtext(*controller->sim().geo().navyBlocker(country::kestria))) << k.what;
      EXPECT_FALSE(view.navyStranded);
    }
  }
}

TEST_F(FormationsTabTest, TheTextsOfArmiesSitesWeaponsAndReserves) {
  using U = UnitType;
  GameState s = fixtureState();
  Army& army =
      s.armies.emplace_back(s.newId(), 0, "الجيش الثاني", province::arvNorth, UnitMap{{U::infantry, 12500}});
  army.path = {province::arvCapital};
  army.organization = 0.8;
  army.supply = 1;
  Army& still = s.armies.emplace_back(s.newId(), 0, "الحرس", province::arvCapital, UnitMap{{U::tankGen4, 3}});
  still.organization = 0.456;
  still.supply = 0.994;
  s.armies.emplace_back(s.newId(), 0, "موقع", province::arvWest, UnitMap{{U::shortRangeAirDefense, 2}});
  CountryState& c = own(s);
  c.depot.insertOrAssign(U::cruiseMissile, 1200);
  c.depot.insertOrAssign(U::tankGen4, 40);
  c.depot.insertOrAssign(U::infantry, 3000);
  c.depot.insertOrAssign(U::frigate, 1);
  openTab(std::move(s));
  const FormationsView& view = findByName<Formations>(&app, QStringLiteral("military-formations"))->view();

  ASSERT_EQ(view.armies.size(), 2u);
  EXPECT_EQ(view.armies[0].name, QStringLiteral("الجيش الثاني"));
  EXPECT_EQ(view.armies[0].line, QStringLiteral("الشمال ← في الطريق · 12,500 جندي · تنظيم 80% · إمداد 100%"));
  EXPECT_EQ(view.armies[1].line, QStringLiteral("بارسان · 0 جندياً · تنظيم 46% · إمداد 99%"));
  EXPECT_EQ(view.sitesLabel, QStringLiteral("مواقع الدفاع الجوي والصاروخي (1): نشرها وتسليحها وتعزيزها"));
  EXPECT_EQ(view.munitions, QStringLiteral("ذخائر في المستودعات: 1,200 صاروخ كروز. المسيّرات الانتحارية تُطلق "
                                           "تلقائياً في كل معركة يخوضها جيشك، والصواريخ "
                                           "تُستعمل في الضربات من «غرفة الحرب»."));
  // The era's land list orders the reserves: infantry before tanks whatever the depot's order.
  EXPECT_EQ(view.reserveLine, QStringLiteral("3,000 جندي مشاة، 40 دبابة قتال حديثة (جيل 4)"));
  EXPECT_EQ(label(QStringLiteral("formations-reserve-line")), view.reserveLine);
  EXPECT_TRUE(has(QStringLiteral("formations-munitions")));
  EXPECT_TRUE(has(QStringLiteral("formations-reserves")));
  EXPECT_EQ(label(QStringLiteral("formations-wings-empty")),
            QStringLiteral("لا توجد قواعد جوية. ابنِ قاعدة جوية لتشغيل الطائرات."));
  EXPECT_FALSE(has(QStringLiteral("formations-sea"))) << "no fleet, no sailing button";
}

TEST_F(FormationsTabTest, NoReservesNoWeaponsNoPanels) {
  GameState s = fixtureState();
  own(s).depot.insertOrAssign(UnitType::frigate, 3);  // ships are not land reserves
  openTab(std::move(s));
  EXPECT_FALSE(has(QStringLiteral("formations-reserves")));
  EXPECT_FALSE(has(QStringLiteral("formations-form-army")));
  EXPECT_FALSE(has(QStringLiteral("formations-munitions")));
  EXPECT_FALSE(has(QStringLiteral("formations-sites")));
}

TEST_F(FormationsTabTest, TheButtonsOpenTheirPanels) {
  GameState s = fixtureState();
  const std::int64_t id =
      s.armies.emplace_back(s.newId(), 0, "الأول", province::arvCapital, UnitMap{{UnitType::infantry, 10}})
          .id;
  s.armies.emplace_back(s.newId(), 0, "موقع", province::arvWest,
                        UnitMap{{UnitType::shortRangeAirDefense, 2}});
  s.fleets.emplace_back(s.newId(), 0, province::arvWest, FleetMission::patrol,
                        UnitMap{{UnitType::frigate, 2}});
  openTab(std::move(s));
  const QString key = QStringLiteral("formation-army-") + QString::number(id);

  button(QStringLiteral("formations-all-orders"))->click();
  EXPECT_EQ(navigator.last<ShowWarRoom>().tab, 0);
  EXPECT_FALSE(navigator.last<ShowWarRoom>().section);
  button(QStringLiteral("formations-sites"))->click();
  EXPECT_EQ(navigator.last<ShowWarRoom>().tab, 2);
  button(QStringLiteral("formations-sea"))->click();
  EXPECT_EQ(navigator.last<ShowWarRoom>().section, WarTab::sea);
  button(QStringLiteral("formations-bases"))->click();
  navigator.last<ShowBasesSheet>();
  button(key)->click();
  EXPECT_EQ(navigator.last<ShowArmySheet>().army, id);
  auto* map = button(key + QStringLiteral("-map"));
  EXPECT_EQ(map->toolTip(), QStringLiteral("أرني الجيش على الخريطة"));
  map->click();
  EXPECT_EQ(navigator.last<ShowArmyOnMap>().army, id);
}

TEST(FormArmyDialogStateTest, CountChipsAndSwitch) {
  using U = UnitType;
  struct Case {
    const char* what;
    UnitMap reserves;
    std::function<void(FormArmyDialogState&)> act;
    std::int64_t maxN, n;
    const char* text;
    UnitMap result;
  };
  const Case cases[] = {
      {"starts on every soldier and all the equipment", UnitMap{{U::infantry, 300}, {U::tankGen4, 5}},
       [](FormArmyDialogState&) {}, 300, 300, "300", UnitMap{{U::infantry, 300}, {U::tankGen4, 5}}},
      {"heavy equipment only", UnitMap{{U::tankGen4, 5}, {U::shortRangeAirDefense, 2}},
       [](FormArmyDialogState&) {}, 0, 0, "0", UnitMap{{U::tankGen4, 5}, {U::shortRangeAirDefense, 2}}},
      {"heavy equipment only, the switch off", UnitMap{{U::tankGen4, 5}},
       [](FormArmyDialogState& s) { s.heavy = false; }, 0, 0, "0", UnitMap{}},
      {"a set above the reserve", UnitMap{{U::infantry, 3}}, [](FormArmyDialogState& s) { s.set(9); }, 3, 3,
       "3", UnitMap{{U::infantry, 3}}},
      {"a typed number above the reserve", UnitMap{{U::infantry, 3}, {U::apc, 1}},
       [](FormArmyDialogState& s) {
         s.heavy = false;
         s.edit(QStringLiteral("999"));
       },
       3, 3, "999", UnitMap{{U::infantry, 3}}},
      {"an emptied field", UnitMap{{U::infantry, 3}}, [](FormArmyDialogState& s) { s.edit(QString()); }, 3, 0,
       "", UnitMap{}},
  };
  for (const Case& k : cases) {
    FormArmyDialogState s = FormArmyDialogState::of(k.reserves);
    k.act(s);
    EXPECT_EQ(s.maxN, k.maxN) << k.what;
    EXPECT_EQ(s.n, k.n) << k.what;
    EXPECT_EQ(s.fieldText, QString::fromUtf8(k.text)) << k.what;
    EXPECT_EQ(s.result(), k.result) << k.what;
  }
}

TEST_F(FormationsTabTest, TheDialogsControls) {
  using U = UnitType;
  open(fixtureState());
  std::vector<std::optional<UnitMap>> answers;
  auto done = [&answers](std::optional<UnitMap> units) { answers.push_back(std::move(units)); };

  // Heavy equipment only: no field, no chips, the switch decides.
  auto* heavyOnly = new FormArmyDialog(UnitMap{{U::tankGen4, 5}}, done, page);
  heavyOnly->show();
  EXPECT_EQ(findByName<QLabel>(heavyOnly, QStringLiteral("form-army-line"))->text(),
            QStringLiteral("في الاحتياط ") + Fmt::people(0) +
                QStringLiteral(": اكتب العدد الذي تريده كله دفعة واحدة"));
  EXPECT_TRUE(heavyOnly->findChildren<QLineEdit*>(QStringLiteral("form-army-amount")).isEmpty());
  EXPECT_TRUE(heavyOnly->findChildren<QWidget*>(QStringLiteral("form-army-chip-0")).isEmpty());
  auto* go = findByName<QAbstractButton>(heavyOnly, QStringLiteral("form-army-go"));
  EXPECT_TRUE(go->isEnabled());
  findByName<QAbstractButton>(heavyOnly, QStringLiteral("form-army-heavy"))->click();
  EXPECT_FALSE(go->isEnabled());
  findByName<QAbstractButton>(heavyOnly, QStringLiteral("form-army-heavy"))->click();
  go->click();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (UnitMap{{U::tankGen4, 5}}));
  delete heavyOnly;

  // Soldiers only: the chips and the field set the count; nothing to form disables the button.
  auto* soldiers = new FormArmyDialog(UnitMap{{U::infantry, 3}}, done, page);
  soldiers->show();
  EXPECT_TRUE(soldiers->findChildren<QWidget*>(QStringLiteral("form-army-heavy")).isEmpty());
  auto* field = findByName<QLineEdit>(soldiers, QStringLiteral("form-army-amount"));
  auto* formGo = findByName<QAbstractButton>(soldiers, QStringLiteral("form-army-go"));
  findByName<QAbstractButton>(soldiers, QStringLiteral("form-army-chip-0"))->click();
  EXPECT_EQ(field->text(), QStringLiteral("0"));
  EXPECT_FALSE(formGo->isEnabled());
  findByName<QAbstractButton>(soldiers, QStringLiteral("form-army-chip-2"))->click();
  EXPECT_EQ(field->text(), QStringLiteral("3"));
  EXPECT_EQ(field->cursorPosition(), 1);
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("70"));
  EXPECT_EQ(field->text(), QStringLiteral("70"));
  EXPECT_EQ(soldiers->state().n, 3);
  EXPECT_TRUE(formGo->isEnabled());
  findByName<QAbstractButton>(soldiers, QStringLiteral("form-army-cancel"))->click();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[1]);
  delete soldiers;
}

TEST_F(FormationsTabTest, WhereTheNewArmyForms) {
  using U = UnitType;
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    std::optional<int> province;
  };
  const Case cases[] = {
      {"the capital", [](GameState&) {}, province::arvCapital},
      {"the capital occupied",
       [](GameState& s) { s.provinces[province::arvCapital].occupier = country::baltora; },
       province::arvWest},
      {"the capital and the first province occupied",
       [](GameState& s) {
         s.provinces[province::arvCapital].occupier = country::baltora;
         s.provinces[province::arvWest].occupier = country::baltora;
       },
       province::arvNorth},
      {"a foreign province we occupy only",
       [](GameState& s) {
         for (ProvinceState& p : s.provinces)
           if (p.owner == 0) p.owner = country::baltora;
         s.provinces[province::kesMarsh].occupier = 0;
       },
       province::kesMarsh},
      {"nothing held",
       [](GameState& s) {
         for (ProvinceState& p : s.provinces)
           if (p.owner == 0) p.owner = country::baltora;
       },
       std::nullopt},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    own(s).depot.insertOrAssign(U::infantry, 100);
    k.setup(s);
    open(std::move(s));
    controller->simForTests().index.rebuild();
    EXPECT_EQ(formingProvince(*controller), k.province) << k.what;
  }
}

TEST_F(FormationsTabTest, FormingSendsTheCommandOrRefusesWithoutLand) {
  using U = UnitType;
  GameState s = fixtureState();
  own(s).depot.insertOrAssign(U::infantry, 100);
  own(s).depot.insertOrAssign(U::apc, 4);
  openTab(std::move(s));
  goOnline();

  // Through the tab: the reserve button, the dialog, then the command for the capital.
  button(QStringLiteral("formations-form-army"))->click();
  runFrame();
  ASSERT_TRUE(findByName<FormArmyDialog>(&app, QStringLiteral("form-army-dialog")));
  button(QStringLiteral("form-army-chip-1"))->click();
  button(QStringLiteral("form-army-go"))->click();
  runFrame();
  test::runDeferredDeletes();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0],
            GameCommand::createArmy(province::arvCapital, UnitMap{{U::infantry, 50}, {U::apc, 4}}));
  session.answer(CommandResult::done("تشكّلت الفرقة"));
  EXPECT_EQ(toast(), QStringLiteral("تشكّلت الفرقة")) << "the engine's own text";

  // Holding no land: the card says why and sends nothing.
  currentToast()->remove();
  for (ProvinceState& p : controller->stateForTests().provinces)
    if (p.owner == 0) p.owner = country::baltora;
  controller->simForTests().index.rebuild();
  formArmy(page, *controller, UnitMap{{U::infantry, 10}});
  EXPECT_EQ(toast(), QStringLiteral("يجب تشكيل الجيش في أرض نسيطر عليها"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(session.sent.size(), 1u);
}

TEST_F(FormationsTabTest, AnArmyOfBatteriesBecomesASite) {
  using U = UnitType;
  GameState s = fixtureState();
  own(s).depot.insertOrAssign(U::shortRangeAirDefense, 3);
  own(s).depot.insertOrAssign(U::infantry, 20);
  open(std::move(s));
  controller->simForTests().index.rebuild();
  formArmy(page, *controller, UnitMap{{U::shortRangeAirDefense, 3}});
  EXPECT_EQ(toast(), QStringLiteral("تشكّلت موقع دفاع جوي بارسان"));
  const Army& made = controller->state().armies.back();
  EXPECT_TRUE(DefenseCommand::isSite(made));
  EXPECT_EQ(made.stance, ArmyStance::defend);
  EXPECT_EQ(formationsView(*controller).sites, 1);
  EXPECT_TRUE(formationsView(*controller).armies.empty());
}

TEST_F(FormationsTabTest, TheSheetShowsTheTabAndRebuildsIt) {
  GameState s = fixtureState();
  own(s).depot.insertOrAssign(UnitType::infantry, 100);
  open(std::move(s));
  showMilitarySheet(page, *controller, kMilitaryTabFormations);
  runFrame();
  EXPECT_TRUE(findByName<Formations>(&app, QStringLiteral("military-formations"))->isVisible());
  own().depot.insertOrAssign(UnitType::infantry, 0);
  Q_EMIT controller->changed();
  runFrame();
  test::runDeferredDeletes();
  EXPECT_FALSE(has(QStringLiteral("formations-reserves"))) << "the day's depot is read again";
}

class FormationsRealWorldTest : public test::GuidanceTest {
 protected:
  /// The button of that name on the tab as it stands now (each change rebuilds it).
  QAbstractButton* button(const QString& name) {
    test::runFrame();
    test::runDeferredDeletes();
    return findByName<QAbstractButton>(&app, name);
  }
  void press(const QString& name) {
    QAbstractButton* b = button(name);
    ASSERT_TRUE(b) << name.toStdString();
    b->click();
    test::runFrame();
    test::runDeferredDeletes();
  }
  QString toast() {
    test::runFrame();
    if (!currentToast() || currentToast()->removed()) return {};
    const QString text = currentToast()->text();
    error = currentToast()->error();
    currentToast()->remove();
    return text;
  }
  const Fleet* fleet(std::int64_t id) {
    for (const Fleet& f : controller->state().fleets)
      if (f.id == id) return &f;
    return nullptr;
  }
  AirWing* wing(std::int64_t id) {
    for (AirWing& w : controller->stateForTests().airWings)
      if (w.id == id) return &w;
    return nullptr;
  }

  bool error = false;
};

TEST_F(FormationsRealWorldTest, TheUsaFormsAnArmyAndCommandsItsFleetsAndWings) {
  play(loaded(GameAssets::load()), "USA", "world2026");
  GameState& state = controller->stateForTests();
  const WorldAtlas& atlas = state.atlasRef();
  const int usa = state.player;
  CountryState& own = state.countries[static_cast<std::size_t>(usa)];
  own.depot.insertOrAssign(UnitType::infantry, own.depotCount(UnitType::infantry) + 20000);
  own.depot.insertOrAssign(UnitType::tankGen4, own.depotCount(UnitType::tankGen4) + 12);
  showMilitarySheet(page, *controller, kMilitaryTabFormations);
  test::runFrame();
  ASSERT_TRUE(findByName<Formations>(&app, QStringLiteral("military-formations")));

  // An army of every soldier and all the heavy equipment in reserve, at the capital.
  const std::size_t armies = state.armies.size();
  const int capital = atlas.countries[static_cast<std::size_t>(usa)].capitalProvince;
  press(QStringLiteral("formations-form-army"));
  press(QStringLiteral("form-army-go"));
  ASSERT_EQ(state.armies.size(), armies + 1);
  const Army& formed = state.armies.back();
  EXPECT_EQ(toast(), QStringLiteral("تشكّلت ") + qtext(formed.name));
  EXPECT_EQ(formed.province, capital);
  EXPECT_GE(formed.count(UnitType::infantry), 20000);
  EXPECT_EQ(own.depotCount(UnitType::infantry), 0);
  EXPECT_EQ(own.depotCount(UnitType::tankGen4), 0);
  EXPECT_TRUE(button(QStringLiteral("formation-army-") + QString::number(formed.id)));

  const int venezuela = atlas.indexById.at("VEN");
  const CommandResult declared = controller->simForTests().commands().apply(
      usa, GameCommand::declare(venezuela, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  controller->refresh();
  const QString enemy = qtext(state.nameOf(venezuela));

  // The first fleet blockades Venezuela, then sails to escort the first strait.
  std::int64_t fleetId = -1;
  for (const Fleet& f : state.fleets)
    if (f.owner == usa && !f.units.empty()) {
      fleetId = f.id;
      break;
    }
  ASSERT_GE(fleetId, 0) << "the USA has a fleet";
  const QString card = QStringLiteral("formation-fleet-") + QString::number(fleetId);
  press(card + QStringLiteral("-blockade-") + QString::number(venezuela));
  EXPECT_EQ(toast(), QStringLiteral("بدأ الحصار البحري على ") + enemy);
  EXPECT_EQ(fleet(fleetId)->mission, FleetMission::blockade);
  EXPECT_EQ(fleet(fleetId)->targetCountry, std::optional<int>(venezuela));

  ASSERT_FALSE(atlas.straits.empty());
  const StraitDef& strait = atlas.straits.front();
  press(card + QStringLiteral("-straits"));
  press(QStringLiteral("strait-") + qtext(strait.id) + QStringLiteral("-escort"));
  EXPECT_EQ(toast(), QStringLiteral("انطلق الأسطول إلى ") + qtext(strait.nameAr) +
                         QStringLiteral(" ليفتحه ويحمي المرور فيه"));
  EXPECT_EQ(fleet(fleetId)->mission, FleetMission::escort);
  EXPECT_EQ(fleet(fleetId)->targetStrait, std::optional<std::string>(strait.id));
  EXPECT_FALSE(fleet(fleetId)->targetCountry);

  // A raid on Venezuela from the first landed wing within reach of one of its places.
  const std::vector<StrikeAim> aims = strikeAimsOf(*controller, venezuela);
  ASSERT_FALSE(aims.empty());
  std::int64_t raider = -1;
  StrikeAim aim;
  for (const AirWing& w : state.airWings) {
    if (w.owner != usa || w.flying() || w.units.empty()) continue;
    for (const StrikeAim& a : aims)
      if (atlas.distanceKm(w.base, static_cast<int>(a.province)) * 1.5 < wingRaidRange(w)) {
        raider = w.id;
        aim = a;
        break;
      }
    if (raider >= 0) break;
  }
  ASSERT_GE(raider, 0) << "no American wing reaches Venezuela";
  bool unpermitted = false;
  for (const AirCrossing& c :
       controller->sim().airspace().route(usa, wing(raider)->base, static_cast<int>(aim.province)))
    unpermitted |= !c.permitted;
  test::ScriptedDialogs dialogs;
  if (unpermitted) dialogs.answers.push_back(true);
  const QString wingCard = QStringLiteral("formation-wing-") + QString::number(raider);
  press(wingCard + QStringLiteral("-raid"));
  navigator.complete<PickStrikeTarget>(navigator.requests.size() - 1, aim);
  EXPECT_EQ(dialogs.asked.size(), unpermitted ? 1 : 0);
  const QString raided = toast();
  if (wing(raider)->mission == AirMission::strike) {
    EXPECT_EQ(raided, QStringLiteral("بدأت الغارات على ") + aim.name);
    EXPECT_EQ(wing(raider)->target, std::optional<int>(static_cast<int>(aim.province)));
  } else {
    EXPECT_TRUE(error) << "a refused raid toasts the engine's sentence: " << raided.toStdString();
    EXPECT_FALSE(raided.isEmpty());
  }

  // A raid on a country we are not at war with: the engine refuses, nothing changes.
  const int canada = atlas.indexById.at("CAN");
  const std::vector<StrikeAim> peaceful = strikeAimsOf(*controller, canada);
  ASSERT_FALSE(peaceful.empty());
  const AirMission before = wing(raider)->mission;
  const bool crossing = [&] {
    for (const AirCrossing& c : controller->sim().airspace().route(
             usa, wing(raider)->base, static_cast<int>(peaceful.front().province)))
      if (!c.permitted) return true;
    return false;
  }();
  const bool inReach = atlas.distanceKm(wing(raider)->base, static_cast<int>(peaceful.front().province)) <=
                       wingRaidRange(*wing(raider));
  if (inReach && crossing) dialogs.answers.push_back(true);
  press(wingCard + QStringLiteral("-raid"));
  navigator.complete<PickStrikeTarget>(navigator.requests.size() - 1, peaceful.front());
  EXPECT_FALSE(toast().isEmpty());
  EXPECT_TRUE(error);
  EXPECT_EQ(wing(raider)->mission, before);

  // A landed wing takes off to the first airfield offered: a new one at home, with room for any wing, among
  // them.
  for (int p : controller->sim().index.controlled(usa)) {
    ProvinceState& field = state.provinces[static_cast<std::size_t>(p)];
    if (field.find(BuildingType::airBase)) continue;
    field.buildings.push_back({.type = BuildingType::airBase, .level = 50, .condition = 1});
    break;
  }
  controller->simForTests().index.rebuild();
  std::int64_t mover = -1;
  std::vector<AirfieldRowView> fields;
  for (const AirWing& w : state.airWings)
    if (w.owner == usa && !w.flying() && w.id != raider) {
      fields = airfieldRows(*controller, w);
      if (!fields.empty()) {
        mover = w.id;
        break;
      }
    }
  ASSERT_GE(mover, 0) << "an American wing can move";
  press(QStringLiteral("formation-wing-") + QString::number(mover) + QStringLiteral("-rebase"));
  press(QStringLiteral("airfield-") + QString::number(fields.front().province));
  const QString moved = toast();
  EXPECT_TRUE(moved.startsWith(QStringLiteral("أقلع السرب إلى ") + fields.front().name +
                               QStringLiteral(": يصل بعد ")))
      << moved.toStdString();
  EXPECT_FALSE(error);
  // The aircraft fly as a wing bound for that airfield.
  EXPECT_TRUE(std::any_of(state.airWings.begin(), state.airWings.end(), [&](const AirWing& w) {
    return w.owner == usa && w.flying() && w.base == fields.front().province;
  }));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
