// The security council sheet on the fixture world: what it lists and counts,
// the truce banner, the president card, the proposal section, the rows in
// force with their lift buttons, the cards of pending drafts and lifts, the
// violation cards by the player's role, the members tab, the target picker's
// order, the commands a draft becomes; then the sheet itself, offline and
// online, with its votes, proposals, dialogs and dismissals.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "features/diplomacy/council_sheet.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/durations.h"
#include "ui/format.h"
#include "ui/help_button.h"
#include "ui/toggle_rows.h"

#include "engine/commands/game_command.h"
#include "engine/council/council_system.h"
#include "model/council.h"
#include "model/json_util.h"
#include "model/wars.h"
#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Members sorted: Arvand, Baltora, Kestria, Sundar; day 120 opens Arvand's month, day 150 Baltora's.
constexpr std::int64_t kToday = 120;
// Thirty days after kToday, so the presidency has moved one seat on in the sorted order. Tests use
// this day when the player must be an ordinary member who pays for a draft; on kToday the player
// presides and files for free.
constexpr std::int64_t kBaltoraPresides = 150;

/// The fixture world on day 120, Arvand the player; a member of a council of four when asked.
GameState councilWorld(bool member = true) {
  GameState s = fixtureState();
  s.day = kToday;
  // The equal round stock makes a cost easy to check: a draft priced at 30 leaves 70. Tests that
  // depend on influence rely on this starting value.
  for (CountryState& c : s.countries) c.influence = 100;
  s.council.permanent = {country::baltora, country::kestria};
  // The player is appended after the other two, so it sits at index 2 of the permanent list. The
  // members tab test reads it there, because the tab keeps this order and does not sort.
  if (member) s.council.permanent.push_back(country::arvand);
  // The number is the last day of the elected seat, which the members tab turns into the year
  // 2028. Sundar holds it in both variants, so a world without the player still has three members
  // and a president.
  s.council.elected.insertOrAssign(country::sundar, 900);
  return s;
}

// Appends a resolution dated on the world's current day. The defaults describe an undecided draft
// by Baltora with no last day, so the player starts with no part in it. The returned reference
// points into the list, and adding another entry may move it: finish the changes to one
// resolution, or copy its id, before the next call.
Resolution& addResolution(GameState& s, ResolutionType type, std::int64_t target,
                          std::string state = "pending", std::optional<std::int64_t> until = std::nullopt,
                          std::int64_t proposer = country::baltora) {
  Resolution r;
  r.id = s.newId();
  r.type = type;
  r.target = target;
  r.proposer = proposer;
  r.day = s.day;
  r.state = std::move(state);
  r.until = until;
  // Appending keeps the list in filing order. The lists and cards are checked against that order,
  // and last() relies on it to find the newest resolution.
  s.council.resolutions.push_back(std::move(r));
  return s.council.resolutions.back();
}

// Appends a violation and leaves its state at the default, which the council counts as open; a
// test that needs a closed one overwrites the state afterwards. The partner is Mirel in each case,
// so tests that use this helper tell violations apart by violator, measure and day.
CouncilViolation& addViolation(GameState& s, std::int64_t violator, std::string measure, std::int64_t day) {
  s.council.violations.push_back({.id = s.newId(),
                                  .day = day,
                                  .violator = violator,
                                  .partner = country::mirel,
                                  .measure = std::move(measure),
                                  .text = "باعت نفطاً لدولة معاقبة"});
  return s.council.violations.back();
}

// Each test builds a GameState, hands it to open() or online() by move, and from then on reads the
// world through controller. A test may open several worlds in turn, so references into the state,
// and views taken from it, belong to the world that was open when they were made.
class CouncilSheetTest : public test::GuidanceTest {
 protected:
  /// The world as an online round of ten real minutes a game day, every country human.
  GameController& online(GameState s) {
    s.settings.online = true;
    // Ten minutes a day gives the round a real clock, so waits are worded as play time. Tests that
    // compare such texts build the expected one with durations::playTime from the same settings.
    s.settings.minutesPerDay = 10;
    // Being human is what gives a country a say in a lift vote. With five humans and the target of
    // the sanctions left out, the count on a lift card reads "of 4".
    s.humans = {country::arvand, country::baltora, country::kestria, country::sundar, country::mirel};
    GameController& c = open(std::move(s));
    // The session is attached to the controller that open() returns, so it has to come second.
    // From here a command sent by the sheet is held in link.sent, and its result arrives when the
    // test calls link.answer().
    c.online().setSession(&link);
    return c;
  }
  // Computes a fresh view on each call, so a test can change the state and ask again to see the
  // effect. Keep the result in a variable when several checks must look at the same view.
  CouncilView view() { return councilView(*controller); }

  // Opens the sheet on the page and looks it up in the widget tree. The result is null if it did
  // not appear, so callers assert on it before they press anything.
  CouncilSheet* sheet() {
    showCouncilSheet(page, *controller);
    runFrame();
    return app.findChild<CouncilSheet*>();
  }
  // Clicks a widget by its object name, then runs a frame and the pending deletions, so a rebuilt
  // sheet has already dropped its old widgets on return. Widget pointers taken before a press may
  // therefore be gone after it. The ASSERT leaves this helper and not the calling test, which goes
  // on to its next line.
  void press(const QString& name) {
    auto* w = findByName<QWidget>(&app, name);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    runFrame();
    runDeferredDeletes();
  }
  const Resolution& last() { return controller->state().council.resolutions.back(); }

  test::FakeOnlineSession link;
};

// ---- Lists and counters -------------------------------------------------------------------------

