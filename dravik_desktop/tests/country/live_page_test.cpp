// The live page's swap of one page for the next: the page it drops is not restyled on its way out
// and the new page keeps the reader's place.
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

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

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
