// The province sheet on the fixture world: who may build where, the holder,
// tiles, deposits, facility rows with their controls by ownership, occupation,
// nuclear scar, knowledge and level, the armies, the daily balance text, the
// upgrade dialog and both actions through the executor; then the build menu's
// chips, status line and cards as the engine's check answers them, and the
// sheet built offscreen with its tabs following the world.
#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <set>

#include "core/qt_text.h"
#include "features/country/province_sheet.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/facility_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "rules/research_branches.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;
using test::runDeferredDeletes;
using test::runFrame;

/// The one control of that name once the pages a rebuild replaced are gone.
template <class T = QWidget>
T* sheetFind(QWidget* root, const QString& name) {
  // Runs the pending deletions first, so that a control replaced by a rebuild cannot be found next
  // to the one that took its place.
  test::runDeferredDeletes();
  return test::findByName<T>(root, name);
}

/// Whether no control of that name and kind stands in `root`.
template <class T = QWidget>
bool sheetNone(QWidget* root, const QString& name) {
  // A widget still waiting for deletion would make this false. Passing a narrower T asks a
  // narrower question: the army test uses it to show that a row exists as a widget but not as a
  // button.
  test::runDeferredDeletes();
  return root->findChildren<T*>(name).isEmpty();
}

using B = BuildingType;
using Cat = BuildingCategory;

// The tests write to the live state, refresh the controller, and then read either the plain view
// structs or the widgets. The helpers that return a view or a sheet refresh on their own; code
// that changes the state under an open sheet must do so itself.
class ProvinceSheetTest : public test::GuidanceTest {
 protected:
  // Money and research are set high so that neither stands in the way of a start. A test that
  // wants a particular refusal then lowers just that one value, such as the treasury to 0 or one
  // branch below its required level.
  void SetUp() override {
    GuidanceTest::SetUp();
    open(fixtureState());
    own().treasury = 1e6;
    for (TechBranch branch : allValues<TechBranch>()) own().tech.insertOrAssign(branch, 10);
  }

  ProvinceState& at(int p) { return controller->stateForTests().provinces[static_cast<std::size_t>(p)]; }
  int player() { return controller->state().player; }
  // Appends, so the new building's index is the previous size of the list, and the facility-N
  // names in the tests rely on that order. It does not refresh; a sheet that is already open needs
  // a refresh afterwards.
  void add(int p, B type, std::int64_t level = 1, double condition = 1) {
    at(p).buildings.push_back({.type = type, .level = level, .condition = condition});
  }
  // Refreshes before reading and hands back a view by value, so a view taken earlier keeps its
  // figures when the state changes later in the same test.
  ProvinceInfoView info(int p) {
    controller->refresh();
    return ProvinceSheetState(*controller, p).info();
  }
  // Builds the sheet directly on the page, without a navigator, at a fixed size, and shows it for
  // one frame so that visibility checks and clicks work. The page owns it as its parent.
  ProvinceSheet* sheet(int p, bool openBuild = false, std::optional<Cat> category = std::nullopt) {
    controller->refresh();
    auto* view = new ProvinceSheet(*controller, p, openBuild, category, page);
    view->resize(480, 860);
    view->show();
    runFrame();
    return view;
  }
  // Removing the message after reading it keeps one action's toast from being taken for the next
  // one's. A timeout gives an empty text, which cannot equal an expected message.
  std::pair<QString, bool> toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); })) return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }
  // The reference points into the view that was passed in. Calling it on a temporary, as in
  // tile(info(p), "place").value, works because the temporary lives until the end of the full
  // expression; storing the reference would outlive the view.
  static const ProvinceTileView& tile(const ProvinceInfoView& view, const char* key) {
    for (const ProvinceTileView& t : view.tiles)
      if (t.key == QLatin1String(key)) return t;
    ADD_FAILURE() << key;
    return view.tiles.front();
  }
  /// The first catalogue type that the predicate accepts.
  template <class F>
  static B firstType(F accept) {
    // Takes the first match in catalogue order among types that the current era builds, so the
    // tests depend on properties of a building and not on a named one. When nothing matches, the
    // failure is recorded and a fallback type is returned just to satisfy the signature.
    for (const auto& [type, def] : buildingDefs())
      if (eraBuilds(type) && accept(def)) return type;
    ADD_FAILURE() << "no such type";
    return B::oilField;
  }
  /// The first type of the category the engine lets the rich player start in the province.
  B startable(Cat category, int province) {
    // Asks the engine's own check, so the answer holds for the state at the time of the call:
    // treasury, research, occupation and running projects must be set up before it.
    controller->refresh();
    for (const auto& [type, def] : buildingDefs())
      if (def.category == category && controller->sim().build().check(player(), province, type).ok)
        return type;
    ADD_FAILURE() << "nothing to start";
    return B::oilField;
  }
  DialogRoute* dialog(const char* name) {
    for (DialogRoute* d : app.findChildren<DialogRoute*>())
      if (d->objectName() == QLatin1String(name) && !d->closed()) return d;
    return nullptr;
  }
};

// ---- Who may build, and what the information tab says -----------------------------------------------

TEST_F(ProvinceSheetTest, OnlyAFreeUnscarredProvinceOfOurOwnIsBuildable) {
  // Against the first row, the next two spoil one condition each: an occupier, then a nuclear
  // scar. The last two are free and unscarred but not ours. An occupier of -1 stands for no
  // occupation.
  const struct {
    const char* what;
    int province;
    int occupier;
    bool scar;
    bool buildable;
  } cases[] = {
      {"own", province::arvWest, -1, false, true},
      {"own, occupied", province::arvNorth, country::kestria, false, false},
      {"own, scarred", province::arvCape, -1, true, false},
      {"foreign", province::kesCapital, -1, false, false},
      {"neutral", province::frontier, -1, false, false},
  };
  for (const auto& c : cases) {
    // Written for every case, including -1, so the result does not depend on what the fixture has
    // set for that province.
    at(c.province).occupier = c.occupier;
    if (c.scar) at(c.province).nuclearScar = NuclearScar{.attacker = country::kestria};
    EXPECT_EQ(provinceBuildable(controller->state(), c.province), c.buildable) << c.what;
  }
}

