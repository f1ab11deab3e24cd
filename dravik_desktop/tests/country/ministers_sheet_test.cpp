// The ministers sheet on the fixture world: when the vice-president card shows
// and what it offers, the purchase dialog at the price's edge, the report's
// newest 20 lines with their dates in both eras, the switches that show only the
// stored set (a failed command leaves them), and the purchase through a round
// link answered by hand.
#include <QAbstractButton>
#include <QTest>

#include "features/country/ministers_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"
#include "ui/toggle_rows.h"

#include "model/country_state.h"
#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class MinistersSheetTest : public test::GuidanceTest {
 protected:
  std::pair<QString, bool> toast(int waitMs = 3000) {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); }, waitMs))
      return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    runFrame();
    runDeferredDeletes();
    return out;
  }
  Ministers* body() {
    auto* b = new Ministers(*controller, page);
    b->resize(460, 800);
    b->show();
    runFrame();
    return b;
  }

  test::FakeOnlineSession session;
};

TEST_F(MinistersSheetTest, TheVicePresidentCardShowsOnlineInRoundsWithGold) {
  struct Case {
    const char* what;
    bool online;
    std::optional<bool> noGold;  // none: no round information yet
    bool serving;
    bool card;
  };
  const Case cases[] = {
      {"single player", false, std::nullopt, false, false},
      {"online before the round is known", true, std::nullopt, false, true},
      {"online in a round with gold", true, false, false, true},
      {"online in a round without gold", true, true, false, false},
      {"online with a vice president in office", true, false, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    open(fixtureState());
    if (k.online) controller->online().setSession(&session);
    session.info.reset();
    if (k.noGold) {
      RoundInfo info;
      info.ng = *k.noGold;
      session.info = info;
    }
    own().vicePresident = k.serving;
    const MinistersView view = ministersView(*controller);
    ASSERT_EQ(view.vicePresident.has_value(), k.card);
    if (!k.card) continue;
    EXPECT_EQ(view.vicePresident->serving, k.serving);
    EXPECT_EQ(view.vicePresident->buy.has_value(), !k.serving);
    if (view.vicePresident->buy) {
      EXPECT_EQ(*view.vicePresident->buy, QStringLiteral("عيّن نائباً للرئيس (5000 ذهب)"));
    }
  }
}

TEST_F(MinistersSheetTest, ThePurchaseIsOfferedFromExactlyThePrice) {
  struct Case {
    std::int64_t gold;
    const char* accept;
    bool enabled;
  };
  const Case cases[] = {
      {5000, "اشترِه بـ5000 ذهب", true}, {4999, "الذهب لا يكفي", false}, {0, "الذهب لا يكفي", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gold);
    const ConfirmAsk ask = vicePresidentAsk(k.gold);
    EXPECT_EQ(ask.title, QStringLiteral("نائب رئيس الدولة"));
    EXPECT_EQ(ask.accept, QString::fromUtf8(k.accept));
    EXPECT_EQ(ask.acceptEnabled, k.enabled);
    EXPECT_EQ(ask.cancel, QStringLiteral("إلغاء"));
    EXPECT_TRUE(ask.text.endsWith(QStringLiteral("\n\nالسعر 5000 ذهب · رصيدك ") + QString::number(k.gold) +
                                  QStringLiteral(" ذهب")));
  }
}

TEST_F(MinistersSheetTest, TheReportListsTheNewestTwentyNewestFirstDatedInTheEra) {
  for (const char* scenario : {"world2026", "medieval1200"}) {
    SCOPED_TRACE(scenario);
    open(fixtureState(scenario));
    EXPECT_EQ(ministersView(*controller).emptyLog,
              QStringLiteral("لا شيء بعد: فوّض ملفاً وسيكتب الوزير هنا كل ما يفعله."));
    for (int i = 0; i < 30; ++i)
      own().ministerLog.push_back({.day = 3 * i, .text = "سطر " + std::to_string(i)});
    const MinistersView view = ministersView(*controller);
    EXPECT_FALSE(view.emptyLog);
    ASSERT_EQ(view.log.size(), 20u);
    EXPECT_EQ(view.log.front().text, QStringLiteral("سطر 29"));
    EXPECT_EQ(view.log.back().text, QStringLiteral("سطر 10"));
    EXPECT_EQ(view.log.front().date, Fmt::date(dateOfDay(controller->state().era, 87)));
    const auto first = dateOfDay(controller->state().era, 0);
    EXPECT_EQ(static_cast<int>(first.year()), std::string_view(scenario) == "medieval1200" ? 1200 : 2026);
  }
}

TEST_F(MinistersSheetTest, TheSwitchesShowTheStoredSetAndAFailedCommandLeavesThem) {
  open(fixtureState());
  own().delegated.clear();
  Ministers* b = body();
  const MinistersView view = ministersView(*controller);
  ASSERT_EQ(view.ministers.size(), 3u);
  EXPECT_EQ(view.ministers[0].title, QStringLiteral("وزير الاقتصاد"));
  EXPECT_EQ(view.ministers[2].area, QStringLiteral("military"));

  // All three on, then one off: the other two stay delegated.
  for (const char* area : {"economy", "research", "military"}) {
    findByName<SwitchRow>(b, QStringLiteral("delegate-") + QString::fromLatin1(area))->click();
    EXPECT_EQ(toast(), std::make_pair(QStringLiteral("تولّى الوزراء المهمة"), false));
    runDeferredDeletes();
  }
  EXPECT_EQ(own().delegated, (std::vector<std::string>{"economy", "research", "military"}));
  findByName<SwitchRow>(b, QStringLiteral("delegate-research"))->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("عادت المهمة إليك"), false));
  runDeferredDeletes();
  EXPECT_EQ(own().delegated, (std::vector<std::string>{"economy", "military"}));
  EXPECT_TRUE(findByName<SwitchRow>(b, QStringLiteral("delegate-economy"))->on());
  EXPECT_FALSE(findByName<SwitchRow>(b, QStringLiteral("delegate-research"))->on());

  // Online without a link the command fails at once: the toast says so and the switch stays off.
  controller->online().setSession(&session);
  session.linked = false;
  controller->refresh();
  runFrame();
  runDeferredDeletes();
  auto* research = findByName<SwitchRow>(b, QStringLiteral("delegate-research"));
  research->click();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("لا يوجد اتصال بالخادم الآن"), true));
  runDeferredDeletes();
  EXPECT_FALSE(findByName<SwitchRow>(b, QStringLiteral("delegate-research"))->on());
  EXPECT_EQ(own().delegated, (std::vector<std::string>{"economy", "military"}));
}