TEST_F(CouncilSheetTest, ListsSplitPendingInForceAndPast) {
  GameState s = councilWorld();
  const auto pending1 = addResolution(s, ResolutionType::sanctions, country::mirel).id;
  // The last day is inclusive: a resolution that runs until 120 is still in force on day 120,
  // while the one below that ran until 119 is past.
  const auto today = addResolution(s, ResolutionType::condemnation, country::mirel, "passed", kToday).id;
  // Passed without a last day, it has nothing left to enforce, so it belongs with the past
  // resolutions and not with those in force.
  const auto noEnd = addResolution(s, ResolutionType::humanitarian, country::mirel, "passed").id;
  const auto ended = addResolution(s, ResolutionType::armsEmbargo, country::mirel, "passed", kToday - 1).id;
  const auto pending2 = addResolution(s, ResolutionType::ceasefire, country::mirel).id;
  const auto later = addResolution(s, ResolutionType::peacekeeping, country::mirel, "passed", 300).id;
  // Together with the two past resolutions above, these eight make ten candidates for a list that
  // holds eight. Being filed last, they are the newest and push out both older ones.
  for (int i = 0; i < 8; ++i) addResolution(s, ResolutionType::condemnation, country::sundar, "failed");
  // The loop index doubles as the day, so the violations run from day 0 to day 30 and the order of
  // the list can be read from the days alone.
  for (int i = 0; i < 31; ++i) addViolation(s, country::sundar, "trade", i);
  s.council.violations[30].state = "dismissed";
  open(std::move(s));

  // The lists hold pointers into the controller's state and not copies. They are good until the
  // resolutions change or another world is opened.
  const CouncilLists lists = councilLists(controller->state());
  const auto ids = [](const std::vector<const Resolution*>& list) {
    std::vector<std::int64_t> out;
    for (const Resolution* r : list) out.push_back(r->id);
    return out;
  };
  EXPECT_EQ(ids(lists.pending), (std::vector<std::int64_t>{pending1, pending2}));
  EXPECT_EQ(ids(lists.inForce), (std::vector<std::int64_t>{today, later}));
  // Newest first, eight of them: the eight refusals, so the older past ones drop out.
  ASSERT_EQ(lists.past.size(), 8u);
  EXPECT_EQ(lists.past.front()->id, controller->state().council.resolutions.back().id);
  EXPECT_EQ(std::count_if(lists.past.begin(), lists.past.end(),
                          [&](const Resolution* r) { return r->id == noEnd || r->id == ended; }),
            0);
  ASSERT_EQ(lists.openViolations.size(), 30u);
  EXPECT_EQ(lists.openViolations.front()->day, 29);  // the newest open one; the dismissed one is left out
  EXPECT_EQ(lists.openViolations.back()->day, 0);

  // With fewer past ones, a passed resolution without a last day is past and reads "أُقر".
  GameState few = councilWorld();
  // The single entry is passed but has no last day, so nothing is pending or in force. That is why
  // the view also asks for its "nothing" line although the past list is not empty.
  addResolution(few, ResolutionType::humanitarian, country::mirel, "passed");
  open(std::move(few));
  ASSERT_EQ(view().past.size(), 1u);
  EXPECT_TRUE(view().past.front().endsWith(QStringLiteral(": أُقر"))) << view().past.front().toStdString();
  EXPECT_TRUE(view().nothingLine);
}

// Two states share the word for a passed draft, since an expired resolution had been adopted
// before it ran out. A state the function does not know falls back to the word for a refusal, as
// the last row checks.
TEST_F(CouncilSheetTest, StatusWordsOfPastResolutions) {
  const std::pair<const char*, const char*> cases[] = {
      {"passed", "أُقر"},
      {"expired", "أُقر"},
      {"vetoed", "نُقض"},
      {"lifted", "رُفع"},
      {"lapsed", "سقط: لم يوافق كل الأعضاء الدائمين"},
      {"failed", "رُفض"},
      {"anything", "رُفض"},
  };
  for (const auto& [state, word] : cases)
    EXPECT_EQ(councilStatusWord(state), QString::fromUtf8(word)) << state;
}

TEST_F(CouncilSheetTest, VotesWaitingForTheSinglePlayer) {
  struct Case {
    const char* name;
    bool member;
    std::function<void(GameState&)> prepare;
    int waiting;
  };
  const Case cases[] = {
      {"a draft on another country", true,
       [](GameState& s) { addResolution(s, ResolutionType::sanctions, country::mirel); }, 1},
      {"a non-member is asked nothing", false,
       [](GameState& s) { addResolution(s, ResolutionType::sanctions, country::mirel); }, 0},
      {"a recorded vote, even an abstention", true,
       [](GameState& s) {
         // The recorded value 0 differs from no record at all. A country that abstained has an
         // entry and is no longer waited for, though valueOr(country, 0) would give 0 for both.
         addResolution(s, ResolutionType::sanctions, country::mirel).votes.insertOrAssign(country::arvand, 0);
       },
       0},
      {"a draft on the player", true,
       [](GameState& s) { addResolution(s, ResolutionType::sanctions, country::arvand); }, 0},
      {"decided drafts", true,
       [](GameState& s) {
         addResolution(s, ResolutionType::sanctions, country::mirel, "passed", 300);
         addResolution(s, ResolutionType::sanctions, country::mirel, "vetoed");
       },
       0},
  };
  for (const Case& c : cases) {
    GameState s = councilWorld(c.member);
    c.prepare(s);
    open(std::move(s));
    EXPECT_EQ(councilVotesWaiting(*controller), c.waiting) << c.name;
    EXPECT_EQ(councilOpenViolations(*controller), 0) << c.name;
  }
}

