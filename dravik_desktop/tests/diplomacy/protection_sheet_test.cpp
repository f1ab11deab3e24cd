// Bought protection: what blocks the purchase and in which order, what the
// tile says of the time left, and the purchase behind its confirmation.
#include <QAbstractButton>
#include <QLabel>

#include "features/diplomacy/protection_sheet.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"

#include "engine/commands/game_command.h"
#include "model/country_state.h"
#include "model/season_record.h"

namespace dravik {
// Checks the sale of a shield on two levels: the plain data from protectionView and
// protectionLeftText, and the widgets that showProtectionSheet puts on the page. Apart from the
// time-left table, the tests build a world with shieldRound and pass it to openRound, which starts
// the controller and can attach the fake session. A purchase goes through the confirmation service
// before it shows up in session.sent, so tests either script that answer or hold it back. Looping
// tests close the sheet and flush deletions before they drop the controller, so that one case
// leaves no widgets behind for the next.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

/// Keeps each question unanswered until the test answers it.
class HeldProtectionDialogs final : public DialogService {
 public:
  // The service is installed for the whole program, so the destructor clears it again; otherwise
  // later questions would reach a destroyed object.
  HeldProtectionDialogs() { DialogService::install(this); }
  ~HeldProtectionDialogs() override { DialogService::install(nullptr); }
  void confirm(QWidget*, const ConfirmAsk&, std::function<void(bool)> done) override {
    // The question's callback is stored instead of run, which lets a test change the sheet before
    // answering. A second question would replace the first.
    held = std::move(done);
  }
  std::function<void(bool)> held;
};

class ProtectionSheetTest : public test::GuidanceTest {
 protected:
  /// An online world of 60 real minutes per day with a rich Arvand and no protection of any kind.
  static GameState shieldRound() {
    GameState s = fixtureState();
    s.settings.online = true;
    // At this pace one game day lasts one real hour, so day counts and hours can be compared
    // directly in the cases below.
    s.settings.minutesPerDay = 60;
    s.seasonRecords.insertOrAssign(country::arvand, SeasonRecord{.country = country::arvand, .joinDay = 0});
    // Amounts are in millions of dollars: the price of 1'000'000 is what the confirmation text
    // calls one trillion, so this treasury covers three purchases.
    own(s).treasury = 3'000'000;
    return s;
  }
  void openRound(GameState s, bool online = true) {
    open(std::move(s));
    // Without the session the world still has settings.online set. The single-player case
    // therefore shows that the missing session is what blocks the purchase, not the setting.
    if (online) controller->online().setSession(&session);
  }
  // The count of purchases lives in the world's stats under a key ending in the country's id, and
  // is shown as "n of 2".
  static void bought(GameState& s, int n) { s.stats["pbuy_" + std::to_string(country::arvand)] = n; }

