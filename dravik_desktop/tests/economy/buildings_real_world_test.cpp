// The buildings sheet on the real worlds: Egypt of 2026 starts a building at
// the best province, upgrades one, cancels a project for its refund and is
// refused a start once its treasury is gone, without a change to its world;
// a kingdom of 1200 sees all three tabs in medieval names. Pictures of each
// tab go to DRAVIK_SHOT_DIR.
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "features/economy/buildings_sheet.h"
#include "game/guidance_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/scripted_dialogs.h"

#include "engine/core/scenario.h"
#include "engine/economy/build_commands.h"
#include "model/country_state.h"
#include "rules/buildings.h"
#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Drives the sheet the way a player would: scroll until the wanted control exists, click it by its
// object name, read the toast, then compare the world's state. Load a world with `play` before
// calling `sheet`, which picks its ground colour by the era.
class BuildingsRealWorldTest : public test::GuidanceTest {
 protected:
  /// The sheet's body on a page of the era's colour, as wide as a player's sheet.
  BuildingsSheet* sheet(int tab) {
    holder = new QWidget(page);
    // Qt paints a child widget's palette background just when this is set; without it the era's
    // colour would be missing from the pictures.
    holder->setAutoFillBackground(true);
    QPalette ground = holder->palette();
    ground.setColor(QPalette::Window, isMedieval() ? QColor(0xFF2A1D12) : QColor(0xFF0B1220));
    holder->setPalette(ground);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 8, 0, 0);
    auto* view = new BuildingsSheet(*controller, tab, std::nullopt, {}, holder);
    column->addWidget(view);
    holder->resize(480, 900);
    holder->show();
    runFrame();
    return view;
  }

  void shoot(const QString& name) {
    const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
    // Without the environment variable, or before `sheet` has made a holder, nothing is written,
    // so an ordinary run leaves no files behind.
    if (shots.isEmpty() || !holder) return;
    // Lets a tab switch made just before reach the screen before it is grabbed.
    runFrame();
    QDir().mkpath(QString::fromLocal8Bit(shots));
    holder->grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  std::pair<QString, bool> toast() {
    // If no toast comes in time, an empty text is returned. The caller's comparison then fails
    // with a readable message instead of a null pointer being followed.
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); })) return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    // The toast is taken away once read, after its text and style have been copied. Left standing,
    // it would satisfy the next call's wait and be mistaken for the answer to a later click.
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }

  QString place(int p) {
    return qtext(controller->sim().atlas().provinces.at(static_cast<std::size_t>(p)).nameAr);
  }

  /// The tab on show scrolled to its end until it has built every group and card it holds, as a reader
  /// scrolls down to the one wanted.
  static void scrollToTheEnd(BuildingsSheet* view) {
    // `current()` is the index here, so the order must be that of the tab positions: ours, cities,
    // new.
    const char* const pages[] = {"buildings-page-ours", "buildings-page-cities", "buildings-page-new"};
    auto* page = view->findChild<QScrollArea*>(QString::fromLatin1(pages[view->current()]));
    // A failed assertion leaves just this helper; the caller goes on, which is why `clickNamed`
    // checks its button itself.
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 100; ++i) {
      // A pass that adds no widget means that everything has been built. The scroll bar's maximum
      // grows with the page, so it is read again in each pass, and the limit of 100 turns endless
      // growth into a failure.
      const qsizetype widgets = view->findChildren<QWidget*>().size();
      page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
      runFrame();
      if (view->findChildren<QWidget*>().size() == widgets) return;
    }
    ADD_FAILURE() << "the page kept growing";
  }

  void clickNamed(BuildingsSheet* view, const QString& name) {
    scrollToTheEnd(view);
    // Widgets replaced by an earlier redraw may still be waiting for deletion under the same name;
    // clearing them first makes sure that the button found is the live one.
    runDeferredDeletes();
    auto* button = findByName<QAbstractButton>(view, name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
  }

  QWidget* holder = nullptr;
};

