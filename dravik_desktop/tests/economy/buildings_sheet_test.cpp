// The buildings sheet on the fixture world: the tab it opens and keeps, the
// chips, our buildings with the queue, damage and upgrades, the cancel
// dialog, the cities, what a day's summary reads, the build-new catalogue
// with its candidates, refusals and daily cache, and the sheet built
// offscreen with its buttons sending the commands.
#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/qt_text.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/buildings_sheet_parts.h"
#include "game/guidance_fixture.h"
#include "support/await_future.h"
#include "support/restyle_count.h"
#include "support/scripted_dialogs.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/facility_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

using B = BuildingType;
using Cat = BuildingCategory;

// Expected texts take the building's name from the catalogue, so renaming a building does not
// break them.
QString nameOf(B type) {
  return qtext(buildingDef(type).name);
}

/// A check that allows the type in the listed provinces only, refusing the rest with their own text.
BuildCheckFn allowing(std::map<B, std::set<int>> allowed, std::vector<int>* calls = nullptr) {
  // The closure owns the map but merely points at `calls`, so the caller's vector must live as
  // long as the sheet or state that uses the check.
  return [allowed = std::move(allowed), calls](int, int province, B type) {
    // Recorded before the answer is known, so refused provinces are counted as well; the cache
    // test relies on this.
    if (calls) calls->push_back(province);
    const auto it = allowed.find(type);
    // The cost and days differ by province, 101 and 11 for province 1, so a card's figures reveal
    // which province they were read for. The refusal text carries the index for the same reason.
    if (it != allowed.end() && it->second.contains(province))
      return BuildCheck{.ok = true, .cost = 100.0 + province, .days = 10 + province};
    return BuildCheck{.msg = "لا هنا " + std::to_string(province)};
  };
}

// Each test starts from a freshly opened fixture world and edits its state directly. The world
// builders are public because lambdas in the case tables call them through a `BuildingsTest&`, and
// a derived test class has no protected access through a reference to its base.
class BuildingsTest : public test::GuidanceTest {
 protected:
  void SetUp() override {
    // The base fixture has to be set up first, as `open` works on what it prepares.
    GuidanceTest::SetUp();
    open(fixtureState());
  }

 public:
  ProvinceState& at(int p) { return controller->stateForTests().provinces[static_cast<std::size_t>(p)]; }
  QString place(int p) {
    return qtext(controller->sim().atlas().provinces[static_cast<std::size_t>(p)].nameAr);
  }
  // Buildings are appended, so the order of the calls gives each its position in the province.
  // That position is part of control names: the second building of province 1 has the button
  // "upgrade-1-1".
  void add(int p, B type, std::int64_t level = 1, double condition = 1) {
    at(p).buildings.push_back({.type = type, .level = level, .condition = condition});
  }
  // `days` is what is left of `total`: `plan(p, type, 1, 9)` is a project with 11 of 20 days done.
  // Nothing is charged to the treasury, and the cost of 200 is what the refunds are worked out
  // from.
  void plan(int p, B type, std::int64_t level, double days, double total = 20) {
    own().construction.push_back(
        {.province = p, .type = type, .level = level, .days = days, .totalDays = total, .cost = 200});
  }

 protected:
  /// The world index and every other derived list as the next tick would see them.
  void settle() { controller->refresh(); }

  BuildingsState state(std::optional<Cat> filter = std::nullopt, BuildCheckFn check = {}) {
    // Refreshing first means that buildings and projects added directly to the state are seen, so
    // a test can call this straight after `add` and `plan`.
    settle();
    return BuildingsState(*controller, filter, std::move(check));
  }

  /// The sheet's body alone on the page, shown.
  BuildingsSheet* sheet(int tab = kBuildingsTabOurs, std::optional<Cat> filter = std::nullopt,
                        BuildCheckFn check = {}) {
    settle();
    // The sheet belongs to the page, which would keep it until the end of the test; tests that
    // build several delete each one so that names are not found twice.
    auto* view = new BuildingsSheet(*controller, tab, filter, std::move(check), page);
    view->resize(480, 860);
    view->show();
    runFrame();
    return view;
  }

  /// The latest toast's text and whether it is the failure style; it is taken off the screen.
  std::pair<QString, bool> toast() {
    // A timeout gives an empty text, which fails the caller's comparison. Removing the toast after
    // copying it keeps the next call from reading the same one again.
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); })) return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }
};

// ---- The frame ----------------------------------------------------------------------------------

TEST_F(BuildingsTest, TheRequestedTabOpensAndStaysAcrossRedrawsAndFilterChanges) {
  // The number asked for is not the tab's position: 1 means the build-new tab and 2 the cities.
  // Numbers out of range are brought to an end, 5 to the cities and −3 to our buildings.
  const struct {
    int tab;
    int position;
    const char* label;
  } cases[] = {
      {0, kBuildingsTabOurs, "منشآتنا"},       {1, kBuildingsTabNew, "ابنِ جديداً"},
      {2, kBuildingsTabCities, "حسب المدينة"}, {5, kBuildingsTabCities, "حسب المدينة"},
      {-3, kBuildingsTabOurs, "منشآتنا"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.tab);
    EXPECT_EQ(buildingsFirstTab(k.tab), k.position);
    showBuildings(page, *controller, k.tab);
    runFrame();
    auto* view = findByName<BuildingsSheet>(&app, QStringLiteral("buildings"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("buildings")));
    // Reads the selection from the checked button, so what the player sees is compared as well as
    // the sheet's own `current()`.
    auto current = [view] {
      for (QAbstractButton* b : view->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QLatin1String("buildings-tab-")) && b->isChecked()) return b->text();
      return QString();
    };
    EXPECT_EQ(current(), QString::fromUtf8(k.label));
    // A redraw and a filter change both rebuild content, and neither may throw the reader back to
    // the tab the sheet was opened on.
    controller->refresh();
    view->setFilter(Cat::industry);
    runFrame();
    EXPECT_EQ(view->current(), k.position);
    EXPECT_EQ(current(), QString::fromUtf8(k.label));
    // Closed and deleted before the next case, whose lookup by the name "buildings" must find the
    // new sheet.
    SheetRoute::of(view)->close();
    runFrame();
    runDeferredDeletes();
  }
}

TEST_F(BuildingsTest, TheFirstTabCountsEveryProjectWhateverTheFilter) {
  EXPECT_EQ(state().tabLabels()[kBuildingsTabOurs], QStringLiteral("منشآتنا"));
  // The three projects are of industry, energy and infrastructure. None is military, so the
  // military filter below hides them all while the label must still say 3.
  plan(province::arvCapital, B::steelMill, 1, 5);
  plan(province::arvWest, B::coalPlant, 1, 3);
  plan(province::arvNorth, B::highways, 1, 4);
  for (std::optional<Cat> filter : {std::optional<Cat>(), std::optional<Cat>(Cat::military)}) {
    const auto labels = state(filter).tabLabels();
    EXPECT_EQ(labels[kBuildingsTabOurs], QStringLiteral("منشآتنا · 3"));
    EXPECT_EQ(labels[kBuildingsTabCities], QStringLiteral("حسب المدينة"));
    EXPECT_EQ(labels[kBuildingsTabNew], QStringLiteral("ابنِ جديداً"));
  }
}