// Online, a seat on the council is not needed: the player here is no member and still has a vote
// on lifts. Of the three lifts below one counts, because the second concerns sanctions on the
// player and the third already carries the player's vote.
TEST_F(CouncilSheetTest, VotesWaitingOnlineAreTheLiftsThePlayerMayVoteOn) {
  GameState s = councilWorld(false);
  const auto onMirel = addResolution(s, ResolutionType::sanctions, country::mirel, "passed", 300).id;
  const auto onPlayer = addResolution(s, ResolutionType::sanctions, country::arvand, "passed", 300).id;
  // A lift has no target of its own, hence -1. It names the sanctions it would end through ref,
  // and the player's right to vote is decided by the target of that earlier resolution.
  addResolution(s, ResolutionType::lift, -1).ref = onMirel;   // waits
  addResolution(s, ResolutionType::lift, -1).ref = onPlayer;  // the target does not vote
  Resolution& voted = addResolution(s, ResolutionType::lift, -1);
  voted.ref = onMirel;
  voted.votes.insertOrAssign(country::arvand, -1);
  addResolution(s, ResolutionType::condemnation, country::mirel);  // not the players' vote
  // One more than the violations tab shows. The open counter reports all 31, while the card list
  // stops at 30 and the tab's label gives the number of cards.
  for (int i = 0; i < 31; ++i) addViolation(s, country::sundar, "energy", i);
  online(std::move(s));
  EXPECT_EQ(councilVotesWaiting(*controller), 1);
  EXPECT_EQ(councilOpenViolations(*controller), 31);
  const CouncilView v = view();
  EXPECT_EQ(v.violations.size(), 30u);
  EXPECT_EQ(v.violationsLabel, QStringLiteral("المخالفات (30)"));
  EXPECT_EQ(v.decisionsLabel, QStringLiteral("القرارات (1)"));
}

TEST_F(CouncilSheetTest, TheDecisionsLabelPrefersVotesWaiting) {
  struct Case {
    int votedOn;  // of the two pending drafts
    const char* label;
  };
  for (const Case& c : {Case{1, "القرارات (1)"}, Case{2, "القرارات (2)"}, Case{0, "القرارات"}}) {
    GameState s = councilWorld();
    // With votedOn at 0 no draft is added at all, which gives the bare label. At 1 one of two
    // drafts still waits, so the label says 1. At 2 none waits, and the label falls back to the
    // number of pending drafts, 2.
    if (c.votedOn > 0) {
      addResolution(s, ResolutionType::sanctions, country::mirel).votes.insertOrAssign(country::arvand, 1);
      Resolution& second = addResolution(s, ResolutionType::condemnation, country::mirel);
      if (c.votedOn == 2) second.votes.insertOrAssign(country::arvand, -1);
    }
    open(std::move(s));
    EXPECT_EQ(view().decisionsLabel, QString::fromUtf8(c.label)) << c.votedOn;
  }
}

// ---- The decisions tab --------------------------------------------------------------------------