TEST_F(BuildingsRealWorldTest, EgyptBuildsUpgradesCancelsAndIsRefusedWithAnEmptyTreasury) {
  play(loaded(GameAssets::load()), "EGY", "world2026");
  own().treasury = 1e6;
  // Projects that the scenario starts with would spoil the exact counts and indexes used below.
  // The refresh then brings the derived lists in line with these direct edits.
  own().construction.clear();
  controller->refresh();
  BuildingsSheet* view = sheet(buildingsFirstTab(1));
  ASSERT_EQ(view->current(), kBuildingsTabNew);
  shoot(QStringLiteral("buildings-new-egy"));

  // The best province's button, pressed without a question.
  const NewTabView offered = view->state().newTab();
  // `first` points into `offered`, so the view is kept in a local for as long as the pointer is
  // used.
  const NewCardView* first = nullptr;
  for (const NewSectionView& s : offered.sections)
    if (!first && !s.available.empty()) first = &s.available.front();
  ASSERT_NE(first, nullptr);
  const BuildingType type = first->type;
  // The first candidate is the best province, the one that the card's main button builds in.
  const int best = first->candidates.front();
  clickNamed(view, QStringLiteral("build-") + qtext(toName(type)));
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("بدأ بناء ") + qtext(buildingDef(type).name) +
                                        QStringLiteral(" في ") + place(best),
                                    false));
  ASSERT_EQ(own().construction.size(), 1u);
  EXPECT_EQ(own().construction[0].province, best);
  EXPECT_EQ(own().construction[0].type, type);

  // An upgrade of the first building that has one.
  view->switchTo(kBuildingsTabOurs);
  // The row is copied out, because the view being searched is a temporary that ends with the loop.
  // Only the first match is kept.
  std::optional<BuildingRowView> upgradable;
  BuildingType upgradedType{};
  for (const OursSectionView& s : view->state().oursTab().sections)
    for (const TypeGroupView& g : s.groups)
      for (const BuildingRowView& r : g.rows)
        if (!upgradable && r.end == BuildingRowEnd::upgrade) upgradable = r, upgradedType = g.type;
  ASSERT_TRUE(upgradable);
  // Read before the click, so that the new project can be expected at exactly one level higher.
  const std::int64_t level = controller->state()
                                 .provinces[static_cast<std::size_t>(upgradable->province)]
                                 .buildings[static_cast<std::size_t>(upgradable->position)]
                                 .level;
  // A group of three or more starts closed, its rows not built yet: unfold it as a player would.
  scrollToTheEnd(view);
  if (auto* fold =
          view->findChild<QAbstractButton*>(QStringLiteral("building-fold-") + qtext(toName(upgradedType)));
      fold) {
    const QWidget* button =
        view->findChild<QWidget*>(QStringLiteral("upgrade-") + QString::number(upgradable->province) + u'-' +
                                  QString::number(upgradable->position));
    // The fold is a toggle: clicking it when the rows are already shown would close the group and
    // hide the button. Hence the check for a button that is missing or hidden.
    if (!button || !button->isVisibleTo(view)) fold->click();
  }
  clickNamed(view, QStringLiteral("upgrade-") + QString::number(upgradable->province) + u'-' +
                       QString::number(upgradable->position));
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("بدأت ترقية ") + qtext(buildingDef(upgradedType).name) +
                                        QStringLiteral(" في ") + place(upgradable->province),
                                    false));
  ASSERT_EQ(own().construction.size(), 2u);
  EXPECT_EQ(own().construction[1].province, upgradable->province);
  EXPECT_EQ(own().construction[1].level, level + 1);
  shoot(QStringLiteral("buildings-ours-egy"));
  view->switchTo(kBuildingsTabCities);
  shoot(QStringLiteral("buildings-cities-egy"));

  // A confirmed cancel gives back half the cost of the work not done.
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    // `days` holds the days left, so 0.6 of the total remaining means 40% done. The refund is then
    // half of the remaining 60%, or 0.3 of the cost.
    own().construction[0].days = own().construction[0].totalDays * 0.6;
    // Copied by value, since the cancel removes the project from the list and its cost and
    // progress are needed afterwards.
    const ConstructionProject project = own().construction[0];
    const double treasury = own().treasury;
    view->switchTo(kBuildingsTabOurs);
    clickNamed(view, QStringLiteral("project-cancel-") + QString::number(project.province) + u'-' +
                         qtext(toName(project.type)));
    EXPECT_EQ(toast(), std::make_pair(QStringLiteral("أُلغي المشروع"), false));
    EXPECT_DOUBLE_EQ(own().treasury, treasury + project.cost * 0.5 * (1 - project.progress()));
    ASSERT_EQ(own().construction.size(), 1u);
  }

  // The day's availability was worked out with money; emptied since, a start is refused and changes nothing.
  view->switchTo(kBuildingsTabNew);
  // Taken while the treasury still has money, so the card is on offer; the treasury is emptied
  // next without a refresh, and the button stays there to be pressed.
  const NewTabView today = view->state().newTab();
  const NewCardView* card = nullptr;
  for (const NewSectionView& s : today.sections)
    for (const NewCardView& c : s.available)
      if (!card && buildingDef(c.type).category == BuildingCategory::infrastructure) card = &c;
  ASSERT_NE(card, nullptr);
  own().treasury = 0;
  const BuildCheck refusal =
      controller->sim().build().check(controller->state().player, card->candidates.front(), card->type);
  ASSERT_FALSE(refusal.ok);
  EXPECT_TRUE(qtext(refusal.msg).startsWith(QStringLiteral("الخزينة لا تكفي (")));
  // The whole state as text is compared before and after, so a refused start that altered any
  // written field, not just the treasury, would show up.
  const std::string before = controller->state().toText();
  clickNamed(view, QStringLiteral("build-") + qtext(toName(card->type)));
  EXPECT_EQ(toast(), std::make_pair(qtext(refusal.msg), true));
  EXPECT_EQ(controller->state().toText(), before);
  for (QLabel* label : view->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(BuildingsRealWorldTest, AKingdomOf1200SeesEveryTabInMedievalNames) {
  play(loaded(GameAssets::medieval()), "FRA", kMedievalScenario);
  ASSERT_TRUE(isMedieval());
  BuildingsSheet* view = sheet(kBuildingsTabOurs);
  const std::vector<BuildingsChipView> chips = view->state().chips();
  EXPECT_EQ(chips.size(), eraBuildingCategories().size() + 1);
  EXPECT_TRUE(view->findChildren<QWidget*>(QStringLiteral("buildings-chip-energy")).isEmpty());
  // Names are compared with the medieval catalogue asked for by its era, so a name taken from
  // another era's table would fail. Group titles carry a count after the name, hence `startsWith`.
  const BuildingDefMap& medieval = buildingDefsOf(Era::medieval);
  for (const OursSectionView& s : view->state().oursTab().sections)
    for (const TypeGroupView& g : s.groups)
      EXPECT_TRUE(g.title.startsWith(qtext(medieval.at(g.type).name))) << g.title.toStdString();
  shoot(QStringLiteral("buildings-ours-1200"));

  view->switchTo(kBuildingsTabCities);
  EXPECT_FALSE(view->state().citiesTab().cards.empty());
  shoot(QStringLiteral("buildings-cities-1200"));

  view->switchTo(kBuildingsTabNew);
  // Counted because the checks sit inside loops: with no cards at all they would pass without
  // having tested anything.
  std::size_t cards = 0;
  for (const NewSectionView& s : view->state().newTab().sections) {
    EXPECT_NE(s.category, BuildingCategory::energy);
    for (const auto* list : {&s.available, &s.unavailable})
      for (const NewCardView& c : *list) {
        EXPECT_EQ(c.name, qtext(medieval.at(c.type).name));
        EXPECT_TRUE(eraBuilds(c.type));
        ++cards;
      }
  }
  EXPECT_GT(cards, 0u);
  EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("buildings-new")), nullptr);
  shoot(QStringLiteral("buildings-new-1200"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