// Every chip stands whole inside the sheet at any width, on as many lines as it takes: the row scrolled
// sideways and a sheet narrower than it cut its last chips at the left edge; a tap keeps them whole.
TEST_F(BuildingsTest, EveryChipStandsWholeInsideTheSheet) {
  for (int width : {480, 360, 1000}) {
    SCOPED_TRACE(width);
    BuildingsSheet* view = sheet();
    view->resize(width, 860);
    runFrame();
    // The second pass runs after a chip has been tapped. The chips are looked up afresh in it,
    // because the redraw may have replaced them.
    for (int pass = 0; pass < 2; ++pass) {
      const QList<BuildingsChip*> chips = view->findChildren<BuildingsChip*>();
      ASSERT_GE(chips.size(), 8);
      for (const BuildingsChip* chip : chips) {
        if (!chip->isVisible()) continue;
        // The position is mapped into the sheet's coordinates, since a chip's own are relative to
        // its parent. `QRect::right()` is the last pixel inside the rectangle, hence the
        // comparison with the width minus one.
        const QRect at(chip->mapTo(view, QPoint(0, 0)), chip->size());
        EXPECT_GE(at.left(), 0) << chip->text().toStdString();
        EXPECT_LE(at.right(), view->width() - 1) << chip->text().toStdString();
      }
      chips.back()->click();
      runFrame();
      test::runDeferredDeletes();
    }
    delete view;
  }
}

TEST_F(BuildingsTest, ChipsFollowTheEraAndTheCapacityOfEachCategory) {
  // This local `Era` hides the enum of the same name inside this test.
  struct Era {
    const char* scenario;
    bool energy;
  };
  for (const Era& era : {Era{"world2026", true}, Era{"medieval1200", false}}) {
    SCOPED_TRACE(era.scenario);
    open(fixtureState(era.scenario));
    const std::vector<BuildingsChipView> chips = state(Cat::mining).chips();
    ASSERT_FALSE(chips.empty());
    EXPECT_EQ(chips.front().label, QStringLiteral("الكل"));
    EXPECT_FALSE(chips.front().selected);
    // One chip for everything plus one per category of the era: eight categories in the modern one
    // and seven in the medieval, which has no energy.
    EXPECT_EQ(chips.size(), era.energy ? 9u : 8u);
    FacilitySystem& facilities = controller->simForTests().facilities();
    const int player = controller->state().player;
    std::vector<Cat> categories;
    // Starts at 1 because the first chip stands for all categories and has none of its own to
    // dereference.
    for (std::size_t i = 1; i < chips.size(); ++i) {
      const Cat c = *chips[i].category;
      categories.push_back(c);
      const QString name = qtext(*buildingCategoryNames().get(c));
      const QString count = QString::number(facilities.count(player, c));
      // Infrastructure shows a bare count; the other categories show the count out of the
      // country's cap.
      EXPECT_EQ(chips[i].label, c == Cat::infrastructure ? name + u' ' + count
                                                         : name + u' ' + count + QStringLiteral(" من ") +
                                                               QString::number(facilities.cap(player, c)));
      EXPECT_EQ(chips[i].selected, c == Cat::mining);
    }
    EXPECT_EQ(categories, eraBuildingCategories());
    EXPECT_EQ(std::count(categories.begin(), categories.end(), Cat::energy), era.energy ? 1 : 0);
    EXPECT_EQ(state().cats().size(), era.energy ? 8u : 7u);
    EXPECT_TRUE(state().chips().front().selected);
  }
}

// ---- Our buildings ------------------------------------------------------------------------------

