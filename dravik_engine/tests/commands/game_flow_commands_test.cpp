// Going on after a finished single-player game, and the world's switches.
#include <gtest/gtest.h>

#include "engine/commands/game_flow_commands.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;

// Sets a finished game by hand instead of playing to a victory, then checks the answer, the
// outcome record, the saved text and one further day.
TEST(ContinuePlaying, AfterAVictoryTheGameGoesOnAndNoFurtherVictoryIsDeclared) {
  CommandWorld w;
  const int me = w.sim.state.player;
  w.sim.state.outcome = Outcome{.status = "victory", .title = "النصر: القوة العظمى", .body = "ب", .day = 4};
  const CommandResult r = w.run(me, continuePlayingCommand());
  EXPECT_TRUE(r.ok);
  // Success is silent: the command is accepted without a message for the player.
  EXPECT_FALSE(r.msg.has_value());
  EXPECT_EQ(w.sim.state.outcome.status, "playing");
  EXPECT_EQ(w.sim.state.outcome.title, "النصر: القوة العظمى");  // the record keeps how it was won
  // Saved as a real, so the yearly check reads it back the same.
  EXPECT_NE(w.saved().find(R"("victoryAck":1.0)"), std::string::npos) << w.saved();
  // The day is read after the command ran, so the difference of one belongs to the tick alone and
  // shows that the world moves again.
  const std::int64_t day = w.sim.state.day;
  w.sim.tick();
  EXPECT_EQ(w.sim.state.day, day + 1);
}

TEST(ContinuePlaying, RefusesWithoutAVictoryOfThePlayer) {
  // A coup and a lost election are refused here because they go on through the new-government
  // command instead.
  const char* statuses[] = {"playing", "defeat", "ended", "coup", "electionLost"};
  for (const char* status : statuses) {
    CommandWorld w;
    w.sim.state.outcome.status = status;
    w.expectRefused(w.sim.state.player, continuePlayingCommand(), "لا نصر تتابع بعده");
  }
  CommandWorld other;
  other.sim.state.outcome.status = "victory";
  // Picks a country that is surely not the player: mirel if the player is arvand, otherwise
  // arvand. The status is victory, so only the sender can be the reason for the refusal.
  const int someoneElse = other.sim.state.player == country::arvand ? country::mirel : country::arvand;
  other.expectRefused(someoneElse, continuePlayingCommand(), "لا نصر تتابع بعده");
}

TEST(NewGovernment, AfterALostElectionOrACoupANewLeaderTakesOver) {
  struct Case {
    const char* status;
    double legitimacy;
  };
  // Legitimacy starts at 50, between the two results, so the election case must raise it to 70 and
  // the coup case must lower it to 30. Approval goes from 12 to 55 in both.
  for (const Case& c : {Case{"electionLost", 70}, Case{"coup", 30}}) {
    SCOPED_TRACE(c.status);
    CommandWorld w;
    GameState& s = w.sim.state;
    // A reference into the world, so the checks after the run read the changed country and not a
    // copy from before.
    CountryState& me = w.country(s.player);
    me.leader = "القائد القديم";
    me.approval = 12;
    me.legitimacy = 50;
    s.outcome = Outcome{.status = c.status, .title = "ت", .body = "ب", .day = s.day};
    EXPECT_TRUE(w.run(s.player, newGovernmentCommand()).ok);
    EXPECT_EQ(s.outcome.status, "playing");
    EXPECT_NE(me.leader, "القائد القديم");
    EXPECT_EQ(me.approval, 55);
    EXPECT_EQ(me.legitimacy, c.legitimacy);
  }
}

TEST(NewGovernment, RefusesWhileNoGovernmentFell) {
  for (const char* status : {"playing", "victory", "defeat", "ended"}) {
    CommandWorld w;
    w.sim.state.outcome.status = status;
    w.expectRefused(w.sim.state.player, newGovernmentCommand(), "لا حكومة جديدة تُختار الآن");
  }
  // A coup is accepted in the offline test above, so the online setting alone causes this refusal.
  CommandWorld online;
  online.sim.state.settings.online = true;
  online.sim.state.outcome.status = "coup";
  online.expectRefused(online.sim.state.player, newGovernmentCommand(), "لا حكومة جديدة تُختار الآن");
}

TEST(SettingsCommand, EachSwitchLandsInTheSavedSettings) {
  struct Case {
    const char* key;
    // A pointer to the member, so one loop body can change and compare whichever switch the case
    // names.
    bool GameSettings::*flag;
    const char* saved;
  };
  const Case cases[] = {{"w", &GameSettings::pauseMilitary, R"("w":false)"},
                        {"e", &GameSettings::pauseEvents, R"("e":false)"},
                        {"p", &GameSettings::pauseOffers, R"("p":false)"},
                        {"d", &GameSettings::autoDefend, R"("d":false)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CommandWorld w;
    const GameSettings before = w.sim.state.settings;
    EXPECT_TRUE(w.run(w.sim.state.player, settingCommand(c.key, false)).ok);
    // Starts from the settings before the command and changes one flag, so a key wired to the
    // wrong switch fails the comparison.
    GameSettings expected = before;
    expected.*c.flag = false;
    EXPECT_EQ(w.sim.state.settings, expected);  // only this switch moved
    EXPECT_NE(writeJson(w.sim.state.settings.toJson()).find(c.saved), std::string::npos);
    // Switching back must restore the settings in full, which also requires that the flag was on
    // in a fresh world.
    EXPECT_TRUE(w.run(w.sim.state.player, settingCommand(c.key, true)).ok);
    EXPECT_EQ(w.sim.state.settings, before);
  }
}

TEST(SettingsCommand, RefusesAnUnknownKeyAndEveryChangeOnline) {
  CommandWorld w;
  const int me = w.sim.state.player;
  // Four ways to have no usable key: an unknown one, an empty one, a number instead of text, and
  // no arguments at all.
  for (const GameCommand& c :
       {settingCommand("n", false), settingCommand("", false),
        test::command("settings", {{"k", 1}, {"on", false}}), test::command("settings")})
    w.expectRefused(me, c, "إعداد غير معروف");
  // The key e is valid offline, so the different message shows that the online rule refused it.
  w.sim.state.settings.online = true;
  w.expectRefused(me, settingCommand("e", false), "الإعدادات في اللعب الفردي فقط");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