TEST_F(CouncilSheetTest, TheTruceBannerCountsToTheTrucesEnd) {
  struct Case {
    const char* name;
    double minutesPerDay;
    double pace;
    std::int64_t truceUntil;
    std::optional<double> ownerUntil;
    const char* left;  // empty: no banner
  };
  // The last day counts as a full day: from day 120 to day 124 makes 124 - 120 + 1 = 5 days. At
  // ten real minutes a day that is 50 minutes, shown as 0.8 hours. In the third row, 2 days of 30
  // minutes at pace 2 take 30 minutes, shown as 0.5 hours.
  const Case cases[] = {
      {"days without a real clock", 0, 1, kToday + 4, std::nullopt, "تنتهي بعد 5 أيام"},
      {"hours with one decimal", 10, 1, kToday + 4, std::nullopt, "تنتهي بعد نحو 0.8 ساعة"},
      {"the pace divides the minutes", 30, 2, kToday + 1, std::nullopt, "تنتهي بعد نحو 0.5 ساعة"},
      {"the administration's window alone", 0, 1, -1, kToday + 2, "تنتهي بعد 3 أيام"},
      {"no truce", 0, 1, kToday - 1, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    GameState s = councilWorld();
    s.settings.minutesPerDay = c.minutesPerDay;
    s.settings.pace = c.pace;
    s.council.truceUntil = c.truceUntil;
    if (c.ownerUntil) {
      // This second kind of truce lives in the stats as a pair of days. It starts the day before
      // today, so today lies inside the window, and it raises the banner even though truceUntil is
      // -1.
      s.stats.insertOrAssign("otFrom", kToday - 1);
      s.stats.insertOrAssign("otUntil", *c.ownerUntil);
    }
    open(std::move(s));
    const std::optional<QString> banner = view().truceBanner;
    if (!*c.left) {
      EXPECT_FALSE(banner) << c.name;
      continue;
    }
    ASSERT_TRUE(banner) << c.name;
    EXPECT_EQ(*banner, QStringLiteral("هدنة عالمية بقرار من مجلس الأمن: كل الحروب متوقفة ولا حروب جديدة. ") +
                           QString::fromUtf8(c.left))
        << c.name;
  }
}

// The card follows the day: on day 120 the player presides with the whole month of 30 days ahead,
// and on day 150 the card names Baltora instead.
TEST_F(CouncilSheetTest, ThePresidentCardByWhoPresides) {
  GameState own = councilWorld();
  open(std::move(own));
  ASSERT_TRUE(view().presidentCard);
  EXPECT_TRUE(view().presidentCard->own);
  EXPECT_EQ(view().presidentCard->headline, QStringLiteral("أنت رئيس مجلس الأمن هذا الشهر"));
  EXPECT_EQ(view().presidentCard->daysLeft, QStringLiteral("30 يوماً"));
  EXPECT_TRUE(view().president);

  GameState other = councilWorld();
  other.day = kBaltoraPresides;
  open(std::move(other));
  ASSERT_TRUE(view().presidentCard);
  EXPECT_FALSE(view().presidentCard->own);
  EXPECT_EQ(view().presidentCard->headline,
            QStringLiteral("رئيس مجلس الأمن: ") +
                QString::fromStdString(controller->state().nameOf(country::baltora)));

  GameState empty = councilWorld();
  // Both lists have to be cleared, as any remaining seat could still supply a president. With no
  // members at all the card is left out.
  empty.council.permanent.clear();
  empty.council.elected.clear();
  open(std::move(empty));
  EXPECT_FALSE(view().presidentCard);
}

// The type lists are compared as whole vectors, so the order of the buttons is checked too. Online
// play drops the ceasefire and peacekeeping and adds the fine.
TEST_F(CouncilSheetTest, TheProposalSectionByRoleAndGame) {
  using T = ResolutionType;
  const std::vector<T> offline = {T::ceasefire,    T::sanctions,    T::armsEmbargo,
                                  T::condemnation, T::peacekeeping, T::humanitarian};
  const std::vector<T> onlineTypes = {T::sanctions, T::armsEmbargo, T::condemnation, T::humanitarian,
                                      T::fine};
  EXPECT_EQ(proposableResolutions(false), offline);
  EXPECT_EQ(proposableResolutions(true), onlineTypes);

  open(councilWorld(false));
  EXPECT_FALSE(view().proposal);

  GameState presiding = councilWorld();
  open(std::move(presiding));
  ASSERT_TRUE(view().proposal);
  EXPECT_EQ(view().proposal->title, QStringLiteral("تقديم مشروع قرار (مجاناً للرئيس)"));
  EXPECT_EQ(view().proposal->types, offline);
  EXPECT_TRUE(view().proposal->hint.isEmpty());

  GameState member = councilWorld();
  member.day = kBaltoraPresides;
  open(std::move(member));
  EXPECT_EQ(view().proposal->title, QStringLiteral("تقديم مشروع قرار (30 نفوذ)"));

  // A country without a seat gets no proposal section offline, but online it does. The price in
  // influence gives way to a limit of one proposal per real day.
  online(councilWorld(false));
  ASSERT_TRUE(view().proposal);
  EXPECT_EQ(view().proposal->title, QStringLiteral("اقتراح لمجلس الأمن (اقتراح واحد كل يوم حقيقي)"));
  EXPECT_FALSE(view().proposal->hintAmber);
  EXPECT_TRUE(view().proposal->hint.startsWith(QStringLiteral("يقرر المجلس الذكي فوراً")));
  // Records that the player, country 0, filed its last proposal today; the key ends in the
  // country's index. The next view() picks this up, and the hint turns amber and gives the
  // remaining wait.
  controller->stateForTests().stats.insertOrAssign("cprop_0", kToday);
  const int wait = controller->sim().council().proposalWait(country::arvand);
  ASSERT_GT(wait, 0);
  EXPECT_TRUE(view().proposal->hintAmber);
  EXPECT_EQ(view().proposal->hint, QStringLiteral("قدّمت اقتراحك اليوم. الاقتراح التالي بعد ") +
                                       durations::playTime(controller->state().settings, wait) + u'.');
}

// The four rows keep the order in which they are added below, so the indices in the checks follow
// it. Offline a lift can be proposed by members; online the player needs no seat, since the lift
// goes to the players' vote.
TEST_F(CouncilSheetTest, RowsInForceAndTheirLiftButtons) {
  struct Case {
    const char* name;
    bool member;
    bool online;
    const char* label;
  };
  for (const Case& c : {Case{"a member", true, false, "اقترح رفعه"}, Case{"a non-member", false, false, ""},
                        Case{"online", false, true, "اقترح رفعه (تصويت اللاعبين)"}}) {
    GameState s = councilWorld(c.member);
    // With day 122 as the inclusive last day, 3 days remain counting today. That is the 3 passed
    // to playTime in the online text below.
    Resolution& sanctions = addResolution(s, ResolutionType::sanctions, country::mirel, "passed", kToday + 2);
    sanctions.verdict = "تعتدي على جيرانها";
    addResolution(s, ResolutionType::fine, country::mirel, "passed", kToday);
    addResolution(s, ResolutionType::lift, -1, "passed", kToday);
    addResolution(s, ResolutionType::condemnation, country::mirel, "passed", kToday);
    if (c.online)
      online(std::move(s));
    else
      open(std::move(s));
    const CouncilView v = view();
    ASSERT_EQ(v.inForce.size(), 4u) << c.name;
    EXPECT_EQ(v.inForce[0].liftLabel, QString::fromUtf8(c.label)) << c.name;
    EXPECT_TRUE(v.inForce[1].liftLabel.isEmpty()) << c.name;  // never on a fine
    EXPECT_TRUE(v.inForce[2].liftLabel.isEmpty()) << c.name;  // nor on a lift
    EXPECT_EQ(v.inForce[3].liftLabel, QString::fromUtf8(c.label)) << c.name;
    // The condemnation was added last, so last() is the resolution behind this row. Its text stays
    // the plain description in all three cases, online included, although it has a last day as
    // well.
    EXPECT_EQ(v.inForce[3].text,
              QStringLiteral("• ") + QString::fromStdString(controller->sim().council().describe(last())));
    const QString withNote = QStringLiteral("• ") +
                             QString::fromStdString(controller->sim().council().describe(
                                 controller->state().council.resolutions.front())) +
                             QStringLiteral(" — تعتدي على جيرانها");
    if (c.online)
      EXPECT_EQ(v.inForce[0].text, withNote + QStringLiteral(" · تنتهي تلقائياً بعد ") +
                                       durations::playTime(controller->state().settings, 3));
    else
      EXPECT_EQ(v.inForce[0].text, withNote);
  }
}

TEST_F(CouncilSheetTest, CardsOfPendingDrafts) {
  GameState s = councilWorld();
  Resolution& fresh = addResolution(s, ResolutionType::sanctions, country::mirel);
  // Filed two days ago with five days still to go, so the vote falls seven days after filing. The
  // second draft is nine days old, and its count stops at 0 instead of going negative.
  fresh.day = kToday - 2;
  Resolution& overdue = addResolution(s, ResolutionType::condemnation, country::mirel);
  overdue.day = kToday - 9;
  overdue.votes.insertOrAssign(country::arvand, -1);
  open(std::move(s));
  const QString proposer = QString::fromStdString(controller->state().nameOf(country::baltora));
  const CouncilView v = view();
  ASSERT_EQ(v.pending.size(), 2u);
  EXPECT_EQ(v.pending[0].line,
            QStringLiteral("اقترحته ") + proposer + QStringLiteral(" · التصويت بعد 5 أيام"));
  EXPECT_EQ(v.pending[1].line,
            QStringLiteral("اقترحته ") + proposer + QStringLiteral(" · التصويت بعد 0 يوماً"));
  const auto selected = [](const PendingCardView& card) {
    std::vector<int> out;
    for (const CouncilVoteChoice& c : card.choices)
      if (c.selected) out.push_back(c.value);
    return out;
  };
  ASSERT_EQ(v.pending[0].choices.size(), 3u);
  EXPECT_EQ(v.pending[0].choices[1].label, QStringLiteral("امتناع"));
  // Without a recorded vote the card shows abstention as the choice, though the draft still counts
  // as waiting for the player. A recorded vote selects its own value.
  EXPECT_EQ(selected(v.pending[0]), std::vector<int>{0});
  EXPECT_EQ(selected(v.pending[1]), std::vector<int>{-1});
  EXPECT_TRUE(v.pending[0].marks.empty());

  // A non-member sees the card without a choice.
  GameState outside = councilWorld(false);
  addResolution(outside, ResolutionType::sanctions, country::mirel);
  open(std::move(outside));
  EXPECT_TRUE(view().pending.at(0).choices.empty());
}

TEST_F(CouncilSheetTest, OnlineCardsMarkThePermanentMembersAndCountTheLiftVote) {
  GameState s = councilWorld(false);
  // Kestria is itself a permanent member here. A target has no say in a draft against it, so that
  // card carries Baltora's mark alone, while the draft on Mirel shows both permanent members.
  Resolution& draft = addResolution(s, ResolutionType::sanctions, country::kestria);
  draft.votes.insertOrAssign(country::baltora, 1);
  addResolution(s, ResolutionType::armsEmbargo, country::mirel).votes.insertOrAssign(country::kestria, -1);
  const auto onMirel = addResolution(s, ResolutionType::sanctions, country::mirel, "passed", 300).id;
  Resolution& lift = addResolution(s, ResolutionType::lift, -1, "pending", std::nullopt, country::sundar);
  lift.ref = onMirel;
  lift.votes.insertOrAssign(country::sundar, 1);  // the proposer's own yes
  lift.votes.insertOrAssign(country::kestria, -1);
  const auto onPlayer = addResolution(s, ResolutionType::sanctions, country::arvand, "passed", 300).id;
  addResolution(s, ResolutionType::lift, -1).ref = onPlayer;
  online(std::move(s));
  const GameState& w = controller->state();
  const auto name = [&w](int c) { return QString::fromStdString(w.nameOf(c)); };
  const CouncilView v = view();
  // The two passed sanctions are in force and do not appear, so the lifts that refer to them sit
  // at indices 2 and 3.
  ASSERT_EQ(v.pending.size(), 4u);
  // The target's own seat is left out of the marks.
  EXPECT_EQ(v.pending[0].marks, std::vector<QString>{QStringLiteral("✅ ") + name(country::baltora)});
  EXPECT_EQ(v.pending[1].marks, (std::vector<QString>{QStringLiteral("⏳ ") + name(country::baltora),
                                                      QStringLiteral("❌ ") + name(country::kestria)}));
  EXPECT_TRUE(v.pending[0].choices.empty());
  EXPECT_EQ(v.pending[0].line, QStringLiteral("اقترحته ") + name(country::baltora) +
                                   QStringLiteral(" · يُنفذ فوراً حين يوافق كل الأعضاء الدائمين"));

  const PendingCardView& liftCard = v.pending[2];
  EXPECT_TRUE(liftCard.lift);
  const int realDay = controller->sim().council().realDay();
  // The five humans less Mirel, whose sanctions are at stake, make four voters. Sundar's yes and
  // Kestria's no are counted, and with no votes recorded later the card stays at 1 to 1.
  EXPECT_EQ(liftCard.line, QStringLiteral("تصويت اللاعبين · اقترحته ") + name(country::sundar) +
                               QStringLiteral(" · نعم 1، لا 1 من 4 · ينتهي بعد ") +
                               durations::playTime(w.settings, realDay));
  // A lift is a plain yes or no without an abstention. Nothing is selected until the player votes,
  // unlike a member's card offline.
  ASSERT_EQ(liftCard.choices.size(), 2u);
  EXPECT_FALSE(liftCard.choices[0].selected);
  EXPECT_FALSE(liftCard.choices[1].selected);
  // The player is the target of the sanctions this lift would end: no vote.
  EXPECT_TRUE(v.pending[3].lift);
  EXPECT_TRUE(v.pending[3].choices.empty());
}

// ---- Violations and members ---------------------------------------------------------------------

TEST_F(CouncilSheetTest, ViolationCardsByThePlayersRole) {
  struct Case {
    const char* name;
    std::function<void(GameState&)> seat;
    bool hold;
    bool dismiss;
  };
  const Case cases[] = {
      {"no seat", [](GameState&) {}, false, false},
      {"an elected member", [](GameState& s) { s.council.elected.insertOrAssign(country::arvand, 900); },
       true, false},
      {"a permanent member", [](GameState& s) { s.council.permanent.push_back(country::arvand); }, true,
       true},
  };
  for (const Case& c : cases) {
    GameState s = councilWorld(false);
    // The seat is given before the world is moved into the round, on top of a council without the
    // player. An elected seat allows holding a violator to account, and a permanent seat adds
    // dismissal.
    c.seat(s);
    addViolation(s, country::sundar, "energy", kToday - 3);
    // The newer violation comes first in the view, so this one is at index 0 and Sundar's at index
    // 1. Its measure is not a known key and is shown as it stands, where "energy" is turned into a
    // readable name.
    addViolation(s, country::kestria, "unknown", kToday);
    online(std::move(s));
    const CouncilView v = view();
    ASSERT_EQ(v.violations.size(), 2u) << c.name;
    EXPECT_TRUE(v.violationsLine.isEmpty());
    const QString sundar = QString::fromStdString(controller->state().nameOf(country::sundar));
    EXPECT_EQ(v.violations[1].headline, sundar + QStringLiteral(" · حظر النفط والطاقة"));
    EXPECT_TRUE(v.violations[0].headline.endsWith(QStringLiteral(" · unknown")));
    EXPECT_EQ(v.violations[1].age, QStringLiteral("قبل 3 أيام في اللعبة"));
    EXPECT_EQ(v.violations[0].hold, c.hold) << c.name;
    EXPECT_EQ(v.violations[0].dismiss, c.dismiss) << c.name;
  }

  online(councilWorld(false));
  EXPECT_TRUE(view().violationsLine.startsWith(QStringLiteral("لا مخالفات مفتوحة.")));
  GameState offline = councilWorld();
  // The violation is in the state but the offline view leaves it out, and the line says that the
  // board belongs to online rounds.
  addViolation(offline, country::sundar, "trade", kToday);
  open(std::move(offline));
  EXPECT_TRUE(view().violations.empty());
  EXPECT_TRUE(view().violationsLine.startsWith(QStringLiteral("لوحة المخالفات للجولات الأونلاين")));
}

TEST_F(CouncilSheetTest, TheMembersTab) {
  GameState s = councilWorld();
  open(std::move(s));
  const GameState& w = controller->state();
  const auto name = [&w](int c) { return QString::fromStdString(w.nameOf(c)); };
  CouncilView v = view();
  EXPECT_EQ(v.thirdLabel, QStringLiteral("الأعضاء والانتخابات"));
  ASSERT_TRUE(v.members);
  ASSERT_EQ(v.members->permanent.size(), 3u);
  EXPECT_EQ(v.members->permanent[2].label, name(country::arvand));
  EXPECT_TRUE(v.members->permanent[2].own);
  EXPECT_FALSE(v.members->permanent[0].own);
  ASSERT_EQ(v.members->elected.size(), 1u);
  EXPECT_EQ(v.members->elected[0].label, name(country::sundar) + QStringLiteral(" (حتى 2028)"));
  // The next election falls on day 365. Building the expected text from dateOfDay keeps the check
  // tied to the era's calendar.
  EXPECT_EQ(v.members->nextElection,
            QStringLiteral("الانتخابات القادمة: ") + Fmt::date(dateOfDay(Era::modern, 365)));
  EXPECT_FALSE(v.members->campaign);

  // Offline the campaign is offered to a country without a seat, and the player as a member does
  // not get it. Online there is no members view, and the third tab explains the council instead.
  open(councilWorld(false));
  EXPECT_TRUE(view().members->campaign);
  online(councilWorld(false));
  EXPECT_FALSE(view().members);
  EXPECT_EQ(view().thirdLabel, QStringLiteral("كيف يعمل المجلس"));
}

// ---- Targets and commands -----------------------------------------------------------------------

TEST_F(CouncilSheetTest, TargetsPutAttackersFirstThenTheWorstRelations) {
  GameState s = councilWorld();
  startWar(s, country::sundar, country::baltora);
  startWar(s, country::arvand, country::kestria);  // the player attacks: never a candidate
  War& over = startWar(s, country::mirel, country::kestria);
  over.active = false;
  // Set after the wars, so these are the values the sort works with. After the attacker Sundar the
  // rows run from the worst relation to the best: Mirel at -40, Kestria at -10, Baltora at 30.
  s.setRelation(country::arvand, country::mirel, -40);
  s.setRelation(country::arvand, country::baltora, 30);
  s.setRelation(country::arvand, country::kestria, -10);
  open(std::move(s));
  const std::vector<CouncilTargetRow> rows = councilTargets(controller->state());
  std::vector<int> order;
  for (const CouncilTargetRow& r : rows) order.push_back(r.country);
  EXPECT_EQ(order, (std::vector<int>{country::sundar, country::mirel, country::kestria, country::baltora}));
  EXPECT_TRUE(rows[0].atWar);
  EXPECT_FALSE(rows[1].atWar);  // only an ended war
  EXPECT_TRUE(rows[2].atWar);   // attacked by the player
}

TEST_F(CouncilSheetTest, ADraftNamesTheTargetsFirstActiveWar) {
  GameState s = councilWorld();
  War& ended = startWar(s, country::sundar, country::mirel);
  ended.active = false;
  const std::int64_t first = startWar(s, country::baltora, country::sundar).id;
  startWar(s, country::sundar, country::kestria);
  open(std::move(s));
  const GameState& w = controller->state();
  // A country counts on either side of a war: Sundar is attacked in the one returned here and
  // attacks in the later one. The ended war was started earlier but is skipped, which also leaves
  // Mirel with none.
  EXPECT_EQ(councilWarWith(w, country::sundar), first);
  EXPECT_EQ(councilWarWith(w, country::mirel), std::nullopt);

  const GameCommand plain = councilProposal(w, ResolutionType::condemnation, country::mirel);
  EXPECT_EQ(writeJson(plain.toJson()), R"({"t":"resolution","a":{"type":"condemnation","c":4,"war":null}})");
  const GameCommand full =
      councilProposal(w, ResolutionType::sanctions, country::sundar, {"arms", "trade"}, 0, 77);
  // The keys appear in a fixed order, and optional ones appear when they have content: the amount
  // of 0 leaves out "a", while the measures and the violation id 77 become "m" and "vi". The
  // condemnation above has neither of them.
  EXPECT_EQ(writeJson(full.a), R"({"type":"sanctions","c":3,"war":)" + std::to_string(first) +
                                   R"(,"m":["arms","trade"],"vi":77})");
  const GameCommand fine = councilProposal(w, ResolutionType::fine, country::mirel, {}, 50000);
  EXPECT_EQ(fine.a.at("a").to_number<double>(), 50000);
  EXPECT_EQ(writeJson(councilLiftProposal(9).a), R"({"type":"lift","c":-1,"war":null,"ref":9})");

  std::vector<QString> labels;
  // Amounts are in millions of dollars: the third choice is sent as 100000 and labelled 100
  // billion.
  for (double a : councilFineAmounts()) labels.push_back(councilFineLabel(a));
  EXPECT_EQ(labels,
            (std::vector<QString>{QStringLiteral("10 مليارات دولار"), QStringLiteral("50 مليار دولار"),
                                  QStringLiteral("100 مليار دولار")}));
}

// A ticked measure goes to the end of the list. After the first untick, air, trade and finance are
// ticked in that order, and removing air leaves trade before finance. An empty pick cannot be
// submitted.
TEST_F(CouncilSheetTest, TheMeasurePickKeepsTickingOrder) {
  MeasurePick pick;
  EXPECT_EQ(pick.ticked, std::vector<std::string>{"trade"});
  pick.toggle("trade");
  EXPECT_FALSE(pick.canSubmit());
  pick.toggle("air");
  pick.toggle("trade");
  pick.toggle("finance");
  pick.toggle("air");
  EXPECT_EQ(pick.ticked, (std::vector<std::string>{"trade", "finance"}));
  std::vector<std::string> keys;
  for (const CouncilMeasure& m : councilMeasures()) keys.push_back(m.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"trade", "arms", "finance", "energy", "diplomacy", "air"}));
  EXPECT_EQ(councilMeasures()[0].name, QStringLiteral("حظر تجاري"));
}

