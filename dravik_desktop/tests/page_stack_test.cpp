// The page stack: push, pop, back, and starting a game from anywhere.
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <QLineEdit>
#include <QVBoxLayout>

#include "support/ui_harness.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/overlay.h"
#include "ui/page_stack.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

QWidget* page(const char* name) {
  auto* w = new QWidget;
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

TEST(PageStackTest, PushShowsThePageAndPopClosesItButNeverTheRoot) {
  PageStack stack;
  stack.resize(400, 300);
  stack.show();
  QPointer<QWidget> menu = page("menu");
  stack.push(menu);
  EXPECT_FALSE(stack.pop());
  EXPECT_EQ(stack.top(), menu.data());

  QPointer<QWidget> screen = page("screen");
  stack.push(screen);
  EXPECT_EQ(stack.depth(), 2);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_FALSE(menu->isVisible());

  EXPECT_TRUE(stack.pop());
  EXPECT_EQ(stack.top(), menu.data());
  EXPECT_TRUE(menu->isVisible());
  // The closed page goes once control is back in the event loop.
  EXPECT_TRUE(screen);
  test::runDeferredDeletes();
  EXPECT_FALSE(screen);
  EXPECT_TRUE(menu);
}

TEST(PageStackTest, StartingAGameRemovesEveryPageAboveTheRoot) {
  PageStack stack;
  QPointer<QWidget> menu = page("menu");
  QPointer<QWidget> setup = page("new-game");
  QPointer<QWidget> pick = page("country-select");
  stack.push(menu);
  stack.push(setup);
  stack.push(pick);
  QPointer<QWidget> game = page("game");
  stack.pushAndRemoveUntilRoot(game);
  EXPECT_EQ(stack.depth(), 2);
  EXPECT_EQ(stack.root(), menu.data());
  EXPECT_EQ(stack.top(), game.data());
  test::runDeferredDeletes();
  EXPECT_FALSE(setup);
  EXPECT_FALSE(pick);
  // Leaving the game lands on the main menu.
  EXPECT_TRUE(stack.pop());
  EXPECT_EQ(stack.top(), menu.data());
}

TEST(PageStackTest, TheSystemBackClosesTheTopPage) {
  struct Case {
    const char* name;
    std::function<void(PageStack&)> back;
  };
  const Case cases[] = {
      {"the back key", [](PageStack& s) { QTest::keyClick(&s, Qt::Key_Back); }},
      {"the mouse's back button", [](PageStack& s) { QTest::mouseClick(&s, Qt::BackButton); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageStack stack;
    QSignalSpy refused(&stack, &PageStack::backRefused);
    stack.push(page("menu"));
    stack.push(page("screen"));
    c.back(stack);
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(refused.count(), 0);
    // Only the root is left: it stays, and the refusal is told so the root can step back itself.
    c.back(stack);
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(refused.count(), 1);
    test::runDeferredDeletes();
  }
}

TEST(PageStackTest, EscapeClosesTheTopSheetOrPageWhereverTheFocusIs) {
  enum class Above { nothing, sheet, card };
  struct Case {
    const char* name;
    Above above;
    int depthAfter;   // pages left
    bool aboveStays;  // the sheet or card is still open
  };
  const Case cases[] = {
      {"a page alone closes", Above::nothing, 1, false},
      {"the sheet closes, its page stays", Above::sheet, 2, false},
      {"a card that must be answered stays, and so does its page", Above::card, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* stack = new PageStack(&window);
    column->addWidget(stack);
    auto* overlay = new Overlay(&window);
    stack->push(page("menu"));
    QWidget* top = page("achievements");
    auto* field = new QLineEdit(top);  // the focus sits in the page, not in what covers it
    stack->push(top);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QPointer<QWidget> cover;
    if (c.above == Above::sheet) {
      auto* sheet = new SheetRoute(0.5, {});
      overlay->insert(sheet);
      cover = sheet;
    } else if (c.above == Above::card) {
      auto* card = new DialogRoute(false, {});
      ASSERT_TRUE(showDialogRoute(&window, card));
      cover = card;
    }
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(stack->depth(), c.depthAfter);
    if (c.above != Above::nothing) {
      EXPECT_EQ(cover && cover->isVisible(), c.aboveStays);
    }
    test::runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