TEST_F(ProvinceSheetTest, TheTilesReadTheHolderGroundAndUnrest) {
  at(province::arvCapital).infrastructure = 5;
  // The two unrest values straddle the colour limit. Exactly 50 is still green, while 50.6 is
  // already red and is shown rounded as 51.
  at(province::arvCapital).unrest = 50;
  at(province::arvSteppe).unrest = 50.6;
  at(province::arvSteppe).occupier = country::kestria;
  const ProvinceInfoView capital = info(province::arvCapital);
  ASSERT_EQ(capital.tiles.size(), 8u);
  EXPECT_EQ(tile(capital, "owner").value, qtext(controller->state().nameOf(country::arvand)));
  EXPECT_TRUE(tile(capital, "owner").sub.isEmpty());
  EXPECT_EQ(tile(capital, "infrastructure").value, QStringLiteral("5 / 8"));
  EXPECT_EQ(tile(capital, "unrest").value, QStringLiteral("50"));
  EXPECT_EQ(tile(capital, "unrest").color, Kit::green);
  EXPECT_EQ(tile(capital, "place").value, QStringLiteral("ساحلي · نهر"));
  EXPECT_EQ(tile(capital, "terrain").value, QStringLiteral("حضري"));

  // The steppe is ours but held by another country, so the owner tile still names the owner and
  // the occupier goes into its second line, which is empty for the unoccupied capital.
  const ProvinceInfoView steppe = info(province::arvSteppe);
  EXPECT_EQ(tile(steppe, "unrest").value, QStringLiteral("51"));
  EXPECT_EQ(tile(steppe, "unrest").color, Kit::red);
  EXPECT_EQ(tile(steppe, "place").value, QStringLiteral("داخلي"));
  EXPECT_EQ(tile(steppe, "owner").sub,
            QStringLiteral("تحت احتلال ") + qtext(controller->state().nameOf(country::kestria)));
  EXPECT_EQ(tile(info(province::arvHighland), "place").value, QStringLiteral("داخلي · نهر"));
  EXPECT_EQ(tile(info(province::frontier), "owner").value, QStringLiteral("أرض محايدة"));
}

TEST_F(ProvinceSheetTest, DepositsAreNamedByTheirGoodAndSizedInWords) {
  // The sizes cover the four words: 0 and 1 share the smallest, then come 2 and 3, and 7 takes the
  // largest. "stardust" belongs to no good, so its raw key becomes the label and its icon stays
  // empty. The rows keep the order of insertion.
  auto& deposits = at(province::arvWest).deposits;
  deposits.clear();
  deposits.insertOrAssign("oil", 0);
  deposits.insertOrAssign("stardust", 2);
  deposits.insertOrAssign("coal", 3);
  deposits.insertOrAssign("iron", 7);
  const ProvinceInfoView view = info(province::arvWest);
  ASSERT_EQ(view.deposits.size(), 4u);
  const Good oil = *goodForDeposit("oil");
  EXPECT_EQ(view.deposits[0].label, qtext(goodDef(oil).name) + QStringLiteral(" (قليل)"));
  EXPECT_EQ(view.deposits[0].icon, goodDef(oil).icon);
  EXPECT_EQ(view.deposits[1].label, QStringLiteral("stardust (متوسط)"));
  EXPECT_TRUE(view.deposits[1].icon.empty());
  EXPECT_TRUE(view.deposits[2].label.endsWith(QStringLiteral(" (كبير)")));
  EXPECT_TRUE(view.deposits[3].label.endsWith(QStringLiteral(" (هائل)")));
  EXPECT_EQ(depositSizeWord(1), QStringLiteral("قليل"));
}

TEST_F(ProvinceSheetTest, FacilityRowsShowConditionAndTheirControlsByWhoHoldsTheProvince) {
  const B multi =
      firstType([](const BuildingDef& d) { return d.maxLevel >= 2 && d.category != Cat::infrastructure; });
  const B single = firstType([](const BuildingDef& d) { return d.maxLevel == 1; });
  // The engine's limit for this country is one above the catalogue's. A limit of 3 in the
  // catalogue means 4 here, so a building at level 3 can still be upgraded and one at level 4
  // cannot.
  const int top = controller->sim().facilities().maxLevel(player(), buildingDef(multi));
  ASSERT_EQ(top, buildingDef(multi).maxLevel + 1) << "the fixture's Arvand is a small country";
  add(province::arvWest, multi, 1, 0.7);
  add(province::arvWest, multi, buildingDef(multi).maxLevel,
      0.69);                                 // the catalogue's top: a small country goes on
  add(province::arvWest, multi, top, 0.99);  // its own top
  add(province::arvWest, single, 1, 0.98);
  const ProvinceInfoView view = info(province::arvWest);
  ASSERT_EQ(view.facilities.size(), 4u);
  EXPECT_EQ(view.facilitiesTitle, QStringLiteral("المنشآت (4)"));
  EXPECT_FALSE(view.limited);
  // The four conditions sit at the limits. 0.70 counts as sound and 0.69 does not; 0.98 still
  // shows a damage text and 0.99 shows none. The last two rows offer no upgrade, one being at the
  // country's own top and the other a single-level type.
  const struct {
    bool sound;
    std::optional<QString> damage;
    FacilityEnd end;
  } rows[] = {
      {true, QStringLiteral("الحالة 70% (تُصلح تدريجياً)"), FacilityEnd::upgrade},
      {false, QStringLiteral("الحالة 69% (تُصلح تدريجياً)"), FacilityEnd::upgrade},
      {true, std::nullopt, FacilityEnd::none},
      {true, QStringLiteral("الحالة 98% (تُصلح تدريجياً)"), FacilityEnd::none},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const FacilityRowView& row = view.facilities[i];
    EXPECT_EQ(row.index, static_cast<int>(i));
    EXPECT_EQ(row.sound, rows[i].sound) << i;
    EXPECT_EQ(row.damage, rows[i].damage) << i;
    EXPECT_EQ(row.end, rows[i].end) << i;
    EXPECT_TRUE(row.demolish) << i;
  }
  EXPECT_EQ(view.facilities[0].title, qtext(buildingDef(multi).name) + QStringLiteral(" · مستوى 1"));
  EXPECT_EQ(view.facilities[0].upgradeCost, Fmt::moneyShort(controller->sim().build().upgradeCost(
                                                player(), at(province::arvWest).buildings[0])));

  // Occupied: a running upgrade keeps its progress, nothing else is offered.
  at(province::arvWest).occupier = country::kestria;
  // days counts what is left: 5 of 20 days remaining means (20 - 5) / 20 = 75% done, and the time
  // shown is for the remaining 5. The project's level 2 ties it to the first row, which stands at
  // level 1.
  own().construction.push_back(
      {.province = province::arvWest, .type = multi, .level = 2, .days = 5, .totalDays = 20, .cost = 10});
  const ProvinceInfoView held = info(province::arvWest);
  EXPECT_EQ(held.facilities[0].end, FacilityEnd::upgrading);
  EXPECT_EQ(held.facilities[0].progress, QStringLiteral("ترقية 75%"));
  EXPECT_EQ(held.facilities[0].progressDays, durations::playTime(controller->state().settings, 5));
  for (const FacilityRowView& row : held.facilities) {
    EXPECT_NE(row.end, FacilityEnd::upgrade);
    EXPECT_FALSE(row.demolish);
  }
}

