// The war fund: who it goes to, how the typed amount and counts are read, the
// lock that replaces the form, and one send from confirmation to answer.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include "features/economy/war_fund_sheet.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"

#include "engine/commands/game_command.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "rules/units.h"

namespace dravik {
// Checks the war fund at three levels: the parsers for amount and count, the view computed from
// the controller, and the sheet itself with its confirmation and its answer. Most tests shape a
// state with bloc, hand it to open, and then show the sheet or ask for its view. In the sending
// test a fake session records the command and holds it until the test answers, which makes the
// time in between visible. The target, the chosen counts and the typed text live in the sheet and
// have to outlast a rebuild from the game.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class WarFundSheetTest : public test::GuidanceTest {
 protected:
  QString nameOf(int c) { return QString::fromStdString(controller->state().nameOf(c)); }

  /// An online world where Arvand shares a bloc with `members` and holds 40 tanks and 5 fighters.
  static GameState bloc(std::vector<std::int64_t> members) {
    // Works on a state that is not open yet, so a test can still alter it before handing it to
    // open. The first member becomes leader, so members must not be empty.
    GameState s = fixtureState();
    s.settings.online = true;
    Bloc b;
    b.id = "b1";
    b.name = "حلف";
    b.kind = "military";
    b.members = std::move(members);
    b.leader = b.members.front();
    s.blocs.push_back(b);
    CountryState& me = own(s);
    me.treasury = 5'000'000;
    me.depot.insertOrAssign(UnitType::tankGen3, 40);
    me.depot.insertOrAssign(UnitType::fighterGen4, 5);
    return s;
  }
  WarFund* sheet() { return findByName<WarFund>(&app, QStringLiteral("war-fund")); }
  QAbstractButton* send() { return findByName<QAbstractButton>(&app, QStringLiteral("war-fund-send")); }
  // Looked up anew on each call, because a rebuild may replace the widget and leave a kept pointer
  // dangling.
  QLineEdit* field(const QString& name) { return findByName<QLineEdit>(&app, name); }
  QLineEdit* tanks() {
    return field(QStringLiteral("war-fund-count-") + QString::fromUtf8(toName(UnitType::tankGen3)));
  }
  // member is the country's index, which is also the end of the button's object name.
  void choose(int member) {
    findByName<QAbstractButton>(&app, QStringLiteral("war-fund-member-") + QString::number(member))->click();
    runFrame();
  }
  // Key presses raise the line edit's textEdited signal, which setText does not. The field is
  // cleared first, so the text replaces what was there.
  void type(QLineEdit* into, const QString& text) {
    into->clear();
    QTest::keyClicks(into, text);
  }

  test::FakeOnlineSession session;
};

TEST_F(WarFundSheetTest, TheLockStandsInPlaceOfTheForm) {
  // Each row fails one condition and meets those checked before it: the first has a bloc but is
  // offline, the last is online and in a bloc but shielded.
  const struct {
    const char* name;
    bool online;
    bool inBloc;
    bool shielded;
    QString lock;
  } cases[] = {
      {"single player", false, true, false, QStringLiteral("التمويل الحربي في جولات الأونلاين")},
      {"no bloc", true, false, false, QStringLiteral("التمويل الحربي بين أعضاء التكتل: انضم إلى تكتل أولاً")},
      {"bought protection", true, true, true, QStringLiteral("يفتح التمويل الحربي حين تنتهي حمايتك")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s = bloc({country::arvand, country::baltora});
    s.settings.online = c.online;
    if (!c.inBloc) s.blocs.clear();
    // The shield is stored as a day under the country; three days ahead keeps it in force.
    if (c.shielded) s.shields.insertOrAssign(country::arvand, s.day + 3);
    open(std::move(s));
    showWarFundSheet(page, *controller);
    runFrame();
    EXPECT_EQ(sheet()->view().lock, c.lock);
    EXPECT_TRUE(findByName(&app, QStringLiteral("war-fund-lock")));
    // Under a lock the send button is not built at all, while the amount field exists but stays
    // hidden.
    EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("war-fund-send")), nullptr);
    EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("war-fund-amount"))->isVisible(), false);
    // The sheet is closed and deleted before the controller goes, because it was given a reference
    // to it. The next row then opens a fresh world.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    runDeferredDeletes();
    controller.reset();
  }
}