TEST_F(BuildingsTest, OurBuildingsWithoutBuildingsOrOutsideTheFilter) {
  // `world` edits a freshly opened fixture, and the remaining fields are what the tab must then
  // show. A filter brings its category's header even with nothing under it; without one, just the
  // categories that have buildings appear.
  struct Case {
    const char* what;
    std::function<void(BuildingsTest&)> world;
    std::optional<Cat> filter;
    std::optional<QString> empty;
    std::vector<Cat> sections;
    bool queue;
  };
  const Case cases[] = {
      {"no buildings, no filter: the hint alone",
       [](BuildingsTest&) {},
       std::nullopt,
       QStringLiteral("لا توجد منشآت بعد"),
       {},
       false},
      {"no buildings of the category: the hint, then its header",
       [](BuildingsTest&) {},
       Cat::energy,
       QStringLiteral("لا توجد منشآت في هذه الفئة"),
       {Cat::energy},
       false},
      {"projects all outside the filter: no queue",
       [](BuildingsTest& t) {
         // The project is industry and the building energy, so under the energy filter the
         // building is listed and the queue vanishes, title included.
         t.plan(province::arvCapital, B::steelMill, 1, 5);
         t.add(province::arvWest, B::coalPlant);
       },
       Cat::energy,
       std::nullopt,
       {Cat::energy},
       false},
      {"a project inside the filter: the queue, then the filtered header",
       [](BuildingsTest& t) { t.plan(province::arvCapital, B::steelMill, 1, 5); },
       Cat::industry,
       QStringLiteral("لا توجد منشآت في هذه الفئة"),
       {Cat::industry},
       true},
      {"without a filter only the categories that have buildings",
       [](BuildingsTest& t) {
         t.add(province::arvWest, B::coalPlant);
         t.add(province::arvWest, B::highways);
       },
       std::nullopt,
       std::nullopt,
       {Cat::energy, Cat::infrastructure},
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Reopened for each case, so that no building or project carries over from the one before.
    open(fixtureState());
    k.world(*this);
    const OursTabView view = state(k.filter).oursTab();
    EXPECT_EQ(view.empty, k.empty);
    std::vector<Cat> sections;
    for (const OursSectionView& s : view.sections) sections.push_back(s.category);
    EXPECT_EQ(sections, k.sections);
    // The title and the project rows come and go together: a queue title over an empty list would
    // be caught here.
    EXPECT_EQ(view.queueTitle.has_value(), k.queue);
    EXPECT_EQ(view.projects.empty(), !k.queue);
  }
}

TEST_F(BuildingsTest, TheQueueShowsTheNationalFiguresAndProjectsByDaysLeft) {
  // Planned in the order 9, 2 and 5 days left, so the expected order of 2, 5, 9 can come from
  // sorting alone.
  plan(province::arvCapital, B::steelMill, 1, 9);
  plan(province::arvWest, B::coalPlant, 3, 2, 8);
  plan(province::arvNorth, B::highways, 1, 5);
  const OursTabView view = state().oursTab();
  BuildCommands& build = controller->simForTests().build();
  // Both figures come from the build commands for the whole country, not from the number of rows
  // on show.
  EXPECT_EQ(view.queueTitle, QStringLiteral("قيد الإنشاء (") + QString::number(build.busy(own())) +
                                 QStringLiteral(" من ") + QString::number(build.constructionCapacity(own())) +
                                 u')');
  ASSERT_EQ(view.projects.size(), 3u);
  EXPECT_EQ(view.projects[0].type, B::coalPlant);
  EXPECT_EQ(view.projects[1].type, B::highways);
  EXPECT_EQ(view.projects[2].type, B::steelMill);

  // A project aiming at a level above 1 is worded as an upgrade and names that level; level 1 is
  // worded as new construction. With 2 of 8 days left it is 75% done.
  const ProjectRowView& upgrade = view.projects[0];
  EXPECT_EQ(upgrade.title,
            QStringLiteral("ترقية ") + nameOf(B::coalPlant) + QStringLiteral(" إلى المستوى 3"));
  EXPECT_EQ(upgrade.subtitle, place(province::arvWest) + QStringLiteral(" · يكتمل بعد ") +
                                  durations::playTime(controller->state().settings, 2));
  EXPECT_EQ(upgrade.percent, QStringLiteral("75%"));
  EXPECT_DOUBLE_EQ(upgrade.progress, 0.75);
  const ProjectRowView& fresh = view.projects[2];
  EXPECT_EQ(fresh.title, QStringLiteral("بناء ") + nameOf(B::steelMill));
  EXPECT_EQ(fresh.percent, QStringLiteral("55%"));  // 0.55 exactly: 11 of 20 days done
  // The command names the project by its province and type, not by its place in the sorted list,
  // so the sorting cannot make it hit another project.
  EXPECT_EQ(fresh.cancel, GameCommand::cancelProject(province::arvCapital, B::steelMill));
  EXPECT_EQ(fresh.cancelAsk.title, QStringLiteral("إلغاء ") + nameOf(B::steelMill) + QStringLiteral("؟"));
  EXPECT_EQ(fresh.cancelAsk.text, QStringLiteral("يُسترد جزء من التكلفة فقط."));
  EXPECT_EQ(fresh.cancelAsk.accept, QStringLiteral("ألغِ المشروع"));
  EXPECT_EQ(fresh.cancelAsk.cancel, QStringLiteral("تراجع"));

  // The rush key only online.
  EXPECT_FALSE(fresh.rushKey);
  test::FakeOnlineSession session;
  // The session is a local that the controller merely points to, so it is detached below before
  // the scope ends. The key is made of the province's index and the type's name.
  controller->online().setSession(&session);
  EXPECT_EQ(state().oursTab().projects[2].rushKey, QStringLiteral("rush:build:1/steelMill"));
  controller->online().setSession(nullptr);
}

TEST_F(BuildingsTest, GroupsOrderTheirTypesAndShowEachBuildingsState) {
  // Two types with two buildings each (ties by name), one with three.
  add(province::arvWest, B::steelMill);
  add(province::arvCapital, B::steelMill, 2, 0.5);
  add(province::arvCapital, B::cementPlant, 1, 0.99);
  add(province::arvNorth, B::cementPlant);
  add(province::arvWest, B::textileFactory);
  add(province::arvCapital, B::textileFactory);
  add(province::arvNorth, B::textileFactory);
  const OursTabView view = state().oursTab();
  ASSERT_EQ(view.sections.size(), 1u);
  const auto& groups = view.sections[0].groups;
  ASSERT_EQ(groups.size(), 3u);
  // The type with the most buildings comes first. Three buildings make a group start closed, while
  // the groups of two start open.
  EXPECT_EQ(groups[0].type, B::textileFactory);
  EXPECT_FALSE(groups[0].open);
  // Two types tie at two buildings, and the name decides. The order is worked out from the
  // catalogue's names, so the test holds whichever sorts first.
  const bool steelFirst = nameOf(B::steelMill) < nameOf(B::cementPlant);
  EXPECT_EQ(groups[1].type, steelFirst ? B::steelMill : B::cementPlant);
  EXPECT_EQ(groups[2].type, steelFirst ? B::cementPlant : B::steelMill);
  EXPECT_TRUE(groups[1].open);
  EXPECT_TRUE(groups[2].open);

  const TypeGroupView& steel = groups[steelFirst ? 1 : 2];
  EXPECT_EQ(steel.title, nameOf(B::steelMill) + QStringLiteral(" — لديك 2"));
  EXPECT_EQ(steel.places, place(province::arvWest) + QStringLiteral("، ") + place(province::arvCapital));
  // Levels are added up over the group, 1 + 2 = 3. The second mill is at half condition and still
  // counts with its full level.
  EXPECT_EQ(steel.summary, buildingSummary(buildingDef(B::steelMill), 3));
  EXPECT_EQ(steel.infoLevel, 1);
  ASSERT_EQ(steel.rows.size(), 2u);
  EXPECT_FALSE(steel.rows[0].damage);
  // The damage shown is what is missing: a condition of 0.5 reads as 50% damaged.
  EXPECT_EQ(steel.rows[1].damage, QStringLiteral("متضرر 50% (يُصلح تدريجياً)"));
  const TypeGroupView& cement = groups[steelFirst ? 2 : 1];
  EXPECT_FALSE(cement.rows[0].damage) << "0.99 is not damaged";
  EXPECT_EQ(cement.places, place(province::arvCapital) + QStringLiteral("، ") + place(province::arvNorth));
}

TEST_F(BuildingsTest, EachBuildingRowEndsInItsUpgradeItsProgressOrTheTop) {
  const int top =
      controller->sim().facilities().maxLevel(controller->state().player, buildingDef(B::steelMill));
  // Level 2 needs a level 3 to be upgraded to, and the top building has to differ from the two
  // lower ones for the three endings to appear.
  ASSERT_GE(top, 3);
  add(province::arvCapital, B::steelMill, 1);
  add(province::arvCapital, B::steelMill, 2);
  add(province::arvCapital, B::steelMill, top);
  plan(province::arvCapital, B::steelMill, 3, 6, 8);  // the level-2 building's upgrade
  plan(province::arvCapital, B::steelMill, 5, 1, 8);  // no building of level 4 stands there
  const OursTabView view = state().oursTab();
  // A project is matched to a building whose level is one below the project's. That is why the
  // level 1 mill still offers its upgrade although two projects for mills run in the same
  // province.
  const auto& rows = view.sections.at(0).groups.at(0).rows;
  ASSERT_EQ(rows.size(), 3u);
  const QString name = nameOf(B::steelMill);
  const QString capital = place(province::arvCapital);

  EXPECT_EQ(rows[0].text, capital + QStringLiteral(" · المستوى 1/") + QString::number(top));
  EXPECT_EQ(rows[0].end, BuildingRowEnd::upgrade);
  const double cost = controller->sim().build().upgradeCost(controller->state().player,
                                                            at(province::arvCapital).buildings[0]);
  EXPECT_EQ(rows[0].endText, QStringLiteral("ترقية ") + Fmt::moneyShort(cost));
  // The command carries the building's position in its province, since the type alone would not
  // tell three mills in one city apart.
  EXPECT_EQ(rows[0].upgrade, GameCommand::upgrade(province::arvCapital, 0));
  EXPECT_EQ(rows[0].upgradeSuccess, QStringLiteral("بدأت ترقية ") + name + QStringLiteral(" في ") + capital);

  EXPECT_EQ(rows[1].end, BuildingRowEnd::upgrading);
  // With 6 of 8 days left, 2 are done: 25%. The time shown is the 6 days still to go.
  EXPECT_EQ(rows[1].endText,
            QStringLiteral("ترقية 25% · ") + durations::playTime(controller->state().settings, 6));
  EXPECT_DOUBLE_EQ(rows[1].upgradeShare, 0.25);

  EXPECT_EQ(rows[2].end, BuildingRowEnd::top);
  EXPECT_EQ(rows[2].endText, QStringLiteral("أعلى مستوى"));
}

TEST_F(BuildingsTest, OccupiedProvincesAndOtherCountriesBuildingsStayOff) {
  add(province::arvWest, B::steelMill);
  add(province::arvNorth, B::steelMill);
  add(province::kesCapital, B::steelMill);
  // The north is still owned by the player but held by another country. Ownership alone must not
  // be enough for its mill to be listed.
  at(province::arvNorth).occupier = fixture::country::kestria;
  const BuildingsState s = state();
  const std::vector<int> ours = s.ours();
  EXPECT_EQ(std::count(ours.begin(), ours.end(), province::arvNorth), 0);
  EXPECT_EQ(std::count(ours.begin(), ours.end(), province::kesCapital), 0);
  const OursTabView view = s.oursTab();
  const auto& rows = view.sections.at(0).groups.at(0).rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].province, province::arvWest);
}