// A plant we are building stands in the list after the built ones, with its progress and nothing to press;
// an upgrade under way stays on its facility's row, and another province's work is not listed here.
TEST_F(ProvinceSheetTest, AFacilityBeingBuiltIsListedWithItsProgress) {
  const B multi =
      firstType([](const BuildingDef& d) { return d.maxLevel >= 2 && d.category != Cat::infrastructure; });
  const B single = firstType([](const BuildingDef& d) { return d.maxLevel == 1; });
  add(province::arvWest, multi, 1);
  // This project comes first in the list on purpose. It must not appear in the other province's
  // rows, yet it still takes up position 0, which shifts the positions of those after it.
  own().construction.push_back(
      {.province = province::arvNorth, .type = single, .level = 1, .days = 9, .totalDays = 10});
  own().construction.push_back(
      {.province = province::arvWest, .type = multi, .level = 2, .days = 5, .totalDays = 20});
  // Level 1 marks a new building, where the level 2 project above is an upgrade of the one that
  // stands. With 6 of 24 days left it is also 75% done, so the two rows are told apart by their
  // wording and not by the number.
  own().construction.push_back(
      {.province = province::arvWest, .type = single, .level = 1, .days = 6, .totalDays = 24});
  const ProvinceInfoView view = info(province::arvWest);
  ASSERT_EQ(view.facilities.size(), 2u);
  EXPECT_EQ(view.facilities[0].progress, QStringLiteral("ترقية 75%"));
  const FacilityRowView& site = view.facilities[1];
  // A site has no place in the building list yet, hence -1. It is identified by its position in
  // the country's construction list: 2, after the other province's project and the upgrade.
  EXPECT_EQ(site.index, -1);
  EXPECT_EQ(site.project, 2);
  EXPECT_EQ(site.type, single);
  EXPECT_EQ(site.title, qtext(buildingDef(single).name) + QStringLiteral(" · قيد الإنشاء"));
  EXPECT_EQ(site.end, FacilityEnd::upgrading);
  EXPECT_EQ(site.progress, QStringLiteral("إنشاء 75%"));
  EXPECT_EQ(site.progressDays, durations::playTime(controller->state().settings, 6));
  EXPECT_FALSE(site.demolish);
  // The count is of what stands there.
  EXPECT_EQ(view.facilitiesTitle, QStringLiteral("المنشآت (1)"));
  // The sheet shows the row under its own name, with no upgrade or demolition.
  ProvinceSheet* shown = sheet(province::arvWest);
  // The widget's name is made from the project position. A name made from the index would read
  // "facility--1", which the last check rules out.
  EXPECT_TRUE(test::findByName(shown, QStringLiteral("facility-new-2-progress")));
  EXPECT_FALSE(shown->findChild<QWidget*>(QStringLiteral("facility-new-2-demolish")));
  EXPECT_FALSE(shown->findChild<QWidget*>(QStringLiteral("facility--1")));
}

TEST_F(ProvinceSheetTest, AForeignProvincesRowsNeedKnowledgeOfFortyAndNeverHaveControls) {
  // One building could be upgraded if it were ours and the other has a single level, so the
  // missing controls below come from ownership and not from the building type.
  add(province::kesCapital, firstType([](const BuildingDef& d) { return d.maxLevel >= 2; }));
  add(province::kesCapital, firstType([](const BuildingDef& d) { return d.maxLevel == 1; }));
  // 39 and 40 are the two sides of the limit. Below it the rows are withheld, but the number of
  // buildings still shows in both the title and the tile.
  controller->stateForTests().setKnows(player(), country::kestria, 39);
  const ProvinceInfoView dim = info(province::kesCapital);
  EXPECT_EQ(dim.limited, QStringLiteral("معلوماتنا الاستخبارية عن هذا الإقليم محدودة"));
  EXPECT_TRUE(dim.facilities.empty());
  EXPECT_EQ(dim.facilitiesTitle, QStringLiteral("المنشآت (2)"));
  EXPECT_EQ(tile(dim, "buildings").value, QStringLiteral("2"));

  controller->stateForTests().setKnows(player(), country::kestria, 40);
  const ProvinceInfoView known = info(province::kesCapital);
  EXPECT_FALSE(known.limited);
  ASSERT_EQ(known.facilities.size(), 2u);
  for (const FacilityRowView& row : known.facilities) {
    EXPECT_EQ(row.end, FacilityEnd::none);
    EXPECT_FALSE(row.demolish);
  }

  // Land of no one shows its rows to anyone.
  add(province::frontier, B::oilField);
  // No knowledge is set for this province, and the row is listed all the same.
  EXPECT_EQ(info(province::frontier).facilities.size(), 1u);
}

