// The root view: right to left on an English system, drag scrolling, the
// look following the open 1200 screens, the program's window drawn before it
// shows, and the entry point's refusal without a display.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/kelvora_app.h"
#include "app/program_window.h"
#include "core/theme/color_mix.h"
#include "core/theme/medieval_look.h"
#include "desktop/desktop_frame.h"
#include "main.h"
#include "rules/era.h"
#include "support/ui_harness.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::rectIn;
using test::runFrame;

TEST(KelvoraAppTest, LaysOutRightToLeftUnderAnEnglishLocale) {
  ASSERT_EQ(QLocale().language(), QLocale::English);
  ASSERT_EQ(QLocale().textDirection(), Qt::LeftToRight);
  KelvoraApp app;
  app.resize(900, 600);
  app.show();
  EXPECT_EQ(app.windowTitle(), QString::fromUtf8("زنتار — Kelvora"));
  EXPECT_EQ(app.layoutDirection(), Qt::RightToLeft);
  // The leading icon stands to the right of the title.
  QWidget* icon = findByName(&app, QStringLiteral("placeholder-icon"));
  QWidget* title = findByName(&app, QStringLiteral("placeholder-title"));
  ASSERT_TRUE(icon && title);
  EXPECT_GT(rectIn(icon, &app).x(), rectIn(title, &app).right());
  EXPECT_GT(rectIn(icon, &app).right(), app.width() / 2);
}

// Sends a press, moves in steps and a release to `target`, in its own coordinates.
void drag(QWidget* target, QPoint from, QPoint to) {
  auto send = [target](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int step = 1; step <= 4; ++step) {
    send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
  }
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST(DesktopScrollBehaviorTest, AMouseDragScrollsAList) {
  struct Case {
    const char* name;
    int startValue;
    QPoint from, to;
    int expectedValue;
    bool clicked;
  };
  const Case cases[] = {
      {"drag up scrolls down by the distance", 0, {100, 150}, {100, 30}, 120, false},
      {"drag down at the top stays at the top", 0, {100, 30}, {100, 150}, 0, false},
      {"drag down from the middle scrolls back", 300, {100, 30}, {100, 110}, 220, false},
      {"a move under the drag distance is a click", 0, {100, 100}, {100, 97}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QListWidget list;
    for (int i = 0; i < 200; ++i) list.addItem(QStringLiteral("row %1").arg(i));
    list.resize(200, 200);
    list.show();
    list.verticalScrollBar()->setValue(c.startValue);
    QSignalSpy clicks(&list, &QListWidget::itemClicked);
    drag(list.viewport(), c.from, c.to);
    EXPECT_EQ(list.verticalScrollBar()->value(), c.expectedValue);
    EXPECT_EQ(clicks.count(), c.clicked ? 1 : 0);
  }
}

class MedievalLookTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MedievalLook::openGames(), 0);
    ASSERT_FALSE(MedievalLook::active());
  }
  void TearDown() override {
    while (MedievalLook::openGames() > 0) MedievalLook::gameClosed();
    runFrame();
    setCurrentEra(Era::modern);
  }
  static QColor windowColor() { return QApplication::palette().color(QPalette::Window); }

  test::ManualClock clock;
};