// ---- Cancelling ---------------------------------------------------------------------------------

/// Keeps the question until the test answers it.
class HeldDialogs final : public DialogService {
 public:
  // Installs itself for its own lifetime and clears the global pointer on destruction, so no
  // dialog request can reach a dead object.
  HeldDialogs() { DialogService::install(this); }
  ~HeldDialogs() override { DialogService::install(nullptr); }
  void confirm(QWidget*, const ConfirmAsk&, std::function<void(bool)> done) override {
    // The question stays open until the test calls `held`, which leaves room to change the screen
    // or the world in between.
    held = std::move(done);
  }
  std::function<void(bool)> held;
};

TEST_F(BuildingsTest, TheCancelAsksAndSendsOnlyAConfirmedAnswerWhileTheRowIsShown) {
  plan(province::arvCapital, B::steelMill, 1, 10);
  const QString cancel = QStringLiteral("project-cancel-1-steelMill");
  {
    test::ScriptedDialogs dialogs;
    // Answers are used in order: the first click is declined, the second confirmed.
    dialogs.answers = {false, true};
    BuildingsSheet* view = sheet();
    const std::string before = controller->state().toText();
    findByName<QAbstractButton>(view, cancel)->click();
    EXPECT_EQ(dialogs.asked,
              QStringList{QStringLiteral("إلغاء ") + nameOf(B::steelMill) + QStringLiteral("؟")});
    runFrame();
    EXPECT_EQ(controller->state().toText(), before) << "تراجع sends nothing";

    const double treasury = own().treasury;
    findByName<QAbstractButton>(view, cancel)->click();
    EXPECT_EQ(toast(), std::make_pair(QStringLiteral("أُلغي المشروع"), false));
    EXPECT_TRUE(own().construction.empty());
    // The project cost 200 and has 10 of its 20 days left; half the cost of the undone half comes
    // back, 200 × 0.5 × 0.5 = 50.
    EXPECT_DOUBLE_EQ(own().treasury, treasury + 200 * 0.5 * 0.5);
    runDeferredDeletes();
    EXPECT_TRUE(view->findChildren<QWidget*>(cancel).isEmpty());
    delete view;
  }

  // Answered once the sheet has gone from the screen, or once the project has left the list: nothing.
  for (bool hideSheet : {true, false}) {
    SCOPED_TRACE(hideSheet);
    // The unconfirmed project of the previous pass is still in the world, so it is cleared before
    // planning it again.
    own().construction.clear();
    plan(province::arvCapital, B::steelMill, 1, 10);
    HeldDialogs dialogs;
    BuildingsSheet* view = sheet();
    findByName<QAbstractButton>(view, cancel)->click();
    ASSERT_TRUE(dialogs.held);
    if (hideSheet) {
      view->hide();
    } else {
      own().construction.clear();
      // The replacement has the same type in another province. A check by type alone would take it
      // for the project that was asked about and cancel it.
      plan(province::arvWest, B::steelMill, 1, 10);
      controller->refresh();
    }
    // Taken after the change and before the answer, so that any difference can come only from the
    // late confirmation.
    const std::string before = controller->state().toText();
    dialogs.held(true);
    runFrame();
    EXPECT_EQ(controller->state().toText(), before);
    delete view;
  }
}

// ---- By city ------------------------------------------------------------------------------------