// ---- The sheet ----------------------------------------------------------------------------------

TEST_F(CouncilSheetTest, TheFrameRecordsTheVisitAndOpensTheHallOrTheComplaint) {
  open(councilWorld());
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("council")));
  EXPECT_EQ(findByName<HelpButton>(&app, QStringLiteral("council-help"))->topic(), QStringLiteral("council"));
  press(QStringLiteral("council-hall"));
  ASSERT_EQ(navigator.requests.size(), 1u);
  EXPECT_EQ(navigator.requests.back().name, ShowCouncilChat::name);
  press(QStringLiteral("council-tab-third"));
  EXPECT_EQ(app.findChild<CouncilSheet*>()->tab(), 2);
  EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("council-members"))->isVisible());
  // The first sheet must be gone before the online one opens. Otherwise the search for the hall
  // button below would still find the one from the offline sheet.
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  runDeferredDeletes();

  online(councilWorld(false));
  ASSERT_TRUE(sheet());
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("council-hall")), nullptr);
  press(QStringLiteral("council-complaint"));
  EXPECT_EQ(navigator.requests.back().name, ShowCouncilComplaint::name);
}

TEST_F(CouncilSheetTest, AMembersVoteIsSentOnlyForADifferentChoice) {
  GameState s = councilWorld();
  const std::int64_t id = addResolution(s, ResolutionType::sanctions, country::mirel).id;
  open(std::move(s));
  ASSERT_TRUE(sheet());
  const QString card = QStringLiteral("council-pending-") + QString::number(id);
  press(card + QStringLiteral("-abstain"));  // already chosen: nothing is sent
  // Asks whether an entry exists, since the value alone could not tell an abstention that was sent
  // from a press that sent nothing.
  EXPECT_FALSE(last().votes.contains(country::arvand));
  press(card + QStringLiteral("-yes"));
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(last().votes.valueOr(country::arvand, 0), 1);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("سُجّل صوتنا"));
  // Rebuilt: the new card shows the vote.
  EXPECT_TRUE(findByName<ChoiceChip>(&app, card + QStringLiteral("-yes"))->selected());
}

