// Sheets: the height cap, how they complete, and the header in each era.
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <array>
#include <optional>

#include "app/kelvora_app.h"
#include "core/theme/color_mix.h"
#include "rules/era.h"
#include "support/ui_harness.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/wax_seal.h"

namespace dravik {
// Opens real sheets in an 800 by 1000 KelvoraApp and checks their geometry, how they complete and
// what their header draws. The fixture's open() wraps a body in a GameSheet, passes it to
// showGameSheet and records the outcome in `completions` and `result`. A closed route is destroyed
// through a deferred delete, so loops that open one sheet after another close the route and run
// the deferred deletes before the next case. Tests about the era open the sheet under a ScopedEra.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

// The window size is fixed so that expected positions can be written as numbers: QRect::bottom()
// is top + height - 1, which makes 999 the last row of the 1000 px window.
class GameSheetTest : public testing::Test {
 protected:
  void SetUp() override {
    app.resize(800, 1000);
    app.show();
  }
  // Runs while `app` still exists, since the fixture's members are destroyed only after TearDown.
  void TearDown() override { test::runDeferredDeletes(); }

  // Opens a GameSheet around `body`, recording how it completes.
  SheetRoute* open(QWidget* body, double fraction = 0.6, Icon icon = Icons::publicIcon, QString flagOf = {}) {
    // The builder captures the arguments by reference and is valid only until open() returns. The
    // completion captures just `this`, so it may run later, as long as the fixture lives.
    return showGameSheet(
        &app,
        [&](SheetRoute&) -> QWidget* {
          return new GameSheet(
              {.title = QStringLiteral("اللوحة"), .flagOf = flagOf, .icon = icon, .child = body});
        },
        fraction,
        [this](std::optional<QVariant> value) {
          ++completions;
          result = std::move(value);
        });
  }

  KelvoraApp app;
  int completions = 0;
  // Empty before a completion and also after one without a value; `completions` tells the two
  // apart.
  std::optional<QVariant> result;
};

// The height is a minimum, so a layout has to ask for at least that much. The widget starts
// without a parent, and whoever takes it must give it one.
QWidget* bodyOfHeight(int height) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("body"));
  body->setMinimumHeight(height);
  return body;
}

TEST_F(GameSheetTest, NeverTallerThanItsShareOfTheWindow) {
  struct Case {
    const char* name;
    int bodyHeight;
    double fraction;
  };
  const Case cases[] = {{"a long body is capped", 5000, 0.6},
                        {"a short body takes what it needs", 100, 0.6},
                        {"a full-height share", 5000, 0.95}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetRoute* route = open(bodyOfHeight(c.bodyHeight), c.fraction);
    ASSERT_TRUE(route);
    // 1000 * 0.6 gives 600 and 1000 * 0.95 gives 950. The 5000 px bodies must reach those exactly,
    // while the 100 px body must leave the sheet under 200, so header and margins together take
    // less than 100.
    const int cap = static_cast<int>(1000 * c.fraction);
    EXPECT_LE(route->sheet()->height(), cap);
    if (c.bodyHeight > cap) {
      EXPECT_EQ(route->sheet()->height(), cap);
    } else {
      EXPECT_LT(route->sheet()->height(), 200);
    }
    // At the bottom of the window, the full width.
    EXPECT_EQ(route->sheet()->geometry().bottom(), 999);
    EXPECT_EQ(route->sheet()->width(), 800);
    route->close();
    test::runDeferredDeletes();
  }
}

TEST_F(GameSheetTest, FollowsTheWindowWhenItIsResized) {
  SheetRoute* route = open(bodyOfHeight(5000), 0.6);
  // The cap is taken from the new height: 500 * 0.6 = 300, with the bottom on row 499. No events
  // are run in between, so the route has to follow within the resize itself.
  app.resize(700, 500);
  EXPECT_EQ(route->geometry(), app.rect());
  EXPECT_EQ(route->sheet()->height(), 300);
  EXPECT_EQ(route->sheet()->geometry().bottom(), 499);
}