TEST_F(BuildingsTest, CitiesListTheirBuildingsByTypeInsideTheFilter) {
  add(province::arvWest, B::steelMill, 2);
  add(province::arvWest, B::coalPlant, 1);
  add(province::arvWest, B::steelMill, 2);
  add(province::arvCapital, B::cementPlant, 1);
  add(province::arvCapital, B::cementPlant, 3);
  add(province::arvCapital, B::coalPlant, 1);
  add(province::arvCapital, B::highways, 1);
  add(province::arvNorth, B::coalPlant, 1);
  // Projects do not count as buildings: the capital keeps 4, and these two appear after it as
  // under construction.
  plan(province::arvCapital, B::highways, 2, 3);
  plan(province::arvCapital, B::steelMill, 1, 3);
  const QString steel = nameOf(B::steelMill), cement = nameOf(B::cementPlant), coal = nameOf(B::coalPlant),
                road = nameOf(B::highways);

  struct Case {
    const char* what;
    std::optional<Cat> filter;
    std::vector<int> provinces;
    int card;  // whose chips are read
    std::vector<QString> chips;
  };
  // Chips put several buildings of a type together and list their levels. Under the industry
  // filter the capital and the west have two buildings each, so a tie by index would put the west,
  // province 0, first. The capital leads because the order goes by all buildings, 4 against 3.
  const Case cases[] = {
      {"all: by total, ties by index, chips by category",
       std::nullopt,
       {province::arvCapital, province::arvWest, province::arvNorth},
       0,
       {coal + QStringLiteral(" · م1"), cement + QStringLiteral(" ×2 · م1،3"),
        road + QStringLiteral(" · م1")}},
      {"industry: a city without any is absent, the order still by every building",
       Cat::industry,
       {province::arvCapital, province::arvWest},
       1,
       {steel + QStringLiteral(" ×2 · م2،2")}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const CitiesTabView view = state(k.filter).citiesTab();
    EXPECT_EQ(view.hint, QStringLiteral("كل مدينة وما تملكه من منشآت. اضغط المدينة لتفتح بطاقتها."));
    EXPECT_FALSE(view.empty);
    std::vector<int> provinces;
    for (const CityCardView& c : view.cards) provinces.push_back(c.province);
    EXPECT_EQ(provinces, k.provinces);
    std::vector<QString> chips;
    for (const CityChipView& c : view.cards.at(static_cast<std::size_t>(k.card)).chips)
      chips.push_back(c.text);
    EXPECT_EQ(chips, k.chips);
  }
  const CitiesTabView all = state().citiesTab();
  EXPECT_EQ(all.cards[0].name, place(province::arvCapital));
  EXPECT_EQ(all.cards[0].count, QStringLiteral("4 منشآت · 2 قيد الإنشاء"));
  EXPECT_EQ(all.cards[1].count, QStringLiteral("3 منشآت"));
  // With no military building anywhere the cards give way to a text.
  EXPECT_EQ(state(Cat::military).citiesTab().empty, QStringLiteral("لا توجد منشآت هنا بعد"));
}

// ---- A day's output -----------------------------------------------------------------------------

TEST_F(BuildingsTest, TheSummaryNamesOutputsPowerAndPointsOrFallsBackOnTheDescription) {
  BuildingDef bare;
  bare.description = "وصف المبنى";
  BuildingDef points = bare;
  points.productionPoints = 1.25;
  BuildingDef tenths = bare;
  // 0.6 × 3 is slightly below 1.8 in binary floating point; printing with one decimal hides it.
  tenths.productionPoints = 0.6;
  BuildingDef power = bare;
  power.power = 1500;
  BuildingDef consumer = bare;
  consumer.power = -20;
  BuildingDef goods = bare;
  goods.outputs.insertOrAssign(Good::steel, 2);
  goods.power = 10;
  const struct {
    const char* what;
    const BuildingDef& def;
    // Levels are a `double` and multiply everything the building makes: 1.25 points × 2.4 is 3,
    // printed as "3.0". This summary keeps the decimal, where `buildingNumber` would drop it.
    double levels;
    QString text;
  } cases[] = {
      {"nothing made: the description", bare, 3, QStringLiteral("وصف المبنى")},
      {"power used is no output", consumer, 1, QStringLiteral("وصف المبنى")},
      {"points with a fraction", points, 2, QStringLiteral("إنتاج عسكري 2.5 يومياً")},
      {"whole points keep their point", points, 2.4, QStringLiteral("إنتاج عسكري 3.0 يومياً")},
      {"a product's binary noise is not printed", tenths, 3, QStringLiteral("إنتاج عسكري 1.8 يومياً")},
      {"power grouped", power, 2, QStringLiteral("+3,000 ميغاواط يومياً")},
      {"goods first, then power", goods, 2,
       QStringLiteral("+") + qtext(goodAmount(Good::steel, 4)) + u' ' + qtext(goodDef(Good::steel).name) +
           QStringLiteral(" · +20 ميغاواط يومياً")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(buildingSummary(k.def, k.levels), k.text);
  }
}

// ---- Building anew ------------------------------------------------------------------------------

TEST_F(BuildingsTest, TheCatalogueLeavesOutTheMergedFactoriesAndOtherErasTypes) {
  for (const char* scenario : {"world2026", "medieval1200"}) {
    SCOPED_TRACE(scenario);
    open(fixtureState(scenario));
    // The filters are "none" and every category there is, including those the era does not use, so
    // the rules below are checked for these as well.
    std::vector<std::optional<Cat>> filters = {std::nullopt};
    for (Cat c : allValues<Cat>()) filters.push_back(c);
    for (std::optional<Cat> filter : filters) {
      BuildingsState s = state(filter);
      const NewTabView view = s.newTab();
      EXPECT_TRUE(view.intro.startsWith(QStringLiteral("اضغط «ابنِ»")));
      std::vector<Cat> sections;
      std::set<B> listed;
      for (const NewSectionView& section : view.sections) {
        sections.push_back(section.category);
        for (const auto* list : {&section.available, &section.unavailable})
          for (const NewCardView& card : *list) {
            listed.insert(card.type);
            EXPECT_EQ(buildingDef(card.type).category, section.category);
          }
      }
      // The sections follow the state's categories one for one and in order, so a category keeps
      // its header even when it has no card.
      EXPECT_EQ(sections, s.cats());
      EXPECT_FALSE(listed.contains(B::artilleryFactory));
      EXPECT_FALSE(listed.contains(B::helicopterFactory));
      for (B type : listed) EXPECT_TRUE(eraBuilds(type)) << toName(type);
      if (!filter) {
        // The total can be compared with the catalogue just when no filter narrows the list. Each
        // true condition adds one to `offered`, and the set of listed types rules out hiding a
        // missing type behind a repeated one.
        std::size_t offered = 0;
        for (const auto& [type, def] : buildingDefs())
          offered += eraBuilds(type) && type != B::artilleryFactory && type != B::helicopterFactory;
        EXPECT_EQ(listed.size(), offered);
      }
    }
  }
}

TEST_F(BuildingsTest, CandidatesGoMostPopulousFirstAndRefusalsIntoTheClosedSection) {
  // The capital is the most populous, the west coast next, the north last.
  const BuildCheckFn check =
      allowing({{B::steelMill, {province::arvNorth, province::arvWest, province::arvCapital}},
                {B::cementPlant, {province::arvNorth}}});
  BuildingsState s = state(Cat::industry, check);
  const NewTabView view = s.newTab();
  ASSERT_EQ(view.sections.size(), 1u);
  const NewSectionView& industry = view.sections[0];
  ASSERT_EQ(industry.available.size(), 2u);
  EXPECT_EQ(industry.available[0].type, B::steelMill);  // catalogue order
  const NewCardView& steel = industry.available[0];
  // The provinces come back by population, not by index, which would have put the west, province
  // 0, before the capital.
  EXPECT_EQ(steel.candidates,
            (std::vector<int>{province::arvCapital, province::arvWest, province::arvNorth}));
  EXPECT_EQ(steel.buildLabel, QStringLiteral("ابنِ في ") + place(province::arvCapital));
  // The number counts all candidates, the best province among them. With a single candidate there
  // is nowhere else to offer, so the cement card has no such button.
  EXPECT_EQ(steel.elsewhere, QStringLiteral("مكان آخر (3)"));
  // 101 and 11 are the check's answers for province 1: the card shows the price and time of the
  // province its button builds in.
  EXPECT_EQ(steel.cost, Fmt::moneyShort(100 + province::arvCapital));
  EXPECT_EQ(steel.days, 10 + province::arvCapital);
  EXPECT_EQ(steel.time, durations::playTime(controller->state().settings, 10 + province::arvCapital));
  EXPECT_FALSE(steel.refusal);
  const NewCardView& cement = industry.available[1];
  EXPECT_EQ(cement.candidates, std::vector<int>{province::arvNorth});
  EXPECT_FALSE(cement.elsewhere);

  // Every industry type of the era must turn up in one of the two lists, so the closed one holds
  // all but the two that the check allows.
  const std::size_t industryTypes = std::count_if(
      buildingDefs().begin(), buildingDefs().end(),
      [](const auto& row) { return row.second.category == Cat::industry && eraBuilds(row.first); });
  EXPECT_EQ(industry.unavailable.size(), industryTypes - 2);
  EXPECT_EQ(industry.unavailableTitle,
            QStringLiteral("غير متاح الآن (") + QString::number(industryTypes - 2) + u')');
  for (const NewCardView& card : industry.unavailable) {
    EXPECT_TRUE(card.candidates.empty());
    // Each province refuses with its own text, and the card shows the one from the first province
    // in `ours()`.
    EXPECT_EQ(card.refusal, QStringLiteral("لا هنا ") + QString::number(s.ours().front()));
    EXPECT_FALSE(card.buildLabel);
  }
}

TEST_F(BuildingsTest, AnUnavailableCardCostsTheCatalogueLevelAtTheWorldsBuildSpeed) {
  // The quarry's 45 catalogue days at speed 2 are 22.5, taken away from zero.
  ASSERT_EQ(buildingDef(B::quarry).daysAtLevel(1), 45);
  controller->stateForTests().settings.buildSpeed = 2;
  // A check that allows nothing sends every card to the unavailable list. With no province to ask,
  // the card takes cost and days from the catalogue.
  BuildingsState s = state(Cat::mining, allowing({}));
  const NewTabView view = s.newTab();
  for (const NewCardView& card : view.sections.at(0).unavailable) {
    // The loop returns once the quarry has been checked; reaching its end means that the card was
    // not there.
    if (card.type != B::quarry) continue;
    EXPECT_EQ(card.days, 23);
    EXPECT_EQ(card.time, durations::playTime(controller->state().settings, 23));
    EXPECT_EQ(card.cost, Fmt::moneyShort(buildingDef(B::quarry).costAtLevel(1)));
    return;
  }
  ADD_FAILURE() << "the quarry is not listed";
}

// A condition of 0.5 still counts as working and 0.2 does not, so the country with two steel mills
// is told it has one.
TEST_F(BuildingsTest, OwnedCountsOnlyWorkingBuildings) {
  add(province::arvWest, B::steelMill, 1, 0.5);
  add(province::arvCapital, B::steelMill, 1, 0.2);
  add(province::arvCapital, B::cementPlant, 1, 0.2);
  const NewTabView view = state(Cat::industry, allowing({})).newTab();
  std::map<B, QString> owned;
  for (const NewCardView& card : view.sections.at(0).unavailable) owned[card.type] = card.owned;
  EXPECT_EQ(owned[B::steelMill], QStringLiteral("لديك منها 1"));
  EXPECT_EQ(owned[B::cementPlant], QStringLiteral("لا تملك منها بعد"));
  EXPECT_EQ(owned[B::textileFactory], QStringLiteral("لا تملك منها بعد"));
}

TEST_F(BuildingsTest, ACountryControllingNothingHasEveryTypeUnavailable) {
  // Every owned province gets an occupier, which empties `ours()` although ownership has not
  // changed.
  for (int p : controller->sim().index.owned(controller->state().player))
    at(p).occupier = fixture::country::kestria;
  BuildingsState s = state();
  ASSERT_TRUE(s.ours().empty());
  for (const NewSectionView& section : s.newTab().sections) {
    EXPECT_TRUE(section.available.empty());
    // With no province to check there is no refusal to quote, so a general text stands in for it.
    for (const NewCardView& card : section.unavailable) EXPECT_EQ(card.refusal, QStringLiteral("غير متاح"));
  }
}

TEST_F(BuildingsTest, TheDaysAvailabilityIsCheckedOnceAndEachRedrawChecksOnlyTheBestProvinces) {
  std::vector<int> calls;
  const BuildCheckFn check = allowing(
      {{B::steelMill, {province::arvWest, province::arvCapital}}, {B::coalPlant, {province::arvNorth}}},
      &calls);
  BuildingsState s = state(std::nullopt, check);
  const std::size_t provinces = s.ours().size();
  // Seven provinces is a property of the fixture; the number of calls expected below is worked out
  // from it.
  ASSERT_EQ(provinces, 7u);
  std::size_t types = 0;
  for (const auto& [type, def] : buildingDefs())
    types += eraBuilds(type) && type != B::artilleryFactory && type != B::helicopterFactory;

  s.newTab();
  // The day's survey asks once per type and province. Drawing then asks again for the best
  // province of each type that has candidates, here steel and coal, which makes the 2.
  EXPECT_EQ(calls.size(), types * provinces + 2);
  EXPECT_EQ(s.cacheDay(), controller->state().day);

  calls.clear();
  s.setFilter(Cat::industry);
  s.newTab();
  s.setFilter(std::nullopt);
  s.newTab();
  // The industry page re-checks the capital for steel. The full page then re-checks the north for
  // coal and the capital for steel, energy coming before industry. Nothing else is asked, so the
  // survey was reused across both filter changes.
  EXPECT_EQ(calls, (std::vector<int>{province::arvCapital, province::arvNorth, province::arvCapital}));

  calls.clear();
  // The cache is tied to the day: moving it on by one is enough to make the next page run the
  // whole survey again.
  controller->stateForTests().day += 1;
  s.newTab();
  EXPECT_EQ(calls.size(), types * provinces + 2);
  EXPECT_EQ(s.cacheDay(), controller->state().day);
}

// ---- The sheet on screen ------------------------------------------------------------------------

// Each tab's page is built where it is shown: filled first and moved into its scroll area after, its whole
// tree would be restyled a second time, which cost a tap on a tab a large part of its answer.
TEST_F(BuildingsTest, EachTabsPageIsStyledOnceWhereItIsShown) {
  add(province::arvCapital, B::steelMill, 1);
  plan(province::arvWest, B::coalPlant, 1, 4);
  // Created before the sheet so that it is already counting when the pages are built.
  test::RestyleCount restyles;
  BuildingsSheet* view =
      sheet(kBuildingsTabOurs, std::nullopt, allowing({{B::steelMill, {province::arvCapital}}}));
  const struct {
    const char* name;
    const char* page;
    std::function<void()> act;
  } cases[] = {
      {"the new tab", "buildings-page-new", [view] { view->switchTo(kBuildingsTabNew); }},
      {"the cities tab", "buildings-page-cities", [view] { view->switchTo(kBuildingsTabCities); }},
      {"a filter's redraw", "buildings-page-cities", [view] { view->setFilter(Cat::industry); }},
      {"back to our buildings", "buildings-page-ours", [view] { view->switchTo(kBuildingsTabOurs); }},
  };
  // The cases depend on their order: the filter is changed while the cities tab from the case
  // before is still open, and its page is the one examined. Clearing the counter keeps each case
  // to its own restyles.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    restyles.clear();
    k.act();
    runFrame();
    auto* scroll = findByName<QScrollArea>(view, QString::fromLatin1(k.page));
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->widget(), nullptr);
    // Makes sure that the page really has content, because a count of one on an almost empty page
    // would prove little.
    EXPECT_GT(scroll->widget()->findChildren<QWidget*>().size(), 3);
    // Takes the widget restyled most often, so a second pass over even one branch of the page
    // would fail.
    EXPECT_EQ(restyles.mostIn(scroll->widget()), 1);
  }
  delete view;
}