TEST_F(CouncilSheetTest, AnOfflineSanctionsDraftGoesThroughThePickerWithoutMeasures) {
  GameState s = councilWorld();
  s.day = kBaltoraPresides;  // the draft costs 30 influence
  open(std::move(s));
  ASSERT_TRUE(sheet());
  press(QStringLiteral("council-propose-sanctions"));
  // The target picker opens on top of the council sheet and does not replace it, so two routes are
  // open until a target is chosen.
  ASSERT_EQ(app.findChildren<SheetRoute*>().size(), 2u);
  EXPECT_NE(app.findChild<QWidget*>(QStringLiteral("council-target-4")), nullptr);
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("council-target-0")), nullptr);
  press(QStringLiteral("council-target-4"));
  runFrame();
  runDeferredDeletes();
  EXPECT_EQ(last().type, ResolutionType::sanctions);
  EXPECT_EQ(last().target, country::mirel);
  EXPECT_TRUE(last().measures.empty());
  EXPECT_EQ(last().votes.valueOr(country::arvand, 0), 0);  // filing casts no vote
  EXPECT_DOUBLE_EQ(own().influence, 70);
  EXPECT_NE(app.findChild<QWidget*>(QStringLiteral("council-pending-") + QString::number(last().id)),
            nullptr);
}

