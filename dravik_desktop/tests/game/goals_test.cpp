// Commander goals: the draw, the targets, progress, the reward and the claim
// through the engine, and the card that shows them.
#include <QLabel>

#include <set>
#include <string>

#include "features/game/dashboard.h"
#include "features/game/goals.h"
#include "game/guidance_fixture.h"
#include "ui/celebration.h"
#include "ui/format.h"

namespace dravik {
// Follows a commander goal from its draw to its payment. Each of the three slots keeps its state
// in the player's stats, so the tests steer a goal by writing or erasing those keys and then
// asking Goals again, which fills the gaps. Targets, progress and rewards are checked as plain
// arithmetic on country values, then the card and the sheet are read as widgets. Claims run both
// locally and against a fake online session whose answer the test gives by hand. The count under
// goalsDone links the parts, since it decides the reward, the chest's text and the celebration.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

// Builds a slot's stat name: key(0, "_k") is "goal0_k". The suffixes used here are _k for the
// kind's position, _b for the base and _t for the target.
std::string key(int slot, const char* suffix) {
  return "goal" + std::to_string(slot) + suffix;
}

class GoalsTest : public test::GuidanceTest {
 protected:
  // Round numbers keep the sums easy to follow: a hundredth of this GDP is 1000. Rank 5 and
  // approval 60 leave room to improve, and influence starts at the base that influenceGoal stores.
  static GameState world() {
    GameState s = fixtureState();
    CountryState& c = s.countries[static_cast<std::size_t>(s.player)];
    c.gdp = 100000;
    c.treasury = 1000;
    c.rank = 5;
    c.approval = 60;
    c.influence = 100;
    return s;
  }
  // Gives positions in the catalogue, found by subtracting its first element's address from the
  // goal's kind pointer. Calling active() also draws whatever slot is empty, so this helper
  // changes the stats.
  static std::vector<int> kinds(GameController& c) {
    std::vector<int> out;
    for (const ActiveGoal& g : Goals(c).active())
      out.push_back(static_cast<int>(g.kind - goalKinds().data()));
    return out;
  }
  // Erases the nine slot keys so that the next active() must draw afresh. The goalsDone count is
  // left alone.
  static void clearGoals(GameController& c) {
    for (int slot = 0; slot < 3; ++slot)
      for (const char* suffix : {"_k", "_b", "_t"}) c.stateForTests().stats.erase(key(slot, suffix));
  }
  /// Puts an influence goal from 100 to 140 into slot 0.
  static void influenceGoal(GameController& c) {
    // Fills the slots first, so that the three writes below replace a drawn goal in slot 0 while
    // the others keep theirs.
    Goals(c).active();
    c.ownStats().set(key(0, "_k"), 8);
    c.ownStats().set(key(0, "_b"), 100);
    c.ownStats().set(key(0, "_t"), 140);
  }
  // The card is a child of page, but the tests delete it themselves before they build another or
  // open a new game, so a lookup cannot meet an older card.
  QWidget* card(GameController& c) {
    QWidget* w = goalsCard(c, page);
    w->resize(440, 600);
    w->show();
    runFrame();
    return w;
  }
};

TEST_F(GoalsTest, AWorldWithoutKeysDrawsThreeDifferentGoalsTheSameEachTime) {
  GameController& c = open(world());
  const std::vector<int> first = kinds(c);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 3u);
  // With the keys gone and the day unchanged, the second draw has to repeat the first, order
  // included.
  clearGoals(c);
  EXPECT_EQ(kinds(c), first);
  // Another day is another draw, yet the world's own generator never moves.
  const GameRng before = c.state().rng;
  c.stateForTests().day += 1;
  clearGoals(c);
  // The result is dropped; the call is made for the draw, which must leave the saved generator
  // state alone.
  kinds(c);
  EXPECT_EQ(c.state().rng.state, before.state);
}