TEST_F(ProvinceSheetTest, ArmiesReadByOwnerAndWar) {
  GameState& s = controller->stateForTests();
  s.armies.emplace_back(s.newId(), country::arvand, "الأول", province::arvWest,
                        UnitMap{{UnitType::infantry, 12}});
  s.armies.back().organization = 0.834;
  // The id is copied at once, since back() names a different army after the next emplace_back, and
  // the ids are needed later for the widget names.
  const std::int64_t ours = s.armies.back().id;
  s.armies.emplace_back(s.newId(), country::kestria, "الغازي", province::arvWest,
                        UnitMap{{UnitType::infantry, 5}});
  const std::int64_t enemy = s.armies.back().id;
  s.armies.emplace_back(s.newId(), country::sundar, "الضيف", province::arvWest,
                        UnitMap{{UnitType::infantry, 5}});
  // War is what separates the two foreign armies: Kestria's is described as hostile, Sundar's
  // merely as of unknown size. Our own shows 12 soldiers and an organization of 0.834 cut to 83%.
  startWar(s, country::arvand, country::kestria);
  const ProvinceInfoView view = info(province::arvWest);
  ASSERT_EQ(view.armies.size(), 3u);
  EXPECT_EQ(view.armies[0].sub, QStringLiteral("12 جندياً · تنظيم 83%"));
  EXPECT_TRUE(view.armies[0].own);
  EXPECT_EQ(view.armies[0].title, QStringLiteral("الأول — ") + qtext(s.nameOf(country::arvand)));
  EXPECT_EQ(view.armies[1].sub, QStringLiteral("قوة معادية · حجمها غير معروف"));
  EXPECT_FALSE(view.armies[1].own);
  EXPECT_EQ(view.armies[2].sub, QStringLiteral("حجم القوة غير معروف"));

  ProvinceSheet* body = sheet(province::arvWest);
  // This local hides the fixture's own() for the rest of the test. Our army's row is a button that
  // leads to the army sheet, while the enemy's row exists under its name but is not a button.
  auto* own = sheetFind<QAbstractButton>(body, QStringLiteral("province-army-") + QString::number(ours));
  ASSERT_NE(own, nullptr);
  own->click();
  EXPECT_EQ(navigator.last<ShowArmySheet>().army, ours);
  EXPECT_TRUE(sheetNone<QAbstractButton>(body, QStringLiteral("province-army-") + QString::number(enemy)));
  EXPECT_NE(sheetFind<QWidget>(body, QStringLiteral("province-army-") + QString::number(enemy)), nullptr);
}

TEST_F(ProvinceSheetTest, TheDailyBalanceListsOutputsPowerInputsAndPoints) {
  // Without outputs the text falls back to the description. Once figures are there they are
  // multiplied by the level, here 3: oil 2 becomes 6, power 50 becomes 150 and copper 0.5 becomes
  // 1.5. Outputs come first, then power, then inputs with a minus.
  BuildingDef def{.description = "وصف المنشأة"};
  EXPECT_EQ(buildingOutputText(def, 3), QStringLiteral("وصف المنشأة"));
  def.outputs.insertOrAssign(Good::oil, 2);
  def.power = 50;
  def.inputs.insertOrAssign(Good::copper, 0.5);
  const QString oil = qtext(goodDef(Good::oil).name), copper = qtext(goodDef(Good::copper).name);
  EXPECT_EQ(buildingOutputText(def, 3), QStringLiteral("+6 آلاف برميل ") + oil +
                                            QStringLiteral(" · +150 م.و · -1.5 طن ") + copper +
                                            QStringLiteral(" يومياً"));
  // Points scale with the level too: 1.25 at level 2 reads 2.5, and 1.5 at level 2 reads 3 with no
  // decimal part.
  BuildingDef arms{.productionPoints = 1.25};
  EXPECT_EQ(buildingOutputText(arms, 2), QStringLiteral("إنتاج عسكري 2.5/يوم يومياً"));
  arms.productionPoints = 1.5;
  EXPECT_EQ(buildingOutputText(arms, 2), QStringLiteral("إنتاج عسكري 3/يوم يومياً"));
  // Consuming power alone does not count as a figure worth listing, so a building with nothing but
  // negative power shows its description.
  BuildingDef user{.description = "يستهلك فقط", .power = -40};
  EXPECT_EQ(buildingOutputText(user, 1), QStringLiteral("يستهلك فقط"));
}

TEST_F(ProvinceSheetTest, TheUpgradePreviewComparesTheLevels) {
  // The type must produce power, use inputs and have effects, because the test reads one line or
  // note for each of these.
  const B plant =
      firstType([](const BuildingDef& d) { return d.power > 0 && !d.inputs.empty() && !d.effects.empty(); });
  add(province::arvWest, plant, 2, 0.8);
  const BuildingInstance& b = at(province::arvWest).buildings.back();
  const BuildingDef& def = buildingDef(plant);
  const UpgradePreviewView view = ProvinceSheetState(*controller, province::arvWest).preview(b);
  EXPECT_EQ(view.title, QStringLiteral("ترقية ") + qtext(def.name));
  ASSERT_GE(view.lines.size(), 3u);
  EXPECT_EQ(view.lines[0].label, QStringLiteral("المستوى"));
  EXPECT_EQ(view.lines[0].now, QStringLiteral("2"));
  EXPECT_EQ(view.lines[0].next, QStringLiteral("3"));
  const auto& [good, quantity] = *def.inputs.begin();
  const UpgradeLineView& input = view.lines[1 + def.outputs.size()];
  EXPECT_EQ(input.label, QStringLiteral("يستهلك يومياً"));
  EXPECT_EQ(input.now, qtext(goodAmount(good, quantity * 2)) + u' ' + qtext(goodDef(good).name));
  EXPECT_EQ(input.next, qtext(goodAmount(good, quantity * 3)));
  const UpgradeLineView& power = view.lines[1 + def.outputs.size() + def.inputs.size()];
  EXPECT_EQ(power.label, QStringLiteral("كهرباء ينتجها"));
  EXPECT_EQ(power.next, Fmt::count(def.power * 3) + QStringLiteral(" م.و"));
  EXPECT_TRUE(view.effectsNote);
  EXPECT_EQ(view.cost,
            QStringLiteral("الكلفة ") + Fmt::money(controller->sim().build().upgradeCost(player(), b)));
  // The damage is what is missing from the condition: 0.8 gives 20%.
  EXPECT_EQ(view.damage, QStringLiteral("المنشأة متضررة 20%: تعمل بنسبة حالتها حتى تُصلح"));
}

