// Opening panels through the Navigator: an entry's options and completion, the
// toast of a panel not built yet, and every built panel on the fixture world.
#include <QLabel>
#include <QSignalSpy>

#include <set>

#include "app/kelvora_app.h"
#include "desktop/desktop_frame.h"
#include "game/controller_fixture.h"
#include "support/recording_navigator.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/overlay.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

namespace dravik {
// Checks how a request to open a panel travels from a caller, through the Navigator, to the body
// registered for that entry type, and how the completion travels back. An entry without a body is
// refused: the notBuilt signal is sent, a toast appears if there is a window, and the completion
// runs at once without a result. A body receives the call, the entry and a completion that it may
// keep for later. The last test opens the real panels one by one from the registry and inspects
// the widgets they made.
inline namespace DRAVIK_UNITY_ID {

class NavigatorTest : public test::ControllerTest {
 protected:
  void SetUp() override { page = test::showBlankPage(app, QSize(800, 1000)); }
  void TearDown() override {
    // The current toast is reached through a free function and not through the fixture, so it is
    // removed here to keep it from showing up in the next test.
    if (currentToast()) currentToast()->remove();
    test::runDeferredDeletes();
  }

  KelvoraApp app;
  QWidget* page = nullptr;
};

TEST_F(NavigatorTest, AnEntryWithoutABodyToastsAndCompletesOnceWithNone) {
  Navigator navigator;
  QSignalSpy refused(&navigator, &Navigator::notBuilt);
  auto* panel = new QWidget(page);
  panel->show();

  int closed = 0;
  navigator.open(panel, nullptr, ShowWarRoom{.tab = 2}, [&] { ++closed; });
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(refused.count(), 1);
  // takeFirst also removes the signal from the spy, so the count of 1 further down stands for the
  // second refusal alone.
  EXPECT_EQ(refused.takeFirst().at(0).toString(), QStringLiteral("showWarRoom"));
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("هذه الشاشة لم تُبنَ بعد"));

  std::vector<std::optional<std::int64_t>> picked;
  // A completion that expects a result is called once with nullopt, so a caller that waits for a
  // province is not left waiting.
  navigator.open(panel, nullptr, OpenMap{.province = 3},
                 [&](std::optional<std::int64_t> p) { picked.push_back(p); });
  EXPECT_EQ(picked, (std::vector<std::optional<std::int64_t>>{std::nullopt}));
  EXPECT_EQ(refused.count(), 1);

  // Without a window there is nowhere to toast, but the caller still hears back.
  currentToast()->remove();
  navigator.open(nullptr, nullptr, ShowHallOfFame{}, [&] { ++closed; });
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(refused.count(), 2);
  EXPECT_TRUE(!currentToast() || currentToast()->removed());
}

TEST_F(NavigatorTest, ABodyGetsItsOptionsAndTheCallersWindowAndCompletesAfterTheCallerIsGone) {
  auto c = make();
  Navigator navigator;
  // Filled by the bodies below, so that the test can compare what arrived with what was passed.
  NavCall seen;
  ShowProvinceSheet options;
  NavDone<OpenMap> pending;
  navigator.add<ShowProvinceSheet>(
      [&](const NavCall& call, const ShowProvinceSheet& e, NavDone<ShowProvinceSheet> done) {
        seen = call;
        options = e;
        done();
      });
  // Keeps the completion instead of calling it, as a panel that stays open would; the test calls
  // it later.
  navigator.add<OpenMap>(
      [&](const NavCall&, const OpenMap&, NavDone<OpenMap> done) { pending = std::move(done); });
  EXPECT_EQ(navigator.registeredNames(), (std::vector<std::string_view>{"showProvinceSheet", "openMap"}));
  EXPECT_TRUE(navigator.registered("openMap"));
  EXPECT_FALSE(navigator.registered("showWarRoom"));

  auto* panel = new QWidget(page);
  panel->show();
  int closed = 0;
  navigator.open(panel, c.get(), ShowProvinceSheet{.province = 4, .openBuild = true}, [&] { ++closed; });
  EXPECT_EQ(closed, 1);
  // The call carries the top-level window and not the panel that asked, so a body has a place for
  // its sheet that does not depend on the panel.
  EXPECT_EQ(seen.window.data(), &app);
  EXPECT_EQ(seen.controller.data(), c.get());
  EXPECT_EQ(options.province, 4);
  EXPECT_TRUE(options.openBuild);
  EXPECT_EQ(options.category, std::nullopt);
  // A caller that waits for nothing passes no completion; the body still calls one.
  navigator.open(panel, c.get(), ShowProvinceSheet{.province = 5});
  EXPECT_EQ(options.province, 5);

  std::optional<std::int64_t> picked;
  int calls = 0;
  navigator.open(panel, c.get(), OpenMap{}, [&](std::optional<std::int64_t> p) {
    ++calls;
    picked = p;
  });
  // The completion must not rely on the caller's life: with the panel deleted first, pending(7)
  // still delivers 7, and exactly once.
  delete panel;
  ASSERT_TRUE(pending);
  pending(7);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(picked, 7);
}

// In the program the root view sits inside the desktop frame, which is the caller's window: its toasts
// and sheets still find the root view's overlay.
TEST(NavigatorInTheProgramsWindowTest, ToastsAndSheetsReachTheFramedRootView) {
  auto* root = new KelvoraApp;
  // The frame takes the root view in as a child widget and so deletes it too; root needs no delete
  // of its own.
  DesktopFrame frame(root);
  auto* page = new QWidget;
  root->pages().push(page);
  frame.show();
  auto* panel = new QWidget(page);
  panel->show();
  EXPECT_EQ(panel->window(), &frame);
  EXPECT_EQ(Overlay::of(&frame), &root->overlay());

  Navigator navigator;
  navigator.open(panel, nullptr, ShowWarRoom{});
  ASSERT_TRUE(currentToast());
  EXPECT_TRUE(root->isAncestorOf(currentToast()));
  EXPECT_TRUE(currentToast()->isVisible());
  currentToast()->remove();

  bool closed = false;
  navigator.add<ShowGuide>([&](const NavCall& call, const ShowGuide&, NavDone<ShowGuide> done) {
    // done is captured by copy, because it is called when the sheet closes, long after this body
    // has returned.
    showGameSheetThen(
        call.window, [](SheetRoute&) { return new QLabel(QStringLiteral("دليل")); }, 0.5,
        [&closed, done] {
          closed = true;
          done();
        });
  });
  navigator.open(panel, nullptr, ShowGuide{});
  const QList<SheetRoute*> sheets = root->findChildren<SheetRoute*>();
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_TRUE(sheets.front()->isVisible());
  EXPECT_FALSE(closed);
  sheets.front()->close();
  test::runDeferredDeletes();
}

TEST_F(NavigatorTest, PanelsAskTheInstalledNavigator) {
  auto c = make();
  {
    // It stands in as the current navigator while it lives; the inner block ends its life before
    // the application's own one is checked.
    test::RecordingNavigator recording;
    int closed = 0;
    navigate(page, c.get(), ShowDiplomacySheet{}, [&] { ++closed; });
    navigate(page, c.get(), PickCountry{.title = QStringLiteral("إلى من؟")});
    ASSERT_EQ(recording.requests.size(), 2u);
    EXPECT_EQ(recording.requests[0].name, "showDiplomacySheet");
    // No tab was given, so the entry arrives with its default of 1.
    EXPECT_EQ(std::any_cast<const ShowDiplomacySheet&>(recording.requests[0].entry).tab, 1);
    EXPECT_EQ(recording.last<PickCountry>().title, QStringLiteral("إلى من؟"));
    EXPECT_EQ(closed, 0);
    // The argument is the index of the request. Until this call the completion is held back and
    // closed stays 0.
    recording.complete<ShowDiplomacySheet>(0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(currentToast(), nullptr);
  }
  // The application's own Navigator is back.
  QSignalSpy refused(&Navigator::current(), &Navigator::notBuilt);
  navigate(page, c.get(), ShowSeason{});
  // Holds whether or not the application has a body for this entry: without one there is one
  // refusal, with one there is none.
  EXPECT_EQ(refused.count(), int(!Navigator::current().registered("showSeason")));
}

/// Every widget on the window that a panel made: under the open sheets and dialogs.
std::vector<QWidget*> openedWidgets(QWidget& window) {
  std::vector<QWidget*> out;
  // The route itself is added first, since findChildren returns only what lies below it.
  auto take = [&](QWidget* root) {
    out.push_back(root);
    for (QWidget* w : root->findChildren<QWidget*>()) out.push_back(w);
  };
  for (SheetRoute* s : window.findChildren<SheetRoute*>()) take(s);
  for (DialogRoute* d : window.findChildren<DialogRoute*>()) take(d);
  return out;
}

// Controls whose own text is read left to right (codes, links, typed amounts).
const std::set<QString> kLeftToRight = {
    QStringLiteral("war-fund-amount"),
    QStringLiteral("admin-code-field"),
};

TEST_F(NavigatorTest, EveryBuiltPanelOpensRightToLeftWithUniqueNamesAndPlainTexts) {
  auto c = make();
  Navigator navigator;
  registerPanels(navigator);
  // The names come from the registry, so a newly registered panel is tested without a change here.
  for (std::string_view name : navigator.registeredNames()) {
    SCOPED_TRACE(std::string(name));
    ASSERT_TRUE(navigator.openWithDefaults(name, page, c.get()));
    test::runFrame();
    // Fresh for each panel: two panels may use the same name, but two widgets open together may
    // not.
    std::set<QString> names;
    for (QWidget* w : openedWidgets(app)) {
      const QString id = w->objectName();
      // Unnamed widgets and Qt's inner ones are exempt. The second value of insert is false when
      // the name was there already.
      if (!id.isEmpty() && !id.startsWith(QLatin1String("qt_"))) {
        EXPECT_TRUE(names.insert(id).second) << "two controls named " << id.toStdString();
      }
      if (!kLeftToRight.contains(id)) {
        EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft) << id.toStdString();
      }
      if (auto* label = qobject_cast<QLabel*>(w)) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << id.toStdString();
      }
    }
    // Closed and deleted before the next panel opens, or these widgets would be counted as part of
    // it and could break its unique names.
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    test::runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
