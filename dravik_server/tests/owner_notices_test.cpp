// The owner's notices to the round and to every phone, and their record.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "model/json_util.h"
#include "server_fixture.h"

namespace dravik::testing {
// Checks who an owner's message reaches and what is kept of it. A broadcast goes into the notice
// queues of the round's players and, on request, into their phone alerts; a push to everyone
// reports its reach through a callback; sent notices are recorded in a file, newest first.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

TEST(OwnerNotices, TheRoundsPlayersAreToldAndTheBannedAndOthersAreNot) {
  ServerFixture fx;
  fx.config.maxPlayers = 10;
  DravikServer& server = fx.open();
  PlayerRecord& seated = *server.seating().join("device-notice-1", "سالم", "ARV").first;
  PlayerRecord& banned = *server.seating().join("device-notice-2", "كريم", "BAL").first;
  banned.ban = true;
  // Signed up for this round but without a country, which is enough to be told.
  PlayerRecord& signedUp = server.players().create("device-notice-3", "مسجل", fx.clock.now());
  signedUp.round = server.round().id;
  signedUp.reg = true;
  // Differs from the signed-up account only in its round, so the round id alone must exclude it.
  PlayerRecord& earlier = server.players().create("device-notice-4", "قديم", fx.clock.now());
  earlier.round = server.round().id - 1;
  earlier.reg = true;

  EXPECT_EQ(server.ownerMessages().broadcastMessage("صيانة الليلة"), 2);
  // Whole objects are compared, so a plain notice must not carry the "a" member that the alert
  // version has.
  const json::object plain{{"k", "info"}, {"t", "من إدارة اللعبة: صيانة الليلة"}};
  EXPECT_EQ(server.ledger().noticeQueues[seated.token].back(), plain);
  EXPECT_EQ(server.ledger().noticeQueues[signedUp.token].back(), plain);
  EXPECT_FALSE(server.ledger().noticeQueues.contains(banned.token));
  EXPECT_FALSE(server.ledger().noticeQueues.contains(earlier.token));
  EXPECT_TRUE(fx.logged("owner broadcast to 2 players: صيانة الليلة"));
  // With the phone the notice is an alert too.
  EXPECT_EQ(server.ownerMessages().broadcastMessage("عاجل", true), 2);
  EXPECT_EQ(server.ledger().noticeQueues[seated.token].back().at("a"), true);
  EXPECT_EQ(server.alerts().lists.get(seated.token)->back().at("t"), "من إدارة اللعبة: عاجل");
}

TEST(OwnerNotices, WithoutAPushSenderNobodyIsReached) {
  ServerFixture fx;
  DravikServer& server = fx.open();
  server.alerts().devices["someone"] = {"device-token"};
  // Starts empty to tell a callback that reported zeros from one that never ran. Nothing waits
  // here, so the callback must run before pushEveryone returns.
  std::optional<std::pair<int, int>> reached;
  server.ownerMessages().pushEveryone("مرحبا", [&](int players, int phones) { reached = {players, phones}; });
  EXPECT_EQ(reached, (std::pair<int, int>{0, 0}));
}

// 201 notices are recorded and 200 kept, so number 0 is dropped and number 1 becomes the last.
TEST(OwnerNotices, TheRecordKeepsTheNewest200) {
  ServerFixture fx;
  DravikServer& server = fx.open();
  for (int i = 0; i < 200; ++i) server.ownerMessages().recordNotice("إشعار " + std::to_string(i), "round", i);
  // Waiting for the last record is enough, as the file then holds the earlier ones too.
  server.ownerMessages().recordNotice("للجميع", "everyone", 3, 5).wait();
  const json::array list = json::parse(fx.readData("notices.json")).as_array();
  ASSERT_EQ(list.size(), 200u);
  EXPECT_EQ(list[0], (json::object{{"at", writeUtcTime(fx.clock.now())},
                                   {"round", 1},
                                   {"text", "للجميع"},
                                   {"to", "everyone"},
                                   {"sent", 3},
                                   {"phones", 5}}));
  // The loop gave no phone count, so the member is left out instead of written as zero.
  EXPECT_FALSE(list[1].as_object().contains("phones"));
  EXPECT_EQ(list[1].at("text"), "إشعار 199");
  EXPECT_EQ(list.back().at("text"), "إشعار 1");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
