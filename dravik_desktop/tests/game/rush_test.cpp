// The gold rush of a waiting item: when the button shows and at what price,
// the confirmation, one request per tap and the toast of the answer.
#include <QAbstractButton>
#include <QTest>

#include "game/guidance_fixture.h"
#include "game/rush.h"
#include "support/await_future.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "model/enum_table.h"

namespace dravik {
// Drives RushButton, rushAsk and rushNow over a fixture world whose construction queue holds one
// steel mill, with a fake online session in place of the network. building() opens that world; a
// tap or a direct rushNow call then asks for confirmation and records the item's key in
// session.used. The request stays pending until the test calls session.answer(), so the states
// before and after the reply can be checked apart. Looped tests reset the controller at the end of
// each turn, and toasts are removed before the next check.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// Matches the one project that building() queues. The keys with province 2 or 3 used below match
// nothing in the queue.
const QString kKey = QStringLiteral("rush:build:1/steelMill");

class RushTest : public test::GuidanceTest {
 protected:
  /// The player builds a factory in the capital with `days` of work left.
  GameController& building(double days, bool online = true) {
    GameState s = fixtureState();
    ConstructionProject p;
    p.province = province::arvCapital;
    p.type = BuildingType::steelMill;
    // Later tests change only `days`, and the price follows it.
    p.days = p.totalDays = days;
    // Replaces the whole queue, so no project of the fixture world can match a key by chance.
    own(s).construction = {p};
    GameController& c = open(std::move(s));
    // Without a session the key and the days still fit, so the offline case shows that the missing
    // session alone hides the button.
    if (online) c.online().setSession(&session);
    return c;
  }
  // Finds the button without pressing it, and gives null when no rush is offered. Look it up again
  // after a refresh, since the button may be gone or replaced.
  QAbstractButton* tap(RushButton& rush) {
    return rush.findChild<QAbstractButton*>(QStringLiteral("rush-button"));
  }