// The refinery's figures name its good, "وقود ومشتقات": in the dialog's fixed width they read whole, on two
// lines if need be, where the name was cut to "وقود ومشـ".
TEST_F(ProvinceSheetTest, TheUpgradeDialogShowsEveryFigureWhole) {
  add(province::arvWest, B::refinery, 3, 1);
  const UpgradePreviewView preview =
      ProvinceSheetState(*controller, province::arvWest).preview(at(province::arvWest).buildings.back());
  showUpgradePreview(page, preview, {});
  runFrame();
  auto* dialog = test::findByName<QWidget>(&app, QStringLiteral("upgrade-preview"));
  ASSERT_NE(dialog, nullptr);
  int checked = 0;
  for (std::size_t i = 0; i < preview.lines.size(); ++i) {
    for (const char* side : {"-now", "-next"}) {
      // The names follow the line's position and side, for example "upgrade-line-0-now". A label
      // that may wrap is measured by the height its text needs at the given width, one that may
      // not by the full width of its text.
      auto* label = test::findByName<QLabel>(
          dialog, QStringLiteral("upgrade-line-") + QString::number(i) + QString::fromLatin1(side));
      ASSERT_NE(label, nullptr);
      // The label's own measure: on one line its whole width, wrapped its height at the width it was given.
      if (label->wordWrap())
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
      else
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
      ++checked;
    }
  }
  // Two labels are checked per line, so a count above 2 shows that at least two lines were
  // measured and that the loop did not pass by having nothing to do.
  EXPECT_GT(checked, 2);
  for (DialogRoute* route : app.findChildren<DialogRoute*>()) route->close();
  runFrame();
}

TEST_F(ProvinceSheetTest, ABuildingIsFoundAgainAfterTheListChanged) {
  ProvinceState& site = at(province::arvWest);
  site.buildings = {{.type = B::oilField, .level = 1},
                    {.type = B::gasPlant, .level = 2},
                    {.type = B::gasPlant, .level = 3}};
  // A copy of what the sheet displayed, at index 1 with level 2. After the first erase index 1
  // holds the level 3 plant, so the stale index is not trusted and the match is found at 0.
  const BuildingInstance shown = site.buildings[1];
  EXPECT_EQ(facilityIndex(site, 1, shown), 1);
  site.buildings.erase(site.buildings.begin());
  EXPECT_EQ(facilityIndex(site, 1, shown), 0);
  // What is left is a gas plant of level 3. It has the right type but not the shown level, so the
  // answer is -1 and no other plant is taken in its place.
  site.buildings.erase(site.buildings.begin());
  EXPECT_EQ(facilityIndex(site, 1, shown), -1);
}

// ---- The actions, through the executor ------------------------------------------------------------

TEST_F(ProvinceSheetTest, UpgradeAndDemolishGoThroughTheirDialogs) {
  const B multi =
      firstType([](const BuildingDef& d) { return d.maxLevel >= 2 && d.category == Cat::infrastructure; });
  add(province::arvWest, multi);
  add(province::arvWest, multi, 2);  // a second level: the first one's upgrade is not its own
  ProvinceSheet* body = sheet(province::arvWest);
  const QString name = qtext(buildingDef(multi).name);

  // Looks the button up anew on each call, because a refresh may have replaced the row. The ASSERT
  // returns from the lambda and does not end the test.
  auto press = [&](const QString& control) {
    runDeferredDeletes();
    auto* button = sheetFind<QAbstractButton>(body, control);
    ASSERT_NE(button, nullptr) << control.toStdString();
    button->click();
    runFrame();
  };
  // Backing out sends nothing.
  press(QStringLiteral("facility-0-upgrade"));
  ASSERT_NE(dialog("upgrade-preview"), nullptr);
  sheetFind<QAbstractButton>(dialog("upgrade-preview"), QStringLiteral("upgrade-no"))->click();
  runFrame();
  EXPECT_TRUE(own().construction.empty());

  press(QStringLiteral("facility-0-upgrade"));
  sheetFind<QAbstractButton>(dialog("upgrade-preview"), QStringLiteral("upgrade-yes"))->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("بدأت ترقية ") + name, false));
  ASSERT_EQ(own().construction.size(), 1u);
  EXPECT_EQ(own().construction[0].level, 2);
  EXPECT_NE(sheetFind<QWidget>(body, QStringLiteral("facility-0-progress")), nullptr);

  // Gone while the dialog stood: the engine's own refusal.
  press(QStringLiteral("facility-1-upgrade"));
  // The building disappears without a refresh while the dialog is open, so the dialog still offers
  // its yes. The refusal arrives as an error toast, and the project count stays at the one started
  // before.
  at(province::arvWest).buildings.clear();
  sheetFind<QAbstractButton>(dialog("upgrade-preview"), QStringLiteral("upgrade-yes"))->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("المنشأة غير موجودة"), true));
  EXPECT_EQ(own().construction.size(), 1u);

  add(province::arvWest, multi);
  controller->refresh();
  test::ScriptedDialogs dialogs;
  // The answers are used in order: the first demolition is declined and the building stays, the
  // second is accepted. The questions asked are kept in confirms, where their wording is checked.
  dialogs.answers = {false, true};
  press(QStringLiteral("facility-0-demolish"));
  EXPECT_EQ(at(province::arvWest).buildings.size(), 1u);
  press(QStringLiteral("facility-0-demolish"));
  EXPECT_EQ(dialogs.confirms.back().title, QStringLiteral("هدم ") + name + QStringLiteral("؟"));
  EXPECT_EQ(dialogs.confirms.back().text,
            QStringLiteral("سيُفقد المبنى ويقل الناتج المحلي. لا يمكن التراجع."));
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("تمت الإزالة"), false));
  EXPECT_TRUE(at(province::arvWest).buildings.empty());
}