// A body that was a spinner when the sheet opened and became a list: the sheet grows with it,
// up to its cap, without the body asking.
TEST_F(GameSheetTest, GrowsWhenItsBodyGrowsAfterOpening) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->addWidget(bodyOfHeight(40));
  SheetRoute* route = open(body, 0.6);
  ASSERT_TRUE(route);
  const int before = route->sheet()->height();
  EXPECT_LT(before, 200);
  column->addWidget(bodyOfHeight(300));
  // Adding to a layout posts a LayoutRequest instead of resizing at once, so the test runs the
  // event loop until the sheet has grown, for at most two seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return route->sheet()->height() >= before + 300; }, 2000));
  EXPECT_EQ(route->sheet()->geometry().bottom(), 999);
  // This one passes the cap, so growth must stop at 1000 * 0.6 = 600.
  column->addWidget(bodyOfHeight(5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return route->sheet()->height() == 600; }, 2000));
}

// A body that drops rows under a resting pointer keeps the sheet's top where it stood, and the control
// under the pointer with it: the white peace's switch went down by the terms it dropped, 224 px. Once
// the pointer is away the sheet fits its body again.
TEST_F(GameSheetTest, ABodyThatShrinksUnderThePointerKeepsTheSheetsTop) {
  struct Case {
    const char* name;
    bool pointerOver;
  };
  for (const Case& k : {Case{"the pointer over the sheet", true}, Case{"the pointer away", false}}) {
    SCOPED_TRACE(k.name);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addWidget(bodyOfHeight(40));
    QWidget* terms = bodyOfHeight(300);
    column->addWidget(terms);
    SheetRoute* route = open(body, 0.6);
    ASSERT_TRUE(route);
    test::runFrame();
    // Taken after a frame, so that it is the settled position and not one from the middle of
    // opening.
    const int top = route->sheet()->geometry().top();
    // The real cursor is moved: either 20 px inside the sheet's corner or far outside the window.
    QCursor::setPos(k.pointerOver ? route->sheet()->mapToGlobal(QPoint(20, 20)) : QPoint(-1000, -1000));
    // Deleting the widget takes it out of the column, and the relayout comes as posted events. A
    // frame, a flush of the layout requests and another frame let it reach the sheet before the
    // geometry is read.
    delete terms;
    test::runFrame();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    test::runFrame();
    // One check for both cases: with the pointer over the sheet the top must be unchanged, and
    // with it away the top must have moved.
    EXPECT_EQ(route->sheet()->geometry().top() == top, k.pointerOver)
        << route->sheet()->geometry().top() << ", was " << top;
    EXPECT_EQ(route->sheet()->geometry().bottom(), 999);
    if (k.pointerOver) {
      QCursor::setPos(-1000, -1000);
      // Sent by hand so the test does not depend on the platform reporting that the cursor left.
      // sendEvent returns after the handler has run, so the sheet must refit within it.
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(route->sheet(), &leave);
      EXPECT_GT(route->sheet()->geometry().top(), top) << "the pointer gone, it fits its body";
    }
    route->close();
    test::runDeferredDeletes();
  }
}

