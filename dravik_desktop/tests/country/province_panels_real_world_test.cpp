// The province and electricity sheets on the real worlds, opened through the
// Navigator and acting through the CommandExecutor: Egypt of 2026 builds a
// plant from the energy menu, upgrades and demolishes a facility, is refused a
// start without a change to its world, and reads the same figures in the
// electricity sheet as the power report; a kingdom of 1200 opens the menu on a
// medieval category with medieval names. Pictures go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <cmath>

#include "core/qt_text.h"
#include "features/country/province_sheet.h"
#include "features/economy/power_sheet.h"
#include "support/real_world_panel_test.h"
#include "support/scripted_dialogs.h"

#include "engine/economy/power_report.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/era.h"

namespace dravik {
// The inline namespace lets the rest of dravik's code name these helpers and the fixture without
// qualification, while they still belong to a scope named by the macro.
inline namespace DRAVIK_UNITY_ID {

using test::runDeferredDeletes;
using test::runFrame;

/// The one control of that name once the pages a rebuild replaced are gone.
template <class T = QWidget>
T* worldFind(QWidget* root, const QString& name) {
  // A widget handed to deleteLater stays in its parent's child list until the deferred delete is
  // handled. Without this step a search right after a rebuild could meet the replaced control and
  // its successor under the same name.
  test::runDeferredDeletes();
  return test::findByName<T>(root, name);
}

/// Whether no control of that name and kind stands in `root`.
template <class T = QWidget>
bool worldNone(QWidget* root, const QString& name) {
  // Absence needs the same flush: a control waiting for deletion would still count as present. The
  // check is by type as well as name, so a widget of another class with this name does not count.
  test::runDeferredDeletes();
  return root->findChildren<T*>(name).isEmpty();
}

class ProvincePanelsRealWorldTest : public test::RealWorldPanelTest {
 protected:
  // Returns a reference into the live state, so a write takes effect at once without passing
  // through a command. Sheets learn of it through controller->refresh(); the refusal step of the
  // Egypt test leaves that call out on purpose.
  CountryState& own() {
    return controller->stateForTests()
        .countries[static_cast<std::size_t>(controller->stateForTests().player)];
  }

  // Replaces the fixture's controller with one on the medieval assets and scenario. A failed
  // ASSERT leaves just this function, not the test, so the caller checks isMedieval() before it
  // goes on.
  void start1200(const char* country) {
    QFuture<GameAssetsPtr> loading = GameAssets::medieval();
    ASSERT_TRUE(test::await(loading));
    ScenarioBuilder builder(loading.result()->atlas, loading.result()->catalog);
    controller = std::make_unique<GameController>(
        loading.result(), profile, builder.build(Difficulty::normal, country, kMedievalScenario, 7),
        SaveService(dir.path() + QStringLiteral("/saves")));
  }

  // Without the environment variable this returns before the half-second wait, so an ordinary run
  // pays nothing for its many calls.
  void shoot(const QString& name) {
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    if (shots.isEmpty()) return;
    QTest::qWait(500);  // only for the picture: the sheet has slid in
    QDir().mkpath(QString::fromLocal8Bit(shots));
    app.grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  /// The sheet of a province, opened as the map would open it.
  ProvinceSheet* openProvince(int province, bool openBuild,
                              std::optional<BuildingCategory> category = std::nullopt) {
    // Sheets opened earlier must be closed and deleted first: the search below goes by the name
    // "province-sheet" alone and could otherwise return the previous province's sheet.
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    runFrame();
    runDeferredDeletes();
    navigate(page, controller.get(),
             ShowProvinceSheet{.province = province, .openBuild = openBuild, .category = category});
    settle();
    ProvinceSheet* sheet = app.findChild<ProvinceSheet*>(QStringLiteral("province-sheet"));
    // A function that returns a value cannot use ASSERT, so a missing sheet is recorded here and
    // the caller must still test the pointer before using it.
    EXPECT_NE(sheet, nullptr);
    return sheet;
  }

  // Waits for a message, reads its text and error flag, then removes it so that the next call
  // cannot read the same one again. If none appears in time the result is an empty text and false,
  // which fails the comparison with an expected text.
  std::pair<QString, bool> toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); })) return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }

  // click() does nothing on a disabled button, so a press that was not possible shows up later as
  // a missing toast or project, not here. A failed ASSERT ends just this helper.
  void press(QWidget* in, const QString& name) {
    runDeferredDeletes();
    auto* button = worldFind<QAbstractButton>(in, name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
    runFrame();
  }

  // A closed route can remain a child of the window until it is deleted, so closed ones are passed
  // over. Null means that no such dialog is open.
  DialogRoute* dialog(const char* name) {
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (d->objectName() == QLatin1String(name) && !d->closed()) return d;
    return nullptr;
  }
};