  test::FakeOnlineSession session;
};

// The price is the days left rounded up, with a floor of 5: 7.2 days cost 8 and 3 days cost 5. An
// item with 0.05 days left counts as done, while 0.06 still gets a button.
TEST_F(RushTest, TheButtonShowsOnlineWithGoldForAnItemNotYetDone) {
  const struct {
    const char* name;
    bool online;
    std::optional<RoundInfo> round;
    double days;
    const char* key;
    std::optional<QString> label;
  } cases[] = {
      {"offline", false, std::nullopt, 3, "rush:build:1/steelMill", std::nullopt},
      {"a round without gold", true, RoundInfo{.ng = true}, 3, "rush:build:1/steelMill", std::nullopt},
      {"an item that is gone", true, std::nullopt, 3, "rush:build:2/steelMill", std::nullopt},
      {"0.05 days left", true, std::nullopt, 0.05, "rush:build:1/steelMill", std::nullopt},
      {"0.06 days left, no round told yet", true, std::nullopt, 0.06, "rush:build:1/steelMill",
       QStringLiteral("تسريع · 5 ذهب")},
      {"3 days", true, RoundInfo{.id = 1}, 3, "rush:build:1/steelMill", QStringLiteral("تسريع · 5 ذهب")},
      {"7.2 days", true, RoundInfo{.id = 1}, 7.2, "rush:build:1/steelMill", QStringLiteral("تسريع · 8 ذهب")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Set before the controller opens, so the first reading already sees it. An empty round does
    // not hide the button; only one marked `ng` does.
    session.info = k.round;
    GameController& c = building(k.days, k.online);
    const QString key = QString::fromLatin1(k.key);
    EXPECT_EQ(rushLabel(c, key), k.label);
    RushButton rush(c, key, page);
    QAbstractButton* button = tap(rush);
    // The widget and rushLabel must agree: a button exists exactly when there is a label.
    ASSERT_EQ(button != nullptr, k.label.has_value());
    if (button) {
      EXPECT_EQ(button->text(), *k.label);
    }
    controller.reset();
  }
}

TEST_F(RushTest, TheButtonFollowsTheWorldAfterEachChange) {
  GameController& c = building(3);
  RushButton rush(c, kKey, page);
  QAbstractButton* first = tap(rush);
  ASSERT_NE(first, nullptr);
  // A refresh that changes nothing must keep the same widget, hence the comparison of pointers and
  // not of texts.
  c.refresh();
  EXPECT_EQ(tap(rush), first) << "nothing it shows changed";
  // 9.5 days round up to a price of 10.
  own().construction[0].days = 9.5;
  c.refresh();
  ASSERT_NE(tap(rush), nullptr);
  EXPECT_EQ(tap(rush)->text(), QStringLiteral("تسريع · 10 ذهب"));
  // Below the 0.05 limit, so the button goes although the project is still queued.
  own().construction[0].days = 0.04;
  c.refresh();
  EXPECT_EQ(tap(rush), nullptr);
  own().construction.clear();
  c.refresh();
  EXPECT_EQ(tap(rush), nullptr);
}

// The accept button is enabled from gold equal to the price upwards: 7.2 days cost 8, so 8 is
// enough and 7 is not. Its label changes together with its state.
TEST_F(RushTest, TheConfirmationTellsThePriceAndRefusesShortGold) {
  const struct {
    double days;
    std::int64_t gold;
    const char* accept;
    bool enabled;
  } cases[] = {{7.2, 8, "أنهِه الآن", true}, {7.2, 7, "الذهب لا يكفي", false}, {3, 5, "أنهِه الآن", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.gold);
    const ConfirmAsk ask = rushAsk(k.days, k.gold);
    EXPECT_EQ(ask.title, QStringLiteral("تسريع بالذهب"));
    EXPECT_EQ(ask.accept, QString::fromUtf8(k.accept));
    EXPECT_EQ(ask.cancel, QStringLiteral("إلغاء"));
    EXPECT_EQ(ask.acceptEnabled, k.enabled);
    EXPECT_EQ(ask.icon, iconNamed("bolt"));
  }
  EXPECT_EQ(rushAsk(7.2, 8).text,
            QStringLiteral("بقي ") + Fmt::days(7.2) +
                QStringLiteral(" على الانتهاء.\nأنهِه الآن مقابل 8 ذهب (ذهبة لكل يوم لعب، 5 "
                               "على الأقل).\n\nرصيدك: 8 ذهب"));
}

TEST_F(RushTest, AShortPurseLeavesTheAcceptButtonDisabledOnScreen) {
  bool answered = false;
  // The callback ignores the answer it gets, so `answered` tells only that the dialog was closed,
  // by cancel as well.
  DialogService::current().confirm(page, rushAsk(7.2, 7), [&](bool) { answered = true; });
  runFrame();
  EXPECT_NE(findByName<IconView>(&app, QStringLiteral("ask-icon")), nullptr);
  auto* accept = findByName<QAbstractButton>(&app, QStringLiteral("ask-accept"));
  ASSERT_NE(accept, nullptr);
  EXPECT_FALSE(accept->isEnabled());
  // Sent as real mouse events, which a disabled button does not turn into a click; the dialog must
  // stay open and unanswered.
  QTest::mouseClick(accept, Qt::LeftButton);
  runFrame();
  EXPECT_FALSE(answered);
  findByName<QAbstractButton>(&app, QStringLiteral("ask-cancel"))->click();
  runFrame();
  EXPECT_TRUE(answered);
}

TEST_F(RushTest, OneTapSendsOneRushAndTheAnswerIsToasted) {
  const struct {
    const char* name;
    CommandResult answer;
    const char* toast;
    bool error;
  } cases[] = {
      {"success with its message", CommandResult::done("اكتمل المشروع"), "اكتمل المشروع", false},
      {"success without one", CommandResult::done(), "تم التسريع", false},
      {"success with an empty one", CommandResult::done(""), "تم التسريع", false},
      {"a refusal", CommandResult::fail("رصيد غير كاف"), "رصيد غير كاف", true},
      {"a failure without message", CommandResult{.ok = false}, "تعذر التسريع", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Exactly the price of 3 days, which is the floor of 5.
    session.goldHeld = 5;
    session.used.clear();
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    GameController& c = building(3);
    RushButton rush(c, kKey, page);
    rush.show();
    tap(rush)->click();
    runFrame();
    ASSERT_EQ(dialogs.confirms.size(), 1u);
    EXPECT_TRUE(dialogs.confirms[0].acceptEnabled) << "gold equal to the price";
    EXPECT_EQ(session.used, std::vector<QString>{kKey});
    ASSERT_NE(tap(rush), nullptr);
    EXPECT_FALSE(tap(rush)->isEnabled()) << "waiting for the answer";
    // A second tap while the first request is pending must not add another one.
    tap(rush)->click();
    EXPECT_EQ(session.used.size(), 1u);

    // Empties the record of the tap's own haptics, so the check below sees only what the answer
    // caused.
    haptics.take();
    session.answer(k.answer);
    runFrame();
    ASSERT_NE(currentToast(), nullptr);
    EXPECT_EQ(currentToast()->text(), QString::fromUtf8(k.toast));
    EXPECT_EQ(currentToast()->error(), k.error);
    EXPECT_EQ(haptics.take(), k.error ? std::vector<Haptic>{} : std::vector<Haptic>{Haptic::heavy});
    // The fake answer leaves the project in the world, so the button is still there and must be
    // usable again after success and refusal alike.
    EXPECT_TRUE(tap(rush)->isEnabled());
    // Otherwise the next case could read this toast as its own.
    currentToast()->remove();
    test::runDeferredDeletes();
    controller.reset();
  }
}

TEST_F(RushTest, NothingIsSentWithoutAYesAndNothingToastedForAViewGone) {
  session.goldHeld = 50;
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {false};
    // The controller opened here stays open and serves the two blocks below.
    rushNow(page, building(3), kKey);
    EXPECT_TRUE(session.used.empty());
  }
  // The item went away before the tap: its refusal, nothing asked or sent.
  {
    test::ScriptedDialogs dialogs;
    rushNow(page, *controller, QStringLiteral("rush:build:3/farm"));
    runFrame();
    EXPECT_TRUE(dialogs.asked.isEmpty());
    ASSERT_NE(currentToast(), nullptr);
    EXPECT_EQ(currentToast()->text(), QStringLiteral("المشروع لم يعد قائماً"));
    EXPECT_TRUE(currentToast()->error());
    currentToast()->remove();
    test::runDeferredDeletes();
  }
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    auto* view = new QWidget(page);
    view->show();
    bool done = false;
    rushNow(view, *controller, kKey, [&] { done = true; });
    // One request in all, which also shows that the two blocks above sent none.
    ASSERT_EQ(session.used.size(), 1u);
    // The view goes while the request is pending: the answer must then show no toast, yet still
    // run the callback.
    delete view;
    session.answer(CommandResult::done("اكتمل"));
    runFrame();
    EXPECT_EQ(currentToast(), nullptr);
    EXPECT_TRUE(done);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