TEST_F(BuildingsTest, TheSheetNamesItsControls) {
  add(province::arvCapital, B::steelMill, 1);
  plan(province::arvWest, B::coalPlant, 1, 4);
  BuildingsSheet* view =
      sheet(kBuildingsTabOurs, std::nullopt, allowing({{B::steelMill, {province::arvCapital}}}));
  for (const char* name : {"buildings-tab-ours", "buildings-tab-cities", "buildings-tab-new",
                           "buildings-chip-all", "buildings-chip-energy", "buildings-chip-infrastructure",
                           "upgrade-1-0", "project-cancel-0-coalPlant"})
    EXPECT_NE(findByName<QWidget>(view, QString::fromLatin1(name)), nullptr) << name;
  EXPECT_TRUE(view->findChildren<QWidget*>(QStringLiteral("project-rush-0-coalPlant")).isEmpty())
      << "offline";
  view->switchTo(kBuildingsTabNew);
  EXPECT_NE(findByName<QWidget>(view, QStringLiteral("build-steelMill")), nullptr);
  // Steel is allowed in one province, so the card has no button for building elsewhere.
  EXPECT_TRUE(view->findChildren<QWidget*>(QStringLiteral("build-elsewhere-steelMill")).isEmpty());
  for (QLabel* label : view->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  // Visible named widgets must have unique names, as tests and lookups address them that way.
  // Names starting with "qt_" belong to Qt's own scroll areas, which repeat them, and unnamed
  // widgets are not addressed at all.
  std::set<QString> names;
  for (QWidget* w : view->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) ||
        !w->isVisibleTo(view))
      continue;
    EXPECT_TRUE(names.insert(w->objectName()).second) << w->objectName().toStdString();
  }

  // A chip filters at once and is the one selected.
  findByName<QAbstractButton>(view, QStringLiteral("buildings-chip-energy"))->click();
  runFrame();
  // The tap replaces the chips and the page; without this the old ones could still be found below.
  runDeferredDeletes();
  EXPECT_EQ(view->state().filter(), Cat::energy);
  EXPECT_TRUE(findByName<QAbstractButton>(view, QStringLiteral("buildings-chip-energy"))->isChecked());
  EXPECT_FALSE(findByName<QAbstractButton>(view, QStringLiteral("buildings-chip-all"))->isChecked());
  EXPECT_TRUE(view->findChildren<QWidget*>(QStringLiteral("build-steelMill")).isEmpty());
  delete view;
}