TEST_F(ProvinceSheetTest, AScarredProvinceOfOursShowsTheMemorialFirstAndTheEngineRefusesItsUpgrade) {
  const B multi = firstType([](const BuildingDef& d) { return d.maxLevel >= 2; });
  add(province::arvCape, multi);
  at(province::arvCape).nuclearScar = NuclearScar{.attacker = country::kestria};
  // The menu is requested but not granted: the province is ours, yet its scar makes it
  // unbuildable, so no menu exists and the tab bar is hidden.
  ProvinceSheet* body = sheet(province::arvCape, true);
  EXPECT_FALSE(body->onBuild());
  EXPECT_EQ(body->menu(), nullptr);
  EXPECT_FALSE(sheetFind<QWidget>(body, QStringLiteral("province-tabs"))->isVisible());
  auto* page = sheetFind<QWidget>(body, QStringLiteral("province-info"));
  ASSERT_NE(page, nullptr);
  auto* column = page->layout();
  ASSERT_GT(column->count(), 0);
  EXPECT_EQ(column->itemAt(0)->widget()->objectName(), QStringLiteral("province-memorial"));
  ASSERT_NE(sheetFind<QAbstractButton>(body, QStringLiteral("facility-0-demolish")), nullptr);
  // The row still offers the upgrade in a scarred province. The refusal comes after the yes, when
  // the command reaches the engine, and no project is added.
  sheetFind<QAbstractButton>(body, QStringLiteral("facility-0-upgrade"))->click();
  runFrame();
  sheetFind<QAbstractButton>(dialog("upgrade-preview"), QStringLiteral("upgrade-yes"))->click();
  const auto [text, error] = toast();
  EXPECT_TRUE(error);
  EXPECT_TRUE(text.contains(QStringLiteral("النووي"))) << text.toStdString();
  EXPECT_TRUE(own().construction.empty());
}

// ---- The frame -------------------------------------------------------------------------------------