TEST_F(CouncilSheetTest, OnlineSanctionsAskForMeasuresInTickingOrder) {
  online(councilWorld(false));
  CouncilSheet* council = sheet();
  ASSERT_TRUE(council);
  // Calls the step that follows the target picker directly, so this test covers the measures
  // dialog alone. Trade is ticked when the dialog opens, which is why submitting is possible at
  // once and stops once trade is unticked.
  council->submitDraft(ResolutionType::sanctions, country::mirel);
  runFrame();
  auto* dialog = app.findChild<DialogRoute*>(QStringLiteral("council-measures"));
  ASSERT_TRUE(dialog);
  auto* submit = findByName<QAbstractButton>(dialog, QStringLiteral("council-measures-submit"));
  EXPECT_TRUE(submit->isEnabled());
  press(QStringLiteral("council-measure-trade"));
  EXPECT_FALSE(submit->isEnabled());
  press(QStringLiteral("council-measure-energy"));
  press(QStringLiteral("council-measure-trade"));
  EXPECT_TRUE(submit->isEnabled());
  press(QStringLiteral("council-measures-submit"));
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(writeJson(link.sent[0].a.at("m")), R"(["energy","trade"])");

  // Dismissed, nothing goes out.
  council->submitDraft(ResolutionType::sanctions, country::mirel);
  runFrame();
  press(QStringLiteral("council-measures-cancel"));
  EXPECT_EQ(link.sent.size(), 1u);
}