  test::FakeOnlineSession session;
};

// Cases stack several obstacles to pin their order: no session is reported ahead of a used-up
// limit and an empty treasury, and start protection ahead of a used-up limit. The count and the
// protection text are computed whatever the blocking reason is.
TEST_F(ProtectionSheetTest, TheFirstBlockingReasonWins) {
  const struct {
    const char* name;
    bool online;
    std::function<void(GameState&)> setup;
    std::optional<QString> blocked;
    QString bought;
    QString now;
    bool covered;
  } cases[] = {
      {"free to buy", true, [](GameState&) {}, std::nullopt, QStringLiteral("0 من 2"),
       QStringLiteral("لا حماية"), false},
      {"single player, whatever else holds", false,
       [](GameState& s) {
         bought(s, 2);
         own(s).treasury = 0;
       },
       QStringLiteral("شراء الحماية في جولات الأونلاين فقط"), QStringLiteral("2 من 2"),
       QStringLiteral("لا حماية"), false},
      {"start protection", true,
       [](GameState& s) {
         // The country joined on day 0 and the case runs on day 10, so 20 days of start protection
         // still cover it.
         s.settings.protectDays = 20;
         bought(s, 2);
       },
       QStringLiteral("أنت تحت حماية البداية الآن"), QStringLiteral("2 من 2"),
       QStringLiteral("حماية البداية"), true},
      {"shielded", true, [](GameState& s) { s.shields.insertOrAssign(country::arvand, s.day + 6); },
       QStringLiteral("دولتك تحت الحماية الآن"), QStringLiteral("0 من 2"), QStringLiteral("باقٍ 7 ساعات"),
       true},
      {"shield's last day", true, [](GameState& s) { s.shields.insertOrAssign(country::arvand, s.day); },
       QStringLiteral("دولتك تحت الحماية الآن"), QStringLiteral("0 من 2"), QStringLiteral("باقٍ ساعة واحدة"),
       true},
      {"the day after the shield", true,
       [](GameState& s) { s.shields.insertOrAssign(country::arvand, s.day - 1); }, std::nullopt,
       QStringLiteral("0 من 2"), QStringLiteral("لا حماية"), false},
      {"both bought, even rich", true,
       [](GameState& s) {
         bought(s, 2);
         // A full treasury leaves the purchase limit as the one obstacle.
         own(s).treasury = 1e9;
       },
       QStringLiteral("اشتريت الحماية 2 مرات في هذه الجولة"), QStringLiteral("2 من 2"),
       QStringLiteral("لا حماية"), false},
      {"exactly the price", true, [](GameState& s) { own(s).treasury = 1'000'000; }, std::nullopt,
       QStringLiteral("0 من 2"), QStringLiteral("لا حماية"), false},
      {"a million short of the price", true, [](GameState& s) { own(s).treasury = 999'999; },
       QStringLiteral("الخزينة لا تكفي"), QStringLiteral("0 من 2"), QStringLiteral("لا حماية"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s = shieldRound();
    // A shield's last day counts in full. With the day at 10, a shield to day 16 spans seven days,
    // hence 7 hours; one ending on day 10 still has an hour, and one that ended on day 9 no longer
    // covers or blocks.
    s.day = 10;
    c.setup(s);
    openRound(std::move(s), c.online);
    const ProtectionView view = protectionView(*controller);
    EXPECT_EQ(view.blocked, c.blocked);
    EXPECT_EQ(view.bought, c.bought);
    EXPECT_EQ(view.now, c.now);
    EXPECT_EQ(view.covered, c.covered);

    showProtectionSheet(page, *controller);
    runFrame();
    auto* buy = findByName<QAbstractButton>(&app, QStringLiteral("protection-buy"));
    EXPECT_EQ(buy->isEnabled(), !c.blocked);
    // The label with its length and price stays the same in blocked cases; the reason goes into a
    // separate label, which exists only when there is one.
    EXPECT_EQ(buy->text(),
              QStringLiteral("اشترِ حماية 6 ساعات (") + Fmt::money(1'000'000) + QStringLiteral(")"));
    auto* why = app.findChild<QLabel*>(QStringLiteral("protection-blocked"));
    EXPECT_EQ(why != nullptr, c.blocked.has_value());
    if (why && c.blocked) {
      EXPECT_EQ(why->text(), *c.blocked);
    }
    // The sheet has to be gone before the controller it was built on is reset, and the next case
    // must find its own button by the same name.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    runDeferredDeletes();
    controller.reset();
  }
}

// Time left is (lastDay - today + 1) days times the minutes per day, with today at 10. For lastDay
// 15 at 18 minutes that is 6 × 18 = 108 minutes, or 1 hour 48; 7.5 minutes shows as 8. A pace of 0
// has no real time to convert, so the text counts game days: 13 gives 4.
TEST_F(ProtectionSheetTest, TheTimeLeftAtTheRoundsPace) {
  const struct {
    std::int64_t lastDay;
    double minutesPerDay;
    QString text;
  } cases[] = {
      {16, 60, QStringLiteral("باقٍ 7 ساعات")},
      {10, 60, QStringLiteral("باقٍ ساعة واحدة")},
      {10, 20, QStringLiteral("باقٍ 20 دقيقة")},
      {11, 20, QStringLiteral("باقٍ 40 دقيقة")},
      {12, 20, QStringLiteral("باقٍ ساعة واحدة")},
      {10, 7.5, QStringLiteral("باقٍ 8 دقائق")},
      {15, 18, QStringLiteral("باقٍ ساعة واحدة و48 دقيقة")},
      {11, 6, QStringLiteral("باقٍ 12 دقيقة")},
      {13, 0, QStringLiteral("باقٍ ") + Fmt::days(4)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(protectionLeftText(c.lastDay, 10, c.minutesPerDay), c.text)
        << c.lastDay << " " << c.minutesPerDay;
}

TEST_F(ProtectionSheetTest, BuyingAsksFirstAndGoingBackBuysNothing) {
  openRound(shieldRound());
  showProtectionSheet(page, *controller);
  runFrame();
  {
    // The inner scope ends this scripted service before the second one is created for the
    // accepting answer.
    test::ScriptedDialogs dialogs;
    dialogs.answers = {false};
    findByName<QAbstractButton>(&app, QStringLiteral("protection-buy"))->click();
    ASSERT_EQ(dialogs.confirms.size(), 1u);
    EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("شراء الحماية"));
    EXPECT_EQ(dialogs.confirms[0].text,
              QStringLiteral("يُخصم 1 تريليون $ من الخزينة، وتبدأ الحماية فوراً لمدة 6 ساعات حقيقية."));
    EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
    EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("اشترِ"));
  }
  EXPECT_TRUE(session.sent.empty());

  test::ScriptedDialogs dialogs;
  dialogs.answers = {true};
  findByName<QAbstractButton>(&app, QStringLiteral("protection-buy"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::buyProtection);
  session.answer(CommandResult::done("اشتريت حماية 6 ساعات: لا حرب عليك ولا منك حتى تنتهي"));
  runFrame();
}

// Six hours bought near the round's end are cut short by it: the sheet and the question say so.
TEST_F(ProtectionSheetTest, AShieldThatWouldOutlastTheRoundSaysSo) {
  using std::chrono::hours;
  using std::chrono::minutes;
  // The absolute date is arbitrary; the expected texts depend on the distance from next to end and
  // on untilNextDay.
  const UtcTime next = UtcTime{} + hours(24 * 365 * 57);
  struct Case {
    const char* name;
    std::optional<std::chrono::microseconds> endAfterNext;  // none: the round has not said when it ends
    std::chrono::milliseconds untilNextDay;
    QString outlasted;
  };
  const Case cases[] = {
      {"3 h 47 min left", hours(3) + minutes(30), minutes(17),
       QStringLiteral(
           "تنتهي الجولة بعد 3 ساعات و47 دقيقة، قبل أن تنقضي ساعات الحماية، فتنتهي الحماية معها.")},
      {"its last game day", minutes(0), minutes(40),
       QStringLiteral("تنتهي الجولة بعد 40 دقيقة، قبل أن تنقضي ساعات الحماية، فتنتهي الحماية معها.")},
      {"exactly six hours", hours(5), minutes(60), {}},
      {"two days", hours(48), minutes(10), {}},
      {"no end known", std::nullopt, minutes(10), {}},
  };
  // The round's remaining time is untilNextDay plus end minus next: 17 minutes + 3 h 30 gives 3 h
  // 47. The warning needs less than the shield's six hours, so 60 minutes + 5 h, exactly six,
  // gives none, and neither does an unknown end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh RoundInfo per case clears the previous next and end, which the last case needs to be
    // absent.
    session.info = RoundInfo{.id = 3, .mpd = 60};
    if (c.endAfterNext) {
      session.info->next = next;
      session.info->end = next + *c.endAfterNext;
    }
    session.untilNextDay = c.untilNextDay;
    openRound(shieldRound());
    EXPECT_EQ(protectionView(*controller).outlasted, c.outlasted);

    showProtectionSheet(page, *controller);
    runFrame();
    auto* line = app.findChild<QLabel*>(QStringLiteral("protection-outlasted"));
    EXPECT_EQ(line != nullptr, !c.outlasted.isEmpty());
    if (line) {
      EXPECT_EQ(line->text(), c.outlasted);
    }
    {
      test::ScriptedDialogs dialogs;
      dialogs.answers = {false};
      findByName<QAbstractButton>(&app, QStringLiteral("protection-buy"))->click();
      ASSERT_EQ(dialogs.confirms.size(), 1u);
      EXPECT_EQ(dialogs.confirms[0].text.endsWith(c.outlasted), true);
      // The suffix check alone can't prove that a round with time enough gets no warning, so the
      // phrase itself is looked for.
      EXPECT_EQ(dialogs.confirms[0].text.contains(QStringLiteral("تنتهي الجولة")), !c.outlasted.isEmpty());
    }
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    runDeferredDeletes();
    controller.reset();
  }
}

TEST_F(ProtectionSheetTest, ASheetClosedBeforeTheAnswerBuysNothing) {
  openRound(shieldRound());
  showProtectionSheet(page, *controller);
  runFrame();
  HeldProtectionDialogs dialogs;
  findByName<QAbstractButton>(&app, QStringLiteral("protection-buy"))->click();
  ASSERT_TRUE(dialogs.held);
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  // Acceptance arrives after the sheet was closed. The callback must cope with that and send no
  // command, even though the answer is yes.
  dialogs.held(true);
  runFrame();
  runDeferredDeletes();
  EXPECT_TRUE(session.sent.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
