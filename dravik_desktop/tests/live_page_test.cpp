// The live page's swap of one page for the next: the page it drops is not restyled on its way out
// and the new page keeps the reader's place.
#include <QCursor>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "support/restyle_count.h"
#include "support/ui_harness.h"
#include "ui/live_page.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace {

// A tall page of buttons built where it is shown.
QWidget* tallPage(LivePage& live, int rows) {
  auto* page = new QWidget(live.place());
  auto* column = new QVBoxLayout(page);
  for (int i = 0; i < rows; ++i) column->addWidget(new QPushButton(QStringLiteral("سطر %1").arg(i), page));
  return page;
}

// A page of `above` unnamed rows, then the named rows row-0 … row-<named − 1>.
QWidget* namedPage(LivePage& live, int above, int named) {
  auto* page = new QWidget(live.place());
  auto* column = new QVBoxLayout(page);
  for (int i = 0; i < above; ++i) column->addWidget(new QPushButton(QStringLiteral("جديد"), page));
  for (int i = 0; i < named; ++i) {
    auto* button = new QPushButton(QStringLiteral("سطر %1").arg(i), page);
    button->setObjectName(QStringLiteral("row-%1").arg(i));
    column->addWidget(button);
  }
  column->addStretch(1);
  return page;
}

}  // namespace

// A tap that rebuilds the page with a row more or less above the tapped control leaves that control
// under the pointer, for the next tap; with the pointer elsewhere the scroll stays as it was.
TEST(LivePageTest, TheControlUnderThePointerKeepsItsPlaceWhenRowsComeOrGoAbove) {
  const struct {
    const char* name;
    int aboveBefore, aboveAfter, named;
    int scroll;
    bool pointerOver;
  } cases[] = {
      {"rows come above, scrolled down", 0, 4, 40, 300, true},
      {"rows go above, scrolled down", 4, 0, 40, 300, true},
      {"rows come above a page shorter than the view", 0, 3, 3, 0, true},
      {"rows go above at the top of the page", 3, 0, 40, 0, true},
      {"rows come below", 0, 0, 40, 300, true},
      {"the pointer away: the scroll kept", 0, 4, 40, 300, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    LivePage live;
    live.resize(300, 240);
    live.show();
    live.setPage(namedPage(live, k.aboveBefore, k.named));
    test::runFrame();
    live.verticalScrollBar()->setValue(k.scroll);
    test::runFrame();
    ASSERT_EQ(live.verticalScrollBar()->value(), k.scroll);
    // A control in view, a little below the view's top, whatever the style makes of a row's height.
    QString pressed;
    for (int i = 1; i < k.named && pressed.isEmpty(); ++i) {
      const QWidget* row = live.page()->findChild<QWidget*>(QStringLiteral("row-%1").arg(i));
      if (row->mapTo(live.viewport(), QPoint(0, 0)).y() >= 20) pressed = row->objectName();
    }
    ASSERT_FALSE(pressed.isEmpty());
    auto top = [&] {
      QWidget* w = live.page()->findChild<QWidget*>(pressed);
      return w ? w->mapToGlobal(QPoint(0, 0)).y() : -1;
    };
    const int before = top();
    QWidget* control = live.page()->findChild<QWidget*>(pressed);
    QCursor::setPos(k.pointerOver ? control->mapToGlobal(control->rect().center()) : QPoint(-1000, -1000));

    live.setPage(namedPage(live, k.aboveAfter, k.named + (k.aboveBefore == k.aboveAfter ? 5 : 0)));
    EXPECT_EQ(top() == before, k.pointerOver || k.aboveBefore == k.aboveAfter)
        << "at " << top() << ", was " << before;
    if (!k.pointerOver) {
      EXPECT_EQ(live.verticalScrollBar()->value(), k.scroll);
    }
    // The next layout pass keeps it there.
    QCoreApplication::processEvents();
    test::runDeferredDeletes();
    if (k.pointerOver) {
      EXPECT_EQ(top(), before) << "after the next pass";
    }
    QCursor::setPos(-1000, -1000);
  }
}

TEST(LivePageTest, TheDroppedPageIsHiddenAndDeletedWithoutARestyle) {
  test::RestyleCount restyles;
  LivePage live;
  live.resize(300, 200);
  live.show();
  live.setPage(tallPage(live, 40));
  test::runDeferredDeletes();
  QCoreApplication::processEvents();
  live.verticalScrollBar()->setValue(300);

  const struct {
    const char* name;
    int rows;
  } cases[] = {{"a page as tall", 40}, {"a taller page", 60}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QPointer<QWidget> old = live.page();
    ASSERT_TRUE(old);
    const QList<QWidget*> oldTree = old->findChildren<QWidget*>() << old.data();
    restyles.clear();
    QWidget* next = tallPage(live, k.rows);
    live.setPage(next);
    int most = 0;
    for (const QWidget* w : oldTree) most = std::max(most, restyles.of(w));
    EXPECT_EQ(most, 0);
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(live.page(), next);
    EXPECT_EQ(live.verticalScrollBar()->value(), 300);
    test::runDeferredDeletes();
    EXPECT_FALSE(old);
    QCoreApplication::processEvents();
    EXPECT_LE(restyles.mostIn(next), 1);
  }
}

// A page whose lower part comes later: the first page gets it once drawn, unless replaced before;
// a later page gets it before it shows.
TEST(LivePageTest, OnlyTheFirstPageWaitsForItsFrameToBeFilledBelow) {
  struct Case {
    const char* what;
    bool replacedBeforeItsFrame;
  };
  for (const Case& k :
       {Case{"the first page drawn", false}, Case{"the first page replaced before its frame", true}}) {
    SCOPED_TRACE(k.what);
    LivePage live;
    live.resize(300, 200);
    live.show();
    std::vector<std::string> filled;
    live.setPage(tallPage(live, 3), [&filled] { filled.push_back("first"); });
    EXPECT_TRUE(filled.empty());
    if (k.replacedBeforeItsFrame) {
      live.setPage(tallPage(live, 3), [&filled] { filled.push_back("second"); });
      EXPECT_EQ(filled, std::vector<std::string>{"second"}) << "a later page is filled before it shows";
    }
    test::runFrame();
    test::runDeferredDeletes();
    EXPECT_EQ(filled, std::vector<std::string>{k.replacedBeforeItsFrame ? "second" : "first"});
    live.setPage(tallPage(live, 3), [&filled] { filled.push_back("third"); });
    EXPECT_EQ(filled.back(), "third");
    EXPECT_EQ(filled.size(), 2u);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
