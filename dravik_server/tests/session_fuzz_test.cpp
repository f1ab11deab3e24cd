// Mutated greeting, command, item and full-state frames on one player's
// session: never a crash, the link stays open (a refused greeting, and a run
// of malformed frames, close it as they should), and whatever is refused or ignored leaves the world and the
// account as they were.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <random>

#include "engine/commands/game_command.h"
#include "fuzz_mutation.h"
#include "model/json_util.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

TEST(SessionFuzz, MutatedFramesNeverCrashAndRefusalsChangeNothing) {
  ServerFixture fx;
  DravikServer& server = fx.open();
  PlayerRecord& a = fx.leader(0, "fuzz-device", "لاعب");
  a.gold = 40;
  a.freeDay = PlayerRecord::today(fx.clock.now());
  const int province = server.round().sim->index.owned(0).front();
  const std::vector<std::string> seeds = {
      writeJson(json::object{
          {"op", "hello"}, {"token", a.token}, {"p", "windows"}, {"v", 3}, {"b", 12}, {"dz", 1}}),
      writeJson(json::object{
          {"op", "cmd"}, {"id", 5}, {"cmd", GameCommand::build(province, BuildingType::oilField).toJson()}}),
      writeJson(json::object{{"op", "cmd"}, {"id", 6}, {"cmd", GameCommand::worldPost("سلام").toJson()}}),
      writeJson(json::object{
          {"op", "cmd"}, {"id", 7}, {"cmd", GameCommand::budget(BudgetLine::health, 0.2).toJson()}}),
      writeJson(json::object{{"op", "use"}, {"id", 8}, {"item", "cash"}, {"t", 1}}),
      writeJson(json::object{
          {"op", "use"}, {"id", 9}, {"item", "rush:build:" + std::to_string(province) + "/oilField"}}),
      writeJson(json::object{
          {"op", "use"}, {"id", 10}, {"item", "complaint"}, {"text", "نص الشكوى هنا طويل بما يكفي"}}),
      R"({"op":"full"})",
  };
  const std::string specials = "{}[]\":,0-9.eE\\u\xff\x80 truefalsenull";
  std::mt19937 random(20260301);
  auto session = std::make_unique<TestSession>(server);
  session->hello(a.token, true);
  session->take();
  int accepted = 0;
  int refused = 0;
  for (int i = 0; i < 2500; ++i) {
    const std::string frame = mutated(seeds[random() % seeds.size()], random, specials);
    const std::string before = server.round().state().toText();
    const std::int64_t gold = a.gold;
    const auto uses = a.uses;
    fx.clock.advance(std::chrono::seconds(1));  // keeps the rate limit and the full-state wait out of the way
    session->sendText(frame);
    // A paid item is answered once its commit is written.
    server.waitForSaves();
    server.runLater();
    bool changedAllowed = false;
    for (const auto& m : session->take()) {
      const std::string op(m.at("op").as_string());
      if (op == "result" && m.at("ok").as_bool()) changedAllowed = true;
      if (op == "welcome") changedAllowed = true;
    }
    if (session->link->closed) {
      // Only a refused greeting, or a run of malformed frames, closes the link.
      const int code = session->link->closed->first.value_or(0);
      ASSERT_TRUE(code == 4003 || code == 4004 || code == 1008) << frame;
      session = std::make_unique<TestSession>(server);
      session->hello(a.token, true);
      session->take();
      continue;
    }
    if (changedAllowed) {
      ++accepted;
      continue;
    }
    ++refused;
    ASSERT_EQ(server.round().state().toText(), before) << frame;
    ASSERT_EQ(a.gold, gold) << frame;
    ASSERT_EQ(a.uses, uses) << frame;
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