TEST_F(MinistersSheetTest, ThePurchaseUsesTheItemAndShowsTheAnswerOnlyWhileShown) {
  struct Case {
    const char* what;
    std::optional<CommandResult> answer;  // none: the sheet is closed before it arrives
    QString toast;
    bool error;
  };
  const Case cases[] = {
      {"bought", CommandResult::done("ok"), QString::fromUtf8(kVicePresidentBought), false},
      {"refused", CommandResult::fail("الذهب لا يكفي"), QStringLiteral("الذهب لا يكفي"), true},
      {"refused without a word", CommandResult::fail(""), QStringLiteral("تعذر الشراء"), true},
      {"answered after the sheet closed", std::nullopt, QString(), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    open(fixtureState());
    controller->online().setSession(&session);
    session.used.clear();
    session.goldHeld = 6000;
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    Ministers* b = body();
    findByName<QAbstractButton>(b, QStringLiteral("vp-buy"))->click();
    ASSERT_EQ(dialogs.confirms.size(), 1u);
    EXPECT_TRUE(dialogs.confirms[0].text.endsWith(QStringLiteral("رصيدك 6000 ذهب")));
    ASSERT_EQ(session.used, (std::vector<QString>{QStringLiteral("vp")}));
    if (!k.answer) b->hide();
    session.answer(k.answer.value_or(CommandResult::done("ok")));
    runFrame();
    if (k.toast.isEmpty()) {
      EXPECT_EQ(toast(300), (std::pair<QString, bool>{}));
    } else {
      EXPECT_EQ(toast(), std::make_pair(k.toast, k.error));
    }
    delete b;
  }

  // Declined, or without a link at all, nothing is used.
  open(fixtureState());
  controller->online().setSession(&session);
  session.used.clear();
  test::ScriptedDialogs dialogs;
  dialogs.answers = {false};
  Ministers* b = body();
  findByName<QAbstractButton>(b, QStringLiteral("vp-buy"))->click();
  EXPECT_TRUE(session.used.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
