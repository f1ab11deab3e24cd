// The lobby's states, action block, round card, leader rows and past rounds at a fixed UTC moment.

#include <boost/json.hpp>

#include <gtest/gtest.h>

#include <functional>

#include "core/qt_text.h"
#include "features/online/lobby_model.h"
#include "rules/era.h"
#include "ui/format.h"

namespace dravik {
// Checks the functions that turn a RoundInfo and the lobby's inputs into texts, buttons and
// colours, with no widget and no server involved. Rounds mostly come from lobbyRound, placed
// around kLobbyNow, and the same moment is passed to the function under test, so the offsets come
// out exact. Tables of named cases drive most tests, and SCOPED_TRACE puts the case's name in a
// failure. Expected sentences are assembled with remainingText, dayLengthText and Fmt::date, so
// these tests pin the wording around a duration and which duration is used, not how a duration is
// written. The tests share no changing state and may run in any order.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;

// The parsed result is dereferenced while the program initialises its globals, before a test could
// report anything, so the text has to stay one that parseUtcTime accepts.
const UtcTime kLobbyNow = *parseUtcTime("2026-05-01T12:00:00Z");

// Builds a 30-day round around kLobbyNow. With reg set it starts 30 hours from now; otherwise it
// began three days ago and has 27 days left. The default counts differ on purpose of comparison,
// 10 players against 12 signed up, so an expected text shows which of the two was read.
RoundInfo lobbyRound(bool reg, std::optional<std::chrono::hours> regEndFromNow, int players = 10,
                     int regd = 12) {
  RoundInfo r;
  r.id = 7;
  r.max = 40;
  r.players = players;
  r.regd = regd;
  r.reg = reg;
  r.start = reg ? kLobbyNow + 30h : kLobbyNow - 24h * 3;
  r.end = r.start + 24h * 30;
  // The offset decides the state of a running round for someone without a token: 5h ahead gives
  // late registration, -1h gives closed, and no value at all gives open joining.
  if (regEndFromNow) r.regEnd = kLobbyNow + *regEndFromNow;
  r.mpd = 60;
  return r;
}

TEST(LobbyModel, TheTenStatesWithTheirButtons) {
  const std::optional<QString> token = QStringLiteral("tok");
  const char* none = "";
  struct Case {
    const char* name;
    LobbyInputs in;
    LobbyState state;
    const char* key;  // the action's control key; empty: no button
    const char* label;
    bool enabled;
    bool nameField;
    bool recoverLink;
  };
  // The first ten cases reach one state each; the later ones change a single input. Together they
  // set an order of precedence: maintenance wins over a round that would otherwise be open for
  // joining, and a required update wins over a token. Being full depends on the phase:
  // registration compares regd with max, so 40 of 40 disables the button, while late registration
  // and open joining compare players, so 40 players with 0 signed up is full. A token holder keeps
  // an enabled edit button even at 40 of 40.
  const Case cases[] = {
      {"loading", {.busy = true}, LobbyState::loading, none, none, false, false, false},
      {"not available", {.failed = true}, LobbyState::notAvailable, none, none, false, false, false},
      {"maintenance",
       {.round = lobbyRound(false, std::nullopt),
        .version = json::parse(R"({"maintenance":{"on":true}})").as_object()},
       LobbyState::maintenance,
       none,
       none,
       false,
       true,
       true},
      {"update required",
       {.round = lobbyRound(false, -1h),
        .version = json::parse(R"({"minBuild":32})").as_object(),
        .token = token},
       LobbyState::updateRequired,
       none,
       none,
       false,
       false,
       false},
      {"registration phase",
       {.round = lobbyRound(true, std::nullopt)},
       LobbyState::registration,
       "open-register",
       "سجّل في الجولة",
       true,
       false,
       true},
      {"registered",
       {.round = lobbyRound(true, std::nullopt), .token = token},
       LobbyState::registered,
       "open-register",
       "تعديل بيانات التسجيل",
       true,
       false,
       false},
      {"late registration",
       {.round = lobbyRound(false, 5h)},
       LobbyState::lateRegistration,
       "open-register",
       "سجّل في الجولة",
       true,
       false,
       true},
      {"playing",
       {.round = lobbyRound(false, 5h), .token = token, .country = qtext("بالتورا")},
       LobbyState::playing,
       "lobby-continue",
       "متابعة قيادة بالتورا",
       true,
       false,
       false},
      {"open joining",
       {.round = lobbyRound(false, std::nullopt)},
       LobbyState::openJoining,
       "lobby-join",
       "انضم واحصل على دولة عشوائية",
       true,
       true,
       true},
      {"closed", {.round = lobbyRound(false, -1h)}, LobbyState::closed, none, none, false, false, true},
      // The edges around them.
      {"registrations at the maximum",
       {.round = lobbyRound(true, std::nullopt, 0, 40)},
       LobbyState::registration,
       "open-register",
       "اكتمل عدد المسجلين",
       false,
       false,
       true},
      {"at the maximum with a token",
       {.round = lobbyRound(true, std::nullopt, 0, 40), .token = token},
       LobbyState::registered,
       "open-register",
       "تعديل بيانات التسجيل",
       true,
       false,
       false},
      {"late registration counts players",
       {.round = lobbyRound(false, 5h, 40, 0)},
       LobbyState::lateRegistration,
       "open-register",
       "اكتمل عدد المسجلين",
       false,
       false,
       true},
      {"open joining full",
       {.round = lobbyRound(false, std::nullopt, 40)},
       LobbyState::openJoining,
       "lobby-join",
       "الجولة ممتلئة",
       false,
       true,
       true},
      {"no saved country",
       {.round = lobbyRound(false, std::nullopt), .token = token},
       LobbyState::playing,
       "lobby-continue",
       "متابعة قيادة دولتك",
       true,
       false,
       false},
      {"busy disables continuing",
       {.round = lobbyRound(false, std::nullopt), .busy = true, .token = token},
       LobbyState::playing,
       "lobby-continue",
       "متابعة قيادة دولتك",
       false,
       false,
       false},
      {"busy disables joining",
       {.round = lobbyRound(false, std::nullopt), .busy = true},
       LobbyState::openJoining,
       "lobby-join",
       "انضم واحصل على دولة عشوائية",
       false,
       true,
       true},
      {"busy disables signing up",
       {.round = lobbyRound(true, std::nullopt), .busy = true},
       LobbyState::registration,
       "open-register",
       "سجّل في الجولة",
       false,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LobbyView v = lobbyView(c.in, kLobbyNow);
    EXPECT_EQ(v.state, c.state);
    EXPECT_EQ(v.nameField, c.nameField);
    EXPECT_EQ(v.recoverLink, c.recoverLink);
    // Busy alone does not spin: the loading case has no round and expects the spinner, while the
    // busy cases with a round keep their state and label and only lose the enabled button.
    EXPECT_EQ(v.spinner, c.in.busy && !c.in.round);
    if (!*c.key) {
      // A case without a button may still carry an action, but only of the closed kind, whose
      // notice text is checked in the next test. The loop must move on here, because the checks
      // below read a button's fields.
      if (v.action) {
        EXPECT_EQ(v.action->kind, LobbyAction::Kind::closed);
      }
      continue;
    }
    // The lines below dereference the optional, so a missing action has to end the test instead of
    // being noted and passed over.
    ASSERT_TRUE(v.action);
    EXPECT_EQ(v.action->key, QString::fromLatin1(c.key));
    EXPECT_EQ(v.action->label, qtext(c.label));
    EXPECT_EQ(v.action->enabled, c.enabled);
  }
}

// Covers the action's longer texts, which the table above does not compare: the registered line,
// the recovery box and the closed notice.
TEST(LobbyModel, RegisteredBoxRecoveryAndClosedNotice) {
  LobbyInputs registered{.round = lobbyRound(true, std::nullopt),
                         .token = QStringLiteral("tok"),
                         .recovery = QStringLiteral("ABCD2345")};
  LobbyView v = lobbyView(registered, kLobbyNow);
  ASSERT_TRUE(v.action);
  // The box needs both a token and a saved code. Resetting the code below removes the box while
  // the state stays registered.
  EXPECT_TRUE(v.action->recoveryBox);
  // The round starts exactly 30 hours after kLobbyNow, so the sentence must wrap the text for 30h.
  EXPECT_EQ(v.action->registeredLine, qtext("أنت مسجّل! تبدأ الجولة لكل اللاعبين معاً بعد ") +
                                          remainingText(30h) + qtext(". ارجع لهذه الشاشة عند البدء."));
  registered.recovery.reset();
  EXPECT_FALSE(lobbyView(registered, kLobbyNow).action->recoveryBox);
  // Not registered: no box, no recovery card even with a code.
  EXPECT_TRUE(lobbyView({.round = lobbyRound(true, std::nullopt), .recovery = QStringLiteral("X")}, kLobbyNow)
                  .action->registeredLine.isEmpty());

  // Registration ended an hour ago, which closes the lobby. The notice counts down to this round's
  // end, 27 days away (30 days of length less the 3 already played), and not to the registration
  // end.
  const RoundInfo closed = lobbyRound(false, -1h);
  v = lobbyView({.round = closed}, kLobbyNow);
  ASSERT_TRUE(v.action);
  EXPECT_EQ(
      v.action->closedText,
      qtext("أُغلق التسجيل في هذه الجولة (يُغلق بعد 24 ساعة من انطلاقها). يُفتح تسجيل الجولة القادمة بعد ") +
          remainingText(closed.end - kLobbyNow) + qtext(" ويستمر 48 ساعة قبل بدئها."));
}

TEST(LobbyModel, RoundCard) {
  RoundInfo reg = lobbyRound(true, std::nullopt);
  RoundInfo running = lobbyRound(false, std::nullopt);
  running.day = 40;
  // Ten days played and thirty to go make a 40-day round, so the bar is expected at 10/40 = 0.25.
  running.start = kLobbyNow - 24h * 10;
  running.end = kLobbyNow + 24h * 30;
  RoundInfo instant = running;
  // Start and end coincide, so elapsed time over length would divide by zero; the card has to
  // answer with a full bar.
  instant.start = instant.end = kLobbyNow + 1h;
  RoundInfo over = running;
  // The round ran from ten days ago to an hour ago, so the raw share is 240h/239h, slightly above
  // 1, and has to be cut to 1.0.
  over.end = kLobbyNow - 1h;
  struct Case {
    const char* name;
    RoundInfo round;
    QString count;
    double fill;
    unsigned int color;
  };
  // During registration both count and bar use the sign-ups, 12/40 = 0.3. Once the round runs, the
  // count switches to players and the bar to elapsed time. The second case cannot tell these
  // apart, since 10/40 players is 0.25 too; the last two can, with the same count beside a full
  // bar.
  const Case cases[] = {
      {"registration", reg, qtext("12/40 مسجّل"), 0.3, 0xFF22C55E},
      {"a quarter played", running, qtext("10/40 لاعب"), 0.25, 0xFF38BDF8},
      {"start equal to the end is full", instant, qtext("10/40 لاعب"), 1.0, 0xFF38BDF8},
      {"an ended round is full", over, qtext("10/40 لاعب"), 1.0, 0xFF38BDF8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RoundCardModel m = roundCardModel(c.round, kLobbyNow);
    EXPECT_EQ(m.header, qtext("الجولة الحالية"));
    EXPECT_EQ(m.count, c.count);
    EXPECT_NEAR(m.fill, c.fill, 1e-9);
    EXPECT_EQ(m.color, c.color);
    // The round variants are copies that keep lobbyRound's mpd of 60, so this line is the same for
    // each case.
    EXPECT_EQ(m.dayLine, qtext("يوم جديد في اللعبة كل ") + dayLengthText(60));
  }
  // Before the start the line gives the wait and the length, and end minus start is exactly 30
  // days here.
  EXPECT_EQ(roundCardModel(reg, kLobbyNow).timeLine,
            qtext("التسجيل مفتوح · تبدأ الجولة بعد ") + remainingText(30h) + qtext(" · مدتها 30 يوماً"));
  // A running round shows the time to its end and the in-game date, counted as the era's first day
  // plus the round's day number, 40 here.
  EXPECT_EQ(roundCardModel(running, kLobbyNow).timeLine,
            qtext("تنتهي بعد ") + remainingText(24h * 30) + qtext(" · التاريخ في اللعبة ") +
                Fmt::date(std::chrono::year_month_day(eraEpoch() + std::chrono::days(40))));
}

TEST(LobbyModel, TheRoundsLengthReadsInDaysOnlyWhenItIsWholeDays) {
  struct Case {
    const char* name;
    std::chrono::microseconds length;
    QString text;
  };
  // Only an exact multiple of 24 hours is written as a day count. 36h is more than a day but
  // leaves 12 hours over, so it falls back to remainingText, as the lengths under a day do.
  const Case cases[] = {
      {"thirty days", 24h * 30, qtext("30 يوماً")},      {"one day", 24h, qtext("1 يوماً")},
      {"a two-hour test round", 2h, remainingText(2h)}, {"a day and a half", 36h, remainingText(36h)},
      {"ten minutes", 10min, remainingText(10min)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(roundLengthText(c.length), c.text);
  }
  // The table compares the short lengths with remainingText itself, so this line separately rules
  // out the zero that whole-day division of two hours would give.
  EXPECT_NE(roundLengthText(2h), qtext("0 يوماً"));
}

// lobbyRoundMoved compares the round on display with a newly read one. Day number and leader board
// change as a round simply goes on, so they must not count as a move, while id, phase flags, end
// and sign-up count must.
TEST(LobbyModel, ARoundMovesOnWithItsPhaseTimesAndCountsButNotItsDay) {
  const RoundInfo shown = lobbyRound(true, std::nullopt);
  struct Case {
    const char* name;
    std::function<void(RoundInfo&)> change;
    bool moved;
  };
  const Case cases[] = {
      {"the same", [](RoundInfo&) {}, false},
      {"a day and the board", [](RoundInfo& r) { r.day += 3, r.board.push_back(LeaderEntry{.name = "س"}); },
       false},
      {"started", [](RoundInfo& r) { r.reg = false; }, true},
      {"ended", [](RoundInfo& r) { r.fin = true; }, true},
      {"the next round", [](RoundInfo& r) { r.id += 1; }, true},
      {"a new end", [](RoundInfo& r) { r.end += 1h; }, true},
      {"one more signed up", [](RoundInfo& r) { r.regd += 1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new copy, so one change cannot carry over into the next comparison.
    RoundInfo fresh = shown;
    c.change(fresh);
    EXPECT_EQ(lobbyRoundMoved(shown, fresh), c.moved);
  }
}

TEST(LobbyModel, LeaderRows) {
  const LeaderEntry entry{.name = "ليلى",
                          .country = "ARV",
                          .countryAr = "أرفاند",
                          .points = 12345.6,
                          .rank = 3,
                          .online = true,
                          .supporter = true};
  // Position in the list and world rank are separate values: this row is first on the board while
  // the entry's rank is 3, so mixing them up would show in rankText or position.
  const LeaderRowModel m = leaderRowModel(1, entry);
  EXPECT_EQ(m.name, qtext("ليلى"));
  EXPECT_TRUE(m.supporter);
  EXPECT_TRUE(m.online);
  EXPECT_EQ(m.countryId, QStringLiteral("ARV"));
  EXPECT_EQ(m.rankText, qtext(" · المرتبة العالمية #3"));
  // 12345.6 is rounded to the nearest whole number and grouped by thousands.
  EXPECT_EQ(m.points, QStringLiteral("12,346"));
  // The first three positions have a colour each; 4 and 11 share one, which stands for the places
  // below.
  const std::pair<int, unsigned int> colours[] = {
      {1, 0xFFF59E0B}, {2, 0xFFCBD5E1}, {3, 0xFFD97706}, {4, 0xFF94A3B8}, {11, 0xFF94A3B8}};
  for (const auto& [position, colour] : colours) {
    EXPECT_EQ(leaderRowModel(position, entry).positionColor, colour) << position;
    EXPECT_EQ(leaderRowModel(position, entry).position, QString::number(position));
  }
}

TEST(LobbyModel, HistoryShowsTheLastFiveNewestFirst) {
  json::array history;
  // Rounds go in oldest first, each with four results except round 6, which has none. The expected
  // lines run from 8 down to 4 and name three players, so p4 must not appear, and the empty round
  // still takes one of the five places.
  for (int round = 1; round <= 8; ++round) {
    json::array results;
    if (round != 6)
      for (int k = 1; k <= 4; ++k)
        results.push_back(
            json::object{{"name", "p" + std::to_string(k)}, {"countryAr", "c" + std::to_string(round)}});
    history.push_back(json::object{{"round", round}, {"results", results}});
  }
  const QStringList lines = historyLines(history);
  // QString::arg replaces each occurrence of the lowest-numbered marker, so a single arg(8) fills
  // all three c%1.
  const QString three = qtext(": p1 (c%1)، p2 (c%1)، p3 (c%1)");
  EXPECT_EQ(lines, (QStringList{qtext("الجولة 8") + three.arg(8), qtext("الجولة 7") + three.arg(7),
                                qtext("الجولة 6: بلا لاعبين"), qtext("الجولة 5") + three.arg(5),
                                qtext("الجولة 4") + three.arg(4)}));
  EXPECT_TRUE(historyLines({}).isEmpty());
  // Broken entries still give a line each, and never a crash.
  EXPECT_EQ(historyLines(json::parse(R"([3, {"round":"x","results":"y"}])").as_array()),
            (QStringList{qtext("الجولة x: بلا لاعبين"), qtext("الجولة : بلا لاعبين")}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