TEST_F(GoalsTest, AStoredKindOutsideTheCatalogueIsDrawnAgain) {
  // Valid positions run from 0 to 10. The values lie just outside at both ends, far outside, and
  // between two whole numbers past the end.
  for (double stored : {-1.0, 11.0, 11.4, 40.0}) {
    SCOPED_TRACE(stored);
    GameController& c = open(world());
    Goals(c).active();
    c.ownStats().set(key(1, "_k"), stored);
    const std::vector<int> now = kinds(c);
    EXPECT_GE(now[1], 0);
    EXPECT_LT(now[1], 11);
    // For -1 this shows that the stored key was replaced too, and not merely the goal returned.
    EXPECT_GE(c.state().stat(key(1, "_k")), 0);
  }
}

TEST_F(GoalsTest, KindsAreDrawnOnlyWhileTheirConditionHolds) {
  struct Case {
    // Each case bars one kind, given as its position in goalKinds(). The last changes nothing,
    // because the fixture world is already without a war for the player.
    const char* name;
    std::function<void(CountryState&)> set;
    int never;
  };
  const Case cases[] = {
      {"first in the world: no ranking goal", [](CountryState& c) { c.rank = 1; }, 2},
      {"approval 88: no approval goal", [](CountryState& c) { c.approval = 88; }, 6},
      {"at peace: no operation goal", [](CountryState&) {}, 9},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = world();
    k.set(s.countries[static_cast<std::size_t>(s.player)]);
    GameController& c = open(std::move(s));
    // The draw depends on the day, so sixty days give sixty draws per case and a kind that slipped
    // past its condition has many chances to show up.
    for (int day = 0; day < 60; ++day) {
      c.stateForTests().day = day;
      clearGoals(c);
      for (int kind : kinds(c)) EXPECT_NE(kind, k.never) << "day " << day;
    }
  }
}

TEST_F(GoalsTest, ARankingGoalDrawnAtTwoTargetsFirstPlaceAndIsDoneThere) {
  GameState s = world();
  s.countries[static_cast<std::size_t>(s.player)].rank = 2;
  GameController& c = open(std::move(s));
  std::optional<ActiveGoal> ranking;
  // A test cannot ask for a kind, so it walks through the days until position 2 is drawn. The
  // assertion after the loop reports a search that found nothing.
  for (int day = 0; day < 200 && !ranking; ++day) {
    c.stateForTests().day = day;
    clearGoals(c);
    for (const ActiveGoal& g : Goals(c).active())
      if (g.kind == &goalKinds()[2]) ranking = g;
  }
  ASSERT_TRUE(ranking);
  // From rank 2 the target stops at 1, as there is no place above first.
  EXPECT_EQ(ranking->target, 1);
  EXPECT_FALSE(ranking->done(c));
  // The goal is a copy taken earlier, yet done() reads the rank from the controller, so changing
  // the country is enough to finish it.
  own().rank = 1;
  EXPECT_TRUE(ranking->done(c));
  EXPECT_EQ(ranking->titleAr(), QStringLiteral("تقدّم إلى المركز #1 عالمياً"));
}

TEST_F(GoalsTest, TargetsFollowTheirBase) {
  GameController& c = open(world());
  struct Case {
    const char* name;
    int kind;
    double gdp;
    double base;
    double target;
  };
  // Worked through: a debt of -5000 counts as 0, so 0 + 100000 / 100 = 1000; with GDP 1000 the
  // hundredth is 10 and is raised to 200; 3000 + 1000 = 4000; 87.5 + 5 = 92.5 is cut to 92; 2000 *
  // 1.05 = 2100.
  const Case cases[] = {
      {"a debt is not added to the treasury target", 1, 100000, -5000, 1000},
      {"a small economy gathers at least 200", 1, 1000, -5000, 200},
      {"a treasury above zero grows by a hundredth of GDP", 1, 100000, 3000, 4000},
      {"approval climbs five points", 6, 0, 70, 75},
      {"approval never aims above 92", 6, 0, 87.5, 92},
      {"the economy grows five percent", 0, 0, 2000, 2100},
      {"the rank never aims above first", 2, 0, 1, 1},
  };
  for (const Case& k : cases) {
    own().gdp = k.gdp;
    EXPECT_DOUBLE_EQ(goalKinds()[static_cast<std::size_t>(k.kind)].targetOf(c, k.base), k.target) << k.name;
  }
}

