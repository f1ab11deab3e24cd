// The live page's swap of one page for the next: the page it drops is not restyled on its way out
// and the new page keeps the reader's place.
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "features/country/live_page.h"
#include "support/restyle_count.h"
#include "support/ui_harness.h"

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

}  // namespace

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
  for (const Case& k : {Case{"the first page drawn", false}, Case{"the first page replaced before its frame", true}}) {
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
