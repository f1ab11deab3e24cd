// Every screen of the new game's way and of the commander's record shows its
// texts as plain text and lays out right to left, with its sheets open.
#include <QLabel>

#include "features/menu/achievements_screen.h"
#include "features/menu/country_select_screen.h"
#include "features/menu/medieval_start_screen.h"
#include "features/menu/talents_screen.h"
#include "menu/menu_fixture.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/share_card.h"

namespace dravik::test {
// Opens one screen after another on a single shared window, then walks the widgets below that
// window and checks their direction and, for labels, their text format. The blank page from SetUp
// stays at the bottom of the page stack: screens are pushed above it, while the talents and the
// share card are opened from it. After each case the routes are closed, the stack is popped back
// to that page and deferred deletes run, so widgets of one case are not checked again under the
// name of the next.
inline namespace DRAVIK_UNITY_ID {

class MenuScreensDirectionTest : public MenuTest {
 protected:
  void SetUp() override { page = showBlankPage(blank, QSize(480, 900)); }
  void expectPlainAndRightToLeft(const char* name) {
    SCOPED_TRACE(name);
    for (QWidget* w : blank.findChildren<QWidget*>()) {
      // Widgets with this prefix are Qt's own inner parts, such as a scroll area's viewport, and
      // both checks skip them. Their children are still visited, since findChildren lists the
      // whole tree.
      if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
      EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft) << w->objectName().toStdString();
      if (auto* label = qobject_cast<QLabel*>(w)) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
      }
    }
  }

  KelvoraApp blank;
  QWidget* page = nullptr;
};

TEST_F(MenuScreensDirectionTest, TextsArePlainAndRunRightToLeft) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"country selection with its dossier and search",
       [&] {
         auto* screen = new CountrySelectScreen(fixtureAssets(), profile, "world2026", Difficulty::normal);
         blank.pages().push(screen);
         screen->tapProvince(1);
         screen->openSearch();
       }},
      {"1200 start",
       [&] {
         // The loader hands back a finished future, so the screen has its data without a real
         // load.
         blank.pages().push(
             new MedievalStartScreen(profile, [] { return QtFuture::makeReadyFuture(medievalSet()); }));
       }},
      {"commander's record", [&] { blank.pages().push(new AchievementsScreen(&profile, fixtureAssets())); }},
      {"talents", [&] { showTalents(page, profile); }},
      {"share card",
       [&] {
         shareAchievement(page, {.country = QStringLiteral("ARV"), .title = QStringLiteral("أرفاند")}, {},
                          {});
       }},
  };
  for (const Case& c : cases) {
    c.open();
    runFrame();
    expectPlainAndRightToLeft(c.name);
    for (SheetRoute* s : blank.findChildren<SheetRoute*>()) s->close();
    for (DialogRoute* d : blank.findChildren<DialogRoute*>()) d->close();
    while (blank.pages().top() != page) blank.pages().pop();
    runFrame();
    runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