TEST_F(GoalsTest, ProgressMeasuresTheWayFromBaseToTarget) {
  GameController& c = open(world());
  struct Case {
    const char* name;
    int kind;
    double base;
    double target;
    double present;
    double progress;
  };
  // Progress is the way covered over the whole way, held between 0 and 1: (120 - 100) / (140 -
  // 100) = 0.5. A rank improves downwards, so from 5 to 3 at 4 it is (5 - 4) / (5 - 3) = 0.5.
  // Where the base already meets or passes the target there is no way to divide by, and the result
  // is 1 if the target is reached and 0 if not.
  const Case cases[] = {
      {"half way up", 8, 100, 140, 120, 0.5},
      {"below the base counts nothing", 8, 100, 140, 80, 0},
      {"past the target is full", 8, 100, 140, 200, 1},
      {"no way to go, reached", 8, 140, 140, 140, 1},
      {"no way to go, not reached", 8, 150, 140, 139, 0},
      {"rank half way from 5 to 3", 2, 5, 3, 4, 0.5},
      {"rank at the target", 2, 5, 3, 3, 1},
      {"rank fell below the base", 2, 5, 3, 7, 0},
  };
  for (const Case& k : cases) {
    // The one value goes into both fields, so a single table serves the influence and the ranking
    // kind; each reads its own field.
    own().influence = k.present;
    own().rank = static_cast<std::int64_t>(k.present);
    // Built by hand, without a draw, which allows pairs of base and target that targetOf would not
    // produce.
    const ActiveGoal g{.slot = 0,
                       .kind = &goalKinds()[static_cast<std::size_t>(k.kind)],
                       .baseline = k.base,
                       .target = k.target};
    EXPECT_DOUBLE_EQ(g.progress(c), k.progress) << k.name;
  }
}

TEST_F(GoalsTest, TheRewardGrowsWithTheEconomyWithinItsBoundsAndDoublesAtTheChest) {
  GameController& c = open(world());
  struct Case {
    double gdp;
    double done;
    double money;
    double influence;
    int experience;
  };
  // At GDP 100000 the money is 400, or 0.4 percent. GDP 500 would give 2 and is raised to 40; 1e9
  // would give 4,000,000 and is cut to 60000, a cap that holds at the chest too. The count is the
  // one before the claim, so 4 and 9 lead to a chest with 1200, 40 and 120, while 5 is back to the
  // plain reward.
  const Case cases[] = {
      {100000, 0, 400, 12, 30}, {100000, 4, 1200, 40, 120}, {100000, 9, 1200, 40, 120},
      {100000, 5, 400, 12, 30}, {500, 0, 40, 12, 30},       {1e9, 0, 60000, 12, 30},
      {1e9, 4, 60000, 40, 120},
  };
  for (const Case& k : cases) {
    own().gdp = k.gdp;
    c.ownStats().set("goalsDone", k.done);
    const Goals::Reward r = Goals(c).rewardOf();
    EXPECT_DOUBLE_EQ(r.money, k.money) << k.gdp << " after " << k.done;
    EXPECT_DOUBLE_EQ(r.influence, k.influence);
    EXPECT_EQ(r.experience, k.experience);
  }
}

TEST_F(GoalsTest, TheCardCountsDownToTheChest) {
  struct Case {
    double done;
    QString chest;
    bool researchLine;
  };
  // The countdown is 5 less the remainder of the count by 5: 3 leaves 2, and 5 starts a new round
  // of 5. At 4 the text names the next goal instead of a number.
  const Case cases[] = {
      {0, QStringLiteral("صندوق الجوائز بعد 5 أهداف"), false},
      {3, QStringLiteral("صندوق الجوائز بعد 2 أهداف"), false},
      {5, QStringLiteral("صندوق الجوائز بعد 5 أهداف"), false},
      {4, QStringLiteral("الهدف القادم يفتح صندوق الجوائز!"), true},
  };
  for (const Case& k : cases) {
    GameController& c = open(world());
    c.ownStats().set("goalsDone", k.done);
    QWidget* w = card(c);
    EXPECT_EQ(findByName<QLabel>(w, QStringLiteral("goals-chest"))->text(), k.chest) << k.done;
    const QString reward = findByName<QLabel>(w, QStringLiteral("goals-reward"))->text();
    // Comparing with the flag checks both directions: the research line must be there at the chest
    // and absent elsewhere.
    EXPECT_EQ(reward.endsWith(QStringLiteral(" · والصندوق يقدّم كل أبحاثك الجارية الربع")), k.researchLine)
        << reward.toStdString();
    EXPECT_TRUE(
        reward.startsWith(QStringLiteral("مكافأة الهدف: ") + Fmt::moneyShort(Goals(c).rewardOf().money)));
    EXPECT_TRUE(findByName(w, QStringLiteral("goal-0")) && findByName(w, QStringLiteral("goal-2")));
    delete w;
  }
}