TEST_F(BuildingsTest, TheRushButtonStandsUnderAProjectOnline) {
  plan(province::arvCapital, B::steelMill, 1, 4);
  test::FakeOnlineSession session;
  controller->online().setSession(&session);
  BuildingsSheet* view = sheet();
  EXPECT_NE(findByName<QWidget>(view, QStringLiteral("project-rush-1-steelMill")), nullptr);
  // The sheet goes first, then the session is detached, so nothing is left pointing at the local
  // session when the test ends.
  delete view;
  controller->online().setSession(nullptr);
}

TEST_F(BuildingsTest, BuildingStartsAtTheBestProvinceOrTheOneChosenFromTheList) {
  // `allowing` merely decides what the sheet offers. The start itself goes through the real
  // command on this world, so the country is given money and technology beforehand.
  own().treasury = 1e7;
  for (TechBranch branch : allValues<TechBranch>()) own().tech.insertOrAssign(branch, 3);
  struct Case {
    const char* what;
    std::optional<int> chosen;  // none: the best province's button; -1: the list closed
    std::optional<int> built;
  };
  const Case cases[] = {
      {"the best province at once", std::nullopt, province::arvCapital},
      {"the list's choice", province::arvNorth, province::arvNorth},
      {"the list closed", -1, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Cleared for each case, so that a project from the previous one cannot pass for this one's
    // result.
    own().construction.clear();
    BuildingsSheet* view = sheet(kBuildingsTabNew, Cat::infrastructure,
                                 allowing({{B::highways, {province::arvNorth, province::arvCapital}}}));
    if (!k.chosen) {
      findByName<QAbstractButton>(view, QStringLiteral("build-highways"))->click();
    } else {
      findByName<QAbstractButton>(view, QStringLiteral("build-elsewhere-highways"))->click();
      runFrame();
      // The list is a sheet of its own, so it is searched for from the application and not inside
      // the buildings sheet.
      auto* list = findByName<QWidget>(&app, QStringLiteral("build-places"));
      ASSERT_NE(list, nullptr);
      EXPECT_NE(findByName<QWidget>(list, QStringLiteral("build-place-1")), nullptr);
      if (*k.chosen >= 0) {
        findByName<QAbstractButton>(list, QStringLiteral("build-place-") + QString::number(*k.chosen))
            ->click();
      } else {
        // Closing the list without a choice must leave the construction queue empty.
        SheetRoute::of(list)->close();
      }
    }
    if (k.built) {
      EXPECT_EQ(toast(), std::make_pair(QStringLiteral("بدأ بناء ") + nameOf(B::highways) +
                                            QStringLiteral(" في ") + place(*k.built),
                                        false));
      ASSERT_EQ(own().construction.size(), 1u);
      EXPECT_EQ(own().construction[0].province, *k.built);
      EXPECT_EQ(own().construction[0].type, B::highways);
    } else {
      runFrame();
      EXPECT_TRUE(own().construction.empty());
    }
    delete view;
    runFrame();
    runDeferredDeletes();
  }
}

TEST_F(BuildingsTest, TheUpgradeButtonSendsItsBuildingAndProvincesOpenTheirSheet) {
  own().treasury = 1e7;
  add(province::arvCapital, B::coalPlant, 1);
  add(province::arvCapital, B::steelMill, 1);
  BuildingsSheet* view = sheet();
  // The mill was added second and so stands at position 1. The coal plant at position 0 would be
  // upgraded if the position were mixed up.
  findByName<QAbstractButton>(view, QStringLiteral("upgrade-1-1"))->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("بدأت ترقية ") + nameOf(B::steelMill) +
                                        QStringLiteral(" في ") + place(province::arvCapital),
                                    false));
  ASSERT_EQ(own().construction.size(), 1u);
  EXPECT_EQ(own().construction[0].type, B::steelMill);
  EXPECT_EQ(own().construction[0].level, 2);
  runDeferredDeletes();
  // Once the upgrade runs, the rebuilt row shows exactly one progress bar.
  EXPECT_EQ(findByName<QWidget>(view, QStringLiteral("building-row-1-1"))->findChildren<MeterBar*>().size(),
            1u);

  findByName<QAbstractButton>(view, QStringLiteral("building-place-1-0"))->click();
  // The fixture's navigator records requests, so the test reads which sheet was asked for without
  // opening it.
  EXPECT_EQ(navigator.last<ShowProvinceSheet>().province, province::arvCapital);
  view->switchTo(kBuildingsTabCities);
  findByName<QAbstractButton>(view, QStringLiteral("city-1"))->click();
  EXPECT_EQ(navigator.last<ShowProvinceSheet>().province, province::arvCapital);
  view->switchTo(kBuildingsTabOurs);
  findByName<QAbstractButton>(view, QStringLiteral("group-info-coalPlant"))->click();
  EXPECT_EQ(navigator.last<ShowBuildingInfo>().type, B::coalPlant);
  delete view;
}