TEST_F(ProvincePanelsRealWorldTest, EgyptBuildsUpgradesDemolishesAndReadsItsPower) {
  play("EGY");
  // A large treasury keeps money from refusing the first start, and the emptied construction list
  // lets the test address its own projects as entries 0 and 1.
  own().treasury = 1e6;
  own().construction.clear();
  controller->refresh();
  const std::optional<int> home = powerBuildProvince(*controller);
  ASSERT_TRUE(home);

  // The power sheet's build button leads to the energy menu of that province.
  showPowerSheet(page, *controller);
  settle();
  auto* power = app.findChild<PowerSheet*>(QStringLiteral("power"));
  ASSERT_NE(power, nullptr);
  // The expected figures come straight from the simulation and pass through the same mw()
  // formatter as the labels, so both sides are rounded alike. With a supply of 100 and a demand of
  // 120 the balance label must read as mw(-20).
  const PowerReport report = PowerReport::of(controller->sim(), controller->state().player);
  EXPECT_EQ(worldFind<QLabel>(power, QStringLiteral("power-supply"))->text(), mw(report.supply));
  EXPECT_EQ(worldFind<QLabel>(power, QStringLiteral("power-demand"))->text(), mw(report.demand));
  EXPECT_EQ(worldFind<QLabel>(power, QStringLiteral("power-balance"))->text(),
            mw(report.supply - report.demand));
  shoot(QStringLiteral("power-egy"));
  press(power, QStringLiteral("power-build"));
  settle();
  ProvinceSheet* sheet = nullptr;
  for (ProvinceSheet* s : app.findChildren<ProvinceSheet*>())
    if (s->state().province() == *home) sheet = s;
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->onBuild());
  ASSERT_EQ(sheet->menu()->state().category(), BuildingCategory::energy);
  shoot(QStringLiteral("province-build-egy"));

  // plant points into this local copy of the view, so the copy must outlive it. The treasury is
  // read before the press, because the press spends from it.
  const BuildMenuView menu = sheet->menu()->state().view();
  const BuildOptionView* plant = nullptr;
  for (const BuildOptionView& o : menu.options)
    if (!plant && o.allowed) plant = &o;
  ASSERT_NE(plant, nullptr);
  const BuildingType type = plant->type;
  const double cost = plant->cost;
  const double treasury = own().treasury;
  press(sheet, QStringLiteral("build-") + qtext(toName(type)));
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("بدأ إنشاء ") + qtext(buildingDef(type).name), false));
  ASSERT_EQ(own().construction.size(), 1u);
  EXPECT_EQ(own().construction[0].province, *home);
  EXPECT_EQ(own().construction[0].type, type);
  EXPECT_NEAR(own().treasury, treasury - cost, 1e-6);

  // A refusal the card could not know of: the engine's text, and the world as it was.
  own().treasury = 0;
  // The snapshot is taken after the treasury is emptied, so the comparison further down covers the
  // refused click and not the test's own write.
  const std::string before = controller->state().toText();
  // The menu has not been rebuilt since: the first card still open sends its start.
  runDeferredDeletes();
  QAbstractButton* open = nullptr;
  // Category chips share the "build-" prefix: "build-chip-energy" would match the first test, so
  // chips are ruled out by their longer prefix. The first enabled button that remains is kept.
  for (QAbstractButton* b : sheet->menu()->findChildren<QAbstractButton*>())
    if (!open && b->objectName().startsWith(QLatin1String("build-")) &&
        !b->objectName().startsWith(QLatin1String("build-chip")) && b->isEnabled())
      open = b;
  ASSERT_NE(open, nullptr);
  open->click();
  const auto [refusal, failed] = toast();
  EXPECT_TRUE(failed);
  EXPECT_TRUE(refusal.startsWith(QStringLiteral("الخزينة لا تكفي ("))) << refusal.toStdString();
  EXPECT_EQ(controller->state().toText(), before);
  own().treasury = 1e6;

  // An upgrade and a demolition in the first province with a building that can be upgraded.
  int site = -1;
  int row = -1;
  // Once site is set the condition stops matching, so the first suitable row wins. A gdpFactor
  // above zero is required because the demolition below is checked by the fall in GDP, and r.index
  // is the row's position in the province's building list.
  for (int p : controller->sim().index.owned(controller->state().player)) {
    const ProvinceInfoView info = ProvinceSheetState(*controller, p).info();
    for (const FacilityRowView& r : info.facilities)
      if (site < 0 && r.end == FacilityEnd::upgrade && buildingDef(r.type).gdpFactor > 0 &&
          info.facilities.size() >= 2)
        site = p, row = r.index;
  }
  ASSERT_GE(site, 0);
  sheet = openProvince(site, false);
  ASSERT_NE(sheet, nullptr);
  shoot(QStringLiteral("province-info-egy"));
  // Copied before the upgrade and the demolition, since its type and level are still needed after
  // the building has been removed from the list.
  const BuildingInstance target =
      controller->state().provinces[static_cast<std::size_t>(site)].buildings[static_cast<std::size_t>(row)];
  press(sheet, QStringLiteral("facility-") + QString::number(row) + QStringLiteral("-upgrade"));
  ASSERT_NE(dialog("upgrade-preview"), nullptr);
  shoot(QStringLiteral("province-upgrade-egy"));
  press(dialog("upgrade-preview"), QStringLiteral("upgrade-yes"));
  EXPECT_EQ(toast(),
            std::make_pair(QStringLiteral("بدأت ترقية ") + qtext(buildingDef(target.type).name), false));
  // The plant started earlier is still entry 0, so the upgrade is entry 1. Its level is the one
  // being built towards: a facility at level 2 gives a project of level 3.
  ASSERT_EQ(own().construction.size(), 2u);
  EXPECT_EQ(own().construction[1].province, site);
  EXPECT_EQ(own().construction[1].level, target.level + 1);

  // Read after the upgrade has started and before the demolition, so the difference belongs to the
  // demolition.
  const double gdp = own().gdp;
  const BuildingDef& def = buildingDef(target.type);
  {
    // The block limits the scripted yes to this one confirmation.
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    press(sheet, QStringLiteral("facility-") + QString::number(row) + QStringLiteral("-demolish"));
  }
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("تمت الإزالة"), false));
  // Demolition takes half of cost times gdpFactor off the GDP, with a floor of 1. With a GDP of
  // 1000, a cost of 200 and a factor of 0.1 the loss is 10 and 990 remains; a GDP of 5 would stop
  // at 1.
  EXPECT_NEAR(own().gdp,
              std::max(1.0, gdp - def.costAtLevel(static_cast<int>(target.level)) * def.gdpFactor * 0.5),
              1e-6);
  // Qt's default text format guesses whether a text is markup. Plain text makes the labels show
  // names literally, whatever characters they hold.
  for (QLabel* label : sheet->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(ProvincePanelsRealWorldTest, AKingdomOf1200OpensTheMenuOnAMedievalCategory) {
  start1200("FRA");
  ASSERT_TRUE(isMedieval());
  own().treasury = 1e5;
  controller->refresh();
  const std::optional<int> home = powerBuildProvince(*controller);
  ASSERT_TRUE(home);
  ProvinceSheet* sheet = openProvince(*home, true);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(sheet->onBuild());
  // No category was passed, so this is the menu's own starting choice; it has to be one that the
  // medieval chips contain, and energy is not among them.
  EXPECT_EQ(sheet->menu()->state().category(), BuildingCategory::mining);
  const BuildMenuView menu = sheet->menu()->state().view();
  EXPECT_EQ(menu.chips.size(), eraBuildingCategories().size());
  for (const BuildChipView& chip : menu.chips) EXPECT_NE(chip.category, BuildingCategory::energy);
  EXPECT_TRUE(worldNone(sheet, QStringLiteral("build-chip-energy")));
  ASSERT_FALSE(menu.options.empty());
  const BuildingDefMap& medieval = buildingDefsOf(Era::medieval);
  // A prefix is compared because a card may add the next level in brackets after the name.
  for (const BuildOptionView& o : menu.options)
    EXPECT_TRUE(o.name.startsWith(qtext(medieval.at(o.type).name)));
  shoot(QStringLiteral("province-build-1200"));

  press(sheet, QStringLiteral("province-tab-info"));
  shoot(QStringLiteral("province-info-1200"));
  const ProvinceInfoView info = sheet->state().info();
  for (const FacilityRowView& r : info.facilities) {
    EXPECT_TRUE(r.title.startsWith(qtext(medieval.at(r.type).name)));
    // The preview is declined, so no project starts and the info read before the loop still
    // describes the world for the rows that follow.
    if (r.end == FacilityEnd::upgrade && !dialog("upgrade-preview")) {
      press(sheet, QStringLiteral("facility-") + QString::number(r.index) + QStringLiteral("-upgrade"));
      shoot(QStringLiteral("province-upgrade-1200"));
      press(dialog("upgrade-preview"), QStringLiteral("upgrade-no"));
    }
  }
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  showPowerSheet(page, *controller);
  settle();
  ASSERT_NE(app.findChild<PowerSheet*>(QStringLiteral("power")), nullptr);
  shoot(QStringLiteral("power-1200"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