TEST_F(GameSheetTest, EveryWayOfDismissingCompletesWithNothing) {
  struct Case {
    const char* name;
    std::function<void(SheetRoute*)> dismiss;
  };
  // The drag goes to the route, in its coordinates, 4 px below the sheet's top edge. The move
  // event is built by hand so that it carries the left button as held. The first test keeps a 100
  // px body's sheet under 200, so this 200 px body makes one under about 300, and a drag of 200
  // passes its half.
  const Case cases[] = {
      {"the close button",
       [](SheetRoute* route) {
         QTest::mouseClick(findByName(route, QStringLiteral("game-sheet-close")), Qt::LeftButton);
       }},
      {"a tap on the barrier",
       [](SheetRoute* route) { QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(400, 20)); }},
      {"escape", [](SheetRoute* route) { QTest::keyClick(route, Qt::Key_Escape); }},
      {"a drag down past half its height",
       [](SheetRoute* route) {
         const QPoint top = route->sheet()->geometry().topLeft() + QPoint(300, 4);
         QTest::mousePress(route, Qt::LeftButton, {}, top);
         QMouseEvent move(QEvent::MouseMove, top + QPoint(0, 200), route->mapToGlobal(top + QPoint(0, 200)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(route, &move);
         QTest::mouseRelease(route, Qt::LeftButton, {}, top + QPoint(0, 200));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    completions = 0;
    // Starts with a value, so an empty result afterwards proves that the completion cleared it.
    result = QVariant(1);
    // The QPointer turns null when the route is destroyed, which the last check of the loop relies
    // on.
    QPointer<SheetRoute> route = open(bodyOfHeight(200));
    ASSERT_TRUE(route);
    c.dismiss(route);
    // Checked before the deferred deletes run: the completion belongs to the dismissal, not to the
    // route's destruction.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(result.has_value());
    test::runDeferredDeletes();
    EXPECT_FALSE(route);
  }
}

TEST_F(GameSheetTest, AShortDragSnapsBackAndAValueCompletesOnce) {
  SheetRoute* route = open(bodyOfHeight(200));
  const QRect before = route->sheet()->geometry();
  const QPoint top = before.topLeft() + QPoint(300, 4);
  QTest::mousePress(route, Qt::LeftButton, {}, top);
  QMouseEvent move(QEvent::MouseMove, top + QPoint(0, 20), route->mapToGlobal(top + QPoint(0, 20)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(route, &move);
  // The sheet follows the pointer one to one while held. 20 px is far less than half of a sheet
  // with a 200 px body, so the release puts it back where it was.
  EXPECT_EQ(route->sheet()->y(), before.y() + 20);
  QTest::mouseRelease(route, Qt::LeftButton, {}, top + QPoint(0, 20));
  EXPECT_EQ(route->sheet()->geometry(), before);
  EXPECT_EQ(completions, 0);

  route->close(QVariant(QStringLiteral("chosen")));
  // The route is still there, as its deletion is deferred. The second close must neither complete
  // again nor replace "chosen" with nothing.
  route->close();
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->toString(), QStringLiteral("chosen"));
}

TEST_F(GameSheetTest, WithoutAnOverlayNothingOpens) {
  // A plain widget with no KelvoraApp above it. showGameSheet then returns null and calls neither
  // the builder nor the completion, so callers must expect a null route.
  QWidget orphan;
  bool built = false;
  EXPECT_EQ(showGameSheet(
                &orphan,
                [&](SheetRoute&) -> QWidget* {
                  built = true;
                  return new QWidget;
                },
                0.5, [this](std::optional<QVariant>) { ++completions; }),
            nullptr);
  EXPECT_FALSE(built);
  EXPECT_EQ(completions, 0);
}

// Under the program's style sheet every move of a built tree into another parent restyles all of it and
// lays its scroll areas out again: a sheet's body is moved once, into its frame already in the sheet, and
// no further when the frame and the sheet go where they stay.
TEST_F(GameSheetTest, TheBodyIsRestyledOnlyByTheMoveIntoItsFrame) {
  const QString kept = qApp->styleSheet();
  qApp->setStyleSheet(QStringLiteral("QWidget { font-family: \"Noto Sans Arabic\"; }"));
  class Counter : public QObject {
   public:
    int restyles = 0;

   protected:
    // Returns false so that the body still handles the events it would have received.
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::StyleChange) ++restyles;
      return false;
    }
  } counter;
  QWidget* body = bodyOfHeight(100);
  // Installed once the body is built, so that only what showGameSheet does to it is counted.
  body->installEventFilter(&counter);
  ASSERT_TRUE(open(body));
  EXPECT_EQ(counter.restyles, 1);
  body->removeEventFilter(&counter);
  qApp->setStyleSheet(kept);
}

// The colour at the middle of the header icon's place, between its centre and its edge.
QColor iconRim(KelvoraApp& app, SheetRoute* route) {
  QWidget* icon = findByName(route, QStringLiteral("game-sheet-icon"));
  if (!icon) return {};
  // The whole app is rendered, so the icon's rectangle is mapped into its coordinates first. 3/8
  // of the width from the centre is three quarters of the way to the edge: 15 px out of 20 for a
  // 40 px icon.
  const QRect r = test::rectIn(icon, &app);
  return test::render(&app).pixelColor(r.center().x() + r.width() * 3 / 8, r.center().y());
}

TEST_F(GameSheetTest, In1200TheHeaderShowsARedWaxSealInsteadOfTheIcon) {
  {
    // The block ends this era before the second half opens its sheet, which must come out modern.
    ScopedEra era(Era::medieval);
    SheetRoute* route = open(bodyOfHeight(100));
    EXPECT_TRUE(route->medieval());
    EXPECT_EQ(route->findChildren<WaxSeal*>().size(), 1);
    EXPECT_TRUE(test::reddish(iconRim(app, route)));
    route->close();
    test::runDeferredDeletes();
  }
  SheetRoute* route = open(bodyOfHeight(100));
  EXPECT_FALSE(route->medieval());
  EXPECT_TRUE(route->findChildren<WaxSeal*>().isEmpty());
  EXPECT_FALSE(test::reddish(iconRim(app, route)));
  // The modern icon is amber.
  QWidget* icon = findByName(route, QStringLiteral("game-sheet-icon"));
  const QImage image = test::render(icon);
  // rgb() keeps alpha in the top byte, so it is masked off before comparing. Blended edge pixels
  // do not match the exact colour, hence a small minimum instead of a full count.
  int amber = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > 200 && (image.pixelColor(x, y).rgb() & 0xFFFFFF) == 0xF59E0B)
        ++amber;
  EXPECT_GT(amber, 10);
}

TEST_F(GameSheetTest, AFlagHeaderDrawsTheFlagBeforeTheTitleAndNoIcon) {
  struct Case {
    Era era;
    const char* flagOf;
    std::optional<CountryFlag::Kind> paintedFlag;  // none: the emoji is in the title's text
    QString title;
  };
  const QString title = QStringLiteral("اللوحة");
  // Two regional indicators, for E and G, that together show as one flag. They lie above 0xFFFF,
  // so the string is built from UCS-4 and takes four QChars.
  const QString egypt = QString::fromUcs4(std::array<char32_t, 2>{0x1F1EA, 0x1F1EC}.data(), 2);
  // With the emoji in the text, a right-to-left mark comes first so that the title's first strong
  // character sets its direction. With a flag widget only the separating space is left in front of
  // the title.
  const Case cases[] = {{Era::modern, "EGY", std::nullopt, QChar(0x200F) + egypt + u' ' + title},
                        {Era::modern, "SYR", CountryFlag::Kind::painted, u' ' + title},
                        {Era::medieval, "EGY", CountryFlag::Kind::banner, u' ' + title}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flagOf);
    ScopedEra era(c.era);
    SheetRoute* route = open(bodyOfHeight(100), 0.6, Icons::publicIcon, QString::fromLatin1(c.flagOf));
    EXPECT_TRUE(route->findChildren<WaxSeal*>().isEmpty());
    EXPECT_TRUE(route->findChildren<QWidget*>(QStringLiteral("game-sheet-icon")).isEmpty());
    auto* label = findByName<QLabel>(route, QStringLiteral("game-sheet-title"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), c.title);
    const auto flags = route->findChildren<CountryFlag*>();
    ASSERT_EQ(flags.size(), c.paintedFlag ? 1 : 0);
    if (c.paintedFlag) {
      EXPECT_EQ(flags.front()->kind(), *c.paintedFlag);
      EXPECT_EQ(flags.front()->size(), QSize(25, 22));  // size 18
      // Before the title: on its right, right to left.
      EXPECT_GE(test::rectIn(flags.front(), &app).left(), test::rectIn(label, &app).right() - 1);
    }
    route->close();
    test::runDeferredDeletes();
  }
}