TEST_F(GoalsTest, ADoneGoalWhoseMeasureFallsLosesItsClaimButton) {
  GameController& c = open(world());
  influenceGoal(c);
  own().influence = 150;
  QWidget* w = card(c);
  EXPECT_NE(findByName(w, QStringLiteral("goal-0-claim")), nullptr);
  delete w;
  // Completion is measured anew and not remembered. From 150, past the target of 140, the
  // influence falls to 120, which is (120 - 100) / 40 = 50% of the way, so the button goes.
  own().influence = 120;
  w = card(c);
  EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("goal-0-claim")), nullptr);
  EXPECT_EQ(findByName<QLabel>(w, QStringLiteral("goal-0-pct"))->text(), QStringLiteral("50%"));
  delete w;
}

TEST_F(GoalsTest, AnUnfinishedRowOpensItsPanel) {
  GameController& c = open(world());
  influenceGoal(c);
  QWidget* w = card(c);
  // The influence still stands at the base of 100, so the row is unfinished and a click near its
  // corner leads to the diplomacy sheet instead of a claim.
  QTest::mouseClick(findByName(w, QStringLiteral("goal-0")), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(navigator.last<ShowDiplomacySheet>().tab, 1);
  delete w;
}

TEST_F(GoalsTest, AClaimPaysThroughTheEngineCountsAndDrawsTheSlotAgain) {
  struct Case {
    double done;
    QString title;
  };
  const Case cases[] = {
      {0, QStringLiteral("أنجزت الهدف")},
      {4, QStringLiteral("فتحت صندوق الجوائز!")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.done);
    GameController& c = open(world());
    c.ownStats().set("goalsDone", k.done);
    influenceGoal(c);
    own().influence = 150;
    const double treasury = own().treasury;
    const std::int64_t xp = profile.xp();
    // Read before the click, because the claim draws slot 0 again and the finished goal's title
    // would be gone.
    const QString goalTitle = Goals(c).active()[0].titleAr();
    QWidget* w = card(c);
    static_cast<QAbstractButton*>(findByName(w, QStringLiteral("goal-0-claim")))->click();
    runFrame();
    EXPECT_EQ(c.state().stat("goalsDone"), k.done + 1);
    EXPECT_GT(own().treasury, treasury);
    // The count before the claim decides: after 4 goals the fifth pays 120 experience, after none
    // the first pays 30.
    EXPECT_EQ(profile.xp(), xp + (k.done == 4 ? 120 : 30));
    ASSERT_TRUE(c.celebration().value());
    EXPECT_EQ(c.celebration().value()->title, k.title);
    if (k.done == 0) {
      EXPECT_EQ(c.celebration().value()->text, goalTitle);
    }
    delete w;
  }
}

// Single player knows no spacing between claims: goals finished on one day are each paid, and the
// one count decides the chest, which opens on the fifth and only there.
TEST_F(GoalsTest, GoalsFinishedOnOneDayAreEachClaimedAndTheFifthOpensTheChestOnce) {
  GameController& c = open(world());
  // Starting at 3, the three claims bring the count to 4, 5 and 6, so the chest must fall on the
  // middle one.
  c.ownStats().set("goalsDone", 3);
  const std::int64_t day = c.state().day;
  const std::int64_t xp = profile.xp();
  std::vector<double> influence;
  QStringList titles;
  for (int claim = 0; claim < 3; ++claim) {
    SCOPED_TRACE(claim);
    // Has to be repeated on each pass, since the claim before it left another goal in slot 0.
    influenceGoal(c);
    own().influence = 150;
    QWidget* w = card(c);
    static_cast<QAbstractButton*>(findByName(w, QStringLiteral("goal-0-claim")))->click();
    runFrame();
    // The influence was set to 150 just before the card was built, so what lies above it is this
    // claim's reward.
    influence.push_back(own().influence - 150);
    ASSERT_TRUE(c.celebration().value());
    titles << c.celebration().value()->title;
    EXPECT_EQ(currentToast(), nullptr);
    delete w;
  }
  EXPECT_EQ(c.state().day, day);
  EXPECT_EQ(c.state().stat("goalsDone"), 6);
  EXPECT_EQ(influence, (std::vector<double>{12, 40, 12}));
  EXPECT_EQ(titles, (QStringList{QStringLiteral("أنجزت الهدف"), QStringLiteral("فتحت صندوق الجوائز!"),
                                 QStringLiteral("أنجزت الهدف")}));
  EXPECT_EQ(profile.xp(), xp + 30 + 120 + 30);
}

TEST_F(GoalsTest, AnUnfinishedGoalCannotBeClaimed) {
  GameController& c = open(world());
  influenceGoal(c);
  std::optional<QString> error;
  // Called directly, since the card offers no button for an unfinished goal. The refusal arrives
  // before claim returns, so the error can be read at once.
  Goals(c).claim(Goals(c).active()[0], [&](bool, std::optional<QString> e) { error = e; });
  EXPECT_EQ(error, QStringLiteral("لم يكتمل الهدف بعد"));
  EXPECT_EQ(c.state().stat("goalsDone"), 0);
}

TEST_F(GoalsTest, AnOnlineClaimMovesTheCountOnlyOnceTheServerAccepts) {
  GameController& c = open(world());
  test::FakeOnlineSession link;
  // The controller keeps using this local session, which is why the test resets the controller at
  // its end.
  c.online().setSession(&link);
  influenceGoal(c);
  own().influence = 150;
  const std::int64_t xp = profile.xp();
  std::optional<QString> error;
  // Success is reported as no error, which looks like no answer yet; the flag keeps the two apart.
  bool called = false;
  Goals(c).claim(Goals(c).active()[0], [&](bool, std::optional<QString> e) {
    called = true;
    error = e;
  });
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].t, "goalReward");
  link.answer(CommandResult::fail(""));
  runFrame();
  ASSERT_TRUE(called);
  EXPECT_EQ(error, QStringLiteral("تعذر استلام المكافأة"));
  // A refusal leaves everything as it was: the count, the goal in slot 0 and the experience. That
  // is what lets the same goal be claimed again below.
  EXPECT_EQ(c.state().stat("goalsDone"), 0);
  EXPECT_EQ(c.state().stat(key(0, "_k")), 8);
  EXPECT_EQ(profile.xp(), xp);

  // Accepted, the client moves its own forecast of the round's count.
  called = false;
  Goals(c).claim(Goals(c).active()[0], [&](bool, std::optional<QString> e) {
    called = true;
    error = e;
  });
  link.answer(CommandResult::done("مكافأة الهدف: 400 مليون و12 نفوذ"));
  runFrame();
  ASSERT_TRUE(called);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(c.state().stat("goalsDone"), 1);
  EXPECT_EQ(profile.xp(), xp + 30);
  // The controller is a fixture member and would outlive link, a local, until TearDown; it goes
  // first so that it cannot reach a destroyed session.
  controller.reset();
}

TEST_F(GoalsTest, TheSheetRebuildsItsCardOnEveryChange) {
  GameController& c = open(world());
  influenceGoal(c);
  showGoalsSheet(page, c);
  runFrame();
  SheetRoute* sheet = app.findChild<SheetRoute*>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("goal-0-claim")), nullptr);
  own().influence = 150;
  c.refresh();
  runFrame();
  // The replaced card may still await its deletion; running it now lets the count below prove that
  // one card is left and not two.
  test::runDeferredDeletes();
  EXPECT_NE(sheet->findChild<QWidget*>(QStringLiteral("goal-0-claim")), nullptr);
  EXPECT_EQ(sheet->findChildren<QWidget*>(QStringLiteral("goals-card")).size(), 1);
  sheet->close();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