TEST_F(ProvinceSheetTest, TheBuildTabFollowsTheRightToBuildAndKeepsItsCategory) {
  ProvinceSheet* foreign = sheet(province::kesCapital, true);
  EXPECT_FALSE(foreign->onBuild());
  EXPECT_FALSE(sheetFind<QWidget>(foreign, QStringLiteral("province-tabs"))->isVisible());
  foreign->deleteLater();

  ProvinceSheet* body = sheet(province::arvWest, true);
  EXPECT_TRUE(body->onBuild());
  EXPECT_TRUE(sheetFind<QWidget>(body, QStringLiteral("province-tab-build"))->isVisible());
  ASSERT_NE(body->menu(), nullptr);
  EXPECT_EQ(body->menu()->state().category(), Cat::energy);
  // Choosing a chip moves the menu away from its energy start. The choice has to survive the
  // refresh below, which is why the chip is looked up again there instead of being held across it.
  sheetFind<QAbstractButton>(body, QStringLiteral("build-chip-mining"))->click();
  runFrame();
  controller->refresh();  // a change of the game rebuilds the sheet
  runFrame();
  EXPECT_EQ(body->menu()->state().category(), Cat::mining);
  auto* chip = sheetFind<ChoiceChip>(body, QStringLiteral("build-chip-mining"));
  ASSERT_NE(chip, nullptr);
  EXPECT_TRUE(chip->selected());

  // The tab that was chosen by hand is kept as well: the sheet was opened for building, but a
  // refresh must not bring it back to the menu.
  sheetFind<QAbstractButton>(body, QStringLiteral("province-tab-info"))->click();
  controller->refresh();
  EXPECT_FALSE(body->onBuild());

  // Occupation takes the right to build away while the sheet is open, so the next refresh must
  // drop the menu and hide the tabs.
  at(province::arvWest).occupier = country::kestria;
  controller->refresh();
  runFrame();
  EXPECT_EQ(body->menu(), nullptr);
  EXPECT_FALSE(sheetFind<QWidget>(body, QStringLiteral("province-tabs"))->isVisible());
  for (QLabel* label : body->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

// A change of the game redraws only the tab on show, and there only what changed: the other tab is
// brought up to date when it is shown.
TEST_F(ProvinceSheetTest, AChangeRedrawsOnlyTheTabOnShowAndWhatItChanged) {
  // Chosen before the sheet is built and by the engine's check, so the card is known to start out
  // enabled.
  const B road = startable(Cat::infrastructure, province::arvWest);
  const QString card = QStringLiteral("build-card-") + qtext(toName(road));
  const QString press = QStringLiteral("build-") + qtext(toName(road));
  ProvinceSheet* body = sheet(province::arvWest, true, Cat::infrastructure);
  ASSERT_TRUE(body->onBuild());
  EXPECT_TRUE(sheetNone(body, QStringLiteral("province-info")));

  // A richer treasury moves the status line alone: every card stays as it stood.
  const QPointer<QWidget> shown = sheetFind(body, card);
  auto* status = sheetFind<QLabel>(body, QStringLiteral("build-status"));
  const QString before = status->text();
  // Both 1e6 and 2e6 are enough to pay for the card, so nothing on it changes. The status line
  // prints the treasury and must change its text within the same label.
  own().treasury = 2e6;
  controller->refresh();
  runFrame();
  EXPECT_EQ(sheetFind(body, card), shown.data());
  EXPECT_EQ(sheetFind<QLabel>(body, QStringLiteral("build-status")), status);
  EXPECT_NE(status->text(), before);

  // A building added while the menu was on show is on the information tab once it opens.
  add(province::arvWest, road);
  controller->refresh();
  sheetFind<QAbstractButton>(body, QStringLiteral("province-tab-info"))->click();
  runFrame();
  EXPECT_NE(sheetFind(body, QStringLiteral("facility-0")), nullptr);

  // The menu waits while the information tab is on show, and is current when shown again.
  own().treasury = 0;
  controller->refresh();
  runFrame();
  // With an empty treasury this button ought to be off; that it is still on shows that the hidden
  // menu has not been redrawn. Opening the build tab below brings it up to date and adds the
  // refusal.
  EXPECT_TRUE(sheetFind<QAbstractButton>(body, press)->isEnabled());
  const QPointer<QWidget> info = sheetFind(body, QStringLiteral("province-info"));
  controller->refresh();  // nothing the page shows has moved
  EXPECT_EQ(sheetFind(body, QStringLiteral("province-info")), info.data());
  sheetFind<QAbstractButton>(body, QStringLiteral("province-tab-build"))->click();
  runFrame();
  EXPECT_FALSE(sheetFind<QAbstractButton>(body, press)->isEnabled());
  EXPECT_NE(sheetFind<QLabel>(body, QStringLiteral("build-refusal-") + qtext(toName(road))), nullptr);
}

// ---- The build menu -------------------------------------------------------------------------------

TEST_F(ProvinceSheetTest, TheMenuHasAChipPerCategoryAndTheStatusLine) {
  // A requested category wins, and energy is the start when none is given.
  EXPECT_EQ(buildMenuStart(std::nullopt), Cat::energy);
  EXPECT_EQ(buildMenuStart(Cat::civil), Cat::civil);
  own().treasury = 1234.5;
  controller->refresh();
  BuildMenuState menu(*controller, province::arvWest, Cat::military);
  const BuildMenuView view = menu.view();
  ASSERT_EQ(view.chips.size(), 8u);
  for (const BuildChipView& chip : view.chips) EXPECT_EQ(chip.selected, chip.category == Cat::military);
  EXPECT_EQ(view.chips[0].label, QStringLiteral("الكهرباء"));
  BuildCommands& build = controller->simForTests().build();
  // The expected line is put together from the engine's own count of busy projects and its
  // capacity, so the test holds whatever the fixture's capacity is.
  EXPECT_EQ(view.status, QStringLiteral("الخزينة ") + Fmt::money(1234.5) + QStringLiteral(" · مشاريع ") +
                             QString::number(build.busy(own())) + u'/' +
                             QString::number(build.constructionCapacity(own())) +
                             QStringLiteral(" (البنية التحتية خارج الحد)"));
  std::set<B> seen;
  for (Cat category : eraBuildingCategories()) {
    menu.setCategory(category);
    for (const BuildOptionView& option : menu.view().options) {
      EXPECT_EQ(buildingDef(option.type).category, category);
      seen.insert(option.type);
    }
  }
  // These two types must not turn up under any category. The size check after them keeps that from
  // passing merely because the menu listed nothing.
  EXPECT_FALSE(seen.contains(B::artilleryFactory));
  EXPECT_FALSE(seen.contains(B::helicopterFactory));
  EXPECT_GT(seen.size(), 20u);
}

TEST_F(ProvinceSheetTest, ACardShowsTheChecksFiguresOrTheFirstLevelsWhenRefusedEarly) {
  controller->refresh();
  BuildMenuState menu(*controller, province::arvWest, std::nullopt);
  const B plant = startable(Cat::infrastructure, province::arvWest);
  const BuildingDef& def = buildingDef(plant);

  // The menu state was created while the treasury was full and there is no refresh here, so
  // option() has to read the current state at each call.
  own().treasury = 0;
  // This refusal comes late enough for the check to have worked out cost and days, and the card
  // repeats those. The research refusal further down is the early kind, where the card falls back
  // to the figures of level 1.
  const BuildCheck poor = controller->sim().build().check(player(), province::arvWest, plant);
  ASSERT_FALSE(poor.ok);
  const BuildOptionView broke = menu.option(plant);
  EXPECT_FALSE(broke.allowed);
  EXPECT_DOUBLE_EQ(broke.cost, poor.cost);
  EXPECT_EQ(broke.days, poor.days);
  EXPECT_EQ(broke.button, Fmt::moneyShort(poor.cost));
  ASSERT_TRUE(broke.refusal);
  EXPECT_TRUE(broke.refusal->startsWith(QStringLiteral("الخزينة لا تكفي (")));
  EXPECT_TRUE(broke.refusal->endsWith(QStringLiteral(" مليون)")));

  own().treasury = 1e6;
  ASSERT_GE(def.minTech, 1);
  // Exactly one level short of the requirement. The ASSERT above it keeps the value from going
  // below zero.
  own().tech.insertOrAssign(buildingBranch(plant), def.minTech - 1);
  const BuildOptionView untaught = menu.option(plant);
  EXPECT_FALSE(untaught.allowed);
  EXPECT_DOUBLE_EQ(untaught.cost, def.costAtLevel(1));
  EXPECT_EQ(untaught.days, def.daysAtLevel(1));
  EXPECT_TRUE(untaught.refusal->startsWith(QStringLiteral("يحتاج بحث ")));

  own().tech.insertOrAssign(buildingBranch(plant), 10);
  const BuildOptionView fine = menu.option(plant);
  EXPECT_TRUE(fine.allowed);
  EXPECT_FALSE(fine.refusal);
  EXPECT_EQ(fine.command, GameCommand::build(province::arvWest, plant));
  EXPECT_EQ(fine.success, QStringLiteral("بدأ إنشاء ") + qtext(def.name));
  ASSERT_GE(fine.effects.size(), 2u);
  EXPECT_EQ(fine.effects[0].text, durations::playTime(controller->state().settings, fine.days));
  // Upkeep is charged at a quarter of the definition's figure and shown per year: an upkeep of 0.4
  // gives 0.4 * 0.25 * 365 = 36.5.
  EXPECT_EQ(fine.effects[1].text,
            QStringLiteral("صيانة ") + Fmt::moneyShort(def.upkeep * 0.25 * 365) + QStringLiteral("/سنة"));
  EXPECT_EQ(fine.effects[1].tone, EffectTone::neutral);
}

TEST_F(ProvinceSheetTest, AOnePerProvinceBuildingIsOfferedAtItsNextLevelUntilItsTop) {
  // The first such type that the test province can take at level 3.
  std::optional<B> found;
  for (const auto& [type, def] : buildingDefs()) {
    if (!def.unique || def.maxLevel < 3 || !eraBuilds(type)) continue;
    // Replaces the province's buildings with a single one of the candidate type at level 2, so
    // that the check is about level 3. The loop stops at the first type accepted, and that
    // building stays in place for the rest of the test.
    at(province::arvCapital).buildings = {{.type = type, .level = 2}};
    controller->refresh();
    if (controller->sim().build().check(player(), province::arvCapital, type).ok) {
      found = type;
      break;
    }
  }
  ASSERT_TRUE(found);
  const BuildingDef& def = buildingDef(*found);
  BuildMenuState menu(*controller, province::arvCapital, def.category);
  const BuildOptionView next = menu.option(*found);
  EXPECT_EQ(next.level, 3);
  EXPECT_EQ(next.name, qtext(def.name) + QStringLiteral(" (مستوى 3)"));
  EXPECT_DOUBLE_EQ(next.cost, controller->sim().build().check(player(), province::arvCapital, *found).cost);
  EXPECT_GT(next.cost, def.costAtLevel(2));
  // Upkeep grows with the level on offer: 0.1 at level 3 gives 0.1 * 3 * 0.25 * 365 = 27.375 a
  // year before formatting.
  EXPECT_EQ(next.effects[1].text,
            QStringLiteral("صيانة ") + Fmt::moneyShort(def.upkeep * 3 * 0.25 * 365) + QStringLiteral("/سنة"));

  // The top is the country's own limit from the engine, which can lie above the catalogue's. With
  // no next level to offer, the card returns to the plain name and the level 1 figures and gives
  // the reason.
  at(province::arvCapital).buildings.edit()[0].level = controller->sim().facilities().maxLevel(player(), def);
  const BuildOptionView top = menu.option(*found);
  EXPECT_EQ(top.level, 1);
  EXPECT_EQ(top.name, qtext(def.name));
  EXPECT_DOUBLE_EQ(top.cost, def.costAtLevel(1));
  EXPECT_EQ(top.days, def.daysAtLevel(1));
  EXPECT_EQ(top.refusal, QStringLiteral("وصل إلى أعلى مستوى"));
}

TEST_F(ProvinceSheetTest, WithTheNationalCapacityFullOnlyInfrastructureAndDefenceStayOpen) {
  controller->refresh();
  const B filler = firstType([](const BuildingDef& d) { return d.category == Cat::industry; });
  const int capacity = controller->sim().build().constructionCapacity(own());
  // The projects are placed in another province than the one the menu is for, which shows that the
  // limit is counted for the whole country. A capacity of 3 would mean three of them.
  for (int i = 0; i < capacity; ++i)
    own().construction.push_back(
        {.province = province::arvNorth, .type = filler, .level = 1, .days = 30, .totalDays = 30});
  controller->refresh();
  // These four are exempt by type, whatever category they are listed under; infrastructure is
  // exempt as a whole.
  const std::set<B> defence = {B::airDefenseSite, B::missileDefenseSite, B::fortifications, B::laserDefense};
  BuildMenuState menu(*controller, province::arvCapital, std::nullopt);
  int open = 0;
  for (Cat category : eraBuildingCategories()) {
    menu.setCategory(category);
    for (const BuildOptionView& option : menu.view().options) {
      // The two sides are tested differently. An exempt type may still be refused for another
      // reason, so just the capacity text is ruled out for it, while the others must not be
      // allowed at all.
      const bool exempt = category == Cat::infrastructure || defence.contains(option.type);
      const bool capacityRefusal =
          option.refusal && option.refusal->startsWith(QStringLiteral("طاقة البناء الوطنية ممتلئة"));
      if (exempt) {
        EXPECT_FALSE(capacityRefusal) << toName(option.type);
      } else {
        EXPECT_FALSE(option.allowed) << toName(option.type);
      }
      open += option.allowed;
    }
  }
  // Without an open option somewhere, the loop would also pass if the menu refused everything.
  EXPECT_GT(open, 0);
}

TEST_F(ProvinceSheetTest, TheMenuWidgetDrawsRefusedCardsFadedAndRebuildsAfterAStart) {
  const B road = startable(Cat::infrastructure, province::arvWest);
  ProvinceSheet* body = sheet(province::arvWest, true, Cat::infrastructure);
  ASSERT_TRUE(body->onBuild());
  const QString key = qtext(toName(road));
  auto* press = sheetFind<QAbstractButton>(body, QStringLiteral("build-") + key);
  ASSERT_NE(press, nullptr);
  EXPECT_TRUE(press->isEnabled());
  auto* card = sheetFind<QWidget>(body, QStringLiteral("build-card-") + key);
  // The enabled card carries no opacity effect, which gives the faded state below something to
  // differ from.
  EXPECT_EQ(card->findChildren<QGraphicsOpacityEffect*>().size(), 0);
  press->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("بدأ إنشاء ") + qtext(buildingDef(road).name), false));
  ASSERT_EQ(own().construction.size(), 1u);

  own().treasury = 0;
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  // Looked up again because the start and the empty treasury may both have replaced the card,
  // leaving the earlier pointers without a widget behind them.
  press = sheetFind<QAbstractButton>(body, QStringLiteral("build-") + key);
  EXPECT_FALSE(press->isEnabled());
  const auto faded =
      sheetFind<QWidget>(body, QStringLiteral("build-card-") + key)->findChildren<QGraphicsOpacityEffect*>();
  // Exactly one effect is expected on the rebuilt card, so the fading cannot have been applied
  // twice.
  ASSERT_EQ(faded.size(), 1);
  EXPECT_DOUBLE_EQ(faded.front()->opacity(), 0.62);
  EXPECT_NE(sheetFind<QLabel>(body, QStringLiteral("build-refusal-") + key), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