TEST_F(GameSheetTest, TheSheetKeepsTheEraItOpenedIn) {
  // Optional so that the era can end while the sheet is still open.
  std::optional<ScopedEra> era(Era::medieval);
  SheetRoute* route = open(bodyOfHeight(100));
  era.reset();
  EXPECT_TRUE(route->medieval());
  // The medieval sheet: parchment inside a gold line at the top edge.
  const QImage image = test::render(&app);
  // The middle column of the sheet's topmost row. Gold is told by a strong red that stands well
  // above the blue.
  const QColor edge = image.pixelColor(400, route->sheet()->y());
  EXPECT_GT(edge.red(), 150);
  EXPECT_GT(edge.red(), edge.blue() + 60);
}

TEST_F(GameSheetTest, TitlesArePlainText) {
  SheetRoute* route = showGameSheet(
      &app,
      [](SheetRoute&) -> QWidget* {
        return new GameSheet({.title = QStringLiteral("<b>player</b>"), .child = new QWidget});
      },
      0.5);
  auto* title = findByName<QLabel>(route, QStringLiteral("game-sheet-title"));
  ASSERT_TRUE(title);
  // QLabel's default format would take these tags for rich text and show a bold word instead of
  // the characters typed.
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
  EXPECT_EQ(title->text(), QStringLiteral("<b>player</b>"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
