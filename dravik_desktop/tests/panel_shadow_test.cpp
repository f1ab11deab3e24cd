// The panels' shadow: a sibling under the panel that follows it, lets clicks
// through, and leaves the panel's children alone when one of them repaints.
#include <QEvent>
#include <QMouseEvent>
#include <QTest>

#include <memory>

#include "support/ui_harness.h"
#include "ui/panel_shadow.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::runFrame;

// Counts the paint events a widget gets.
class PanelShadowTestPainted : public QWidget {
 public:
  using QWidget::QWidget;
  int paints = 0;
  int presses = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class PanelShadowTest : public testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<QWidget>();
    host->resize(400, 300);
    below = new PanelShadowTestPainted(host.get());
    below->setGeometry(0, 0, 400, 300);
    inside = new QWidget;
    first = new PanelShadowTestPainted(inside);
    first->setGeometry(0, 0, 40, 20);
    second = new PanelShadowTestPainted(inside);
    second->setGeometry(50, 0, 40, 20);
    inside->setMinimumSize(100, 30);
    panel = new GlassPanel(inside, {.padding = 10}, host.get());
    panel->setGeometry(100, 100, 160, 60);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    runFrame();
  }

  std::unique_ptr<QWidget> host;
  PanelShadowTestPainted* below = nullptr;
  QWidget* inside = nullptr;
  PanelShadowTestPainted* first = nullptr;
  PanelShadowTestPainted* second = nullptr;
  GlassPanel* panel = nullptr;
};

TEST_F(PanelShadowTest, AChildsRepaintLeavesItsSiblingsAlone) {
  second->paints = 0;
  for (int i = 0; i < 3; ++i) {
    first->update();
    runFrame();
  }
  EXPECT_GT(first->paints, 0);
  EXPECT_EQ(second->paints, 0) << "the whole panel was drawn again for one child";
}

TEST_F(PanelShadowTest, FollowsThePanelsPlaceVisibilityAndStacking) {
  PanelShadow* shadow = panel->shadow();
  ASSERT_NE(shadow, nullptr);
  const int b = shadow->look().blur;
  auto expected = [&] { return panel->geometry().translated(shadow->look().offset).adjusted(-b, -b, b, b); };
  EXPECT_EQ(shadow->parentWidget(), host.get());
  EXPECT_TRUE(shadow->isVisible());
  EXPECT_EQ(shadow->geometry(), expected());

  panel->move(20, 30);
  EXPECT_EQ(shadow->geometry(), expected());
  panel->resize(220, 90);
  EXPECT_EQ(shadow->geometry(), expected());

  // Just under the panel, also after the panel is raised over a newer sibling.
  auto* later = new QWidget(host.get());
  later->show();
  panel->raise();
  const QObjectList& order = host->children();
  EXPECT_EQ(order.indexOf(shadow) + 1, order.indexOf(panel));

  panel->hide();
  EXPECT_FALSE(shadow->isVisible());
  panel->show();
  EXPECT_TRUE(shadow->isVisible());

  auto* other = new QWidget(host.get());
  other->setGeometry(0, 0, 400, 300);
  other->show();
  panel->setParent(other);
  panel->show();
  EXPECT_EQ(shadow->parentWidget(), other);
  EXPECT_TRUE(shadow->isVisible());
}

TEST_F(PanelShadowTest, AClickOnTheShadowReachesWhatIsBelow) {
  PanelShadow* shadow = panel->shadow();
  // Below the panel's bottom edge, inside its shadow.
  const QPoint at(panel->x() + panel->width() / 2, panel->geometry().bottom() + 4);
  ASSERT_TRUE(shadow->geometry().contains(at));
  EXPECT_EQ(host->childAt(at), below);
  QTest::mouseClick(host->childAt(at), Qt::LeftButton, {}, below->mapFrom(host.get(), at));
  EXPECT_EQ(below->presses, 1);
}

TEST_F(PanelShadowTest, GoesWithItsPanel) {
  const QPointer<PanelShadow> shadow = panel->shadow();
  delete panel;
  EXPECT_TRUE(shadow.isNull());
  // A host deleting its children, panel and shadow among them, deletes each once.
  auto* again = new GlassPanel(new QWidget, host.get());
  const QPointer<PanelShadow> second = again->shadow();
  host.reset();
  EXPECT_TRUE(second.isNull());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