TEST_F(WarFundSheetTest, MembersAreTheLivingOthersOfTheFirstBlocInItsOrder) {
  // Arvand is the player and Mirel is marked dead below, which leaves Kestria and Baltora in this
  // order.
  GameState s = bloc({country::kestria, country::arvand, country::mirel, country::baltora});
  s.countries[country::mirel].alive = false;
  Bloc second = s.blocs.front();
  second.id = "b2";
  // Sundar sits only in the second bloc; were every bloc read, it would show up as a third member.
  second.members = {country::arvand, country::sundar};
  s.blocs.push_back(second);
  open(std::move(s));
  // -1 stands for nobody chosen; the last argument tells whether a send is running.
  WarFundView view = warFundView(*controller, -1, false);
  ASSERT_EQ(view.members.size(), 2u);
  EXPECT_EQ(view.members[0].country, country::kestria);
  EXPECT_EQ(view.members[1].country, country::baltora);
  EXPECT_EQ(view.sendLabel, QStringLiteral("اختر الدولة أولاً"));
  EXPECT_FALSE(view.sendEnabled);
  EXPECT_EQ(view.treasuryLine, QStringLiteral("في خزينتنا ") + Fmt::money(5'000'000));
  // One entry for the tanks and one for the fighters.
  ASSERT_EQ(view.stocked.size(), 2u);
  EXPECT_EQ(view.stocked[0].label,
            QString::fromStdString(unitDef(UnitType::tankGen3).plural) + QStringLiteral(" (لدينا 40)"));

  view = warFundView(*controller, country::baltora, false);
  EXPECT_TRUE(view.members[1].selected);
  EXPECT_EQ(view.sendLabel, QStringLiteral("أرسل إلى ") + nameOf(country::baltora));
  EXPECT_TRUE(view.sendEnabled);
  // The same choice with a send running: the button goes off.
  EXPECT_FALSE(warFundView(*controller, country::baltora, true).sendEnabled);
}

TEST_F(WarFundSheetTest, AloneInTheBlocNobodyToChoose) {
  GameState s = bloc({country::arvand});
  // With the depot empty the sheet shows its empty note in place of unit lines.
  own(s).depot = {};
  open(std::move(s));
  showWarFundSheet(page, *controller);
  runFrame();
  EXPECT_TRUE(findByName(&app, QStringLiteral("war-fund-alone")));
  EXPECT_TRUE(findByName(&app, QStringLiteral("war-fund-empty")));
  EXPECT_EQ(send()->text(), QStringLiteral("اختر الدولة أولاً"));
  EXPECT_FALSE(send()->isEnabled());
}