TEST_F(CouncilSheetTest, FinesAndHoldingAViolatorToAccount) {
  GameState s = councilWorld(false);
  s.council.permanent.push_back(country::arvand);
  const std::int64_t vi = addViolation(s, country::sundar, "trade", kToday).id;
  online(std::move(s));
  ASSERT_TRUE(sheet());
  test::ScriptedDialogs dialogs;
  // The answers are used in order. The first picks the third fine, index 2, which is the 100000
  // checked below. The second is an empty value and stands for a dialog closed without a choice.
  dialogs.answers = {QVariant(2), QVariant()};
  press(QStringLiteral("council-tab-violations"));
  const QString card = QStringLiteral("council-violation-") + QString::number(vi);
  press(card + QStringLiteral("-fine"));
  EXPECT_EQ(dialogs.asked.back(), QStringLiteral("غرامة على ") +
                                      QString::fromStdString(controller->state().nameOf(country::sundar)));
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].a.at("a").to_number<double>(), 100000);
  // The fine names both the violator as its target and the violation it answers, so the two stay
  // linked in the command.
  EXPECT_EQ(link.sent[0].a.at("vi").as_int64(), vi);
  EXPECT_EQ(link.sent[0].a.at("c").as_int64(), country::sundar);
  press(card + QStringLiteral("-fine"));  // dismissed
  EXPECT_EQ(link.sent.size(), 1u);
  link.answer(CommandResult::fail("مبلغ الغرامة غير متاح"));
  runFrame();
  runDeferredDeletes();

  press(card + QStringLiteral("-dismiss"));
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[1], GameCommand::dismissViolation(vi));
  // Rebuilt after the answer, whatever it is.
  QPointer<QWidget> before = app.findChild<QWidget*>(card);
  link.answer(CommandResult::fail("لا"));
  runFrame();
  runDeferredDeletes();
  EXPECT_TRUE(before.isNull());
  EXPECT_NE(app.findChild<QWidget*>(card), nullptr);
}

TEST_F(CouncilSheetTest, ALiftVoteCanBeEmptiedWithoutSending) {
  GameState s = councilWorld(false);
  const auto onMirel = addResolution(s, ResolutionType::sanctions, country::mirel, "passed", 300).id;
  Resolution& lift = addResolution(s, ResolutionType::lift, -1);
  lift.ref = onMirel;
  lift.votes.insertOrAssign(country::arvand, 1);
  const std::int64_t id = lift.id;
  online(std::move(s));
  ASSERT_TRUE(sheet());
  const QString card = QStringLiteral("council-pending-") + QString::number(id);
  auto* yes = findByName<ChoiceChip>(&app, card + QStringLiteral("-lift"));
  ASSERT_TRUE(yes->selected());
  // Pressing the chosen chip again clears the choice on screen and sends nothing, so the recorded
  // yes stays in the state. The other chip then sends -1, the value of a no.
  press(card + QStringLiteral("-lift"));
  EXPECT_FALSE(yes->selected());
  EXPECT_TRUE(link.sent.empty());
  press(card + QStringLiteral("-keep"));
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], GameCommand::councilVote(id, -1));
  // The in-force row offers the players' lift vote.
  press(QStringLiteral("council-lift-") + QString::number(onMirel));
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[1], councilLiftProposal(onMirel));
}

TEST_F(CouncilSheetTest, ThePresidentsStatementIsEmptiedOnlyWhenSent) {
  open(councilWorld());
  ASSERT_TRUE(sheet());
  auto* field = findByName<QPlainTextEdit>(&app, QStringLiteral("council-statement"));
  ASSERT_TRUE(field);
  // The field cuts longer text to its limit, so 450 characters become 400 and the counter shows
  // the limit as reached.
  field->setPlainText(QString(450, u'س'));
  EXPECT_EQ(field->toPlainText().size(), 400);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("council-statement-count"))->text(),
            QStringLiteral("400/400"));
  field->setPlainText(QStringLiteral("ندعو كل الأطراف إلى وقف القتال"));
  // The player may make a statement because it presides on day 120. Success shows in two places:
  // the field is emptied and the state gains one council note.
  press(QStringLiteral("council-statement-send"));
  runFrame();
  EXPECT_TRUE(field->toPlainText().isEmpty());
  EXPECT_EQ(controller->state().councilNotes.size(), 1u);
  // A second statement within three days is refused and keeps its text.
  field->setPlainText(QStringLiteral("بيان ثان"));
  press(QStringLiteral("council-statement-send"));
  runFrame();
  EXPECT_EQ(field->toPlainText(), QStringLiteral("بيان ثان"));
  EXPECT_TRUE(currentToast()->error());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