TEST_F(MedievalLookTest, StaysMedievalUntilTheLastScreenOfAMedievalWorldCloses) {
  KelvoraApp app;
  QSignalSpy changes(&MedievalLook::instance(), &MedievalLook::activeChanged);

  // The 1200 start screen opens: the look follows after the frame, not during it.
  setCurrentEra(Era::medieval);
  MedievalLook::gameOpened(true);
  EXPECT_FALSE(MedievalLook::active());
  runFrame();
  EXPECT_TRUE(MedievalLook::active());
  EXPECT_EQ(windowColor(), argb(0xFF22160C));

  // A game over it opens and closes: the start screen keeps the look and the era.
  MedievalLook::gameOpened(true);
  runFrame();
  MedievalLook::gameClosed();
  runFrame();
  EXPECT_TRUE(MedievalLook::active());
  EXPECT_EQ(currentEra(), Era::medieval);

  // The start screen closes: both go back to modern, once the frame is over.
  MedievalLook::gameClosed();
  EXPECT_TRUE(MedievalLook::active());
  EXPECT_EQ(currentEra(), Era::medieval);
  runFrame();
  EXPECT_FALSE(MedievalLook::active());
  EXPECT_EQ(currentEra(), Era::modern);
  EXPECT_EQ(windowColor(), argb(0xFF080D16));
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(MedievalLookTest, AClosingAndAnOpeningInOneFrameKeepTheLook) {
  setCurrentEra(Era::medieval);
  MedievalLook::gameOpened(true);
  runFrame();
  MedievalLook::gameClosed();
  MedievalLook::gameOpened(true);
  runFrame();
  EXPECT_TRUE(MedievalLook::active());
  EXPECT_EQ(currentEra(), Era::medieval);
}

TEST_F(MedievalLookTest, ViewsOpenBeforeTheSwitchTakeTheNewThemeThroughACrossFade) {
  KelvoraApp app;
  app.resize(800, 600);
  app.show();
  QPointer<QLabel> label;
  showGameSheet(
      &app,
      [&](SheetRoute&) {
        label = new QLabel(QStringLiteral("text"));
        return label.data();
      },
      0.5);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), argb(0xFFF8FAFC));

  MedievalLook::gameOpened(true);
  runFrame();
  EXPECT_EQ(label->palette().color(QPalette::WindowText), argb(0xFFF2E3C2));
  // The old look fades out over 200 ms, above the sheet.
  QPointer<QWidget> fade = app.crossFade();
  ASSERT_TRUE(fade);
  EXPECT_TRUE(fade->isVisible());
  clock.advance(KelvoraApp::kThemeChangeMs - 1);
  EXPECT_TRUE(fade);
  clock.advance(1);
  test::runDeferredDeletes();
  EXPECT_FALSE(fade);
}

// The program's window appears with its first frame drawn: the menu inside it is painted once before the
// window is shown, not in the first paint after it.
TEST(ProgramWindowTest, ShowsOnceItsFirstFrameIsDrawn) {
  struct Order : QObject {
    QObject* window = nullptr;
    QObject* content = nullptr;
    std::vector<const char*> events;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (watched == content && event->type() == QEvent::Paint && events.empty()) events.push_back("painted");
      if (watched == window && event->type() == QEvent::Show) events.push_back("shown");
      return false;
    }
  } order;
  const std::unique_ptr<DesktopFrame> frame = makeProgramWindow();
  order.window = frame.get();
  order.content = &rootOf(*frame);
  frame->installEventFilter(&order);
  rootOf(*frame).installEventFilter(&order);
  showOnceDrawn(*frame);
  EXPECT_TRUE(frame->isVisible());
  ASSERT_FALSE(order.events.empty());
  EXPECT_STREQ(order.events.front(), "painted");
  frame->removeEventFilter(&order);
  rootOf(*frame).removeEventFilter(&order);
}

// The entry point refuses to start without a display, before it builds anything.
TEST(DravikAppMainTest, WithoutADisplayItRefuses) {
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  QByteArray saved[3];
  for (int i = 0; i < 3; ++i) {
    saved[i] = qgetenv(names[i]);
    qunsetenv(names[i]);
  }
  const int topLevels = static_cast<int>(QApplication::topLevelWidgets().size());
  char name[] = "dravik";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(dravik_app_main(1, argv), 1);
  EXPECT_EQ(static_cast<int>(QApplication::topLevelWidgets().size()), topLevels);
  for (int i = 0; i < 3; ++i) {
    if (!saved[i].isNull()) qputenv(names[i], saved[i]);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