TEST_F(WarFundSheetTest, TheAmountIsReadOnceAndTimesTheUnit) {
  // The last field holds the product itself: "2.5" by 1,000 gives 2,500. Blanks around the number
  // are ignored, Arabic digits with the Arabic decimal mark read as 1.5, and empty or unreadable
  // text gives 0.
  const struct {
    QString text;
    double unit;
    double millions;
  } cases[] = {
      {QStringLiteral("1"), 1'000'000, 1'000'000},
      {QStringLiteral("2.5"), 1'000, 2'500},
      {QStringLiteral(" 7 "), 1, 7},
      {QStringLiteral("١٫٥"), 1'000'000, 1'500'000},
      {QString(), 1'000'000, 0},
      {QStringLiteral("abc"), 1'000'000, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(warFundAmount(c.text, c.unit), c.millions) << c.text.toStdString();
}

TEST_F(WarFundSheetTest, ACountIsWholeAtLeastOneAndAtMostTheDepot) {
  // Read against a depot of 40: 999 is cut to 40, while zero, a negative, a fraction or a word is
  // no choice at all, not a count of zero.
  const struct {
    QString text;
    std::optional<std::int64_t> chosen;
  } cases[] = {
      {QStringLiteral("12"), 12},
      {QStringLiteral("40"), 40},
      {QStringLiteral("999"), 40},
      {QStringLiteral("٣"), 3},
      {QStringLiteral("0"), std::nullopt},
      {QString(), std::nullopt},
      {QStringLiteral("2.5"), std::nullopt},
      {QStringLiteral("-3"), std::nullopt},
      {QStringLiteral("x"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(warFundCount(c.text, 40), c.chosen) << c.text.toStdString();
}

TEST_F(WarFundSheetTest, OneSendFromTheConfirmationToTheAnswer) {
  open(bloc({country::arvand, country::baltora}));
  controller->online().setSession(&session);
  showWarFundSheet(page, *controller);
  runFrame();
  choose(country::baltora);
  EXPECT_EQ(send()->text(), QStringLiteral("أرسل إلى ") + nameOf(country::baltora));

  type(field(QStringLiteral("war-fund-amount")), QStringLiteral("2.5"));
  // Entry 1 of the unit box is the thousand, so the typed 2.5 becomes the 2,500 checked in the
  // confirmation and in the command.
  findByName<QComboBox>(&app, QStringLiteral("war-fund-unit"))->setCurrentIndex(1);
  type(tanks(), QStringLiteral("999"));
  // The count is capped as it is typed, but the field keeps the 999 the player wrote.
  EXPECT_EQ(sheet()->state().chosen.valueOr(UnitType::tankGen3, 0), 40);
  // A rebuild from the game keeps everything typed and chosen.
  controller->refresh();
  runFrame();
  EXPECT_EQ(field(QStringLiteral("war-fund-amount"))->text(), QStringLiteral("2.5"));
  EXPECT_EQ(tanks()->text(), QStringLiteral("999"));
  EXPECT_EQ(findByName<QComboBox>(&app, QStringLiteral("war-fund-unit"))->currentIndex(), 1);
  EXPECT_EQ(sheet()->state().target, country::baltora);

  {
    // The block ends this script before the next one is made, so the two do not overlap.
    test::ScriptedDialogs dialogs;
    dialogs.answers = {false};
    send()->click();
    ASSERT_EQ(dialogs.confirms.size(), 1u);
    EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("تمويل حربي إلى ") + nameOf(country::baltora));
    UnitCounts tanks40;
    tanks40.insertOrAssign(UnitType::tankGen3, 40);
    // The confirmation shows the capped 40, not the typed 999.
    EXPECT_EQ(dialogs.confirms[0].text, warFundSummary(2'500, tanks40));
    EXPECT_TRUE(dialogs.confirms[0].text.contains(Fmt::money(2'500)));
    EXPECT_TRUE(dialogs.confirms[0].text.contains(QStringLiteral("40 دبابة قتال (جيل 3)")));
    EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
    EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("أرسل"));
  }
  // Declining leaves nothing sent.
  EXPECT_TRUE(session.sent.empty());

  test::ScriptedDialogs dialogs;
  dialogs.answers = {true};
  send()->click();
  runFrame();
  ASSERT_EQ(session.sent.size(), 1u);
  const GameCommand& sent = session.sent[0];
  EXPECT_EQ(sent.t, "warFund");
  UnitCounts tanks40;
  tanks40.insertOrAssign(UnitType::tankGen3, 40);
  // Compares the whole command: target, counts and amount.
  EXPECT_EQ(sent, GameCommand::warFund(country::baltora, tanks40, 2'500));
  // While it runs the button is off, and a second press sends nothing.
  EXPECT_FALSE(send()->isEnabled());
  // Called directly, because a click on a disabled button would stop in Qt and never reach the
  // sheet's own guard.
  sheet()->sendFund();
  EXPECT_EQ(session.sent.size(), 1u);

  // A refusal keeps the form as typed.
  session.answer(CommandResult::fail("خزينتنا لا تكفي"));
  runFrame();
  EXPECT_TRUE(send()->isEnabled());
  EXPECT_EQ(field(QStringLiteral("war-fund-amount"))->text(), QStringLiteral("2.5"));
  EXPECT_EQ(tanks()->text(), QStringLiteral("999"));
  EXPECT_EQ(sheet()->state().chosen.valueOr(UnitType::tankGen3, 0), 40);

  // Success: the server took every tank; the fields empty and the tanks' line goes.
  dialogs.answers = {true};
  // The same sheet sends again, which shows that the refusal ended the first send.
  send()->click();
  runFrame();
  ASSERT_EQ(session.sent.size(), 2u);
  // The test empties the tanks' stock itself, ahead of the answer, so the sheet finds none left
  // once it arrives.
  own().depot.erase(UnitType::tankGen3);
  session.answer(
      CommandResult::done("وصل التمويل الحربي إلى " + controller->state().nameOf(country::baltora)));
  runFrame();
  EXPECT_TRUE(send()->isEnabled());
  EXPECT_TRUE(field(QStringLiteral("war-fund-amount"))->text().isEmpty());
  EXPECT_TRUE(sheet()->state().chosen.empty());
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("war-fund-unit-") +
                                    QString::fromUtf8(toName(UnitType::tankGen3))),
            nullptr);
  for (QLineEdit* f : app.findChildren<QLineEdit*>())
    if (f->isVisible()) {
      EXPECT_TRUE(f->text().isEmpty()) << f->objectName().toStdString();
    }
  // The chosen country stays after success, ready for another send.
  EXPECT_EQ(sheet()->state().target, country::baltora);
}

TEST_F(WarFundSheetTest, AMemberThatLeftKeepsTheButtonAndTheEngineRefuses) {
  open(bloc({country::arvand, country::baltora, country::kestria}));
  showWarFundSheet(page, *controller);
  runFrame();
  choose(country::baltora);
  type(field(QStringLiteral("war-fund-amount")), QStringLiteral("3"));
  // Baltora leaves the bloc behind the open sheet, after it was chosen and an amount was typed.
  controller->stateForTests().blocs.front().members = {country::arvand, country::kestria};
  controller->refresh();
  runFrame();
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("war-fund-member-") + QString::number(country::baltora)),
            nullptr);
  // The member's own button is gone, but the sheet keeps the target, so the choice is not silently
  // changed.
  EXPECT_EQ(send()->text(), QStringLiteral("أرسل إلى ") + nameOf(country::baltora));

  const double before = own().treasury;
  test::ScriptedDialogs dialogs;
  dialogs.answers = {true};
  send()->click();
  // The answer and its toast may take more than one frame.
  runFrame();
  runFrame();
  ASSERT_TRUE(currentToast());
  // The refusal comes as an error toast; the treasury and the typed amount stay as they were.
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("اختر دولة من تكتلك"));
  EXPECT_DOUBLE_EQ(own().treasury, before);
  EXPECT_EQ(field(QStringLiteral("war-fund-amount"))->text(), QStringLiteral("3"));
  EXPECT_TRUE(send()->isEnabled());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