TEST_F(BuildingsTest, AGroupKeepsThePlayersFoldAcrossRedraws) {
  // The mills go in first, so in the west the mill is at position 0 and the coal plant at 1, which
  // the row names below depend on.
  for (int p : {province::arvWest, province::arvCapital, province::arvNorth}) add(p, B::steelMill);
  add(province::arvWest, B::coalPlant);
  BuildingsSheet* view = sheet();
  // A folded group's rows are built when it first opens: absent counts as not shown.
  auto rowsShown = [view](const char* row) {
    QWidget* line = view->findChild<QWidget*>(QString::fromLatin1(row));
    // Covers both ways of not being shown: a row that does not exist yet and one that exists but
    // is hidden.
    return line && line->isVisibleTo(view);
  };
  EXPECT_FALSE(rowsShown("building-row-0-0")) << "three steel mills start closed";
  EXPECT_TRUE(rowsShown("building-row-0-1")) << "one power plant starts open";
  // Both groups are turned away from their starting state, one opened and one closed, so a redraw
  // that fell back to the default would fail for either.
  findByName<QAbstractButton>(view, QStringLiteral("building-fold-steelMill"))->click();
  findByName<QAbstractButton>(view, QStringLiteral("building-fold-coalPlant"))->click();
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  EXPECT_TRUE(rowsShown("building-row-0-0"));
  EXPECT_FALSE(rowsShown("building-row-0-1"));
  delete view;
}

// A folded group or closed section builds nothing under its header until it first opens, and then only once:
// a large country's closed groups cost the sheet's opening none of their rows.
TEST_F(BuildingsTest, AFoldedBodyIsBuiltWhenItFirstOpensAndKeptAfter) {
  for (int p : {province::arvWest, province::arvCapital, province::arvNorth}) add(p, B::steelMill);
  BuildingsSheet* view =
      sheet(kBuildingsTabOurs, std::nullopt, allowing({{B::steelMill, {province::arvCapital}}}));
  view->switchTo(kBuildingsTabNew);
  runFrame();
  // Just steel is allowed, so cement lies in the closed unavailable section and its card must not
  // exist until that opens.
  const QString cement = QStringLiteral("new-card-") + qtext(toName(B::cementPlant));
  const struct {
    const char* what;
    int tab;
    QString fold;
    QString inside;  // a control of the folded body
  } cases[] = {
      {"a group of three", kBuildingsTabOurs, QStringLiteral("building-fold-steelMill"),
       QStringLiteral("building-row-0-0")},
      {"the unavailable industry", kBuildingsTabNew, QStringLiteral("new-unavailable-fold-industry"), cement},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    view->switchTo(k.tab);
    runFrame();
    EXPECT_TRUE(view->findChildren<QWidget*>(k.inside).isEmpty()) << "built while folded";
    auto* fold = findByName<QAbstractButton>(view, k.fold);
    ASSERT_NE(fold, nullptr);
    fold->click();
    runFrame();
    ASSERT_EQ(view->findChildren<QWidget*>(k.inside).size(), 1u);
    EXPECT_TRUE(view->findChild<QWidget*>(k.inside)->isVisibleTo(view));
    // Closed and opened again: the body may be hidden in between, but a second copy of its rows
    // would raise the count to 2.
    fold->click();
    fold->click();
    runFrame();
    EXPECT_EQ(view->findChildren<QWidget*>(k.inside).size(), 1u) << "built again on a second opening";
    EXPECT_TRUE(view->findChild<QWidget*>(k.inside)->isVisibleTo(view));
  }
  delete view;
}

// A long page comes up with its first cards and builds the rest as the reader scrolls down to them, each
// once; a redraw builds as much as the page it replaces, so the reader stays where they were.
TEST_F(BuildingsTest, ALongPageBuildsItsCardsAsTheReaderScrollsToThem) {
  // Allowing every type of the era in the capital puts all the cards in the open sections, which
  // makes the page long enough to be built in parts.
  std::map<B, std::set<int>> everywhere;
  for (const auto& [type, def] : buildingDefs())
    if (eraBuilds(type)) everywhere[type] = {province::arvCapital};
  BuildingsSheet* view = sheet(kBuildingsTabNew, std::nullopt, allowing(everywhere));
  std::size_t offered = 0;
  for (const NewSectionView& s : view->state().newTab().sections) offered += s.available.size();
  ASSERT_GT(offered, 20u);
  // Counts the cards built so far and fails on a name met twice, so both the growth and the single
  // building of each card are checked at each call.
  auto cards = [view] {
    std::set<QString> names;
    for (QWidget* w : view->findChildren<QWidget*>())
      if (w->objectName().startsWith(QLatin1String("new-card-"))) {
        EXPECT_TRUE(names.insert(w->objectName()).second) << "built twice";
      }
    return names.size();
  };
  const std::size_t first = cards();
  EXPECT_GE(first, 1u);
  EXPECT_LT(first, offered / 2) << "the whole catalogue built at once";

  auto* page = findByName<QScrollArea>(view, QStringLiteral("buildings-page-new"));
  ASSERT_NE(page, nullptr);
  QScrollBar* bar = page->verticalScrollBar();
  std::size_t before = first;
  for (int i = 0; i < 50 && before < offered; ++i) {
    // The maximum is read again in each pass because new cards lengthen the page. The loop ends
    // when all cards are there or after 50 passes, and the comparison after it tells which.
    bar->setValue(bar->maximum());
    runFrame();
    const std::size_t now = cards();
    EXPECT_LE(now, before + 8) << "more than the next few built at a time";
    before = now;
  }
  EXPECT_EQ(cards(), offered);

  // The middle of the page is chosen because it depends on the redraw building as many cards as
  // before: a shorter page would have a smaller maximum, and Qt would pull the value down to it.
  bar->setValue(bar->maximum() / 2);
  const int at = bar->value();
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(cards(), offered);
  EXPECT_EQ(bar->value(), at);
  delete view;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
